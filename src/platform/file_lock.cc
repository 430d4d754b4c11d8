/*
 * Takes exclusive locks with flock, without waiting, and keeps them by path. A FileLock stores its
 * descriptor only once the lock is taken, so fd_ >= 0 means held. RealDatabaseLocker keeps
 * successful locks in a map; erasing an entry destroys its FileLock, whose destructor unlocks and
 * closes the file.
 */
#include "platform/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace platform {
LockResult FileLock::Acquire(const std::string& path) {
  Release();
  error_ = 0;
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  // A lock file that only the owner of the database may write still locks when read-only.
  if (fd < 0 && (errno == EACCES || errno == EROFS)) fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error_ = errno;
    return LockResult::kFailed;
  }
  int result;
  do {
    result = flock(fd, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result != 0) {
    // Saved before close, which may change errno.
    error_ = errno;
    close(fd);
    return error_ == EWOULDBLOCK ? LockResult::kBusy : LockResult::kFailed;
  }
  fd_ = fd;
  return LockResult::kLocked;
}

void FileLock::Release() {
  if (fd_ < 0) return;
  flock(fd_, LOCK_UN);
  close(fd_);
  fd_ = -1;
}

LockResult RealDatabaseLocker::Acquire(const std::string& path, int* error) {
  *error = 0;
  // Paths are compared as plain strings, so another spelling of the same file is not found here.
  if (held_.count(path) != 0) return LockResult::kLocked;
  auto lock = std::make_unique<FileLock>();
  const LockResult result = lock->Acquire(path);
  *error = lock->error();
  if (result == LockResult::kLocked) held_.emplace(path, std::move(lock));
  return result;
}

void RealDatabaseLocker::Release(const std::string& path) { held_.erase(path); }

}  // namespace platform
