#include "dates/calendar.h"

#include <cmath>
#include <string>

#include "divers/clock.h"
#include "platform/cp437.h"

namespace dates {
namespace {

// Leap years before year y by the program's rule, for y >= 1; 0 for earlier years.
int64_t LeapCount(int64_t y) { return y >= 1 ? (y - 1) / 4 - (y - 1) / 400 : 0; }

int64_t LeapShift(int64_t month, int64_t year) {
  return month > 2 && IsLeapYear(static_cast<int32_t>(year)) ? 1 : 0;
}

int64_t YearLength(int64_t year) { return IsLeapYear(static_cast<int32_t>(year)) ? 366 : 365; }

}  // namespace

const int32_t kMonthLength[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
const int32_t kDaysBeforeMonth[13] = {0, 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

std::string_view WeekdayName(int weekday) {
  static constexpr std::string_view kNames[7] = {"Montag",  "Dienstag", "Mittwoch", "Donnerstag",
                                                 "Freitag", "Samstag",  "Sonntag"};
  return kNames[weekday];
}

std::string_view MonthName(int month) {
  static const std::string kNames[13] = {
      "",       "Januar",    "Februar", platform::Cp("März"), "April",   "Mai", "Juni", "Juli",
      "August", "September", "Oktober", "November",           "Dezember"};
  return kNames[month];
}

bool IsLeapYear(int32_t year) { return year % 4 == 0 && year % 400 != 0; }

bool IsValidDay(int32_t day, int32_t month, int32_t year) {
  if (month < 1 || month > 12) return false;
  const int32_t length = kMonthLength[month] + (month == 2 && IsLeapYear(year) ? 1 : 0);
  return day >= 0 && day <= length;
}

DayNumber EncodeDate(int32_t day, int32_t month, int32_t year) {
  const int64_t year_base = year >= 1 ? 365 * int64_t{year} + LeapCount(year) : 0;
  // Beyond the 32-bit range the number wraps, as the stored form would.
  return static_cast<DayNumber>(year_base + kDaysBeforeMonth[month] + LeapShift(month, year) + day);
}

void DecodeDayNumber(DayNumber n, int32_t* day, int32_t* month, int32_t* year) {
  if (n == 0) {
    *day = *month = *year = 0;
    return;
  }
  int64_t y = n / 365;
  while (365 * y + LeapCount(y) >= n) --y;
  int64_t r = n - 365 * y - LeapCount(y);
  while (r > YearLength(y)) {
    r -= YearLength(y);
    ++y;
  }
  int m = 1;
  while (m <= 12 && kDaysBeforeMonth[m] + LeapShift(m, y) < r) ++m;
  --m;
  *day = static_cast<int32_t>(r - kDaysBeforeMonth[m] - LeapShift(m, y));
  *month = m;
  *year = static_cast<int32_t>(y);
}

int WeekdayOf(DayNumber n) {
  // (n + 1) mod 7 names the right weekday only from 1.3.1900 to 28.2.2000: the day count's leap
  // rule differs from the calendar's, so after 28.2.2000 it would be one day behind (1.3.2000 was
  // a Wednesday). A date is shown and checked by its weekday in the real calendar instead; a
  // day that calendar lacks (29.2.1900, 29.2.2100) takes the weekday after 28 February.
  if (n <= 0) return static_cast<int>(((int64_t{n} + 1) % 7 + 7) % 7);
  int32_t day, month, year;
  DecodeDayNumber(n, &day, &month, &year);
  int64_t shift = 0;
  if (!divers::IsHostCalendarDay(day, month, year)) {
    day = 28;
    shift = 1;
  }
  const int64_t days = divers::HostCalendarDays(year, month, day) + shift;
  return static_cast<int>(((days + 3) % 7 + 7) % 7);  // 1.1.1970 was a Thursday
}

int32_t RoundHalfEven(double value) {
  if (!std::isfinite(value) || std::fabs(value) >= 9.0e18) return INT32_MIN;
  double whole = std::floor(value);
  const double fraction = value - whole;
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0.0)) whole += 1.0;
  return static_cast<int32_t>(static_cast<int64_t>(whole));
}

void TimeOfTicks(int32_t ticks, uint16_t* hours, uint16_t* minutes, uint16_t* seconds) {
  int32_t s = RoundHalfEven(ticks / divers::kTicksPerSecond);
  const int32_t h = s / 3600;
  s -= 3600 * h;
  const int32_t m = s / 60;
  s -= 60 * m;
  *hours = static_cast<uint16_t>(h);
  *minutes = static_cast<uint16_t>(m);
  *seconds = static_cast<uint16_t>(s);
}

int32_t TicksOfTime(uint16_t hours, uint16_t minutes, uint16_t seconds) {
  const double total = 3600.0 * hours + 60.0 * minutes + seconds;
  return RoundHalfEven(total * divers::kTicksPerSecond);
}

}  // namespace dates
