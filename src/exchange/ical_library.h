// The functions of libical that the iCalendar export and the calendar publishing build their
// events with, loaded from the library the first time an export needs them, so that a start that
// writes no calendar does not load libical and the libraries it needs. The types and constants
// are the library's own, from its header.
#ifndef FRISTWARTE_EXCHANGE_ICAL_LIBRARY_H_
#define FRISTWARTE_EXCHANGE_ICAL_LIBRARY_H_

#include <libical/ical.h>

#include <string>

namespace exchange {

// The soname of the library the build found ("libical.so.3").
extern const char kIcalSoname[];

// One pointer per function used, named as the library names it.
struct IcalLibrary {
  decltype(&::icalcomponent_new) icalcomponent_new = nullptr;
  decltype(&::icalcomponent_free) icalcomponent_free = nullptr;
  decltype(&::icalcomponent_add_property) icalcomponent_add_property = nullptr;
  decltype(&::icalcomponent_as_ical_string_r) icalcomponent_as_ical_string_r = nullptr;
  decltype(&::icaltime_null_date) icaltime_null_date = nullptr;
  decltype(&::icaltimezone_get_utc_timezone) icaltimezone_get_utc_timezone = nullptr;
  decltype(&::icalproperty_new_uid) icalproperty_new_uid = nullptr;
  decltype(&::icalproperty_new_dtstamp) icalproperty_new_dtstamp = nullptr;
  decltype(&::icalproperty_new_dtstart) icalproperty_new_dtstart = nullptr;
  decltype(&::icalproperty_new_transp) icalproperty_new_transp = nullptr;
  decltype(&::icalproperty_new_summary) icalproperty_new_summary = nullptr;
  decltype(&::icalproperty_new_description) icalproperty_new_description = nullptr;
  decltype(&::icalproperty_new_prodid) icalproperty_new_prodid = nullptr;
  decltype(&::icalproperty_new_version) icalproperty_new_version = nullptr;
  decltype(&::icalproperty_new_calscale) icalproperty_new_calscale = nullptr;
  decltype(&::icalproperty_new_name) icalproperty_new_name = nullptr;
  decltype(&::icalproperty_new_x) icalproperty_new_x = nullptr;
  decltype(&::icalproperty_set_x_name) icalproperty_set_x_name = nullptr;
};

// Fills *table from the library loaded from soname, anew on every call (the program uses
// Ical()). False when the library cannot be loaded or lacks a function; then *problem says so:
// "libical.so.3 fehlt (<the loader's reason>)" (CP437).
bool LoadIcalLibrary(const char* soname, IcalLibrary* table, std::string* problem);

// The table of kIcalSoname, loaded on the first call, on any thread, and kept; nullptr with
// *problem as above when it cannot be had.
const IcalLibrary* Ical(std::string* problem = nullptr);

}  // namespace exchange

#endif  // FRISTWARTE_EXCHANGE_ICAL_LIBRARY_H_
