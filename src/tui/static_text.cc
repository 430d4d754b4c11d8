/*
 * Lays out text as lines and draws them in one colour. LayoutText splits at the breaks and hands
 * each paragraph to WrapParagraph, while Draw repeats the layout from the virtual GetText each
 * time. ParamText uses that hook to insert its parameter, so nothing laid out is cached.
 */
#include "tui/static_text.h"

#include <algorithm>
#include <cstring>

namespace tui {
namespace {

constexpr char kStaticPalette[] = {kDlgStaticText};

// Appends at least one line, even for an empty paragraph, so blank lines keep their height. The
// centre mark is removed before measuring and applies to all lines wrapped from the paragraph.
void WrapParagraph(std::string_view para, int width, std::vector<TextLine>* out) {
  bool centred = false;
  if (!para.empty() && para.front() == kCentreMark) {
    centred = true;
    para.remove_prefix(1);
  }
  // At least one character must be taken per pass, or the loop below would not end.
  if (width <= 0) width = 1;
  if (para.empty()) {
    out->push_back({"", centred});
    return;
  }
  while (!para.empty()) {
    if (static_cast<int>(para.size()) <= width) {
      out->push_back({std::string(para), centred});
      break;
    }
    // The last blank within the width (or just after it) ends the line.
    size_t cut = para.rfind(' ', static_cast<size_t>(width));
    size_t next;
    // A blank at position 0 would give an empty line, so it is treated like a word that is too
    // long.
    if (cut == std::string_view::npos || cut == 0) {
      cut = static_cast<size_t>(width);
      next = cut;
    } else {
      next = cut + 1;
    }
    // With width 11, "hello brave world" has a blank at index 11, so the first line is "hello
    // brave" and the rest "world".
    out->push_back({std::string(para.substr(0, cut)), centred});
    para.remove_prefix(next);
    while (!para.empty() && para.front() == ' ') para.remove_prefix(1);
  }
}

}  // namespace

std::vector<TextLine> LayoutText(std::string_view text, int width) {
  std::vector<TextLine> lines;
  size_t start = 0;
  // The <= lets a text that ends in a break produce a final empty line: "a" followed by 0x0D gives
  // "a" and "".
  while (start <= text.size()) {
    size_t end = start;
    while (end < text.size() && text[end] != kLineBreak && text[end] != '\n') ++end;
    WrapParagraph(text.substr(start, end - start), width, &lines);
    if (end >= text.size()) break;
    // CR LF counts as one break.
    start = end + 1;
    if (text[end] == kLineBreak && start < text.size() && text[start] == '\n') ++start;
  }
  return lines;
}

StaticText::StaticText(const Rect& bounds, std::string_view text) : View(bounds), text_(text) {}

std::string StaticText::GetText() const { return text_; }

void StaticText::set_text(std::string_view text) {
  text_ = std::string(text);
  DrawView();
}

Palette StaticText::GetPalette() const { return Palette(kStaticPalette, sizeof kStaticPalette); }

void StaticText::Draw(Canvas& c) {
  const uint8_t color = GetColor(1);
  c.Fill(GetExtent(), ' ', color);
  const std::vector<TextLine> lines = LayoutText(GetText(), size_.x);
  for (int y = 0; y < size_.y && y < static_cast<int>(lines.size()); ++y) {
    const TextLine& l = lines[static_cast<size_t>(y)];
    const int len = static_cast<int>(l.text.size());
    // A centred line of 5 characters in a width of 20 starts at column 7.
    const int x = l.centred ? std::max(0, (size_.x - len) / 2) : 0;
    c.Text(x, y, l.text, color, size_.x - x);
  }
}

ParamText::ParamText(const Rect& bounds, std::string_view format)
    : StaticText(bounds, format), format_(format) {}

void ParamText::set_param(const void* counted_text) {
  param_ = counted_text;
  DrawView();
}

// Reads the buffer anew on each call, so changed contents appear at the next draw. The inserted
// text is not scanned for "%" again, and a "%" before any other character or at the end is copied.
// For example, "100%% of %s" with "disk" gives "100% of disk".
std::string ParamText::GetText() const {
  std::string_view param;
  if (param_ != nullptr) {
    const auto* p = static_cast<const uint8_t*>(param_);
    param = std::string_view(reinterpret_cast<const char*>(p + 1), p[0]);
  }
  std::string out;
  for (size_t i = 0; i < format_.size(); ++i) {
    if (format_[i] == '%' && i + 1 < format_.size()) {
      if (format_[i + 1] == 's') {
        out.append(param);
        ++i;
        continue;
      }
      if (format_[i + 1] == '%') {
        out.push_back('%');
        ++i;
        continue;
      }
    }
    out.push_back(format_[i]);
  }
  return out;
}

// The record holds the address itself, not the characters; memcpy moves it as plain bytes.
void ParamText::GetData(void* record) const { std::memcpy(record, &param_, sizeof param_); }

void ParamText::SetData(const void* record) {
  std::memcpy(&param_, record, sizeof param_);
  DrawView();
}

}  // namespace tui
