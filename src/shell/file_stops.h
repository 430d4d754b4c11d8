// The stops of the program for a failed file operation: which failure ends the work, what the
// console says about it, and the exit code (1 for the stops that protect the data, the I/O result
// code for the run-time error). The file layer and the database only return their Status; every
// stop text of theirs is written here.
#ifndef FRISTWARTE_SHELL_FILE_STOPS_H_
#define FRISTWARTE_SHELL_FILE_STOPS_H_

#include "divers/dir_failure.h"
#include "persistence/status.h"
#include "platform/console.h"
#include "platform/process.h"

namespace shell {

// The exit code of the stop for a failed status.
int FileStopExitCode(const persistence::Status& status);

// Writes the stop's lines and ends the program. REQUIRES: status.failed().
[[noreturn]] void StopForFile(const persistence::Status& status, platform::Console& console,
                              platform::ProgramEnd& end);
// Ends the program when the status failed; nothing when it is ok or given back.
void EndIfFailed(const persistence::Status& status, platform::Console& console,
                 platform::ProgramEnd& end);
// The same for a failed step of the helpers' start-up: its run-time error.
void EndIfFailed(const divers::DirFailure& failure, platform::Console& console,
                 platform::ProgramEnd& end);

}  // namespace shell

#endif  // FRISTWARTE_SHELL_FILE_STOPS_H_
