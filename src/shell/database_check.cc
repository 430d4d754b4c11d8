#include "shell/database_check.h"

#include <span>

#include "persistence/record_file.h"
#include "platform/cp437.h"
#include "shell/file_stops.h"
#include "tui/events.h"
#include "tui/message_box.h"

namespace shell {
namespace {

constexpr const char* kSaveFailed =
    "\x03Die Daten konnten nicht gespeichert\r\x03werden (Grund: siehe Konsole).\r\x03"
    "Sie bleiben im Speicher erhalten.\r\x03Nochmals versuchen ?";

}  // namespace

bool AskToTrySaveAgain(tui::DialogHost& host) {
  return tui::MessageBox(host, platform::Cp(kSaveFailed),
                         tui::kMfError | tui::kMfYesButton | tui::kMfCancelButton) == tui::kCmYes;
}

bool SaveCustomerTable(tui::DialogHost& host, customers::Database& database, const dates::Today& today,
                       platform::Console& console, platform::ProgramEnd& end) {
  for (;;) {
    const persistence::Status saved = customers::SaveDependentParts(
        database, true, {}, today, {}, persistence::FailedRebuild::kGiveBack);
    EndIfFailed(saved, console, end);
    if (saved.ok()) return true;
    if (!AskToTrySaveAgain(host)) return false;
  }
}

void DatabaseCheck::SaveList(customers::RecordCollection& list) {
  for (;;) {
    // A file that holds what its collection holds is not written again: three windows closed
    // without a change would otherwise rewrite the whole customer file three times.
    const bool table = customers::FileLagsBehind(database_.customer_table,
                                                 database_.File(customers::kCustomerPart));
    const bool list_lags = customers::FileLagsBehind(list, database_.File(part_));
    if (!table && !list_lags) return;
    // The list depends on the customer file: it follows it.
    const customers::DatabasePart lists[] = {part_};
    const persistence::Status saved = customers::SaveDependentParts(
        database_, table, std::span<const customers::DatabasePart>(lists, list_lags ? 1 : 0),
        today_, {},
        persistence::FailedRebuild::kGiveBack);
    EndIfFailed(saved, console_, end_);
    if (saved.ok()) return;
    // The files kept their old contents and the edits are still here: the user may make room
    // and try again, or go on, and the end of the program tries once more.
    if (!AskToTrySaveAgain(host_)) return;
  }
}

}  // namespace shell
