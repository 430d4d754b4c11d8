// The colours and background pattern dialogs: what they show, and what OK and Cancel give back.
#include <gtest/gtest.h>

#include <string>

#include "dialogs/background_pattern.h"
#include "dialogs/colors.h"
#include "testing/fake_terminal.h"
#include "testing/recording_console.h"
#include "tui/command_set.h"
#include "tui/program.h"

namespace dialogs {
namespace {

class AppearanceDialogsTest : public ::testing::Test {
 protected:
  AppearanceDialogsTest() : app_(&term_) { app_.Initialize(); }
  fwtest::FakeTerminal term_;
  tui::Program app_;
  fwtest::RecordingConsole console_;
};

// The pattern dialog stands at desktop (4,3)-(56,16): screen columns 4..55, rows 4..16; the memo
// from column 6, row 6; OK at columns 42..53, row 10.
TEST_F(AppearanceDialogsTest, ThePatternDialogEditsTheTextAtItsFixedPlace) {
  term_.Then([&] {
    EXPECT_EQ(term_.Text(4, 4, 3), "╔═[");
    EXPECT_EQ(term_.Text(6, 5, 9), " Muster: ");
    EXPECT_EQ(term_.Text(6, 6, 4), "ab  ");
    EXPECT_EQ(term_.Text(6, 7, 4), "cd  ");
    EXPECT_EQ(app_.GetHelpCtx(), kHcBackgroundPattern);
  });
  term_.Type("X");
  term_.Click(46, 10);  // OK
  std::string pattern = "ab\r\ncd";
  EXPECT_TRUE(EditBackgroundPattern(app_, &pattern, console_));
  EXPECT_EQ(pattern, "Xab\r\ncd");
  EXPECT_EQ(console_.text(), "");
}

TEST_F(AppearanceDialogsTest, CancelLeavesThePatternAndAFullMemoIsCutWithTheBell) {
  term_.Type("X");
  term_.Esc();
  std::string pattern = "ab";
  EXPECT_FALSE(EditBackgroundPattern(app_, &pattern, console_));
  EXPECT_EQ(pattern, "ab");

  fwtest::FakeTerminal term;
  tui::Program app(&term);
  app.Initialize();
  term.Click(46, 10);
  std::string full(1024, 'z');
  EXPECT_TRUE(EditBackgroundPattern(app, &full, console_));
  EXPECT_EQ(full.size(), 1023u);
  EXPECT_EQ(console_.text(), "\x07");
}

// The colours dialog, 61x18 centred: columns 9..69, rows 3..20; the foreground swatches from
// column 49, row 6; OK at columns 46..55, row 18.
TEST_F(AppearanceDialogsTest, TheColoursDialogChangesTheChosenEntryOnOkOnly) {
  const std::string before = app_.palette();
  term_.Then([&] {
    EXPECT_NE(term_.Line(3).find("Farben"), std::string::npos);
    EXPECT_NE(term_.Line(6).find("Desktop"), std::string::npos);  // group and item
    EXPECT_NE(term_.Line(7).find("Menus"), std::string::npos);
    EXPECT_NE(term_.Line(9).find("Kalender table"), std::string::npos);
    EXPECT_EQ(app_.GetHelpCtx(), kHcColors);
  });
  term_.Click(59, 9);  // the last foreground colour
  term_.Click(50, 18);
  std::string palette = before;
  EXPECT_TRUE(EditColors(app_, &palette));
  EXPECT_NE(palette[0] & 0x0F, before[0] & 0x0F);  // entry 1, the desktop
  EXPECT_EQ(palette[0] & 0xF0, before[0] & 0xF0);
  EXPECT_EQ(palette.substr(1), before.substr(1));

  fwtest::FakeTerminal term;
  tui::Program app(&term);
  app.Initialize();
  term.Click(59, 9);
  term.Esc();
  std::string unchanged = before;
  EXPECT_FALSE(EditColors(app, &unchanged));
  EXPECT_EQ(unchanged, before);
}

}  // namespace
}  // namespace dialogs
