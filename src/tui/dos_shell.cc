#include "tui/dos_shell.h"

#include <string>

#include "tui/message_box.h"

namespace tui {

bool DosShell(Program* app, platform::ShellProcess& shell, platform::HostEnv& env,
              platform::Console& console) {
  const std::string program = platform::ShellProgramName(env);
  app->Suspend();
  console.WriteLine(kShellReturnHint);
  console.Flush();
  const int status = shell.Run(program);
  app->Resume();
  if (status < 0) {
    // The name is the host's; shown as far as code page 437 has its characters.
    std::string shown;
    for (char c : program) shown.push_back(static_cast<unsigned char>(c) < 0x80 ? c : '?');
    MessageBox(*app, "\x03Kann den Befehlsinterpreter\r\x03" + shown + "\r\x03nicht starten.",
               kMfError | kMfOKButton);
    return false;
  }
  return true;
}

}  // namespace tui
