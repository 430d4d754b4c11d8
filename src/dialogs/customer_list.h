// "Kundendatenbank" (menu "~K~unden"): the program's main working window over the customer
// table, where customers are entered, changed, deleted, searched and printed. The window itself
// never writes a file: the caller saves the table when it was closed with OK.
#ifndef FRISTWARTE_DIALOGS_CUSTOMER_LIST_H_
#define FRISTWARTE_DIALOGS_CUSTOMER_LIST_H_

#include <cstdint>

#include "customers/record_collection.h"
#include "dialogs/list_window.h"
#include "dialogs/search.h"
#include "platform/print_spooler.h"

namespace dialogs {

inline constexpr uint16_t kHcCustomerList = 21;
inline constexpr uint16_t kCmNewCustomer = 1010;
inline constexpr uint16_t kCmDeleteCustomer = 1011;
inline constexpr uint16_t kCmChangeCustomer = 1012;

class CustomerListDialog : public ListWindow {
 public:
  // The window over the table (not owned); the search works on *search, "D~r~uck" prints the
  // table under the heading "Kundendatenbank" through *spooler.
  CustomerListDialog(tui::DialogHost& host, customers::RecordCollection* table,
                     const EntryDates& dates, SearchSettings* search,
                     platform::PrintSpooler* spooler);

 protected:
  // "~N~eu", "~L~öschen", "Än~d~ern".
  void DoCommand(uint16_t command) override;

 private:
  // Asks, and on Yes removes the focused customer; the focus stays at its place or goes to the
  // new last entry. Nothing happens in an empty list.
  void DeleteFocused();
};

// Resets the search settings and runs the window modally in the host on the table. Returns the
// command that ended it: kCmOK asks the caller to write the customer file at once; after any
// other end the changes stay in the table for the save when the database is closed.
uint16_t OpenCustomerList(tui::DialogHost& host, customers::RecordCollection& table,
                          const EntryDates& dates, SearchSettings* search,
                          platform::PrintSpooler* spooler);

}  // namespace dialogs

#endif  // FRISTWARTE_DIALOGS_CUSTOMER_LIST_H_
