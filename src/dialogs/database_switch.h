// "Datenbank wechseln": asks for the name of the customer database to open (menu "~w~echseln").
// The switch itself (closing, storing the name, opening, checking) is the application's.
#ifndef FRISTWARTE_DIALOGS_DATABASE_SWITCH_H_
#define FRISTWARTE_DIALOGS_DATABASE_SWITCH_H_

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "divers/counted_string.h"
#include "divers/database_name.h"
#include "tui/dialog_host.h"
#include "tui/window.h"

namespace dialogs {

inline constexpr int kDatabaseNameLength = divers::kDatabaseNameLength;
inline constexpr uint16_t kHcDatabaseSwitch = 26;

// The dialog's data record: a copy of the database name.
struct DatabaseSwitchData {
  divers::Text name;
};

// The dialog for the name of the open database. Its input line holds that name whole, however
// long (a name derived from a long program name, say), so that OK on it unchanged stays on the
// same files. The user may type the name of any database of existing (CP437), however long: the
// line takes more than 8 characters while they begin such a name, and OK takes a longer name
// only when it is one of them. A new name has at most 8 characters.
std::unique_ptr<tui::Dialog> MakeDatabaseSwitchDialog(std::string_view name,
                                                      std::vector<std::string> existing = {});

// Shows the name in the host and lets the user change it. On OK (the result is kCmOK) *name is
// the entered text; otherwise it is left alone.
uint16_t AskDatabaseName(tui::DialogHost& host, divers::Text* name,
                         std::vector<std::string> existing = {});

}  // namespace dialogs

#endif  // FRISTWARTE_DIALOGS_DATABASE_SWITCH_H_
