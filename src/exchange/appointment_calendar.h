// The next appointments of the customer table as an iCalendar file (RFC 5545) that any calendar
// program shows: one all-day event per customer with an appointment. libical builds and writes
// each event; the events are written one after another, so that a table of a million customers
// never stands in memory a second time as a calendar. The command-line export uses it. libical
// is loaded at the first event (ical_library.h); without it AppointmentEvent and
// SingleEventCalendar give an empty text and ExportAppointments fails out with ELIBACC, so the
// callers ask Ical() first to say what is missing.
#ifndef FRISTWARTE_EXCHANGE_APPOINTMENT_CALENDAR_H_
#define FRISTWARTE_EXCHANGE_APPOINTMENT_CALENDAR_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "customers/customer_record.h"
#include "customers/record_collection.h"
#include "exchange/output_file.h"

namespace exchange {

// Whether the day is one of the program's calendar that the real one lacks: 29 February of a year
// the program counts as a leap year and the real calendar does not (1900, 2100).
bool MissingInTheRealCalendar(dates::DayNumber day);

// The event's UID: the same for a customer in every export as long as its name keeps its
// comparison form, and different for the customers of different databases.
std::string EventUid(const customers::CustomerRecord& record, std::string_view database_name);

// The text of one VEVENT (UTF-8, CR LF, folded as RFC 5545 asks): UID, DTSTAMP (the day the
// customer was last edited, else today, at midnight UTC), DTSTART;VALUE=DATE of the next
// appointment (a 29 February the real calendar lacks as 1 March), TRANSP:TRANSPARENT, SUMMARY the name, DESCRIPTION the comment, the contact kinds ("Ergebnis: ...")
// and the state when the appointment is being worked on or has none. REQUIRES: the record has a
// next appointment.
std::string AppointmentEvent(const customers::CustomerRecord& record,
                             std::string_view database_name, dates::DayNumber today);

// Whether the record becomes an event of the export: its state is not "terminlos" and its next
// appointment lies in 2.1.0001 to 31.12.2500.
bool HasCalendarEvent(const customers::CustomerRecord& record);

// A calendar object of the record's event alone (the frame of the export without its name, for
// a calendar server that keeps each event as a resource of its own). REQUIRES:
// HasCalendarEvent(record).
std::string SingleEventCalendar(const customers::CustomerRecord& record,
                                std::string_view database_name, dates::DayNumber today);

// Writes a VCALENDAR named after the database (NAME and X-WR-CALNAME) with an event for each
// record of the table whose next appointment is set and whose state is not "terminlos", in
// table order; returns their number. Each appointment on a day the real calendar lacks adds a
// line (CP437) to *moved, when given, saying which day it was written on instead. An appointment outside 2.1.0001 to 31.12.2500 (no
// reading of the program makes one; a damaged file may hold it) is left out, as a calendar
// program could not read the file with it; a last-edited day outside them gives today's stamp. database_name (CP437) goes into the UIDs. Failures stay
// in out (see OutputFile::Finish).
int32_t ExportAppointments(const customers::RecordCollection& table, std::string_view database_name,
                           dates::DayNumber today, OutputFile& out,
                           std::vector<std::string>* moved = nullptr);

}  // namespace exchange

#endif  // FRISTWARTE_EXCHANGE_APPOINTMENT_CALENDAR_H_
