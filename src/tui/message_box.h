// Message boxes: a modal dialog with a title by kind, lines of text and up to four buttons, sized
// to its text and centred on the desktop. The options value holds the kind in its low bits and
// the buttons as flags; the answer is the command of the button pressed (Esc answers Cancel).
#ifndef FRISTWARTE_TUI_MESSAGE_BOX_H_
#define FRISTWARTE_TUI_MESSAGE_BOX_H_

#include <cstdint>
#include <memory>
#include <string_view>

#include "tui/dialog_host.h"
#include "tui/geometry.h"
#include "tui/window.h"

namespace tui {

enum MessageBoxOption : uint16_t {
  kMfWarning = 0x0000,  // title "Warnung"
  kMfError = 0x0001,    // "Fehler"
  kMfInformation = 0x0002,
  kMfConfirmation = 0x0003,  // "Bestätigung"
  kMfYesButton = 0x0100,     // "~J~a", answers kCmYes
  kMfNoButton = 0x0200,      // "~N~ein", kCmNo
  kMfOKButton = 0x0400,      // "O~K~", kCmOK
  kMfCancelButton = 0x0800,  // "~A~bbruch", kCmCancel
  kMfYesNoCancel = 0x0B00,
  kMfOKCancel = 0x0C00,
};

// Builds the box for a desktop of this size: text is CP437, lines separated by 0x0D, a line
// starting with 0x03 centred. The buttons stand in the order Ja, Nein, OK, Abbruch; the first
// has the focus, so Enter presses it.
std::unique_ptr<Dialog> MakeMessageBox(std::string_view text, uint16_t options, Point desktop_size);

// Shows the box on the host's desktop and returns the command that closed it; kCmCancel when the
// host has no desktop.
uint16_t MessageBox(DialogHost& host, std::string_view text, uint16_t options);

}  // namespace tui

#endif  // FRISTWARTE_TUI_MESSAGE_BOX_H_
