// Today as the date unit keeps it: the date read from the program clock, its text, weekday and
// DayNumber (TodayNumber, the reference of every due-date computation), renewed by Refresh. Also
// the standard deadline that an empty deadline entry stands for, and the unit's start-up. The
// program state holds the one of a run; the date readings and the check are handed it.
#ifndef FRISTWARTE_DATES_TODAY_H_
#define FRISTWARTE_DATES_TODAY_H_

#include <cstdint>

#include "dates/calendar.h"
#include "divers/clock.h"
#include "divers/counted_string.h"
#include "platform/console.h"

namespace dates {

class Today {
 public:
  // The standard deadline until the program sets its own at start-up.
  static constexpr DaySpan kInitialDefaultDeadline = 21;

  // clock: the program clock today is read from; not owned, it outlives this object.
  explicit Today(const divers::ProgramClock& clock) : clock_(&clock) {}
  Today(const Today&) = delete;
  Today& operator=(const Today&) = delete;

  const divers::ProgramClock& clock() const { return *clock_; }

  // The clock's date at the last successful reading; all 0 before the first one.
  uint8_t Day() const { return day_; }
  uint8_t Month() const { return month_; }
  uint8_t YearOfCentury() const { return year_of_century_; }
  uint8_t Century() const { return century_; }
  // Century() * 100 + YearOfCentury().
  int32_t Year() const { return century_ * 100 + year_of_century_; }
  // Today as «5.3.1994» (no leading zeros; "0.0.0" after a first reading that failed).
  const divers::CountedString<11>& Text() const { return text_; }
  // The weekday name of Number().
  const divers::CountedString<11>& Weekday() const { return weekday_; }
  // TodayNumber: today's DayNumber; 0 when Text() is no valid date.
  DayNumber Number() const { return number_; }
  // Whether today is the host's date, as it is unless the program clock was moved to another
  // day. True when the host clock cannot be read: then nothing says otherwise.
  bool IsHostDate() const;

  // RefreshToday: reads the date from the program clock into the four fields (they keep their
  // values when the clock cannot be read), then renews the text, number and weekday from them.
  void Refresh();

  // The standard deadline (DefaultDeadline).
  DaySpan DefaultDeadline() const { return default_deadline_; }
  void SetDefaultDeadline(DaySpan span) { default_deadline_ = span; }

  // The date unit's start-up: its banner line on the console in information mode (info_mode),
  // then Refresh.
  void Start(platform::Console& console, bool info_mode);

 private:
  const divers::ProgramClock* clock_;
  uint8_t day_ = 0;
  uint8_t month_ = 0;
  uint8_t year_of_century_ = 0;
  uint8_t century_ = 0;
  divers::CountedString<11> text_;
  divers::CountedString<11> weekday_;
  DayNumber number_ = 0;
  DaySpan default_deadline_ = kInitialDefaultDeadline;
};

}  // namespace dates

#endif  // FRISTWARTE_DATES_TODAY_H_
