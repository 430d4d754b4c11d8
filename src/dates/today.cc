#include "dates/today.h"

#include <string>

#include "dates/date_reading.h"
#include "divers/clock.h"
#include "divers/helpers_startup.h"
#include "divers/params.h"
#include "divers/text_helpers.h"
#include "platform/console.h"

namespace dates {
namespace {

constexpr DaySpan kInitialDefaultDeadline = 21;

struct Today {
  uint8_t day = 0;
  uint8_t month = 0;
  uint8_t year_of_century = 0;
  uint8_t century = 0;
  divers::CountedString<11> text;
  divers::CountedString<11> weekday;
  DayNumber number = 0;
};

Today& State() {
  static Today today;
  return today;
}

DaySpan g_default_deadline = kInitialDefaultDeadline;

}  // namespace

uint8_t TodayDay() { return State().day; }
uint8_t TodayMonth() { return State().month; }
uint8_t TodayYearOfCentury() { return State().year_of_century; }
uint8_t TodayCentury() { return State().century; }
int32_t TodayYear() { return State().century * 100 + State().year_of_century; }
const divers::CountedString<11>& TodayText() { return State().text; }
const divers::CountedString<11>& TodayWeekday() { return State().weekday; }
DayNumber TodayNumber() { return State().number; }

void RefreshToday() {
  Today& today = State();
  uint8_t day, month, year_of_century, century;
  if (divers::ReadClockDate(&day, &month, &year_of_century, &century)) {
    today.day = day;
    today.month = month;
    today.year_of_century = year_of_century;
    today.century = century;
  }
  std::string text(divers::IntToText(today.day).view());
  text.append(".").append(divers::IntToText(today.month).view());
  text.append(".").append(divers::IntToText(TodayYear()).view());
  today.text = divers::CountedString<11>(text);
  DayNumber number = 0;
  if (!ReadDate(today.text, &number)) number = 0;
  today.number = number;
  today.weekday = WeekdayName(WeekdayOf(number));
}

DaySpan DefaultDeadline() { return g_default_deadline; }
void SetDefaultDeadline(DaySpan span) { g_default_deadline = span; }

void ResetDateUnit() {
  State() = Today();
  g_default_deadline = kInitialDefaultDeadline;
}

void StartDateUnit() {
  if (divers::InfoMode()) {
    platform::TheConsole().WriteLine(
        divers::UnitBannerLine("Datum", "Ver. 1.16", "  Kalender, Fristen, Zeiten").view());
  }
  RefreshToday();
}

}  // namespace dates
