// A list viewer with three columns: items run down the first column and on at the top of the
// next, divided by lines; the arrows move within a column and across columns, and the list
// scrolls by whole columns to keep the focused item in view.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "testing/dialog_fixture.h"
#include "tui/list_box.h"
#include "tui/scroll_bar.h"

namespace tui {
namespace {

using platform::TermKey;

// Items "Name 00", "Name 01", ...
class Names : public ListSource {
 public:
  explicit Names(int count) : count_(count) {}
  int Count() const override { return count_; }
  std::string Text(int index, int width) const override {
    char text[16];
    std::snprintf(text, sizeof text, "Name %02d", index);
    return std::string(text).substr(0, static_cast<size_t>(width));
  }

 private:
  int count_;
};

// A view that takes the focus, to see the list without it.
class Other : public View {
 public:
  explicit Other(const Rect& r) : View(r) { options_ |= kOfSelectable; }
};

class ListColumnsTest : public DialogFixture {
 public:
  // The list: 30 columns by 4 rows in three columns of 10 (the first two 9 wide and a divider),
  // at screen columns 22 to 51, rows 8 to 11; its bar at column 52.
  std::unique_ptr<Dialog> ListDialog() {
    auto d = MakeDialog(40, 12);
    bar_ = d->Insert(std::make_unique<ScrollBar>(Rect(32, 2, 33, 6)));
    list_ = d->Insert(std::make_unique<ListBox>(Rect(2, 2, 32, 6), 3, bar_));
    d->Insert(std::make_unique<Other>(Rect(2, 8, 10, 9)));
    return d;
  }
  // Runs the dialog with the source and focus; ends it with OK once the script has played and
  // returns the focus it wrote back.
  int Run(std::unique_ptr<Dialog> d, ListSource* source, int focused) {
    ListBoxRecord rec{source, static_cast<int16_t>(focused)};
    term_.Then([&] { app_.PutEvent(Event::Command(kCmOK)); });
    EXPECT_EQ(app_.ExecuteDialog(std::move(d), &rec), kCmOK);
    return rec.focused;
  }
  // The text of the highlighted cell (the focused item of the focused list), or "none".
  std::string Highlighted() const {
    for (int y = 8; y < 12; ++y) {
      for (int x = 22; x < 52; ++x) {
        if (term_.AttrAt(x, y) == kFocusedAttr) return term_.Text(x, y, 8);
      }
    }
    return "none";
  }

  static constexpr uint8_t kFocusedAttr = 0x2F;
  static constexpr uint8_t kNormalAttr = 0x30;
  Names twenty_{20};
  ScrollBar* bar_ = nullptr;
  ListBox* list_ = nullptr;
};

TEST_F(ListColumnsTest, ItemsRunDownEachColumnWithDividersBetween) {
  auto d = ListDialog();
  term_.Then([&] {
    EXPECT_EQ(term_.Text(22, 8, 31), " Name 00 │ Name 04 │ Name 08  ▲");
    EXPECT_EQ(term_.Text(22, 9, 30), " Name 01 │ Name 05 │ Name 09  ");
    EXPECT_EQ(term_.Text(22, 11, 31), " Name 03 │ Name 07 │ Name 11  ▼");
    // The whole cell of the focused item is highlighted, up to the divider.
    for (int x = 22; x < 31; ++x) EXPECT_EQ(term_.AttrAt(x, 8), kFocusedAttr) << x;
    EXPECT_NE(term_.AttrAt(31, 8), kFocusedAttr);
    EXPECT_EQ(term_.AttrAt(31, 8), term_.AttrAt(41, 11));  // dividers share their colour
    EXPECT_EQ(term_.AttrAt(32, 8), kNormalAttr);
  });
  term_.Tab();
  term_.Then([&] {
    // Without the focus the focused item shows as selected.
    EXPECT_EQ(Highlighted(), "none");
    EXPECT_EQ(term_.AttrAt(23, 8), 0x3E);
    EXPECT_EQ(term_.AttrAt(33, 8), kNormalAttr);
  });
  Run(std::move(d), &twenty_, 0);
}

TEST_F(ListColumnsTest, ShortListLeavesTheCellsAfterItsLastItemEmpty) {
  Names seven(7);
  auto d = ListDialog();
  term_.Then([&] {
    EXPECT_EQ(term_.Text(22, 8, 30), " Name 00 │ Name 04 │          ");
    EXPECT_EQ(term_.Text(22, 10, 30), " Name 02 │ Name 06 │          ");
    EXPECT_EQ(term_.Text(22, 11, 30), " Name 03 │         │          ");
    EXPECT_EQ(Highlighted(), " Name 06");
  });
  // Neither the arrows nor a click on an empty cell go past the last item.
  term_.Key(TermKey::kDown);
  term_.Key(TermKey::kRight);
  ClickAt(14, 5);
  term_.Then([&] { EXPECT_EQ(list_->focused(), 6); });
  EXPECT_EQ(Run(std::move(d), &seven, 6), 6);
}

TEST_F(ListColumnsTest, KeysMoveWithinAndAcrossColumnsAndScrollByColumns) {
  struct Case {
    const char* name;
    int start;
    std::vector<TermKey> keys;
    uint8_t mods;
    int want;
    const char* want_row0;  // the top row afterwards
  } cases[] = {
      {"right: same row, next column", 1, {TermKey::kRight}, 0, 5, " Name 00 │ Name 04 │ Name 08"},
      {"left: same row, previous column",
       6,
       {TermKey::kLeft},
       0,
       2,
       " Name 00 │ Name 04 │ Name 08"},
      {"left in the first column: the first item",
       2,
       {TermKey::kLeft},
       0,
       0,
       " Name 00 │ Name 04 │ Name 08"},
      {"down from the bottom: top of the next column",
       3,
       {TermKey::kDown},
       0,
       4,
       " Name 00 │ Name 04 │ Name 08"},
      {"up from the top: bottom of the previous column",
       8,
       {TermKey::kUp},
       0,
       7,
       " Name 00 │ Name 04 │ Name 08"},
      {"right out of the last column scrolls one column",
       9,
       {TermKey::kRight},
       0,
       13,
       " Name 04 │ Name 08 │ Name 12"},
      {"down out of the last column scrolls one column",
       11,
       {TermKey::kDown},
       0,
       12,
       " Name 04 │ Name 08 │ Name 12"},
      {"right past the end: the last item",
       18,
       {TermKey::kRight},
       0,
       19,
       " Name 08 │ Name 12 │ Name 16"},
      {"left back out of the first column",
       13,
       {TermKey::kLeft, TermKey::kLeft, TermKey::kLeft},
       0,
       1,
       " Name 00 │ Name 04 │ Name 08"},
      {"page down: three columns on",
       1,
       {TermKey::kPageDown},
       0,
       13,
       " Name 04 │ Name 08 │ Name 12"},
      {"page up from the last page", 19, {TermKey::kPageUp}, 0, 7, " Name 04 │ Name 08 │ Name 12"},
      {"home: the top left item", 17, {TermKey::kHome}, 0, 8, " Name 08 │ Name 12 │ Name 16"},
      {"end: the bottom right item", 1, {TermKey::kEnd}, 0, 11, " Name 00 │ Name 04 │ Name 08"},
      {"ctrl page down: the last item",
       0,
       {TermKey::kPageDown},
       platform::kModCtrl,
       19,
       " Name 08 │ Name 12 │ Name 16"},
      {"ctrl page up: the first item",
       19,
       {TermKey::kPageUp},
       platform::kModCtrl,
       0,
       " Name 00 │ Name 04 │ Name 08"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto d = ListDialog();
    ListBox* list = list_;
    ScrollBar* bar = bar_;
    for (TermKey k : c.keys) term_.Key(k, c.mods);
    term_.Then([&] {
      EXPECT_EQ(list->focused(), c.want);
      EXPECT_EQ(bar->value(), c.want);
      EXPECT_EQ(term_.Text(22, 8, 28), c.want_row0);
      char name[16];
      std::snprintf(name, sizeof name, " Name %02d", c.want);
      EXPECT_EQ(Highlighted(), name);
    });
    EXPECT_EQ(Run(std::move(d), &twenty_, c.start), c.want);
  }
}

TEST_F(ListColumnsTest, MouseWheelAndBarPickItemsByColumn) {
  auto d = ListDialog();
  ClickAt(24, 3);  // third column, second row
  term_.Then([&] { EXPECT_EQ(Highlighted(), " Name 09"); });
  ClickAt(11, 4);  // the divider belongs to the column on its left
  term_.Then([&] { EXPECT_EQ(Highlighted(), " Name 02"); });
  term_.Wheel(30, 9, false);
  term_.Then([&] { EXPECT_EQ(list_->focused(), 5); });
  // The bar's arrows step one column, its track one page.
  ClickAt(32, 5);
  term_.Then([&] {
    EXPECT_EQ(list_->focused(), 9);
    EXPECT_EQ(term_.Text(22, 8, 28), " Name 00 │ Name 04 │ Name 08");
  });
  ClickAt(32, 5);
  term_.Then([&] {
    EXPECT_EQ(Highlighted(), " Name 13");
    EXPECT_EQ(term_.Text(22, 8, 28), " Name 04 │ Name 08 │ Name 12");
  });
  ClickAt(32, 3);
  term_.Then([&] {
    EXPECT_EQ(list_->focused(), 1);
    EXPECT_EQ(term_.Text(22, 8, 28), " Name 00 │ Name 04 │ Name 08");
  });
  ClickAt(23, 5);  // third column, last row
  term_.Then([&] { EXPECT_EQ(Highlighted(), " Name 11"); });
  EXPECT_EQ(Run(std::move(d), &twenty_, 0), 11);
}

TEST_F(ListColumnsTest, ShrinkingTheRangeKeepsTheColumnsAligned) {
  Names thirty(30);
  auto d = ListDialog();
  term_.Then([&] {
    EXPECT_EQ(term_.Text(22, 8, 28), " Name 20 │ Name 24 │ Name 28");
    list_->SetRange(14);  // the focus goes to the new last item, above the old top
  });
  term_.Then([&] {
    EXPECT_EQ(list_->focused(), 13);
    // Item 13 is the second of its column: the column starts with item 12.
    EXPECT_EQ(term_.Text(22, 8, 30), " Name 12 │         │          ");
    EXPECT_EQ(term_.Text(22, 9, 10), " Name 13 │");
    EXPECT_EQ(Highlighted(), " Name 13");
  });
  term_.Key(TermKey::kUp);
  term_.Key(TermKey::kLeft);
  term_.Then([&] {
    EXPECT_EQ(Highlighted(), " Name 08");
    EXPECT_EQ(term_.Text(22, 8, 30), " Name 08 │ Name 12 │          ");
  });
  EXPECT_EQ(Run(std::move(d), &thirty, 29), 8);
}

}  // namespace
}  // namespace tui
