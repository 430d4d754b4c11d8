/*
 * Turns typed text into day numbers, clock times and weekday indices, and day numbers back into
 * text. A date goes through NormalForm, then ReadDateParts splits and checks it, and ReadDate
 * fills the gaps and encodes the result, so a zero part from the one step tells the other what was
 * not typed. The readers clear their outputs before they look at the text. Nothing is kept between
 * calls; whatever depends on the present comes from the Today argument.
 */
#include "dates/date_reading.h"

#include <cstdlib>
#include <string>

#include "dates/today.h"
#include "divers/clock.h"
#include "divers/numbers.h"
#include "divers/text_helpers.h"

namespace dates {
namespace {

// The year of a year part typed with one or two characters: the century around today's year
// that brings it nearest. The one tie that the distances leave open (the value lies 50 years
// after today's year of the century, as far back as forward) goes forward, to the current
// century, as the other tie does.
int32_t PlaceInCentury(const Today& today, int32_t y) {
  // The three distances belong to the value placed in the century before, the current one and the
  // next. With today in 1994, 44 gives 150, 50 and 50 and becomes 2044, while 45 gives 149, 49 and
  // 51 and becomes 1945.
  const int32_t c = today.YearOfCentury();
  const int32_t century = today.Century();
  const int32_t a = std::abs(y - 100 - c);
  const int32_t b = std::abs(y - c);
  const int32_t n = std::abs(y + 100 - c);
  if (a < b && a < n) return y + (century - 1) * 100;
  if (b < a && b < n) return y + century * 100;
  if (n <= a && n <= b) return y + (century + 1) * 100;
  return y + century * 100;
}

}  // namespace

std::string WithoutBlanks(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c != ' ') out.push_back(c);
  }
  return out;
}

divers::Text NormalForm(std::string_view text) { return divers::UpperCase(WithoutBlanks(text)); }

bool ReadDateParts(const Today& today, std::string_view text, int32_t* day, int32_t* month,
                   int32_t* year) {
  *day = *month = *year = 0;
  // Copied into a string of its own because the normal form is a temporary and because a year may
  // be appended below.
  std::string t(NormalForm(text).view());
  if (t.empty() || t == "H" || t == "T" || t == "HEUTE" || t == "TODAY") {
    *day = today.Day();
    *month = today.Month();
    *year = today.Year();
    return true;
  }
  // Compares the raw text, so a "-" with blanks around it is not "no date" and fails as a number
  // further down.
  if (text == "-") return true;

  // Only the first two points separate parts; a third one stays in the year, which then fails.
  const size_t first = t.find('.');
  size_t second = first == std::string::npos ? std::string::npos : t.find('.', first + 1);
  if (second != std::string::npos && second + 1 == t.size()) {
    // "14.12." becomes "14.12.1994" with today in 1994. The views below must be taken after this
    // step, since appending can move the characters.
    t.append(divers::IntToText(today.Year()).view());
  }
  std::string_view all(t);
  std::string_view year_part = all;
  if (second != std::string::npos) {
    year_part = all.substr(second + 1);
    if (!divers::ReadWholeNumber(all.substr(0, first), day) || *day <= 0) return false;
    if (!divers::ReadWholeNumber(all.substr(first + 1, second - first - 1), month) || *month <= 0) {
      return false;
    }
  } else if (first != std::string::npos) {
    year_part = all.substr(first + 1);
    if (!divers::ReadWholeNumber(all.substr(0, first), month) || *month <= 0) return false;
  }
  if (!divers::ReadWholeNumber(year_part, year) || *year < 0) return false;

  // The number of characters decides, not the value: with today in 1994, "5" becomes 2005 but
  // "005" stays the year 5.
  if (year_part.size() <= 2) {
    *year = PlaceInCentury(today, *year);
  } else if (*year > 2500) {
    return false;
  }
  // The year can be negative here when PlaceInCentury went back from the first century. It must be
  // final before the day is checked, because the length of February depends on it.
  if (*year < 0 || *month > 12) return false;
  return *month == 0 ? *day == 0 : IsValidDay(*day, *month, *year);
}

bool ReadDate(const Today& today, std::string_view text, DayNumber* number) {
  *number = 0;
  int32_t day, month, year;
  if (!ReadDateParts(today, text, &day, &month, &year)) return false;
  if (day == 0 && month == 0 && year == 0) return true;
  // The month has to be filled first, as it selects the length that is halved: "1995" becomes
  // June, then 30 / 2 = 15.
  if (month == 0) month = 6;
  if (day == 0) day = kMonthLength[month] / 2;
  *number = EncodeDate(day, month, year);
  return true;
}

divers::CountedString<11> DateText(DayNumber n) {
  if (n <= 0) return "-";
  int32_t day, month, year;
  DecodeDayNumber(n, &day, &month, &year);
  std::string year_digits(divers::IntToText(year).view());
  // The zeros let the text be read back: "5.6.94" would be moved to a century near today,
  // "5.6.0094" stays in the year 94.
  if (year_digits.size() < 4) year_digits.insert(0, 4 - year_digits.size(), '0');
  std::string text(divers::IntToText(day).view());
  text.append(".").append(divers::IntToText(month).view()).append(".").append(year_digits);
  return divers::CountedString<11>(text);
}

void DecodeDayNumber(DayNumber n, int32_t* day, int32_t* month, int32_t* year,
                     divers::CountedString<11>* text) {
  DecodeDayNumber(n, day, month, year);
  *text = DateText(n);
}

bool ReadTime(const Today& today, std::string_view text, uint16_t* hours, uint16_t* minutes,
              uint16_t* seconds) {
  *hours = *minutes = *seconds = 0;
  std::string t = WithoutBlanks(text);
  if (t.empty()) {
    TimeOfTicks(today.clock().TicksNow(), hours, minutes, seconds);
    return true;
  }
  const size_t first = t.find(':');
  if (first == std::string::npos) return false;
  size_t second = t.find(':', first + 1);
  if (second == std::string::npos) {
    // This is where the appended colon will stand: 4 for "8:30", which becomes "8:30:00". A
    // trailing colon, as in "8:30:", is not completed and fails on its empty seconds.
    second = t.size();
    t.append(":00");
  }
  if (t.find(':', second + 1) != std::string::npos) return false;
  const std::string_view all(t);
  int32_t h, m, s;
  // The parts are checked as typed: a value beyond 16 bits must not wrap into a valid time.
  if (!divers::ReadWholeNumber(all.substr(0, first), &h) || h < 0 || h > 23 ||
      !divers::ReadWholeNumber(all.substr(first + 1, second - first - 1), &m) || m < 0 || m > 59 ||
      !divers::ReadWholeNumber(all.substr(second + 1), &s) || s < 0 || s > 59) {
    return false;
  }
  *hours = static_cast<uint16_t>(h);
  *minutes = static_cast<uint16_t>(m);
  *seconds = static_cast<uint16_t>(s);
  return true;
}

bool ReadWeekday(std::string_view text, int* weekday) {
  *weekday = 0;
  const divers::CountedString<40> t = NormalForm(text);
  if (t.empty()) return false;
  for (int i = 0; i < 7; ++i) {
    const divers::Text name = divers::UpperCase(WeekdayName(i));
    if (name.view().substr(0, t.length()) == t.view() && t.length() <= name.length()) {
      // One letter can begin several names, as "D" does for Dienstag and Donnerstag, so it passes
      // without choosing one of them.
      if (t.length() >= 2) *weekday = i;
      return true;
    }
  }
  return false;
}

}  // namespace dates
