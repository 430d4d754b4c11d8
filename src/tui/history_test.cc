// History lists: the store per id, the button beside an input line, and its drop-down list.
#include "tui/history.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "testing/dialog_fixture.h"
#include "tui/keys.h"

namespace tui {
namespace {

using platform::TermKey;

// Reads the list through Count and Entry only, so index 0 of the result is the most recent text
// and one comparison checks contents and order together.
std::vector<std::string> Entries(const HistoryStore& store, uint8_t id) {
  std::vector<std::string> out;
  for (int i = 0; i < store.Count(id); ++i) out.push_back(store.Entry(id, i));
  return out;
}

TEST(HistoryStore, KeepsTextsMostRecentFirstWithoutDuplicates) {
  struct Case {
    const char* name;
    std::vector<std::string> added;
    std::vector<std::string> want;
  } cases[] = {
      {"most recent first", {"eins", "zwei", "drei"}, {"drei", "zwei", "eins"}},
      {"an empty text is ignored", {"eins", "", "zwei"}, {"zwei", "eins"}},
      {"a known text moves to the front", {"eins", "zwei", "eins"}, {"eins", "zwei"}},
      {"the same text twice is kept once", {"eins", "eins"}, {"eins"}},
      {"texts differ by case", {"Eins", "eins"}, {"eins", "Eins"}},
      {"CP437 bytes are kept", {"M\x81nchen"}, {"M\x81nchen"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HistoryStore store;
    for (const std::string& t : c.added) store.Add(3, t);
    EXPECT_EQ(Entries(store, 3), c.want);
  }
}

TEST(HistoryStore, DropsTheOldestBeyondTheLimit) {
  HistoryStore store;
  // Adds t0 to t24, 25 texts for 20 places, so t0 to t4 fall out and t5 becomes the oldest.
  for (int i = 0; i < kHistoryLimit + 5; ++i)
    store.Add(1, std::string("t").append(std::to_string(i)));
  ASSERT_EQ(store.Count(1), kHistoryLimit);
  EXPECT_EQ(store.Entry(1, 0), "t24");
  EXPECT_EQ(store.Entry(1, kHistoryLimit - 1), "t5");
  // A known text brought to the front drops nothing.
  store.Add(1, "t10");
  EXPECT_EQ(store.Count(1), kHistoryLimit);
  EXPECT_EQ(store.Entry(1, 0), "t10");
  EXPECT_EQ(store.Entry(1, kHistoryLimit - 1), "t5");
}

// 0 and 255 are the two ends of the uint8_t ids, so the first and the last of the store's 256
// lists are both used.
TEST(HistoryStore, IdsAreSeparateAndIndexesOutsideGiveNothing) {
  HistoryStore store;
  store.Add(0, "null");
  store.Add(255, "letzte");
  EXPECT_EQ(Entries(store, 0), std::vector<std::string>{"null"});
  EXPECT_EQ(Entries(store, 255), std::vector<std::string>{"letzte"});
  EXPECT_EQ(store.Count(7), 0);
  EXPECT_EQ(store.Entry(0, 1), "");
  EXPECT_EQ(store.Entry(0, -1), "");
}

TEST(HistoryStore, CutsTextsToTheCapacity) {
  HistoryStore store;
  const std::string long_text(300, 'x');
  store.Add(2, long_text);
  EXPECT_EQ(store.Entry(2, 0), std::string(kHistoryTextMax, 'x'));
  // The same text again is recognised after the cut.
  store.Add(2, long_text);
  // Comparing the uncut 300 characters with the stored 255 would find no match and give a count of
  // 2.
  EXPECT_EQ(store.Count(2), 1);
}

// Refuses texts with a digit.
class NoDigits : public Validator {
 public:
  bool IsValid(std::string_view text) override {
    return text.find_first_of("0123456789") == std::string_view::npos;
  }
  // InputLine::Valid calls this when it refuses a text; doing nothing here keeps the refusal free
  // of output that a scripted step would have to handle.
  void Error(DialogHost&) override {}
};

// The tests queue keys, clicks and checks on term_ first, and these are played while ExecuteDialog
// runs the dialog. A Then step therefore sees the state left by the input queued before it, and
// the last steps have to end the dialog so that ExecuteDialog returns.
class HistoryTest : public DialogFixture {
 public:
  // A 40x14 dialog (screen columns 20..59, rows 5..18): the name line with its two-cell button
  // (history id 1), and a second line to move the focus to.
  std::unique_ptr<Dialog> NameDialog(std::unique_ptr<Validator> v = nullptr) {
    auto d = MakeDialog(40, 14);
    line_ = d->Insert(std::make_unique<InputLine>(Rect(2, 2, 22, 3), 30, std::move(v)));
    button_ = d->Insert(std::make_unique<History>(Rect(22, 2, 24, 3), line_, 1));
    other_ = d->Insert(std::make_unique<InputLine>(Rect(2, 11, 22, 12), 30));
    return d;
  }
  // The attribute of a gray dialog's entry.
  uint8_t DialogAttr(uint8_t entry) const {
    // Entries count from 1 as in GetColor: entry 1 reads index kAppGrayDialog - 1, entry 2 the
    // index after it.
    return static_cast<uint8_t>(app_.palette()[kAppGrayDialog + entry - 2]);
  }
  // Uses id 1, the id of NameDialog's button. The last text given is added last and so heads the
  // drop-down list.
  void Fill(std::initializer_list<const char*> oldest_first) {
    for (const char* t : oldest_first) app_.history().Add(1, t);
  }

  InputLine* line_ = nullptr;
  History* button_ = nullptr;
  InputLine* other_ = nullptr;
};

TEST_F(HistoryTest, ButtonShowsTheArrowWithItsSides) {
  struct Case {
    int width;
    const char* want;
    int arrow_at;
  } cases[] = {{1, "▼", 0}, {2, "▼▌", 0}, {3, "▐▼▌", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    auto d = MakeDialog(40, 8);
    auto* line = d->Insert(std::make_unique<InputLine>(Rect(2, 2, 22, 3), 10));
    d->Insert(std::make_unique<History>(Rect(22, 2, 22 + c.width, 3), line, 1));
    term_.Then([&] {
      // Reads one cell more than the button is wide; the blank there shows that the button draws
      // nothing past its right edge.
      EXPECT_EQ(Row(22, 2, c.width + 1), std::string(c.want) + " ");
      EXPECT_EQ(Attr(22 + c.arrow_at, 2), DialogAttr(kDlgHistoryButton));
      if (c.width > 1) {
        EXPECT_EQ(Attr(22 + c.width - 1, 2), DialogAttr(kDlgHistorySides));
      }
    });
    term_.Esc();
    app_.ExecuteDialog(std::move(d), nullptr);
  }
}

TEST_F(HistoryTest, LeavingTheLineRecordsItsText) {
  auto d = NameDialog();
  term_.Tab();  // leaves the empty line: nothing
  term_.Then([&] { EXPECT_EQ(app_.history().Count(1), 0); });
  // Tab passes over the button and moves between the two input lines, so this one comes back to
  // the name line.
  term_.Tab();
  term_.Type("Meier");
  term_.Tab();
  term_.Then([&] { EXPECT_EQ(Entries(app_.history(), 1), std::vector<std::string>{"Meier"}); });
  term_.Tab();
  // Coming back by Tab has selected "Meier", so the first key typed replaces it and the line holds
  // "Schulze" alone.
  term_.Type("Schulze");
  term_.Then([&] {
    // Still in the line: not yet.
    EXPECT_EQ(app_.history().Count(1), 1);
    // History::Valid records "Schulze" when it is asked about kCmOK, although the line has not
    // been left.
    app_.PutEvent(Event::Command(kCmOK));
  });
  EXPECT_EQ(app_.ExecuteDialog(std::move(d), nullptr), kCmOK);
  EXPECT_EQ(Entries(app_.history(), 1), (std::vector<std::string>{"Schulze", "Meier"}));
}

TEST_F(HistoryTest, TextsTheValidatorRefusesAreNotRecorded) {
  auto d = NameDialog(std::make_unique<NoDigits>());
  term_.Type("Haus 12");
  term_.Tab();
  term_.Then([&] {
    EXPECT_EQ(app_.history().Count(1), 0);
    // InputLine::Valid refuses kCmOK for a text with digits, so the dialog stays open and the Esc
    // queued next has to end it.
    app_.PutEvent(Event::Command(kCmOK));
  });
  term_.Esc();
  app_.ExecuteDialog(std::move(d), nullptr);
  EXPECT_EQ(app_.history().Count(1), 0);
}

// DropDownBounds gives columns 1 to 24, from one left of the line to one right of the button, and
// rows 3 to 7 for three entries and the frame, all in dialog coordinates.
TEST_F(HistoryTest, DownOpensTheListBelowTheLineMostRecentFirst) {
  Fill({"Aachen", "Bonn", "Celle"});
  auto d = NameDialog();
  term_.Key(TermKey::kDown);
  term_.Then([&] {
    EXPECT_EQ(Row(1, 3, 24), "╔═[■]══════════════════╗");
    EXPECT_EQ(Row(1, 4, 24), "║ Celle                ▲");
    EXPECT_EQ(Row(1, 5, 24), "║ Bonn                 ■");
    EXPECT_EQ(Row(1, 6, 24), "║ Aachen               ▼");
    EXPECT_EQ(Row(1, 7, 24), "╚══════════════════════╝");
    EXPECT_EQ(Attr(3, 4), DialogAttr(kDlgListFocused));
    EXPECT_EQ(Attr(3, 5), DialogAttr(kDlgListNormal));
    EXPECT_EQ(Attr(24, 4), DialogAttr(kDlgHistoryBarIcons));
  });
  term_.Esc();
  term_.Esc();
  app_.ExecuteDialog(std::move(d), nullptr);
}

// Opening records "Ulm" first, so each case works on the list Ulm, Bonn, Aachen with "Ulm"
// focused.
TEST_F(HistoryTest, ChoosingPutsTheTextIntoTheLine) {
  struct Case {
    const char* name;
    std::function<void(HistoryTest*)> steps;
    const char* want;
  } cases[] = {
      {"down, down, enter",
       [](HistoryTest* t) {
         t->term_.Key(TermKey::kDown);
         t->term_.Key(TermKey::kDown);
         t->term_.Enter();
       },
       "Bonn"},
      {"space chooses as well",
       [](HistoryTest* t) {
         t->term_.Key(TermKey::kDown);
         t->term_.Key(TermKey::kEnd);
         t->term_.Type(" ");
       },
       "Aachen"},
      {"esc keeps the line",
       [](HistoryTest* t) {
         t->term_.Key(TermKey::kDown);
         t->term_.Key(TermKey::kDown);
         t->term_.Esc();
       },
       "Ulm"},
      {"a click on the button, a double click on an entry",
       [](HistoryTest* t) {
         t->ClickAt(22, 2);
         // DoubleClick takes screen positions, ClickAt dialog ones. Row 6 is the third entry: the
         // frame is on row 3, "Ulm" on 4, "Bonn" on 5.
         t->term_.DoubleClick(t->left_ + 5, t->top_ + 6);
       },
       "Aachen"},
      {"a click outside the list keeps the line",
       [](HistoryTest* t) {
         t->ClickAt(22, 2);
         t->ClickAt(30, 10);
       },
       "Ulm"},
      {"the close icon keeps the line",
       [](HistoryTest* t) {
         t->ClickAt(23, 2);
         t->term_.Key(TermKey::kDown);
         t->ClickAt(4, 3);  // the close icon of the list's frame
       },
       "Ulm"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // app_ serves all cases of the loop, so the texts recorded by the case before are cleared
    // first.
    app_.history() = HistoryStore();
    Fill({"Aachen", "Bonn"});
    auto d = NameDialog();
    line_->SetText("Ulm");
    c.steps(this);
    InputLine* line = line_;
    History* button = button_;
    term_.Then([&] {
      EXPECT_EQ(line->text(), c.want);
      EXPECT_TRUE(line->GetState(kSfFocused));
      // The list is gone: only the dialog's own views are left.
      EXPECT_EQ(button->owner()->views().size(), 3u);
      // The line's own text was recorded when the list opened.
      EXPECT_EQ(Entries(app_.history(), 1), (std::vector<std::string>{"Ulm", "Bonn", "Aachen"}));
    });
    term_.Esc();
    app_.ExecuteDialog(std::move(d), nullptr);
  }
}

TEST_F(HistoryTest, ChosenTextIsSelectedSoThatTypingReplacesIt) {
  Fill({"Aachen"});
  auto d = NameDialog();
  term_.Key(TermKey::kDown);
  term_.Enter();
  term_.Then([&] { EXPECT_EQ(line_->text(), "Aachen"); });
  // Typing goes through DeleteSelection, which drops the selected "Aachen" before the "B" is put
  // in.
  term_.Type("B");
  term_.Then([&] { EXPECT_EQ(line_->text(), "B"); });
  term_.Esc();
  app_.ExecuteDialog(std::move(d), nullptr);
}

TEST_F(HistoryTest, NothingToShowOnlyBeeps) {
  auto d = NameDialog();
  term_.Key(TermKey::kDown);
  term_.Then([&] {
    // The line is empty, so RecordLink adds nothing and Open returns before a window is inserted;
    // the three views are the dialog's own.
    EXPECT_EQ(term_.beeps(), 1);
    EXPECT_EQ(button_->owner()->views().size(), 3u);
    EXPECT_TRUE(line_->GetState(kSfFocused));
  });
  term_.Esc();
  app_.ExecuteDialog(std::move(d), nullptr);
}

TEST_F(HistoryTest, DownInAnotherLineDoesNotOpen) {
  Fill({"Aachen"});
  auto d = NameDialog();
  term_.Tab();
  term_.Key(TermKey::kDown);
  term_.Then([&] {
    EXPECT_EQ(button_->owner()->views().size(), 3u);
    EXPECT_TRUE(other_->GetState(kSfFocused));
  });
  term_.Esc();
  app_.ExecuteDialog(std::move(d), nullptr);
}

TEST_F(HistoryTest, LongListScrollsAndStaysInsideTheDialog) {
  // The texts are added from 1 to 20, so "Eintrag 20" is the top entry and the eighth row shows 20
  // - 7 = 13.
  for (int i = 1; i <= kHistoryLimit; ++i) app_.history().Add(1, "Eintrag " + std::to_string(i));
  auto d = NameDialog();
  term_.Key(TermKey::kDown);
  term_.Then([&] {
    // Eight entries and the frame: rows 3 to 12 of the 14 rows, above the bottom frame.
    EXPECT_EQ(Row(1, 4, 24), "║ Eintrag 20           ▲");
    EXPECT_EQ(Row(1, 11, 24), "║ Eintrag 13           ▼");
    EXPECT_EQ(Row(1, 12, 24), "╚══════════════════════╝");
  });
  term_.Key(TermKey::kEnd, platform::kModCtrl);
  term_.Then([&] { EXPECT_EQ(Row(1, 11, 24), "║ Eintrag 1            ▼"); });
  term_.Enter();
  term_.Then([&] { EXPECT_EQ(line_->text(), "Eintrag 1"); });
  term_.Esc();
  app_.ExecuteDialog(std::move(d), nullptr);
}

TEST_F(HistoryTest, LineNearTheBottomDropsTheListUpwards) {
  Fill({"Aachen", "Bonn"});
  auto d = MakeDialog(40, 14);
  line_ = d->Insert(std::make_unique<InputLine>(Rect(2, 11, 22, 12), 30));
  d->Insert(std::make_unique<History>(Rect(22, 11, 24, 12), line_, 1));
  term_.Key(TermKey::kDown);
  term_.Then([&] {
    EXPECT_EQ(Row(1, 7, 24), "╔═[■]══════════════════╗");
    EXPECT_EQ(Row(1, 8, 24), "║ Bonn                 ▲");
    EXPECT_EQ(Row(1, 10, 24), "╚══════════════════════╝");
  });
  term_.Esc();
  term_.Esc();
  app_.ExecuteDialog(std::move(d), nullptr);
}

TEST_F(HistoryTest, LinesSharingAnIdShareTheirTexts) {
  auto d = NameDialog();
  auto* twin = d->Insert(std::make_unique<InputLine>(Rect(2, 6, 22, 7), 30));
  d->Insert(std::make_unique<History>(Rect(22, 6, 23, 7), twin, 1));
  term_.Type("Meier");
  term_.Tab();  // to the other line
  term_.Tab();  // to the twin
  // The twin is empty, so opening adds nothing, and "Meier", recorded when the name line was left,
  // is the focused first entry.
  term_.Key(TermKey::kDown);
  term_.Enter();
  term_.Then([&] { EXPECT_EQ(twin->text(), "Meier"); });
  term_.Esc();
  app_.ExecuteDialog(std::move(d), nullptr);
}

}  // namespace
}  // namespace tui
