// The search: where a confirmed search starts and what it matches, the dialog with its opening
// values, a repeated search running on to "nicht gefunden !", and cancel.
#include "dialogs/search.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/cp437.h"
#include "testing/fake_terminal.h"
#include "tui/command_set.h"
#include "tui/program.h"

namespace dialogs {
namespace {

using customers::RecordCollection;

// The literals are UTF-8 and the records hold CP437, so both texts are converted on the way in.
void Add(RecordCollection& coll, std::string_view name, std::string_view comment) {
  customers::CustomerRecord r;
  r.SetName(customers::Name(platform::Cp(name)));
  r.SetComment(customers::Comment(platform::Cp(comment)));
  coll.InsertCopy(r);
}

// Looks at one row at a time, so a text that runs over two rows is not found; the two lines of a
// message box have to be asked for separately.
bool OnScreen(const fwtest::FakeTerminal& term, std::string_view text) {
  for (const std::string& line : term.Lines()) {
    if (line.find(text) != std::string::npos) return true;
  }
  return false;
}

// In name order: 0 Abel, 1 Bauer, 2 Mueller GmbH, 3 Schmüller, 4 Weiß.
class SearchTest : public ::testing::Test {
 protected:
  // The order of insertion is not the order of names, so the expected indices rest on the
  // collection's sorting: Bauer goes in last and stands at 1.
  SearchTest() {
    Add(table_, "Weiß", "stammkunde seit 1990");
    Add(table_, "Mueller GmbH", "Messe");
    Add(table_, "Abel", "Messe Köln");
    Add(table_, "Schmüller", "");
    Add(table_, "Bauer", "Stammkunde");
  }
  RecordCollection table_{customers::KeyKind::kName, customers::CollectionRole::kCustomerTable};
};

TEST_F(SearchTest, StartsAfterTheFocusOnlyForTheSameTextAndMatchesInComparisonForm) {
  using S = SearchSettings;
  // Each row gives the text, the text searched before, the three choices, the focus and the index
  // wanted, -1 for no match. The row with " - " expects index 0 although Abel's comment holds no
  // such text: it behaves like the empty text from the first entry.
  struct Case {
    const char* text;
    const char* previous;
    uint16_t mode, field, start;
    int32_t focused;
    int32_t want;
  } const kCases[] = {
      {"müller", "", S::kAnywhere, S::kName, S::kAfterFocus, 3, 2},  // a new text: from the top
      {"müller", "müller", S::kAnywhere, S::kName, S::kAfterFocus, 2, 3},
      {"müller", "müller", S::kAnywhere, S::kName, S::kAfterFocus, 3, -1},
      {"müller", "müller", S::kAnywhere, S::kName, S::kFromFirst, 3, 2},
      {"MÜLLER", "", S::kStrict, S::kName, S::kAfterFocus, 0, 2},
      {"MÜLLER", "MÜLLER", S::kStrict, S::kName, S::kAfterFocus, 2, -1},  // not at Schmüller
      {"weiss", "", S::kAnywhere, S::kName, S::kAfterFocus, 0, 4},
      {"STAMM", "", S::kAnywhere, S::kComment, S::kAfterFocus, 0, 1},
      {"STAMM", "STAMM", S::kAnywhere, S::kComment, S::kAfterFocus, 1, 4},
      {"koeln", "", S::kAnywhere, S::kComment, S::kAfterFocus, 4, 0},
      {"Köln", "", S::kStrict, S::kComment, S::kAfterFocus, 0, -1},
      {"", "", S::kAnywhere, S::kName, S::kAfterFocus, 1, 2},  // empty: the next entry
      {"", "", S::kAnywhere, S::kName, S::kAfterFocus, 4, -1},
      {"", "", S::kAnywhere, S::kName, S::kFromFirst, 3, 0},
      {" - ", "", S::kStrict, S::kComment, S::kFromFirst, 3, 0},
  };
  for (const Case& c : kCases) {
    // Names the row in a failure message, as all rows share one expectation.
    SCOPED_TRACE(std::string(c.text) + " after " + c.previous + " at " + std::to_string(c.focused));
    SearchSettings s;
    s.text = divers::CountedString<80>(platform::Cp(c.text));
    s.mode = c.mode;
    s.field = c.field;
    s.start = c.start;
    // Both texts take the same conversion, so equal literals are also equal for FindNextMatch.
    EXPECT_EQ(FindNextMatch(table_, c.focused, s, platform::Cp(c.previous)), c.want);
  }
}

// Every member is first moved away from its opening value, so one that Reset missed would show.
TEST(SearchSettings, ResetGivesTheOpeningValues) {
  SearchSettings s;
  s.text = "abc";
  s.mode = SearchSettings::kStrict;
  s.field = SearchSettings::kComment;
  s.start = SearchSettings::kFromFirst;
  s.Reset();
  EXPECT_EQ(s.text.view(), "");
  EXPECT_EQ(s.mode, SearchSettings::kAnywhere);
  EXPECT_EQ(s.field, SearchSettings::kName);
  EXPECT_EQ(s.start, SearchSettings::kAfterFocus);
}

// The 39x16 dialog centred on the desktop: columns 20..58, rows 4..19.
class SearchDialogTest : public SearchTest {
 protected:
  SearchDialogTest() : app_(&term_) { app_.Initialize(); }
  // Runs after each test body, so every dialog test also proves that its whole script was used up;
  // a step left over would mean that a dialog closed too early or never opened.
  ~SearchDialogTest() override { EXPECT_TRUE(term_.ScriptDone()); }
  // Row 0 is the dialog's top frame, on screen row 4.
  std::string Row(int y) const { return term_.Text(20, 4 + y, 39); }

  // Declared before app_, which is given its address: the terminal is built first and destroyed
  // last.
  fwtest::FakeTerminal term_;
  tui::Program app_;
  SearchSettings settings_;
};

TEST_F(SearchDialogTest, ShowsTheOpeningValuesAndFindsTheTypedText) {
  // The script is laid down before the call, because SearchCustomers returns only after the dialog
  // has ended; this step runs while the dialog is on the screen.
  term_.Then([&] {
    EXPECT_EQ(Row(0), "╔═[■]═══════════ Suche ═══════════════╗");
    EXPECT_EQ(Row(2), "║  Suche:                             ║");
    EXPECT_EQ(Row(4), "║  suche Modus    ( ) streng          ║");
    EXPECT_EQ(Row(5), "║                 (•) erweitert       ║");
    EXPECT_EQ(Row(7), "║  suche im       (•) Kundennamen     ║");
    EXPECT_EQ(Row(8), "║                 ( ) Kommentar       ║");
    EXPECT_EQ(Row(10), "║  suche ab       ( ) Anfang          ║");
    EXPECT_EQ(Row(11), "║                 (•) Position        ║");
    EXPECT_EQ(app_.GetHelpCtx(), kHcSearch);
  });
  term_.Type("müller");
  term_.Enter();
  // The focus is 3 and "Position" is preset, yet the match at 2 is found, because the text is new.
  EXPECT_EQ(SearchCustomers(app_, table_, 3, &settings_), 2);
  EXPECT_EQ(settings_.text.view(), platform::Cp("müller"));
}

TEST_F(SearchDialogTest, ARepeatedSearchRunsOnToNotFoundAndTheFocusStays) {
  term_.Type("stamm");
  term_.Alt('i');
  term_.Key(platform::TermKey::kDown);  // "Kommentar"
  term_.Enter();
  EXPECT_EQ(SearchCustomers(app_, table_, 0, &settings_), 1);
  // The same settings open the dialog again with the text and "Kommentar" in place, so Enter alone
  // repeats the search. Each call gets the index found before as its focus: 0 gives 1, 1 gives 4,
  // and after 4 nothing is left.
  term_.Enter();
  EXPECT_EQ(SearchCustomers(app_, table_, 1, &settings_), 4);
  term_.Enter();
  term_.Then([&] {
    EXPECT_TRUE(OnScreen(term_, "Suchtext"));
    EXPECT_TRUE(OnScreen(term_, "nicht gefunden !"));
  });
  term_.Enter();  // closes the message box
  // The 4 returned here is the focus handed in, not a match.
  EXPECT_EQ(SearchCustomers(app_, table_, 4, &settings_), 4);
}

TEST_F(SearchDialogTest, CancelKeepsTheFocusAndTheSettings) {
  settings_.text = "Abel";
  // The typed letter changes only the dialog's own field; Esc ends it without writing the record
  // back, so the text stays "Abel".
  term_.Type("x");
  term_.Esc();
  EXPECT_EQ(SearchCustomers(app_, table_, 3, &settings_), 3);
  EXPECT_EQ(settings_.text.view(), "Abel");
}

}  // namespace
}  // namespace dialogs
