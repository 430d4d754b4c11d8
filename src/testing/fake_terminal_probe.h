// A terminal probe that answers what the test sets and records the lines meant for standard
// error.
#ifndef FRISTWARTE_TESTING_FAKE_TERMINAL_PROBE_H_
#define FRISTWARTE_TESTING_FAKE_TERMINAL_PROBE_H_

#include <string>
#include <vector>

#include "platform/terminal_probe.h"

namespace fwtest {

class FakeTerminalProbe : public platform::TerminalProbe {
 public:
  explicit FakeTerminalProbe(bool terminal) : terminal_(terminal) {}
  FakeTerminalProbe(const FakeTerminalProbe&) = delete;
  FakeTerminalProbe& operator=(const FakeTerminalProbe&) = delete;

  bool StdioIsTerminal() override { return terminal_; }
  void WriteErrorLine(std::string_view cp437) override { error_lines_.emplace_back(cp437); }

  const std::vector<std::string>& error_lines() const { return error_lines_; }

 private:
  bool terminal_;
  std::vector<std::string> error_lines_;
};

}  // namespace fwtest

#endif  // FRISTWARTE_TESTING_FAKE_TERMINAL_PROBE_H_
