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
  TodayTest() {
    divers::SetHostClock(&clock_);
    ResetDateUnit();
  }
  ~TodayTest() override {
    divers::SetHostClock(nullptr);
    divers::ResetClockOffset();
    divers::SetInfoMode(false);
    ResetDateUnit();
  }
  fwtest::FakeHostClock clock_;
};

TEST_F(TodayTest, TakesTodayFromTheClock) {
  clock_.Set(1994, 3, 5);
  RefreshToday();
  EXPECT_EQ((std::array<int, 4>{TodayDay(), TodayMonth(), TodayYearOfCentury(), TodayCentury()}),
            (std::array<int, 4>{5, 3, 94, 19}));
  EXPECT_EQ(TodayText().view(), "5.3.1994");
  EXPECT_EQ(TodayNumber(), EncodeDate(5, 3, 1994));
  EXPECT_EQ(TodayWeekday().view(), "Samstag");
  clock_.Set(2024, 12, 31, 23, 59, 59);
  RefreshToday();
  EXPECT_EQ(TodayText().view(), "31.12.2024");
  EXPECT_EQ(TodayWeekday().view(), "Dienstag");
}

TEST_F(TodayTest, AnUnreadableClockLeavesTheFieldsAsTheyWere) {
  clock_.SetBroken(true);
  RefreshToday();
  EXPECT_EQ(TodayText().view(), "0.0.0");
  EXPECT_EQ(TodayNumber(), 0);
  EXPECT_EQ(TodayWeekday().view(), "Dienstag");
  EXPECT_EQ(TodayYear(), 0);

  clock_.SetBroken(false);
  clock_.Set(1994, 3, 5);
  RefreshToday();
  clock_.SetBroken(true);
  clock_.Set(1995, 1, 1);
  RefreshToday();
  EXPECT_EQ(TodayText().view(), "5.3.1994");
  EXPECT_EQ(TodayNumber(), EncodeDate(5, 3, 1994));
}

TEST_F(TodayTest, ADayTheProgramsCalendarLacksGivesNoTodayNumber) {
  clock_.Set(2000, 2, 29);  // the host's calendar has it, the program's count does not
  RefreshToday();
  EXPECT_EQ(TodayText().view(), "29.2.2000");
  EXPECT_EQ(TodayNumber(), 0);
}

TEST_F(TodayTest, FollowsTheProgramClock) {
  clock_.Set(1994, 3, 5, 12);
  divers::SetDosDate(14, 12, 1994);
  RefreshToday();
  EXPECT_EQ(TodayText().view(), "14.12.1994");
  EXPECT_EQ(TodayWeekday().view(), "Mittwoch");
}

TEST_F(TodayTest, TheStandardDeadlineIs21UntilTheProgramSetsIt) {
  EXPECT_EQ(DefaultDeadline(), 21);
  SetDefaultDeadline(14);
  EXPECT_EQ(DefaultDeadline(), 14);
  ResetDateUnit();
  EXPECT_EQ(DefaultDeadline(), 21);
}

TEST_F(TodayTest, StartUpWritesTheBannerOnlyInInformationMode) {
  clock_.Set(1994, 3, 5);
  {
    fwtest::RecordingConsole console;
    StartDateUnit();
    EXPECT_EQ(console.text(), "");
    EXPECT_EQ(TodayText().view(), "5.3.1994");
  }
  ResetDateUnit();
  divers::SetInfoMode(true);
  fwtest::RecordingConsole console;
  StartDateUnit();
  ASSERT_EQ(console.Lines().size(), 1u);
  EXPECT_EQ(console.Lines()[0].substr(0, 41), "Unit Datum                      Ver. 1.16");
  EXPECT_EQ(TodayText().view(), "5.3.1994");
}

}  // namespace
}  // namespace dates
