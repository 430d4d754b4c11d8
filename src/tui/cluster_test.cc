// Check boxes and radio buttons: layout in columns, keys, hot keys, the mouse and the data word.
#include "tui/cluster.h"

#include <gtest/gtest.h>

#include "platform/cp437.h"
#include "testing/dialog_fixture.h"
#include "tui/input_line.h"

namespace tui {
namespace {

using platform::Cp;
using platform::TermKey;

// The dialog's data: one word per cluster, in the order in which KindsAndMode inserts them. kinds
// is a bit set, mode an index.
struct Record {
  uint16_t kinds;
  uint16_t mode;
};

class ClusterTest : public DialogFixture {
 protected:
  std::unique_ptr<Dialog> KindsAndMode() {
    auto d = MakeDialog(64, 12);
    // The view is three rows high, so items 0 to 2 fill the first column and items 3 and 4 the
    // second. Cp turns the umlaut into its single CP437 byte.
    boxes_ = d->Insert(std::make_unique<CheckBoxes>(
        Rect(2, 2, 36, 5),
        std::vector<std::string>{"Besuch", "Fax/Brief", "Muster", Cp("Gespräch"), "sonstiges"}));
    radios_ = d->Insert(std::make_unique<RadioButtons>(
        Rect(40, 2, 60, 4), std::vector<std::string>{"~s~treng", "~e~rweitert"}));
    return d;
  }
  CheckBoxes* boxes_ = nullptr;
  RadioButtons* radios_ = nullptr;
};

TEST_F(ClusterTest, ItemsStandInColumnsWithTheirMarks) {
  auto d = KindsAndMode();
  // 0x12 is 0x02 + 0x10, the bits of items 1 and 4.
  Record rec{0x0012, 1};  // "Fax/Brief" and "sonstiges"; "erweitert"
  term_.Then([&] {
    EXPECT_EQ(Row(2, 2, 34), " [ ] Besuch     [ ] Gespräch      ");
    EXPECT_EQ(Row(2, 3, 34), " [X] Fax/Brief  [X] sonstiges     ");
    EXPECT_EQ(Row(2, 4, 34), " [ ] Muster                       ");
    EXPECT_EQ(Row(40, 2, 20), " ( ) streng         ");
    EXPECT_EQ(Row(40, 3, 20), " (•) erweitert      ");
    // The focused item in the focused cluster, the others, and a hot letter.
    EXPECT_EQ(Attr(3, 2), 0x3F);
    EXPECT_EQ(Attr(3, 3), 0x30);
    // The icon " ( ) " takes five columns, so the first letter of an item at 40 is at 45.
    EXPECT_EQ(Attr(45, 2), 0x3E);
  });
  term_.Esc();
  app_.ExecuteDialog(std::move(d), &rec);
}

TEST_F(ClusterTest, KeysAndMouseChangeTheValue) {
  struct Case {
    const char* name;
    std::function<void(ClusterTest*)> keys;
    Record want;
  } cases[] = {
      {"space marks the focused box", [](ClusterTest* t) { t->term_.Type(" "); }, {0x01, 0}},
      {"down, then space",
       [](ClusterTest* t) {
         // Down goes to item 1, where the two spaces set and clear bit 1. Right adds the column
         // height, 1 + 3 = 4, and the last space sets 1 << 4 = 0x10.
         t->term_.Key(TermKey::kDown);
         t->term_.Type(" ");
         t->term_.Type(" ");
         t->term_.Key(TermKey::kRight);  // to the next column
         t->term_.Type(" ");
       },
       {0x10, 0}},
      {"up from the first wraps to the last",
       [](ClusterTest* t) {
         t->term_.Key(TermKey::kUp);
         t->term_.Type(" ");
       },
       {0x10, 0}},
      {"a click toggles the item",
       [](ClusterTest* t) {
         // Column 20 lies in the second column of items. The first click sets item 3 (0x08); the
         // other two set and clear item 4.
         t->ClickAt(20, 2);
         t->ClickAt(20, 3);
         t->ClickAt(20, 3);
       },
       {0x08, 0}},
      {"radio buttons: the arrow moves the mark",
       [](ClusterTest* t) {
         // Tab goes from the check boxes to the radio buttons. There Down alone changes the value,
         // without Space.
         t->term_.Tab();
         t->term_.Key(TermKey::kDown);
       },
       {0, 1}},
      {"radio buttons: a hot letter from elsewhere",
       [](ClusterTest* t) { t->term_.Alt('e'); },
       {0, 1}},
      {"radio buttons: a click", [](ClusterTest* t) { t->ClickAt(44, 3); }, {0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto d = KindsAndMode();
    c.keys(this);
    // Queued behind the keys, so the dialog closes with OK only after they have taken effect and
    // the record holds the result.
    term_.Then([&] { app_.PutEvent(Event::Command(kCmOK)); });
    Record rec{0, 0};
    EXPECT_EQ(app_.ExecuteDialog(std::move(d), &rec), kCmOK);
    EXPECT_EQ(rec.kinds, c.want.kinds);
    EXPECT_EQ(rec.mode, c.want.mode);
  }
}

TEST_F(ClusterTest, RadioButtonsFocusTheMarkedItem) {
  auto d = KindsAndMode();
  Record rec{0, 1};
  term_.Tab();
  term_.Then([&] {
    // Loading the value 1 also moves the focused item; otherwise it would still be item 0 and the
    // cursor one row higher, at top_ + 2.
    EXPECT_EQ(radios_->focused_item(), 1);
    EXPECT_EQ(term_.cursor().y, top_ + 3);
  });
  term_.Esc();
  app_.ExecuteDialog(std::move(d), &rec);
}

TEST_F(ClusterTest, DisabledClusterIsGreyAndIgnoresKeys) {
  auto d = MakeDialog(64, 12);
  // Gives the dialog another view that can hold the focus while the check boxes are disabled.
  d->Insert(std::make_unique<InputLine>(Rect(2, 6, 20, 7), 10));
  auto* boxes = d->Insert(
      std::make_unique<CheckBoxes>(Rect(2, 2, 36, 3), std::vector<std::string>{"~T~asten"}));
  boxes->SetState(kSfDisabled, true);
  term_.Alt('t');
  term_.Then([&] {
    EXPECT_EQ(boxes->value(), 0);
    EXPECT_EQ(Attr(3, 2), 0x38);
  });
  term_.Esc();
  app_.ExecuteDialog(std::move(d), nullptr);
}

}  // namespace
}  // namespace tui
