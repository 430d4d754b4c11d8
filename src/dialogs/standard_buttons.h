// The row of buttons that ends most of the program's dialogs: "O~K~" (the default), "~A~bbruch"
// and "~H~ilfe", eleven columns wide each, from column 2.
#ifndef FRISTWARTE_DIALOGS_STANDARD_BUTTONS_H_
#define FRISTWARTE_DIALOGS_STANDARD_BUTTONS_H_

#include "tui/window.h"

namespace dialogs {

// Inserts the three buttons on the two lines from top on; OK is the default button.
void InsertStandardButtons(tui::Dialog& dialog, int top);

}  // namespace dialogs

#endif  // FRISTWARTE_DIALOGS_STANDARD_BUTTONS_H_
