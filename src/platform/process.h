// How the program ends: the exit handlers (the program's shutdown handler and the utility
// unit's exit handler) run once at every end, normal or not, and the run-time error stop for
// fatal file operations. Tests replace the final exit with a hook so that an end can be observed.
#ifndef FRISTWARTE_PLATFORM_PROCESS_H_
#define FRISTWARTE_PLATFORM_PROCESS_H_

#include <functional>
#include <string_view>

#include "platform/console.h"

namespace platform {

using ExitHandler = std::function<void()>;

// Installs a handler in front of those installed before: the last installed runs first.
void PushExitHandler(ExitHandler handler);
// Removes the most recently installed handler without running it.
void PopExitHandler();

// Runs the exit handlers once, flushes standard output and ends the process with the code. An end
// requested while the handlers run ends the program at once with its code, without running them
// again.
[[noreturn]] void EndProgram(int code);

// The run-time error stop: writes "Runtime error <code> at <operation> <file>" on the console and
// ends the program with the code as exit status.
[[noreturn]] void RuntimeErrorStop(Console& console, int code, std::string_view operation,
                                   std::string_view file);

// For tests: called with the exit code instead of ending the process, after the handlers ran.
// The hook must not return (it throws or aborts). An empty function restores the real end.
void SetEndProgramHook(std::function<void(int)> hook);

// For tests: forgets every installed handler without running it.
void DropExitHandlers();

}  // namespace platform

#endif  // FRISTWARTE_PLATFORM_PROCESS_H_
