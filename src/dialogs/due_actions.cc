/*
 * Runs the dialogs and questions with which the due-list windows edit one customer, and turns what
 * was entered into a new record. An action checks the focus, copies the record out of the list and
 * lets Fill put its values into the data struct the dialog works on. After OK a second, edited
 * copy is built, and Apply hands both copies to the check and has the counters retaken. Marking as
 * in work goes the same way, with a question in place of a dialog. Until Apply runs, only the
 * action's own copies have changed.
 */
#include "dialogs/due_actions.h"

#include <string>

#include "dates/date_reading.h"
#include "dialogs/standard_buttons.h"
#include "dialogs/validators.h"
#include "platform/cp437.h"
#include "tui/input_line.h"
#include "tui/label.h"
#include "tui/message_box.h"
#include "tui/static_text.h"

namespace dialogs {
namespace {

using customers::CustomerRecord;
using tui::Rect;

// Gives two of the three states: a positive day is scheduled, 0 (what "-" reads as) is
// unscheduled. A record that takes its state from here therefore leaves the in-work state.
customers::AppointmentState StateOf(dates::DayNumber next_appointment) {
  return next_appointment > 0 ? customers::kScheduled : customers::kUnscheduled;
}

// Both dialogs: the customer's name on their first line, O~K~, ~A~bbruch and ~H~ilfe in a row
// at the bottom, no default button. Their data is that of their controls in insertion order.
class DueActionDialog : public tui::Dialog {
 public:
  DueActionDialog(tui::Point size, std::string_view title, uint16_t help_ctx)
      : tui::Dialog(Rect(0, 0, size.x, size.y), title) {
    set_options(options() | tui::kOfCentered);
    set_help_ctx(help_ctx);
    // The name has to be the first control with data, because name_text is the first field of both
    // data structs; inserted here, it comes ahead of what the Make functions add.
    Insert(std::make_unique<tui::ParamText>(Rect(2, 1, 40, 2), "Kunde: %s"));
  }
};

void ShowError(tui::DialogHost& host, std::string_view utf8_text) {
  tui::MessageBox(host, platform::Cp(utf8_text), tui::kMfError | tui::kMfOKButton);
}

// Runs a dialog on its data; false when it did not end with OK.
bool RunDialog(tui::DialogHost& host, std::unique_ptr<tui::Dialog> dialog, void* data) {
  return host.ExecuteDialog(std::move(dialog), data) == tui::kCmOK;
}

// An empty list has a count of 0, so no focus passes. Each action asks this before it calls At.
bool InList(const customers::ListView& view, int32_t focus) {
  return focus >= 0 && focus < view.List().ItemCount();
}

// focus is this function's own copy, so a focus moved by Reclassify does not reach the caller
// through it. Recount comes second because it works from the list sizes that Reclassify may
// change.
void Apply(const CustomerRecord& old_record, const CustomerRecord& new_record,
           customers::ListView& view, int32_t focus, DueListCheck& check) {
  check.Reclassify(old_record, new_record, &view, &focus);
  check.Recount();
}

}  // namespace

void ProcessDialogData::Fill(const CustomerRecord& record, dates::DayNumber today) {
  name = record.GetName();
  // Points at this struct's own name, so name has to be assigned first.
  name_text = name.stored();
  next_appointment = DateField();
  comment = record.GetComment();
  // A customer without an appointment (a notice) is being contacted now: "-" here would store
  // no contact date and lose the one the record holds.
  const dates::DayNumber due = record.NextAppointment();
  last_appointment = dates::DateText(due > 0 ? due : today);
  // The boxes start unmarked instead of showing the stored kinds, so OK without a mark stores 0
  // over them.
  kinds = 0;
}

void PostponeDialogData::Fill(const CustomerRecord& record) {
  name = record.GetName();
  name_text = name.stored();
  appointment = dates::DateText(record.NextAppointment());
  comment = record.GetComment();
}

CustomerRecord ProcessedRecord(const CustomerRecord& record, const ProcessDialogData& data,
                               const EntryDates& dates) {
  CustomerRecord r = record;
  // Empty means today to this reader, but the standard deadline to the one for the next
  // appointment. With "2 Wochen" as next and "-2 Tage" as last, the record gets today + 14 and
  // today - 2.
  r.SetLastContact(ReadContactDate(data.last_appointment.view(), dates));
  r.SetKinds(data.kinds);
  const dates::DayNumber next = ReadNextAppointment(data.next_appointment.view(), dates);
  r.SetNextAppointment(next);
  r.SetState(StateOf(next));
  r.SetComment(data.comment);
  r.SetEditDate(dates.today);
  return r;
}

CustomerRecord PostponedRecord(const CustomerRecord& record, const PostponeDialogData& data,
                               const EntryDates& dates) {
  CustomerRecord r = record;
  // A deadline counts from the old appointment, not from today: "3 Tage" on 10.3.1994 gives
  // 13.3.1994.
  const dates::DayNumber next =
      ReadDateOrDeadlineFrom(data.appointment.view(), record.NextAppointment(), dates);
  r.SetNextAppointment(next);
  r.SetState(StateOf(next));
  r.SetComment(data.comment);
  r.SetEditDate(dates.today);
  return r;
}

CustomerRecord MarkedInWork(const CustomerRecord& record, dates::DayNumber today) {
  CustomerRecord r = record;
  r.SetState(customers::kInWork);
  r.SetEditDate(today);
  return r;
}

// The controls with data go in as next appointment, comment, last appointment, kinds, the field
// order of ProcessDialogData; swapping two would put entries into the wrong fields. A label needs
// the pointer to its control and so follows it.
std::unique_ptr<tui::Dialog> MakeProcessDialog(const dates::Today& today) {
  auto d = std::make_unique<DueActionDialog>(tui::Point{59, 15}, "bearbeiten und neuer Termin",
                                             kHcProcess);
  auto* next = d->Insert(DateOrDeadlineLine(Rect(20, 3, 35, 4), today));
  d->Insert(
      std::make_unique<tui::Label>(Rect(2, 3, 19, 4), platform::Cp("~n~ächster Termin:"), next));
  auto* comment = d->Insert(std::make_unique<tui::InputLine>(Rect(20, 5, 57, 6), 80));
  d->Insert(std::make_unique<tui::Label>(Rect(2, 5, 19, 6), "K~o~mmentar:", comment));
  auto* last = d->Insert(DateOrDeadlineLine(Rect(2, 8, 20, 9), today));
  d->Insert(std::make_unique<tui::Label>(Rect(2, 7, 20, 8), "~l~etzter Termin:", last));
  auto* kinds = d->Insert(MakeContactKindBoxes(Rect(27, 8, 57, 11)));
  d->Insert(std::make_unique<tui::Label>(Rect(27, 7, 40, 8), "~E~rgebnis", kinds));
  InsertStandardButtons(*d, 12, OkButton::kNotDefault);
  return d;
}

std::unique_ptr<tui::Dialog> MakePostponeDialog(const dates::Today& today) {
  auto d = std::make_unique<DueActionDialog>(tui::Point{44, 12}, "Termin verschieben", kHcPostpone);
  auto* appointment = d->Insert(DateOrDeadlineLine(Rect(2, 4, 35, 5), today));
  d->Insert(
      std::make_unique<tui::Label>(Rect(2, 3, 35, 4), "~T~ermin verschieben um/auf", appointment));
  auto* comment = d->Insert(std::make_unique<tui::InputLine>(Rect(2, 7, 35, 8), 80));
  d->Insert(std::make_unique<tui::Label>(Rect(2, 6, 35, 7), "K~o~mmentar:", comment));
  InsertStandardButtons(*d, 9, OkButton::kNotDefault);
  return d;
}

void ProcessAndNewAppointment(tui::DialogHost& host, customers::ListView& view, int32_t focus,
                              DueListCheck& check, const EntryDates& dates) {
  if (!InList(view, focus)) return;
  // A copy, since Reclassify can take the entry out of the list while the unchanged record is
  // still needed.
  const CustomerRecord old_record = view.List().At(focus);
  ProcessDialogData data;
  data.Fill(old_record, dates.today);
  if (!RunDialog(host, MakeProcessDialog(*dates.reader), &data)) return;
  Apply(old_record, ProcessedRecord(old_record, data, dates), view, focus, check);
}

void Postpone(tui::DialogHost& host, customers::ListView& view, int32_t focus, DueListCheck& check,
              const EntryDates& dates) {
  if (!InList(view, focus)) return;
  const CustomerRecord old_record = view.List().At(focus);
  // Refused before the dialog opens: PostponedRecord takes the state from the date alone and would
  // drop the in-work mark.
  if (old_record.State() == customers::kInWork) {
    ShowError(host, "\x03Termin bereits bearbeitet !");
    return;
  }
  PostponeDialogData data;
  data.Fill(old_record);
  if (!RunDialog(host, MakePostponeDialog(*dates.reader), &data)) return;
  Apply(old_record, PostponedRecord(old_record, data, dates), view, focus, check);
}

void MarkInWork(tui::DialogHost& host, customers::ListView& view, int32_t focus,
                DueListCheck& check, const EntryDates& dates) {
  if (!InList(view, focus)) return;
  const CustomerRecord old_record = view.List().At(focus);
  switch (old_record.State()) {
    case customers::kInWork:
      ShowError(host, "\x03Termin bereits als\r\x03\"in Arbeit\" markiert");
      break;
    case customers::kUnscheduled:
      ShowError(host, "\x03kein markierbarer Termin\r\x03vorhanden");
      break;
    case customers::kScheduled:
      if (tui::MessageBox(host, "\x03Termin als \"in Arbeit\"\r\x03markieren ?",
                          tui::kMfConfirmation | tui::kMfOKCancel) == tui::kCmOK) {
        Apply(old_record, MarkedInWork(old_record, dates.today), view, focus, check);
      }
      break;
    default:
      break;  // a damaged state: nothing to mark
  }
}

}  // namespace dialogs
