#include "shell/pattern_background.h"

#include <algorithm>
#include <cstring>

namespace shell {
namespace {

constexpr uint8_t kLightShade = 0xB0;

}  // namespace

PatternBackground::PatternBackground(const tui::Rect& bounds, std::string_view pattern)
    : tui::Background(bounds, kLightShade) {
  if (pattern.empty()) pattern = std::string_view("\xB0", 1);
  length_ = static_cast<uint16_t>(std::min<size_t>(pattern.size(), kCapacity));
  std::memcpy(pattern_.data(), pattern.data(), length_);

  // A line runs to the next CR or LF; the next one starts two bytes after that break, which
  // skips the CR LF pair. Text after the last line that fits is not used.
  const std::string_view text = Pattern();
  size_t pos = 0;
  while (pos < text.size() && static_cast<int>(lines_.size()) < kMaxLines) {
    const size_t end = std::min(text.find_first_of("\r\n", pos), text.size());
    lines_.emplace_back(text.substr(pos, end - pos));
    pos = end + 2;
  }
}

uint16_t PatternBackground::ReadBack(uint8_t* buffer) const {
  std::memcpy(buffer, pattern_.data(), length_);
  return length_;
}

void PatternBackground::Draw(tui::Canvas& canvas) {
  const uint8_t attr = GetColor(1);
  const int width = size().x;
  for (int y = 0; y < size().y; ++y) {
    const std::string& line = lines_[static_cast<size_t>(y) % lines_.size()];
    if (line.empty()) {
      canvas.FillRow(0, y, width, kLightShade, attr);
      continue;
    }
    for (int x = 0; x < width; ++x) {
      canvas.Put(x, y, static_cast<uint8_t>(line[static_cast<size_t>(x) % line.size()]), attr);
    }
  }
}

}  // namespace shell
