// Whether the program runs in a terminal (standard input and output both are one), and the one
// line it writes on standard error when it does not: from a login script or a cron job it gives
// its report and ends instead of opening the full-screen interface.
#ifndef FRISTWARTE_PLATFORM_TERMINAL_PROBE_H_
#define FRISTWARTE_PLATFORM_TERMINAL_PROBE_H_

#include <string_view>

namespace platform {

class TerminalProbe {
 public:
  virtual ~TerminalProbe() = default;
  virtual bool StdioIsTerminal() = 0;
  // Writes CP437 text and a line end on standard error, as UTF-8; control bytes as the console
  // writes them (BEL, CR and LF stay, the others become glyphs).
  virtual void WriteErrorLine(std::string_view cp437) = 0;
};

// isatty on descriptors 0 and 1; standard error.
class RealTerminalProbe : public TerminalProbe {
 public:
  bool StdioIsTerminal() override;
  void WriteErrorLine(std::string_view cp437) override;
};

}  // namespace platform

#endif  // FRISTWARTE_PLATFORM_TERMINAL_PROBE_H_
