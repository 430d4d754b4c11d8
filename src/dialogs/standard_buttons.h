// The row of buttons that ends most of the program's dialogs: "O~K~" (mostly the default),
// "~A~bbruch" and "~H~ilfe", eleven columns wide each, from column 2.
#ifndef FRISTWARTE_DIALOGS_STANDARD_BUTTONS_H_
#define FRISTWARTE_DIALOGS_STANDARD_BUTTONS_H_

#include "tui/window.h"

namespace dialogs {

// Whether Enter in the dialog means OK.
enum class OkButton { kDefault, kNotDefault };

// Inserts the three buttons on the two lines from top on.
void InsertStandardButtons(tui::Dialog& dialog, int top, OkButton ok = OkButton::kDefault);

}  // namespace dialogs

#endif  // FRISTWARTE_DIALOGS_STANDARD_BUTTONS_H_
