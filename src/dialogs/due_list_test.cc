// The due-list windows: their titles and print headings, the layout by kind, the list after an
// action, closing by themselves, what happens whatever way they close, and type-ahead in a list
// in date order.
#include "dialogs/due_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/due_list_fixture.h"

namespace dialogs {
namespace {

using customers::kScheduled;
using dates::EncodeDate;

// Deadlines split into the largest units first: 400 is 365 + 30 + 5, hence "1 Jahr 1 Monat 5
// Tage", and -10 is -7 - 3, with the sign on both parts. The last two rows pin the default branch,
// for an unknown letter and for a character that is no letter.
TEST(DueListTitles, FromTheDeadlinesByKind) {
  struct Case {
    char kind;
    int32_t dunning, notice;
    const char* title;
    const char* print_title;
    uint16_t help;
  } const kCases[] = {
      {'M', 3, 60, "Mahnungen (Versäumnis über 3 Tage)", "Mahnungen (Versäumnis über 3 Tage)", 22},
      {'m', 1, 60, "Mahnungen (Versäumnis über 1 Tag)", "Mahnungen (Versäumnis über 1 Tag)", 22},
      {'M', 0, 60, "Mahnungen (Versäumnis über 0 Tage)", "Mahnungen (Versäumnis über 0 Tage)", 22},
      {'M', -10, 60, "Mahnungen (Versäumnis über -1 Woche -3 Tage)",
       "Mahnungen (Versäumnis über -1 Woche -3 Tage)", 22},
      {'E', 3, 60, "Erinnerungen (bis Sa,12.3.1994)", "Erinnerungen (bis Sa,12.3.1994)", 23},
      {'H', 3, 60, "Hinweise (über 2 Monate unbearbeitet)", "Hinweise (seit 2 Monate unbearbeitet)",
       24},
      {'h', 3, 400, "Hinweise (über 1 Jahr 1 Monat 5 Tage unbearbeitet)",
       "Hinweise (seit 1 Jahr 1 Monat 5 Tage unbearbeitet)", 24},
      {'H', 3, 0, "Hinweise (über 0 Tage unbearbeitet)", "Hinweise (seit 0 Tage unbearbeitet)", 24},
      {'X', 3, 60, "Liste", "Liste", 0},
      {' ', 3, 60, "Liste", "Liste", 0},
  };
  for (const Case& c : kCases) {
    // The horizon comes in as finished text and shows only for 'E'. The other kinds must leave it
    // out.
    const DueListTitles t = TitlesOfList(c.kind, DueDeadlines{c.dunning, c.notice, "Sa,12.3.1994"});
    EXPECT_EQ(t.title, platform::Cp(c.title)) << c.kind << c.dunning << " " << c.notice;
    EXPECT_EQ(t.print_title, platform::Cp(c.print_title)) << c.kind;
    EXPECT_EQ(t.help_ctx, c.help) << c.kind;
  }
}

class DueListTest : public DueListFixture {
 protected:
  // Berger goes in first but shows second. By date (20.2., 1.3., 3.3.) and by name the order is
  // the same, Abel, Berger, Zander, and the tests below count on these places. Only Berger gets a
  // comment and kinds here, so the detail lines tell when the focus is on him.
  void FillDunningList() {
    customers::RecordCollection& list = ListOf('M');
    customers::CustomerRecord berger = DueCustomer("Berger", EncodeDate(1, 3, 1994), kScheduled);
    berger.SetComment(customers::Comment("ruft an"));
    berger.SetKinds(customers::kVisit | customers::kSample);
    list.InsertCopy(berger);
    list.InsertCopy(DueCustomer("Abel", EncodeDate(20, 2, 1994), customers::kInWork));
    list.InsertCopy(DueCustomer("Zander", EncodeDate(3, 3, 1994), kScheduled));
  }
};

// Keys and checks are queued first and played in order while Open runs the window, which is why
// Open stands last. Row takes column, row and width.
TEST_F(DueListTest, TheDunningWindowAsDrawn) {
  FillDunningList();
  term_.Then([&] {
    EXPECT_EQ(Row(0, 0, 78),
              "╔═[■]════════════════ Mahnungen (Versäumnis über 3 Tage) ════════════════════╗");
    EXPECT_EQ(Row(1, 1, 76),
              "   Kundenliste     Pos=1/3                                    Termin:       ");
    // The 59 columns are the 58 of the list box and the scroll bar right of it.
    EXPECT_EQ(Row(2, 2, 59), " Abel                                      in Arbeit      ▲");
    EXPECT_EQ(Row(2, 3, 59), " Berger                                                   ■");
    EXPECT_EQ(Row(2, 4, 59), " Zander                                                   ▒");
    EXPECT_EQ(Row(62, 2, 15), " neuer Termin ▄");
    EXPECT_EQ(Row(62, 5, 15), " Verschieben  ▄");
    EXPECT_EQ(Row(62, 8, 15), "  in Arbeit   ▄");
    EXPECT_EQ(Row(62, 11, 15), "    Suchen    ▄");
    // Today is 7.3.1994 in these tests, 15 days after 20.2., which reads as 2 weeks and 1 day.
    EXPECT_EQ(Row(2, 13, 72),
              "nächster Termin So,20.2.1994    Versäumnis 2 Wochen 1 Tag               ");
    // No kinds were set for Abel, and the line then shows "/" instead of staying blank.
    EXPECT_EQ(Row(2, 17, 72),
              "letzter Kontakt am -            Ergebnis: /                             ");
    EXPECT_EQ(Row(2, 19, 36), "    OK    ▄   Hilfe   ▄   Druck   ▄ ");
    EXPECT_EQ(app_.GetHelpCtx(), kHcDunningList);
  });
  // The move to Berger must change the position and the detail lines without any command; the list
  // box's broadcast brings that about.
  term_.Key(platform::TermKey::kDown);
  term_.Then([&] {
    EXPECT_EQ(Row(20, 1, 8), "Pos=2/3 ");
    EXPECT_EQ(Row(2, 14, 30), "Kommentar: ruft an            ");
    EXPECT_EQ(Row(34, 17, 40), "Ergebnis: Besuch, Muster                ");
  });
  term_.Esc();
  Open('M');
}

// Opening with 'h' also checks that the window upper-cases the kind before it decides about the
// button.
TEST_F(DueListTest, TheNoticesWindowHasNoPostponeButton) {
  customers::RecordCollection& list = ListOf('H');
  list.InsertCopy(DueCustomer("Abel", 0, customers::kUnscheduled));
  term_.Then([&] {
    EXPECT_EQ(Row(0, 0, 78),
              "╔═[■]══════════════ Hinweise (über 2 Monate unbearbeitet) ═══════════════════╗");
    EXPECT_EQ(Row(2, 2, 59), " Abel                                      terminlos      ▲");
    EXPECT_EQ(Row(62, 2, 15), " neuer Termin ▄");
    // Rows 5 and 6 are where "Verschieben" would stand. They must be blank, with "in Arbeit" still
    // at row 8.
    EXPECT_EQ(Row(62, 5, 15), "               ");
    EXPECT_EQ(Row(62, 6, 15), "               ");
    EXPECT_EQ(Row(62, 8, 15), "  in Arbeit   ▄");
    EXPECT_EQ(app_.GetHelpCtx(), kHcNoticeList);
  });
  term_.Esc();
  Open('h');
}

// The notices list prints under "Hinweise (seit ...", while its title reads "Hinweise (über ...".
TEST_F(DueListTest, PrintsUnderTheListsPrintHeading) {
  ListOf('H').InsertCopy(DueCustomer("Abel", 0, customers::kUnscheduled));
  // An escape byte directly followed by a letter acts as Alt with that letter, here the hotkey of
  // the print button; the Esc after it closes the window.
  term_.Bytes("\x1br");  // "D~r~uck"
  term_.Esc();
  Open('H');
  // A fatal check, because the next line reads the first job and there must be one.
  ASSERT_EQ(spooler_.jobs().size(), 1u);
  EXPECT_EQ(spooler_.jobs()[0],
            "Hinweise (seit 2 Monate unbearbeitet)  vom 7.3.1994\r\n"
            "──────────────────────────────\r\n"
            "  1)  Kunde: Abel\r\n"
            "nächster Termin am offen    \r\n"
            "──────\r\n");
}

// Berger leaves place 2 of 3, the index stays 1 and now means Zander, so the details have to be
// filled again although the focus did not move. When Zander goes too, index 1 is past the end and
// the focus falls back to Abel.
TEST_F(DueListTest, AfterAnActionTheFocusStaysInPlaceAndTheDetailsFollow) {
  FillDunningList();
  term_.Key(platform::TermKey::kDown);  // Berger
  term_.Bytes("\x1bi");
  term_.Enter();  // "in Arbeit" confirmed: Berger leaves the list
  term_.Then([&] {
    EXPECT_EQ(Row(20, 1, 8), "Pos=2/2 ");
    EXPECT_EQ(Row(2, 3, 56), " Zander                                                 ");
    EXPECT_EQ(Row(2, 13, 30), "nächster Termin Do,3.3.1994   ");
    EXPECT_EQ(Row(2, 14, 30), "Kommentar:                    ");
  });
  // The last entry dealt with: the focus goes to the one before it.
  term_.Bytes("\x1bi");
  term_.Enter();
  term_.Then([&] {
    EXPECT_EQ(Row(20, 1, 8), "Pos=1/1 ");
    EXPECT_EQ(Row(2, 2, 56), " Abel                                      in Arbeit    ");
  });
  term_.Esc();
  // The window ends with cancel, yet both edits stay recorded, in the order they were made.
  EXPECT_EQ(Open('M'), tui::kCmCancel);
  ASSERT_EQ(check_.edits.size(), 2u);
  EXPECT_EQ(check_.edits[0].old_record.GetName().view(), "Berger");
  EXPECT_EQ(check_.edits[1].old_record.GetName().view(), "Zander");
}

TEST_F(DueListTest, TheWindowClosesByItselfWhenItsLastCustomerIsDealtWith) {
  ListOf('E').InsertCopy(DueCustomer("Abel", EncodeDate(10, 3, 1994), kScheduled));
  // Opens the postpone dialog, enters the span and confirms with its OK hotkey. Input that runs
  // out would end the window with kCmCancel, so the kCmOK expected below can only come from the
  // command the window posts to itself.
  term_.Bytes("\x1bv");
  term_.Type("3 Tage");
  term_.Bytes("\x1bk");
  // Nothing more: the window is gone without a further key.
  EXPECT_EQ(Open('E'), tui::kCmOK);
  // Reclassify and Recount for the action; then the save and Recount of the closing.
  EXPECT_EQ(check_.calls, (std::vector<std::string>{"reclassify", "recount", "save", "recount"}));
}

// The count is still 1 after the action, so the window must not post its closing command. The span
// counts from the appointment and not from today: 10.3. plus 1 day is 11.3., while 7.3. plus 1 day
// would be 8.3.
TEST_F(DueListTest, ACustomerFiledBackIntoTheListKeepsTheWindowOpen) {
  ListOf('E').InsertCopy(DueCustomer("Abel", EncodeDate(10, 3, 1994), kScheduled));
  check_.files_back = true;  // postponed within the reminder period
  term_.Bytes("\x1bv");
  term_.Type("1 Tag");
  term_.Bytes("\x1bk");
  term_.Then([&] { EXPECT_EQ(Row(2, 13, 30), "nächster Termin Fr,11.3.1994  "); });
  term_.Esc();
  EXPECT_EQ(Open('E'), tui::kCmCancel);
}

// No action is taken in these runs, so the calls are exactly one save and one recount, in that
// order, with no reclassify before them.
TEST_F(DueListTest, WhateverEndsTheWindowTheFilesAreWrittenAndTheCountersTaken) {
  struct Case {
    const char* what;
    const char* keys;
    uint16_t end;
  } const kCases[] = {
      {"Esc", "\x1b", tui::kCmCancel},
      {"O~K~", "\x1bk", tui::kCmOK},
      {"the end of input", nullptr, tui::kCmCancel},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    // A fresh recorder for each case, otherwise the calls of the earlier runs would still be in
    // the list.
    check_ = RecordingCheck();
    FillDunningList();
    if (c.keys != nullptr) term_.Bytes(c.keys);
    EXPECT_EQ(Open('M'), c.end);
    EXPECT_EQ(check_.calls, (std::vector<std::string>{"save", "recount"}));
  }
}

TEST_F(DueListTest, OpeningResetsTheSearch) {
  FillDunningList();
  search_.text = "Zan";
  search_.mode = SearchSettings::kStrict;
  // Checked while the window is open, which shows that the reset comes before it runs and not at
  // its closing.
  term_.Then([&] {
    EXPECT_EQ(search_.text.view(), "");
    EXPECT_EQ(search_.mode, SearchSettings::kAnywhere);
  });
  term_.Esc();
  Open('M');
}

// In a list in date order typing a name still finds the customer: the first one in the list
// whose name begins with the letters.
TEST_F(DueListTest, TypeAheadInADateOrderedListFindsByName) {
  ListOf('M');
  // By date the names stand as Zander, Abel, Anton, so a search that relied on alphabetical order
  // could miss them. "a" stops at Abel, the first match, and "an" moves on to Anton.
  list_->InsertCopy(DueCustomer("Zander", EncodeDate(20, 2, 1994), kScheduled));
  list_->InsertCopy(DueCustomer("Abel", EncodeDate(1, 3, 1994), kScheduled));
  list_->InsertCopy(DueCustomer("Anton", EncodeDate(2, 3, 1994), kScheduled));
  term_.Type("a");
  term_.Then([&] { EXPECT_EQ(Row(20, 1, 8), "Pos=2/3 "); });
  term_.Type("n");
  term_.Then([&] { EXPECT_EQ(Row(20, 1, 8), "Pos=3/3 "); });
  term_.Type("x");  // no name begins with "anx": the focus stays
  term_.Then([&] { EXPECT_EQ(Row(20, 1, 8), "Pos=3/3 "); });
  // Three deletes take back the typed letters, then "z" begins a new name. Zander stands before
  // the focused entry, so the search has to look at the whole list and not just onward from the
  // focus.
  term_.Type("\x7f\x7f\x7fz");
  term_.Then([&] { EXPECT_EQ(Row(20, 1, 8), "Pos=1/3 "); });
  term_.Esc();
  Open('M');
}

}  // namespace
}  // namespace dialogs
