#include "platform/process.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/console.h"

namespace platform {
namespace {

std::vector<ExitHandler>& Handlers() {
  static std::vector<ExitHandler> handlers;
  return handlers;
}

std::function<void(int)>& Hook() {
  static std::function<void(int)> hook;
  return hook;
}

bool g_ending = false;

[[noreturn]] void FinalExit(int code) {
  std::fflush(nullptr);
  if (Hook()) {
    g_ending = false;
    Hook()(code);
  }
  _exit(code);
}

}  // namespace

void PushExitHandler(ExitHandler handler) { Handlers().push_back(std::move(handler)); }

void PopExitHandler() {
  if (!Handlers().empty()) Handlers().pop_back();
}

void EndProgram(int code) {
  if (g_ending) FinalExit(code);
  g_ending = true;
  std::vector<ExitHandler>& handlers = Handlers();
  while (!handlers.empty()) {
    ExitHandler handler = std::move(handlers.back());
    handlers.pop_back();
    handler();
  }
  FinalExit(code);
}

void RuntimeErrorStop(Console& console, int code, std::string_view operation,
                      std::string_view file) {
  std::string line = "Runtime error " + std::to_string(code) + " at ";
  line.append(operation);
  if (!file.empty()) {
    line += ' ';
    line.append(file);
  }
  console.WriteLine(line);
  EndProgram(code);
}

void SetEndProgramHook(std::function<void(int)> hook) { Hook() = std::move(hook); }

void DropExitHandlers() {
  Handlers().clear();
  g_ending = false;
}

}  // namespace platform
