/*
 * Turns the sync state into line-based ASCII text and back, and loads and saves that text through
 * the file layer. Saving builds the whole text in memory before handing it to the safe replace;
 * loading gathers the file block by block and parses it only once it is read. Spaces separate
 * fields and newlines separate records, so the escaping of field contents is what keeps the
 * parser's splitting unambiguous. A closing line with the event count lets the reader tell a whole
 * file from a shortened one.
 */
#include "caldav/sync_state.h"

#include <cerrno>
#include <vector>

#include "persistence/file_access.h"

namespace caldav {
namespace {

constexpr std::string_view kFirstLine = "Fristwarte CalDAV 1";
constexpr size_t kLargestState = 64u << 20;

// A field of a line: bytes outside printable ASCII, the space and "%" as %XX; an empty field
// as "-", and a field that is "-" as %2D.
std::string Field(std::string_view text) {
  static const char kHex[] = "0123456789ABCDEF";
  if (text.empty()) return "-";
  if (text == "-") return "%2D";
  std::string out;
  for (char c : text) {
    // char may be signed: without the cast a CP437 byte such as 0x81 could turn negative, pass as
    // a control character and index kHex out of bounds. As unsigned it becomes "%81".
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u >= 0x7F || u == '%') {
      out += '%';
      out += kHex[u >> 4];
      out += kHex[u & 15];
    } else {
      out += c;
    }
  }
  return out;
}

// Takes both cases because escapes are written with capitals and hashes with small letters; -1
// marks any other character.
int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool ReadField(std::string_view field, std::string* text) {
  text->clear();
  if (field == "-") return true;
  for (size_t i = 0; i < field.size(); ++i) {
    if (field[i] != '%') {
      *text += field[i];
      continue;
    }
    // Both digits must lie inside the field: in "%2D" the last index is 2, so i = 0 passes, while
    // "%2" is refused.
    if (i + 2 >= field.size() || Hex(field[i + 1]) < 0 || Hex(field[i + 2]) < 0) return false;
    *text += static_cast<char>(Hex(field[i + 1]) * 16 + Hex(field[i + 2]));
    i += 2;
  }
  return true;
}

// Neighbouring or trailing spaces yield empty fields instead of being merged, so a stray space
// changes the count that ReadLines checks.
std::vector<std::string_view> Split(std::string_view line) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  while (start <= line.size()) {
    const size_t space = line.find(' ', start);
    fields.push_back(line.substr(start, space == std::string_view::npos ? std::string_view::npos
                                                                         : space - start));
    if (space == std::string_view::npos) break;
    start = space + 1;
  }
  return fields;
}

bool ReadHash(std::string_view text, uint64_t* hash) {
  if (text.size() != 16) return false;
  *hash = 0;
  for (char c : text) {
    const int v = Hex(c);
    if (v < 0) return false;
    *hash = *hash << 4 | static_cast<uint64_t>(v);
  }
  return true;
}

bool ReadLines(std::string_view text, SyncState* state) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    if (end == std::string_view::npos) return false;  // a line without its end: cut short
    lines.push_back(text.substr(0, end));
    text.remove_prefix(end + 1);
  }
  if (lines.size() < 3 || lines[0] != kFirstLine || !lines[1].starts_with("URL ")) return false;
  if (!ReadField(lines[1].substr(4), &state->url)) return false;
  // Three lines are not events (first line, URL, END), so a file of five lines must end in "END
  // 2". Comparing as text also refuses "02".
  const std::vector<std::string_view> end = Split(lines.back());
  if (end.size() != 2 || end[0] != "END" || end[1] != std::to_string(lines.size() - 3)) {
    return false;
  }
  for (size_t i = 2; i + 1 < lines.size(); ++i) {
    const std::vector<std::string_view> f = Split(lines[i]);
    if (f.size() != 5 || f[0].size() != 1) return false;
    StateEntry entry;
    entry.mark = static_cast<EntryMark>(f[0][0]);
    // The cast accepts any character, so the mark is checked against the three known values here.
    if (entry.mark != EntryMark::kKnown && entry.mark != EntryMark::kSending &&
        entry.mark != EntryMark::kDeleting) {
      return false;
    }
    std::string uid;
    if (!ReadHash(f[1], &entry.hash) || !ReadField(f[2], &entry.etag) || !ReadField(f[3], &uid) ||
        !ReadField(f[4], &entry.name) || uid.empty()) {
      return false;
    }
    state->events[uid] = std::move(entry);
  }
  return true;
}

}  // namespace

std::string StateText(const SyncState& state) {
  static const char kHex[] = "0123456789abcdef";
  std::string text(kFirstLine);
  text += "\nURL " + Field(state.url) + "\n";
  for (const auto& [uid, entry] : state.events) {
    text += static_cast<char>(entry.mark);
    text += ' ';
    // Highest four bits first, always 16 digits: 0x1F becomes fourteen zeros and "1f", the fixed
    // length ReadHash demands.
    for (int shift = 60; shift >= 0; shift -= 4) text += kHex[(entry.hash >> shift) & 15];
    text += ' ' + Field(entry.etag) + ' ' + Field(uid) + ' ' + Field(entry.name) + '\n';
  }
  text += "END " + std::to_string(state.events.size()) + "\n";
  return text;
}

bool ReadStateText(std::string_view text, SyncState* state) {
  *state = SyncState();
  // ReadLines fills *state as it goes, so a bad later line would otherwise leave the earlier
  // entries behind.
  if (ReadLines(text, state)) return true;
  *state = SyncState();
  return false;
}

int LoadState(platform::FileSystem& files, const std::string& path, SyncState* state) {
  *state = SyncState();
  int handle = -1;
  int error = files.Open(path, platform::OpenMode::kReadOnly, &handle);
  if (error == ENOENT) return 0;
  if (error != 0) return error;
  std::string text;
  char block[1 << 16];
  for (;;) {
    size_t done = 0;
    error = files.Read(handle, block, sizeof block, &done);
    if (error != 0 || done == 0) break;
    text.append(block, done);
    if (text.size() > kLargestState) break;
  }
  // Reached on every way out of the loop, so the handle is closed before a read error is returned.
  files.Close(handle);
  if (error != 0) return error;
  return ReadStateText(text, state) ? 0 : kDamagedState;
}

int SaveState(platform::FileSystem& files, const std::string& path, const SyncState& state) {
  const char* operation = nullptr;
  int host_error = 0;
  const int code = persistence::ReplaceFileContents(
      files, path, path + std::string(persistence::kNewContentsSuffix), StateText(state),
      &operation, &host_error);
  if (code == 0) return 0;
  // A failure without a host error must not come back as 0, which callers take for success.
  return host_error != 0 ? host_error : EIO;
}

}  // namespace caldav
