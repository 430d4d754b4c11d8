// The calendar file holds only dates a calendar program reads: an appointment that a damaged file
// puts past the program's calendar (or into year 0) is left out, instead of a DTSTART no program
// can read.
#include "exchange/appointment_calendar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "customers/record_collection.h"
#include "dates/calendar.h"
#include "platform/cp437.h"
#include "testing/mem_file_system.h"

namespace exchange {
namespace {

TEST(AppointmentCalendar, OnlyAppointmentsFromYear1To2500BecomeEvents) {
  const dates::DayNumber today = dates::EncodeDate(5, 3, 1994);
  // The dates stand on both sides of each limit: 1.1.0001 is out and 2.1.0001 in, kLastDay is in
  // and the day after it out. Three of the nine cases become events.
  const struct {
    const char* name;
    dates::DayNumber next;
    const char* dtstart;  // nullptr: no event
  } kCases[] = {
      {"Heute", today, "DTSTART;VALUE=DATE:19940305"},
      {"Erster", dates::EncodeDate(2, 1, 1), "DTSTART;VALUE=DATE:00010102"},
      {"Neujahr 1", dates::EncodeDate(1, 1, 1), nullptr},
      {"Letzter", dates::kLastDay, "DTSTART;VALUE=DATE:25001231"},
      {"Danach", dates::kLastDay + 1, nullptr},
      {"Fern", today + 99999 * 365, nullptr},
      {"Jahr Null", dates::EncodeDate(15, 6, 0), nullptr},
      {"Negativ", -5, nullptr},
      {"Keiner", 0, nullptr},
  };
  customers::RecordCollection table(customers::KeyKind::kName,
                                    customers::CollectionRole::kCustomerTable);
  int want_events = 0;
  for (const auto& c : kCases) {
    customers::CustomerRecord r;
    r.SetName(customers::Name(c.name));
    r.SetNextAppointment(c.next);
    // With every record scheduled, the date alone decides, as HasCalendarEvent also turns away
    // unscheduled records.
    r.SetState(customers::kScheduled);
    // A last-edited day out of the calendar gives today's stamp.
    r.SetEditDate(dates::kLastDay + 7);
    ASSERT_TRUE(table.InsertCopy(r));
    if (c.dtstart != nullptr) ++want_events;
  }
  fwtest::MemFileSystem files;
  // The start value is one no export returns, so a callback that never ran cannot pass for an
  // export of no events.
  int32_t events = -1;
  // The export needs libical: without it ExportAppointments writes nothing and marks out as
  // failed. ASSERT stops the test here, since everything below reads the finished file.
  ASSERT_EQ(WriteExport(files, "/t.ics",
                        [&](OutputFile& out) {
                          events = ExportAppointments(table, "KUNDEN", today, out);
                        }),
            0);
  const std::string ics = files.File("/t.ics").value_or("");
  EXPECT_EQ(events, want_events);
  for (const auto& c : kCases) {
    // The line end in the search text makes the whole rest of the line match, so a name cannot be
    // found as the beginning of a longer one. The names are short enough that libical does not
    // fold their lines.
    const bool listed = ics.find(std::string("SUMMARY:") + c.name + "\r\n") != std::string::npos;
    EXPECT_EQ(listed, c.dtstart != nullptr) << c.name;
    if (c.dtstart != nullptr) {
      EXPECT_NE(ics.find(std::string(c.dtstart) + "\r\n"), std::string::npos) << c.name;
    }
  }
  size_t stamps = 0;
  // Each search starts one byte after the last match, or it would find the same stamp for ever.
  // The count must equal the events, as every record's edit day lies past kLastDay and falls back
  // to today, 5.3.1994.
  for (size_t at = 0; (at = ics.find("DTSTAMP:19940305T000000Z\r\n", at)) != std::string::npos;
       ++at) {
    ++stamps;
  }
  EXPECT_EQ(stamps, static_cast<size_t>(want_events));
}

// What calendar clients need: no event for a customer kept without an appointment, all-day
// events that take no busy time, a calendar named after the database, and the days that only the
// program's calendar has written as the next real day with a line each.
TEST(AppointmentCalendar, CalendarClientsSeeFreeDaysOfRealDatesInANamedCalendar) {
  const dates::DayNumber today = dates::EncodeDate(5, 3, 1994);
  // 1900 and 2100 divide by 100 but not by 400, so their 29 February moves to 1 March; 1996 is a
  // real leap year and keeps its day. The day before the 1900 one shows that only the missing day
  // moves.
  const struct {
    const char* name;
    dates::DayNumber next;
    customers::AppointmentState state;
    const char* dtstart;  // nullptr: no event
  } kCases[] = {
      {"Geplant", today + 21, customers::kScheduled, "19940326"},
      {"In Arbeit", today, customers::kInWork, "19940305"},
      {"Terminlos mit altem Datum", today - 30, customers::kUnscheduled, nullptr},
      {"Schalttag 1900", dates::EncodeDate(29, 2, 1900), customers::kScheduled, "19000301"},
      {"Vortag 1900", dates::EncodeDate(28, 2, 1900), customers::kScheduled, "19000228"},
      {"Schalttag 2100", dates::EncodeDate(29, 2, 2100), customers::kInWork, "21000301"},
      {"Schalttag 1996", dates::EncodeDate(29, 2, 1996), customers::kScheduled, "19960229"},
  };
  customers::RecordCollection table(customers::KeyKind::kName,
                                    customers::CollectionRole::kCustomerTable);
  for (const auto& c : kCases) {
    customers::CustomerRecord r;
    r.SetName(customers::Name(c.name));
    r.SetNextAppointment(c.next);
    r.SetState(c.state);
    // This day passes as a date of the program's calendar, so today does not replace it, but the
    // real calendar lacks it. The stamp therefore becomes 1.3.1900, and this shift adds no line to
    // moved.
    r.SetEditDate(dates::EncodeDate(29, 2, 1900));
    ASSERT_TRUE(table.InsertCopy(r));
  }
  fwtest::MemFileSystem files;
  std::vector<std::string> moved;
  int32_t events = -1;
  ASSERT_EQ(WriteExport(files, "/t.ics",
                        [&](OutputFile& out) {
                          events = ExportAppointments(table, "KUNDEN", today, out, &moved);
                        }),
            0);
  const std::string ics = files.File("/t.ics").value_or("");
  // Seven cases less the unscheduled one, whose old date would otherwise be valid.
  EXPECT_EQ(events, 6);
  for (const auto& c : kCases) {
    const size_t at = ics.find(std::string("SUMMARY:") + c.name + "\r\n");
    EXPECT_EQ(at != std::string::npos, c.dtstart != nullptr) << c.name;
    // A name not found must not go on: rfind from npos would search from the end of the file and
    // pick the last event instead.
    if (c.dtstart == nullptr || at == std::string::npos) continue;
    // SUMMARY stands inside its event, so the nearest BEGIN before it and the nearest END after it
    // enclose just that event, and the checks below cannot match a neighbour's lines.
    const size_t begin = ics.rfind("BEGIN:VEVENT", at), end = ics.find("END:VEVENT", at);
    const std::string event = ics.substr(begin, end - begin);
    EXPECT_NE(event.find(std::string("DTSTART;VALUE=DATE:") + c.dtstart + "\r\n"),
              std::string::npos)
        << event;
    EXPECT_NE(event.find("TRANSP:TRANSPARENT\r\n"), std::string::npos) << event;
    EXPECT_NE(event.find("DTSTAMP:19000301T000000Z\r\n"), std::string::npos) << event;
  }
  const std::string head = ics.substr(0, ics.find("BEGIN:VEVENT"));
  // The leading line break matters: "NAME:KUNDEN" is also the tail of the X-WR-CALNAME line and
  // would be found there even if NAME were absent.
  EXPECT_NE(head.find("\r\nNAME:KUNDEN\r\n"), std::string::npos) << head;
  EXPECT_NE(head.find("\r\nX-WR-CALNAME:KUNDEN\r\n"), std::string::npos) << head;
  // Only the two moved appointments give a line, in table order. The day named as written is the
  // appointment's number plus one, which in the program's calendar is 1 March.
  EXPECT_EQ(moved, (std::vector<std::string>{
                       platform::Cp("Termin 29.2.1900 von »Schalttag 1900« als 1.3.1900 "
                                    "geschrieben: den Tag gibt es im Kalender nicht."),
                       platform::Cp("Termin 29.2.2100 von »Schalttag 2100« als 1.3.2100 "
                                    "geschrieben: den Tag gibt es im Kalender nicht.")}));
}

}  // namespace
}  // namespace exchange
