#include "platform/process.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <utility>

#include "platform/console.h"

namespace platform {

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
  // learns so from the exit code. A failure seen before was reported by the console then.
  const bool lost_before = std::ferror(stdout) != 0;
  const bool lost_now = std::fflush(stdout) != 0;
  if (lost_now && !lost_before) ReportLostOutput(errno);
  std::fflush(nullptr);
  if ((lost_before || lost_now) && code == 0) code = 1;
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
