// The customer list window: its list lines and detail lines, the layout and the colour of the
// appointment line, type-ahead, moving the focus, deleting, printing, and how the window ends.
#include "dialogs/customer_list.h"

#include <gtest/gtest.h>

#include <string>

#include "customers/customer_record.h"
#include "dates/calendar.h"
#include "platform/cp437.h"
#include "testing/fake_print_spooler.h"
#include "testing/fake_terminal.h"
#include "testing/fixed_today.h"
#include "tui/command_set.h"
#include "tui/program.h"

namespace dialogs {
namespace {

using customers::CustomerRecord;
using customers::RecordCollection;

// The same day as fixed_ in the fixture below; the two must change together. The expected dates
// and distances are counted from it: kToday + 22 is 29.3.1994, kToday - 8 is 27.2.1994.
const dates::DayNumber kToday = dates::EncodeDate(7, 3, 1994);  // a Monday

// A next appointment of 0 means none is set and shows as "offen". Comment, contacts and kinds stay
// unset unless a test sets them, which gives "", "-" and "/" in the detail lines.
CustomerRecord Customer(std::string_view name, dates::DayNumber next,
                        customers::AppointmentState state = customers::kScheduled) {
  CustomerRecord r;
  r.SetName(customers::Name(platform::Cp(name)));
  r.SetNextAppointment(next);
  r.SetState(state);
  return r;
}

// The name of 40 characters gets two blanks, so the state starts after column 42. The width then
// cuts the whole line: 45 leaves 42 + 3 characters, hence "in ", and 0 leaves nothing. The state
// values 3 and 9 give "Fehler".
TEST(CustomerLine, PadsTheNameTo42ColumnsAndAddsTheState) {
  const std::string forty(40, 'N');
  struct Case {
    customers::AppointmentState state;
    int width;
    std::string want;
  } const kCases[] = {
      {customers::kScheduled, 56, forty + "  "},
      {customers::kInWork, 56, forty + "  in Arbeit"},
      {customers::kUnscheduled, 56, forty + "  terminlos"},
      {customers::AppointmentState{3}, 56, forty + "  Fehler"},
      {customers::AppointmentState{9}, 56, forty + "  Fehler"},
      {customers::kInWork, 45, forty + "  in "},
      {customers::kInWork, 0, ""},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(CustomerLine(Customer(forty, 0, c.state), c.width), c.want)
        << static_cast<int>(c.state);
  }
  // 4 characters and 38 blanks make 42. A width of 80 is an upper limit: the line ends after the
  // state and is not filled up.
  EXPECT_EQ(CustomerLine(Customer("Abel", 0, customers::kUnscheduled), 80),
            "Abel" + std::string(38, ' ') + "terminlos");
}

TEST(DetailTexts, EmptyListShowsPositionOneOfZeroAndNothingElse) {
  RecordCollection table(customers::KeyKind::kName, customers::CollectionRole::kCustomerTable);
  DetailTexts d;
  // Stale text, to prove that Fill clears a line for which it has nothing to show.
  d.lines[DetailTexts::kComment] = "alt";
  d.Fill(table, 0, kToday);
  // The position is the index plus one over the count, so index 0 of an empty table reads "1/0".
  EXPECT_EQ(d.lines[DetailTexts::kPosition].view(), "1/0");
  for (int i = 1; i < DetailTexts::kLines; ++i) EXPECT_EQ(d.lines[i].view(), "") << i;
}

TEST(DetailTexts, TheFocusedCustomersDetails) {
  // The table sorts by name: Berger goes in first but ends up at index 1, behind Abel. The indices
  // in kCases follow the sorted order.
  RecordCollection table(customers::KeyKind::kName, customers::CollectionRole::kCustomerTable);
  // 22 days ahead are 3 * 7 + 1, hence "Schonfrist 3 Wochen 1 Tag". Abel's 8 days in the past are
  // 7 + 1 and count as "Versäumnis".
  CustomerRecord full = Customer("Berger", kToday + 22);  // 29.3.1994, a Tuesday
  full.SetComment(customers::Comment("ruft an"));
  full.SetFirstContact(dates::EncodeDate(1, 2, 1993));
  full.SetLastContact(kToday);
  // The kinds are flags; two joined here come out as two names separated by a comma.
  full.SetKinds(customers::kVisit | customers::kSample);
  table.InsertCopy(full);
  table.InsertCopy(Customer("Abel", kToday - 8, customers::kInWork));
  table.InsertCopy(Customer("Zander", 0, customers::kUnscheduled));
  struct Case {
    int32_t index;
    const char* lines[DetailTexts::kLines];
  } const kCases[] = {
      {1,
       {"2/3", "Di,29.3.1994", "Schonfrist 3 Wochen 1 Tag", "ruft an", "1.2.1993", "7.3.1994",
        "Besuch, Muster"}},
      {0, {"1/3", "So,27.2.1994", "Versäumnis 1 Woche 1 Tag", "", "-", "-", "/"}},
      {2, {"3/3", "offen", "", "", "-", "-", "/"}},
  };
  for (const Case& c : kCases) {
    DetailTexts d;
    d.Fill(table, c.index, kToday);
    for (int i = 0; i < DetailTexts::kLines; ++i) {
      // The detail lines hold CP437, the expected texts are written in UTF-8. Without the
      // conversion the umlaut in "Versäumnis" would not match.
      EXPECT_EQ(d.lines[i].view(), platform::Cp(c.lines[i])) << c.index << " line " << i;
    }
  }
}

// The 76x22 window centred on the 80x23 desktop: columns 2..77, rows 1..22.
class CustomerListTest : public ::testing::Test {
 protected:
  // The table ends up as Abel, Berger, Schmidt at the indices 0 to 2. The tests rely on this order
  // when they move the focus or delete by index.
  CustomerListTest() : app_(&term_) {
    app_.Initialize();
    CustomerRecord berger = Customer("Berger", kToday + 22);
    berger.SetComment(customers::Comment("ruft an"));
    berger.SetKinds(customers::kTalk);
    table_.InsertCopy(berger);
    table_.InsertCopy(Customer("Abel", kToday - 8, customers::kInWork));
    table_.InsertCopy(Customer("Schmidt", 0, customers::kUnscheduled));
    // Filling the table must not count as a change: later checks of modified() are to show what
    // the window did.
    table_.set_modified(false);
  }
  // Checks inside a Then block run only if the script gets that far. Without this test a window
  // that ended early would skip them unnoticed.
  ~CustomerListTest() override { EXPECT_TRUE(term_.ScriptDone()); }

  // Columns x to x + width of row y of the window.
  std::string Row(int x, int y, int width) const { return term_.Text(2 + x, 1 + y, width); }
  // Runs the window until a command ends it, so keys and checks must be queued before the call.
  uint16_t Open() { return OpenCustomerList(app_, table_, dates_, &search_, &spooler_); }
  // Looks at one screen line at a time; a text that wraps onto the next line is not found.
  // Messages of several lines are therefore checked piece by piece.
  bool OnScreen(std::string_view text) const {
    for (const std::string& line : term_.Lines()) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }

  fwtest::FakeTerminal term_;
  // Members are built in the order they are declared: term_ must stand before app_, which takes
  // its address, and fixed_ before dates_ for the same reason.
  tui::Program app_;
  RecordCollection table_{customers::KeyKind::kName, customers::CollectionRole::kCustomerTable};
  fwtest::FixedToday fixed_{1994, 3, 7};
  EntryDates dates_{kToday, 21, &fixed_.today};
  SearchSettings search_;
  fwtest::FakePrintSpooler spooler_;
};

TEST_F(CustomerListTest, ShowsTheListTheDetailsAndTheButtons) {
  term_.Then([&] {
    EXPECT_EQ(Row(0, 0, 76),
              "╔═[■]════════════════════════ Kundendatenbank ═════════════════════════════╗");
    EXPECT_EQ(Row(1, 1, 74),
              "   Kundenliste     Pos=1/3                                    Kunde:      ");
    // One blank, the name padded to 42 columns, then the state. The last of the 59 columns is the
    // scroll bar.
    EXPECT_EQ(Row(2, 2, 59), " Abel                                      in Arbeit      ▲");
    EXPECT_EQ(Row(2, 3, 59), " Berger                                                   ■");
    EXPECT_EQ(Row(2, 4, 59), " Schmidt                                   terminlos      ▒");
    EXPECT_EQ(Row(2, 13, 72),
              "nächster Termin So,27.2.1994    Versäumnis 1 Woche 1 Tag                ");
    EXPECT_EQ(Row(2, 14, 20), "Kommentar:          ");
    EXPECT_EQ(Row(2, 16, 30), "1.Kontakt am -                ");
    EXPECT_EQ(Row(2, 17, 72),
              "letzter Kontakt am -            Ergebnis: /                             ");
    EXPECT_EQ(app_.GetHelpCtx(), kHcCustomerList);
    EXPECT_EQ(Row(62, 2, 12), "   Neu    ▄ ");
    EXPECT_EQ(Row(62, 5, 12), " Löschen  ▄ ");
    EXPECT_EQ(Row(62, 8, 12), "  Ändern  ▄ ");
    EXPECT_EQ(Row(62, 11, 12), "  Suchen  ▄ ");
    EXPECT_EQ(Row(2, 19, 36), "    OK    ▄   Hilfe   ▄   Druck   ▄ ");
  });
  // Queued behind the checks, so they see the window while it is still open.
  term_.Esc();
  EXPECT_EQ(Open(), tui::kCmCancel);
}

TEST_F(CustomerListTest, EveryMoveOfTheFocusRefreshesTheDetails) {
  term_.Key(platform::TermKey::kDown);
  term_.Then([&] {
    EXPECT_EQ(Row(20, 1, 8), "Pos=2/3 ");
    EXPECT_EQ(Row(2, 13, 60), "nächster Termin Di,29.3.1994    Schonfrist 3 Wochen 1 Tag   ");
    EXPECT_EQ(Row(2, 14, 20), "Kommentar: ruft an  ");
    EXPECT_EQ(Row(34, 17, 24), "Ergebnis: Gespräch      ");
  });
  term_.Key(platform::TermKey::kDown);
  term_.Then([&] {
    EXPECT_EQ(Row(20, 1, 8), "Pos=3/3 ");
    // The blanks are part of the check: an open appointment has no distance, and Berger's longer
    // text must be gone from the row.
    EXPECT_EQ(Row(2, 13, 60), "nächster Termin offen                                       ");
    EXPECT_EQ(Row(2, 14, 20), "Kommentar:          ");
    EXPECT_EQ(Row(34, 17, 24), "Ergebnis: /             ");
  });
  term_.Type("ab");  // type-ahead back to Abel
  term_.Then([&] { EXPECT_EQ(Row(20, 1, 8), "Pos=1/3 "); });
  term_.Type("x");  // no name begins with "abx": the focus stays
  term_.Then([&] { EXPECT_EQ(Row(20, 1, 8), "Pos=1/3 "); });
  term_.Esc();
  Open();
}

// The comment has two lines: all of its 80 characters show, wrapped at a blank where that fits
// and within a word where it does not. The first contact stays on its own line below.
TEST_F(CustomerListTest, TheCommentShowsWholeOnTwoLines) {
  const std::string pad(72, ' ');
  // Fills a text with blanks to the 72 columns of the row, so that leftovers behind it would fail
  // the comparison.
  auto row = [&](std::string text) { return text.append(pad).substr(0, 72); };
  const std::string words = "Rechnung (EUR 6,39) vom 3.2. noch offen, bitte vor dem naechsten "
                            "Besuch anrufen!";  // 80 characters with blanks
  const std::string solid(80, 'x');
  // "Kommentar: " takes 11 of the 72 columns and leaves 61 on the first line. Of 80 x, 61 stand
  // there and 19 below. The word of 71 characters is too long for 61 columns but fits into 72, so
  // it moves down whole. In the sentence, "dem" ends at column 65, and "naechsten" would need 75.
  struct Case {
    const char* what;
    std::string comment;
    std::string first, second;
  } const kCases[] = {
      {"short", "ruft an", "Kommentar: ruft an", ""},
      {"wrapped at a blank", words,
       "Kommentar: Rechnung (EUR 6,39) vom 3.2. noch offen, bitte vor dem",
       "naechsten Besuch anrufen!"},
      {"no blank: broken within the word", solid, std::string("Kommentar: ").append(61, 'x'),
       std::string(19, 'x')},
      {"a word that fits the second line goes there", std::string("a").append(70, 'y'),
       "Kommentar:", std::string("a").append(70, 'y')},
  };
  ASSERT_EQ(words.size(), 80u);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    // Aaron sorts before Abel, so he has the focus when the window opens, and index 0 is the entry
    // to delete afterwards.
    CustomerRecord r = Customer("Aaron", kToday + 3);
    r.SetComment(customers::Comment(c.comment));
    table_.InsertCopy(r);
    term_.Then([&] {
      EXPECT_EQ(Row(2, 14, 72), row(c.first));
      EXPECT_EQ(Row(2, 15, 72), row(c.second));
      EXPECT_EQ(Row(2, 16, 14), "1.Kontakt am -");
    });
    term_.Esc();
    Open();
    table_.DeleteAt(0);
  }
}

TEST_F(CustomerListTest, TheAppointmentLineHasTheFrameIconColourInEveryPaletteMode) {
  struct Mode {
    const char* name;
    int colors;
    bool suppressed;
  } const kModes[] = {{"colour", 256, false}, {"black and white", 256, true}, {"mono", 0, false}};
  for (const Mode& m : kModes) {
    SCOPED_TRACE(m.name);
    // Each mode needs its own terminal and program, because the number of colours is fixed when
    // the terminal is built. The fixture's term_ and app_ stay unused here.
    fwtest::FakeTerminal term(80, 25, m.colors);
    term.set_color_suppressed(m.suppressed);
    tui::Program app(&term);
    app.Initialize();
    // The expected colours are looked up in the running program's palette, so the same checks hold
    // for each mode.
    const uint8_t icons = app.palette()[int{tui::kAppGrayDialog} + tui::kDlgFrameIcons - 2];
    const uint8_t text = app.palette()[int{tui::kAppGrayDialog} + tui::kDlgStaticText - 2];
    term.Then([&] {
      // Screen coordinates: window column 2, row 13, moved by the window's origin (2, 1). The
      // distance starts at window column 34, hence 36.
      EXPECT_EQ(term.AttrAt(4, 14), icons);  // "nächster Termin"
      EXPECT_EQ(term.AttrAt(36, 14), text);  // the distance beside it
      EXPECT_EQ(term.AttrAt(4, 15), text);   // "Kommentar:"
    });
    term.Esc();
    OpenCustomerList(app, table_, dates_, &search_, &spooler_);
    // The fixture's destructor asks only term_, so this local terminal is asked here.
    EXPECT_TRUE(term.ScriptDone());
  }
}

TEST_F(CustomerListTest, DeleteAsksAndOnlyYesRemoves) {
  term_.Key(platform::TermKey::kDown);  // Berger
  term_.Alt('l');
  term_.Then([&] {
    EXPECT_TRUE(OnScreen("Bestätigung"));
    EXPECT_TRUE(OnScreen("Wollen Sie den Kunden"));
    EXPECT_TRUE(OnScreen(" Berger "));
    EXPECT_TRUE(OnScreen("wirklich löschen ?"));
  });
  term_.Alt('n');  // "~N~ein"
  term_.Then([&] {
    EXPECT_EQ(table_.ItemCount(), 3);
    EXPECT_FALSE(table_.modified());
  });
  term_.Alt('l');
  term_.Alt('j');  // "~J~a"
  term_.Then([&] {
    EXPECT_EQ(Row(20, 1, 8), "Pos=2/2 ");  // Schmidt moved up to the place
    EXPECT_EQ(Row(2, 3, 20), " Schmidt            ");
    EXPECT_EQ(Row(2, 13, 22), "nächster Termin offen ");
  });
  term_.Esc();
  // The deletion goes straight into table_: leaving with Esc does not bring Berger back.
  EXPECT_EQ(Open(), tui::kCmCancel);
  EXPECT_EQ(table_.ItemCount(), 2);
  EXPECT_EQ(table_.FindByName("Berger"), -1);
  EXPECT_TRUE(table_.modified());
}

TEST_F(CustomerListTest, DeletingTheLastEntryFocusesTheNewLastAndTheOnlyOneLeavesAnEmptyList) {
  // Schmidt goes, so that Berger at index 1 is the last entry.
  table_.DeleteAt(2);  // Abel, Berger
  term_.Key(platform::TermKey::kDown);
  term_.Alt('l');
  term_.Enter();  // "~J~a" has the focus
  term_.Then([&] {
    // Index 1 no longer exists after the deletion, so the focus falls back to Abel at index 0.
    EXPECT_EQ(Row(20, 1, 8), "Pos=1/1 ");
    EXPECT_EQ(Row(2, 2, 20), " Abel               ");
  });
  term_.Alt('l');
  term_.Enter();
  term_.Then([&] {
    EXPECT_EQ(Row(20, 1, 8), "Pos=1/0 ");
    EXPECT_EQ(Row(2, 2, 20), "                    ");
    EXPECT_EQ(Row(2, 13, 20), "nächster Termin     ");
    EXPECT_EQ(Row(2, 14, 20), "Kommentar:          ");
  });
  // An empty list: neither delete nor change asks anything.
  term_.Alt('l');
  term_.Alt('d');
  term_.Then([&] { EXPECT_FALSE(OnScreen("Bestätigung")); });
  // One Esc must be enough to end the list window, which holds only if neither key opened a dialog
  // above it.
  term_.Esc();
  Open();
  EXPECT_EQ(table_.ItemCount(), 0);
}

TEST_F(CustomerListTest, PrintSendsTheWholeTableUnderItsHeadingAndTheWindowGoesOn) {
  // Abel's appointment is in work, which prints in place of the distance the window shows for him.
  // A comment gets a line only where there is one, and Berger's kind of contact is not printed.
  const std::string want =
      "Kundendatenbank  vom 7.3.1994\r\n"
      "──────────────────────────────\r\n"
      "  1)  Kunde: Abel\r\n"
      "nächster Termin am So,27.2.1994    Termin in Arbeit\r\n"
      "──────\r\n"
      "  2)  Kunde: Berger\r\n"
      "nächster Termin am Di,29.3.1994    Schonfrist      : 3 Wochen 1 Tag\r\n"
      "ruft an\r\n"
      "──────\r\n"
      "  3)  Kunde: Schmidt\r\n"
      "nächster Termin am offen    \r\n"
      "──────\r\n";
  // The spooler's own message must reach the user: it is looked for in the error box below.
  spooler_.RefuseNext("lp: Scheduler is not running");
  term_.Key(platform::TermKey::kDown);  // the whole table, wherever the focus is
  term_.Alt('r');                       // "D~r~uck": refused
  term_.Then([&] { EXPECT_TRUE(OnScreen("Drucker nicht bereit")); });
  term_.Esc();  // given up
  term_.Then([&] {
    EXPECT_TRUE(OnScreen("Druck fehlgeschlagen"));
    EXPECT_TRUE(OnScreen("lp: Scheduler is not running"));
  });
  term_.Enter();
  term_.Then([&] {
    EXPECT_FALSE(OnScreen("Druck fehlgeschlagen"));
    EXPECT_EQ(Row(20, 1, 8), "Pos=2/3 ");
  });
  term_.Alt('r');  // taken this time
  term_.Then([&] {
    // The refused job is recorded too, so two are expected. The assertion stops the block before
    // an index past the end is read.
    ASSERT_EQ(spooler_.jobs().size(), 2u);
    EXPECT_EQ(spooler_.jobs()[0], want);
    EXPECT_EQ(spooler_.jobs()[1], want);
    EXPECT_EQ(Row(20, 1, 8), "Pos=2/3 ");
  });
  term_.Esc();
  EXPECT_EQ(Open(), tui::kCmCancel);
  EXPECT_EQ(table_.ItemCount(), 3);
  EXPECT_FALSE(table_.modified());
}

TEST_F(CustomerListTest, OpeningResetsTheSearchAndTheEndingCommandIsReturned) {
  // Leftovers of an earlier search. The window must replace them on opening, which the mode shows
  // below: it reads kAnywhere although kStrict was set here.
  search_.text = "Berger";
  search_.mode = SearchSettings::kStrict;
  term_.Alt('s');
  term_.Then([&] { EXPECT_TRUE(OnScreen("Suche")); });
  term_.Type("schm");
  term_.Enter();
  term_.Then([&] {
    EXPECT_EQ(Row(20, 1, 8), "Pos=3/3 ");
    EXPECT_EQ(search_.mode, SearchSettings::kAnywhere);
  });
  term_.Alt('k');  // O~K~
  // The other tests leave with Esc and get kCmCancel; a different command here shows that the
  // result is passed on.
  EXPECT_EQ(Open(), tui::kCmOK);
}

}  // namespace
}  // namespace dialogs
