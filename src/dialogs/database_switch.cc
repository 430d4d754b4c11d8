#include "dialogs/database_switch.h"

#include "tui/button.h"
#include "tui/input_line.h"
#include "tui/label.h"
#include "tui/program.h"

namespace dialogs {

std::unique_ptr<tui::Dialog> MakeDatabaseSwitchDialog() {
  auto d = std::make_unique<tui::Dialog>(tui::Rect(0, 0, 39, 8), "Datenbank wechseln");
  d->set_options(d->options() | tui::kOfCentered);
  d->set_help_ctx(kHcDatabaseSwitch);
  auto* line =
      d->Insert(std::make_unique<tui::InputLine>(tui::Rect(23, 2, 33, 3), kDatabaseNameLength));
  d->Insert(std::make_unique<tui::Label>(tui::Rect(2, 2, 20, 3), "~D~atenbankname:", line));
  d->Insert(
      std::make_unique<tui::Button>(tui::Rect(2, 5, 13, 7), "O~K~", tui::kCmOK, tui::kBfDefault));
  d->Insert(std::make_unique<tui::Button>(tui::Rect(14, 5, 25, 7), "~A~bbruch", tui::kCmCancel,
                                          tui::kBfNormal));
  d->Insert(std::make_unique<tui::Button>(tui::Rect(26, 5, 37, 7), "~H~ilfe", tui::kCmHelp,
                                          tui::kBfNormal));
  return d;
}

uint16_t AskDatabaseName(divers::Text* name) {
  if (tui::TheProgram() == nullptr) return tui::kCmCancel;
  DatabaseSwitchData data;
  data.name =
      divers::CountedString<kDatabaseNameLength>(name->view().substr(0, kDatabaseNameLength));
  const uint16_t result = tui::TheProgram()->ExecuteDialog(MakeDatabaseSwitchDialog(), &data);
  if (result == tui::kCmOK) *name = divers::Text(data.name.view());
  return result;
}

}  // namespace dialogs
