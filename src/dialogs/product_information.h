// "Produktinformation": the program's name, purpose and version (menu "~I~nfo").
#ifndef FRISTWARTE_DIALOGS_PRODUCT_INFORMATION_H_
#define FRISTWARTE_DIALOGS_PRODUCT_INFORMATION_H_

#include <memory>

#include "tui/window.h"

namespace dialogs {

std::unique_ptr<tui::Dialog> MakeProductInformation();
// Runs the dialog modally on the application's desktop; the result is not used.
void ShowProductInformation();

}  // namespace dialogs

#endif  // FRISTWARTE_DIALOGS_PRODUCT_INFORMATION_H_
