// The failure of a step of the helpers' start-up on a directory (the current one cannot be read,
// the data directory cannot be made, the way back from the temporary one fails): the run-time
// error the shell stops with. These helpers lie below the file layer and its Status; the shell's
// stops take this as it is (shell/file_stops.h).
#ifndef FRISTWARTE_DIVERS_DIR_FAILURE_H_
#define FRISTWARTE_DIVERS_DIR_FAILURE_H_

#include <string>

namespace divers {

struct DirFailure {
  int code = 0;           // the I/O result code; 0 when nothing failed
  std::string operation;  // "GetDir", "MkDir", "ChDir"
  std::string directory;  // the directory as the console shows it (CP437); empty when unknown
  int host_error = 0;     // the errno value behind code, when it is known

  bool failed() const { return code != 0; }
  friend bool operator==(const DirFailure&, const DirFailure&) = default;
};

}  // namespace divers

#endif  // FRISTWARTE_DIVERS_DIR_FAILURE_H_
