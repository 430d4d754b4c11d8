/*
 * Answers questions about files in terms of attribute bits and replaces files so that a reader of
 * the name finds either the old or the new contents. New contents go to a temporary file, which is
 * flushed, closed and only then renamed over the target. The wrappers build on that sequence: one
 * writes a byte string and reduces the failures to a single code, another creates a settings file
 * from its header block and ends the program on failure.
 */
#include "persistence/file_access.h"

#include <optional>

#include "platform/cp437.h"
#include "platform/file_system.h"
#include "platform/io_error.h"
#include "platform/process.h"

namespace persistence {
namespace {

constexpr uint32_t kOwnerWrite = 0200;
constexpr uint32_t kAllWrite = 0222;

}  // namespace

bool FileExists(platform::FileSystem& fs, const std::string& name) {
  platform::FileInfo info;
  return fs.Stat(name, &info) == 0 && info.kind == platform::FileKind::kRegular;
}

// A name that cannot be looked up gives 0. Read-only depends on the owner's write bit alone,
// whoever runs the program.
uint8_t GetFileAttributes(platform::FileSystem& fs, const std::string& name) {
  platform::FileInfo info;
  if (fs.Stat(name, &info) != 0) return 0;
  if (info.kind == platform::FileKind::kDirectory) return kDirectory;
  return (info.mode & kOwnerWrite) ? kArchive : (kArchive | kReadOnly);
}

int SetFileAttributes(platform::FileSystem& fs, const std::string& name, uint8_t attributes) {
  platform::FileInfo info;
  if (fs.Stat(name, &info) != 0 || info.kind != platform::FileKind::kRegular) return 0;
  // Read-only takes the write bit from everyone, 0644 to 0444; lifting it gives it back to the
  // owner only, 0444 to 0644.
  const uint32_t mode =
      (attributes & kReadOnly) ? (info.mode & ~kAllWrite) : (info.mode | kOwnerWrite);
  if (mode == info.mode) return 0;
  return platform::IoErrorCode(fs.SetMode(name, mode));
}

bool ReplaceFile(platform::FileSystem& fs, const std::string& name,
                 const std::function<bool(int handle)>& write,
                 const std::function<void(ReplaceStep step, int code)>& failed) {
  return ReplaceFile(fs, name, name + std::string(kNewContentsSuffix), write, failed);
}

bool ReplaceFile(platform::FileSystem& fs, const std::string& name, const std::string& temp,
                 const std::function<bool(int handle)>& write,
                 const std::function<void(ReplaceStep step, int code)>& failed) {
  bool ok = true;
  // Reports a failed step and clears ok, which blocks the rename. A false result from write clears
  // ok without a report, so write has to record its own error.
  auto step = [&](ReplaceStep which, int error) {
    if (error == 0) return true;
    ok = false;
    failed(which, platform::IoErrorCode(error));
    return false;
  };
  int handle = -1;
  if (step(ReplaceStep::kCreate, fs.Open(temp, platform::OpenMode::kCreateTruncate, &handle))) {
    ok = write(handle);
    if (ok) step(ReplaceStep::kFlush, fs.Sync(handle));
    // The close comes after any failure too: the handle is gone afterwards either way.
    step(ReplaceStep::kClose, fs.Close(handle));
    if (ok && step(ReplaceStep::kRename, fs.Rename(temp, name))) {
      // The new file already has its name here, so a failed directory flush is reported but the
      // result stays true.
      step(ReplaceStep::kFlushDirectory, fs.SyncDirectoryOf(name));
      return true;
    }
  }
  fs.Remove(temp);
  return false;
}

int ReplaceFileContents(platform::FileSystem& fs, const std::string& name, const std::string& temp,
                        std::string_view bytes, const char** operation) {
  int code = 0;
  // Keeps the first failure: a close that fails after a failed write must not hide the cause. On
  // success *operation is left untouched.
  auto fail = [&](const char* what, int failure) {
    if (code != 0) return;
    code = failure;
    *operation = what;
  };
  ReplaceFile(
      fs, name, temp,
      [&](int handle) {
        size_t done = 0;
        const int error = fs.Write(handle, bytes.data(), bytes.size(), &done);
        if (error != 0) {
          fail("Write", platform::IoErrorCode(error));
        } else if (done != bytes.size()) {
          fail("Write", platform::kShortWrite);
        }
        return code == 0;
      },
      [&](ReplaceStep step, int failure) {
        // Indexed by the enumerator's value, so the order must match ReplaceStep.
        static constexpr const char* kNames[] = {"Create", "Flush", "Close", "Rename",
                                                 "FlushDirectory"};
        fail(kNames[static_cast<int>(step)], failure);
      });
  return code;
}

// Finds only the default temporary name; files written under a caller's own temp name are not
// covered.
void RemoveLeftoverNewContents(platform::FileSystem& fs, const std::string& name) {
  const std::string temp = name + std::string(kNewContentsSuffix);
  if (!FileExists(fs, temp)) return;
  if (fs.Remove(temp) == 0) fs.SyncDirectoryOf(temp);
}

// For a text of 24 characters, 0x1A stands at index 24 and again at 255, with zeros between. The
// text may have at most 255 characters, or the first mark would fall outside the block.
std::string SettingsHeaderBlock(const divers::Text& text) {
  std::string block(256, '\0');
  block.replace(0, text.length(), text.view());
  block[text.length()] = 0x1A;
  block[255] = 0x1A;
  return block;
}

void CreateHeaderFile(platform::FileSystem& fs, platform::Console& console,
                      platform::ProgramEnd& end, const std::string& name, const std::string& temp,
                      const divers::Text& text) {
  const char* operation = "";
  const int code = ReplaceFileContents(fs, name, temp, SettingsHeaderBlock(text), &operation);
  if (code != 0) {
    platform::RuntimeErrorStop(end, console, code, std::string("CreateHeaderFile ") + operation,
                               DisplayName(name));
  }
}

// A name with no code page 437 form is shown with its bytes unchanged.
std::string DisplayName(const std::string& name) {
  std::optional<std::string> cp437 = platform::Utf8ToCp437(name);
  return cp437 ? *cp437 : name;
}

}  // namespace persistence
