// The end of the program for a test: it runs the exit handlers like the real one, but its final
// exit throws ProgramEnded instead of ending the test process, and Run turns that into the exit
// code (exit code 1 after a file-layer stop, a run-time error stop, 128 + a signal).
#ifndef FRISTWARTE_TESTING_PROGRAM_END_H_
#define FRISTWARTE_TESTING_PROGRAM_END_H_

#include <functional>
#include <optional>

#include "platform/process.h"

namespace fwtest {

struct ProgramEnded {
  int code;
};

class ProgramEndCatcher : public platform::ProgramEnd {
 public:
  // Runs the action; returns the exit code when it ended the program, nothing otherwise.
  std::optional<int> Run(const std::function<void()>& action) {
    try {
      action();
    } catch (const ProgramEnded& ended) {
      return ended.code;
    }
    return std::nullopt;
  }

 protected:
  [[noreturn]] void FinalExit(int code) override { throw ProgramEnded{code}; }
};

}  // namespace fwtest

#endif  // FRISTWARTE_TESTING_PROGRAM_END_H_
