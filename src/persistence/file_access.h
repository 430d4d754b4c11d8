// Unit File: the existence test shared by the record files and the settings file, the DOS file
// attributes as the program sees them on this host, the header of a new settings file, and the
// one safe way the file layer replaces a file's contents (a complete temporary file renamed over
// it). Every host access goes through the file system handed in.
#ifndef FRISTWARTE_PERSISTENCE_FILE_ACCESS_H_
#define FRISTWARTE_PERSISTENCE_FILE_ACCESS_H_

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "divers/counted_string.h"
#include "platform/file_system.h"
#include "persistence/status.h"

namespace persistence {

// DOS attribute bits.
inline constexpr uint8_t kReadOnly = 0x01;
inline constexpr uint8_t kHidden = 0x02;
inline constexpr uint8_t kSystem = 0x04;
inline constexpr uint8_t kDirectory = 0x10;
inline constexpr uint8_t kArchive = 0x20;

// The suffix of the temporary file that holds a file's new contents until it replaces the file.
// Names the safety-copy rule produces never end in it.
inline constexpr std::string_view kNewContentsSuffix = "~neu";

// True for a regular file (links followed); false for a directory, any other kind, a missing
// name, or a name that cannot be examined.
bool FileExists(platform::FileSystem& fs, const std::string& name);

// The file's attributes: kArchive, plus kReadOnly when its owner may not write it; kDirectory
// for a directory; 0 for a missing name.
uint8_t GetFileAttributes(platform::FileSystem& fs, const std::string& name);

// Applies attributes: without kReadOnly the owner gets the write permission back (other bits
// stay); with it every write permission goes. Hidden and system have no counterpart here and are
// ignored, as is a missing file. Returns 0 or the I/O error code.
int SetFileAttributes(platform::FileSystem& fs, const std::string& name, uint8_t attributes);

// The steps of ReplaceFile that can fail, for the caller's report.
enum class ReplaceStep : uint8_t { kCreate, kFlush, kClose, kRename, kFlushDirectory };

// The one safe way the file layer replaces a file: a new file, name + kNewContentsSuffix, is
// created empty, write fills it through its handle, and it is flushed, closed and renamed over
// the file, and the directory is flushed, so that the file holds either its old or its new
// contents at every moment. write reports its own failures and returns whether the contents are
// complete. failed hears of every step that fails, with its I/O error code. After a failure the
// new file is still closed, but nothing else is tried, and the new file is removed (as far as
// that works). Returns whether the new contents have the file's name, which they also have when
// only the flush of the directory failed. *first_error, when given, receives the host's errno
// value of the first step that failed (0 when none did). The new file takes the permission bits
// of the file it replaces, or of *permissions_of when that is given (a copy keeps those of its
// original); where there is none, the umask decides.
bool ReplaceFile(platform::FileSystem& fs, const std::string& name,
                 const std::function<bool(int handle)>& write,
                 const std::function<void(ReplaceStep step, int code)>& failed);
// The same with the new file under the name temp, for files that several programs replace.
bool ReplaceFile(platform::FileSystem& fs, const std::string& name, const std::string& temp,
                 const std::function<bool(int handle)>& write,
                 const std::function<void(ReplaceStep step, int code)>& failed,
                 int* first_error = nullptr, const std::string* permissions_of = nullptr);

// Replaces the file's contents by bytes through ReplaceFile, the new file under the name temp,
// holding back the signals that end the program while it runs (platform::SignalHold). On
// failure *operation names the failed step and the I/O error code of the first failure is
// returned (its errno value in *host_error, when given); 0 on success.
int ReplaceFileContents(platform::FileSystem& fs, const std::string& name, const std::string& temp,
                        std::string_view bytes, const char** operation,
                        int* host_error = nullptr);

// Removes name + kNewContentsSuffix when an interrupted replacement left it. It never holds the
// only copy of anything: the file it was meant for still has its old contents.
void RemoveLeftoverNewContents(platform::FileSystem& fs, const std::string& name);

// The 256-byte header block of a settings file: the characters of text from byte 0, 0x1A after
// them, zeros, and 0x1A in byte 255.
std::string SettingsHeaderBlock(const divers::Text& text);

// Creates (or replaces) the file name holding exactly the header block of text, built under the
// name temp. Fails with kIoError ("CreateHeaderFile " and the failed step) on name.
Status CreateHeaderFile(platform::FileSystem& fs, const std::string& name,
                        const std::string& temp, const divers::Text& text);

// Fails with kDirectoryNotWritable (the directory, the errno value) unless the program may
// create, rename and remove files in the directory that holds file_name, where it keeps its
// settings, the customer files and their safety copies: a read-only medium or a directory
// without the right would fail the first save and lose the work of the session.
Status CheckWritableDirectory(platform::FileSystem& fs, const std::string& file_name);

// A host path as a CP437 text for the console: UTF-8 names are converted, other bytes kept.
std::string DisplayName(const std::string& name);

}  // namespace persistence

#endif  // FRISTWARTE_PERSISTENCE_FILE_ACCESS_H_
