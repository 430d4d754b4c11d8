// "Hintergrundmuster" (menu "H~i~ntergrund"): edits the text pattern behind all windows in a
// memo of 1024 bytes.
#ifndef FRISTWARTE_DIALOGS_BACKGROUND_PATTERN_H_
#define FRISTWARTE_DIALOGS_BACKGROUND_PATTERN_H_

#include <cstdint>
#include <memory>
#include <string>

#include "platform/console.h"
#include "tui/dialog_host.h"
#include "tui/window.h"

namespace dialogs {

inline constexpr uint16_t kHcBackgroundPattern = 47;
inline constexpr int kPatternCapacity = 1024;

// The dialog's data record: the memo's length and text.
struct BackgroundPatternData {
  uint16_t length = 0;
  uint8_t text[kPatternCapacity] = {};
};

std::unique_ptr<tui::Dialog> MakeBackgroundPatternDialog();

// Runs the dialog in the host on the pattern. On OK *pattern is the edited text and true is
// returned; a text of 1024 bytes is cut to 1023 with the bell on console. On Cancel nothing
// changes.
bool EditBackgroundPattern(tui::DialogHost& host, std::string* pattern, platform::Console& console);

}  // namespace dialogs

#endif  // FRISTWARTE_DIALOGS_BACKGROUND_PATTERN_H_
