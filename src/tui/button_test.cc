// Buttons in a dialog: the face and shadow, the default role, hot keys, Space, the mouse and the
// command set.
#include "tui/button.h"

#include <gtest/gtest.h>

#include "testing/dialog_fixture.h"
#include "tui/input_line.h"

namespace tui {
namespace {

using platform::TermKey;

// Each test queues its input and its Then checks on term_ first; ExecuteDialog then works through
// them in that order. The script must therefore end the dialog itself, by pressing a button or
// with Esc.
class ButtonTest : public DialogFixture {
 protected:
  // A line, then "O~K~" (the default) and "~N~ein".
  std::unique_ptr<Dialog> LineAndButtons() {
    auto d = MakeDialog(40, 9);
    line_ = d->Insert(std::make_unique<InputLine>(Rect(2, 2, 20, 3), 10));
    ok_ = d->Insert(std::make_unique<Button>(Rect(2, 5, 12, 7), "O~K~", kCmOK, kBfDefault));
    no_ = d->Insert(std::make_unique<Button>(Rect(14, 5, 24, 7), "~N~ein", kCmNo, kBfNormal));
    return d;
  }
  // Not owned: the dialog holds the views, and each call of LineAndButtons points these at the
  // newest ones.
  InputLine* line_ = nullptr;
  Button* ok_ = nullptr;
  Button* no_ = nullptr;
};

// A button of 10 x 2 cells has a face of 9 columns; the last column and the lower row, shifted by
// one, are the shadow. Attr takes dialog coordinates: "Nein" starts at 14 with two blanks, so its
// hot letter is at 16.
TEST_F(ButtonTest, DrawsFaceAndShadowInTheirColours) {
  auto d = LineAndButtons();
  term_.Then([&] {
    EXPECT_EQ(Row(2, 5, 10), "   OK    ▄");
    EXPECT_EQ(Row(2, 6, 10), " ▀▀▀▀▀▀▀▀▀");
    EXPECT_EQ(Row(14, 5, 10), "  Nein   ▄");
    EXPECT_EQ(Attr(3, 5), 0x2B);   // the default button
    EXPECT_EQ(Attr(14, 5), 0x20);  // a normal one
    EXPECT_EQ(Attr(16, 5), 0x2E);  // its hot letter
    EXPECT_EQ(Attr(11, 5), 0x70);  // the shadow
  });
  term_.Tab();
  term_.Tab();  // the focus on "Nein": it takes the default role
  term_.Then([&] {
    EXPECT_EQ(Attr(14, 5), 0x2F);
    EXPECT_EQ(Attr(3, 5), 0x20);
    EXPECT_TRUE(no_->is_default());
    EXPECT_FALSE(ok_->is_default());
  });
  term_.Esc();
  app_.ExecuteDialog(std::move(d), nullptr);
}

TEST_F(ButtonTest, WaysOfPressing) {
  struct Case {
    const char* name;
    std::function<void(ButtonTest*)> keys;
    uint16_t want;
  } cases[] = {
      {"Enter in the line presses the default button", [](ButtonTest* t) { t->term_.Enter(); },
       kCmOK},
      {"Enter on another button presses that one",
       [](ButtonTest* t) {
         // The first Tab leads from the line to "OK", the second to "Nein". Enter now yields kCmNo
         // because the focused button has taken over the default role.
         t->term_.Tab();
         t->term_.Tab();
         t->term_.Enter();
       },
       kCmNo},
      {"Alt with the hot letter, even from the line", [](ButtonTest* t) { t->term_.Alt('n'); },
       kCmNo},
      {"the plain letter once the focus is on a button",
       [](ButtonTest* t) {
         // One Tab is enough: it leaves the line, which would otherwise take the letter as text,
         // though the focus is on "OK" and not on "Nein".
         t->term_.Tab();
         t->term_.Type("n");
       },
       kCmNo},
      {"Space on the focused button",
       [](ButtonTest* t) {
         t->term_.Tab();
         t->term_.Type(" ");
       },
       kCmOK},
      {"a click", [](ButtonTest* t) { t->ClickAt(16, 5); }, kCmNo},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // ExecuteDialog takes the dialog over, so each case needs a new one, with the focus in the
    // line again.
    auto d = LineAndButtons();
    c.keys(this);  // every case ends the dialog, so nothing is left for the next one
    EXPECT_EQ(app_.ExecuteDialog(std::move(d), nullptr), c.want);
  }
}

TEST_F(ButtonTest, PlainLetterInTheLineIsTypedNotPressed) {
  auto d = LineAndButtons();
  term_.Type("n");
  term_.Then([&] { EXPECT_EQ(line_->text(), "n"); });
  term_.Esc();
  EXPECT_EQ(app_.ExecuteDialog(std::move(d), nullptr), kCmCancel);
}

TEST_F(ButtonTest, ReleaseOutsideTheButtonPressesNothing) {
  auto d = LineAndButtons();
  term_.Press(left_ + 16, top_ + 5);
  // Pressed, the face moves one column to the right and the shadow disappears.
  term_.Then([&] { EXPECT_EQ(Row(14, 5, 10), "   Nein   "); });  // drawn pressed down
  term_.MoveTo(left_ + 30, top_ + 2);
  term_.Release(left_ + 30, top_ + 2);
  // The result kCmCancel can only come from this Esc; a press would have ended the dialog with
  // kCmNo before it.
  term_.Esc();
  EXPECT_EQ(app_.ExecuteDialog(std::move(d), nullptr), kCmCancel);
}

TEST_F(ButtonTest, FollowsTheCommandSet) {
  app_.commands().Disable(kCmNo);
  auto d = LineAndButtons();
  term_.Then([&] {
    EXPECT_TRUE(no_->GetState(kSfDisabled));
    EXPECT_EQ(Attr(14, 5), 0x78);
  });
  term_.Alt('n');
  ClickAt(16, 5);
  // Neither the hot key nor the click may end the dialog or take the focus from the line. The
  // enabling is checked in a separate, later step.
  term_.Then([&] {
    EXPECT_TRUE(line_->GetState(kSfFocused));
    app_.commands().Enable(kCmNo);
  });
  term_.Then([&] { EXPECT_FALSE(no_->GetState(kSfDisabled)); });
  term_.Alt('n');
  EXPECT_EQ(app_.ExecuteDialog(std::move(d), nullptr), kCmNo);
}

// Enter would end the dialog with kCmOK if it reached the normal button; kCmCancel shows that the
// dialog was still open for Esc.
TEST_F(ButtonTest, WithoutADefaultButtonEnterDoesNothing) {
  auto d = MakeDialog(40, 9);
  d->Insert(std::make_unique<InputLine>(Rect(2, 2, 20, 3), 10));
  d->Insert(std::make_unique<Button>(Rect(2, 5, 12, 7), "O~K~", kCmOK, kBfNormal));
  term_.Enter();
  term_.Esc();
  EXPECT_EQ(app_.ExecuteDialog(std::move(d), nullptr), kCmCancel);
}

}  // namespace
}  // namespace tui
