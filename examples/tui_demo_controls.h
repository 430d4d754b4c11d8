// The demo's dialog with every control of the layer: input line with validator, labels, check
// boxes, radio buttons, static and parameter text, a sorted list box with its scroll bar, a
// selectable scroll bar, and buttons that open a message box, the colour dialog, a memo, the help
// window, the critical-error prompt and the shell.
#ifndef FRISTWARTE_EXAMPLES_TUI_DEMO_CONTROLS_H_
#define FRISTWARTE_EXAMPLES_TUI_DEMO_CONTROLS_H_

#include <cstdint>
#include <string>

#include "tui/program.h"

namespace demo {

// Runs the dialog "Eingabe" modally. On OK *name is the text of its name line. Returns the
// command that ended it.
uint16_t RunControlsDialog(tui::Program* app, std::string* name);

}  // namespace demo

#endif  // FRISTWARTE_EXAMPLES_TUI_DEMO_CONTROLS_H_
