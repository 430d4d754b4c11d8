/*
 * Tests for the combined reading of an entry as date, deadline or time. The fixture stops the
 * clock at noon on 5.3.1994, so that today, the current time and each expected day number are
 * known. One table goes through the combinations of allowed and default kinds, the other through
 * the limits of the calendar. In both, the kind returned and the value are checked separately.
 */
#include "dates/entry.h"

#include <gtest/gtest.h>

#include <string>

#include "dates/calendar.h"
#include "dates/today.h"
#include "divers/clock.h"
#include "testing/fake_host_clock.h"

namespace dates {
namespace {

// The members depend on one another in the order of declaration: the program clock reads the fake
// host clock, and today_ reads the program clock. Changing the order would hand a constructor an
// object that does not exist yet.
class EntryTest : public ::testing::Test {
 protected:
  EntryTest() {
    clock_.Set(1994, 3, 5, 12, 0, 0);
    // Today has all its parts at 0 until the first Refresh, so this must come after the clock is
    // set.
    today_.Refresh();
  }
  fwtest::FakeHostClock clock_;
  divers::ProgramClock program_clock_{clock_};
  Today today_{program_clock_};
};

TEST_F(EntryTest, TakesTheFirstAllowedKindThatFits) {
  const int32_t today = EncodeDate(5, 3, 1994);
  // The kinds are given as bit sums: 3 is date or deadline, 5 is date or time, 7 is all three. As
  // soon as the time bit is in, a good date such as «14.12.1994» is refused. «12.5» is read as
  // month and year: December, year 5, which is 2005 seen from 1994, with the missing day set to
  // 15.
  struct {
    std::string text;
    EntryKind allowed, default_kind;
    EntryKind kind;
    int32_t value;
  } kCases[] = {
      {"", 2, 2, kDeadlineEntry, 21},
      {"-", 2, 2, kDeadlineEntry, 0},
      {"3 Wochen", 2, 2, kDeadlineEntry, 21},
      {"14.12.1994", 2, 2, kNoEntry, 0},
      {"12:00", 4, 4, kTimeEntry, TicksOfTime(12, 0, 0)},
      {"", 4, 4, kTimeEntry, TicksOfTime(12, 0, 0)},
      {"x", 4, 4, kNoEntry, 0},
      {"14.12.1994", 4, 4, kNoEntry, 0},
      {"14.12.1994", 5, 1, kNoEntry, 0},
      {"14.12.94", 3, 1, kDateEntry, EncodeDate(14, 12, 1994)},
      {"3 Wochen", 3, 1, kDeadlineEntry, 21},
      {"next", 3, 1, kDeadlineEntry, 21},
      {"nie", 3, 1, kDeadlineEntry, 21},
      {"12.5", 3, 1, kDateEntry, EncodeDate(15, 12, 2005)},
      {"", 3, 1, kDateEntry, today},
      {"-", 3, 1, kDateEntry, 0},
      {"", 3, 2, kDeadlineEntry, 21},
      {"-", 3, 2, kDeadlineEntry, 0},
      {"14.12.94", 3, 2, kDateEntry, EncodeDate(14, 12, 1994)},
      {"", 1, 2, kDateEntry, today},
      {"3 Wochen", 1, 1, kNoEntry, 0},
      {"x", 3, 1, kNoEntry, 0},
      {"14.12.94", 0, 0, kNoEntry, 0},
      // Length limits count blanks: 12 characters are no date, 41 no deadline.
      {" 14.12.1994 ", 1, 1, kNoEntry, 0},
      {" 14.12.1994 ", 3, 1, kNoEntry, 0},
      {"3 Wochen" + std::string(32, ' '), 2, 1, kDeadlineEntry, 21},
      {"3 Wochen" + std::string(33, ' '), 2, 1, kNoEntry, 0},
      {std::string(255, 'x'), 7, 1, kNoEntry, 0},
  };
  for (const auto& c : kCases) {
    // -99 differs from every expected value, so the cases that want 0 also prove that a refusal
    // writes the value.
    int32_t value = -99;
    EXPECT_EQ(ReadEntry(today_, c.text, c.allowed, c.default_kind, &value), c.kind)
        << "«" << c.text << "» allowed " << int{c.allowed};
    EXPECT_EQ(value, c.value) << "«" << c.text << "» allowed " << int{c.allowed};
  }
}

// A deadline counts from today: one that leads past 31.12.2500 or before 1.1.0, the calendar's
// range, is no deadline, whatever kinds the line takes; dates keep their own limit (a year of
// more than two digits at most 2500).
TEST_F(EntryTest, ADeadlineThatLeadsOutOfTheCalendarIsRefused) {
  const int32_t today = EncodeDate(5, 3, 1994);
  // The limits are computed from today, so each pair of cases differs by one day: the last day is
  // reached, the day after is refused, and likewise at the first day. «5883516 Jahre» does read as
  // a deadline, but adding today to it exceeds 32 bits, so the range check needs a wider sum. «500
  // Jahre» is 182500 days and still ends before 2500.
  struct {
    std::string text;
    EntryKind allowed, default_kind;
    EntryKind kind;
    int32_t value;
  } kCases[] = {
      {"99999 Jahre", 3, 1, kNoEntry, 0},
      {"99999 Jahre", 3, 2, kNoEntry, 0},
      {"99999 Jahre", 2, 2, kNoEntry, 0},
      {"5883516 Jahre", 2, 2, kNoEntry, 0},
      {"-2000 Jahre", 3, 2, kNoEntry, 0},
      {"-99999 Jahre", 2, 2, kNoEntry, 0},
      {"1000 Jahre", 3, 2, kNoEntry, 0},
      // Up to the last day and back to the first.
      {std::to_string(kLastDay - today) + " Tage", 3, 2, kDeadlineEntry, kLastDay - today},
      {std::to_string(kLastDay - today + 1) + " Tage", 3, 2, kNoEntry, 0},
      {std::to_string(kFirstDay - today) + " Tage", 2, 2, kDeadlineEntry, kFirstDay - today},
      {std::to_string(kFirstDay - today - 1) + " Tage", 2, 2, kNoEntry, 0},
      {"500 Jahre", 3, 2, kDeadlineEntry, 500 * 365},
      {"31.12.2500", 3, 1, kDateEntry, kLastDay},
      {"1.1.2501", 3, 1, kNoEntry, 0},
      {"1.1.0000", 3, 1, kDateEntry, kFirstDay},
      {"99999", 3, 1, kNoEntry, 0},
  };
  for (const auto& c : kCases) {
    int32_t value = -99;
    EXPECT_EQ(ReadEntry(today_, c.text, c.allowed, c.default_kind, &value), c.kind)
        << "«" << c.text << "» allowed " << int{c.allowed};
    EXPECT_EQ(value, c.value) << "«" << c.text << "» allowed " << int{c.allowed};
  }
  // Ties the two constants to calendar dates, since the cases above would shift along with them if
  // they were changed.
  EXPECT_EQ(kLastDay, EncodeDate(31, 12, 2500));
  EXPECT_EQ(kFirstDay, EncodeDate(1, 1, 0));
}

}  // namespace
}  // namespace dates
