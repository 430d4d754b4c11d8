// The critical-error prompt over the status line, answered with Enter or Esc.
#include "tui/critical_error.h"

#include <gtest/gtest.h>

#include "testing/dialog_fixture.h"

namespace tui {
namespace {

class CriticalErrorTest : public DialogFixture {};

TEST_F(CriticalErrorTest, AnswersAndGivesTheStatusLineBack) {
  struct Case {
    const char* key;
    bool retry;
  } cases[] = {{"\r", true}, {"\x1b", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.retry);
    const std::string status = [&] {
      app_.UpdateScreen();
      return term_.Line(24);
    }();
    term_.Then([&] {
      EXPECT_EQ(term_.Text(0, 24, 59),
                " Drucker nicht bereit  Enter Wiederholen  Esc Abbrechen    ");
      EXPECT_EQ(term_.AttrAt(24, 24), 0x74);  // the key in the status line's hot colour
      EXPECT_EQ(term_.AttrAt(30, 24), 0x70);
    });
    term_.Type("x");  // other keys do nothing
    term_.Bytes(c.key);
    EXPECT_EQ(CriticalErrorPrompt(app_, "Drucker nicht bereit"), c.retry);
    app_.UpdateScreen();
    EXPECT_EQ(term_.Line(24), status);
  }
}

TEST_F(CriticalErrorTest, EndOfInputCancels) { EXPECT_FALSE(CriticalErrorPrompt(app_, "x")); }

}  // namespace
}  // namespace tui
