// "Timing ändern" (menu "~T~iming"): the check's interval and rhythm, the four deadlines that make
// a customer due, the standard deadline and whether the due lists open by themselves. The dialog
// edits the values as texts; on OK they are read back, stored, and the check runs again with them.
// Where the values live and how they are saved is the caller's, handed in as TimingActions.
#ifndef FRISTWARTE_DIALOGS_TIMING_DIALOG_H_
#define FRISTWARTE_DIALOGS_TIMING_DIALOG_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "dates/calendar.h"
#include "dates/today.h"
#include "divers/counted_string.h"
#include "tui/dialog_host.h"
#include "tui/window.h"

namespace dialogs {

inline constexpr uint16_t kHcTiming = 30;

// The values the dialog edits, as the timing settings hold them.
struct TimingValues {
  dates::DaySpan check_interval = 7;
  uint8_t reference_day = 5;  // 0 Montag .. 6 Sonntag
  bool dynamic = true;
  dates::DaySpan reminder_lead = 7;
  dates::DaySpan in_work_deadline = 1;
  dates::DaySpan dunning_deadline = 3;
  dates::DaySpan notice_deadline = 60;
  dates::DaySpan standard_deadline = 21;
  bool auto_open_lists = true;
};

using TimingField = divers::CountedString<40>;

// The record the dialog exchanges, in the order of its controls.
struct TimingDialogData {
  TimingField check_interval;
  uint16_t behaviour = 0;  // 0 "statisch", 1 "dynamisch"
  TimingField reference_day;
  TimingField reminder_lead;
  TimingField in_work_deadline;
  TimingField dunning_deadline;
  TimingField notice_deadline;
  TimingField standard_deadline;
  uint16_t lists = 0;  // 0 "nicht öffnen", 1 "automatisch öffnen"
};

// The fields of the values: the deadlines in words, the reference day by its name (left empty
// for a day that is none of the seven, which a damaged settings file may hold, so that the user
// has to name one).
TimingDialogData TimingDialogDataOf(const TimingValues& values);

// The values the fields give, with the readings the fields' checks use: "-" is 0, an empty
// deadline is the standard deadline in force (the date unit's), and a single letter as
// reference day is Montag. A field that does not read (the dialog's checks let none through)
// gives 0.
TimingValues TimingValuesOf(const dates::Today& today, const TimingDialogData& data);

// The 50x20 dialog, centred; the caller runs it with a TimingDialogData.
std::unique_ptr<tui::Dialog> MakeTimingDialog(const dates::Today& today);

// What OK does with the new values, in this order.
struct TimingActions {
  // Puts them into the timing settings (the check that follows saves that block alone).
  std::function<void(const TimingValues&)> store;
  // The new standard deadline takes effect at once for every empty deadline entry.
  std::function<void(dates::DaySpan)> set_default_deadline;
  // The check again with the new values, and its report.
  std::function<void()> check_report;
};

// Shows the values in the host and, on OK, hands the ones read back to the actions. Anything but
// OK changes nothing and runs nothing. Returns the ending command.
uint16_t EditTiming(tui::DialogHost& host, const dates::Today& today, const TimingValues& current,
                    const TimingActions& actions);

}  // namespace dialogs

#endif  // FRISTWARTE_DIALOGS_TIMING_DIALOG_H_
