// Today as the date unit keeps it, program-wide: the date read from the clock, its text, weekday
// and DayNumber (the reference of every due-date computation), refreshed by RefreshToday. Also
// the standard deadline that an empty deadline entry stands for, and the unit's start-up.
#ifndef FRISTWARTE_DATES_TODAY_H_
#define FRISTWARTE_DATES_TODAY_H_

#include <cstdint>

#include "dates/calendar.h"
#include "divers/counted_string.h"

namespace dates {

// The clock's date at the last successful reading; all 0 before the first one.
uint8_t TodayDay();
uint8_t TodayMonth();
uint8_t TodayYearOfCentury();
uint8_t TodayCentury();
// TodayCentury() * 100 + TodayYearOfCentury().
int32_t TodayYear();
// Today as «5.3.1994» (no leading zeros; "0.0.0" before the first reading).
const divers::CountedString<11>& TodayText();
// The weekday name of TodayNumber().
const divers::CountedString<11>& TodayWeekday();
// Today's DayNumber; 0 when TodayText() is no valid date.
DayNumber TodayNumber();

// Reads the date from the program clock into the four fields (they keep their values when the
// clock cannot be read), then renews TodayText, TodayNumber and TodayWeekday from them.
void RefreshToday();

// The standard deadline: 21 until the program sets its own at start-up.
DaySpan DefaultDeadline();
void SetDefaultDeadline(DaySpan span);

// For tests: today back to the state before the first reading, the standard deadline back to 21.
void ResetDateUnit();

// The date unit's start-up: its banner line in information mode, then RefreshToday.
void StartDateUnit();

}  // namespace dates

#endif  // FRISTWARTE_DATES_TODAY_H_
