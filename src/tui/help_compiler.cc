/*
 * Reads help source line by line into topics and hands them to the encoder. ParseHelpSource
 * recognises comments and topic headers, and passes other lines to ParseTextLine, which converts
 * them to code page 437 and turns the brace markup into positions in the shown text. Reference
 * targets are collected on the way and checked after the last line, when the set of contexts is
 * complete. The first error stops the work with a message carrying its line number.
 */
#include "tui/help_compiler.h"

#include <charconv>
#include <optional>
#include <set>

#include "platform/cp437.h"

namespace tui {
namespace {

constexpr std::string_view kTopicKeyword = ".topic";

std::string At(int line, std::string_view what) {
  return "Zeile " + std::to_string(line) + ": " + std::string(what);
}

// The whole text must be digits: "12a" fails on the end check, 65536 on the range check, and
// from_chars accepts neither a sign nor leading blanks here.
std::optional<uint16_t> ParseContext(std::string_view text) {
  unsigned value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty() || value > 0xFFFF) {
    return std::nullopt;
  }
  return static_cast<uint16_t>(value);
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// A reference kept until the end, since it may point to a topic further down; the line number is
// for the message.
struct PendingRef {
  int source_line;
  uint16_t target;
};

// One text line: the shown text (CP437) and its references.
bool ParseTextLine(std::string_view utf8, int source_line, int line_index, HelpTopic* topic,
                   std::vector<PendingRef>* pending, std::string* error) {
  std::string shown;
  size_t pos = 0;
  while (pos < utf8.size()) {
    const size_t open = utf8.find('{', pos);
    const size_t close_before = utf8.find('}', pos);
    // npos is the largest size_t, so one comparison covers the missing cases: a lone '}' is less
    // than npos and fails, while a line without braces compares equal and passes.
    if (close_before < open) {
      *error = At(source_line, "'}' ohne '{'");
      return false;
    }
    const std::string_view plain =
        utf8.substr(pos, open == std::string_view::npos ? open : open - pos);
    std::optional<std::string> cp = platform::Utf8ToCp437(plain);
    if (!cp) {
      *error = At(source_line, "Zeichen, das die Codepage 437 nicht kennt");
      return false;
    }
    shown += *cp;
    if (open == std::string_view::npos) break;
    const size_t close = utf8.find('}', open);
    const size_t bar = utf8.find('|', open);
    // The bar has to lie inside the braces; in "{a}|" it comes after the '}' and is refused.
    if (close == std::string_view::npos || bar == std::string_view::npos || bar > close) {
      *error = At(source_line, "Verweis ohne '|' oder '}'");
      return false;
    }
    std::optional<std::string> word = platform::Utf8ToCp437(utf8.substr(open + 1, bar - open - 1));
    const std::optional<uint16_t> target =
        ParseContext(Trim(utf8.substr(bar + 1, close - bar - 1)));
    // A '{' inside the text means a second reference was opened before this one closed.
    if (!word || word->empty() || word->find('{') != std::string::npos) {
      *error = At(source_line, "leerer oder falscher Verweistext");
      return false;
    }
    if (!target) {
      *error = At(source_line, "Verweis ohne gültige Themennummer");
      return false;
    }
    // Positions count code page 437 bytes of the shown text, without markup: "Siehe {Start|12}."
    // gives column 6, length 5, target 12 and shows "Siehe Start.".
    HelpCrossRef ref;
    ref.line = line_index;
    ref.column = static_cast<int>(shown.size());
    ref.length = static_cast<int>(word->size());
    ref.target = *target;
    topic->refs.push_back(ref);
    pending->push_back({source_line, *target});
    shown += *word;
    pos = close + 1;
  }
  // Checked after conversion, so an umlaut counts once and the markup not at all.
  if (shown.size() > 255) {
    *error = At(source_line, "Zeile länger als 255 Zeichen");
    return false;
  }
  topic->lines.push_back(std::move(shown));
  return true;
}

// A blank line that carries a reference, as from "{ |12}", stays, because dropping it would leave
// the reference pointing past the last line.
void DropTrailingBlankLines(HelpTopic* t) {
  while (!t->lines.empty() && Trim(t->lines.back()).empty()) {
    const int last = static_cast<int>(t->lines.size()) - 1;
    bool referenced = false;
    for (const HelpCrossRef& r : t->refs) referenced |= r.line == last;
    if (referenced) break;
    t->lines.pop_back();
  }
}

}  // namespace

// After a failure topics holds whatever was parsed up to then, so callers must go by the return
// value.
bool ParseHelpSource(std::string_view utf8, std::vector<HelpTopic>* topics, std::string* error) {
  topics->clear();
  std::set<uint16_t> contexts;
  std::vector<PendingRef> pending;
  int line_no = 0;
  size_t pos = 0;
  // With <=, empty input and the end after a final newline each give one empty line; in a topic
  // that line is dropped again as a trailing blank.
  while (pos <= utf8.size()) {
    size_t end = utf8.find('\n', pos);
    if (end == std::string_view::npos) end = utf8.size();
    std::string_view line = utf8.substr(pos, end - pos);
    pos = end + 1;
    ++line_no;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Comment lines count for line numbers but add no line to the topic.
    if (!line.empty() && line.front() == '#') {
      if (end == utf8.size()) break;
      continue;
    }
    // The keyword must end the line or be followed by a blank, so ".topics" is ordinary text.
    if (line.substr(0, kTopicKeyword.size()) == kTopicKeyword &&
        (line.size() == kTopicKeyword.size() || line[kTopicKeyword.size()] == ' ')) {
      // ".topic 12 Erste Hilfe" gives context 12 and title "Erste Hilfe". With no blank after the
      // number, substr takes all of rest and the title is empty, which is accepted.
      std::string_view rest = Trim(line.substr(kTopicKeyword.size()));
      const size_t blank = rest.find(' ');
      const std::optional<uint16_t> ctx = ParseContext(rest.substr(0, blank));
      if (!ctx) {
        *error = At(line_no, "Thema ohne gültige Nummer");
        return false;
      }
      if (!contexts.insert(*ctx).second) {
        *error = At(line_no, "Thema " + std::to_string(*ctx) + " doppelt");
        return false;
      }
      std::optional<std::string> title =
          platform::Utf8ToCp437(blank == std::string_view::npos ? "" : Trim(rest.substr(blank)));
      if (!title || title->size() > 255) {
        *error = At(line_no, "ungültiger Titel");
        return false;
      }
      // A new header completes the previous topic, so its trailing blanks can go now; the last
      // topic is handled after the loop.
      if (!topics->empty()) DropTrailingBlankLines(&topics->back());
      HelpTopic t;
      t.context = *ctx;
      t.title = *title;
      topics->push_back(std::move(t));
    } else if (topics->empty()) {
      if (!Trim(line).empty()) {
        *error = At(line_no, "Text vor dem ersten Thema");
        return false;
      }
    } else {
      HelpTopic& t = topics->back();
      // The current line count is the index this line will get when it is appended.
      if (!ParseTextLine(line, line_no, static_cast<int>(t.lines.size()), &t, &pending, error)) {
        return false;
      }
    }
    if (end == utf8.size()) break;
  }
  if (!topics->empty()) DropTrailingBlankLines(&topics->back());
  for (const PendingRef& p : pending) {
    if (contexts.count(p.target) == 0) {
      *error = At(p.source_line, "Verweis auf fehlendes Thema " + std::to_string(p.target));
      return false;
    }
  }
  return true;
}

// On failure binary is left as it was.
bool CompileHelp(std::string_view utf8, std::string* binary, std::string* error) {
  std::vector<HelpTopic> topics;
  if (!ParseHelpSource(utf8, &topics, error)) return false;
  *binary = EncodeHelpFile(topics);
  return true;
}

}  // namespace tui
