/*
 * Tests for reading deadlines typed as numbers with unit words and for writing day counts back as
 * text. The fixture supplies a fixed Today, needed because an empty entry or a word beginning with
 * "N" takes its standard deadline from there. Tables of cases fix the units, the rounding and the
 * refusals in one direction and both written forms in the other. A final loop joins the two
 * directions by feeding written text to the reader.
 */
#include "dates/deadline.h"

#include <gtest/gtest.h>

#include <string>

#include "dates/today.h"
#include "platform/cp437.h"
#include "testing/fixed_today.h"

namespace dates {
namespace {

using platform::Cp;

// today_ is a reference into fixed_, so the two name one object. GoogleTest builds a new fixture
// for each test, so a standard deadline set by one test does not reach the next.
class DeadlineTest : public ::testing::Test {
 protected:
  fwtest::FixedToday fixed_;
  Today& today_ = fixed_.today;
};

// Halves go to the even neighbour: 1.5 weeks are 10.5 days and give 10, while .5 W is 3.5 days and
// gives 4. With five pairs the last is dropped, so «1T1T1T1T1T» is 4. Near the limit the 32-bit
// float shows: 5883516 years are 2147483340 days, and floats of that size lie 128 apart, so the
// result is 2147483392. One year more rounds to 2147483648, which no longer fits.
TEST_F(DeadlineTest, ReadsNumbersWithUnitWords) {
  struct {
    std::string text;
    bool ok;
    DaySpan want;
  } kCases[] = {
      {"3 Wochen", true, 21},
      {"1 Jahr 2 Monate", true, 425},
      {"2T", true, 2},
      {"1.5 Wochen", true, 10},
      {"2.5 T", true, 2},
      {"3.5 T", true, 4},
      {"-1 Woche", true, -7},
      {"3 Tage -2 Tage", true, 1},
      {"  3   wochen  ", true, 21},
      {"3 WoChEn", true, 21},
      {"1T1T1T1T1T", true, 4},
      {"1 J", true, 365},
      {"1 Jahre", true, 365},
      {"1A", true, 365},
      {"2 anni", true, 730},
      {"1 anno", true, 365},
      {"1Y", true, 365},
      {"1 year", true, 365},
      {"1 years", true, 365},
      {"1 M", true, 30},
      {"1 Mon", true, 30},
      {"1 Monat", true, 30},
      {"1 month", true, 30},
      {"1 W", true, 7},
      {"1 week", true, 7},
      {"1 weeks", true, 7},
      {"1 D", true, 1},
      {"1 day", true, 1},
      {"1 days", true, 1},
      {"1 Tag", true, 1},
      {"1E1 T", true, 10},
      {"1e1t", true, 10},
      {".5 W", true, 4},
      {"3. T", true, 3},
      {"$10 T", true, 10},
      {"0 T", true, 0},
      {"1 Jahr 1 Monat 1 Woche 1 Tag", true, 403},
      {"1 Jahr 1 Monat 1 Woche 1 Tag 1 Jahr", true, 403},
      {"-", true, 0},
      {"", true, 21},
      {"   ", true, 21},
      {"next", true, 21},
      {"Nein", true, 21},
      {"n", true, 21},
      {Cp("nächster"), true, 21},
      {"N 3 Tage", true, 21},
      // Every word that begins with "N" stands for the standard deadline, «nie» too: the
      // reading is defined so, and kept.
      {"nie", true, 21},
      {"niemals", true, 21},
      {std::string(38, '0') + "1T", true, 1},     // 40 characters: no room for the stop mark
      {std::string(38, '0') + "1TXYZ", true, 1},  // cut to 40 characters
      {"5883516 Jahre", true, 2147483392},        // the nearest 32-bit float
      {"-5883516 Jahre", true, -2147483392},
      {"1,5 Wochen", false, 0},
      {"14", false, 0},
      {"3", false, 0},
      {"3 Tage 2", false, 0},
      {"2 Jahren", false, 0},
      {"1 months", false, 0},
      {"Woche", false, 0},
      {"J", false, 0},
      {"3 Tage x", false, 0},
      {Cp("3 Wöchen"), false, 0},
      {Cp("3 Tage ß"), false, 0},
      {"1..5 T", false, 0},
      {"1.5.3T", false, 0},
      {"-T", false, 0},
      {"+-3T", false, 0},
      {"+", false, 0},
      {"3-2T", false, 0},
      {"$FFFFFFFF T", false, 0},
      {"99999999999 T", false, 0},
      {"5883517 Jahre", false, 0},
      {"1E30 T", false, 0},
      {"1E39 T", false, 0},
      {"1E400 T", false, 0},
      {std::string(40, '1'), false, 0},
      {"1" + std::string(39, 'T'), false, 0},
      {std::string(255, 'T'), false, 0},
      {"- ", false, 0},
  };
  for (const auto& c : kCases) {
    // The start value -99 is wanted by no case, so a reader that returned false without setting
    // the span to 0 would be noticed.
    DaySpan span = -99;
    EXPECT_EQ(ReadDeadline(today_, c.text, &span), c.ok) << "«" << c.text << "»";
    EXPECT_EQ(span, c.want) << "«" << c.text << "»";
  }
}

// Both ways of asking for the standard deadline, the empty text and an "N" word, must follow a
// change made after start-up, not the initial 21.
TEST_F(DeadlineTest, TheStandardDeadlineIsTheOneSetLast) {
  today_.SetDefaultDeadline(14);
  DaySpan span = 0;
  EXPECT_TRUE(ReadDeadline(today_, "", &span));
  EXPECT_EQ(span, 14);
  EXPECT_TRUE(ReadDeadline(today_, "NEXT", &span));
  EXPECT_EQ(span, 14);
}

// The full form takes out the largest unit first: 403 is 365 + 30 + 7 + 1. A negative span carries
// its sign on each part, so -10 is -7 and -3. The days-only form uses the singular for 1 but not
// for -1.
TEST_F(DeadlineTest, WritesDeadlinesInYearsMonthsWeeksAndDays) {
  struct {
    DaySpan span;
    const char* full;
    const char* days_only;
  } kCases[] = {
      {21, "3 Wochen", "21 Tage"},    {400, "1 Jahr 1 Monat 5 Tage", "400 Tage"},
      {1, "1 Tag", "1 Tag"},          {8, "1 Woche 1 Tag", "8 Tage"},
      {0, "0 Tage", "0 Tage"},        {-10, "-1 Woche -3 Tage", "-10 Tage"},
      {-1, "-1 Tag", "-1 Tage"},      {2, "2 Tage", "2 Tage"},
      {14, "2 Wochen", "14 Tage"},    {30, "1 Monat", "30 Tage"},
      {60, "2 Monate", "60 Tage"},    {365, "1 Jahr", "365 Tage"},
      {730, "2 Jahre", "730 Tage"},   {403, "1 Jahr 1 Monat 1 Woche 1 Tag", "403 Tage"},
      {-365, "-1 Jahr", "-365 Tage"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(DeadlineText(c.span).view(), c.full) << c.span;
    EXPECT_EQ(DeadlineText(c.span, DeadlineForm::kDaysOnly).view(), c.days_only) << c.span;
  }
  // The lowest span divides into 5883516 years, 10 months, 1 week and 1 day. Written out that
  // takes 41 characters, one more than the result holds, so the last letter of «Tag» is cut off.
  EXPECT_EQ(DeadlineText(INT32_MIN).view(), "-5883516 Jahre -10 Monate -1 Woche -1 Ta");
}

TEST_F(DeadlineTest, EveryWrittenDeadlineReadsBack) {
  // The full form has at most four parts, just as many pairs as the reader takes. ASSERT ends the
  // loop at the first mismatch, which keeps a general failure from printing thousands of messages.
  for (DaySpan span = -20000; span <= 20000; ++span) {
    DaySpan back = 0;
    ASSERT_TRUE(ReadDeadline(today_, DeadlineText(span), &back)) << DeadlineText(span).view();
    ASSERT_EQ(back, span) << DeadlineText(span).view();
  }
}

}  // namespace
}  // namespace dates
