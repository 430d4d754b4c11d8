// Turns terminal input into key events: the bytes of the terminal's UTF-8 stream and the keys it
// names (arrows, F-keys with their modifiers) become the layer's 16-bit key codes. Typed
// characters arrive as CP437; a typographic one that the code page lacks arrives in its plain
// form ("€" as the three keys "EUR", see platform::MapToCodePage), any other one it lacks as the
// command kCmCharacterRefused, and invalid UTF-8 is dropped. An
// escape byte followed by another item of the same burst is the Alt prefix; an escape at the end
// of a burst is the Esc key. A pure function of one burst.
#ifndef FRISTWARTE_TUI_KEY_DECODER_H_
#define FRISTWARTE_TUI_KEY_DECODER_H_

#include <cstddef>
#include <vector>

#include "platform/terminal.h"
#include "tui/events.h"

namespace tui {

// Decodes items [0, count) of a burst; items other than bytes and named keys are skipped.
void DecodeKeys(const platform::InputItem* items, size_t count, std::vector<Event>* out);

inline std::vector<Event> DecodeKeys(const std::vector<platform::InputItem>& burst) {
  std::vector<Event> out;
  DecodeKeys(burst.data(), burst.size(), &out);
  return out;
}

// Replaces each X10 mouse report of a burst by the mouse item it names. A terminal without the SGR
// mouse mode sends a report as ESC [ M and three bytes (button code + 32, column + 33, row + 33),
// which reach the layer as plain bytes; typed, they would be the keys Alt-[, "M" and three
// characters. A report cut off by the end of the burst, or naming a column or row before the
// first, is dropped. A pure function of one burst.
std::vector<platform::InputItem> DecodeX10Mouse(const std::vector<platform::InputItem>& burst);

}  // namespace tui

#endif  // FRISTWARTE_TUI_KEY_DECODER_H_
