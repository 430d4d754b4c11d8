// The exchange of customers from the command line: "--export-csv", "--import-csv",
// "--export-ics" and "--export-xlsx" on the database of the run, and "--sync-caldav", which
// publishes the appointments to a calendar server. Each starts the program as far
// as the open database (settings, "/F=", the lock, which refuses a database another program
// holds), does its work and ends; it never runs the check and never opens the full-screen interface.
#ifndef FRISTWARTE_SHELL_EXCHANGE_COMMANDS_H_
#define FRISTWARTE_SHELL_EXCHANGE_COMMANDS_H_

#include "platform/host.h"
#include "shell/long_options.h"

namespace shell {

// Runs the exchange action of the options and ends the program: exit code 0 when it is done,
// 1 with German lines on standard error when a file cannot be read or written or an import has
// bad rows (then nothing is added). A good import is saved behind the safety copy with a new
// stamp, so that the next start checks; it reports the number of customers added.
// A sync writes one summary line, and ends with 1 after the lines of its problems; an address it
// refuses ends the program with kUsageExit before the database is opened.
// REQUIRES: options.action is kExportCsv, kImportCsv, kExportIcs, kExportXlsx or kSyncCaldav.
[[noreturn]] void RunExchange(const platform::Host& host, const LongOptions& options);

}  // namespace shell

#endif  // FRISTWARTE_SHELL_EXCHANGE_COMMANDS_H_
