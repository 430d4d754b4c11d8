// What the parts of RecordFile share: the bell that starts its alarming console lines. Only
// record_file*.cc include it.
#ifndef FRISTWARTE_PERSISTENCE_RECORD_FILE_INTERNAL_H_
#define FRISTWARTE_PERSISTENCE_RECORD_FILE_INTERNAL_H_

#include <string>
#include <string_view>

namespace persistence::record_file_internal {

inline constexpr char kBell = '\a';

inline std::string Bell(std::string_view cp437) {
  std::string line(1, kBell);
  return line.append(cp437);
}

}  // namespace persistence::record_file_internal

#endif  // FRISTWARTE_PERSISTENCE_RECORD_FILE_INTERNAL_H_
