// How the program ends: the exit handlers (the program's shutdown handler and the utility
// unit's exit handler) run once at every end, normal or not, and the run-time error stop for
// fatal file operations. main.cc builds the one real end and hands it down with the console to
// whoever may end the program; a test builds its own, whose final exit does not end the process.
#ifndef FRISTWARTE_PLATFORM_PROCESS_H_
#define FRISTWARTE_PLATFORM_PROCESS_H_

#include <functional>
#include <string_view>
#include <vector>

#include "platform/console.h"

namespace platform {

using ExitHandler = std::function<void()>;

class ProgramEnd {
 public:
  ProgramEnd() = default;
  virtual ~ProgramEnd() = default;
  ProgramEnd(const ProgramEnd&) = delete;
  ProgramEnd& operator=(const ProgramEnd&) = delete;

  // Installs a handler in front of those installed before: the last installed runs first.
  void PushExitHandler(ExitHandler handler);
  // Removes the most recently installed handler without running it.
  void PopExitHandler();

  // Runs the exit handlers once, flushes standard output and ends with the code. An end
  // requested while the handlers run ends at once with its code, without running them again.
  // When standard output could not be written (a closed pipe), a line on standard error says
  // so, and an end with 0 ends with 1 instead.
  [[noreturn]] void End(int code);

 protected:
  // Ends the process with the code; the handlers have run. An override must not return (it
  // throws).
  [[noreturn]] virtual void FinalExit(int code);

 private:
  std::vector<ExitHandler> handlers_;
  // Set while the handlers run, so that an end requested by one of them (a failing save in the
  // shutdown handler) ends at once instead of running the handlers again.
  bool ending_ = false;
};

// The run-time error stop: writes "Runtime error <code> at <operation> <file>" on the console and
// ends the program with the code as exit status.
[[noreturn]] void RuntimeErrorStop(ProgramEnd& end, Console& console, int code,
                                   std::string_view operation, std::string_view file);

}  // namespace platform

#endif  // FRISTWARTE_PLATFORM_PROCESS_H_
