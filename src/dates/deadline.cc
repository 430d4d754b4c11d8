/*
 * Converts between typed deadlines and a count of days. ReadDeadline normalizes the text, then
 * walks through it in pairs of number and unit word, adding up the days. DeadlineText splits a
 * count into at most four such pairs, as many as the reader takes, so its full form can be read
 * back.
 */
#include "dates/deadline.h"

#include <cmath>
#include <string>

#include "dates/date_reading.h"
#include "dates/today.h"
#include "divers/numbers.h"
#include "divers/text_helpers.h"
#include "platform/cp437.h"

namespace dates {
namespace {

constexpr int kMaxPairs = 4;
constexpr size_t kDeadlineCapacity = 40;

// Days of a unit word: a non-empty beginning of one of the words, tried in this order; 0 when it
// fits none.
int UnitFactor(std::string_view unit) {
  static constexpr struct {
    std::string_view word;
    int factor;
  } kUnits[] = {{"JAHRE", 365}, {"ANNO", 365}, {"ANNI", 365}, {"YEARS", 365}, {"MONATE", 30},
                {"MONTH", 30},  {"WOCHEN", 7}, {"WEEKS", 7},  {"TAGE", 1},    {"DAYS", 1}};
  // Needed because an empty text begins every word and would otherwise count as "JAHRE".
  if (unit.empty()) return 0;
  for (const auto& u : kUnits) {
    // Words with a common beginning share their factor, so "M" is 30 by either word. A new word
    // that breaks this would make the order of the table matter.
    if (unit.size() <= u.word.size() && u.word.substr(0, unit.size()) == unit) return u.factor;
  }
  return 0;
}

void AppendPart(int32_t number, std::string_view unit, std::string_view plural_end,
                std::string* out) {
  out->append(divers::IntToText(number).view());
  out->append(unit);
  out->append(number == 1 || number == -1 ? " " : plural_end);
}

}  // namespace

bool ReadDeadline(const Today& today, std::string_view text, DaySpan* span) {
  *span = 0;
  if (text == "-") return true;
  std::string t(NormalForm(text).view().substr(0, kDeadlineCapacity));
  static const std::string kNaechster = platform::Cp("NÄCHSTER");
  if (t.empty() || t == "NEXT" || t == kNaechster || t[0] == 'N') {
    *span = today.DefaultDeadline();
    return true;
  }
  // Relies on the check for an empty text above, since back() needs at least one character.
  if (t.back() < 'A' || t.back() > 'Z') return false;
  // A "0" after the last unit word ends the scan; a full text has no room for it and ends at its
  // end instead.
  int end_of_scan = static_cast<int>(t.size()) + 1;
  if (t.size() < kDeadlineCapacity) {
    t.push_back('0');
    end_of_scan = static_cast<int>(t.size());
  }

  const std::string_view all(t);
  float sum = 0;
  // Positions count from 1, and stop lies just behind the number. "2T" is extended to "2T0": the
  // number spans 1 to 2, the unit runs up to the next number at 3, and 3 ends the scan.
  int start = 1, stop = 1;
  divers::NextNumber(all, &start, &stop);
  for (int pairs = 1;; ++pairs) {
    double number;
    if (!divers::ReadRealNumber(all.substr(start - 1, stop - start), &number)) return false;
    int next_start = stop, next_stop = stop;
    divers::NextNumber(all, &next_start, &next_stop);
    const int factor = UnitFactor(all.substr(stop - 1, next_start - stop));
    if (factor == 0) return false;
    sum += static_cast<float>(number) * static_cast<float>(factor);
    // Tested after the addition, so the fourth pair still counts.
    if (pairs == kMaxPairs || next_start >= end_of_scan) break;
    start = next_start;
    stop = next_stop;
  }
  // The deadline must be a 32-bit number of days; a larger sum is refused, not wrapped.
  if (!std::isfinite(sum) || sum < -2147483648.0f || sum >= 2147483648.0f) return false;
  *span = RoundHalfEven(sum);
  return true;
}

divers::CountedString<40> DeadlineText(DaySpan span, DeadlineForm form) {
  std::string out;
  if (form == DeadlineForm::kDaysOnly) {
    out.append(divers::IntToText(span).view());
    out.append(span == 1 ? " Tag" : " Tage");
    return divers::CountedString<40>(out);
  }
  // Division truncates toward zero, so every part that is not 0 carries the sign of the span: -10
  // gives -1 week and -3 days. 400 leaves 35 after the year and 5 after the month.
  const int32_t years = span / 365;
  int32_t rest = span - 365 * years;
  const int32_t months = rest / 30;
  rest -= 30 * months;
  const int32_t weeks = rest / 7;
  const int32_t days = rest - 7 * weeks;
  if (years != 0) AppendPart(years, " Jahr", "e ", &out);
  if (months != 0) AppendPart(months, " Monat", "e ", &out);
  if (weeks != 0) AppendPart(weeks, " Woche", "n ", &out);
  // Writing "0 Tage" for an otherwise empty text also guarantees that there is a trailing blank to
  // remove below.
  if (days != 0 || out.empty()) AppendPart(days, " Tag", "e ", &out);
  out.pop_back();
  return divers::CountedString<40>(out);
}

}  // namespace dates
