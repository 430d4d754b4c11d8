// A shell runner made up by the test: remembers the programs it was asked to run and answers
// with a given status.
#ifndef FRISTWARTE_TESTING_FAKE_SHELL_PROCESS_H_
#define FRISTWARTE_TESTING_FAKE_SHELL_PROCESS_H_

#include <functional>
#include <string>
#include <vector>

#include "platform/shell_process.h"

namespace fwtest {

class FakeShellProcess : public platform::ShellProcess {
 public:
  FakeShellProcess() = default;
  FakeShellProcess(const FakeShellProcess&) = delete;
  FakeShellProcess& operator=(const FakeShellProcess&) = delete;

  int Run(const std::string& program) override {
    runs_.push_back(program);
    if (during_run_) during_run_();
    return status_;
  }

  // The status Run answers: -1 as if the program could not be started.
  void set_status(int status) { status_ = status; }
  // Called while the "shell" runs (to look at the suspended screen).
  void set_during_run(std::function<void()> f) { during_run_ = std::move(f); }
  const std::vector<std::string>& runs() const { return runs_; }

 private:
  std::vector<std::string> runs_;
  std::function<void()> during_run_;
  int status_ = 0;
};

}  // namespace fwtest

#endif  // FRISTWARTE_TESTING_FAKE_SHELL_PROCESS_H_
