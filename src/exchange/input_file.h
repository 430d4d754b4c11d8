// Where an import comes from: a file read through the host's file system (a regular file, a
// device or a pipe), or standard input for the name "-", read whole into memory. The input is
// bounded: a CSV file of a million customers takes about 200 MB, so kImportLimit leaves room for
// any real database, while a device without an end (/dev/zero) or a runaway pipe is stopped
// before it fills the memory.
#ifndef FRISTWARTE_EXCHANGE_INPUT_FILE_H_
#define FRISTWARTE_EXCHANGE_INPUT_FILE_H_

#include <cstdint>
#include <string>

#include "platform/file_system.h"

namespace exchange {

inline constexpr int64_t kImportLimit = int64_t{1} << 30;

// The result of ReadImport beside the errno values: the input goes on past kImportLimit bytes.
inline constexpr int kImportTooLarge = 0x10200;

// Reads the whole of path ("-": standard input) into *text. Returns 0, the errno value of the
// failed open or read, kImportTooLarge (nothing more is read then; a regular file that is too
// large is refused by its length before any byte is read), or platform::kEndSignalArrived when
// an ending signal cut a wait for a FIFO, a pipe or a device short.
int ReadImport(platform::FileSystem& files, const std::string& path, std::string* text);

}  // namespace exchange

#endif  // FRISTWARTE_EXCHANGE_INPUT_FILE_H_
