#include "dialogs/date_time_dialog.h"

#include <string>

#include "dates/date_reading.h"
#include "dates/entry.h"
#include "dialogs/standard_buttons.h"
#include "dialogs/validators.h"
#include "platform/cp437.h"
#include "tui/label.h"
#include "tui/static_text.h"

namespace dialogs {
namespace {

using tui::Rect;

}  // namespace

std::optional<ClockTime> TimeToSet(const dates::Today& today, std::string_view text) {
  const std::string t = dates::WithoutBlanks(text);
  uint16_t hours, minutes, seconds;
  if (t.empty() || !dates::ReadTime(today, t, &hours, &minutes, &seconds)) return std::nullopt;
  return ClockTime{static_cast<uint8_t>(hours), static_cast<uint8_t>(minutes),
                   static_cast<uint8_t>(seconds)};
}

std::optional<ClockDate> DateToSet(const dates::Today& today, std::string_view text) {
  const std::string t = dates::WithoutBlanks(text);
  int32_t day, month, year;
  if (t.empty() || !dates::ReadDateParts(today, t, &day, &month, &year)) return std::nullopt;
  // "-" reads as no date at all, with year 0, and so sets nothing either.
  if (year / 100 <= 0) return std::nullopt;
  // Only the year is limited here: "12.1994" arrives as day 0, month 12, year 1994 and is handed
  // on with day 0.
  return ClockDate{static_cast<uint8_t>(day), static_cast<uint8_t>(month),
                   static_cast<uint16_t>(year)};
}

DateTimeDialog::DateTimeDialog(const dates::Today& today, const ClockActions& actions)
    : tui::Dialog(Rect(0, 0, 40, 11), platform::Cp("Zeit/Datum ändern")),
      today_(today),
      actions_(actions) {
  set_options(options() | tui::kOfCentered);
  set_help_ctx(kHcDateTime);
  Insert(
      std::make_unique<tui::StaticText>(Rect(3, 2, 38, 3), "aktuelle Werte rechts oben im Bild"));
  time_ = Insert(CheckedLine(Rect(15, 4, 28, 5), 8,
                             std::make_unique<DateValidator>(today, dates::kTimeEntry)));
  Insert(std::make_unique<tui::Label>(Rect(7, 4, 15, 5), "~Z~eit:", time_));
  date_ = Insert(CheckedLine(Rect(15, 6, 28, 7), 10,
                             std::make_unique<DateValidator>(today, dates::kDateEntry)));
  Insert(std::make_unique<tui::Label>(Rect(7, 6, 15, 7), "~D~atum:", date_));
  InsertStandardButtons(*this, 8);
}

void DateTimeDialog::HandleEvent(tui::Event& event) {
  if (event.what == tui::kEvCommand && event.message.command == tui::kCmOK) {
    // The time is taken before the date is judged: a refused date leaves a valid time set.
    const bool time_taken = time_->Valid(tui::kCmOK);
    if (time_taken) {
      if (const std::optional<ClockTime> time = TimeToSet(today_, time_->text()))
        actions_.set_time(*time);
    } else {
      ClearEvent(event);
    }
    // A date is judged (and its message shown) all the same, but taken only with the time: a
    // refused time keeps the dialog open, and a day moved then would stay moved behind a Cancel
    // that reruns no check.
    if (date_->Valid(tui::kCmOK)) {
      if (time_taken) {
        if (const std::optional<ClockDate> date = DateToSet(today_, date_->text()))
          actions_.set_date(*date);
        actions_.refresh_today();
      }
    } else {
      ClearEvent(event);
    }
  }
  tui::Dialog::HandleEvent(event);
}

uint16_t EditDateTime(tui::DialogHost& host, const dates::Today& today,
                      const ClockActions& actions) {
  const uint16_t result =
      host.ExecuteDialog(std::make_unique<DateTimeDialog>(today, actions), nullptr);
  if (result != tui::kCmCancel) actions.check_report();
  return result;
}

}  // namespace dialogs
