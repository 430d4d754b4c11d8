/*
 * Checks that Today follows the program clock, and what remains when a reading fails or gives a
 * day the calendar does not count. The fixture chains a fake host clock, the program clock and
 * Today, so a test sets the first and calls Refresh or Start to carry the date through. Nothing is
 * renewed by setting the clock alone.
 */
#include "dates/today.h"

#include <gtest/gtest.h>

#include <array>

#include "divers/clock.h"
#include "divers/params.h"
#include "testing/fake_host_clock.h"
#include "testing/recording_console.h"

namespace dates {
namespace {

class TodayTest : public ::testing::Test {
 protected:
  // The information mode lives outside the fixture, so it is reset here to keep one test from
  // changing the next.
  ~TodayTest() override { divers::SetInfoMode(false); }
  fwtest::FakeHostClock clock_;
  divers::ProgramClock program_clock_{clock_};
  Today today_{program_clock_};
};

TEST_F(TodayTest, TakesTodayFromTheClock) {
  clock_.Set(1994, 3, 5);
  today_.Refresh();
  EXPECT_EQ(
      (std::array<int, 4>{today_.Day(), today_.Month(), today_.YearOfCentury(), today_.Century()}),
      (std::array<int, 4>{5, 3, 94, 19}));
  EXPECT_EQ(today_.Text().view(), "5.3.1994");
  EXPECT_EQ(today_.Number(), EncodeDate(5, 3, 1994));
  EXPECT_EQ(today_.Weekday().view(), "Samstag");
  clock_.Set(2024, 12, 31, 23, 59, 59);
  today_.Refresh();
  EXPECT_EQ(today_.Text().view(), "31.12.2024");
  EXPECT_EQ(today_.Weekday().view(), "Dienstag");
}

TEST_F(TodayTest, AnUnreadableClockLeavesTheFieldsAsTheyWere) {
  clock_.SetBroken(true);
  today_.Refresh();
  EXPECT_EQ(today_.Text().view(), "0.0.0");
  EXPECT_EQ(today_.Number(), 0);
  // Number 0 still goes through the weekday computation, which makes it a Tuesday.
  EXPECT_EQ(today_.Weekday().view(), "Dienstag");
  EXPECT_EQ(today_.Year(), 0);

  clock_.SetBroken(false);
  clock_.Set(1994, 3, 5);
  today_.Refresh();
  clock_.SetBroken(true);
  // A different date behind the broken clock shows that the earlier reading is kept.
  clock_.Set(1995, 1, 1);
  today_.Refresh();
  EXPECT_EQ(today_.Text().view(), "5.3.1994");
  EXPECT_EQ(today_.Number(), EncodeDate(5, 3, 1994));
}

TEST_F(TodayTest, ADayTheProgramsCalendarLacksGivesNoTodayNumber) {
  clock_.Set(2000, 2, 29);  // the host's calendar has it, the program's count does not
  today_.Refresh();
  EXPECT_EQ(today_.Text().view(), "29.2.2000");
  EXPECT_EQ(today_.Number(), 0);
}

TEST_F(TodayTest, FollowsTheProgramClock) {
  clock_.Set(1994, 3, 5, 12);
  // Host and program clock now disagree, so the result shows which of them Today reads.
  program_clock_.SetDosDate(14, 12, 1994);
  today_.Refresh();
  EXPECT_EQ(today_.Text().view(), "14.12.1994");
  EXPECT_EQ(today_.Weekday().view(), "Mittwoch");
}

TEST_F(TodayTest, TheStandardDeadlineIs21UntilTheProgramSetsIt) {
  EXPECT_EQ(today_.DefaultDeadline(), 21);
  today_.SetDefaultDeadline(14);
  EXPECT_EQ(today_.DefaultDeadline(), 14);
}

TEST_F(TodayTest, StartUpWritesTheBannerOnlyInInformationMode) {
  clock_.Set(1994, 3, 5);
  {
    fwtest::RecordingConsole console;
    today_.Start(console);
    EXPECT_EQ(console.text(), "");
    EXPECT_EQ(today_.Text().view(), "5.3.1994");
  }
  divers::SetInfoMode(true);
  fwtest::RecordingConsole console;
  // A fresh object is needed: today_ already holds this date and could not show that Start reads
  // the clock.
  Today today(program_clock_);
  today.Start(console);
  ASSERT_EQ(console.Lines().size(), 1u);
  // Compares the first 41 characters only; the descriptive text after the version is left open.
  EXPECT_EQ(console.Lines()[0].substr(0, 41), "Unit Datum                      Ver. 1.16");
  EXPECT_EQ(today.Text().view(), "5.3.1994");
}

}  // namespace
}  // namespace dates
