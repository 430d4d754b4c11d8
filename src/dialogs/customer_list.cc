/*
 * Runs the customer window over the caller's table: the constructor lays out labels, detail line
 * and buttons, and the buttons' commands come back through DoCommand. Entering and changing are
 * handed to the customer dialog's functions, while deleting is done here. Table and list control
 * are separate, so a change in the number of customers must reach the list before the focus is
 * set.
 */
#include "dialogs/customer_list.h"

#include <memory>
#include <string>

#include "dialogs/customer_dialog.h"
#include "platform/cp437.h"
#include "tui/button.h"
#include "tui/message_box.h"

namespace dialogs {

CustomerListDialog::CustomerListDialog(tui::DialogHost& host, customers::RecordCollection* table,
                                       const EntryDates& dates, SearchSettings* search,
                                       platform::PrintSpooler* spooler)
    : ListWindow(host, tui::Point{76, 22}, "Kundendatenbank", table, dates, search, spooler) {
  using tui::Rect;
  set_help_ctx(kHcCustomerList);
  Insert(std::make_unique<tui::StaticText>(Rect(34, 17, 43, 19), "Ergebnis:"));
  InsertDetail(DetailTexts::kKinds, Rect(44, 17, 74, 19), "%s");
  Insert(std::make_unique<tui::StaticText>(Rect(63, 1, 73, 2), "Kunde: "));
  // As the default button, it also answers Enter pressed in the list.
  Insert(
      std::make_unique<tui::Button>(Rect(62, 2, 73, 4), "~N~eu", kCmNewCustomer, tui::kBfDefault));
  Insert(std::make_unique<tui::Button>(Rect(62, 5, 73, 7), platform::Cp("~L~öschen"),
                                       kCmDeleteCustomer, tui::kBfNormal));
  Insert(std::make_unique<tui::Button>(Rect(62, 8, 73, 10), platform::Cp("Än~d~ern"),
                                       kCmChangeCustomer, tui::kBfNormal));
  Insert(
      std::make_unique<tui::Button>(Rect(62, 11, 73, 13), "~S~uchen", kCmSearch, tui::kBfNormal));
  InsertClosingButtons();
}

void CustomerListDialog::DoCommand(uint16_t command) {
  switch (command) {
    case kCmNewCustomer:
      NewCustomer(host(), collection(), *list(), dates());
      break;
    case kCmDeleteCustomer:
      DeleteFocused();
      break;
    case kCmChangeCustomer:
      ChangeCustomer(host(), collection(), *list(), dates());
      break;
    default:
      break;
  }
}

void CustomerListDialog::DeleteFocused() {
  if (!FocusInRange()) return;
  const int32_t index = focused();
  // The name is joined on without Cp because the table already holds names in code page 437; only
  // the literals need converting.
  const std::string question = platform::Cp("\x03Wollen Sie den Kunden\r\x03") +
                               collection().At(index).GetName().str() +
                               platform::Cp("\r\x03wirklich löschen ?");
  // Any answer but Yes leaves before the table is touched.
  if (tui::MessageBox(host(), question,
                      tui::kMfConfirmation | tui::kMfYesButton | tui::kMfNoButton) != tui::kCmYes) {
    return;
  }
  collection().DeleteAt(index);
  // The list must take the smaller count first; Recount does not announce the focus, so FocusEntry
  // follows.
  list()->Recount();
  // Deleting index 1 of 4 keeps 1, now the next customer; deleting index 3 gives min(3, 2) = 2. An
  // emptied table gives -1.
  FocusEntry(std::min(index, collection().ItemCount() - 1));
}

uint16_t OpenCustomerList(tui::DialogHost& host, customers::RecordCollection& table,
                          const EntryDates& dates, SearchSettings* search,
                          platform::PrintSpooler* spooler) {
  // The settings belong to the caller and outlive the window, so without this an earlier search
  // would carry over.
  search->Reset();
  return host.ExecuteDialog(
      std::make_unique<CustomerListDialog>(host, &table, dates, search, spooler), nullptr);
}

}  // namespace dialogs
