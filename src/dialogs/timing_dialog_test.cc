// "Timing ändern": the fields of the values and the values the fields give, the dialog as drawn,
// and what OK, a refused deadline and Cancel do.
#include "dialogs/timing_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dates/today.h"
#include "testing/fake_terminal.h"
#include "testing/fixed_today.h"
#include "tui/command_set.h"
#include "tui/program.h"

namespace dialogs {
namespace {

class TimingDialogTest : public ::testing::Test {
 protected:
  TimingDialogTest() : app_(&term_) {
    app_.Initialize();
    // A standard deadline in force other than the stored one, so that an empty field shows
    // which of the two it reads as.
    fixed_.today.SetDefaultDeadline(30);
  }

  // Actions that write down what they were asked to do, in order.
  TimingActions Recording() {
    return {[this](const TimingValues& v) {
              log_.push_back("store");
              stored_ = v;
            },
            [this](dates::DaySpan span) { log_.push_back("deadline " + std::to_string(span)); },
            [this] { log_.push_back("check"); }};
  }

  bool ScreenHas(const std::string& utf8) const {
    for (const std::string& l : term_.Lines()) {
      if (l.find(utf8) != std::string::npos) return true;
    }
    return false;
  }

  fwtest::FixedToday fixed_;
  fwtest::FakeTerminal term_;
  tui::Program app_;
  std::vector<std::string> log_;
  TimingValues stored_;
};

TEST_F(TimingDialogTest, TheFieldsShowTheValuesInWordsAndReadBackToThem) {
  TimingValues v;
  v.check_interval = 0;
  v.reference_day = 2;
  v.dynamic = false;
  v.reminder_lead = 400;
  v.in_work_deadline = -10;
  v.notice_deadline = 1;
  v.auto_open_lists = false;
  const TimingDialogData d = TimingDialogDataOf(v);
  EXPECT_EQ(d.check_interval.view(), "0 Tage");
  EXPECT_EQ(d.behaviour, 0);
  EXPECT_EQ(d.reference_day.view(), "Mittwoch");
  EXPECT_EQ(d.reminder_lead.view(), "1 Jahr 1 Monat 5 Tage");
  EXPECT_EQ(d.in_work_deadline.view(), "-1 Woche -3 Tage");
  EXPECT_EQ(d.dunning_deadline.view(), "3 Tage");
  EXPECT_EQ(d.notice_deadline.view(), "1 Tag");
  EXPECT_EQ(d.standard_deadline.view(), "3 Wochen");
  EXPECT_EQ(d.lists, 0);
  const TimingValues back = TimingValuesOf(fixed_.today, d);
  EXPECT_EQ(back.check_interval, 0);
  EXPECT_EQ(back.reference_day, 2);
  EXPECT_FALSE(back.dynamic);
  EXPECT_EQ(back.reminder_lead, 400);
  EXPECT_EQ(back.in_work_deadline, -10);
  EXPECT_EQ(back.dunning_deadline, 3);
  EXPECT_EQ(back.notice_deadline, 1);
  EXPECT_EQ(back.standard_deadline, 21);
  EXPECT_FALSE(back.auto_open_lists);
  // A reference day that names no weekday (a damaged settings file) is shown as nothing.
  v.reference_day = 7;
  EXPECT_EQ(TimingDialogDataOf(v).reference_day.view(), "");
}

TEST_F(TimingDialogTest, DeadlineFieldsAndTheReferenceDayReadAsTheirChecksAccept) {
  struct DeadlineCase {
    const char* text;
    dates::DaySpan want;
  } const kDeadlines[] = {
      {"", 30},      // the standard deadline in force, not the stored one
      {"-", 0},      // no deadline
      {"next", 30},  // asks for the standard deadline
      {"2 Wochen", 14},
  };
  for (const DeadlineCase& c : kDeadlines) {
    SCOPED_TRACE(c.text);
    TimingDialogData d;
    for (TimingField* f : {&d.check_interval, &d.reminder_lead, &d.in_work_deadline,
                           &d.dunning_deadline, &d.notice_deadline, &d.standard_deadline}) {
      *f = c.text;
    }
    const TimingValues v = TimingValuesOf(fixed_.today, d);
    for (dates::DaySpan got : {v.check_interval, v.reminder_lead, v.in_work_deadline,
                               v.dunning_deadline, v.notice_deadline, v.standard_deadline}) {
      EXPECT_EQ(got, c.want);
    }
  }
  struct WeekdayCase {
    const char* text;
    uint8_t want;
  } const kWeekdays[] = {
      {"D", 0},  // a single letter is Montag, whichever day it begins
      {"S", 0},
      {"do", 3},
      {" sonn tag ", 6},
  };
  for (const WeekdayCase& c : kWeekdays) {
    TimingDialogData d;
    d.reference_day = c.text;
    EXPECT_EQ(TimingValuesOf(fixed_.today, d).reference_day, c.want) << c.text;
  }
}

// The 50x20 dialog centred on the desktop: columns 15..64, rows 2..21.
TEST_F(TimingDialogTest, OkStoresTheValuesSetsTheStandardDeadlineAndRunsTheCheck) {
  term_.Then([&] {
    EXPECT_NE(term_.Line(2).find("═ Timing ändern ═"), std::string::npos);
    EXPECT_EQ(term_.Text(17, 4, 44), " Autostart          1 Woche                 ");
    EXPECT_EQ(term_.Text(17, 6, 44), " Verhalten    ( ) statisch    Referenztag:  ");
    EXPECT_EQ(term_.Text(17, 7, 44), "              (•) dynamisch    Samstag      ");
    EXPECT_EQ(term_.Text(18, 9, 12), "Fristen für:");
    EXPECT_EQ(term_.Text(17, 10, 44), " Erinnerungen       1 Woche                 ");
    EXPECT_EQ(term_.Text(17, 11, 44), " in Arbeit-Mahnung  1 Tag                   ");
    EXPECT_EQ(term_.Text(17, 12, 44), " Mahnungen          3 Tage                  ");
    EXPECT_EQ(term_.Text(17, 13, 44), " Hinweise           2 Monate                ");
    EXPECT_EQ(term_.Text(17, 14, 44), " Standardfrist      3 Wochen                ");
    EXPECT_EQ(term_.Text(17, 16, 44), " M/E/H-Dialog    ( ) nicht öffnen           ");
    EXPECT_EQ(term_.Text(17, 17, 44), "                 (•) automatisch öffnen     ");
    EXPECT_EQ(app_.GetHelpCtx(), kHcTiming);  // the interval's line has the focus
  });
  term_.Alt('m');  // "~M~ahnungen"
  term_.Type("1 Woche");
  term_.Alt('s');
  term_.Type("10 Tage");
  term_.Alt('r');
  term_.Type("F");  // Montag
  term_.Alt('d');
  term_.Key(platform::TermKey::kUp);  // "nicht öffnen"
  term_.Enter();
  EXPECT_EQ(EditTiming(app_, fixed_.today, TimingValues(), Recording()), tui::kCmOK);
  EXPECT_TRUE(term_.ScriptDone());
  EXPECT_EQ(log_, (std::vector<std::string>{"store", "deadline 10", "check"}));
  EXPECT_EQ(stored_.dunning_deadline, 7);
  EXPECT_EQ(stored_.standard_deadline, 10);
  EXPECT_EQ(stored_.reference_day, 0);
  EXPECT_FALSE(stored_.auto_open_lists);
  EXPECT_TRUE(stored_.dynamic);
  EXPECT_EQ(stored_.check_interval, 7);
  EXPECT_EQ(stored_.notice_deadline, 60);
}

TEST_F(TimingDialogTest, ARefusedTextKeepsTheDialogOpenAndCancelChangesNothing) {
  term_.Alt('e');  // "~E~rinnerungen"
  term_.Type("14");
  term_.Enter();
  term_.Then([&] { EXPECT_TRUE(ScreenHas("gültige Frist !")); });
  term_.Enter();  // closes the message; the line keeps the focus
  term_.Type("2 Wochen");
  term_.Alt('r');
  term_.Type("Xtag");
  term_.Tab();
  term_.Then([&] { EXPECT_TRUE(ScreenHas("gültiger Wochentag !")); });
  term_.Enter();
  term_.Esc();
  EXPECT_EQ(EditTiming(app_, fixed_.today, TimingValues(), Recording()), tui::kCmCancel);
  EXPECT_TRUE(term_.ScriptDone());
  EXPECT_TRUE(log_.empty());
}

}  // namespace
}  // namespace dialogs
