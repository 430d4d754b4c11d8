// Scroll bars, list boxes and the sorted list box's type-ahead search.
#include "tui/list_box.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "testing/dialog_fixture.h"
#include "tui/input_line.h"
#include "tui/keys.h"
#include "tui/scroll_bar.h"
#include "tui/sorted_list_box.h"

namespace tui {
namespace {

using platform::TermKey;

std::string Upper(std::string_view s) {
  std::string u(s);
  for (char& c : u) c = static_cast<char>(UpperCp437(static_cast<uint8_t>(c)));
  return u;
}

// Names in the order of their upper-case form, as a sorted collection keeps them.
class Names : public SortedListSource {
 public:
  // Sorting by the upper-case form is what makes Search valid. Names that differ only in case may
  // end up in either order, as std::sort is not stable.
  explicit Names(std::vector<std::string> names) : names_(std::move(names)) {
    std::sort(names_.begin(), names_.end(),
              [](const std::string& a, const std::string& b) { return Upper(a) < Upper(b); });
  }
  int Count() const override { return static_cast<int>(names_.size()); }
  std::string Text(int index, int width) const override {
    return names_[static_cast<size_t>(index)].substr(0, static_cast<size_t>(width));
  }
  // Finds the first name not below the key, which need not begin with it. "bert" gives 2 among the
  // fixture's names, while "x" lies above them all and gives Count(), which is no valid index.
  int Search(std::string_view key) const override {
    const std::string k = Upper(key);
    int i = 0;
    while (i < Count() && Upper(names_[static_cast<size_t>(i)]) < k) ++i;
    return i;
  }
  std::string KeyText(int index) const override { return names_[static_cast<size_t>(index)]; }

 private:
  std::vector<std::string> names_;
};

// The members follow the order in which ListDialog inserts the list and the line. The line takes
// one byte more than its limit of 10 characters.
struct Record {
  ListBoxRecord list;
  uint8_t line[11] = {};
};

class ListBoxTest : public DialogFixture {
 public:
  // A list of 5 rows with its scroll bar, and a line to move the focus to.
  std::unique_ptr<Dialog> ListDialog() {
    // The bar must exist before the list, whose constructor takes it. It stands in column 22,
    // directly right of the list, which covers columns 2 to 21.
    auto d = MakeDialog(40, 12);
    bar_ = d->Insert(std::make_unique<ScrollBar>(Rect(22, 2, 23, 7)));
    list_ = d->Insert(std::make_unique<SortedListBox>(Rect(2, 2, 22, 7), 1, bar_));
    line_ = d->Insert(std::make_unique<InputLine>(Rect(2, 9, 20, 10), 10));
    selected_ = d->Insert(std::make_unique<BroadcastCounter>(kCmListItemSelected));
    return d;
  }
  // Sorting puts Bernd before Berta, so the indices used in the tests are Anton 0, Bernd 1, Berta
  // 2, Cäsar 3, Dora 4, Emil 5, Friedrich 6 and Gustav 7. The record points at this source, so it
  // has to outlive the dialog.
  Names names_{{"Anton", "Berta", "Bernd", "Cäsar", "Dora", "Emil", "Friedrich", "Gustav"}};
  ScrollBar* bar_ = nullptr;
  SortedListBox* list_ = nullptr;
  InputLine* line_ = nullptr;
  BroadcastCounter* selected_ = nullptr;
};

TEST_F(ListBoxTest, DrawsOneColumnWithTheFocusedItemAndTheScrollBar) {
  auto d = ListDialog();
  Record rec{{&names_, 1}};
  term_.Then([&] {
    EXPECT_EQ(Row(2, 2, 21), " Anton              ▲");
    EXPECT_EQ(Row(2, 3, 21), " Bernd              ■");
    EXPECT_EQ(Row(2, 6, 21), " Dora               ▼");
    EXPECT_EQ(Attr(4, 3), 0x2F);  // the focused item of the focused list
    EXPECT_EQ(Attr(4, 2), 0x30);
  });
  term_.Tab();
  term_.Then([&] {
    EXPECT_EQ(Attr(4, 3), 0x3E);  // shown as selected while the list has no focus
  });
  term_.Esc();
  app_.ExecuteDialog(std::move(d), &rec);
  // Setting the data announced nothing.
}

TEST_F(ListBoxTest, EveryFocusChangeIsAnnouncedAndScrolls) {
  auto d = ListDialog();
  Record rec{{&names_, 0}};
  // Six steps down reach item 6. With five rows the top item becomes 6 - 5 + 1 = 2, which is
  // Berta.
  for (int i = 0; i < 6; ++i) term_.Key(TermKey::kDown);
  term_.Then([&] {
    EXPECT_EQ(selected_->count, 6);
    EXPECT_EQ(selected_->last_info, list_);
    EXPECT_EQ(list_->focused(), 6);
    EXPECT_EQ(Row(2, 2, 10), " Berta    ");  // scrolled by two
    EXPECT_EQ(Row(2, 6, 10), " Friedrich");
    EXPECT_EQ(bar_->value(), 6);
  });
  // A page down from 6 would lead to 11 and stops at the last item, 7. Together with the jump to
  // the first item that makes two more announcements, 8 in all.
  term_.Key(TermKey::kPageDown);
  term_.Key(TermKey::kPageUp, platform::kModCtrl);
  term_.Then([&] {
    EXPECT_EQ(list_->focused(), 0);
    EXPECT_EQ(selected_->count, 8);
  });
  term_.Then([&] { app_.PutEvent(Event::Command(kCmOK)); });
  EXPECT_EQ(app_.ExecuteDialog(std::move(d), &rec), kCmOK);
  EXPECT_EQ(rec.list.list, &names_);
  EXPECT_EQ(rec.list.focused, 0);
}

TEST_F(ListBoxTest, MouseAndScrollBarMoveTheFocus) {
  auto d = ListDialog();
  Record rec{{&names_, 0}};
  // The list begins in row 2, so a click in row 4 meets item 2.
  ClickAt(5, 4);
  term_.Then([&] { EXPECT_EQ(list_->focused(), 2); });
  ClickAt(22, 6);  // the scroll bar's down arrow
  term_.Then([&] { EXPECT_EQ(list_->focused(), 3); });
  // One notch of the wheel moves three items, from 3 to 6, and thereby scrolls the top to item 2.
  term_.Wheel(left_ + 5, top_ + 4, false);
  term_.Then([&] { EXPECT_EQ(list_->focused(), 6); });
  term_.DoubleClick(left_ + 5, top_ + 2);
  term_.Then([&] {
    EXPECT_EQ(list_->focused(), 2);  // the list has scrolled: the top row is item 2
    // Four actions moved the focus, and choosing an item by double click is announced as well, so
    // only a lower bound is checked.
    EXPECT_GE(selected_->count, 4);
  });
  term_.Esc();
  app_.ExecuteDialog(std::move(d), &rec);
}

// Each typed letter extends the key and is kept only if some name begins with the result. For "ez"
// the search lands on Friedrich, who does not begin with it, so the focus remains on Emil.
TEST_F(ListBoxTest, TypeAheadFindsTheEntryByItsKey) {
  struct Case {
    const char* typed;
    int want;
  } cases[] = {
      {"d", 4},                // Dora
      {"BERN", 1},             // Bernd, whatever the case
      {"bert", 2}, {"cä", 3},  // the umlaut compared in upper case
      {"x", 0},                // nothing begins with x: the focus stays
      {"ez", 5},               // "e" finds Emil, the "z" is refused
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    auto d = ListDialog();
    Record rec{{&names_, 0}};
    SortedListBox* list = list_;
    term_.Type(c.typed);
    term_.Then([&] {
      EXPECT_EQ(list->focused(), c.want);
      app_.PutEvent(Event::Command(kCmCancel));
    });
    app_.ExecuteDialog(std::move(d), &rec);
  }
}

TEST_F(ListBoxTest, BackspaceTakesTheLastLetterBack) {
  auto d = ListDialog();
  Record rec{{&names_, 0}};
  term_.Type("bert");
  term_.Then([&] {
    EXPECT_EQ(list_->focused(), 2);
    EXPECT_EQ(list_->search_text(), "bert");
    // The cursor follows the letters found: the list's column 2, one column of margin and four
    // letters.
    EXPECT_EQ(term_.cursor().x, left_ + 2 + 1 + 4);
  });
  term_.Key(TermKey::kBackspace);
  term_.Key(TermKey::kBackspace);
  term_.Then([&] {
    EXPECT_EQ(list_->search_text(), "be");
    EXPECT_EQ(list_->focused(), 1);
  });
  // The step goes from Bernd to Berta and drops "be". Were it kept, the next letter would make
  // "bea", which no name begins with, and Anton would not be found.
  term_.Key(TermKey::kDown);  // any movement starts a new search
  term_.Type("a");
  term_.Then([&] { EXPECT_EQ(list_->focused(), 0); });
  term_.Esc();
  app_.ExecuteDialog(std::move(d), &rec);
}

TEST_F(ListBoxTest, EmptyOrMissingSourceShowsNothing) {
  Names none({});
  // The casts give both elements the same type, which the braced list needs for its deduction.
  // With either source, neither the letter nor the arrow may lead to a call for item 0's text,
  // since Names would then index an empty vector.
  for (ListSource* source : {static_cast<ListSource*>(&none), static_cast<ListSource*>(nullptr)}) {
    auto d = ListDialog();
    Record rec{{source, 0}};
    SortedListBox* list = list_;
    term_.Type("a");
    term_.Key(TermKey::kDown);
    term_.Then([&] {
      EXPECT_EQ(list->range(), 0);
      EXPECT_EQ(list->focused(), 0);
      EXPECT_EQ(list->GetText(0, 20), "");
      EXPECT_EQ(Row(2, 2, 20), "                    ");
      app_.PutEvent(Event::Command(kCmOK));
    });
    EXPECT_EQ(app_.ExecuteDialog(std::move(d), &rec), kCmOK);
    EXPECT_EQ(rec.list.focused, 0);
  }
}

TEST_F(ListBoxTest, SetRangeKeepsTheFocusInsideAndAnnouncesNothing) {
  auto d = ListDialog();
  Record rec{{&names_, 7}};
  term_.Then([&] {
    // Item 7 lies outside a list of five, so the focus falls to the last one, 4. The count of 0
    // shows that this is silent, unlike the FocusItem call after it.
    list_->SetRange(5);
    EXPECT_EQ(list_->focused(), 4);
    EXPECT_EQ(selected_->count, 0);
    list_->FocusItem(2);
    EXPECT_EQ(selected_->count, 1);
    app_.PutEvent(Event::Command(kCmCancel));
  });
  app_.ExecuteDialog(std::move(d), &rec);
}

class ScrollBarTest : public DialogFixture {};

TEST_F(ScrollBarTest, StepsRangeAndTheChangedBroadcast) {
  auto d = MakeDialog(40, 8);
  auto selectable = std::make_unique<ScrollBar>(Rect(4, 4, 34, 5));
  // The bar is given the selectable option so that it can take the focus and receive the keys sent
  // below.
  selectable->set_options(selectable->options() | kOfSelectable);
  auto* bar = d->Insert(std::move(selectable));
  // Value 5 in the range 1 to 20, with a page step of 20 and an arrow step of 1. The counter is
  // inserted only afterwards, so this change is not counted.
  bar->SetParams(5, 1, 20, 20, 1);
  auto* changed = d->Insert(std::make_unique<BroadcastCounter>(kCmScrollBarChanged));
  term_.Then([&] {
    // The track has 28 cells between the arrows. Value 5 is 4 of 19 steps along it: 4 * 27 / 19 is
    // about 5.7, rounded to 6, so the indicator stands in cell 7 counted from the left arrow at 0.
    EXPECT_EQ(Row(4, 4, 30), "◄▒▒▒▒▒▒■▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒►");
    EXPECT_EQ(bar->PartAt({0, 0}), ScrollPart::kArrowBack);
    EXPECT_EQ(bar->PartAt({20, 0}), ScrollPart::kPageForward);
  });
  term_.Key(TermKey::kRight);
  term_.Then([&] {
    EXPECT_EQ(bar->value(), 6);
    EXPECT_EQ(changed->count, 1);
    EXPECT_EQ(changed->last_info, bar);
  });
  ClickAt(4, 4);  // the left arrow: one arrow step
  term_.Then([&] { EXPECT_EQ(bar->value(), 5); });
  ClickAt(30, 4);  // the track right of the indicator: one page step, kept in the range
  term_.Then([&] {
    // A page step from 5 would give 25 and is held at the maximum.
    EXPECT_EQ(bar->value(), 20);
    EXPECT_EQ(Row(4, 4, 30), "◄▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒■►");
  });
  term_.Key(TermKey::kEnd);  // already at the end: no change, no broadcast
  // The three changes were the right key, the left arrow and the track; End added none.
  term_.Then([&] { EXPECT_EQ(changed->count, 3); });
  // Dragging the indicator.
  term_.Press(left_ + 32, top_ + 4);
  // The press at column 32 meets the indicator in cell 28, where value 20 puts it. Column 5 is
  // cell 1, the start of the track, and so the minimum.
  term_.MoveTo(left_ + 5, top_ + 4);
  term_.Release(left_ + 5, top_ + 4);
  term_.Then([&] { EXPECT_EQ(bar->value(), 1); });
  term_.Esc();
  app_.ExecuteDialog(std::move(d), nullptr);
}

// Each call must bring the value back into the range: 50 drops to 9, then to 3 when the maximum
// shrinks. For 5 to 2 the maximum is raised to 5, and the indicator rests in the first cell after
// the arrow.
TEST(ScrollBarParams, ValueStaysWithinTheRange) {
  ScrollBar bar(Rect(0, 0, 1, 10));
  EXPECT_TRUE(bar.vertical());
  bar.SetParams(50, 0, 9, 8, 1);
  EXPECT_EQ(bar.value(), 9);
  bar.SetRange(0, 3);
  EXPECT_EQ(bar.value(), 3);
  bar.SetRange(5, 2);  // an empty range counts as its minimum
  EXPECT_EQ(bar.value(), 5);
  EXPECT_EQ(bar.max(), 5);
  EXPECT_EQ(bar.IndicatorPos(), 1);
}

}  // namespace
}  // namespace tui
