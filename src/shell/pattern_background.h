// The desktop's background: a text pattern of up to 1024 CP437 bytes, lines separated by CR LF,
// repeated side by side and downwards behind all windows. The application puts it in place of
// the plain background; the background dialog replaces it; the desktop settings read it back.
#ifndef FRISTWARTE_SHELL_PATTERN_BACKGROUND_H_
#define FRISTWARTE_SHELL_PATTERN_BACKGROUND_H_

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tui/desktop.h"

namespace shell {

class PatternBackground : public tui::Background {
 public:
  static constexpr int kCapacity = 1024;
  static constexpr int kMaxLines = 43;

  // Copies at most kCapacity bytes of the text. An empty text becomes one light-shade character.
  PatternBackground(const tui::Rect& bounds, std::string_view pattern);

  // The pattern in use (1 to kCapacity bytes).
  std::string_view Pattern() const {
    return std::string_view(reinterpret_cast<const char*>(pattern_.data()), length_);
  }
  uint16_t PatternLength() const { return length_; }
  // Copies the pattern into a buffer of at least kCapacity bytes; returns its length.
  uint16_t ReadBack(uint8_t* buffer) const;

  // Row r shows line r mod n of the pattern, each line repeated to the view's width; an empty
  // line shows light shade.
  void Draw(tui::Canvas& canvas) override;

 private:
  std::array<uint8_t, kCapacity> pattern_{};
  uint16_t length_ = 0;
  std::vector<std::string> lines_;  // split once: the pattern never changes
};

}  // namespace shell

#endif  // FRISTWARTE_SHELL_PATTERN_BACKGROUND_H_
