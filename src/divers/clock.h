// The program clock: the host's local time plus an offset. It stands for all three clocks the
// program was built around (the battery-backed real-time clock, the system clock and the timer
// tick count since midnight): every operation of ProgramClock reads or moves this one clock.
// Setting it moves only the offset; the host's clock is never changed. The program state holds
// the one of a run, built on the host's clock.
#ifndef FRISTWARTE_DIVERS_CLOCK_H_
#define FRISTWARTE_DIVERS_CLOCK_H_

#include <cstdint>

#include "platform/host_clock.h"

namespace divers {

// Timer ticks per second of the tick count.
inline constexpr double kTicksPerSecond = 18.2064893;

class ProgramClock {
 public:
  // host: the host's clock, not owned; it outlives this clock.
  explicit ProgramClock(platform::HostClock& host) : host_(&host) {}
  ProgramClock(const ProgramClock&) = delete;
  ProgramClock& operator=(const ProgramClock&) = delete;

  // The offset against the host, in seconds; 0 at start.
  int64_t offset_seconds() const { return offset_seconds_; }

  // The current local time; false (and *out untouched) when the host clock cannot be read.
  bool Read(platform::CivilTime* out) const;
  // The host's own time, without the offset; fails like Read.
  bool ReadHost(platform::CivilTime* out) const { return host_->LocalNow(out); }

  // The tick count since midnight: the seconds since local midnight on this clock times
  // 18.2064893, rounded down. 0 when the host clock cannot be read.
  int32_t TicksNow() const;

  // The time and the date as the real-time clock gave them. Fail when the host clock cannot be
  // read, and the date also when the clock has been moved beyond the year 9999 that the
  // century byte can hold; the outputs are then not written.
  bool ReadClockTime(uint8_t* hours, uint8_t* minutes, uint8_t* seconds) const;
  bool ReadClockDate(uint8_t* day, uint8_t* month, uint8_t* year_of_century,
                     uint8_t* century) const;

  // Move the clock so that it shows the given time of day (same date) or date (same time of
  // day) from now on. An hour above 23, a minute or second above 59, a month outside 1 to 12, a
  // day the month lacks (in the calendar of the host's clock), a year of the century or a
  // century above 99 are not taken; nothing is reported.
  void SetClockTime(uint8_t hours, uint8_t minutes, uint8_t seconds);
  void SetClockDate(uint8_t day, uint8_t month, uint8_t year_of_century, uint8_t century);

  // The same clock in the system clock's terms: the weekday counts 0 for Sunday, the year is
  // the full year. The readers fail like ReadClockTime; SetDosDate takes years 0 to 9999.
  bool GetDosTime(uint8_t* hours, uint8_t* minutes, uint8_t* seconds) const;
  void SetDosTime(uint8_t hours, uint8_t minutes, uint8_t seconds);
  bool GetDosDate(uint8_t* day, uint8_t* weekday, uint8_t* month, uint16_t* year) const;
  void SetDosDate(uint8_t day, uint8_t month, uint16_t year);

 private:
  bool Now(int64_t* host_seconds, platform::CivilTime* program) const;
  void ShowFromNow(int64_t host_seconds, int64_t year, int month, int day, int64_t second_of_day);
  void SetTime(uint8_t hours, uint8_t minutes, uint8_t seconds);
  void SetDate(uint8_t day, uint8_t month, int64_t year);

  platform::HostClock* host_;
  int64_t offset_seconds_ = 0;
};

// The host's calendar (the Gregorian one, also before its introduction): the number of days
// from 1 January 1970 to the date (negative before), and whether a date exists in it.
int64_t HostCalendarDays(int64_t year, int month, int day);
bool IsHostCalendarDay(int day, int month, int64_t year);

// Packed BCD (tens in the high nibble) to binary and back.
uint8_t FromBcd(uint8_t bcd);
uint8_t ToBcd(uint8_t value);

// Aligns the system clock with the real-time clock. Both are the program clock here, so it
// returns at once.
void SyncDosTime();

}  // namespace divers

#endif  // FRISTWARTE_DIVERS_CLOCK_H_
