// Reading and writing deadlines: a number of days typed as «3 Wochen», «1 Jahr 2 Monate», «2T» or
// «-1 week», and written back in whole years, months, weeks and days.
#ifndef FRISTWARTE_DATES_DEADLINE_H_
#define FRISTWARTE_DATES_DEADLINE_H_

#include <string_view>

#include "dates/calendar.h"
#include "divers/counted_string.h"

namespace dates {

class Today;

// Reads up to four pairs of a number and a unit word (German or English, any beginning of
// "JAHRE", "ANNO", "ANNI", "YEARS" = 365 days, "MONATE", "MONTH" = 30, "WOCHEN", "WEEKS" = 7,
// "TAGE", "DAYS" = 1); blanks do not count and text after the fourth pair is ignored. The sum is
// taken in 32-bit floating point and rounded, halves to the even neighbour («1.5 Wochen» is 10).
// "-" is 0; the empty text and every text beginning with "N" («next», «nächster») are the
// standard deadline that today holds. Returns false (and *span 0) when the text ends in anything
// but a letter, holds a number or unit word that does not read, or sums beyond the 32-bit range.
bool ReadDeadline(const Today& today, std::string_view text, DaySpan* span);

enum class DeadlineForm {
  kFull,      // «1 Jahr 1 Monat 5 Tage», the form the program shows everywhere
  kDaysOnly,  // «400 Tage»
};

// «3 Wochen», «1 Jahr 1 Monat 5 Tage», «1 Tag», «0 Tage», «-1 Woche -3 Tage».
divers::CountedString<40> DeadlineText(DaySpan span, DeadlineForm form = DeadlineForm::kFull);

}  // namespace dates

#endif  // FRISTWARTE_DATES_DEADLINE_H_
