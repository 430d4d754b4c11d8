/*
 * Turns the timing values into texts, has the user edit them in a modal dialog and turns the texts
 * back into values on OK. EditTiming drives this: it fills the record, runs the dialog on it,
 * reads it back and calls the actions. The record is matched to the controls by position alone, so
 * its layout, the order of insertion in MakeTimingDialog and the two conversions have to change
 * together.
 */
#include "dialogs/timing_dialog.h"

#include <string>
#include <vector>

#include "dates/date_reading.h"
#include "dates/deadline.h"
#include "dates/entry.h"
#include "dialogs/standard_buttons.h"
#include "dialogs/validators.h"
#include "platform/cp437.h"
#include "tui/cluster.h"
#include "tui/label.h"
#include "tui/static_text.h"

namespace dialogs {
namespace {

using tui::Rect;

// The record is exchanged by the controls in insertion order: each text field takes its 41
// bytes, each pair of radio buttons a word on an even offset.
static_assert(offsetof(TimingDialogData, behaviour) == 42);
static_assert(offsetof(TimingDialogData, reference_day) == 44);
// Six texts of 41 bytes from offset 44 end at 290, which is even, so no filler comes before the
// last word. The first text ends at 41 and does need one.
static_assert(offsetof(TimingDialogData, lists) == 290);
static_assert(sizeof(TimingDialogData) == 292);

// A text that does not read gives 0, whatever the reading left in span.
dates::DaySpan ReadSpan(const dates::Today& today, const TimingField& field) {
  dates::DaySpan span = 0;
  if (!dates::ReadDeadline(today, field.view(), &span)) return 0;
  return span;
}

// A deadline line at columns 21 to 45 of row y, its label at columns 2 to 20.
void InsertDeadlineLine(tui::Dialog& d, const dates::Today& today, int y, const char* label_utf8) {
  // The limit of 40 characters is the capacity of TimingField. The line goes in before its label,
  // which needs the pointer to it.
  auto* line = d.Insert(CheckedLine(Rect(21, y, 45, y + 1), 40,
                                    std::make_unique<DateValidator>(today, dates::kDeadlineEntry)));
  d.Insert(std::make_unique<tui::Label>(Rect(2, y, 20, y + 1), platform::Cp(label_utf8), line));
}

}  // namespace

TimingDialogData TimingDialogDataOf(const TimingValues& values) {
  TimingDialogData d;
  d.check_interval = dates::DeadlineText(values.check_interval);
  d.behaviour = values.dynamic ? 1 : 0;
  // The day is unsigned, so the one comparison covers the range.
  if (values.reference_day <= 6) d.reference_day = dates::WeekdayName(values.reference_day);
  d.reminder_lead = dates::DeadlineText(values.reminder_lead);
  d.in_work_deadline = dates::DeadlineText(values.in_work_deadline);
  d.dunning_deadline = dates::DeadlineText(values.dunning_deadline);
  d.notice_deadline = dates::DeadlineText(values.notice_deadline);
  d.standard_deadline = dates::DeadlineText(values.standard_deadline);
  d.lists = values.auto_open_lists ? 1 : 0;
  return d;
}

TimingValues TimingValuesOf(const dates::Today& today, const TimingDialogData& data) {
  TimingValues v;
  v.check_interval = ReadSpan(today, data.check_interval);
  v.dynamic = data.behaviour != 0;
  // A name that does not read counts as 0, Montag.
  int weekday = 0;
  dates::ReadWeekday(data.reference_day.view(), &weekday);
  v.reference_day = static_cast<uint8_t>(weekday);
  v.reminder_lead = ReadSpan(today, data.reminder_lead);
  v.in_work_deadline = ReadSpan(today, data.in_work_deadline);
  v.dunning_deadline = ReadSpan(today, data.dunning_deadline);
  v.notice_deadline = ReadSpan(today, data.notice_deadline);
  v.standard_deadline = ReadSpan(today, data.standard_deadline);
  v.auto_open_lists = data.lists != 0;
  return v;
}

std::unique_ptr<tui::Dialog> MakeTimingDialog(const dates::Today& today) {
  auto d = std::make_unique<tui::Dialog>(Rect(0, 0, 50, 20), platform::Cp("Timing ändern"));
  d->set_options(d->options() | tui::kOfCentered);
  d->set_help_ctx(kHcTiming);
  // From here on the input controls follow the members of TimingDialogData. Two deadline lines
  // changed round would still compile and pass the size checks, but each value would land under
  // the other's name.
  InsertDeadlineLine(*d, today, 2, "A~u~tostart");
  auto* behaviour = d->Insert(std::make_unique<tui::RadioButtons>(
      Rect(15, 4, 30, 6), std::vector<std::string>{"statisch", "dynamisch"}));
  d->Insert(std::make_unique<tui::Label>(Rect(2, 4, 15, 5), "~V~erhalten", behaviour));
  auto* weekday =
      d->Insert(CheckedLine(Rect(32, 5, 45, 6), 40, std::make_unique<WeekdayValidator>()));
  d->Insert(std::make_unique<tui::Label>(Rect(31, 4, 45, 5), "~R~eferenztag:", weekday));
  // Texts with umlauts go through Cp; plain ASCII has the same bytes in UTF-8 and CP437 and needs
  // no conversion.
  d->Insert(std::make_unique<tui::StaticText>(Rect(3, 7, 20, 8), platform::Cp("Fristen für:")));
  InsertDeadlineLine(*d, today, 8, "~E~rinnerungen");
  InsertDeadlineLine(*d, today, 9, "in Arb~e~it-Mahnung");
  InsertDeadlineLine(*d, today, 10, "~M~ahnungen");
  InsertDeadlineLine(*d, today, 11, "H~i~nweise");
  InsertDeadlineLine(*d, today, 12, "~S~tandardfrist");
  auto* lists = d->Insert(std::make_unique<tui::RadioButtons>(
      Rect(18, 14, 45, 16),
      std::vector<std::string>{platform::Cp("nicht öffnen"), platform::Cp("automatisch öffnen")}));
  d->Insert(std::make_unique<tui::Label>(Rect(2, 14, 16, 15), "M/E/H-~D~ialog", lists));
  // The buttons take rows 17 and 18, just above the bottom frame on row 19.
  InsertStandardButtons(*d, 17);
  return d;
}

uint16_t EditTiming(tui::DialogHost& host, const dates::Today& today, const TimingValues& current,
                    const TimingActions& actions) {
  // The dialog works on this local record, so edits that are not confirmed vanish with it.
  TimingDialogData data = TimingDialogDataOf(current);
  const uint16_t result = host.ExecuteDialog(MakeTimingDialog(today), &data);
  if (result != tui::kCmOK) return result;
  // Read before the default changes, because an empty field stands for the standard deadline still
  // in force. With 21 in force, an empty "Hinweise" and a new standard of 30, the notice deadline
  // becomes 21.
  const TimingValues values = TimingValuesOf(today, data);
  actions.store(values);
  // A user who changes the standard deadline expects the next empty deadline entry to mean the
  // new one, not the one in force since the program started.
  actions.set_default_deadline(values.standard_deadline);
  // Comes last, so that the check already finds the stored values and the new default.
  actions.check_report();
  return result;
}

}  // namespace dialogs
