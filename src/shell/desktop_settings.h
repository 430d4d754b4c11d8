// The look of the desktop as the settings file keeps it: applied once when the application is
// built (background pattern, mouse, palette, screen mode) and captured whenever the user changes
// it (mouse, colours and background dialogs, the 25/43 lines switch).
#ifndef FRISTWARTE_SHELL_DESKTOP_SETTINGS_H_
#define FRISTWARTE_SHELL_DESKTOP_SETTINGS_H_

#include "persistence/settings_file.h"
#include "platform/console.h"
#include "shell/settings_blocks.h"
#include "tui/program.h"

namespace shell {

// Brings the stored desktop settings into effect: a stored pattern replaces the background
// (a stored length of 0 is reported on the console with the bell, "Desktopfehler->Hintergrund",
// and the background stays); once the settings were captured, also the mouse settings, the
// palette and the screen mode. Redraws.
void ApplyDesktopSettings(tui::Program& app, const DesktopSettings& s, platform::Console& console);

// Copies the mouse settings, the palette and the background pattern into the desktop settings,
// marks them stored and saves the block to file. The screen mode word is left alone. The save's
// status (persistence::SettingsFile::Save).
persistence::Status CaptureDesktopSettings(const tui::Program& app, DesktopSettings& s,
                                           persistence::SettingsFile& file);

// Puts a new pattern background with the extent of the current one in its place.
void ReplacePattern(tui::Program& app, std::string_view pattern);

}  // namespace shell

#endif  // FRISTWARTE_SHELL_DESKTOP_SETTINGS_H_
