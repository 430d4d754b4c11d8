// "Zeit/Datum ändern": which texts set a time or a date, the dialog as drawn, the order of its
// messages and settings when texts are refused, and what OK and Cancel run afterwards.
#include "dialogs/date_time_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dates/today.h"
#include "divers/clock.h"
#include "testing/fake_host_clock.h"
#include "testing/fake_terminal.h"
#include "testing/fixed_today.h"
#include "tui/command_set.h"
#include "tui/program.h"

namespace dialogs {
namespace {

class DateTimeDialogTest : public ::testing::Test {
 protected:
  DateTimeDialogTest() : app_(&term_) {
    clock_.Set(1994, 3, 5, 12, 0, 0);
    today_.Refresh();
    app_.Initialize();
    actions_ = Recording();
  }

  // Actions that write down what they were asked to do, in order.
  ClockActions Recording() {
    return {[this](const ClockTime& t) {
              log_.push_back("time " + std::to_string(t.hours) + ":" + std::to_string(t.minutes) +
                             ":" + std::to_string(t.seconds));
            },
            [this](const ClockDate& d) {
              log_.push_back("date " + std::to_string(d.day) + "." + std::to_string(d.month) + "." +
                             std::to_string(d.year));
            },
            [this] { log_.push_back("today"); }, [this] { log_.push_back("check"); }};
  }
  // Scripts a look at the message box the step before opened, then closes it.
  void ExpectBox(const std::string& utf8_line) {
    term_.Then([this, utf8_line] {
      bool shown = false;
      for (const std::string& l : term_.Lines()) shown |= l.find(utf8_line) != std::string::npos;
      EXPECT_TRUE(shown) << utf8_line;
      log_.push_back("box " + utf8_line);
    });
    term_.Enter();
  }

  // Runs the dialog with these texts in its lines, as the scripted steps before go.
  void Run(const char* time, const char* date, uint16_t want) {
    auto dialog = std::make_unique<DateTimeDialog>(today_, actions_);
    dialog->time_line()->SetText(time);
    dialog->date_line()->SetText(date);
    EXPECT_EQ(app_.ExecuteDialog(std::move(dialog), nullptr), want);
    EXPECT_TRUE(term_.ScriptDone());
  }

  fwtest::FakeHostClock clock_;
  divers::ProgramClock program_clock_{clock_};
  dates::Today today_{program_clock_};
  fwtest::FakeTerminal term_;
  tui::Program app_;
  std::vector<std::string> log_;
  ClockActions actions_;
};

TEST(DateTimeReadings, TheTimeLineSetsATimeOnlyWhenItHoldsOne) {
  fwtest::FixedToday fixed;
  struct Case {
    const char* text;
    int want;  // hours * 10000 + minutes * 100 + seconds; -1: nothing is set
  } const kCases[] = {
      {"8:30", 83000},          // seconds 0
      {" 8 : 30 : 15", 83015},  // blanks do not count
      {"23:59:59", 235959},
      {"0:00", 0},
      {"", -1},     // the time stays as it is
      {"   ", -1},  // blanks only
      {"24:00", -1},
      {"12:60", -1},
      {"8", -1},
  };
  for (const Case& c : kCases) {
    const std::optional<ClockTime> t = TimeToSet(fixed.today, c.text);
    EXPECT_EQ(t ? t->hours * 10000 + t->minutes * 100 + t->seconds : -1, c.want) << c.text;
  }
}

TEST_F(DateTimeDialogTest, TheDateLineSetsADateOnlyWhenItHoldsOneWithACentury) {
  struct Case {
    const char* text;
    int want;  // year * 10000 + month * 100 + day; -1: nothing is set
  } const kCases[] = {
      {"14.12.94", 19941214},
      {"14.12.1994", 19941214},
      {" 1 . 1 . 44 ", 20440101},
      {"14.12.", 19941214},   // this year
      {"h", 19940305},        // today
      {"12.1994", 19941200},  // no day: the clock refuses it
      {"", -1},               // the date stays as it is
      {"-", -1},              // no date
      {"1.1.0099", -1},       // a year below 100
      {"31.4.1994", -1},
  };
  for (const Case& c : kCases) {
    const std::optional<ClockDate> d = DateToSet(today_, c.text);
    EXPECT_EQ(d ? d->year * 10000 + d->month * 100 + d->day : -1, c.want) << c.text;
  }
}

// The 40x11 dialog centred on the desktop: columns 20..59, rows 7..17.
TEST_F(DateTimeDialogTest, BothRefusedShowTwoMessagesInOrderAndAValidTimeIsSetBeforeABadDate) {
  term_.Then([&] {
    EXPECT_NE(term_.Line(7).find("═ Zeit/Datum ändern ═"), std::string::npos);
    EXPECT_EQ(term_.Text(22, 9, 36), " aktuelle Werte rechts oben im Bild ");
    EXPECT_EQ(term_.Text(27, 11, 22), " Zeit:   25:00        ");
    EXPECT_EQ(term_.Text(27, 13, 22), " Datum:  31.2.94      ");
    EXPECT_EQ(app_.GetHelpCtx(), kHcDateTime);  // the time line has the focus
  });
  term_.Enter();  // OK with both refused
  ExpectBox("keine gültige Zeit !");
  ExpectBox("gültiges Datum !");
  term_.Esc();
  Run("25:00", "31.2.94", tui::kCmCancel);
  EXPECT_EQ(log_, (std::vector<std::string>{"box keine gültige Zeit !", "box gültiges Datum !"}));
  log_.clear();
  // A good time with a bad date: the time is set, then the date is refused; once the date is
  // put right, OK sets both.
  term_.Enter();
  ExpectBox("gültiges Datum !");
  term_.Type("1.4.94");
  term_.Enter();
  Run("8:15", "31.2.94", tui::kCmOK);
  EXPECT_EQ(log_, (std::vector<std::string>{"time 8:15:0", "box gültiges Datum !", "time 8:15:0",
                                            "date 1.4.1994", "today"}));
}

// A refused time with a good date: the dialog stays open and the day stays where it was, so a
// Cancel then leaves the old day; once the time is put right, OK sets both.
TEST_F(DateTimeDialogTest, ARefusedTimeLeavesTheDateUnsetUntilOk) {
  term_.Enter();
  ExpectBox("keine gültige Zeit !");
  term_.Esc();
  Run("25:00", "1.6.94", tui::kCmCancel);
  EXPECT_EQ(log_, (std::vector<std::string>{"box keine gültige Zeit !"}));
  log_.clear();
  term_.Enter();
  ExpectBox("keine gültige Zeit !");
  term_.Type("8:15");
  term_.Enter();
  Run("25:00", "1.6.94", tui::kCmOK);
  EXPECT_EQ(log_, (std::vector<std::string>{"box keine gültige Zeit !", "time 8:15:0",
                                            "date 1.6.1994", "today"}));
}

TEST_F(DateTimeDialogTest, OkRunsTheCheckEvenWithNothingSetAndCancelRunsNothing) {
  term_.Enter();  // both lines empty
  EXPECT_EQ(EditDateTime(app_, today_, Recording()), tui::kCmOK);
  EXPECT_EQ(log_, (std::vector<std::string>{"today", "check"}));
  log_.clear();
  term_.Type("8:15");
  term_.Tab();
  term_.Type("1.4.94");
  term_.Esc();
  EXPECT_EQ(EditDateTime(app_, today_, Recording()), tui::kCmCancel);
  EXPECT_TRUE(log_.empty());
  EXPECT_TRUE(term_.ScriptDone());
}

}  // namespace
}  // namespace dialogs
