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

bool FileExists(const std::string& name) {
  platform::FileInfo info;
  return platform::TheFileSystem().Stat(name, &info) == 0 &&
         info.kind == platform::FileKind::kRegular;
}

uint8_t GetFileAttributes(const std::string& name) {
  platform::FileInfo info;
  if (platform::TheFileSystem().Stat(name, &info) != 0) return 0;
  if (info.kind == platform::FileKind::kDirectory) return kDirectory;
  return (info.mode & kOwnerWrite) ? kArchive : (kArchive | kReadOnly);
}

int SetFileAttributes(const std::string& name, uint8_t attributes) {
  platform::FileSystem& fs = platform::TheFileSystem();
  platform::FileInfo info;
  if (fs.Stat(name, &info) != 0 || info.kind != platform::FileKind::kRegular) return 0;
  const uint32_t mode =
      (attributes & kReadOnly) ? (info.mode & ~kAllWrite) : (info.mode | kOwnerWrite);
  if (mode == info.mode) return 0;
  return platform::IoErrorCode(fs.SetMode(name, mode));
}

int ReplaceFileContents(const std::string& name, std::string_view bytes, const char** operation) {
  platform::FileSystem& fs = platform::TheFileSystem();
  const std::string temp = name + std::string(kNewContentsSuffix);
  int handle = -1;
  *operation = "Create";
  int error = fs.Open(temp, platform::OpenMode::kCreateTruncate, &handle);
  if (error != 0) return platform::IoErrorCode(error);
  size_t done = 0;
  *operation = "Write";
  error = fs.Write(handle, bytes.data(), bytes.size(), &done);
  int code = error != 0             ? platform::IoErrorCode(error)
             : done != bytes.size() ? platform::kShortWrite
                                    : 0;
  if (code == 0) {
    *operation = "Flush";
    code = platform::IoErrorCode(fs.Sync(handle));
  }
  const int close_code = platform::IoErrorCode(fs.Close(handle));
  if (code == 0 && close_code != 0) {
    *operation = "Close";
    code = close_code;
  }
  if (code == 0) {
    *operation = "Rename";
    code = platform::IoErrorCode(fs.Rename(temp, name));
    if (code == 0) {
      *operation = "FlushDirectory";
      return platform::IoErrorCode(fs.SyncDirectoryOf(name));
    }
  }
  fs.Remove(temp);
  return code;
}

void RemoveLeftoverNewContents(const std::string& name) {
  const std::string temp = name + std::string(kNewContentsSuffix);
  platform::FileSystem& fs = platform::TheFileSystem();
  if (!FileExists(temp)) return;
  if (fs.Remove(temp) == 0) fs.SyncDirectoryOf(temp);
}

std::string SettingsHeaderBlock(const divers::Text& text) {
  std::string block(256, '\0');
  block.replace(0, text.length(), text.view());
  block[text.length()] = 0x1A;
  block[255] = 0x1A;
  return block;
}

void CreateHeaderFile(const std::string& name, const divers::Text& text) {
  const char* operation = "";
  const int code = ReplaceFileContents(name, SettingsHeaderBlock(text), &operation);
  if (code != 0) {
    platform::RuntimeErrorStop(code, std::string("CreateHeaderFile ") + operation,
                               DisplayName(name));
  }
}

std::string DisplayName(const std::string& name) {
  std::optional<std::string> cp437 = platform::Utf8ToCp437(name);
  return cp437 ? *cp437 : name;
}

}  // namespace persistence
