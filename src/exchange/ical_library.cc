/*
 * Resolves libical functions by name into a table of pointers, through which callers then reach
 * the library. Ical() is the way in: it hands the loader and the soname to platform::LoadedOnce,
 * which supplies the table. Success or failure is told for the table as a whole, not per function.
 */
#include "exchange/ical_library.h"

#include "platform/shared_library.h"

namespace exchange {

// The build passes the soname it read from the library it found.
const char kIcalSoname[] = FW_ICAL_SONAME;

bool LoadIcalLibrary(const char* soname, IcalLibrary* table, std::string* problem) {
  platform::SharedLibrary library(soname);
  IcalLibrary& t = *table;
  // The string and the field must name the same function. A field added to IcalLibrary without a
  // Bind here stays nullptr although the load reports success.
  library.Bind("icalcomponent_new", &t.icalcomponent_new);
  library.Bind("icalcomponent_free", &t.icalcomponent_free);
  library.Bind("icalcomponent_add_property", &t.icalcomponent_add_property);
  library.Bind("icalcomponent_as_ical_string_r", &t.icalcomponent_as_ical_string_r);
  library.Bind("icaltime_null_date", &t.icaltime_null_date);
  library.Bind("icaltimezone_get_utc_timezone", &t.icaltimezone_get_utc_timezone);
  library.Bind("icalproperty_new_uid", &t.icalproperty_new_uid);
  library.Bind("icalproperty_new_dtstamp", &t.icalproperty_new_dtstamp);
  library.Bind("icalproperty_new_dtstart", &t.icalproperty_new_dtstart);
  library.Bind("icalproperty_new_transp", &t.icalproperty_new_transp);
  library.Bind("icalproperty_new_summary", &t.icalproperty_new_summary);
  library.Bind("icalproperty_new_description", &t.icalproperty_new_description);
  library.Bind("icalproperty_new_prodid", &t.icalproperty_new_prodid);
  library.Bind("icalproperty_new_version", &t.icalproperty_new_version);
  library.Bind("icalproperty_new_calscale", &t.icalproperty_new_calscale);
  library.Bind("icalproperty_new_name", &t.icalproperty_new_name);
  library.Bind("icalproperty_new_x", &t.icalproperty_new_x);
  library.Bind("icalproperty_set_x_name", &t.icalproperty_set_x_name);
  // Asked after the last Bind, because a function that is lacking counts as failure too. problem
  // is written without a null check.
  if (!library.loaded()) *problem = library.MissingText();
  return library.loaded();
}

const IcalLibrary* Ical(std::string* problem) {
  return platform::LoadedOnce(&LoadIcalLibrary, kIcalSoname, problem);
}

}  // namespace exchange
