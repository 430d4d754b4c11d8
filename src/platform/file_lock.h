// An exclusive lock on a lock file, held while a program works on a database, so that a second
// program on the same files stops instead of overwriting the first one's work. The lock lives on
// a file of its own beside the data files: the saves replace the data files by renaming, which
// would leave a lock on them behind on the old file. The system releases the lock when the
// process ends in any way, a crash included.
#ifndef FRISTWARTE_PLATFORM_FILE_LOCK_H_
#define FRISTWARTE_PLATFORM_FILE_LOCK_H_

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

// The database lock as the program takes it: one lock at a time. Tests give the program a fake
// instead of the real one, which locks files on the real disk.
class DatabaseLocker {
 public:
  virtual ~DatabaseLocker() = default;
  // Takes the lock on path (giving up one held before); *error is the errno of a failure.
  virtual LockResult Acquire(const std::string& path, int* error) = 0;
  virtual void Release() = 0;
};

class RealDatabaseLocker : public DatabaseLocker {
 public:
  LockResult Acquire(const std::string& path, int* error) override {
    const LockResult result = lock_.Acquire(path);
    *error = lock_.error();
    return result;
  }
  void Release() override { lock_.Release(); }

 private:
  FileLock lock_;
};

}  // namespace platform

#endif  // FRISTWARTE_PLATFORM_FILE_LOCK_H_
