// Reading and writing dates, times of day and weekdays as the user types and sees them. The
// readings are forgiving: blanks do not count, letters may be of either case, a date may lack its
// day, month or year, a two-digit year goes to the nearest century, and an empty entry is today
// (the Today handed in; the time readings take its program clock).
// They report only ok or not; the messages come from the input checks of the dialogs.
#ifndef FRISTWARTE_DATES_DATE_READING_H_
#define FRISTWARTE_DATES_DATE_READING_H_

#include <cstdint>
#include <string_view>

#include "dates/calendar.h"
#include "divers/counted_string.h"

namespace dates {

class Today;

// The form in which dates, deadlines and weekdays are read: every blank removed, the rest
// upper-cased ("ß" stays).
divers::Text NormalForm(std::string_view text);
// The text with every blank taken out.
std::string WithoutBlanks(std::string_view text);

// Reads «14.12.1994», «14.12.94», «14.12.» (this year), «12.1994» (month and year), «1994» (year
// alone), «h», «heute», «today» or the empty text (today), and "-" (no date: all parts 0). The
// day and month parts must be numbers above 0, the year one of at least 0 and, when typed with
// more than two characters, at most 2500. A year of one or two characters goes to the nearest
// century around today: with today in 1994, 45 to 99 give 1945 to 1999 and 0 to 44 give 2000 to
// 2044 (a year exactly 50 years away goes forward). Returns false when the text is no date; the
// parts are then of no use.
bool ReadDateParts(const Today& today, std::string_view text, int32_t* day, int32_t* month,
                   int32_t* year);

// The DayNumber of a date text: a missing month counts as June and a missing day as the middle of
// the month (the 15th, the 14th in February). *number is 0 for "-" and whenever the result is
// false.
bool ReadDate(const Today& today, std::string_view text, DayNumber* number);

// «14.12.1994»: day and month without leading zeros, the year with at least four digits
// («1.1.0000», «5.6.0094»); "-" for 0 and every negative number.
divers::CountedString<11> DateText(DayNumber n);

// DecodeDayNumber together with the date text of n.
void DecodeDayNumber(DayNumber n, int32_t* day, int32_t* month, int32_t* year,
                     divers::CountedString<11>* text);

// Reads «8:30» (seconds 0) or «23:59:59»; blanks do not count; the empty text is the current time
// of the program clock. Hours must be 0 to 23, minutes and seconds 0 to 59. On false all three
// are 0.
bool ReadTime(const Today& today, std::string_view text, uint16_t* hours, uint16_t* minutes,
              uint16_t* seconds);

// Reads a weekday by the beginning of its name («mi», «So», «Freitag»). A single letter that
// begins a name is readable but gives 0 ("Montag"); so does every text that is not readable.
bool ReadWeekday(std::string_view text, int* weekday);

}  // namespace dates

#endif  // FRISTWARTE_DATES_DATE_READING_H_
