/*
 * Checks the day count, the weekdays, the rounding and the tick conversion against tables of
 * cases, then walks long runs of days and the seconds of a whole day. Many date cases sit around
 * 1900, 2000 and 2100, where the count's leap rule and the real calendar differ. Day numbers are
 * written out as literals, so a changed count fails even if encoding and decoding still agree.
 */
#include "dates/calendar.h"

#include <gtest/gtest.h>

#include <array>

#include "platform/cp437.h"

namespace dates {
namespace {

TEST(Calendar, LeapYearsFollowTheProgramsOwnRule) {
  // Years divisible by 400 have no leap day here, other centuries do. For -4 the remainders are 0
  // and -4, so it counts as a leap year.
  struct {
    int32_t year;
    bool leap;
  } kCases[] = {{1996, true}, {1900, true}, {2100, true}, {2000, false}, {1995, false},
                {0, false},   {400, false}, {4, true},    {2400, false}, {-4, true}};
  for (const auto& c : kCases) EXPECT_EQ(IsLeapYear(c.year), c.leap) << c.year;
  struct {
    int32_t day, month, year;
    bool valid;
  } kDays[] = {{29, 2, 1900, true},  {29, 2, 2000, false}, {28, 2, 2000, true},
               {29, 2, 1996, true},  {30, 2, 1996, false}, {31, 4, 1994, false},
               {30, 4, 1994, true},  {31, 12, 1994, true}, {0, 5, 1994, true},
               {-1, 5, 1994, false}, {1, 13, 1994, false}, {1, 0, 1994, false}};
  for (const auto& c : kDays) {
    EXPECT_EQ(IsValidDay(c.day, c.month, c.year), c.valid)
        << c.day << "." << c.month << "." << c.year;
  }
}

TEST(Calendar, EncodesAndDecodesTheEdgesOfTheCount) {
  // For example, 1.1.1994 is 365 * 1994 = 727810, plus 498 - 4 = 494 leap days before that year,
  // plus 1: 728305.
  struct {
    int32_t day, month, year;
    DayNumber n;
  } kCases[] = {{1, 1, 0, 1},         {31, 12, 0, 365},      {1, 1, 1, 366},
                {1, 1, 1994, 728305}, {29, 2, 1900, 694030}, {1, 3, 1900, 694031},
                {1, 3, 2000, 730555}, {28, 2, 2000, 730554}, {31, 12, 1999, 730495}};
  for (const auto& c : kCases) {
    EXPECT_EQ(EncodeDate(c.day, c.month, c.year), c.n) << c.day << "." << c.month << "." << c.year;
    int32_t d, m, y;
    DecodeDayNumber(c.n, &d, &m, &y);
    EXPECT_EQ((std::array<int32_t, 3>{d, m, y}), (std::array<int32_t, 3>{c.day, c.month, c.year}));
  }
  // Starting from 9 shows that the call itself writes the zeros.
  int32_t d = 9, m = 9, y = 9;
  DecodeDayNumber(0, &d, &m, &y);
  EXPECT_EQ((std::array<int32_t, 3>{d, m, y}), (std::array<int32_t, 3>{0, 0, 0}));
  DecodeDayNumber(EncodeDate(28, 2, 2000) + 1, &d, &m, &y);
  EXPECT_EQ((std::array<int32_t, 3>{d, m, y}), (std::array<int32_t, 3>{1, 3, 2000}));
  DecodeDayNumber(EncodeDate(31, 12, 1999) + 1, &d, &m, &y);
  EXPECT_EQ((std::array<int32_t, 3>{d, m, y}), (std::array<int32_t, 3>{1, 1, 2000}));
}

TEST(Calendar, EveryDateFromYear0To2500HasTheNextNumberAndDecodesBack) {
  // A running count kept apart from EncodeDate, so a gap or a repeated number at the end of a
  // month or year shows. After the loops it stands one past the last day.
  DayNumber expected = 1;
  for (int32_t year = 0; year <= 2500; ++year) {
    for (int32_t month = 1; month <= 12; ++month) {
      const int32_t length = kMonthLength[month] + (month == 2 && IsLeapYear(year) ? 1 : 0);
      for (int32_t day = 1; day <= length; ++day) {
        const DayNumber n = EncodeDate(day, month, year);
        ASSERT_EQ(n, expected) << day << "." << month << "." << year;
        int32_t d, m, y;
        DecodeDayNumber(n, &d, &m, &y);
        ASSERT_TRUE(d == day && m == month && y == year) << day << "." << month << "." << year;
        ++expected;
      }
    }
  }
  EXPECT_EQ(expected - 1, EncodeDate(31, 12, 2500));
}

TEST(Calendar, WeekdaysAreThoseOfTheRealCalendar) {
  // 29.2.1900 exists in the count alone and takes the weekday after 28.2.1900, so it shares 3 with
  // 1.3.1900. Numbers up to 0 are no dates: -2 gives (-2 + 1) mod 7 = -1, taken up to 6.
  struct {
    DayNumber n;
    int weekday;
  } kCases[] = {{EncodeDate(1, 1, 1994), 5},
                {EncodeDate(14, 12, 1994), 2},
                {EncodeDate(5, 3, 1994), 5},
                {EncodeDate(1, 3, 1900), 3},
                {EncodeDate(28, 2, 1900), 2},
                {EncodeDate(29, 2, 1900), 3},
                {EncodeDate(28, 2, 2000), 0},
                {EncodeDate(1, 3, 2000), 2},
                {EncodeDate(1, 1, 2024), 0},
                {EncodeDate(29, 2, 2024), 3},
                {EncodeDate(31, 12, 2024), 1},
                {EncodeDate(1, 3, 2100), 0},
                {EncodeDate(31, 12, 2500), 4},
                {EncodeDate(1, 1, 1), 0},
                {0, 1},
                {-1, 0},
                {-2, 6},
                {INT32_MIN, 6},
                {INT32_MAX, WeekdayOf(INT32_MAX)}};
  for (const auto& c : kCases) EXPECT_EQ(WeekdayOf(c.n), c.weekday) << c.n;
  // Within the range where the day count agrees with the calendar it is (n + 1) mod 7, and from
  // one day to the next the weekday moves on by one, except across a day that only one of the two
  // has (29 February of 1900 or 2100 in the count, of 2000 in the calendar).
  for (DayNumber n = EncodeDate(1, 3, 1900); n <= EncodeDate(28, 2, 2000); ++n) {
    ASSERT_EQ(WeekdayOf(n), (n + 1) % 7) << n;
  }
  for (DayNumber n = 1; n < EncodeDate(31, 12, 2500); ++n) {
    int32_t d, m, y;
    DecodeDayNumber(n, &d, &m, &y);
    int step = 1;
    // 29.2.1900 and 1.3.1900 are both 3, hence step 0. From 28.2.2000 (0) the next number is
    // already 1.3.2000 (2), hence step 2.
    if (d == 29 && m == 2 && y % 100 == 0) step = 0;
    if (d == 28 && m == 2 && y % 400 == 0) step = 2;
    ASSERT_EQ(WeekdayOf(n + 1), (WeekdayOf(n) + step) % 7) << d << "." << m << "." << y;
  }
  EXPECT_EQ(WeekdayName(5), "Samstag");
  EXPECT_EQ(WeekdayName(0), "Montag");
  EXPECT_EQ(WeekdayName(6), "Sonntag");
  EXPECT_EQ(MonthName(3), platform::Cp("März"));
  EXPECT_EQ(MonthName(12), "Dezember");
}

TEST(Calendar, RoundsHalvesToTheEvenNeighbour) {
  // -0.5 has the odd floor -1 and goes up to 0; -1.5 has the even floor -2 and stays there. The
  // last two rows are the ends of the 32-bit range.
  struct {
    double value;
    int32_t want;
  } kCases[] = {{0.5, 0},
                {1.5, 2},
                {2.5, 2},
                {-0.5, 0},
                {-1.5, -2},
                {-2.5, -2},
                {2.4999, 2},
                {2.5001, 3},
                {10.5, 10},
                {-7.0, -7},
                {2147483647.0, 2147483647},
                {-2147483648.0, INT32_MIN}};
  for (const auto& c : kCases) EXPECT_EQ(RoundHalfEven(c.value), c.want) << c.value;
}

TEST(Calendar, ConvertsTimesOfDayAndTicks) {
  // 9 ticks are about 0.494 seconds and round to 0, 10 are about 0.549 and round to 1. Likewise
  // 1573031 is just under 86399.5 seconds and 1573032 just over, so the latter gives 24:00:00.
  struct {
    int32_t ticks;
    std::array<int, 3> time;
  } kTimes[] = {{0, {0, 0, 0}},        {9, {0, 0, 0}},        {10, {0, 0, 1}},
                {18, {0, 0, 1}},       {65543, {1, 0, 0}},    {1573031, {23, 59, 59}},
                {1573032, {24, 0, 0}}, {1573040, {24, 0, 0}}, {786520, {12, 0, 0}}};
  for (const auto& c : kTimes) {
    uint16_t h, m, s;
    TimeOfTicks(c.ticks, &h, &m, &s);
    EXPECT_EQ((std::array<int, 3>{h, m, s}), c.time) << c.ticks;
  }
  struct {
    uint16_t h, m, s;
    int32_t ticks;
  } kTicks[] = {{1, 0, 0, 65543},   {0, 0, 1, 18},         {0, 0, 0, 0},
                {12, 0, 0, 786520}, {23, 59, 59, 1573022}, {24, 0, 0, 1573041}};
  for (const auto& c : kTicks) EXPECT_EQ(TicksOfTime(c.h, c.m, c.s), c.ticks);
  // Every second of the day survives the way to ticks and back.
  for (int second = 0; second < 86400; ++second) {
    uint16_t h, m, s;
    TimeOfTicks(TicksOfTime(second / 3600, second / 60 % 60, second % 60), &h, &m, &s);
    // Rounding to a whole tick moves the time by at most half a tick, about 0.027 seconds, too
    // little to reach another second.
    ASSERT_EQ(h * 3600 + m * 60 + s, second);
  }
}

}  // namespace
}  // namespace dates
