// The due-list windows' side of the check and the open database: the application hands one to
// each window it opens; the due-list benchmark times its saves.
#ifndef FRISTWARTE_SHELL_DATABASE_CHECK_H_
#define FRISTWARTE_SHELL_DATABASE_CHECK_H_

#include <cstdint>

#include "customers/appointment_check.h"
#include "customers/customer_files.h"
#include "dates/today.h"
#include "dialogs/due_list.h"
#include "platform/console.h"
#include "platform/process.h"
#include "tui/dialog_host.h"

namespace shell {

// After a save whose files kept their old contents (a full disk): tells the user in the host that
// the data stays in memory and asks whether to try again. True for "Ja".
bool AskToTrySaveAgain(tui::DialogHost& host);

// Writes the customer file from the table (the customer list's OK). A save that fails before
// the new contents have the file's name leaves the file as it was and the table to be saved;
// the user is asked in the host whether to try again. False when the user gave up: the end of
// the program saves the table once more. Any other failure ends the program with its stop on
// console.
bool SaveCustomerTable(tui::DialogHost& host, customers::Database& database,
                       const dates::Today& today, platform::Console& console,
                       platform::ProgramEnd& end);

// The due-list windows' side of the check and the open database.
class DatabaseCheck : public dialogs::DueListCheck {
 public:
  // The window shows the list of this part of the database (none of them owned); a failed save
  // that kept the files as they were asks in the host whether to try again, any other failure
  // ends the program with its stop on console.
  DatabaseCheck(tui::DialogHost& host, customers::AppointmentCheck& check,
                customers::Database& database, const dates::Today& today,
                customers::DatabasePart part, platform::Console& console, platform::ProgramEnd& end)
      : host_(host),
        check_(check),
        database_(database),
        today_(today),
        part_(part),
        console_(console),
        end_(end) {}
  void Reclassify(const customers::CustomerRecord& old_record,
                  const customers::CustomerRecord& new_record, customers::ListView* view,
                  int32_t* focus) override {
    check_.Reclassify(old_record, new_record, view, focus);
  }
  void Recount() override { check_.Recount(); }
  // The customer file, then the window's list (SaveDependentParts); each only when its file
  // lags behind its collection (FileLagsBehind).
  void SaveList(customers::RecordCollection& list) override;

 private:
  tui::DialogHost& host_;
  customers::AppointmentCheck& check_;
  customers::Database& database_;
  const dates::Today& today_;
  customers::DatabasePart part_;
  platform::Console& console_;
  platform::ProgramEnd& end_;
};

}  // namespace shell

#endif  // FRISTWARTE_SHELL_DATABASE_CHECK_H_
