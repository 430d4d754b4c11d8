// What the parts of RecordFile share: the file system it works on and the console lines in
// which it reports problems. Only record_file*.cc include it.
#ifndef FRISTWARTE_PERSISTENCE_RECORD_FILE_INTERNAL_H_
#define FRISTWARTE_PERSISTENCE_RECORD_FILE_INTERNAL_H_

#include <string>
#include <string_view>

#include "platform/console.h"
#include "platform/file_system.h"

namespace persistence::record_file_internal {

inline constexpr char kBell = '\a';

inline platform::FileSystem& Fs() { return platform::TheFileSystem(); }

inline void Line(std::string_view cp437) { platform::TheConsole().WriteLine(cp437); }

inline std::string Bell(std::string_view cp437) {
  std::string line(1, kBell);
  return line.append(cp437);
}

}  // namespace persistence::record_file_internal

#endif  // FRISTWARTE_PERSISTENCE_RECORD_FILE_INTERNAL_H_
