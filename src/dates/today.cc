/*
 * Keeps today's date in step with the program clock and compares it with the host's. Refresh works
 * in a chain, where the fields give the text, the text gives the number and the number gives the
 * weekday, so the steps cannot be reordered.
 */
#include "dates/today.h"

#include <string>

#include "dates/date_reading.h"
#include "divers/helpers_startup.h"
#include "divers/params.h"
#include "divers/text_helpers.h"

namespace dates {

void Today::Refresh() {
  uint8_t day, month, year_of_century, century;
  if (clock_->ReadClockDate(&day, &month, &year_of_century, &century)) {
    day_ = day;
    month_ = month;
    year_of_century_ = year_of_century;
    century_ = century;
  }
  std::string text(divers::IntToText(day_).view());
  text.append(".").append(divers::IntToText(month_).view());
  text.append(".").append(divers::IntToText(Year()).view());
  text_ = divers::CountedString<11>(text);
  DayNumber number = 0;
  // Before any successful clock reading the text is "0.0.0", which is no date, and the number
  // becomes 0.
  if (!ReadDate(*this, text_, &number)) number = 0;
  number_ = number;
  weekday_ = WeekdayName(WeekdayOf(number));
}

// Compares the stored fields, so the answer is as old as the last Refresh.
bool Today::IsHostDate() const {
  platform::CivilTime host;
  if (!clock_->ReadHost(&host)) return true;
  return host.day == day_ && host.month == month_ && host.year == Year();
}

void Today::Start(platform::Console& console, bool info_mode) {
  if (info_mode) {
    console.WriteLine(
        divers::UnitBannerLine("Datum", "Ver. 1.16", "  Kalender, Fristen, Zeiten").view());
  }
  Refresh();
}

}  // namespace dates
