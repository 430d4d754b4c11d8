// The print system as the list printouts reach it: a whole job handed over in one piece, to the
// system's print spooler (the CUPS client lp, which picks the destination by LPDEST, PRINTER or
// the default destination) or to a command of the user's own. The program builds the real one;
// tests hand a fake to the code that prints.
#ifndef FRISTWARTE_PLATFORM_PRINT_SPOOLER_H_
#define FRISTWARTE_PLATFORM_PRINT_SPOOLER_H_

#include <string>
#include <string_view>

#include "platform/host_env.h"

namespace platform {

// What became of a job.
struct PrintResult {
  bool ok = true;
  // When not ok: why, as one CP437 line, usually the first line the spooler wrote on its error
  // output.
  std::string error;
  // When not ok: lp was refused because no print scheduler answers (the print service is not
  // running), whatever lp's own line says.
  bool service_down = false;
};

class PrintSpooler {
 public:
  virtual ~PrintSpooler() = default;
  // Hands the job (UTF-8 text, as the print system's text filter reads it) to the print system
  // under the title (UTF-8; the queue shows it) and waits until it has taken it or refused it.
  virtual PrintResult Print(std::string_view utf8_job, std::string_view utf8_title) = 0;
};

// Runs "lp -t title", or with a command "/bin/sh -c command" with the title as its $1, with the
// job on its standard input, its standard output thrown away and its error output collected.
// Refused: no lp on the path, a command that ends with a status other than 0 or by a signal, and
// one that stops reading before the job's end (the broken pipe is noticed without the signal
// ending the program). When lp is refused, "lpstat -r" tells whether the scheduler runs.
class RealPrintSpooler : public PrintSpooler {
 public:
  // An empty command means lp.
  explicit RealPrintSpooler(std::string command) : command_(std::move(command)) {}
  PrintResult Print(std::string_view utf8_job, std::string_view utf8_title) override;

 private:
  std::string command_;
};

// The command a user may set instead of lp: the environment variable FW_PRINT_COMMAND, or the
// empty text when it is unset or empty.
std::string PrintCommandSetting(HostEnv& env);

}  // namespace platform

#endif  // FRISTWARTE_PLATFORM_PRINT_SPOOLER_H_
