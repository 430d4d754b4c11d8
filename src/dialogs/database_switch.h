// "Datenbank wechseln": asks for the name of the customer database to open (menu "~w~echseln").
// The switch itself (closing, storing the name, opening, checking) is the application's.
#ifndef FRISTWARTE_DIALOGS_DATABASE_SWITCH_H_
#define FRISTWARTE_DIALOGS_DATABASE_SWITCH_H_

#include <cstdint>
#include <memory>

#include "divers/counted_string.h"
#include "tui/window.h"

namespace dialogs {

inline constexpr int kDatabaseNameLength = 8;  // a DOS file name without extension
inline constexpr uint16_t kHcDatabaseSwitch = 26;

// The dialog's data record.
struct DatabaseSwitchData {
  divers::CountedString<kDatabaseNameLength> name;
};

std::unique_ptr<tui::Dialog> MakeDatabaseSwitchDialog();

// Shows the name (its first 8 characters) and lets the user change it. On OK (the result is
// kCmOK) *name is the entered text; otherwise it is left alone.
uint16_t AskDatabaseName(divers::Text* name);

}  // namespace dialogs

#endif  // FRISTWARTE_DIALOGS_DATABASE_SWITCH_H_
