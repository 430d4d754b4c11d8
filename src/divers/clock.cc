/*
 * Keeps the program's time as the host's local time plus an offset in whole seconds. Each reading
 * fetches the host's time, turns it into seconds since 1.1.1970, adds the offset and turns the sum
 * back into a date and time of day. Each setting checks its values, reads the clock for the half
 * it keeps and then computes the offset anew. A failed host reading ends either path before
 * anything is written.
 */
#include "divers/clock.h"

#include <cmath>

namespace divers {
namespace {

// Counts years from 1 March, so that a leap day is the last day of its year, and in eras of 400
// years or 146097 days. For 1.1.1970 the year becomes 1969, in era 4 with day of era 135080; 4 *
// 146097 + 135080 - 719468 gives 0.
int64_t DaysFromCivil(int64_t year, int month, int day) {
  year -= month <= 2 ? 1 : 0;
  // Division truncates towards zero, so a negative year is shifted by 399 first: year -1 must fall
  // in era -1, not 0.
  const int64_t era = (year >= 0 ? year : year - 399) / 400;
  const int64_t year_of_era = year - era * 400;
  const int64_t day_of_year = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const int64_t day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  return era * 146097 + day_of_era - 719468;
}

void CivilFromDays(int64_t days, platform::CivilTime* out) {
  days += 719468;
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const int64_t day_of_era = days - era * 146097;
  // Takes out the leap days before dividing by 365; otherwise the last day of an era, 146096,
  // would come out as year 400 instead of 399.
  const int64_t year_of_era =
      (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const int64_t day_of_year =
      day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  const int64_t mp = (5 * day_of_year + 2) / 153;
  out->day = static_cast<int32_t>(day_of_year - (153 * mp + 2) / 5 + 1);
  out->month = static_cast<int32_t>(mp < 10 ? mp + 3 : mp - 9);
  out->year = static_cast<int32_t>(year_of_era + era * 400 + (out->month <= 2 ? 1 : 0));
}

bool IsGregorianLeap(int64_t year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

bool IsHostDay(int day, int month, int64_t year) {
  static constexpr int kLength[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month is checked first because it indexes the table below.
  if (month < 1 || month > 12 || day < 1) return false;
  const int length = kLength[month - 1] + (month == 2 && IsGregorianLeap(year) ? 1 : 0);
  return day <= length;
}

int64_t SecondsOf(const platform::CivilTime& t) {
  return DaysFromCivil(t.year, t.month, t.day) * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
}

}  // namespace

// The host's time in seconds and the program clock's time; false when the host cannot be read.
bool ProgramClock::Now(int64_t* host_seconds, platform::CivilTime* program) const {
  platform::CivilTime host;
  if (!host_->LocalNow(&host)) return false;
  *host_seconds = SecondsOf(host);
  const int64_t seconds = *host_seconds + offset_seconds_;
  // Rounds down also before 1970: -1 second gives day -1 and 86399 seconds of the day, thus
  // 23:59:59 on 31.12.1969.
  const int64_t days = seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
  const int64_t of_day = seconds - days * 86400;
  CivilFromDays(days, program);
  program->hour = static_cast<int32_t>(of_day / 3600);
  program->minute = static_cast<int32_t>(of_day / 60 % 60);
  program->second = static_cast<int32_t>(of_day % 60);
  // The offset has no fraction, so the host's nanoseconds hold for this clock too.
  program->nanosecond = host.nanosecond;
  return true;
}

// Moves the offset so that the program clock shows the given date and time of day now.
void ProgramClock::ShowFromNow(int64_t host_seconds, int64_t year, int month, int day,
                               int64_t second_of_day) {
  // Replaces the old offset instead of adding to it. With the host at 10:00:00, showing 08:30:15
  // of the same day gives -5385.
  offset_seconds_ = DaysFromCivil(year, month, day) * 86400 + second_of_day - host_seconds;
}

void ProgramClock::SetTime(uint8_t hours, uint8_t minutes, uint8_t seconds) {
  if (hours > 23 || minutes > 59 || seconds > 59) return;
  int64_t host_seconds;
  platform::CivilTime now;
  if (!Now(&host_seconds, &now)) return;
  // The date comes from the program clock, not the host, so an earlier SetDate survives.
  ShowFromNow(host_seconds, now.year, now.month, now.day, hours * 3600 + minutes * 60 + seconds);
}

void ProgramClock::SetDate(uint8_t day, uint8_t month, int64_t year) {
  if (year < 0 || year > 9999 || !IsHostDay(day, month, year)) return;
  int64_t host_seconds;
  platform::CivilTime now;
  if (!Now(&host_seconds, &now)) return;
  ShowFromNow(host_seconds, year, month, day, now.hour * 3600 + now.minute * 60 + now.second);
}

bool ProgramClock::Read(platform::CivilTime* out) const {
  int64_t host_seconds;
  return Now(&host_seconds, out);
}

int32_t ProgramClock::TicksNow() const {
  platform::CivilTime now;
  if (!Read(&now)) return 0;
  const double seconds = now.hour * 3600.0 + now.minute * 60.0 + now.second + now.nanosecond / 1e9;
  return static_cast<int32_t>(std::floor(seconds * kTicksPerSecond));
}

bool ProgramClock::ReadClockTime(uint8_t* hours, uint8_t* minutes, uint8_t* seconds) const {
  platform::CivilTime now;
  if (!Read(&now)) return false;
  *hours = static_cast<uint8_t>(now.hour);
  *minutes = static_cast<uint8_t>(now.minute);
  *seconds = static_cast<uint8_t>(now.second);
  return true;
}

bool ProgramClock::ReadClockDate(uint8_t* day, uint8_t* month, uint8_t* year_of_century,
                                 uint8_t* century) const {
  platform::CivilTime now;
  if (!Read(&now) || now.year < 0 || now.year > 9999) return false;
  *day = static_cast<uint8_t>(now.day);
  *month = static_cast<uint8_t>(now.month);
  *year_of_century = static_cast<uint8_t>(now.year % 100);
  *century = static_cast<uint8_t>(now.year / 100);
  return true;
}

void ProgramClock::SetClockTime(uint8_t hours, uint8_t minutes, uint8_t seconds) {
  SetTime(hours, minutes, seconds);
}

void ProgramClock::SetClockDate(uint8_t day, uint8_t month, uint8_t year_of_century,
                                uint8_t century) {
  // Without this check 19 and 100 would pass as the year 2000.
  if (year_of_century > 99 || century > 99) return;
  SetDate(day, month, century * 100 + year_of_century);
}

bool ProgramClock::GetDosTime(uint8_t* hours, uint8_t* minutes, uint8_t* seconds) const {
  return ReadClockTime(hours, minutes, seconds);
}

void ProgramClock::SetDosTime(uint8_t hours, uint8_t minutes, uint8_t seconds) {
  SetTime(hours, minutes, seconds);
}

bool ProgramClock::GetDosDate(uint8_t* day, uint8_t* weekday, uint8_t* month,
                              uint16_t* year) const {
  platform::CivilTime now;
  if (!Read(&now) || now.year < 0 || now.year > 65535) return false;
  // The weekday comes from this day count: 5.3.1994 is day 8829, and (8829 + 4) % 7 is 6, a
  // Saturday. The second modulo below keeps dates before 1970 from giving a negative weekday.
  const int64_t days = DaysFromCivil(now.year, now.month, now.day);
  *day = static_cast<uint8_t>(now.day);
  *weekday = static_cast<uint8_t>(((days + 4) % 7 + 7) % 7);  // 1.1.1970 was a Thursday
  *month = static_cast<uint8_t>(now.month);
  *year = static_cast<uint16_t>(now.year);
  return true;
}

void ProgramClock::SetDosDate(uint8_t day, uint8_t month, uint16_t year) {
  SetDate(day, month, year);
}

int64_t HostCalendarDays(int64_t year, int month, int day) {
  return DaysFromCivil(year, month, day);
}

bool IsHostCalendarDay(int day, int month, int64_t year) { return IsHostDay(day, month, year); }

// 0x59 gives 5 * 10 + 9 = 59. The nibbles are not checked, so 0x1A gives 20.
uint8_t FromBcd(uint8_t bcd) { return static_cast<uint8_t>((bcd >> 4) * 10 + (bcd & 0x0F)); }

uint8_t ToBcd(uint8_t value) { return static_cast<uint8_t>(((value / 10) << 4) | (value % 10)); }

void SyncDosTime() {}

}  // namespace divers
