// The customer dialog: "neuer Kunde" enters a customer, "Änderung" changes the focused one of the
// customer list. The dialog edits the record's fields as texts; the store steps read the dates,
// derive the appointment's state and put the customer into the table at its place in name
// order, refusing a name that another customer has ("Kunde bereits in Liste !").
#ifndef FRISTWARTE_DIALOGS_CUSTOMER_DIALOG_H_
#define FRISTWARTE_DIALOGS_CUSTOMER_DIALOG_H_

#include <cstdint>
#include <memory>
#include <string_view>

#include "customers/customer_record.h"
#include "customers/record_collection.h"
#include "dialogs/customer_list_box.h"
#include "dialogs/list_window.h"
#include "divers/counted_string.h"
#include "tui/cluster.h"
#include "tui/dialog_host.h"
#include "tui/window.h"

namespace dialogs {

inline constexpr uint16_t kHcNewCustomer = 110;
inline constexpr uint16_t kHcChangeCustomer = 112;

enum class CustomerDialogMode { kNew, kChange };

using DateField = divers::CountedString<40>;

// The dialog's data: the texts and marks of its fields. The "in Arbeit" mark exists in the
// change mode only; the new-customer dialog leaves it 0.
struct CustomerDialogData {
  customers::Name name;
  DateField first_contact;
  DateField last_contact;
  customers::ContactKinds kinds = 0;
  DateField next_appointment;
  uint16_t in_work = 0;
  customers::Comment comment;
};

// The fields of a stored customer: the dates as date texts ("-" for none), "in Arbeit" marked
// exactly when the state is InWork.
CustomerDialogData DialogDataOf(const customers::CustomerRecord& record);

// A date field whose deadlines count from base: a date (empty is today, "-" none) or base plus
// a deadline. The words for today ("h", "heute") are read by dates.reader, which holds the same
// today.
dates::DayNumber ReadDateOrDeadlineFrom(std::string_view text, dates::DayNumber base,
                                        const EntryDates& dates);
// A contact-date field: a date (empty is today, "-" none) or a deadline from today.
inline dates::DayNumber ReadContactDate(std::string_view text, const EntryDates& dates) {
  return ReadDateOrDeadlineFrom(text, dates.today, dates);
}
// The next-appointment field: a deadline from today (empty is the standard deadline, "-" no
// appointment) or a date.
dates::DayNumber ReadNextAppointment(std::string_view text, const EntryDates& dates);

// The record the dialog's fields give, with the state derived from the next appointment (and
// "in Arbeit"), today's edit date and the reserved bytes zero. The other bytes come from base.
customers::CustomerRecord RecordFromDialog(const customers::CustomerRecord& base,
                                           const CustomerDialogData& data, const EntryDates& dates);

// The store steps. Each returns the index where the customer stands afterwards, or -1 when the
// name belongs to another customer; then the table is left as it was.
int32_t StoreNewCustomer(customers::RecordCollection& table, const CustomerDialogData& data,
                         const EntryDates& dates);
// REQUIRES: 0 <= index < table.ItemCount().
int32_t StoreChangedCustomer(customers::RecordCollection& table, int32_t index,
                             const CustomerDialogData& data, const EntryDates& dates);

// The check boxes of the kinds of contact: "Besuch", "Fax/Brief", "Muster", "Gespräch",
// "sonstiges" (the ContactKinds bits in this order).
std::unique_ptr<tui::CheckBoxes> MakeContactKindBoxes(const tui::Rect& bounds);

// The dialog of the mode for the customer at own_index of the table (-1 for a new one), which
// the name check must not count as taken; its date lines read with today. The caller runs it
// with a CustomerDialogData.
std::unique_ptr<tui::Dialog> MakeCustomerDialog(CustomerDialogMode mode,
                                                const customers::RecordCollection& table,
                                                int32_t own_index, const dates::Today& today);

// "neuer Kunde", run in the host: on OK the customer is stored and the list grows by one and
// focuses it; a taken name is reported and nothing is stored.
void NewCustomer(tui::DialogHost& host, customers::RecordCollection& table, CustomerListBox& list,
                 const EntryDates& dates);
// "Änderung" of the list's focused customer (nothing in an empty list), run in the host; on OK
// the customer is stored and the focus follows it to its place.
void ChangeCustomer(tui::DialogHost& host, customers::RecordCollection& table,
                    CustomerListBox& list, const EntryDates& dates);

}  // namespace dialogs

#endif  // FRISTWARTE_DIALOGS_CUSTOMER_DIALOG_H_
