// The end of the program for a failed file status, as the shell's stops give it (exit code 1, or
// the I/O result code for the run-time error), without their texts: tests of the file layer and
// the database end their runs on a ProgramEndCatcher the way the program would.
#ifndef FRISTWARTE_TESTING_FILE_STATUS_END_H_
#define FRISTWARTE_TESTING_FILE_STATUS_END_H_

#include "persistence/status.h"
#include "platform/process.h"

namespace fwtest {

inline int ExitCodeFor(const persistence::Status& status) {
  return status.kind() == persistence::Status::Kind::kIoError ? status.code() : 1;
}

// Ends the program when status failed; returns status otherwise.
inline persistence::Status EndOnFailure(const persistence::Status& status,
                                        platform::ProgramEnd& end) {
  if (status.failed()) end.End(ExitCodeFor(status));
  return status;
}

}  // namespace fwtest

#endif  // FRISTWARTE_TESTING_FILE_STATUS_END_H_
