#include "platform/process.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <utility>

#include "platform/console.h"
#include "platform/cp437.h"

namespace platform {
namespace {

// Standard output could not take the program's lines (a pipe whose reader has gone, a full
// disk): one line on standard error says so, since the lines themselves are lost.
void ReportLostOutput(int error) {
  std::string reason;
  switch (error) {
    case EPIPE:
      reason = "der Empfänger hat die Leitung geschlossen";
      break;
    case ENOSPC:
    case EDQUOT:
      reason = "der Datenträger ist voll";
      break;
    case EIO:
      reason = "Ein-/Ausgabefehler";
      break;
    default:
      reason = "Fehler " + std::to_string(error);
  }
  const std::string line = Cp437ToUtf8(
      Cp("Die Ausgabe des Programms konnte nicht geschrieben werden: " + reason + ".\n"),
      ControlBytes::kKeep);
  ssize_t ignored = write(STDERR_FILENO, line.data(), line.size());
  (void)ignored;
}

}  // namespace

void ProgramEnd::PushExitHandler(ExitHandler handler) { handlers_.push_back(std::move(handler)); }

void ProgramEnd::PopExitHandler() {
  if (!handlers_.empty()) handlers_.pop_back();
}

void ProgramEnd::End(int code) {
  if (!ending_) {
    ending_ = true;
    while (!handlers_.empty()) {
      ExitHandler handler = std::move(handlers_.back());
      handlers_.pop_back();
      handler();
    }
  }
  ending_ = false;
  // A report that did not reach its reader is not a normal end: the batch file that reads it
  // learns so from the exit code.
  errno = 0;
  const bool output_lost = std::fflush(stdout) != 0 || std::ferror(stdout) != 0;
  const int error = errno;
  std::fflush(nullptr);
  if (output_lost) {
    ReportLostOutput(error);
    if (code == 0) code = 1;
  }
  FinalExit(code);
  _exit(code);  // An override that returns after all still ends the process.
}

void ProgramEnd::FinalExit(int code) { _exit(code); }

void RuntimeErrorStop(ProgramEnd& end, Console& console, int code, std::string_view operation,
                      std::string_view file) {
  std::string line = "Runtime error " + std::to_string(code) + " at ";
  line.append(operation);
  if (!file.empty()) {
    line += ' ';
    line.append(file);
  }
  console.WriteLine(line);
  end.End(code);
}

}  // namespace platform
