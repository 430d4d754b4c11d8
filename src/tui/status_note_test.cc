// The note over the status line: on the screen as soon as it is made, gone with it.
#include "tui/status_note.h"

#include <gtest/gtest.h>

#include "testing/dialog_fixture.h"

namespace tui {
namespace {

class StatusNoteTest : public DialogFixture {};

TEST_F(StatusNoteTest, CoversTheStatusLineWhileItLives) {
  app_.UpdateScreen();
  const std::string status = term_.Line(24);
  {
    StatusNote note(app_, "Druck l\x84uft ...");
    // Sent at once: the program does not wait for input meanwhile.
    EXPECT_EQ(term_.Text(0, 24, 18), " Druck läuft ...  ");
    EXPECT_EQ(term_.AttrAt(3, 24), 0x70);
  }
  app_.UpdateScreen();
  EXPECT_EQ(term_.Line(24), status);
}

}  // namespace
}  // namespace tui
