#include "platform/terminal_style.h"

namespace platform {

int CgaToAnsi(int cga) {
  static constexpr int kMap[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return kMap[cga & 7] | (cga & 8);
}

TermStyle StyleForAttribute(uint8_t attr, int colors, AttributeMode mode) {
  TermStyle s;
  const int fg = attr & 0x0F;
  const int bg = (attr >> 4) & 0x0F;
  if (mode == AttributeMode::kMonochrome || colors < 8) {
    // The monochrome adapter: a light background is reverse video, blue on black is underlined,
    // the bright bit is bold.
    s.bold = (fg & 8) != 0;
    if ((bg & 7) != 0) {
      s.reverse = true;
    } else if ((fg & 7) == 1) {
      s.underline = true;
    }
    return s;
  }
  s.color = true;
  if (colors >= 16) {
    s.fg = CgaToAnsi(fg);
    s.bg = CgaToAnsi(bg);
  } else {
    s.fg = CgaToAnsi(fg & 7);
    s.bg = CgaToAnsi(bg & 7);
    s.bold = (fg & 8) != 0;
  }
  return s;
}

}  // namespace platform
