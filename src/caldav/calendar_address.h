// The address of the calendar collection given to "--sync-caldav": checked before anything is
// sent, and shown in messages without the user name it may carry, as the login is nobody
// else's business.
#ifndef FRISTWARTE_CALDAV_CALENDAR_ADDRESS_H_
#define FRISTWARTE_CALDAV_CALENDAR_ADDRESS_H_

#include <string>
#include <string_view>

namespace caldav {

struct CalendarAddress {
  std::string url;    // as requested: the given address with a "/" at the end of its path
  std::string shown;  // the same without user name ("https://host/kalender/"), for messages
  std::string path;   // the path alone ("/kalender/")
};

// Reads an http or https address with a host. Returns false with one German line (CP437, without
// the program's name) in *error for another scheme, a missing host, a query or fragment, or a
// password in the address, which belongs into the netrc file.
bool ReadCalendarAddress(std::string_view given, CalendarAddress* address, std::string* error);

// The address of the collection's resource with the (decoded) name.
std::string MemberUrl(const CalendarAddress& address, std::string_view name);

}  // namespace caldav

#endif  // FRISTWARTE_CALDAV_CALENDAR_ADDRESS_H_
