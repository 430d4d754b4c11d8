/*
 * Lets the user enter and change customers, and turns the typed texts into records of the table. A
 * record becomes dialog data, the dialog edits that data, and RecordFromDialog reads the dates and
 * derives the appointment state before the Store functions put the result into the table. Names
 * are unique there, so the Store functions refuse a name that another record holds. NewCustomer
 * and ChangeCustomer run the whole sequence and then move the list's focus to the stored record.
 */
#include "dialogs/customer_dialog.h"

#include <string>
#include <vector>

#include "dates/date_reading.h"
#include "dates/entry.h"
#include "dialogs/validators.h"
#include "platform/cp437.h"
#include "tui/button.h"
#include "tui/cluster.h"
#include "tui/input_line.h"
#include "tui/label.h"
#include "tui/message_box.h"

namespace dialogs {
namespace {

using customers::CustomerRecord;
using customers::RecordCollection;
using tui::Rect;

// The dialog exchanges a CustomerDialogData in both modes, although the new-customer dialog
// has no "in Arbeit" box.
class CustomerDialog : public tui::Dialog {
 public:
  // Each control is inserted before its label, since the label is given the pointer. own_index
  // tells the name check which record is being edited; NewCustomer passes -1.
  CustomerDialog(CustomerDialogMode mode, const RecordCollection& table, int32_t own_index,
                 const dates::Today& today)
      : tui::Dialog(Rect(0, 0, 65, 17), mode == CustomerDialogMode::kNew
                                            ? std::string("neuer Kunde")
                                            : platform::Cp("Änderung")) {
    const bool change = mode == CustomerDialogMode::kChange;
    set_options(options() | tui::kOfCentered);
    set_help_ctx(change ? kHcChangeCustomer : kHcNewCustomer);
    name_ = Insert(
        CheckedLine(Rect(13, 2, 61, 3), 40, std::make_unique<NameValidator>(table, own_index)));
    Insert(std::make_unique<tui::Label>(Rect(2, 2, 12, 3), "~N~ame:", name_));
    first_ = Insert(DateOrDeadlineLine(Rect(20, 4, 61, 5), today));
    Insert(std::make_unique<tui::Label>(Rect(2, 4, 19, 5), "~1~. Kontakt am", first_));
    last_ = Insert(DateOrDeadlineLine(Rect(2, 7, 25, 8), today));
    Insert(std::make_unique<tui::Label>(Rect(2, 6, 25, 7), "~l~etzter Kontakt am", last_));
    kinds_ = Insert(MakeContactKindBoxes(Rect(27, 7, 61, 10)));
    Insert(std::make_unique<tui::Label>(Rect(27, 6, 40, 7), "~E~rgebnis", kinds_));
    next_ = Insert(DateOrDeadlineLine(Rect(20, 11, 35, 12), today));
    Insert(std::make_unique<tui::Label>(Rect(2, 11, 19, 12), platform::Cp("nächster ~T~ermin:"),
                                        next_));
    // In the new-customer mode in_work_ stays null, which GetData and SetData must allow for.
    if (change) {
      in_work_ = Insert(std::make_unique<tui::CheckBoxes>(Rect(46, 11, 61, 12),
                                                          std::vector<std::string>{"in Arbeit"}));
      Insert(std::make_unique<tui::Label>(Rect(37, 11, 45, 12), "~Z~ustand", in_work_));
    }
    comment_ = Insert(std::make_unique<tui::InputLine>(Rect(20, 12, 55, 13), 80));
    Insert(std::make_unique<tui::Label>(Rect(2, 12, 19, 13), "K~o~mmentar:", comment_));
    Insert(std::make_unique<tui::Button>(Rect(2, 14, 13, 16), "O~K~", tui::kCmOK,
                                         change ? tui::kBfDefault : tui::kBfNormal));
    Insert(std::make_unique<tui::Button>(Rect(14, 14, 25, 16), "~A~bbruch", tui::kCmCancel,
                                         tui::kBfNormal));
    Insert(std::make_unique<tui::Button>(Rect(26, 14, 37, 16), "~H~ilfe", tui::kCmHelp,
                                         tui::kBfNormal));
  }

  // The size is that of the whole structure in both modes, so callers can pass the same record
  // whether or not the "in Arbeit" box exists.
  size_t DataSize() const override { return sizeof(CustomerDialogData); }
  size_t DataAlignment() const override { return alignof(CustomerDialogData); }

  void GetData(void* record) const override {
    auto* d = static_cast<CustomerDialogData*>(record);
    d->name = Read<customers::Name>(name_);
    d->first_contact = Read<DateField>(first_);
    d->last_contact = Read<DateField>(last_);
    d->kinds = kinds_->value();
    d->next_appointment = Read<DateField>(next_);
    // Without the box the field is still written, as 0, so a new customer cannot come out as in
    // work.
    d->in_work = in_work_ != nullptr ? in_work_->value() : 0;
    d->comment = Read<customers::Comment>(comment_);
  }

  void SetData(const void* record) override {
    const auto* d = static_cast<const CustomerDialogData*>(record);
    name_->SetData(d->name.stored());
    first_->SetData(d->first_contact.stored());
    last_->SetData(d->last_contact.stored());
    kinds_->SetData(&d->kinds);
    next_->SetData(d->next_appointment.stored());
    if (in_work_ != nullptr) in_work_->SetData(&d->in_work);
    comment_->SetData(d->comment.stored());
  }

 private:
  // Text must be the field type that belongs to the line: the buffer has exactly its stored size,
  // and a line that stores more than that would write past it.
  template <typename Text>
  static Text Read(const tui::InputLine* line) {
    uint8_t stored[Text::kStoredSize];
    line->GetData(stored);
    return Text::LoadFrom(stored);
  }

  tui::InputLine* name_ = nullptr;
  tui::InputLine* first_ = nullptr;
  tui::InputLine* last_ = nullptr;
  tui::CheckBoxes* kinds_ = nullptr;
  tui::InputLine* next_ = nullptr;
  tui::CheckBoxes* in_work_ = nullptr;
  tui::InputLine* comment_ = nullptr;
};

// Called after the dialog has closed, so what the user typed is dropped once this message is
// confirmed.
void ShowNameTaken(tui::DialogHost& host) {
  tui::MessageBox(host, "Kunde bereits in Liste !", tui::kMfError | tui::kMfOKButton);
}

}  // namespace

// A missing date is written as "-", which the readings turn back into 0. An OK without edits
// therefore keeps a missing appointment missing, where an empty text would become a new one.
CustomerDialogData DialogDataOf(const CustomerRecord& record) {
  CustomerDialogData d;
  d.name = record.GetName();
  d.first_contact = dates::DateText(record.FirstContact());
  d.last_contact = dates::DateText(record.LastContact());
  d.kinds = record.Kinds();
  d.next_appointment = dates::DateText(record.NextAppointment());
  d.in_work = record.State() == customers::kInWork ? 1 : 0;
  d.comment = record.GetComment();
  return d;
}

// A deadline counts from base, a date stands for itself, and the empty text is today whatever the
// base. With base on 1.3.1994, «2T» gives 3.3.1994. A text that fits neither kind gives 0, the
// same as "-".
dates::DayNumber ReadDateOrDeadlineFrom(std::string_view text, dates::DayNumber base,
                                        const EntryDates& dates) {
  if (text.empty()) return dates.today;
  int32_t value = 0;
  const dates::EntryKind kind = dates::ReadEntry(
      *dates.reader, text, dates::kDateEntry | dates::kDeadlineEntry, dates::kDateEntry, &value);
  if (kind != dates::kDeadlineEntry) return value;
  // A base read from a damaged file may lie anywhere: the sum wraps as day numbers do.
  return static_cast<dates::DayNumber>(static_cast<uint32_t>(base) + static_cast<uint32_t>(value));
}

// Unlike the contact dates, an empty entry here lies in the future: with a standard deadline of 21
// it is three weeks from today. A text that does not read gives 0, no appointment.
dates::DayNumber ReadNextAppointment(std::string_view text, const EntryDates& dates) {
  // The empty text stands for the standard deadline; the words for it ("next", "nächster")
  // are read by the date unit, which holds the same standard deadline.
  if (text.empty()) return dates.today + dates.default_deadline;
  int32_t value = 0;
  const dates::EntryKind kind =
      dates::ReadEntry(*dates.reader, text, dates::kDateEntry | dates::kDeadlineEntry,
                       dates::kDeadlineEntry, &value);
  // With deadline as the default kind, "-" comes back as a deadline of 0 days, which would mean
  // today. The text itself has to be looked at to tell it from «0 T», which does mean today.
  if (kind == dates::kDeadlineEntry) return text == "-" ? 0 : dates.today + value;
  return kind == dates::kDateEntry ? value : 0;
}

// Starts from a copy of base, so whatever is not set here carries over from the old record. The
// edit date becomes today even if no field was changed.
CustomerRecord RecordFromDialog(const CustomerRecord& base, const CustomerDialogData& data,
                                const EntryDates& dates) {
  CustomerRecord r = base;
  r.SetName(data.name);
  r.SetFirstContact(ReadContactDate(data.first_contact.view(), dates));
  r.SetLastContact(ReadContactDate(data.last_contact.view(), dates));
  r.SetKinds(data.kinds);
  const dates::DayNumber next = ReadNextAppointment(data.next_appointment.view(), dates);
  r.SetNextAppointment(next);
  // The state follows from the appointment: without one the record is unscheduled, even if "in
  // Arbeit" is ticked. The tick counts only when there is a date to work towards.
  customers::AppointmentState state = next > 0 ? customers::kScheduled : customers::kUnscheduled;
  if (state == customers::kScheduled && (data.in_work & 1) != 0) state = customers::kInWork;
  r.SetState(state);
  r.SetComment(data.comment);
  r.ClearReserved();
  r.SetEditDate(dates.today);
  return r;
}

// Returns the index of the new record, or -1 with the table untouched when the name is already
// held.
int32_t StoreNewCustomer(RecordCollection& table, const CustomerDialogData& data,
                         const EntryDates& dates) {
  if (table.FindByName(data.name.view()) >= 0) return -1;
  table.InsertCopy(RecordFromDialog(CustomerRecord(), data, dates));
  // The collection chooses the place of the copy, so the index is looked up by name.
  return table.FindByName(data.name.view());
}

// Returns the record's index after the change, which may differ from the one passed in, or -1 with
// the table untouched when another record holds the name.
int32_t StoreChangedCustomer(RecordCollection& table, int32_t index, const CustomerDialogData& data,
                             const EntryDates& dates) {
  const int32_t holder = table.FindByName(data.name.view());
  // Finding the name at index itself is no conflict: the customer has simply kept it.
  if (holder >= 0 && holder != index) return -1;
  // The new record must be complete before the deletion, because it is built from the one at
  // index.
  const CustomerRecord changed = RecordFromDialog(table.At(index), data, dates);
  table.DeleteAt(index);
  table.InsertCopy(changed);
  return table.FindByName(data.name.view());
}

// The value of these boxes goes into the record as it is. The order of the labels is therefore
// part of the stored data, and moving one would give existing records a different meaning.
std::unique_ptr<tui::CheckBoxes> MakeContactKindBoxes(const tui::Rect& bounds) {
  return std::make_unique<tui::CheckBoxes>(
      bounds, std::vector<std::string>{"Besuch", "Fax/Brief", "Muster", platform::Cp("Gespräch"),
                                       "sonstiges"});
}

// Callers see a plain tui::Dialog; the data they exchange with it must nevertheless be a
// CustomerDialogData, since the class casts the pointer without a check.
std::unique_ptr<tui::Dialog> MakeCustomerDialog(CustomerDialogMode mode,
                                                const RecordCollection& table, int32_t own_index,
                                                const dates::Today& today) {
  return std::make_unique<CustomerDialog>(mode, table, own_index, today);
}

// Cancel and a name already taken both leave the table and the list as they were.
void NewCustomer(tui::DialogHost& host, RecordCollection& table, CustomerListBox& list,
                 const EntryDates& dates) {
  CustomerDialogData data;
  if (host.ExecuteDialog(MakeCustomerDialog(CustomerDialogMode::kNew, table, -1, *dates.reader),
                         &data) != tui::kCmOK) {
    return;
  }
  const int32_t at = StoreNewCustomer(table, data, dates);
  if (at < 0) {
    ShowNameTaken(host);
    return;
  }
  // The table has grown by one, so the list must count again before the new index can be focused.
  list.Recount();
  list.FocusItem(at);
}

void ChangeCustomer(tui::DialogHost& host, RecordCollection& table, CustomerListBox& list,
                    const EntryDates& dates) {
  const int32_t index = list.focused();
  // Covers an empty table and a focus that lies outside it; nothing is opened then.
  if (index < 0 || index >= table.ItemCount()) return;
  CustomerDialogData data = DialogDataOf(table.At(index));
  if (host.ExecuteDialog(
          MakeCustomerDialog(CustomerDialogMode::kChange, table, index, *dates.reader), &data) !=
      tui::kCmOK) {
    return;
  }
  // Uses the index taken before the dialog ran, so the table must not be rearranged while the
  // dialog is open.
  const int32_t at = StoreChangedCustomer(table, index, data, dates);
  if (at < 0) {
    ShowNameTaken(host);
    return;
  }
  // No recount is needed here: one record was deleted and one inserted, so the number of items is
  // the same and just the position may be new.
  list.FocusItem(at);
}

}  // namespace dialogs
