#include "persistence/settings_file.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "persistence/file_access.h"
#include "persistence/heap_reserve.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/file_system.h"
#include "platform/io_error.h"

namespace persistence {
namespace {

// The tag of the program whose temporary file may be left, in the first bytes of the lock file,
// padded with blanks; all blanks when none may be left.
constexpr size_t kTagField = 32;

}  // namespace

std::string SettingsLockName(const std::string& file_name) { return file_name + ".LCK"; }

std::string SettingsNewContentsName(const std::string& file_name, const std::string& tag) {
  return file_name + "~" + tag + std::string(kNewContentsSuffix);
}

// Every change of the settings file is made holding the lock on the file beside it, so that two
// programs never read the file, change their blocks and replace it at the same time, which
// would lose one of the changes. A program can be ended while it holds the lock: the lock file
// names the holder's temporary file until the change is complete, and the next holder removes
// it. A lock that cannot be had (a directory the program may not write) is done without: the
// temporary file is the program's own anyway. A lock that someone else holds is waited for a
// few seconds, not for ever: any user who may read the lock file can hold it.
class SettingsFile::ChangeLock {
 public:
  // Takes the lock; status() says when it is held by another program all the same (nothing has
  // been changed then).
  explicit ChangeLock(const SettingsFile& file) : fs_(*file.fs_) {
    const std::string lock = SettingsLockName(file.file_name_);
    int error = fs_.LockExclusive(lock, file.file_name_, kSettingsLockQuietMs, &handle_);
    if (error == EWOULDBLOCK) {
      const std::string waiting = platform::Cp("Fristwarte wartet auf die Sperre ") +
                                  DisplayName(lock) +
                                  platform::Cp(" der Einstellungsdatei (höchstens ") +
                                  std::to_string(kSettingsLockWaitSeconds) + " Sekunden)...";
      if (file.errors_ != nullptr) {
        file.errors_->WriteErrorLine(waiting);
      } else {
        file.console_->WriteLine(waiting);
      }
      error = fs_.LockExclusive(lock, file.file_name_,
                                kSettingsLockWaitSeconds * 1000 - kSettingsLockQuietMs, &handle_);
    }
    // An ending signal that came while the lock was waited for is said with EINTR: the program
    // ends by it, as at any other safe point.
    if (error == EWOULDBLOCK || error == EINTR) {
      handle_ = -1;
      status_ = Status::Failure(Status::Kind::kSettingsLockHeld, file.file_name_, lock,
                                error == EINTR ? EINTR : 0);
      return;
    }
    if (error != 0) {
      handle_ = -1;
      return;
    }
    char field[kTagField];
    size_t got = 0;
    if (fs_.Read(handle_, field, sizeof field, &got) == 0) {
      std::string left(field, got);
      left.erase(std::min(left.find(' '), left.size()));
      // Only a tag as the programs write it names a file: the lock file may have been edited.
      const bool tag = !left.empty() && std::all_of(left.begin(), left.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0;
      });
      const std::string leftover = SettingsNewContentsName(file.file_name_, left);
      if (tag && FileExists(fs_, leftover) && fs_.Remove(leftover) == 0) {
        fs_.SyncDirectoryOf(leftover);
      }
    }
  }
  ~ChangeLock() {
    if (handle_ < 0) return;
    if (recorded_) Record("");
    fs_.Close(handle_);
  }
  // The temporary file of this program is about to be made.
  void Replacing() {
    if (handle_ < 0) return;
    Record(fs_.UniqueTag());
    recorded_ = true;
  }
  // The replacement failed: its temporary file may still be there, so the lock file keeps
  // naming it for the next holder to remove.
  void KeepRecord() { recorded_ = false; }
  const Status& status() const { return status_; }
  ChangeLock(const ChangeLock&) = delete;
  ChangeLock& operator=(const ChangeLock&) = delete;

 private:

  void Record(const std::string& tag) {
    std::string field = tag.size() < kTagField ? tag : std::string();
    field.resize(kTagField, ' ');
    size_t done = 0;
    if (fs_.Seek(handle_, 0) == 0) fs_.Write(handle_, field.data(), field.size(), &done);
  }

  platform::FileSystem& fs_;
  int handle_ = -1;
  bool recorded_ = false;
  Status status_;
};

Status SettingsFile::Init(platform::FileSystem& fs, const std::string& file_name,
                          const divers::Text& header_text, HeapReserve& heap,
                          platform::Console& console, platform::TerminalProbe* errors) {
  fs_ = &fs;
  errors_ = errors;
  heap.Reserve(kSettingsReserve, kSettingsLargestBlock);
  heap_ = &heap;
  console_ = &console;
  entries_.clear();
  current_ = -1;
  file_name_ = file_name;
  header_text_ = header_text;
  // What stands under the name is looked at on the opened file: a FIFO, a device or a
  // directory is refused before anything is written, never replaced by a new file.
  platform::FileInfo info;
  if (fs.Stat(file_name_, &info) == 0 && info.kind != platform::FileKind::kRegular) {
    int handle = -1;
    const int error = fs.Open(file_name_, platform::OpenMode::kReadOnly, &handle);
    if (platform::IsNotRegularFile(error)) {
      return Status::Failure(Status::Kind::kNotRegularFile, file_name_, {}, error);
    }
    if (error == 0) fs.Close(handle);
  }
  ChangeLock lock(*this);
  if (!lock.status().ok()) return lock.status();
  // Left by a program that named its temporary file as every program did.
  RemoveLeftoverNewContents(fs, file_name_);
  if (FileExists(fs, file_name_)) return Status::Ok();
  lock.Replacing();
  const Status created = CreateHeaderFile(fs, file_name_, NewContentsName(), header_text_);
  if (!created.ok()) lock.KeepRecord();
  return created;
}

std::string SettingsFile::NewContentsName() const {
  return SettingsNewContentsName(file_name_, fs_->UniqueTag());
}

void SettingsFile::Register(void* addr, uint16_t size) {
  int32_t seek = 0;
  if (!entries_.empty()) {
    const Entry& last = entries_.back();
    seek = last.seek + last.size + kInfoblockSize;
  }
  entries_.push_back(Entry{size, addr, seek});
}

bool SettingsFile::Exists() const { return fs_ != nullptr && FileExists(*fs_, file_name_); }

int SettingsFile::Find(const void* addr) const {
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].addr == addr) return static_cast<int>(i);
  }
  return -1;
}

Status SettingsFile::ReadImage(const char* operation, std::string* image) {
  platform::FileSystem& fs = *fs_;
  image->clear();
  const auto failed = [&](int error) {
    image->clear();
    return Status::IoError(platform::IoErrorCode(error), operation, file_name_, error);
  };
  int handle = -1;
  int error = fs.Open(file_name_, platform::OpenMode::kReadWrite, &handle);
  if (platform::IsNotRegularFile(error)) {
    return Status::Failure(Status::Kind::kNotRegularFile, file_name_, {}, error);
  }
  if (error != 0) return failed(error);
  int64_t length = 0;
  error = fs.Length(handle, &length);
  if (error == 0) {
    image->resize(static_cast<size_t>(length));
    size_t got = 0;
    error = fs.Read(handle, image->data(), image->size(), &got);
    if (error == 0 && got != image->size()) {
      fs.Close(handle);
      image->clear();
      return Status::IoError(platform::kShortRead, operation, file_name_);
    }
  }
  const int close_error = fs.Close(handle);
  if (error != 0) return failed(error);
  if (close_error != 0) return failed(close_error);
  return Status::Ok();
}

Status SettingsFile::WriteImage(const std::string& image, const char* operation,
                                ChangeLock& lock) {
  lock.Replacing();
  const char* step = "";
  int host_error = 0;
  const int code =
      ReplaceFileContents(*fs_, file_name_, NewContentsName(), image, &step, &host_error);
  if (code == 0) return Status::Ok();
  lock.KeepRecord();
  return Status::IoError(code, std::string(operation) + " " + step, file_name_, host_error);
}

bool SettingsFile::ValidIn(const std::string& image, int index) {
  const Entry& entry = entries_[index];
  const int64_t at = kSettingsHeaderSize + static_cast<int64_t>(entry.seek);
  if (at + kInfoblockSize + entry.size > static_cast<int64_t>(image.size())) return false;
  const auto* info = reinterpret_cast<const uint8_t*>(image.data() + at);
  if (info[0] == 0) return false;
  const uint16_t stored = static_cast<uint16_t>(info[1] | (info[2] << 8));
  if (stored != entry.size) {
    platform::Console& console = *console_;
    console.WriteLine("\aSetupdatei korrupt !");
    console.WriteLine(std::to_string(index + 1) + ". Eintrag Seek=" + std::to_string(entry.seek) +
                      " Size=" + std::to_string(entry.size));
    console.WriteLine(platform::Cp("Infoblock: Gültig=") + "TRUE Size=" + std::to_string(stored) +
                      " Byte");
    return false;
  }
  return true;
}

void SettingsFile::MarkDamagedUnwritten(std::string* image, size_t old_size, int saved) const {
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (static_cast<int>(i) == saved) continue;
    const Entry& entry = entries_[i];
    const size_t at = kSettingsHeaderSize + static_cast<size_t>(entry.seek);
    if (at + kInfoblockSize > image->size()) break;
    const auto* info = reinterpret_cast<const uint8_t*>(image->data() + at);
    if (info[0] == 0) continue;
    const uint16_t stored = static_cast<uint16_t>(info[1] | (info[2] << 8));
    const bool whole_before = at + kInfoblockSize + entry.size <= old_size;
    if (stored != entry.size || !whole_before) (*image)[at] = 0;
  }
}

Status SettingsFile::EntryValid(const void* addr, bool* valid) {
  *valid = false;
  current_ = Find(addr);
  if (current_ < 0) return Status::Ok();
  std::string image;
  const Status status = ReadImage("Setup.EntryValid", &image);
  if (!status.ok()) return status;
  *valid = ValidIn(image, current_);
  return status;
}

Status SettingsFile::LoadAll() {
  if (entries_.empty()) return Status::Ok();
  std::string image;
  const Status status = ReadImage("Setup.LoadAll", &image);
  if (!status.ok()) return status;
  for (size_t i = 0; i < entries_.size(); ++i) {
    current_ = static_cast<int>(i);
    if (!ValidIn(image, current_)) continue;
    const Entry& entry = entries_[i];
    std::memcpy(entry.addr, image.data() + kSettingsHeaderSize + entry.seek + kInfoblockSize,
                entry.size);
  }
  return status;
}

void SettingsFile::SaveInto(std::string* image, int index) {
  current_ = index;
  const Entry& entry = entries_[index];
  const size_t at = kSettingsHeaderSize + static_cast<size_t>(entry.seek);
  // A block that is not validly stored first gets the file extended with zeros up to its
  // Infoblock, so that the entries before it read as never written.
  if (!ValidIn(*image, index) && image->size() <= at) image->resize(at + 1, '\0');
  const size_t end = at + kInfoblockSize + entry.size;
  if (image->size() < end) image->resize(end, '\0');
  (*image)[at] = 1;
  (*image)[at + 1] = static_cast<char>(entry.size & 0xFF);
  (*image)[at + 2] = static_cast<char>(entry.size >> 8);
  std::memcpy(image->data() + at + kInfoblockSize, entry.addr, entry.size);
}

Status SettingsFile::SaveAll() {
  if (entries_.empty()) return Status::Ok();
  ChangeLock lock(*this);
  if (!lock.status().ok()) return lock.status();
  std::string image;
  const Status status = ReadImage("Setup.SaveAll", &image);
  if (!status.ok()) return status;
  for (size_t i = 0; i < entries_.size(); ++i) SaveInto(&image, static_cast<int>(i));
  return WriteImage(image, "Setup.SaveAll", lock);
}

Status SettingsFile::Save(const void* addr) {
  const int index = Find(addr);
  current_ = index;
  if (index < 0) return Status::Ok();
  ChangeLock lock(*this);
  if (!lock.status().ok()) return lock.status();
  std::string image;
  const Status status = ReadImage("Setup.Save", &image);
  if (!status.ok()) return status;
  const size_t old_size = image.size();
  SaveInto(&image, index);
  MarkDamagedUnwritten(&image, old_size, index);
  return WriteImage(image, "Setup.Save", lock);
}

void SettingsFile::Done() {
  file_name_.clear();
  entries_.clear();
  current_ = -1;
  if (heap_ != nullptr) heap_->Release(kSettingsReserve);
  heap_ = nullptr;
}

}  // namespace persistence
