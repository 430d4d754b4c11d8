#include "exchange/appointment_calendar.h"

#include <cerrno>
#include <cstdlib>
#include <memory>

#include "dates/calendar.h"
#include "dates/date_reading.h"
#include "divers/text_helpers.h"
#include "exchange/ical_library.h"
#include "platform/cp437.h"

namespace exchange {
namespace {

constexpr char kCalendarEnd[] = "END:VCALENDAR";

struct ComponentFree {
  void operator()(icalcomponent* c) const { Ical()->icalcomponent_free(c); }
};
using Component = std::unique_ptr<icalcomponent, ComponentFree>;

// The text libical writes for a component; the library hands over a string of its own.
std::string Serialised(icalcomponent* component) {
  char* text = Ical()->icalcomponent_as_ical_string_r(component);
  std::string result = text != nullptr ? text : "";
  std::free(text);
  return result;
}

// A calendar with the properties every file of the program's has, and no events yet.
Component NewCalendar(const IcalLibrary& ical) {
  Component calendar(ical.icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
  ical.icalcomponent_add_property(calendar.get(),
                                  ical.icalproperty_new_prodid("-//Fristwarte//Termine 0.70//DE"));
  ical.icalcomponent_add_property(calendar.get(), ical.icalproperty_new_version("2.0"));
  ical.icalcomponent_add_property(calendar.get(), ical.icalproperty_new_calscale("GREGORIAN"));
  return calendar;
}

std::string Utf8(std::string_view cp437) {
  return platform::Cp437ToUtf8(cp437, platform::ControlBytes::kAsSymbols);
}

// The real calendar's leap rule (the program's own counts 1900 and 2100 as leap years).
bool IsRealLeapYear(int32_t year) {
  return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

icaltimetype DateOf(const IcalLibrary& ical, dates::DayNumber day) {
  int32_t d = 0, m = 0, y = 0;
  dates::DecodeDayNumber(day, &d, &m, &y);
  // A 29 February that only the program's calendar has is the next real day.
  if (m == 2 && d == 29 && !IsRealLeapYear(y)) {
    m = 3;
    d = 1;
  }
  icaltimetype t = ical.icaltime_null_date();
  t.year = y;
  t.month = m;
  t.day = d;
  return t;
}

// Whether a day can stand in the calendar file: a date of the program's calendar after 1.1.0001
// (iCalendar writes a year of four digits, calendar programs know no year 0, and libical takes
// 1.1.0001 for its empty time and writes it as no date). A day outside, which only a damaged file
// holds, would make the whole file unreadable.
bool FitsTheCalendarFile(dates::DayNumber day) {
  return dates::InCalendar(day) && day > dates::EncodeDate(1, 1, 1);
}

}  // namespace

bool MissingInTheRealCalendar(dates::DayNumber day) {
  int32_t d = 0, m = 0, y = 0;
  dates::DecodeDayNumber(day, &d, &m, &y);
  return m == 2 && d == 29 && !IsRealLeapYear(y);
}

std::string EventUid(const customers::CustomerRecord& record, std::string_view database_name) {
  static const char kHex[] = "0123456789abcdef";
  const divers::Text form = divers::ComparisonForm(record.GetName().view());
  std::string uid;
  // Two hex digits per byte, 'A' (0x41) giving "41", keep the name part in plain ASCII and
  // different for different forms. The dot after it is no hex digit, so it marks where the
  // database name begins.
  for (char c : form.view()) {
    uid.push_back(kHex[static_cast<uint8_t>(c) >> 4]);
    uid.push_back(kHex[static_cast<uint8_t>(c) & 15]);
  }
  uid += '.';
  uid += Utf8(database_name);
  uid += "@fristwarte";
  return uid;
}

std::string AppointmentEvent(const customers::CustomerRecord& record,
                             std::string_view database_name, dates::DayNumber today) {
  const IcalLibrary* library = Ical();
  if (library == nullptr) return "";
  const IcalLibrary& ical = *library;
  Component event(ical.icalcomponent_new(ICAL_VEVENT_COMPONENT));
  ical.icalcomponent_add_property(
      event.get(), ical.icalproperty_new_uid(EventUid(record, database_name).c_str()));
  // Without a method, DTSTAMP is when the event's information was last changed.
  icaltimetype stamp =
      DateOf(ical, FitsTheCalendarFile(record.EditDate()) ? record.EditDate() : today);
  stamp.is_date = 0;
  stamp.hour = stamp.minute = stamp.second = 0;
  stamp.zone = ical.icaltimezone_get_utc_timezone();
  ical.icalcomponent_add_property(event.get(), ical.icalproperty_new_dtstamp(stamp));
  ical.icalcomponent_add_property(
      event.get(), ical.icalproperty_new_dtstart(DateOf(ical, record.NextAppointment())));
  // A follow-up is a reminder for the day, not time the clerk is busy.
  ical.icalcomponent_add_property(event.get(),
                                  ical.icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT));
  ical.icalcomponent_add_property(
      event.get(), ical.icalproperty_new_summary(Utf8(record.GetName().view()).c_str()));
  std::string description = Utf8(record.GetComment().view());
  if (!description.empty()) description += '\n';
  description += "Ergebnis: " + Utf8(customers::KindsText(record.Kinds()).view());
  if (record.State() != customers::kScheduled) {
    description += "\nZustand: " + Utf8(customers::StateText(record.State()).view());
  }
  ical.icalcomponent_add_property(event.get(),
                                  ical.icalproperty_new_description(description.c_str()));
  return Serialised(event.get());
}

bool HasCalendarEvent(const customers::CustomerRecord& record) {
  // A customer the program keeps without an appointment has none, whatever date is left.
  return record.State() != customers::kUnscheduled &&
         FitsTheCalendarFile(record.NextAppointment());
}

std::string SingleEventCalendar(const customers::CustomerRecord& record,
                                std::string_view database_name, dates::DayNumber today) {
  const IcalLibrary* library = Ical();
  if (library == nullptr) return "";
  const IcalLibrary& ical = *library;
  Component calendar = NewCalendar(ical);
  const std::string frame = Serialised(calendar.get());
  const size_t end = frame.rfind(kCalendarEnd);
  return frame.substr(0, end) + AppointmentEvent(record, database_name, today) +
         frame.substr(end);
}

int32_t ExportAppointments(const customers::RecordCollection& table, std::string_view database_name,
                           dates::DayNumber today, OutputFile& out,
                           std::vector<std::string>* moved) {
  const IcalLibrary* library = Ical();
  if (library == nullptr) {
    out.Fail(ELIBACC);
    return 0;
  }
  const IcalLibrary& ical = *library;
  Component calendar = NewCalendar(ical);
  // The calendar's name, once as the standard has it and once as the older clients read it.
  const std::string name = Utf8(database_name);
  ical.icalcomponent_add_property(calendar.get(), ical.icalproperty_new_name(name.c_str()));
  icalproperty* wr_name = ical.icalproperty_new_x(name.c_str());
  ical.icalproperty_set_x_name(wr_name, "X-WR-CALNAME");
  ical.icalcomponent_add_property(calendar.get(), wr_name);
  // The calendar's frame as libical writes it, with the events put in before its end.
  const std::string frame = Serialised(calendar.get());
  const size_t end = frame.rfind(kCalendarEnd);
  out.Write(std::string_view(frame).substr(0, end));
  int32_t events = 0;
  for (int32_t i = 0; i < table.ItemCount(); ++i) {
    const customers::CustomerRecord& record = table.At(i);
    if (!HasCalendarEvent(record)) continue;
    if (MissingInTheRealCalendar(record.NextAppointment()) && moved != nullptr) {
      moved->push_back(platform::Cp("Termin ") +
                       std::string(dates::DateText(record.NextAppointment()).view()) + " von " +
                       platform::Cp("»") + divers::ShownText(record.GetName().view(), 40) +
                       platform::Cp("« als ") +
                       std::string(dates::DateText(record.NextAppointment() + 1).view()) +
                       " geschrieben: den Tag gibt es im Kalender nicht.");
    }
    out.Write(AppointmentEvent(record, database_name, today));
    ++events;
  }
  out.Write(std::string_view(frame).substr(end));
  return events;
}

}  // namespace exchange
