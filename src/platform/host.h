// The host the program runs on, as one set of interfaces: files, the clock, the console, the
// terminal, the command interpreter, the database lock, the memory figures, the process
// environment, the terminal probe, the print spooler and the end of the program. main.cc fills one
// with the real implementations and hands it to the start-up; a test fills one from the fakes in
// testing/ (fwtest::FakeHost). The pieces are not owned.
#ifndef FRISTWARTE_PLATFORM_HOST_H_
#define FRISTWARTE_PLATFORM_HOST_H_

#include <memory>
#include <string>

#include "platform/console.h"
#include "platform/file_lock.h"
#include "platform/file_system.h"
#include "platform/free_memory.h"
#include "platform/host_clock.h"
#include "platform/host_env.h"
#include "platform/print_spooler.h"
#include "platform/process.h"
#include "platform/shell_process.h"
#include "platform/terminal.h"
#include "platform/terminal_probe.h"

namespace platform {

// Where the full-screen phase gets its terminal from.
class TerminalSource {
 public:
  virtual ~TerminalSource() = default;
  // Takes the terminal; it is given back when the returned object goes. Returns nullptr with a
  // German message (CP437) in *error when the terminal cannot be taken.
  virtual std::unique_ptr<Terminal> Open(std::string* error) = 0;
};

struct Host {
  FileSystem* files = nullptr;
  HostClock* clock = nullptr;
  Console* console = nullptr;
  // nullptr: the program has no full-screen phase and ends after its report.
  TerminalSource* terminal = nullptr;
  ShellProcess* shell = nullptr;
  DatabaseLocker* locks = nullptr;
  MemoryInfo* memory = nullptr;
  HostEnv* env = nullptr;
  TerminalProbe* probe = nullptr;
  PrintSpooler* print = nullptr;
  // The exit handlers and the final exit; everything that may end the program ends through it.
  ProgramEnd* end = nullptr;
};

}  // namespace platform

#endif  // FRISTWARTE_PLATFORM_HOST_H_
