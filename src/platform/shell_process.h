// Running the command interpreter for the DOS-shell command: which program it is, and starting
// it interactively on the terminal while the program waits. Tests give the program a fake.
#ifndef FRISTWARTE_PLATFORM_SHELL_PROCESS_H_
#define FRISTWARTE_PLATFORM_SHELL_PROCESS_H_

#include <string>

#include "platform/host_env.h"

namespace platform {

class ShellProcess {
 public:
  virtual ~ShellProcess() = default;
  // Runs the program with the terminal as it is (in line mode) and waits for its end. Returns
  // its exit status, or -1 when it could not be started.
  virtual int Run(const std::string& program) = 0;
};

// fork and exec. While the shell runs, this process ignores the interrupt, quit and stop keys
// of the terminal (they are the shell's); the shell gets them with their default meaning.
class RealShellProcess : public ShellProcess {
 public:
  int Run(const std::string& program) override;
};

// The command interpreter: the environment variable COMSPEC, else SHELL, else /bin/sh (a
// variable set to the empty text counts as not set).
std::string ShellProgramName(HostEnv& env);

}  // namespace platform

#endif  // FRISTWARTE_PLATFORM_SHELL_PROCESS_H_
