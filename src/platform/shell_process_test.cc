// Choosing the command interpreter, and running programs with the real runner.
#include "platform/shell_process.h"

#include <gtest/gtest.h>

#include "testing/fake_host_env.h"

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

}  // namespace
}  // namespace platform
