/*
 * Builds the modal box with the program's name and version and runs it in the caller's host.
 */
#include "dialogs/product_information.h"

#include "tui/button.h"
#include "tui/static_text.h"

namespace dialogs {

std::unique_ptr<tui::Dialog> MakeProductInformation() {
  auto d = std::make_unique<tui::Dialog>(tui::Rect(0, 0, 44, 18), "Produktinformation");
  d->set_options(d->options() | tui::kOfCentered);
  // The 3 byte centres a line and stands in a literal of its own: written together, "\x03F" would
  // take the F of the name as a third hex digit.
  d->Insert(std::make_unique<tui::StaticText>(tui::Rect(2, 2, 42, 11),
                                              "\x03"
                                              "Fristwarte\r"
                                              "\x03"
                                              "Terminverwaltungsprogramm\r"
                                              "\x03"
                                              "Version 0.70 vom 14.12.94"));
  // Columns 17 to 27 of 44 leave 17 free on either side.
  d->Insert(std::make_unique<tui::Button>(tui::Rect(17, 15, 27, 17), "O~K~", tui::kCmOK,
                                          tui::kBfDefault));
  return d;
}

void ShowProductInformation(tui::DialogHost& host) {
  host.ExecuteDialog(MakeProductInformation(), nullptr);
}

}  // namespace dialogs
