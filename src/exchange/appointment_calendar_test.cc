// The calendar file holds only dates a calendar program reads: an appointment that a damaged file
// puts past the program's calendar (or into year 0) is left out, instead of a DTSTART no program
// can read.
#include "exchange/appointment_calendar.h"

#include <gtest/gtest.h>

#include <string>

#include "customers/record_collection.h"
#include "dates/calendar.h"
#include "testing/mem_file_system.h"

namespace exchange {
namespace {

TEST(AppointmentCalendar, OnlyAppointmentsFromYear1To2500BecomeEvents) {
  const dates::DayNumber today = dates::EncodeDate(5, 3, 1994);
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
    r.SetState(customers::kScheduled);
    // A last-edited day out of the calendar gives today's stamp.
    r.SetEditDate(dates::kLastDay + 7);
    ASSERT_TRUE(table.InsertCopy(r));
    if (c.dtstart != nullptr) ++want_events;
  }
  fwtest::MemFileSystem files;
  int32_t events = -1;
  ASSERT_EQ(WriteExport(files, "/t.ics",
                        [&](OutputFile& out) {
                          events = ExportAppointments(table, "KUNDEN", today, out);
                        }),
            0);
  const std::string ics = files.File("/t.ics").value_or("");
  EXPECT_EQ(events, want_events);
  for (const auto& c : kCases) {
    const bool listed = ics.find(std::string("SUMMARY:") + c.name + "\r\n") != std::string::npos;
    EXPECT_EQ(listed, c.dtstart != nullptr) << c.name;
    if (c.dtstart != nullptr) {
      EXPECT_NE(ics.find(std::string(c.dtstart) + "\r\n"), std::string::npos) << c.name;
    }
  }
  size_t stamps = 0;
  for (size_t at = 0; (at = ics.find("DTSTAMP:19940305T000000Z\r\n", at)) != std::string::npos;
       ++at) {
    ++stamps;
  }
  EXPECT_EQ(stamps, static_cast<size_t>(want_events));
}

}  // namespace
}  // namespace exchange
