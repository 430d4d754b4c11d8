// One character cell of the text screen, as on the PC: a CP437 byte and an attribute byte (low
// nibble foreground, high nibble background, CGA colour numbers). The text-UI layer draws into
// grids of these; the terminal backend turns them into terminal output.
#ifndef FRISTWARTE_PLATFORM_SCREEN_CELL_H_
#define FRISTWARTE_PLATFORM_SCREEN_CELL_H_

#include <cstdint>

namespace platform {

struct ScreenCell {
  uint8_t ch = ' ';
  uint8_t attr = 0x07;
  friend bool operator==(const ScreenCell&, const ScreenCell&) = default;
};

}  // namespace platform

#endif  // FRISTWARTE_PLATFORM_SCREEN_CELL_H_
