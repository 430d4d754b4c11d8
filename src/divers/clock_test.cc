/*
 * Checks the program clock against a fake host clock that the tests set by hand, mostly by
 * comparing the date and time shown as one text. Since a setting lasts as an offset, the steps
 * within a test build on each other, while the fixture gives each test a new clock.
 */
#include "divers/clock.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

#include "testing/fake_host_clock.h"

namespace divers {
namespace {

class ClockTest : public ::testing::Test {
 protected:
  // The program clock as «day.month.year hh:mm:ss».
  std::string Shown() {
    // Read leaves t unwritten when it fails, so t may be formatted only after a success.
    platform::CivilTime t;
    if (!clock_.Read(&t)) return "unreadable";
    char text[40];
    std::snprintf(text, sizeof text, "%d.%d.%d %02d:%02d:%02d", t.day, t.month, t.year, t.hour,
                  t.minute, t.second);
    return text;
  }

  fwtest::FakeHostClock host_;  // 5.3.1994 10:00:00
  // Declared after host_, because it keeps a pointer to it and must be destroyed first.
  ProgramClock clock_{host_};
};

TEST_F(ClockTest, ConvertsPackedBcd) {
  struct {
    uint8_t bcd, value;
  } kCases[] = {{0x59, 59}, {0x00, 0}, {0x99, 99}, {0x10, 10}, {0x07, 7}};
  for (const auto& c : kCases) {
    EXPECT_EQ(FromBcd(c.bcd), c.value);
    EXPECT_EQ(ToBcd(c.value), c.bcd);
  }
}

TEST_F(ClockTest, ReadsTheHostsLocalTimeInEveryClocksTerms) {
  // The weekday starts at 9, outside 0 to 6, so the later check cannot pass on an unwritten
  // output.
  uint8_t h = 0, m = 0, s = 0, day = 0, month = 0, yoc = 0, century = 0, weekday = 9;
  uint16_t year = 0;
  host_.Set(1994, 3, 5, 10, 20, 30);
  ASSERT_TRUE(clock_.ReadClockTime(&h, &m, &s));
  EXPECT_EQ((std::array<int, 3>{h, m, s}), (std::array<int, 3>{10, 20, 30}));
  ASSERT_TRUE(clock_.ReadClockDate(&day, &month, &yoc, &century));
  EXPECT_EQ((std::array<int, 4>{day, month, yoc, century}), (std::array<int, 4>{5, 3, 94, 19}));
  ASSERT_TRUE(clock_.GetDosDate(&day, &weekday, &month, &year));
  EXPECT_EQ(weekday, 6);  // a Saturday; the system clock counts from Sunday
  EXPECT_EQ(year, 1994);
  host_.Set(2000, 1, 1);
  ASSERT_TRUE(clock_.ReadClockDate(&day, &month, &yoc, &century));
  EXPECT_EQ((std::array<int, 2>{yoc, century}), (std::array<int, 2>{0, 20}));
}

TEST_F(ClockTest, AnUnreadableHostClockFailsEveryReadingWithoutWritingIt) {
  host_.SetBroken(true);
  // Five different starting values, so that a write to one of them by a failed reading shows in
  // the comparison below.
  uint8_t a = 1, b = 2, c = 3, d = 4;
  uint16_t y = 5;
  EXPECT_FALSE(clock_.ReadClockTime(&a, &b, &c));
  EXPECT_FALSE(clock_.ReadClockDate(&a, &b, &c, &d));
  EXPECT_FALSE(clock_.GetDosTime(&a, &b, &c));
  EXPECT_FALSE(clock_.GetDosDate(&a, &b, &c, &y));
  EXPECT_EQ((std::array<int, 5>{a, b, c, d, y}), (std::array<int, 5>{1, 2, 3, 4, 5}));
  EXPECT_EQ(clock_.TicksNow(), 0);
  // Both values are valid, but a setter needs the host's time to compute the offset, so the offset
  // stays 0.
  clock_.SetClockTime(8, 0, 0);
  clock_.SetDosDate(1, 1, 2020);
  EXPECT_EQ(clock_.offset_seconds(), 0);
}

TEST_F(ClockTest, SettersMoveTheProgramClockAndNeverTheHost) {
  host_.Set(1994, 3, 5, 10, 0, 0);
  clock_.SetClockTime(8, 30, 15);
  EXPECT_EQ(Shown(), "5.3.1994 08:30:15");
  clock_.SetDosDate(31, 12, 1999);
  EXPECT_EQ(Shown(), "31.12.1999 08:30:15");
  clock_.SetClockDate(1, 2, 5, 20);
  EXPECT_EQ(Shown(), "1.2.2005 08:30:15");
  clock_.SetDosTime(23, 59, 0);
  EXPECT_EQ(Shown(), "1.2.2005 23:59:00");
  // The host's clock stays where it was; the program clock runs on with it.
  EXPECT_EQ(host_.now().year, 1994);
  EXPECT_EQ(host_.now().hour, 10);
  // The host moves on by 90 seconds, so 23:59:00 becomes 00:00:30 and the date turns to 2.2.2005.
  host_.Set(1994, 3, 5, 10, 1, 30);
  EXPECT_EQ(Shown(), "2.2.2005 00:00:30");
  // A time set late in the day stays on the same date.
  clock_.SetClockTime(0, 0, 0);
  EXPECT_EQ(Shown(), "2.2.2005 00:00:00");
  clock_.SetDosDate(29, 2, 2000);  // the host's calendar has this day
  EXPECT_EQ(Shown(), "29.2.2000 00:00:00");
}

// The values lie just outside what is accepted. 1900 is no leap year, as it divides by 100 but not
// by 400, and 10000 fits the 16-bit parameter but exceeds the limit of 9999.
TEST_F(ClockTest, RefusedValuesAreNotTaken) {
  host_.Set(1994, 3, 5, 10, 0, 0);
  struct {
    const char* what;
    void (*set)(ProgramClock&);
  } kCases[] = {
      {"hour 24", [](ProgramClock& clock) { clock.SetClockTime(24, 0, 0); }},
      {"minute 60", [](ProgramClock& clock) { clock.SetClockTime(0, 60, 0); }},
      {"second 60", [](ProgramClock& clock) { clock.SetDosTime(0, 0, 60); }},
      {"month 13", [](ProgramClock& clock) { clock.SetDosDate(5, 13, 1994); }},
      {"month 0", [](ProgramClock& clock) { clock.SetClockDate(5, 0, 94, 19); }},
      {"day 0", [](ProgramClock& clock) { clock.SetClockDate(0, 3, 94, 19); }},
      {"day 32", [](ProgramClock& clock) { clock.SetDosDate(32, 1, 1994); }},
      {"31 April", [](ProgramClock& clock) { clock.SetDosDate(31, 4, 1994); }},
      {"29.2.1995", [](ProgramClock& clock) { clock.SetClockDate(29, 2, 95, 19); }},
      {"29.2.1900", [](ProgramClock& clock) { clock.SetDosDate(29, 2, 1900); }},
      {"year of century 100", [](ProgramClock& clock) { clock.SetClockDate(1, 1, 100, 19); }},
      {"century 100", [](ProgramClock& clock) { clock.SetClockDate(1, 1, 0, 100); }},
      {"year 10000", [](ProgramClock& clock) { clock.SetDosDate(1, 1, 10000); }},
  };
  // The cases share one clock, so a value taken by mistake would upset the later cases too.
  for (const auto& c : kCases) {
    c.set(clock_);
    EXPECT_EQ(Shown(), "5.3.1994 10:00:00") << c.what;
  }
}

// Ticks are rounded down: half a second is 9.10 ticks and counts 9, and 10:00:00 is 36000 *
// 18.2064893 = 655433.6 and counts 655433.
TEST_F(ClockTest, TicksCountFromMidnightOfTheProgramClock) {
  struct {
    int hour, minute, second, nanosecond;
    int32_t ticks;
  } kCases[] = {{0, 0, 0, 0, 0},
                {0, 0, 0, 500000000, 9},
                {0, 0, 1, 0, 18},
                {10, 0, 0, 0, 655433},
                {12, 0, 0, 0, 786520},
                {23, 59, 59, 0, 1573022},
                {23, 59, 59, 999000000, 1573040}};
  for (const auto& c : kCases) {
    host_.Set(1994, 3, 5, c.hour, c.minute, c.second, c.nanosecond);
    EXPECT_EQ(clock_.TicksNow(), c.ticks) << c.hour << ":" << c.minute << ":" << c.second;
  }
  host_.Set(1994, 3, 5, 10, 0, 0);
  // The host stands at 10:00:00 here; 18 shows that the count starts at the program clock's
  // midnight, not the host's.
  clock_.SetClockTime(0, 0, 1);
  EXPECT_EQ(clock_.TicksNow(), 18);
}

TEST_F(ClockTest, SyncDosTimeLeavesTheClockAsItIs) {
  host_.Set(1994, 3, 5, 10, 0, 0);
  clock_.SetClockTime(9, 0, 0);
  // The clock runs an hour behind the host at this point, so a reset of the offset would show
  // 10:00:00.
  SyncDosTime();
  EXPECT_EQ(Shown(), "5.3.1994 09:00:00");
}

}  // namespace
}  // namespace divers
