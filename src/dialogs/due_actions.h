// The three actions of the due-list windows on the focused customer: "bearbeiten und neuer
// Termin" records the contact and sets the next appointment, "Termin verschieben" moves the
// appointment, "in Arbeit" marks it as being worked on. Each edits a copy of the customer's
// record and hands the unchanged and the edited copy to the check's Reclassify, which writes the
// edit into the customer table and files the customer into the list it now belongs to (or none);
// then the counters are taken again.
#ifndef FRISTWARTE_DIALOGS_DUE_ACTIONS_H_
#define FRISTWARTE_DIALOGS_DUE_ACTIONS_H_

#include <cstddef>
#include <cstdint>
#include <memory>

#include "customers/appointment_check.h"
#include "customers/customer_record.h"
#include "customers/record_collection.h"
#include "dates/today.h"
#include "dialogs/customer_dialog.h"
#include "dialogs/list_window.h"
#include "divers/counted_string.h"
#include "tui/dialog_host.h"
#include "tui/window.h"

namespace dialogs {

inline constexpr uint16_t kHcProcess = 120;
inline constexpr uint16_t kHcPostpone = 121;

// What the due-list windows need of the appointment check and the open database.
class DueListCheck {
 public:
  virtual ~DueListCheck() = default;
  // Applies an edited record: the customer table, the three due lists, and the range and focus
  // of the window's list (view and focus may be null). A customer missing from the table is
  // reported there; the lists are updated all the same.
  virtual void Reclassify(const customers::CustomerRecord& old_record,
                          const customers::CustomerRecord& new_record, customers::ListView* view,
                          int32_t* focus) = 0;
  // The counters from the list sizes; the list commands follow them.
  virtual void Recount() = 0;
  // After a window has closed: the customer file, then the list's file, are written from their
  // collections.
  virtual void SaveList(customers::RecordCollection& list) = 0;
};

// The data of "bearbeiten und neuer Termin", in the order of its controls, then the name that
// the first one shows. The first field points at the name, so a filled record is not copied.
struct ProcessDialogData {
  ProcessDialogData() = default;
  ProcessDialogData(const ProcessDialogData&) = delete;
  ProcessDialogData& operator=(const ProcessDialogData&) = delete;

  // For the customer: the name, an empty next appointment, the comment, the appointment that
  // is due as the last one (today for a customer without appointment), no kinds of contact.
  void Fill(const customers::CustomerRecord& record, dates::DayNumber today);

  const void* name_text = nullptr;  // "Kunde: %s"
  DateField next_appointment;
  customers::Comment comment;
  DateField last_appointment;
  customers::ContactKinds kinds = 0;
  divers::Text name;
};
static_assert(offsetof(ProcessDialogData, next_appointment) == sizeof(void*) &&
              offsetof(ProcessDialogData, kinds) == sizeof(void*) + 41 + 81 + 41 + 1);

// The data of "Termin verschieben", likewise.
struct PostponeDialogData {
  PostponeDialogData() = default;
  PostponeDialogData(const PostponeDialogData&) = delete;
  PostponeDialogData& operator=(const PostponeDialogData&) = delete;

  // For the customer: the name, its appointment as a date ("-" for none), the comment.
  void Fill(const customers::CustomerRecord& record);

  const void* name_text = nullptr;  // "Kunde: %s"
  DateField appointment;
  customers::Comment comment;
  divers::Text name;
};

// The record after "bearbeiten und neuer Termin": the last contact from its field (a date, or a
// deadline from today; empty is today), the kinds, the next appointment (a deadline from today,
// empty the standard deadline, "-" none; or a date), the state from it (a customer in work
// leaves that state), the comment and today's edit date. The rest of the record stays.
customers::CustomerRecord ProcessedRecord(const customers::CustomerRecord& record,
                                          const ProcessDialogData& data, const EntryDates& dates);
// The record after "Termin verschieben": the appointment moved by a deadline from the old one,
// or to a date (empty is today, "-" none); the state from it, the comment and today's edit
// date. The last contact and its kinds stay.
customers::CustomerRecord PostponedRecord(const customers::CustomerRecord& record,
                                          const PostponeDialogData& data, const EntryDates& dates);
// The record marked "in Arbeit" today.
customers::CustomerRecord MarkedInWork(const customers::CustomerRecord& record,
                                       dates::DayNumber today);

// The two dialogs, to be run with their data records; their date lines read with today.
std::unique_ptr<tui::Dialog> MakeProcessDialog(const dates::Today& today);
std::unique_ptr<tui::Dialog> MakePostponeDialog(const dates::Today& today);

// The actions on the entry at focus of the list the view shows, with their dialogs and messages
// run in the host; nothing happens outside the list or when the dialog or question is not
// confirmed with OK. The view's range and focus follow the list.
void ProcessAndNewAppointment(tui::DialogHost& host, customers::ListView& view, int32_t focus,
                              DueListCheck& check, const EntryDates& dates);
// A customer in work is refused ("Termin bereits bearbeitet !").
void Postpone(tui::DialogHost& host, customers::ListView& view, int32_t focus, DueListCheck& check,
              const EntryDates& dates);
// Only a scheduled appointment can be marked, after a question; the others are refused with a
// message that says why.
void MarkInWork(tui::DialogHost& host, customers::ListView& view, int32_t focus,
                DueListCheck& check, const EntryDates& dates);

}  // namespace dialogs

#endif  // FRISTWARTE_DIALOGS_DUE_ACTIONS_H_
