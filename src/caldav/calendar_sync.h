// Publishing the appointments to a calendar collection: the events of the iCalendar export, each
// as its own resource "<UID>.ics". A sync lists the collection first, plans from the listing and
// the sync state which events to PUT and which to DELETE, and sends only those; the state file
// is written before the first request (marking what is under way) and at the end, so that a sync
// cut short anywhere is finished right by the next one. An event that was changed on the server
// since the last sync is neither overwritten nor deleted until the customer changes.
#ifndef FRISTWARTE_CALDAV_CALENDAR_SYNC_H_
#define FRISTWARTE_CALDAV_CALENDAR_SYNC_H_

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "caldav/calendar_address.h"
#include "caldav/transport.h"
#include "customers/record_collection.h"
#include "dates/calendar.h"
#include "platform/file_system.h"

namespace caldav {

struct WantedEvent {
  std::string uid;
  std::string name;  // the customer's name (CP437), for the messages
  std::string body;  // the calendar object sent
  uint64_t hash = 0;
};

// FNV-1a over the event's text without its DTSTAMP line, which follows today for a customer
// that was never edited and says nothing about the appointment.
uint64_t EventHash(std::string_view event_text);

// The events of the table, as the iCalendar export has them (same UIDs, texts and rules).
std::vector<WantedEvent> WantedEvents(const customers::RecordCollection& table,
                                      std::string_view database_name, dates::DayNumber today);

// What a sync did. created: events that the server did not hold and now holds; replaced: events
// the server held and that were sent anew (a changed customer, or one adopted from a server whose
// state file was lost); deleted: events removed for customers deleted or left without
// appointment.
struct SyncCounts {
  int32_t created = 0;
  int32_t replaced = 0;
  int32_t deleted = 0;
  bool listed = false;  // the collection was listed, so that the counts say what happened
};

struct SyncSetup {
  Transport* transport = nullptr;
  platform::FileSystem* files = nullptr;
  std::string state_file;
  // The file's name as messages show it (CP437).
  std::string shown_state_file;
  CalendarAddress address;
  // The end of the UIDs of this database's events (".KUNDEN@fristwarte"): a resource whose UID
  // ends in it and that no customer wants is removed even when the state file was lost.
  std::string uid_suffix;
  // Takes each German line (CP437) for standard error.
  std::function<void(const std::string&)> error_line;
  // Hears of each request done, with the number planned; may be empty.
  std::function<void(int32_t done, int32_t planned)> progress;
};

// Runs the sync; returns 0 when the server holds exactly the wanted events, otherwise 1 after
// one line for each problem: a failed listing (then nothing was sent and the state file was not
// touched), each event changed on the server or refused, a connection that broke off (the rest
// is left for the next sync), a state file that cannot be written.
int SyncCalendar(const SyncSetup& setup, const std::vector<WantedEvent>& wanted,
                 SyncCounts* counts);

}  // namespace caldav

#endif  // FRISTWARTE_CALDAV_CALENDAR_SYNC_H_
