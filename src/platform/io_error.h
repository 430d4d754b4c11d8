// The error codes the file layer prints ("IOResult=") and ends with (the run-time error stop):
// DOS error codes and the run-time library's I/O codes. Host errors (errno) are turned into them
// by one table, documented in doc/file_formats.md. The stops that show a code also say what it
// means, in German words.
#ifndef FRISTWARTE_PLATFORM_IO_ERROR_H_
#define FRISTWARTE_PLATFORM_IO_ERROR_H_

#include <string>

namespace platform {

inline constexpr int kFileNotFound = 2;
inline constexpr int kPathNotFound = 3;
inline constexpr int kTooManyOpenFiles = 4;
inline constexpr int kAccessDenied = 5;
inline constexpr int kInvalidHandle = 6;
inline constexpr int kSeekError = 25;
inline constexpr int kHardwareFailure = 162;
inline constexpr int kShortRead = 100;
inline constexpr int kShortWrite = 101;
inline constexpr int kFileNotOpen = 103;

// The code for an errno value; 0 stays 0, an errno the table does not know gives
// kHardwareFailure.
int IoErrorCode(int errno_value);

// What went wrong, as German words in CP437 for a message ("Zugriff verweigert", "ist ein
// Verzeichnis"): from the host's errno value, which says more than the code it gives, or, where
// only the code is known, from the code. A value neither table knows is named by its number.
std::string IoErrorReason(int errno_value);
std::string IoCodeReason(int code);

}  // namespace platform

#endif  // FRISTWARTE_PLATFORM_IO_ERROR_H_
