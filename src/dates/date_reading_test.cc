/*
 * Checks the readers and writers of dates, times and weekdays against tables of typed texts and
 * expected results. The fixture drives a fake host clock that feeds a program clock and a Today,
 * so entries that mean "now" have fixed answers. The tables cover the usual forms, the limits of
 * the ranges, numbers too large for their type and texts of up to 255 characters. One further test
 * writes and rereads a whole range of days, which ties DateText and ReadDate together.
 */
#include "dates/date_reading.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "dates/today.h"
#include "divers/clock.h"
#include "platform/cp437.h"
#include "testing/fake_host_clock.h"

namespace dates {
namespace {

using platform::Cp;

// Starts each test on 5.3.1994 at 10:20:30, the values that the tables expect for an empty entry.
class DateReadingTest : public ::testing::Test {
 protected:
  DateReadingTest() { SetToday(1994, 3, 5); }
  // Setting the clock is not enough for the date: Today has to be refreshed before it shows the
  // new day.
  void SetToday(int year, int month, int day) {
    clock_.Set(year, month, day, 10, 20, 30);
    today_.Refresh();
  }
  // The order of the three members matters. Each is built from the one above it, and members are
  // constructed in the order of their declaration.
  fwtest::FakeHostClock clock_;
  divers::ProgramClock program_clock_{clock_};
  Today today_{program_clock_};
};

// Doubles as the mark for "expect day number 0", both for "-" and for refused texts.
constexpr std::array<int32_t, 3> kNoDate = {0, 0, 0};
constexpr std::array<int32_t, 3> kToday = {5, 3, 1994};

// With a single point the parts are month and year, so "12.5" is December 2005 and gets the day
// 15. "+94" has three characters and therefore stays the year 94. "$E" is read as 14. 4294967301
// is 2^32 + 5 and would pass as day 5 if it wrapped.
TEST_F(DateReadingTest, ReadsDatesTheWayTheyAreTyped) {
  struct {
    std::string text;
    bool ok;
    std::array<int32_t, 3> date;  // day, month, year of the DayNumber; {0, 0, 0} for none
  } kCases[] = {
      {"", true, kToday},
      {"h", true, kToday},
      {"T", true, kToday},
      {"heute", true, kToday},
      {"Today", true, kToday},
      {" H E u t e ", true, kToday},
      {"tOdAy", true, kToday},
      {"   ", true, kToday},
      {"-", true, kNoDate},
      {"14.12.94", true, {14, 12, 1994}},
      {"14.12.1994", true, {14, 12, 1994}},
      {" 14 . 12 . 1994 ", true, {14, 12, 1994}},
      {"14.12.", true, {14, 12, 1994}},
      {"12.5", true, {15, 12, 2005}},
      {"5.3", true, {15, 5, 2003}},
      {"3.1995", true, {15, 3, 1995}},
      {"2.1996", true, {14, 2, 1996}},
      {"2.2000", true, {14, 2, 2000}},
      {"1995", true, {15, 6, 1995}},
      {"0", true, {15, 6, 2000}},
      {"1.1.43", true, {1, 1, 2043}},
      {"1.1.44", true, {1, 1, 2044}},
      {"1.1.45", true, {1, 1, 1945}},
      {"1.1.5", true, {1, 1, 2005}},
      {"1.1.0005", true, {1, 1, 5}},
      {"1.1.005", true, {1, 1, 5}},
      {"1.1.0", true, {1, 1, 2000}},
      {"1.1.0000", true, {1, 1, 0}},
      {"1.1.2500", true, {1, 1, 2500}},
      {"31.12.2500", true, {31, 12, 2500}},
      {"29.2.1900", true, {29, 2, 1900}},
      {"29.2.96", true, {29, 2, 1996}},
      {"$E.3.1994", true, {14, 3, 1994}},
      {"+5.+3.+94", true, {5, 3, 94}},
      {"1.1.2501", false, kNoDate},
      {"29.2.2000", false, kNoDate},
      {"31.4.1994", false, kNoDate},
      {"0.5.1994", false, kNoDate},
      {"5.0.1994", false, kNoDate},
      {"5.13.1994", false, kNoDate},
      {"13.1994", false, kNoDate},
      {"5.3.1994.1", false, kNoDate},
      {"-5.3.1994", false, kNoDate},
      {"5.-3.1994", false, kNoDate},
      {"5.3.-1994", false, kNoDate},
      {"X", false, kNoDate},
      {"3 Wochen", false, kNoDate},
      {"Montag", false, kNoDate},
      {"HEUTE!", false, kNoDate},
      {"--", false, kNoDate},
      {" - ", false, kNoDate},
      {"+", false, kNoDate},
      {".", false, kNoDate},
      {"..", false, kNoDate},
      {"...", false, kNoDate},
      {"14.12..", false, kNoDate},
      {"5..1994", false, kNoDate},
      {"14.", false, kNoDate},
      {".1994", false, kNoDate},
      {"5.3.1994.", false, kNoDate},
      {"5,3,1994", false, kNoDate},
      {"5.3.99999999999", false, kNoDate},
      {"5.3.$FFFFFFFF", false, kNoDate},
      {"$FFFFFFFF", false, kNoDate},
      {"4294967301.3.1994", false, kNoDate},
      {"5.3.199" + Cp("ö"), false, kNoDate},
      {Cp("ä"), false, kNoDate},
      {"\xFF\xFE", false, kNoDate},
      {std::string(40, '1'), false, kNoDate},
      {"1.1." + std::string(36, '0') + "5", true, {1, 1, 5}},
      {std::string(255, '9'), false, kNoDate},
      {std::string(255, ' '), true, kToday},
  };
  for (const auto& c : kCases) {
    // Starts at a value that no case expects, so a reader that leaves the output untouched on
    // failure is noticed.
    DayNumber n = -1;
    EXPECT_EQ(ReadDate(today_, c.text, &n), c.ok) << "«" << c.text << "»";
    // Zeros are not handed to EncodeDate, since they stand for no date at all.
    const DayNumber want = c.date == kNoDate ? 0 : EncodeDate(c.date[0], c.date[1], c.date[2]);
    EXPECT_EQ(n, want) << "«" << c.text << "» gave " << DateText(n).view();
  }
}

// Calls the first step directly, because ReadDate would hide the zeros: it turns the missing day
// of "12.1994" into 15.
TEST_F(DateReadingTest, ReadDatePartsLeavesMissingPartsAtZero) {
  struct {
    const char* text;
    std::array<int32_t, 3> parts;
  } kCases[] = {{"12.1994", {0, 12, 1994}}, {"1994", {0, 0, 1994}},  {"-", {0, 0, 0}},
                {"", {5, 3, 1994}},         {"7.8.9", {7, 8, 2009}}, {"14.12.", {14, 12, 1994}}};
  for (const auto& c : kCases) {
    int32_t d = -1, m = -1, y = -1;
    EXPECT_TRUE(ReadDateParts(today_, c.text, &d, &m, &y)) << c.text;
    EXPECT_EQ((std::array<int32_t, 3>{d, m, y}), c.parts) << c.text;
  }
}

// The pairs sit on both sides of the turning points. In 2024, 73 lies 49 years ahead and stays in
// the century, while 75 is 51 years ahead but 49 back and becomes 1975. In 2000, 51 is nearer as
// 1951, 49 years back, than as 2051.
TEST_F(DateReadingTest, TwoDigitYearsGoToTheNearestCentury) {
  struct {
    int today_year;
    const char* year;
    int32_t want;
  } kCases[] = {
      {1994, "45", 1945},
      {1994, "99", 1999},
      {1994, "44", 2044},
      {1994, "0", 2000},
      {2024, "73", 2073},
      {2024, "75", 1975},
      {2050, "0", 2100},
      {2050, "1", 2001},
      {2000, "51", 1951},
      {2099, "49", 2149},
      {2099, "0", 2100},
      // Exactly 50 years either way within the century: the open tie goes forward as well.
      {2024, "74", 2074},
      {2049, "99", 2099},
      {2010, "60", 2060},
  };
  for (const auto& c : kCases) {
    // The month and day are arbitrary here; the placing looks at the year alone.
    SetToday(c.today_year, 6, 1);
    int32_t d, m, y;
    ASSERT_TRUE(ReadDateParts(today_, std::string("1.1.") + c.year, &d, &m, &y))
        << c.year << " in " << c.today_year;
    EXPECT_EQ(y, c.want) << c.year << " in " << c.today_year;
  }
  // In the first century there is no century before: such a year is refused.
  SetToday(5, 6, 1);
  // With today in the year 5, 90 is 85 years ahead but 15 back, which leads to the year -10. 10 is
  // 5 years ahead and stays 10.
  int32_t d, m, y;
  EXPECT_FALSE(ReadDateParts(today_, "1.1.90", &d, &m, &y));
  EXPECT_TRUE(ReadDateParts(today_, "1.1.10", &d, &m, &y));
  EXPECT_EQ(y, 10);
}

// Day number 1 is the first day of the year 0, so 0 and everything below it are free to mean "no
// date".
TEST_F(DateReadingTest, WritesDatesWithFourDigitYears) {
  struct {
    DayNumber n;
    const char* want;
  } kCases[] = {{0, "-"},
                {-5, "-"},
                {INT32_MIN, "-"},
                {1, "1.1.0000"},
                {EncodeDate(5, 6, 94), "5.6.0094"},
                {EncodeDate(31, 12, 999), "31.12.0999"},
                {EncodeDate(14, 12, 1994), "14.12.1994"},
                {EncodeDate(31, 12, 2500), "31.12.2500"}};
  for (const auto& c : kCases) EXPECT_EQ(DateText(c.n).view(), c.want) << c.n;
  // The year of the largest day number has seven digits, far beyond the four the text is laid out
  // for. What counts here is that the length keeps to the capacity, not what the text says.
  EXPECT_LE(DateText(INT32_MAX).length(), 11);
  int32_t d, m, y;
  divers::CountedString<11> text;
  DecodeDayNumber(EncodeDate(14, 12, 1994), &d, &m, &y, &text);
  EXPECT_EQ(text.view(), "14.12.1994");
  EXPECT_EQ((std::array<int32_t, 3>{d, m, y}), (std::array<int32_t, 3>{14, 12, 1994}));
  DecodeDayNumber(0, &d, &m, &y, &text);
  EXPECT_EQ(text.view(), "-");
}

// Years below 100 survive the round trip because DateText pads them to four digits, which keeps
// ReadDateParts from placing them in a century near today. The day in the fixture therefore has no
// influence on this test.
TEST_F(DateReadingTest, EveryDateFromYear0To2500ReadsBackFromItsText) {
  for (DayNumber n = 1; n <= EncodeDate(31, 12, 2500); ++n) {
    DayNumber back = 0;
    // Asserts instead of expecting, so a broken conversion stops at its first day and does not
    // report several hundred thousand of them.
    ASSERT_TRUE(ReadDate(today_, DateText(n), &back)) << DateText(n).view();
    ASSERT_EQ(back, n) << DateText(n).view();
  }
}

// Minutes and seconds need not have two digits: "1:2" is 1:02. Without the check before the
// narrowing, 65544 would become 65544 - 65536 = 8 and pass as a valid hour.
TEST_F(DateReadingTest, ReadsTimesOfDay) {
  struct {
    std::string text;
    bool ok;
    std::array<int, 3> time;
  } kCases[] = {
      {"8:30", true, {8, 30, 0}},
      {"23:59:59", true, {23, 59, 59}},
      {" 8 : 30 ", true, {8, 30, 0}},
      {"08:05:09", true, {8, 5, 9}},
      {"0:0:0", true, {0, 0, 0}},
      {"+8:+30", true, {8, 30, 0}},
      {"$A:00", true, {10, 0, 0}},
      {"", true, {10, 20, 30}},
      {"   ", true, {10, 20, 30}},
      {"24:00", false, {0, 0, 0}},
      {"12:60", false, {0, 0, 0}},
      {"12:00:60", false, {0, 0, 0}},
      {"8", false, {0, 0, 0}},
      {"8.30", false, {0, 0, 0}},
      {"1:2:3:4", false, {0, 0, 0}},
      {"a:b", false, {0, 0, 0}},
      {"A:B", false, {0, 0, 0}},
      {"8:30:", false, {0, 0, 0}},
      {":30", false, {0, 0, 0}},
      {"8::", false, {0, 0, 0}},
      {"-1:00", false, {0, 0, 0}},
      {"8:30.5", false, {0, 0, 0}},
      {"+:+", false, {0, 0, 0}},
      {"-:-", false, {0, 0, 0}},
      // A value beyond 16 bits must not wrap into a valid hour.
      {"65536:00", false, {0, 0, 0}},
      {"65544:00", false, {0, 0, 0}},
      {"99999999999:00", false, {0, 0, 0}},
      {"$FFFFFFFF:00", false, {0, 0, 0}},
      {"8:3" + Cp("ö"), false, {0, 0, 0}},
      {std::string(40, '1'), false, {0, 0, 0}},
      {std::string(38, '0') + "1:2", true, {1, 2, 0}},
      {std::string(255, ':'), false, {0, 0, 0}},
  };
  for (const auto& c : kCases) {
    // 99 is outside every valid range, so a refused text must be seen to set all three values back
    // to 0.
    uint16_t h = 99, m = 99, s = 99;
    EXPECT_EQ(ReadTime(today_, c.text, &h, &m, &s), c.ok) << "«" << c.text << "»";
    EXPECT_EQ((std::array<int, 3>{h, m, s}), c.time) << "«" << c.text << "»";
  }
  // In the last half second before midnight the current time reads as 24:00:00.
  clock_.Set(1994, 3, 5, 23, 59, 59, 900000000);
  // No refresh is needed, as ReadTime asks the clock at the moment of the call. The limit of 23
  // hours applies to typed parts and not to this path, which is why 24 can come out here although
  // "24:00" is refused.
  uint16_t h, m, s;
  EXPECT_TRUE(ReadTime(today_, "", &h, &m, &s));
  EXPECT_EQ((std::array<int, 3>{h, m, s}), (std::array<int, 3>{24, 0, 0}));
}

// Two letters are enough to tell the seven names apart. The single letters "D", "F" and "S"
// succeed but expect 0, and "montags" fails because it is longer than the name it begins with.
TEST_F(DateReadingTest, ReadsWeekdaysByTheBeginningOfTheirNames) {
  struct {
    std::string text;
    bool ok;
    int weekday;
  } kCases[] = {
      {"Di", true, 1},
      {"Do", true, 3},
      {"mi", true, 2},
      {"So", true, 6},
      {"Sa", true, 5},
      {"Freitag", true, 4},
      {"MONTAG", true, 0},
      {" s o n ", true, 6},
      {"dOnNeRsTaG", true, 3},
      {"D", true, 0},
      {"F", true, 0},
      {"S", true, 0},
      {"", false, 0},
      {"   ", false, 0},
      {"X", false, 0},
      {"montags", false, 0},
      {"Mö", false, 0},
      {Cp("ä"), false, 0},
      {"$1", false, 0},
      {"+", false, 0},
      {"...", false, 0},
      {"1", false, 0},
      {"Montag" + std::string(34, 'x'), false, 0},
      {std::string(255, 'S'), false, 0},
      // Cut to 40 characters after the blanks are gone, a long text can still begin a name.
      {"Fr" + std::string(253, ' '), true, 4},
  };
  for (const auto& c : kCases) {
    // 9 is no weekday, so the 0 expected for refused texts must have been written by the call.
    int weekday = 9;
    EXPECT_EQ(ReadWeekday(c.text, &weekday), c.ok) << "«" << c.text << "»";
    EXPECT_EQ(weekday, c.weekday) << "«" << c.text << "»";
  }
}

// The texts go through Cp because the upper-casing works on the program's own character set, in
// which "ä" has a capital and "ß" has none.
TEST(NormalForm, DropsBlanksAndUpperCasesButKeepsSharpS) {
  EXPECT_EQ(NormalForm(Cp(" nä chs ter ß ")).view(), Cp("NÄCHSTERß"));
}

}  // namespace
}  // namespace dates
