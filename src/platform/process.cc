#include "platform/process.h"

#include <unistd.h>

#include <cstdio>
#include <string>
#include <utility>

#include "platform/console.h"
#include "platform/io_error.h"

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
  std::fflush(nullptr);
  FinalExit(code);
  _exit(code);  // An override that returns after all still ends the process.
}

void ProgramEnd::FinalExit(int code) { _exit(code); }

void RuntimeErrorStop(ProgramEnd& end, Console& console, int code, std::string_view operation,
                      std::string_view file, int host_error) {
  std::string line = "Runtime error " + std::to_string(code) + " at ";
  line.append(operation);
  if (!file.empty()) {
    line += ' ';
    line.append(file);
  }
  line += ": ";
  line += host_error != 0 ? IoErrorReason(host_error) : IoCodeReason(code);
  console.WriteLine(line);
  end.End(code);
}

}  // namespace platform
