/*
 * Judges the text of input lines and puts up a German error box for a refused one. Each check
 * keeps verdict and report apart: IsValid only answers yes or no, and Error picks the message
 * without looking at the text. The two functions at the end build input lines that own such a
 * check.
 */
#include "dialogs/validators.h"

#include <utility>

#include "dates/date_reading.h"
#include "divers/text_helpers.h"
#include "platform/cp437.h"
#include "tui/message_box.h"

namespace dialogs {
namespace {

// Every check's report: an error box with an OK button, each line of the text centred.
void ShowError(tui::DialogHost& host, std::string_view utf8_text) {
  // The messages are UTF-8 literals and are converted to CP437 here, so callers pass them
  // unconverted.
  tui::MessageBox(host, platform::Cp(utf8_text), tui::kMfError | tui::kMfOKButton);
}

// The order of the tests decides: mask 6 (deadline and time) gives the deadline, mask 8 gives
// kNoEntry.
dates::EntryKind DefaultKindOf(dates::EntryKind accepted) {
  if (accepted & dates::kDateEntry) return dates::kDateEntry;
  if (accepted & dates::kDeadlineEntry) return dates::kDeadlineEntry;
  if (accepted & dates::kTimeEntry) return dates::kTimeEntry;
  return dates::kNoEntry;
}

}  // namespace

DateValidator::DateValidator(const dates::Today& today, dates::EntryKind accepted)
    : today_(&today), accepted_(accepted), default_kind_(DefaultKindOf(accepted)) {}

bool DateValidator::IsValid(std::string_view text) {
  int32_t value;
  return (dates::ReadEntry(*today_, text, accepted_, default_kind_, &value) & accepted_) != 0;
}

void DateValidator::Error(tui::DialogHost& host) {
  // Compares the whole mask, not single bits, so 6 reaches the default branch.
  switch (accepted_) {
    case dates::kDateEntry:
      ShowError(host, "\x03Ihre Eingabe ist kein\r\x03gültiges Datum !");
      break;
    case dates::kDeadlineEntry:
      ShowError(host, "\x03Ihre Eingabe ist keine\r\x03gültige Frist !");
      break;
    case dates::kDateEntry | dates::kDeadlineEntry:
      // The literals are split after \x03 because the "e" that follows would count as another hex
      // digit of the escape.
      ShowError(host,
                "\x03Ihre Eingabe ist weder\r\x03"
                "ein gültiges Datum noch\r\x03"
                "eine gültige Frist !");
      break;
    case dates::kTimeEntry:
      ShowError(host, "\x03Ihre Eingabe ist\r\x03keine gültige Zeit !");
      break;
    default:
      ShowError(host, "\x03Validierer falsch\r\x03initialisiert !");
      break;
  }
}

bool WeekdayValidator::IsValid(std::string_view text) {
  int weekday;
  return dates::ReadWeekday(text, &weekday);
}

void WeekdayValidator::Error(tui::DialogHost& host) {
  ShowError(host, "\x03Ihre Eingabe ist kein\r\x03gültiger Wochentag !");
}

bool NameValidator::IsValid(std::string_view text) {
  const int32_t found = customers_.FindByName(text);
  // Needed besides the lookup, since a text like " -.,/ " that matches no customer would otherwise
  // pass.
  if (divers::ComparisonForm(text).empty()) return false;
  return found < 0 || found == own_index_;
}

void NameValidator::Error(tui::DialogHost& host) {
  ShowError(host,
            "\x03Name ungültig oder\r\x03"
            "bereits in Liste !");
}

std::unique_ptr<tui::InputLine> CheckedLine(const tui::Rect& bounds, int max_len,
                                            std::unique_ptr<tui::Validator> validator) {
  auto line = std::make_unique<tui::InputLine>(bounds, max_len, std::move(validator));
  line->set_options(line->options() | tui::kOfValidate);
  return line;
}

std::unique_ptr<tui::InputLine> DateOrDeadlineLine(const tui::Rect& bounds,
                                                   const dates::Today& today) {
  // The check keeps a pointer to today, which must outlive the line.
  return CheckedLine(
      bounds, 40,
      std::make_unique<DateValidator>(today, dates::kDateEntry | dates::kDeadlineEntry));
}

}  // namespace dialogs
