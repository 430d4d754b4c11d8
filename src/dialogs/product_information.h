// "Produktinformation": the program's name, purpose and version (menu "~I~nfo").
#ifndef FRISTWARTE_DIALOGS_PRODUCT_INFORMATION_H_
#define FRISTWARTE_DIALOGS_PRODUCT_INFORMATION_H_

#include <memory>

#include "tui/dialog_host.h"
#include "tui/window.h"

namespace dialogs {

std::unique_ptr<tui::Dialog> MakeProductInformation();
// Runs the dialog modally in the host; the result is not used.
void ShowProductInformation(tui::DialogHost& host);

}  // namespace dialogs

#endif  // FRISTWARTE_DIALOGS_PRODUCT_INFORMATION_H_
