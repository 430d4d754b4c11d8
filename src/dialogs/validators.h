// The program's input checks, attached to the input lines of its dialogs: dates, deadlines and
// times; weekdays; customer names, which must be readable and unique in the customer table. They
// only judge the text and never change it; the dialog that owns the line turns an accepted text
// into its value after it has been closed with OK, with the same readings.
#ifndef FRISTWARTE_DIALOGS_VALIDATORS_H_
#define FRISTWARTE_DIALOGS_VALIDATORS_H_

#include <cstdint>
#include <memory>
#include <string_view>

#include "customers/record_collection.h"
#include "dates/entry.h"
#include "dates/today.h"
#include "tui/geometry.h"
#include "tui/input_line.h"
#include "tui/validator.h"

namespace dialogs {

// Accepts a text that reads as one of the allowed kinds of entry (1 date, 2 deadline, 3 date or
// deadline, 4 time). The reading's default kind is the first of date, deadline and time that is
// allowed, so that with 3 an empty text is today.
class DateValidator : public tui::Validator {
 public:
  // today reads the words for today and incomplete dates; not owned.
  DateValidator(const dates::Today& today, dates::EntryKind accepted);
  bool IsValid(std::string_view text) override;
  // The error box names what the line expects; a mask other than 1 to 4 reports a wrongly built
  // check.
  void Error(tui::DialogHost& host) override;

  dates::EntryKind accepted() const { return accepted_; }
  dates::EntryKind default_kind() const { return default_kind_; }

 private:
  const dates::Today* today_;
  dates::EntryKind accepted_;
  dates::EntryKind default_kind_;
};

// Accepts the beginning of a weekday's name ("Mi", "so", "Freitag").
class WeekdayValidator : public tui::Validator {
 public:
  bool IsValid(std::string_view text) override;
  void Error(tui::DialogHost& host) override;
};

// Accepts a name whose comparison form is not empty and that no other customer of the table has
// in comparison form. own_index is the index of the customer being edited (its own name stays
// valid), -1 for a new one. The table is not owned and must outlive the check.
class NameValidator : public tui::Validator {
 public:
  NameValidator(const customers::RecordCollection& customers, int32_t own_index)
      : customers_(customers), own_index_(own_index) {}
  bool IsValid(std::string_view text) override;
  void Error(tui::DialogHost& host) override;

 private:
  const customers::RecordCollection& customers_;
  int32_t own_index_;
};

// An input line with its check, judged whenever the line is left, as every checked line of the
// program is.
std::unique_ptr<tui::InputLine> CheckedLine(const tui::Rect& bounds, int max_len,
                                            std::unique_ptr<tui::Validator> validator);
// The date lines of the customer and due-list dialogs: 40 characters, a date or a deadline, read
// with today (not owned).
std::unique_ptr<tui::InputLine> DateOrDeadlineLine(const tui::Rect& bounds,
                                                   const dates::Today& today);

}  // namespace dialogs

#endif  // FRISTWARTE_DIALOGS_VALIDATORS_H_
