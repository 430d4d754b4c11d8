/*
 * Checks for a terminal on both standard streams and writes CP437 text to standard error as UTF-8.
 */
#include "platform/terminal_probe.h"

#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/cp437.h"

namespace platform {
bool RealTerminalProbe::StdioIsTerminal() {
  return isatty(STDIN_FILENO) == 1 && isatty(STDOUT_FILENO) == 1;
}

void RealTerminalProbe::WriteErrorLine(std::string_view cp437) {
  // Output still buffered goes out first, so it precedes the error line.
  std::fflush(stdout);
  const std::string utf8 = Cp437ToUtf8(cp437, ControlBytes::kBellAndLineBreaks) + "\n";
  std::fwrite(utf8.data(), 1, utf8.size(), stderr);
  std::fflush(stderr);
}

}  // namespace platform
