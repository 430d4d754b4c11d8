// For the tests that run the whole program: the program as /fw/fristwarte on a host of fakes,
// started with parameters and ended through an end of its own each time.
#ifndef FRISTWARTE_TESTING_PROGRAM_TEST_SUPPORT_H_
#define FRISTWARTE_TESTING_PROGRAM_TEST_SUPPORT_H_

#include <optional>
#include <vector>

#include "platform/host.h"
#include "shell/startup.h"
#include "testing/fake_host.h"
#include "testing/program_end.h"

namespace shell {

// The program as /fw/fristwarte on an in-memory disk, on Monday 4 March 2024.
class ProgramOnFakes {
 public:
  explicit ProgramOnFakes(bool terminal = false) : host(terminal) {
    env.SetCurrentDir("/fw/");
    env.AddExecutable("/fw/fristwarte");
    clock.Set(2024, 3, 4, 10, 0, 0);
  }
  // Runs the program with the parameters; returns its exit code. Each run ends through an end
  // of its own, so that no exit handler of an earlier run (a run a stop ended inside one) is left.
  int Run(std::vector<const char*> args) {
    args.insert(args.begin(), "/fw/fristwarte");
    console.Clear();
    fwtest::ProgramEndCatcher end;
    platform::Host run_host = host.host();
    run_host.end = &end;
    const std::optional<int> code =
        end.Run([&] { RunProgram(run_host, static_cast<int>(args.size()), args.data()); });
    return code.value_or(-1);
  }

  fwtest::FakeHost host;
  fwtest::MemFileSystem& fs = host.files;
  fwtest::FakeHostEnv& env = host.env;
  fwtest::FakeHostClock& clock = host.clock;
  fwtest::RecordingConsole& console = host.console;
  fwtest::FakeDatabaseLocker& locker = host.locks;
  fwtest::FakeTerminalProbe& probe = host.probe;
};

}  // namespace shell

#endif  // FRISTWARTE_TESTING_PROGRAM_TEST_SUPPORT_H_
