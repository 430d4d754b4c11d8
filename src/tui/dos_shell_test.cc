// The shell command: the screen suspended, the hint printed, the interpreter run, the screen
// back in full; a failed start is reported.
#include "tui/dos_shell.h"

#include <gtest/gtest.h>

#include "testing/dialog_fixture.h"
#include "testing/fake_host_env.h"
#include "testing/fake_shell_process.h"
#include "testing/recording_console.h"

namespace tui {
namespace {

class DosShellTest : public DialogFixture {
 public:
  fwtest::FakeHostEnv env_;
  fwtest::FakeShellProcess shell_;
  fwtest::RecordingConsole console_;
};

TEST_F(DosShellTest, SuspendsRunsTheInterpreterAndRedrawsEverything) {
  env_.SetVar("COMSPEC", "/bin/mksh");
  app_.UpdateScreen();
  const int presents = term_.presents();
  shell_.set_during_run([&] {
    EXPECT_TRUE(term_.suspended());
    EXPECT_EQ(console_.text(), "Type exit to return...\n");
  });
  EXPECT_TRUE(DosShell(&app_, shell_, env_, console_));
  EXPECT_EQ(shell_.runs(), std::vector<std::string>{"/bin/mksh"});
  EXPECT_EQ(term_.suspends(), 1);
  EXPECT_FALSE(term_.suspended());
  app_.UpdateScreen();
  EXPECT_GT(term_.presents(), presents);
  EXPECT_EQ(term_.changed_cells(), 80 * 25);  // every cell sent again
}

TEST_F(DosShellTest, FailedStartIsReported) {
  shell_.set_status(-1);
  term_.Then([&] {
    bool shown = false;
    for (const std::string& l : term_.Lines()) shown |= l.find("/bin/sh") != std::string::npos;
    EXPECT_TRUE(shown);
  });
  term_.Enter();
  EXPECT_FALSE(DosShell(&app_, shell_, env_, console_));
  EXPECT_EQ(shell_.runs(), std::vector<std::string>{"/bin/sh"});
}

}  // namespace
}  // namespace tui
