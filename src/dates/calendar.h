// The program's calendar: a date is a DayNumber, a whole count of days with 1 January of year 0
// as day 1, and a deadline or distance is a DaySpan of days. The count has its own leap rule
// (1900 and 2100 are leap years, 2000 is not); it is stored in every customer and settings file,
// so it must stay exactly as it is. Also the conversion between a time of day and timer ticks.
#ifndef FRISTWARTE_DATES_CALENDAR_H_
#define FRISTWARTE_DATES_CALENDAR_H_

#include <cstdint>
#include <string_view>

namespace dates {

// 0 means "no date".
using DayNumber = int32_t;
using DaySpan = int32_t;

// The calendar's range: the readings take no year above 2500, so the dates of the program run
// from 1.1.0 (day 1) to 31.12.2500; a deadline that would lead beyond them is refused.
inline constexpr DayNumber kFirstDay = 1;
inline constexpr DayNumber kLastDay = 913484;  // 31.12.2500
// Whether n is a date of the calendar's range (not 0, not negative, not past 31.12.2500).
inline bool InCalendar(int64_t n) { return n >= kFirstDay && n <= kLastDay; }

// Days of each month, index 1 to 12 (index 0 unused); February has one more in a leap year.
extern const int32_t kMonthLength[13];
// Days of the months before month m in a year that is not a leap year, index 1 to 12.
extern const int32_t kDaysBeforeMonth[13];

// Weekday 0 is "Montag"; each name fits a text of capacity 11.
std::string_view WeekdayName(int weekday);  // REQUIRES: 0 <= weekday <= 6
// Month 1 is "Januar" (CP437). REQUIRES: 1 <= month <= 12.
std::string_view MonthName(int month);

// True when year mod 4 = 0 and year mod 400 != 0.
bool IsLeapYear(int32_t year);

// True when 0 <= day <= the month's length (February 29 in a leap year); a day of 0 passes. False
// for a month outside 1 to 12, which the readers refuse before they ask.
bool IsValidDay(int32_t day, int32_t month, int32_t year);

// The DayNumber of a date; no check of its own (1.1.0 is 1, 1.1.1 is 366).
// REQUIRES: 1 <= month <= 12.
DayNumber EncodeDate(int32_t day, int32_t month, int32_t year);

// The day, month and year of a DayNumber; all 0 for 0. Gives back the parts of every valid date
// of year 0 or later that EncodeDate was given.
void DecodeDayNumber(DayNumber n, int32_t* day, int32_t* month, int32_t* year);

// The weekday, 0 ("Montag") to 6, of the date n stands for, as the real calendar has it
// (1.1.1994 is 5, "Samstag"; 1.3.2000 is 2, "Mittwoch"). For 0 and negative numbers, which are no
// dates, it is (n + 1) mod 7 taken into 0 to 6, so that 0 gives 1 ("Dienstag").
int WeekdayOf(DayNumber n);

// The time of day of a tick count since midnight: seconds := ticks / 18.2064893 rounded to the
// nearest whole number, halves to the even neighbour. A count within the last half second
// before midnight gives 24:00:00.
void TimeOfTicks(int32_t ticks, uint16_t* hours, uint16_t* minutes, uint16_t* seconds);

// The tick count of a time of day, rounded the same way.
int32_t TicksOfTime(uint16_t hours, uint16_t minutes, uint16_t seconds);

// Rounds to the nearest whole number, halves to the even neighbour. Beyond the 32-bit range the
// result wraps around; a value that is not finite gives INT32_MIN. Callers that can meet such
// values check the range first.
int32_t RoundHalfEven(double value);

}  // namespace dates

#endif  // FRISTWARTE_DATES_CALENDAR_H_
