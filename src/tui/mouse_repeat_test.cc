// A mouse button held still repeats: the first repeat comes 8 ticks (about 440 ms) after the last
// mouse report, then one per tick (about 55 ms), until the release. A scroll bar steps once per
// repeat while the mouse stays on the part pressed, and a list keeps scrolling while the mouse is
// held below it.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "testing/dialog_fixture.h"
#include "tui/list_box.h"
#include "tui/scroll_bar.h"

namespace tui {
namespace {

// Items "Eintrag 00", "Eintrag 01", ...
class Numbered : public ListSource {
 public:
  explicit Numbered(int count) : count_(count) {}
  int Count() const override { return count_; }
  std::string Text(int index, int width) const override {
    char text[16];
    std::snprintf(text, sizeof text, "Eintrag %02d", index);
    return std::string(text).substr(0, static_cast<size_t>(width));
  }

 private:
  int count_;
};

class MouseRepeatTest : public DialogFixture {
 public:
  // A dialog at screen columns 20 to 59, rows 5 to 18, with a vertical bar of 10 cells at screen
  // column 50, rows 7 (its up arrow) to 16 (its down arrow).
  std::unique_ptr<Dialog> BarDialog(int value) {
    auto d = MakeDialog(40, 14);
    bar_ = d->Insert(std::make_unique<ScrollBar>(Rect(30, 2, 31, 12)));
    bar_->SetParams(value, 0, 100, 10, 1);
    changed_ = d->Insert(std::make_unique<BroadcastCounter>(kCmScrollBarChanged));
    return d;
  }
  // Ends the dialog with OK once the script has been played (input ending would cancel it).
  void RunToEnd(std::unique_ptr<Dialog> d, void* record = nullptr) {
    term_.Then([&] { app_.PutEvent(Event::Command(kCmOK)); });
    EXPECT_EQ(app_.ExecuteDialog(std::move(d), record), kCmOK);
  }
  // The screen row of the bar's indicator.
  int IndicatorRow() const {
    for (int y = 8; y < 16; ++y) {
      if (term_.Text(50, y, 1) == "■") return y;
    }
    return -1;
  }

  ScrollBar* bar_ = nullptr;
  BroadcastCounter* changed_ = nullptr;
};

TEST_F(MouseRepeatTest, HeldArrowStepsAtOnceThenRepeatsAfterTheDelay) {
  auto d = BarDialog(0);
  term_.Press(50, 16);
  term_.Then([&] { EXPECT_EQ(bar_->value(), 1); });
  term_.Wait(400);
  term_.Then([&] { EXPECT_EQ(bar_->value(), 1); });  // not yet 8 ticks
  term_.Wait(100);
  term_.Then([&] { EXPECT_EQ(bar_->value(), 2); });  // the first repeat
  term_.Wait(550);
  term_.Then([&] {
    EXPECT_EQ(bar_->value(), 12);  // ten more ticks, one step each
    EXPECT_EQ(changed_->count, 12);
    EXPECT_EQ(IndicatorRow(), 9);
  });
  term_.Release(50, 16);
  term_.Wait(2000);
  term_.Then([&] { EXPECT_EQ(bar_->value(), 12); });  // released: no more repeats
  // Another press starts again with a step at once and the full delay.
  term_.Press(50, 7);
  term_.Wait(400);
  term_.Then([&] { EXPECT_EQ(bar_->value(), 11); });
  term_.Release(50, 7);
  RunToEnd(std::move(d));
}

TEST_F(MouseRepeatTest, HeldTrackPagesUntilTheIndicatorReachesTheMouse) {
  struct Case {
    const char* name;
    int start;
    int press_row;
    int want_value;
    int want_row;
  } cases[] = {
      // The indicator moves one row per 100/7 of the value; it stops under the mouse.
      {"forwards", 0, 14, 80, 14},
      {"backwards", 100, 9, 20, 9},
      {"pressed next to the indicator", 0, 9, 10, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto d = BarDialog(c.start);
    ScrollBar* bar = bar_;
    term_.Press(50, c.press_row);
    term_.Wait(3000);
    term_.Then([&] {
      EXPECT_EQ(bar->value(), c.want_value);
      EXPECT_EQ(IndicatorRow(), c.want_row);
    });
    term_.Release(50, c.press_row);
    RunToEnd(std::move(d));
  }
}

TEST_F(MouseRepeatTest, RepeatsStepOnlyWhileTheMouseStaysOnThePartPressed) {
  auto d = BarDialog(0);
  term_.Press(50, 16);
  term_.Wait(600);  // repeats at 440, 495 and 550 ms
  term_.Then([&] { EXPECT_EQ(bar_->value(), 4); });
  term_.MoveTo(52, 16);  // off the bar, the button still down
  term_.Wait(2000);
  term_.Then([&] { EXPECT_EQ(bar_->value(), 4); });
  term_.MoveTo(50, 16);  // back on the arrow: held still again for the delay first
  term_.Wait(400);
  term_.Then([&] { EXPECT_EQ(bar_->value(), 4); });
  term_.Wait(100);
  term_.Then([&] { EXPECT_EQ(bar_->value(), 5); });
  term_.Release(50, 16);
  RunToEnd(std::move(d));
}

TEST_F(MouseRepeatTest, RepeatsAtTheEndOfTheRangeChangeAndAnnounceNothing) {
  auto d = BarDialog(97);
  term_.Press(50, 16);
  term_.Wait(3000);
  term_.Then([&] {
    EXPECT_EQ(bar_->value(), 100);
    EXPECT_EQ(changed_->count, 3);
    EXPECT_EQ(term_.Text(50, 15, 2), "■ ");
  });
  term_.Release(50, 16);
  RunToEnd(std::move(d));
}

class ListRepeatTest : public DialogFixture {
 public:
  // A list of 5 rows at screen columns 22 to 41, rows 7 to 11, with its bar at column 42.
  std::unique_ptr<Dialog> ListDialog() {
    auto d = MakeDialog(40, 14);
    bar_ = d->Insert(std::make_unique<ScrollBar>(Rect(22, 2, 23, 7)));
    list_ = d->Insert(std::make_unique<ListBox>(Rect(2, 2, 22, 7), 1, bar_));
    return d;
  }
  Numbered items_{40};
  ListBoxRecord rec_{&items_, 0};
  ScrollBar* bar_ = nullptr;
  ListBox* list_ = nullptr;
};

TEST_F(ListRepeatTest, HeldDownArrowOfTheBarScrollsTheList) {
  auto d = ListDialog();
  term_.Press(42, 11);
  term_.Wait(1000);  // repeats at 440, 495, ... 990 ms
  term_.Then([&] {
    EXPECT_EQ(list_->focused(), 12);
    EXPECT_EQ(term_.Text(22, 7, 21), " Eintrag 08         ▲");
    EXPECT_EQ(term_.Text(22, 11, 21), " Eintrag 12         ▼");
    EXPECT_EQ(term_.AttrAt(24, 11), 0x2F);  // the focused item, the list having the focus
  });
  term_.Release(42, 11);
  term_.Then([&] { app_.PutEvent(Event::Command(kCmOK)); });
  EXPECT_EQ(app_.ExecuteDialog(std::move(d), &rec_), kCmOK);
  EXPECT_EQ(rec_.focused, 12);
}

TEST_F(ListRepeatTest, MouseHeldBelowTheListKeepsMovingTheFocus) {
  auto d = ListDialog();
  term_.Press(25, 9);    // Eintrag 02
  term_.MoveTo(25, 13);  // below the list: one step
  term_.Then([&] { EXPECT_EQ(list_->focused(), 3); });
  term_.Wait(1000);
  term_.Then([&] {
    EXPECT_EQ(list_->focused(), 14);
    EXPECT_EQ(term_.Text(22, 7, 11), " Eintrag 10");
    EXPECT_EQ(term_.Text(22, 11, 11), " Eintrag 14");
  });
  term_.MoveTo(25, 5);  // above: one step back up, and one repeat
  term_.Wait(450);
  term_.Then([&] {
    EXPECT_EQ(list_->focused(), 12);
    EXPECT_EQ(term_.Text(22, 7, 11), " Eintrag 10");
  });
  term_.Release(25, 5);
  term_.Wait(1000);
  term_.Then([&] { EXPECT_EQ(list_->focused(), 12); });
  term_.Then([&] { app_.PutEvent(Event::Command(kCmOK)); });
  EXPECT_EQ(app_.ExecuteDialog(std::move(d), &rec_), kCmOK);
}

}  // namespace
}  // namespace tui
