/*
 * Builds the closing button row of a dialog, handing each button over to the dialog that owns it
 * from then on.
 */
#include "dialogs/standard_buttons.h"

#include <memory>

#include "tui/button.h"

namespace dialogs {

void InsertStandardButtons(tui::Dialog& dialog, int top, OkButton ok) {
  const int bottom = top + 2;
  dialog.Insert(
      std::make_unique<tui::Button>(tui::Rect(2, top, 13, bottom), "O~K~", tui::kCmOK,
                                    ok == OkButton::kDefault ? tui::kBfDefault : tui::kBfNormal));
  dialog.Insert(std::make_unique<tui::Button>(tui::Rect(14, top, 25, bottom), "~A~bbruch",
                                              tui::kCmCancel, tui::kBfNormal));
  dialog.Insert(std::make_unique<tui::Button>(tui::Rect(26, top, 37, bottom), "~H~ilfe",
                                              tui::kCmHelp, tui::kBfNormal));
}

}  // namespace dialogs
