// An exclusive lock on a lock file, held while a program works on a database, so that a second
// program on the same files stops instead of overwriting the first one's work. The lock lives on
// a file of its own beside the data files: the saves replace the data files by renaming, which
// would leave a lock on them behind on the old file. The system releases the lock when the
// process ends in any way, a crash included.
#ifndef FRISTWARTE_PLATFORM_FILE_LOCK_H_
#define FRISTWARTE_PLATFORM_FILE_LOCK_H_

#include <map>
#include <memory>
#include <string>

namespace platform {

enum class LockResult {
  kLocked,  // this object now holds the lock
  kBusy,    // another open file (another program) holds it
  kFailed,  // the lock file could not be opened or locked; see error()
};

class FileLock {
 public:
  FileLock() = default;
  ~FileLock() { Release(); }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // Opens (creating it when missing, mode 0644) the lock file and takes an exclusive lock
  // without waiting. A lock already held by this object is released first. The file is never
  // removed: removing it would let two programs lock two different files of the same name.
  LockResult Acquire(const std::string& path);
  // Gives the lock up and closes the file; nothing when none is held.
  void Release();

  bool held() const { return fd_ >= 0; }
  // The errno of the last failed Acquire.
  int error() const { return error_; }

 private:
  int fd_ = -1;
  int error_ = 0;
};

// The database locks as the program takes them, one per database name. A switch of databases
// holds the old lock until the new database is open, so for a moment two are held. Tests give
// the program a fake instead of the real one, which locks files on the real disk.
class DatabaseLocker {
 public:
  virtual ~DatabaseLocker() = default;
  // Takes the lock on path; locks held on other paths stay held. A path this locker holds already
  // answers kLocked at once: a second lock of the same process on the same file would be refused
  // like another program's. *error is the errno of a failure, 0 otherwise.
  virtual LockResult Acquire(const std::string& path, int* error) = 0;
  // Gives up the lock on path; nothing when it is not held.
  virtual void Release(const std::string& path) = 0;
};

class RealDatabaseLocker : public DatabaseLocker {
 public:
  LockResult Acquire(const std::string& path, int* error) override;
  void Release(const std::string& path) override;

 private:
  std::map<std::string, std::unique_ptr<FileLock>> held_;
};

}  // namespace platform

#endif  // FRISTWARTE_PLATFORM_FILE_LOCK_H_
