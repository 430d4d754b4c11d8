/*
 * Reads and sets file attributes and replaces files as a whole through the FileSystem interface.
 * New contents go to a temporary file that is flushed, closed and then renamed over the target, so
 * a failure before the rename leaves the old file as it was. CreateHeaderFile goes through
 * ReplaceFileContents, and that through the longer ReplaceFile, which does the steps. Host errors
 * become program codes by IoErrorCode on the way up, with the first host error kept beside them.
 */
#include "persistence/file_access.h"

#include <optional>

#include "platform/cp437.h"
#include "platform/file_system.h"
#include "platform/io_error.h"
#include "platform/signal_hold.h"

namespace persistence {
namespace {

constexpr uint32_t kOwnerWrite = 0200;
constexpr uint32_t kAllWrite = 0222;

}  // namespace

bool FileExists(platform::FileSystem& fs, const std::string& name) {
  platform::FileInfo info;
  return fs.Stat(name, &info) == 0 && info.kind == platform::FileKind::kRegular;
}

// A file that cannot be examined gives 0, the same as no attributes. Read-only follows the owner's
// write bit alone, so mode 0464 counts as read-only.
uint8_t GetFileAttributes(platform::FileSystem& fs, const std::string& name) {
  platform::FileInfo info;
  if (fs.Stat(name, &info) != 0) return 0;
  if (info.kind == platform::FileKind::kDirectory) return kDirectory;
  return (info.mode & kOwnerWrite) ? kArchive : (kArchive | kReadOnly);
}

int SetFileAttributes(platform::FileSystem& fs, const std::string& name, uint8_t attributes) {
  platform::FileInfo info;
  if (fs.Stat(name, &info) != 0 || info.kind != platform::FileKind::kRegular) return 0;
  // Setting read-only takes every write bit, clearing it gives back the owner's only: 0666 becomes
  // 0444 and then 0644. A missing file or a directory has already returned 0, as success.
  const uint32_t mode =
      (attributes & kReadOnly) ? (info.mode & ~kAllWrite) : (info.mode | kOwnerWrite);
  if (mode == info.mode) return 0;
  return platform::IoErrorCode(fs.SetMode(name, mode));
}

bool ReplaceFile(platform::FileSystem& fs, const std::string& name,
                 const std::function<bool(int handle)>& write,
                 const std::function<void(ReplaceStep step, int code)>& failed) {
  // The suffix keeps the temporary file in the target's directory, and it is the name
  // RemoveLeftoverNewContents looks for.
  return ReplaceFile(fs, name, name + std::string(kNewContentsSuffix), write, failed);
}

bool ReplaceFile(platform::FileSystem& fs, const std::string& name, const std::string& temp,
                 const std::function<bool(int handle)>& write,
                 const std::function<void(ReplaceStep step, int code)>& failed, int* first_error,
                 const std::string* permissions_of) {
  bool ok = true;
  if (first_error != nullptr) *first_error = 0;
  auto step = [&](ReplaceStep which, int error) {
    if (error == 0) return true;
    if (first_error != nullptr && *first_error == 0) *first_error = error;
    ok = false;
    failed(which, platform::IoErrorCode(error));
    return false;
  };
  int handle = -1;
  // The new contents keep the file's permission bits (a list or the settings at 0600 must not
  // become readable for everyone by a save); a new file follows the umask.
  const std::string& model = permissions_of != nullptr ? *permissions_of : name;
  if (step(ReplaceStep::kCreate, fs.CreateWithModeOf(temp, model, &handle))) {
    // A false from write skips the flush and the rename but is not passed to failed; the callback
    // has to report its own error.
    ok = write(handle);
    if (ok) step(ReplaceStep::kFlush, fs.Sync(handle));
    // The close comes after any failure too: the handle is gone afterwards either way.
    step(ReplaceStep::kClose, fs.Close(handle));
    if (ok && step(ReplaceStep::kRename, fs.Rename(temp, name))) {
      // The new contents are in place once the rename succeeds, so a failed directory flush is
      // reported through failed and first_error while the result stays true.
      step(ReplaceStep::kFlushDirectory, fs.SyncDirectoryOf(name));
      return true;
    }
  }
  fs.Remove(temp);
  return false;
}

int ReplaceFileContents(platform::FileSystem& fs, const std::string& name, const std::string& temp,
                        std::string_view bytes, const char** operation, int* host_error) {
  // Held like the saves of the record files: an interrupt waits for the rename, and gives up
  // waiting when the save does not end.
  platform::SignalHold hold;
  int code = 0;
  int write_error = 0;
  // Keeps the first failure only: when a write fails and the close after it fails too, the caller
  // still gets "Write" and its code.
  auto fail = [&](const char* what, int failure) {
    if (code != 0) return;
    code = failure;
    *operation = what;
  };
  int step_error = 0;
  ReplaceFile(
      fs, name, temp,
      [&](int handle) {
        size_t done = 0;
        const int error = fs.Write(handle, bytes.data(), bytes.size(), &done);
        if (error != 0) {
          // Kept apart because ReplaceFile records errors of its own steps only and would know
          // just a later failing close.
          write_error = error;
          fail("Write", platform::IoErrorCode(error));
        } else if (done != bytes.size()) {
          fail("Write", platform::kShortWrite);
        }
        return code == 0;
      },
      [&](ReplaceStep step, int failure) {
        // Indexed by the value of ReplaceStep, so the names must stay in the order of its
        // enumerators.
        static constexpr const char* kNames[] = {"Create", "Flush", "Close", "Rename",
                                                 "FlushDirectory"};
        fail(kNames[static_cast<int>(step)], failure);
      },
      &step_error);
  // The write comes before every step that can fail after it.
  if (host_error != nullptr) *host_error = write_error != 0 ? write_error : step_error;
  return code;
}

void RemoveLeftoverNewContents(platform::FileSystem& fs, const std::string& name) {
  const std::string temp = name + std::string(kNewContentsSuffix);
  if (!FileExists(fs, temp)) return;
  // The directory is flushed only after a removal that worked, so that the removal outlasts a
  // crash.
  if (fs.Remove(temp) == 0) fs.SyncDirectoryOf(temp);
}

// The block is 256 bytes: the text, 0x1A right behind it, zeros, and 0x1A in the last byte. A text
// of 24 bytes puts the first mark at index 24. The text may have at most 255 bytes, where both
// marks fall on the same byte.
std::string SettingsHeaderBlock(const divers::Text& text) {
  std::string block(256, '\0');
  block.replace(0, text.length(), text.view());
  block[text.length()] = 0x1A;
  block[255] = 0x1A;
  return block;
}

Status CreateHeaderFile(platform::FileSystem& fs, const std::string& name,
                        const std::string& temp, const divers::Text& text) {
  const char* operation = "";
  int host_error = 0;
  const int code =
      ReplaceFileContents(fs, name, temp, SettingsHeaderBlock(text), &operation, &host_error);
  if (code == 0) return Status::Ok();
  return Status::IoError(code, std::string("CreateHeaderFile ") + operation, name, host_error);
}

Status CheckWritableDirectory(platform::FileSystem& fs, const std::string& file_name) {
  const std::string dir = platform::DirectoryOf(file_name);
  const int error = fs.CheckWritable(dir);
  if (error == 0) return Status::Ok();
  // The status names the directory, not the file, since that is what was checked.
  return Status::Failure(Status::Kind::kDirectoryNotWritable, dir, {}, error);
}

std::string DisplayName(const std::string& name) {
  std::optional<std::string> cp437 = platform::Utf8ToCp437(name);
  // A name with no CP437 form is shown with its bytes unchanged rather than not at all.
  return cp437 ? *cp437 : name;
}

}  // namespace persistence
