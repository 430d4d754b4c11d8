/*
 * Decides whether a typed text is a time, a date or a deadline by trying the specialised readers
 * in a fixed order and returning the first kind that fits. The value starts at 0 and is set again
 * only on success, so a refused text leaves 0.
 */
#include "dates/entry.h"

#include "dates/calendar.h"
#include "dates/date_reading.h"
#include "dates/deadline.h"
#include "dates/today.h"

namespace dates {

EntryKind ReadEntry(const Today& today, std::string_view text, EntryKind allowed,
                    EntryKind default_kind, int32_t* value) {
  *value = 0;
  if (allowed & kTimeEntry) {
    uint16_t hours, minutes, seconds;
    if (!ReadTime(today, text, &hours, &minutes, &seconds)) return kNoEntry;
    *value = TicksOfTime(hours, minutes, seconds);
    return kTimeEntry;
  }
  // These two texts must be caught before the date reading, which would accept "-" as no date and
  // the empty text as today.
  if (default_kind == kDeadlineEntry && (allowed & kDeadlineEntry)) {
    if (text == "-") return kDeadlineEntry;
    if (text.empty()) {
      *value = today.DefaultDeadline();
      return kDeadlineEntry;
    }
  }
  // The length is that of the raw text, blanks included.
  if ((allowed & kDateEntry) && text.size() <= 11) {
    DayNumber number;
    if (ReadDate(today, text, &number)) {
      *value = number;
      return kDateEntry;
    }
  }
  if ((allowed & kDeadlineEntry) && text.size() <= 40) {
    DaySpan span;
    // A deadline counts from today; one that leads out of the calendar («99999 Jahre») is no
    // deadline the program can keep.
    if (ReadDeadline(today, text, &span) &&
        InCalendar(static_cast<int64_t>(today.Number()) + span)) {
      *value = span;
      return kDeadlineEntry;
    }
  }
  return kNoEntry;
}

}  // namespace dates
