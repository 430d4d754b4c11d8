// The DOS-shell command of the layer: the screen is given back to the terminal's line mode,
// "Type exit to return..." is printed, the command interpreter (COMSPEC, else SHELL, else
// /bin/sh) runs until the user leaves it, and the screen is taken again and drawn in full.
#ifndef FRISTWARTE_TUI_DOS_SHELL_H_
#define FRISTWARTE_TUI_DOS_SHELL_H_

#include "platform/console.h"
#include "platform/host_env.h"
#include "platform/shell_process.h"
#include "tui/program.h"

namespace tui {

constexpr char kShellReturnHint[] = "Type exit to return...";

// Runs the shell for the application with the host's runner, the interpreter named by env and
// the hint on console. Returns false when the interpreter could not be started; the user is told
// so in an error box after the screen is back.
bool DosShell(Program* app, platform::ShellProcess& shell, platform::HostEnv& env,
              platform::Console& console);

}  // namespace tui

#endif  // FRISTWARTE_TUI_DOS_SHELL_H_
