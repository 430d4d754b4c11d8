// How an attribute byte of the text screen looks on a terminal: the PC's CGA colour numbers
// turned into the terminal's colour numbers, bright colours as colours 8 to 15 where the terminal
// has 16 or more (else bright foregrounds as bold), and the monochrome adapter's manner (normal,
// bold, reverse, underline) for the black-and-white and monochrome screens. A pure function, used
// by the ncursesw backend.
#ifndef FRISTWARTE_PLATFORM_TERMINAL_STYLE_H_
#define FRISTWARTE_PLATFORM_TERMINAL_STYLE_H_

#include <cstdint>

#include "platform/terminal.h"

namespace platform {

struct TermStyle {
  bool color = false;  // fg and bg are meaningful
  int fg = 7;
  int bg = 0;
  bool bold = false;
  bool reverse = false;
  bool underline = false;
  friend bool operator==(const TermStyle&, const TermStyle&) = default;
};

// The terminal's colour number (0 black, 1 red, 2 green, 3 yellow, 4 blue ...) of a CGA colour
// number (0 black, 1 blue, 2 green, 3 cyan, 4 red ...), keeping bit 3 (bright).
int CgaToAnsi(int cga);

// colors: the terminal's number of colours (0 for none).
TermStyle StyleForAttribute(uint8_t attr, int colors, AttributeMode mode);

}  // namespace platform

#endif  // FRISTWARTE_PLATFORM_TERMINAL_STYLE_H_
