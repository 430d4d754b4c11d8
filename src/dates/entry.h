// The combined reading of a typed entry that may be a date, a deadline or a time, as the input
// checks and dialogs use it.
#ifndef FRISTWARTE_DATES_ENTRY_H_
#define FRISTWARTE_DATES_ENTRY_H_

#include <cstdint>
#include <string_view>

namespace dates {

class Today;

// What a text denotes, as bits; a set of allowed kinds is their sum (3 = date or deadline).
using EntryKind = uint8_t;
inline constexpr EntryKind kNoEntry = 0;
inline constexpr EntryKind kDateEntry = 1;
inline constexpr EntryKind kDeadlineEntry = 2;
inline constexpr EntryKind kTimeEntry = 4;

// Reads the text as the first allowed kind that fits and returns that kind (kNoEntry when none
// does), with *value the DayNumber, the DaySpan or the timer ticks of the time (0 when nothing
// fits). With the time bit allowed only a time is tried. With deadline as the default kind, "-"
// is the deadline 0 and the empty text the standard deadline that today holds; otherwise a date is
// tried first (texts of up to 11 characters), then a deadline (up to 40). A deadline that leads
// from today out of the calendar's range (kFirstDay to kLastDay) is not read.
EntryKind ReadEntry(const Today& today, std::string_view text, EntryKind allowed,
                    EntryKind default_kind, int32_t* value);

}  // namespace dates

#endif  // FRISTWARTE_DATES_ENTRY_H_
