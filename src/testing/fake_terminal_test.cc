// The stand-in terminal's script: a step still unplayed when the terminal ends fails the test.
#include "testing/fake_terminal.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace fwtest {
namespace {

// Runs each script against its own terminal, polls it a set number of times, destroys it, and
// compares the failure its destructor records with the expected text and place.
TEST(FakeTerminalScript, AStepLeftWhenTheTerminalEndsFailsTheTest) {
  struct Case {
    const char* name;
    std::function<void(FakeTerminal&)> script;
    int polls;           // waits of the program before the terminal ends
    const char* want;    // the failure's text, "" for none
    bool names_a_check;  // the failure points at the first check left
  } cases[] = {
      {"the check after the key that ends the dialog",
       [](FakeTerminal& t) {
         // The single poll plays Esc, leaving the check unplayed; if it did run, its own failure
         // text would not match.
         t.Esc();
         t.Then([] { ADD_FAILURE() << "played"; });
       },
       1, "ended with 1 step (1 check) never played; checks queued at lines ", true},
      {"every kind counted",
       [](FakeTerminal& t) {
         // Type makes two steps, one per character, which with the wait, the resize and two checks
         // gives six.
         t.Type("ab");
         t.Wait(5);
         t.Resize(100, 30);
         t.Then([] {});
         t.Then([] {});
       },
       0, "ended with 6 steps (2 inputs, 1 wait, 2 checks, 1 resize) never played", true},
      {"inputs alone", [](FakeTerminal& t) { t.Click(1, 1); }, 1,
       "ended with 1 step (1 input) never played.", false},
      {"played to its end",
       [](FakeTerminal& t) {
         t.Esc();
         t.Then([] {});
       },
       2, "", false},
      {"dropped on purpose",
       [](FakeTerminal& t) {
         t.Esc();
         t.Then([] {});
         // A mismatch here is intercepted too and shows up as an unexpected failure in the count
         // below.
         EXPECT_EQ(t.DropUnplayed(), 2);
       },
       0, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ::testing::TestPartResultArray failures;
    {
      ::testing::ScopedFakeTestPartResultReporter reporter(
          ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
      // Declared after the reporter so that it is destroyed first, while failures are still being
      // intercepted.
      FakeTerminal term;
      c.script(term);
      std::vector<platform::InputItem> burst;
      for (int i = 0; i < c.polls; ++i) term.Poll(10, &burst);
    }
    if (*c.want == '\0') {
      EXPECT_EQ(failures.size(), 0);
      continue;
    }
    ASSERT_EQ(failures.size(), 1);
    const ::testing::TestPartResult& f = failures.GetTestPartResult(0);
    EXPECT_TRUE(f.nonfatally_failed());
    EXPECT_NE(std::string(f.message()).find(c.want), std::string::npos) << f.message();
    // With a check left over, the failure names this file, where Then was called; without one it
    // names the terminal's own source.
    EXPECT_EQ(std::string(f.file_name()).ends_with("fake_terminal_test.cc"), c.names_a_check)
        << f.file_name();
  }
}

}  // namespace
}  // namespace fwtest
