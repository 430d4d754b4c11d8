// Message boxes: titles by kind, the buttons and their answers, the text and the box's size.
#include "tui/message_box.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/cp437.h"
#include "testing/dialog_fixture.h"

namespace tui {
namespace {

class MessageBoxTest : public DialogFixture {};

// The title needs 11 + 8 = 19 columns, more than the text or the button, and the margins make 25.
// Two lines of text give 8 rows, and the left column 27 is (80 - 25) / 2 rounded down.
TEST_F(MessageBoxTest, SizedToItsTextAndCentredOnTheDesktop) {
  // Queued before the call because MessageBox does not return until the box is closed; the Enter
  // queued after it closes the box.
  term_.Then([&] {
    const std::vector<std::string> want = {
        "╔═[■]═ Information ═════╗",  //
        "║                       ║",  //
        "║       Suchtext        ║",  //
        "║   nicht gefunden !    ║",  //
        "║                       ║",  //
        "║         OK    ▄       ║",  //
        "║       ▀▀▀▀▀▀▀▀▀       ║",  //
        "╚═══════════════════════╝",
    };
    for (int y = 0; y < static_cast<int>(want.size()); ++y) {
      EXPECT_EQ(term_.Text(27, 8 + y, 25), want[static_cast<size_t>(y)]) << y;
    }
  });
  term_.Enter();
  EXPECT_EQ(MessageBox(app_, "\x03Suchtext\r\x03nicht gefunden !", kMfInformation | kMfOKButton),
            kCmOK);
}

TEST_F(MessageBoxTest, KindsButtonsAndAnswers) {
  // 0x0303 is a confirmation with Ja and Nein, 0x0C03 one with OK and Abbruch. Esc answers
  // kCmCancel even in the boxes that have no such button.
  struct Case {
    uint16_t options;
    const char* title;    // UTF-8
    const char* buttons;  // the button row from the first title on
    std::function<void(fwtest::FakeTerminal&)> answer;
    uint16_t want;
  } cases[] = {
      {0x0401, "Fehler", "OK", [](fwtest::FakeTerminal& t) { t.Enter(); }, kCmOK},
      {0x0303, "Bestätigung", "Ja    ▄    Nein", [](fwtest::FakeTerminal& t) { t.Enter(); },
       kCmYes},
      {0x0303, "Bestätigung", "Ja    ▄    Nein", [](fwtest::FakeTerminal& t) { t.Alt('n'); },
       kCmNo},
      {0x0303, "Bestätigung", "Ja    ▄    Nein", [](fwtest::FakeTerminal& t) { t.Esc(); },
       kCmCancel},
      {0x0C03, "Bestätigung", "OK    ▄   Abbruch", [](fwtest::FakeTerminal& t) { t.Alt('a'); },
       kCmCancel},
      {0x0C03, "Bestätigung", "OK    ▄   Abbruch", [](fwtest::FakeTerminal& t) { t.Alt('k'); },
       kCmOK},
      {0x0400, "Warnung", "OK", [](fwtest::FakeTerminal& t) { t.Type(" "); }, kCmOK},
      {0x0402, "Information", "OK", [](fwtest::FakeTerminal& t) { t.Esc(); }, kCmCancel},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    term_.Then([&] {
      bool title = false, buttons = false;
      for (const std::string& l : term_.Lines()) {
        title |= l.find(std::string(" ") + c.title + " ") != std::string::npos;
        buttons |= l.find(c.buttons) != std::string::npos;
      }
      EXPECT_TRUE(title);
      EXPECT_TRUE(buttons);
    });
    c.answer(term_);
    // A hex escape takes in every hex digit after it, so the text behind \x03 or \x94 must not
    // start with a digit or a letter from a to f.
    EXPECT_EQ(MessageBox(app_, "\x03Wollen Sie den Kunden\r\x03Meier\r\x03wirklich l\x94schen ?",
                         c.options),
              c.want);
  }
}

TEST(MessageBoxLayout, LongTextIsWrappedWithinTheDesktop) {
  const std::string text(140, 'x');
  // 140 + 6 = 146 columns are wanted and cut to the desktop's 80.
  auto d = MakeMessageBox(text, kMfError | kMfOKButton, {80, 23});
  EXPECT_EQ(d->size().x, 80);
  EXPECT_EQ(d->size().y, 2 + 6);  // 74 columns of text: two lines
  // Four lines ask for 4 + 6 = 10 rows, so the limit of 8 applies; with no button flag this also
  // runs the case of an empty button row.
  auto tiny = MakeMessageBox("a\rb\rc\rd", kMfWarning, {30, 8});
  EXPECT_LE(tiny->size().y, 8);
}

TEST(MessageBoxLayout, WithoutADesktopTheAnswerIsCancel) {
  fwtest::FakeTerminal term;
  Program app(&term);  // not initialized: no desktop
  EXPECT_EQ(MessageBox(app, "x", kMfOKButton), kCmCancel);
}

}  // namespace
}  // namespace tui
