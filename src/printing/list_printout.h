// The printout of a list: the customer list or a due list as plain CP437 text lines, each ended
// by CR LF, as the list windows' print button sends it to the printer. A pure function of the
// list, its heading and today's date, so that the windows and the tests build the same bytes.
#ifndef FRISTWARTE_PRINTING_LIST_PRINTOUT_H_
#define FRISTWARTE_PRINTING_LIST_PRINTOUT_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "customers/record_collection.h"
#include "dates/calendar.h"

namespace printing {

// The whole printout of the collection: the heading with "  vom " and today's date, a rule of 30
// line characters, then each entry's block followed by a rule of 6. An empty collection gives the
// empty text (not even the heading). heading is CP437; today is the DayNumber the appointments
// are measured from.
std::string PrintList(const customers::RecordCollection& list, std::string_view heading,
                      dates::DayNumber today);

// Appends the block of the entry at index (counted from 0): its number and name, the next
// appointment with how far it is overdue or still off (or that it is in work), and the comment
// when there is one; a CR or LF in the name or the comment is written as "?", so that the data
// never breaks the printout's lines. REQUIRES: 0 <= index < list.ItemCount().
void PrintEntry(const customers::RecordCollection& list, int32_t index, dates::DayNumber today,
                std::string* out);

}  // namespace printing

#endif  // FRISTWARTE_PRINTING_LIST_PRINTOUT_H_
