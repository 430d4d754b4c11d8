// Moving a window by dragging its title line and sizing it by dragging its lower right corner,
// with the limits that keep it usable and the views inside following the new size.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "testing/fake_terminal.h"
#include "tui/command_set.h"
#include "tui/program.h"
#include "tui/scroll_bar.h"
#include "tui/window.h"

namespace tui {
namespace {

using fwtest::FakeTerminal;

// The desktop's pattern over n columns.
std::string Background(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "░";
  return s;
}

class WindowMouseTest : public ::testing::Test {
 protected:
  WindowMouseTest() : app_(&term_) { app_.Initialize(); }

  // A 30x10 window at desktop column 10, row 3: screen columns 10 to 39, rows 4 to 13, so the
  // title line is screen row 4 and the corner handle is at (38..39, 13).
  Window* AddWindow(uint8_t flags = kWfMove | kWfGrow | kWfClose | kWfZoom) {
    auto w = std::make_unique<Window>(Rect(10, 3, 40, 13), "Fenster", 1);
    w->set_flags(flags);
    return app_.InsertWindow(std::move(w));
  }

  // A press, moves through the points and a release at the last one.
  void Drag(Point from, const std::vector<Point>& path) {
    term_.Press(from.x, from.y);
    Point at = from;
    for (Point p : path) {
      term_.MoveTo(p.x, p.y);
      at = p;
    }
    term_.Release(at.x, at.y);
  }

  // Runs the application until the script has been played; input goes on for the next case.
  void Run() {
    term_.Then([&] { app_.PutEvent(Event::Command(kCmQuit)); });
    EXPECT_EQ(app_.Run(), kCmQuit);
  }

  FakeTerminal term_;
  Program app_;
};

TEST_F(WindowMouseTest, DraggingTitleOrCornerMovesOrSizesWithinLimits) {
  struct Case {
    const char* name;
    uint8_t flags;
    Point press;
    std::vector<Point> path;
    Rect want;
  } cases[] = {
      {"title moves", 0x0F, {20, 4}, {{22, 5}, {25, 6}}, Rect(15, 5, 45, 15)},
      {"title back and forth", 0x0F, {20, 4}, {{30, 9}, {18, 4}}, Rect(8, 3, 38, 13)},
      {"title not onto the menu bar", 0x0F, {20, 4}, {{20, 0}}, Rect(10, 0, 40, 10)},
      {"title not under the status line", 0x0F, {20, 4}, {{20, 24}}, Rect(10, 22, 40, 32)},
      {"title as far right as the mouse goes", 0x0F, {11, 4}, {{79, 4}}, Rect(78, 3, 108, 13)},
      {"corner grows", 0x0F, {39, 13}, {{42, 14}, {44, 15}}, Rect(10, 3, 45, 15)},
      {"second cell of the handle", 0x0F, {38, 13}, {{40, 14}}, Rect(10, 3, 42, 14)},
      {"corner shrinks to the minimum", 0x0F, {39, 13}, {{11, 5}}, Rect(10, 3, 26, 9)},
      {"corner not under the status line", 0x0F, {39, 13}, {{45, 24}}, Rect(10, 3, 46, 23)},
      {"bottom line left of the handle", 0x0F, {37, 13}, {{45, 18}}, Rect(10, 3, 40, 13)},
      {"left side", 0x0F, {10, 8}, {{5, 8}}, Rect(10, 3, 40, 13)},
      {"no move flag", kWfGrow | kWfClose, {20, 4}, {{25, 6}}, Rect(10, 3, 40, 13)},
      {"no grow flag", kWfMove | kWfClose, {39, 13}, {{44, 15}}, Rect(10, 3, 40, 13)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Window* w = AddWindow(c.flags);
    Drag(c.press, c.path);
    Run();
    EXPECT_EQ(w->GetBounds(), c.want);
    EXPECT_FALSE(w->GetState(kSfDragging));
    app_.desktop()->Remove(w);
  }
}

TEST_F(WindowMouseTest, CornerDragRedrawsFrameAndInsideAtEveryStep) {
  Window* w = AddWindow();
  // A scroll bar along the right side follows the right and bottom edges.
  auto* bar = w->Insert(std::make_unique<ScrollBar>(Rect(29, 1, 30, 9)));
  bar->SetParams(0, 0, 10, 1, 1);
  term_.Then([&] {
    EXPECT_EQ(term_.Text(39, 5, 1), "▲");
    EXPECT_EQ(term_.Text(39, 12, 2), "▼░");
  });
  term_.Press(39, 13);
  term_.MoveTo(44, 16);
  term_.Then([&] {
    EXPECT_TRUE(w->GetState(kSfDragging));
    EXPECT_EQ(term_.Text(10, 4, 37), "┌─[■]──────── Fenster ──────1─[↑]─┐░░");
    EXPECT_EQ(term_.Text(10, 16, 35), "└─────────────────────────────────┘");
    EXPECT_EQ(term_.Text(39, 12, 6), "     ▒");  // the old arrow's place; the track is longer
    EXPECT_EQ(term_.Text(44, 15, 1), "▼");
  });
  term_.MoveTo(35, 11);  // smaller than at the start
  term_.Then([&] {
    EXPECT_EQ(term_.Text(10, 11, 27), "└────────────────────────┘░");
    EXPECT_EQ(term_.Text(10, 13, 35), Background(35));  // the first bottom line
    EXPECT_EQ(term_.Text(35, 10, 1), "▼");
  });
  term_.Release(35, 11);
  term_.Then([&] {
    EXPECT_FALSE(w->GetState(kSfDragging));
    EXPECT_EQ(w->GetBounds(), Rect(10, 3, 36, 11));
    EXPECT_EQ(term_.Text(10, 4, 26), "╔═[■]═══ Fenster ══1═[↑]═╗");
    EXPECT_EQ(term_.Text(10, 11, 26), "╚════════════════════════╝");
  });
  Run();
}

TEST_F(WindowMouseTest, TitleDragShowsTheWindowAtEachPlaceAndFreesTheOldOne) {
  Window* w = AddWindow();
  term_.Press(20, 4);
  term_.MoveTo(23, 6);
  term_.Then([&] {
    EXPECT_EQ(term_.Text(10, 4, 30), Background(30));
    EXPECT_EQ(term_.Text(13, 6, 30), "┌─[■]───── Fenster ────1─[↑]─┐");
    EXPECT_EQ(term_.Text(13, 15, 30), "└────────────────────────────┘");
    // The shadow moves along.
    EXPECT_EQ(term_.AttrAt(43, 7), 0x08);
    EXPECT_NE(term_.AttrAt(40, 5), 0x08);
  });
  term_.Release(23, 6);
  term_.Then([&] {
    EXPECT_EQ(w->GetBounds(), Rect(13, 5, 43, 15));
    EXPECT_EQ(term_.Text(13, 6, 30), "╔═[■]═════ Fenster ════1═[↑]═╗");
  });
  Run();
}

TEST_F(WindowMouseTest, FirstPressOnAPassiveWindowOnlyBringsItToTheFront) {
  Window* back = AddWindow();
  Window* front = app_.InsertWindow(std::make_unique<Window>(Rect(30, 8, 60, 18), "Vorn", 2));
  // The passive window's title line is still visible left of the front window.
  Drag({20, 4}, {{25, 6}});
  term_.Then([&] {
    EXPECT_TRUE(back->GetState(kSfActive));
    EXPECT_FALSE(front->GetState(kSfActive));
    EXPECT_EQ(back->GetBounds(), Rect(10, 3, 40, 13));
    // Now on top: its frame covers the other window's title line.
    EXPECT_EQ(term_.Text(30, 9, 10), "         ║");
  });
  Drag({20, 4}, {{25, 6}});
  term_.Then([&] { EXPECT_EQ(back->GetBounds(), Rect(15, 5, 45, 15)); });
  // Its corner is only a handle once it is active: the first press activates the front one.
  Drag({59, 18}, {{62, 20}});
  term_.Then([&] { EXPECT_EQ(front->GetBounds(), Rect(30, 8, 60, 18)); });
  Drag({59, 18}, {{62, 20}});
  term_.Then([&] { EXPECT_EQ(front->GetBounds(), Rect(30, 8, 63, 20)); });
  Run();
}

}  // namespace
}  // namespace tui
