// Choosing the command interpreter, and running programs with the real runner.
#include "platform/shell_process.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <csignal>
#include <fstream>

#include "platform/end_signals.h"
#include "testing/fake_host_env.h"
#include "testing/scratch_dir.h"

namespace platform {
namespace {

TEST(ShellProgramName, ComspecThenShellThenBinSh) {
  struct Case {
    const char* comspec;  // nullptr: not set
    const char* shell;
    const char* want;
  } cases[] = {
      {"/bin/bash", "/bin/zsh", "/bin/bash"},
      {nullptr, "/bin/zsh", "/bin/zsh"},
      {"", "/bin/zsh", "/bin/zsh"},
      {nullptr, nullptr, "/bin/sh"},
      {"", "", "/bin/sh"},
  };
  for (const Case& c : cases) {
    fwtest::FakeHostEnv env;
    if (c.comspec != nullptr) env.SetVar("COMSPEC", c.comspec);
    if (c.shell != nullptr) env.SetVar("SHELL", c.shell);
    EXPECT_EQ(ShellProgramName(env), c.want);
  }
}

TEST(RealShellProcess, ReportsTheExitStatusOrAFailedStart) {
  RealShellProcess p;
  EXPECT_EQ(p.Run("/bin/true"), 0);
  EXPECT_EQ(p.Run("/bin/false"), 1);
  EXPECT_EQ(p.Run("/nonexistent/shell"), -1);
}

// The program ignores SIGPIPE; the shell must not, or "yes | head" in it would never end.
TEST(RealShellProcess, TheShellGetsTheSignalsTheProgramIgnoresAtTheirDefault) {
  fwtest::ScratchDir dir("shell_signals");
  ASSERT_FALSE(dir.path().empty());
  const std::string script = dir.Path("check");
  {
    // Exit status 0 when the shell ignores neither SIGPIPE (bit 12 of the mask) nor SIGXFSZ (24).
    std::ofstream out(script);
    out << "#!/bin/sh\n"
           "mask=$(sed -n 's/^SigIgn:[[:space:]]*//p' /proc/$$/status)\n"
           "[ $((0x$mask & 0x1001000)) -eq 0 ]\n";
  }
  ASSERT_EQ(chmod(script.c_str(), 0700), 0);
  struct sigaction saved[2];
  for (int i = 0; i < 2; ++i) {
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigaction(kIgnoredSignals[i], &ignore, &saved[i]);
  }
  RealShellProcess p;
  EXPECT_EQ(p.Run(script), 0);
  for (int i = 0; i < 2; ++i) sigaction(kIgnoredSignals[i], &saved[i], nullptr);
}

}  // namespace
}  // namespace platform
