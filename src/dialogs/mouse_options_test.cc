// The mouse options: the double-click speed is live while the dialog is open and comes back on
// cancel; OK takes the swapped buttons; the click tester answers double clicks only.
#include "dialogs/mouse_options.h"

#include <gtest/gtest.h>

#include "testing/fake_terminal.h"
#include "tui/command_set.h"
#include "tui/program.h"

namespace dialogs {
namespace {

// The 38x12 dialog centred on the 80x23 desktop: columns 21..58, rows 6..17.
constexpr int kLeft = 21;
constexpr int kTop = 6;

class MouseOptionsTest : public ::testing::Test {
 protected:
  MouseOptionsTest() : app_(&term_) { app_.Initialize(); }
  void ClickRightArrow() { term_.Click(kLeft + 4 + 29, kTop + 4); }

  fwtest::FakeTerminal term_;
  tui::Program app_;
};

TEST_F(MouseOptionsTest, ShowsItsControls) {
  term_.Then([&] {
    EXPECT_EQ(term_.Text(kLeft + 5, kTop + 2, 27), " Doppelklickgeschwindigkeit");
    EXPECT_EQ(term_.Text(kLeft + 4, kTop + 3, 30), "schnell     mittel    langsam ");
    EXPECT_EQ(term_.Text(kLeft + 6, kTop + 6, 24), " [ ] Tasten vertauschen ");
    EXPECT_EQ(app_.GetHelpCtx(), kHcMouseOptions);
  });
  term_.Esc();
  EXPECT_FALSE(EditMouseOptions(app_));
}

TEST_F(MouseOptionsTest, TheSpeedIsLiveAndCancelRestoresIt) {
  ClickRightArrow();
  ClickRightArrow();
  term_.Then([&] { EXPECT_EQ(app_.double_click_ticks(), 10); });
  term_.Esc();
  EXPECT_FALSE(EditMouseOptions(app_));
  EXPECT_EQ(app_.double_click_ticks(), 8);
}

TEST_F(MouseOptionsTest, OkKeepsTheSpeedAndTakesTheSwappedButtons) {
  ClickRightArrow();
  term_.Click(kLeft + 8, kTop + 6);  // the check box
  term_.Enter();
  EXPECT_TRUE(EditMouseOptions(app_));
  EXPECT_EQ(app_.double_click_ticks(), 9);
  EXPECT_TRUE(app_.mouse_buttons_swapped());
}

TEST_F(MouseOptionsTest, TheClickTesterTogglesOnDoubleClicksOnly) {
  const int x = kLeft + 10;
  const int y = kTop + 3;
  const uint8_t normal = app_.palette()[int{tui::kAppGrayDialog} + tui::kDlgLabelNormal - 2];
  const uint8_t lit = app_.palette()[int{tui::kAppGrayDialog} + tui::kDlgLabelSelected - 2];
  term_.Then([&] { EXPECT_EQ(term_.AttrAt(x, y), normal); });
  term_.DoubleClick(x, y, 100);  // 100 ms: within 8 ticks
  term_.Then([&] { EXPECT_EQ(term_.AttrAt(x, y), lit); });
  term_.Click(x, y);
  term_.Click(x, y);  // a second apart: two single clicks
  term_.Then([&] { EXPECT_EQ(term_.AttrAt(x, y), lit); });
  term_.DoubleClick(x, y, 100);
  term_.Then([&] { EXPECT_EQ(term_.AttrAt(x, y), normal); });
  term_.Esc();
  EditMouseOptions(app_);
}

}  // namespace
}  // namespace dialogs
