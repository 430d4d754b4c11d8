// Printing a list through a made-up spooler: what it is given, the retry and cancel of a refused
// job, the error box after giving up, and the note while a long list is printed.
#include "dialogs/print_action.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "customers/record_collection.h"
#include "dates/calendar.h"
#include "testing/dialog_fixture.h"
#include "testing/fake_print_spooler.h"

namespace dialogs {
namespace {

const dates::DayNumber kToday = dates::EncodeDate(7, 3, 1994);

// ASSERT_TRUE needs a void function and on failure leaves just this helper, so the calling test
// would run on with a shorter list. The name is taken as CP437 bytes.
void AddCustomer(customers::RecordCollection* list, std::string_view name) {
  customers::CustomerRecord r;
  r.SetName(customers::Name(name));
  r.SetState(customers::kUnscheduled);
  ASSERT_TRUE(list->InsertCopy(r));
}

bool ScreenHolds(const fwtest::FakeTerminal& term, const std::string& utf8) {
  for (const std::string& l : term.Lines()) {
    if (l.find(utf8) != std::string::npos) return true;
  }
  return false;
}

class PrintActionTest : public tui::DialogFixture {
 protected:
  // Byte 0x81 is ü in CP437, so the printout has to come out with "Müller" in UTF-8.
  PrintActionTest() { AddCustomer(&list_, "M\x81ller"); }
  customers::RecordCollection list_{customers::KeyKind::kName,
                                    customers::CollectionRole::kCustomerTable};
  fwtest::FakePrintSpooler spooler_;
};

TEST_F(PrintActionTest, TheSpoolerGetsThePrintoutAsUtf8) {
  EXPECT_TRUE(PrintCollection(app_, list_, "Kundendatenbank", kToday, spooler_));
  ASSERT_EQ(spooler_.jobs().size(), 1u);
  std::string rule30, rule6;
  for (int i = 0; i < 30; ++i) rule30 += "─";
  for (int i = 0; i < 6; ++i) rule6 += "─";
  EXPECT_EQ(spooler_.jobs()[0], "Kundendatenbank  vom 7.3.1994\r\n" + rule30 +
                                    "\r\n"
                                    "  1)  Kunde: Müller\r\n"
                                    "nächster Termin am offen    \r\n" +
                                    rule6 + "\r\n");
  EXPECT_TRUE(term_.ScriptDone());
}

// A name or a comment holding control bytes (ESC, BEL, a form feed) reaches the printer as their
// glyphs, and its line breaks as "?": only the printout's own line ends are control characters.
TEST_F(PrintActionTest, ControlBytesOfTheDataArePrintedAsTheirGlyphs) {
  customers::RecordCollection list(customers::KeyKind::kName,
                                   customers::CollectionRole::kCustomerTable);
  customers::CustomerRecord r;
  r.SetName(customers::Name("\x1B]0;PWNED\x07"));
  r.SetComment(customers::Comment("\x1B[6n\x0C\r\n"));
  r.SetState(customers::kUnscheduled);
  ASSERT_TRUE(list.InsertCopy(r));
  EXPECT_TRUE(PrintCollection(app_, list, "Kundendatenbank", kToday, spooler_));
  ASSERT_EQ(spooler_.jobs().size(), 1u);
  const std::string& job = spooler_.jobs()[0];
  EXPECT_NE(job.find("  1)  Kunde: ←]0;PWNED•\r\n"), std::string::npos) << job;
  EXPECT_NE(job.find("\r\n←[6n♀??\r\n"), std::string::npos) << job;
  EXPECT_EQ(job.find_first_of("\x1B\x07\x0C"), std::string::npos) << job;
}

// The job's title is the list's heading, so that a shared queue shows what each job is.
TEST_F(PrintActionTest, EachJobIsTitledWithTheListsHeading) {
  EXPECT_TRUE(PrintCollection(app_, list_,
                              "Mahnungen (Vers\x84umnis \x81"
                              "ber 3 Tage)",
                              kToday, spooler_));
  EXPECT_TRUE(PrintCollection(app_, list_, "Kundendatenbank", kToday, spooler_));
  EXPECT_EQ(spooler_.titles(),
            (std::vector<std::string>{"Mahnungen (Versäumnis über 3 Tage)", "Kundendatenbank"}));
}

// Without a scheduler lp names only a destination; the prompt and the box say that the print
// service is not running, and the box keeps lp's own line below.
TEST_F(PrintActionTest, WithoutASchedulerThePrintServiceIsNamed) {
  spooler_.RefuseNext("lp: Error - No default destination.", true);
  term_.Then([&] {
    EXPECT_EQ(term_.Text(0, 24, 59),
              " Druckdienst läuft nicht  Enter Wiederholen  Esc Abbrechen ");
  });
  term_.Esc();
  term_.Then([&] {
    EXPECT_TRUE(ScreenHolds(term_, "Druck fehlgeschlagen"));
    EXPECT_TRUE(ScreenHolds(term_, "Der Druckdienst läuft nicht."));
    EXPECT_TRUE(ScreenHolds(term_, "lp: Error - No default destination."));
  });
  term_.Enter();
  EXPECT_FALSE(PrintCollection(app_, list_, "Kundendatenbank", kToday, spooler_));
  EXPECT_TRUE(term_.ScriptDone());
}

TEST_F(PrintActionTest, AnEmptyListGoesNowhere) {
  customers::RecordCollection empty(customers::KeyKind::kName,
                                    customers::CollectionRole::kCustomerTable);
  EXPECT_TRUE(PrintCollection(app_, empty, "Kundendatenbank", kToday, spooler_));
  EXPECT_TRUE(spooler_.jobs().empty());
}

TEST_F(PrintActionTest, ARefusedJobIsTriedAgainOnEnter) {
  spooler_.RefuseNext("lp: Scheduler is not running");
  term_.Then(
      [&] { EXPECT_EQ(term_.Text(0, 24, 56), " Drucker nicht bereit  Enter Wiederholen  Esc Abbrechen "); });
  term_.Enter();
  EXPECT_TRUE(PrintCollection(app_, list_, "Kundendatenbank", kToday, spooler_));
  ASSERT_EQ(spooler_.jobs().size(), 2u);
  EXPECT_EQ(spooler_.jobs()[1], spooler_.jobs()[0]);
  EXPECT_TRUE(term_.ScriptDone());
}

TEST_F(PrintActionTest, GivingUpShowsWhyAndTheProgramGoesOn) {
  spooler_.RefuseNext("lp: Error - No default destination.");
  spooler_.RefuseNext("lp: St\x94rung");
  term_.Enter();  // retry
  term_.Then([&] { EXPECT_TRUE(ScreenHolds(term_, "Drucker nicht bereit")); });
  term_.Esc();  // cancel
  term_.Then([&] {
    EXPECT_TRUE(ScreenHolds(term_, " Fehler "));
    EXPECT_TRUE(ScreenHolds(term_, "Druck fehlgeschlagen"));
    EXPECT_TRUE(ScreenHolds(term_, "lp: Störung"));  // the reason of the last refusal
    EXPECT_FALSE(ScreenHolds(term_, "Drucker nicht bereit"));
  });
  term_.Enter();
  app_.UpdateScreen();
  const std::string status = term_.Line(24);
  EXPECT_FALSE(PrintCollection(app_, list_, "Kundendatenbank", kToday, spooler_));
  EXPECT_EQ(spooler_.jobs().size(), 2u);
  EXPECT_TRUE(term_.ScriptDone());
  // The box is gone and the status line is back: the program goes on as before.
  app_.UpdateScreen();
  EXPECT_FALSE(ScreenHolds(term_, "Druck fehlgeschlagen"));
  EXPECT_EQ(term_.Line(24), status);
}

TEST_F(PrintActionTest, ALongListIsPrintedUnderANote) {
  customers::RecordCollection small(customers::KeyKind::kName,
                                    customers::CollectionRole::kCustomerTable);
  customers::RecordCollection large(customers::KeyKind::kName,
                                    customers::CollectionRole::kCustomerTable);
  for (int i = 0; i < kPrintNoteEntries; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "K%05d", i);
    if (i < kPrintNoteEntries - 1) AddCustomer(&small, name);
    AddCustomer(&large, name);
  }
  std::string during;
  spooler_.set_during_print([&] { during = term_.Line(24); });
  app_.UpdateScreen();
  const std::string status = term_.Line(24);

  EXPECT_TRUE(PrintCollection(app_, small, "Kundendatenbank", kToday, spooler_));
  EXPECT_EQ(during, status);

  EXPECT_TRUE(PrintCollection(app_, large, "Kundendatenbank", kToday, spooler_));
  EXPECT_EQ(during.rfind(" Druck läuft: 2000 Einträge ...  ", 0), 0u) << during;
  app_.UpdateScreen();
  EXPECT_EQ(term_.Line(24), status);
}

}  // namespace
}  // namespace dialogs
