// A host made of fakes for tests that run the program or a large part of it: an in-memory file
// system, a fixed clock, a recording console, a shell runner, a lock, a free-memory figure, a
// process environment, a terminal probe, a print spooler and an end of the program that
// does not end the process, all owned here. No terminal unless the
// test gives one.
#ifndef FRISTWARTE_TESTING_FAKE_HOST_H_
#define FRISTWARTE_TESTING_FAKE_HOST_H_

#include "platform/host.h"
#include "testing/fake_database_locker.h"
#include "testing/fake_host_clock.h"
#include "testing/fake_host_env.h"
#include "testing/fake_memory_info.h"
#include "testing/fake_print_spooler.h"
#include "testing/fake_shell_process.h"
#include "testing/fake_terminal_probe.h"
#include "testing/mem_file_system.h"
#include "testing/program_end.h"
#include "testing/recording_console.h"

namespace fwtest {

class FakeHost {
 public:
  // terminal: what the probe answers for standard input and output; available: the free memory.
  explicit FakeHost(bool terminal = false, int64_t available = int64_t{1} << 30)
      : memory(available), probe(terminal) {}
  FakeHost(const FakeHost&) = delete;
  FakeHost& operator=(const FakeHost&) = delete;

  platform::Host host() {
    return platform::Host{&files,  &clock, &console, terminal, &shell, &locks,
                          &memory, &env,   &probe,   &print,   &end};
  }

  MemFileSystem files;
  FakeHostClock clock;
  RecordingConsole console;
  FakeShellProcess shell;
  FakeDatabaseLocker locks;
  FakeMemoryInfo memory;
  FakeHostEnv env;
  FakeTerminalProbe probe;
  FakePrintSpooler print;
  ProgramEndCatcher end;
  platform::TerminalSource* terminal = nullptr;
};

}  // namespace fwtest

#endif  // FRISTWARTE_TESTING_FAKE_HOST_H_
