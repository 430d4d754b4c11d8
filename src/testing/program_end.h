// Lets a test observe an end of the program (exit code 1 after a file-layer stop, a run-time
// error stop) without ending the test process: while a ProgramEndCatcher lives, an end runs the
// exit handlers and then throws ProgramEnded, which the catcher's Run turns into the exit code.
// The catcher forgets every exit handler still installed when it goes.
#ifndef FRISTWARTE_TESTING_PROGRAM_END_H_
#define FRISTWARTE_TESTING_PROGRAM_END_H_

#include <functional>
#include <optional>

#include "platform/process.h"

namespace fwtest {

struct ProgramEnded {
  int code;
};

class ProgramEndCatcher {
 public:
  ProgramEndCatcher() {
    platform::SetEndProgramHook([](int code) { throw ProgramEnded{code}; });
  }
  ~ProgramEndCatcher() {
    platform::SetEndProgramHook({});
    platform::DropExitHandlers();
  }
  ProgramEndCatcher(const ProgramEndCatcher&) = delete;
  ProgramEndCatcher& operator=(const ProgramEndCatcher&) = delete;

  // Runs the action; returns the exit code when it ended the program, nothing otherwise.
  std::optional<int> Run(const std::function<void()>& action) {
    try {
      action();
    } catch (const ProgramEnded& ended) {
      return ended.code;
    }
    return std::nullopt;
  }
};

}  // namespace fwtest

#endif  // FRISTWARTE_TESTING_PROGRAM_END_H_
