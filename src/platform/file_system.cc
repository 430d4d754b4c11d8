#include "platform/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/end_signals.h"
#include "platform/parallel_work.h"

namespace platform {
namespace {

// How often a held lock is tried again while waiting for it.
constexpr int kLockPollMs = 20;

int OpenFlags(OpenMode mode) {
  switch (mode) {
    case OpenMode::kReadWrite:
      return O_RDWR;
    case OpenMode::kReadOnly:
      return O_RDONLY;
    case OpenMode::kCreateNew:
      return O_RDWR | O_CREAT | O_EXCL;
    case OpenMode::kCreateTruncate:
      return O_RDWR | O_CREAT | O_TRUNC;
    case OpenMode::kWriteAnyKind:
      // Write only: a FIFO opened for reading as well would be its own reader, the open would
      // not wait for the real one, and the bytes would stay in the pipe unread.
      return O_WRONLY | O_CREAT | O_TRUNC;
    case OpenMode::kReadAnyKind:
      return O_RDONLY;
  }
  return O_RDONLY;
}

// Counts the writes, renames and removals of this program: read-ahead data taken in an earlier
// generation may be older than the file and is dropped. One count for the process, because a
// write through any file system object can make any handle's read-ahead old.
uint64_t g_write_generation = 1;

// How a call that may wait treats a signal. A wait for a pipe, a FIFO or a device
// (kByEndSignal) ends on an ending signal, which the program then acts on: otherwise a FIFO
// whose other end never comes would keep it against its user. Regular files never wait that
// way, and during a save the ending signals are held back anyway.
enum class Interrupt { kNever, kByEndSignal };

// Whether a call that EINTR cut short is made again, and whether a transfer goes on after a
// part: a signal that cut a transfer short after some bytes has been handled by then, and the
// next call would wait again as if it had not come.
bool GoOn(Interrupt interrupt) { return interrupt == Interrupt::kNever || PendingEndSignal() == 0; }

// The result of a call that failed with errno.
int Failure(Interrupt interrupt) {
  return errno == EINTR && interrupt == Interrupt::kByEndSignal ? kEndSignalArrived : errno;
}

// One read with retries on EINTR; the number of bytes or -1 with errno set.
ssize_t ReadOnce(int fd, char* data, size_t size, Interrupt interrupt = Interrupt::kNever) {
  ssize_t n;
  do {
    n = ::read(fd, data, size);
  } while (n < 0 && errno == EINTR && GoOn(interrupt));
  return n;
}

// Reads size bytes at offset into data on several threads, kParallelPart bytes at a time; *done
// the bytes read up to the first part that failed or came short (the end of the file).
int ParallelRead(int fd, char* data, size_t size, int64_t offset, size_t* done) {
  constexpr size_t kPart = RealFileSystem::kParallelPart;
  const size_t parts = (size + kPart - 1) / kPart;
  std::vector<size_t> got(parts, 0);
  std::vector<int> failed(parts, 0);
  // The measure of the work: a thread for each kParallelRead bytes.
  const size_t total = size / (RealFileSystem::kParallelRead / kWorthThreads);
  RunInParallel(static_cast<int>(parts), total, [&](int part) {
    const size_t index = static_cast<size_t>(part);
    const size_t begin = index * kPart;
    const size_t wanted = std::min(kPart, size - begin);
    failed[index] = ReadAt(fd, offset + static_cast<int64_t>(begin), wanted,
                           reinterpret_cast<uint8_t*>(data + begin), &got[index]);
  });
  *done = 0;
  for (size_t i = 0; i < parts; ++i) {
    *done += got[i];
    if (failed[i] != 0) return failed[i];
    if (got[i] < std::min(kPart, size - i * kPart)) break;
  }
  return 0;
}

// Writes everything, retrying short writes and EINTR; 0 or an errno value, *done the bytes
// written.
int WriteAll(int fd, const char* data, size_t size, size_t* done,
             Interrupt interrupt = Interrupt::kNever) {
  *done = 0;
  while (*done < size) {
    const ssize_t n = ::write(fd, data + *done, size - *done);
    if (n < 0) {
      if (errno == EINTR && GoOn(interrupt)) continue;
      return Failure(interrupt);
    }
    if (n == 0) return ENOSPC;
    *done += static_cast<size_t>(n);
    if (*done < size && !GoOn(interrupt)) return kEndSignalArrived;
  }
  return 0;
}

// Takes an error that waited for its handle, once.
int TakeDeferred(int* deferred) {
  const int error = *deferred;
  *deferred = 0;
  return error;
}

}  // namespace

RealFileSystem::Handle* RealFileSystem::Find(int handle) {
  auto it = handles_.find(handle);
  return it == handles_.end() ? nullptr : &it->second;
}

int RealFileSystem::FlushWrites(int handle, Handle& h) {
  if (h.out.empty()) return 0;
  size_t done = 0;
  const int error = WriteAll(handle, h.out.data(), h.out.size(), &done);
  ++g_write_generation;
  h.out.clear();
  if (error != 0) {
    h.at = -1;
    h.lost_error = error;
    return error;
  }
  if (h.at >= 0) {
    // Starts the disk writes of what was just passed on, so that they overlap with the rest of
    // a large save and its Sync waits less. Only a hint: Sync still decides and reports.
    ::sync_file_range(handle, h.at, static_cast<off_t>(done), SYNC_FILE_RANGE_WRITE);
    h.at += static_cast<int64_t>(done);
  }
  return 0;
}

void RealFileSystem::ReleaseReadAhead(Handle& h) {
  h.in.reset();
  h.in_size = 0;
  h.in_next = 0;
}

int RealFileSystem::DropReadAhead(int handle, Handle& h) {
  const size_t unread = h.in_size - h.in_next;
  ReleaseReadAhead(h);
  if (unread == 0) return 0;
  const off_t back = ::lseek(handle, -static_cast<off_t>(unread), SEEK_CUR);
  if (back < 0) {
    h.at = -1;
    return errno;
  }
  h.at = back;
  return 0;
}

void RealFileSystem::FlushAll() {
  for (auto& [handle, h] : handles_) {
    if (h.out.empty()) continue;
    const int error = FlushWrites(handle, h);
    if (error != 0 && h.deferred_error == 0) h.deferred_error = error;
  }
}

int RealFileSystem::Open(const std::string& path, OpenMode mode, int* handle) {
  return OpenWith(path, mode, 0666, handle);
}

int RealFileSystem::CreateWithModeOf(const std::string& path, const std::string& model,
                                     int* handle) {
  FlushAll();
  struct stat st;
  if (::stat(model.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    return OpenWith(path, OpenMode::kCreateTruncate, 0666, handle);
  }
  const mode_t permissions = st.st_mode & 0777;
  // Created with the model's bits (the umask may narrow them, never widen), so that no other
  // user can open it in between; then given them exactly, also when the name was taken by a
  // file left over. A file system without permission bits refuses the change, which is no
  // reason to fail the save.
  const int error = OpenWith(path, OpenMode::kCreateTruncate, permissions, handle);
  if (error == 0) (void)::fchmod(*handle, permissions);
  return error;
}

int RealFileSystem::OpenWith(const std::string& path, OpenMode mode, uint32_t permissions,
                             int* handle) {
  FlushAll();
  const bool any_kind = mode == OpenMode::kReadAnyKind || mode == OpenMode::kWriteAnyKind;
  int fd;
  // Without O_NONBLOCK a FIFO would hold the open until a writer comes; what was opened is
  // looked at on the descriptor, since the name may change meanwhile. A regular file ignores
  // the flag, which is taken off again all the same.
  const Interrupt interrupt = any_kind ? Interrupt::kByEndSignal : Interrupt::kNever;
  do {
    fd = ::open(path.c_str(), OpenFlags(mode) | O_CLOEXEC | (any_kind ? 0 : O_NONBLOCK),
                static_cast<mode_t>(permissions));
  } while (fd < 0 && errno == EINTR && GoOn(interrupt));
  if (fd < 0) return Failure(interrupt);
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    const int error = errno;
    ::close(fd);
    return error;
  }
  if (!S_ISREG(st.st_mode)) {
    if (!any_kind) {
      ::close(fd);
      return kNotRegularFile;
    }
    // A device or a pipe is passed straight through.
    handles_.erase(fd);
    *handle = fd;
    return 0;
  }
  if (!any_kind) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  if (mode == OpenMode::kCreateTruncate || mode == OpenMode::kWriteAnyKind) ++g_write_generation;
  Handle h;
  h.writable = mode != OpenMode::kReadOnly && mode != OpenMode::kReadAnyKind;
  h.at = 0;
  handles_.insert_or_assign(fd, std::move(h));
  *handle = fd;
  return 0;
}

int RealFileSystem::Close(int handle) {
  int result = 0;
  if (Handle* h = Find(handle)) {
    result = TakeDeferred(&h->deferred_error);
    const int flushed = FlushWrites(handle, *h);
    if (result == 0) result = flushed;
    if (result == 0) result = h->lost_error;
    handles_.erase(handle);
  }
  // On Linux the descriptor is released even when close reports EINTR; retrying could close a
  // descriptor opened meanwhile. Durability is the business of Sync, not of close.
  if (::close(handle) != 0 && errno != EINTR && result == 0) result = errno;
  return result;
}

int RealFileSystem::Read(int handle, void* data, size_t size, size_t* done) {
  *done = 0;
  char* p = static_cast<char*>(data);
  Handle* h = Find(handle);
  if (h == nullptr) {
    while (*done < size) {
      const ssize_t n = ReadOnce(handle, p + *done, size - *done, Interrupt::kByEndSignal);
      if (n < 0) return Failure(Interrupt::kByEndSignal);
      if (n == 0) break;
      *done += static_cast<size_t>(n);
      if (*done < size && !GoOn(Interrupt::kByEndSignal)) return kEndSignalArrived;
    }
    return 0;
  }
  if (int error = TakeDeferred(&h->deferred_error)) return error;
  if (int error = FlushWrites(handle, *h)) return error;
  if (h->generation != g_write_generation) {
    if (int error = DropReadAhead(handle, *h)) return error;
  }
  while (*done < size) {
    const size_t buffered = h->in_size - h->in_next;
    if (buffered > 0) {
      const size_t n = std::min(buffered, size - *done);
      std::memcpy(p + *done, h->in.get() + h->in_next, n);
      h->in_next += n;
      *done += n;
      // A short fill reached the end of the file: once it is used up, the memory goes.
      if (h->in_next == h->in_size && h->in_size < kReadAhead) ReleaseReadAhead(*h);
      continue;
    }
    h->in_size = 0;
    h->in_next = 0;
    const size_t wanted = size - *done;
    // A request as large as the read-ahead goes straight into the caller's memory.
    const bool direct = wanted >= kReadAhead;
    char* target = p + *done;
    if (!direct) {
      if (!h->in) h->in = std::make_unique_for_overwrite<char[]>(kReadAhead);
      target = h->in.get();
    }
    if (direct && wanted >= kParallelRead && h->at >= 0) {
      size_t got = 0;
      const int error = ParallelRead(handle, target, wanted, h->at, &got);
      *done += got;
      h->at += static_cast<int64_t>(got);
      // The parts were read at their places: the descriptor's offset follows them here.
      if (::lseek(handle, h->at, SEEK_SET) < 0 && error == 0) {
        h->at = -1;
        return errno;
      }
      if (error != 0) {
        h->at = -1;
        return error;
      }
      break;
    }
    const ssize_t n = ReadOnce(handle, target, direct ? wanted : kReadAhead);
    if (n < 0) {
      const int error = errno;
      ReleaseReadAhead(*h);
      h->at = -1;
      return error;
    }
    if (h->at >= 0) h->at += n;
    if (direct) {
      *done += static_cast<size_t>(n);
    } else {
      h->in_size = static_cast<size_t>(n);
      h->generation = g_write_generation;
    }
    if (n == 0) {
      ReleaseReadAhead(*h);
      break;
    }
  }
  return 0;
}

int RealFileSystem::Write(int handle, const void* data, size_t size, size_t* done) {
  *done = 0;
  const char* p = static_cast<const char*>(data);
  Handle* h = Find(handle);
  if (h == nullptr) {
    const int error = WriteAll(handle, p, size, done, Interrupt::kByEndSignal);
    ++g_write_generation;
    return error;
  }
  // A handle open for reading only fails now, as the system would, not at a later flush.
  if (!h->writable) return EBADF;
  if (int error = TakeDeferred(&h->deferred_error)) return error;
  if (int error = DropReadAhead(handle, *h)) return error;
  if (h->out.size() + size > kWriteBuffer) {
    if (int error = FlushWrites(handle, *h)) return error;
  }
  if (size >= kWriteBuffer) {
    const int error = WriteAll(handle, p, size, done);
    ++g_write_generation;
    if (error != 0) {
      h->at = -1;
      return error;
    }
    if (h->at >= 0) {
      h->at += static_cast<int64_t>(size);
      StartWriteback(handle, *h, static_cast<int64_t>(size));
    }
    return 0;
  }
  // The buffer grows with the writes, so that a handle that writes a header only keeps a few
  // bytes.
  h->out.insert(h->out.end(), p, p + size);
  *done = size;
  return 0;
}

void RealFileSystem::StartWriteback(int handle, Handle& h, int64_t size) {
  h.unstarted += size;
  if (h.unstarted < kWritebackRun) return;
#ifdef __linux__
  // Only a start: nothing is waited for, and a failed write stays for the Sync to report (the
  // wait flags would take it from there). So the result does not matter here.
  (void)::sync_file_range(handle, h.at - h.unstarted, h.unstarted, SYNC_FILE_RANGE_WRITE);
#else
  (void)handle;
#endif
  h.unstarted = 0;
}

int RealFileSystem::Seek(int handle, int64_t offset) {
  if (offset < 0) return EINVAL;
  if (Handle* h = Find(handle)) {
    if (int error = TakeDeferred(&h->deferred_error)) return error;
    if (int error = FlushWrites(handle, *h)) return error;
    // A position inside the read-ahead data needs no system call (data gone stale meanwhile is
    // dropped by the next Read or Write).
    const int64_t first = h->at - static_cast<int64_t>(h->in_size);
    if (h->in_size > 0 && h->at >= 0 && offset >= first && offset <= h->at) {
      h->in_next = static_cast<size_t>(offset - first);
      return 0;
    }
    ReleaseReadAhead(*h);
    h->at = -1;
  }
  if (::lseek(handle, static_cast<off_t>(offset), SEEK_SET) < 0) return errno;
  if (Handle* h = Find(handle)) h->at = offset;
  return 0;
}

int RealFileSystem::Length(int handle, int64_t* length) {
  if (Handle* h = Find(handle)) {
    if (int error = TakeDeferred(&h->deferred_error)) return error;
    if (int error = FlushWrites(handle, *h)) return error;
  }
  struct stat st;
  if (::fstat(handle, &st) != 0) return errno;
  *length = st.st_size;
  return 0;
}

int RealFileSystem::ShareForReading(int handle, int64_t offset, size_t size,
                                    std::unique_ptr<SharedReader>* reader) {
  if (Handle* h = Find(handle)) {
    if (int error = TakeDeferred(&h->deferred_error)) return error;
    if (int error = FlushWrites(handle, *h)) return error;
  }
  return ShareFileForReading(handle, offset, size, reader);
}

int RealFileSystem::Sync(int handle) {
  if (Handle* h = Find(handle)) {
    if (int error = TakeDeferred(&h->deferred_error)) return error;
    if (int error = FlushWrites(handle, *h)) return error;
    if (h->lost_error != 0) return h->lost_error;
  }
  if (::fsync(handle) != 0) return errno;
  return 0;
}

int RealFileSystem::Drain(int handle) {
  struct stat st;
  if (::fstat(handle, &st) != 0) return errno;
  if (!S_ISFIFO(st.st_mode)) return 0;
  for (;;) {
    int unread = 0;
    if (::ioctl(handle, FIONREAD, &unread) != 0) return errno;
    if (unread == 0) return 0;
    if (PendingEndSignal() != 0) return kEndSignalArrived;
    // No events asked for: the wait ends at the timeout, or at once when no reader is left
    // (POLLERR), or on a signal.
    struct pollfd end = {handle, 0, 0};
    const int ready = ::poll(&end, 1, kDrainPollMs);
    if (ready < 0 && errno != EINTR) return errno;
    if (ready > 0 && (end.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) {
      // The last reader may have taken the rest just before it went.
      if (::ioctl(handle, FIONREAD, &unread) == 0 && unread == 0) return 0;
      return EPIPE;
    }
  }
}

int RealFileSystem::Stat(const std::string& path, FileInfo* info) {
  FlushAll();
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return errno;
  info->kind = S_ISREG(st.st_mode)   ? FileKind::kRegular
               : S_ISDIR(st.st_mode) ? FileKind::kDirectory
                                     : FileKind::kOther;
  info->mode = st.st_mode & 07777;
  info->size = st.st_size;
  info->device = static_cast<uint64_t>(st.st_dev);
  info->inode = static_cast<uint64_t>(st.st_ino);
  return 0;
}

int RealFileSystem::ReadLink(const std::string& path, std::string* target) {
  FlushAll();
  std::string buffer(256, '\0');
  for (;;) {
    const ssize_t n = ::readlink(path.c_str(), buffer.data(), buffer.size());
    if (n < 0) return errno;
    if (static_cast<size_t>(n) < buffer.size()) {
      buffer.resize(static_cast<size_t>(n));
      *target = std::move(buffer);
      return 0;
    }
    // Cut at the buffer's size: longer than it.
    buffer.resize(buffer.size() * 2);
  }
}

int RealFileSystem::ListDirectory(const std::string& dir, std::vector<std::string>* names) {
  FlushAll();
  DIR* d = ::opendir(dir.c_str());
  if (d == nullptr) return errno;
  names->clear();
  errno = 0;
  while (const struct dirent* entry = ::readdir(d)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names->push_back(name);
  }
  const int error = errno;
  ::closedir(d);
  return error;
}

int RealFileSystem::SetMode(const std::string& path, uint32_t mode) {
  FlushAll();
  if (::chmod(path.c_str(), static_cast<mode_t>(mode)) != 0) return errno;
  return 0;
}

int RealFileSystem::Remove(const std::string& path) {
  FlushAll();
  ++g_write_generation;
  // While a descriptor is open the name goes without the contents, which the system frees at
  // the last close: for a large file (the old contents of a customer file after its save) that
  // takes as long as writing a good part of it, and the closer does it aside. Only a plain file
  // is opened for it (opening anything else may have effects of its own).
  struct stat st;
  const bool large =
      ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= kFreeAside;
  const int fd = large ? ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK) : -1;
  const bool aside = fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  if (fd >= 0 && !aside) ::close(fd);
  if (::unlink(path.c_str()) != 0) {
    const int error = errno;
    if (aside) ::close(fd);
    return error;
  }
  if (aside) closer_.Close(fd);
  return 0;
}

int RealFileSystem::Rename(const std::string& from, const std::string& to) {
  FlushAll();
  ++g_write_generation;
  if (::rename(from.c_str(), to.c_str()) != 0) return errno;
  return 0;
}

int RealFileSystem::Link(const std::string& from, const std::string& to) {
  FlushAll();
  if (::link(from.c_str(), to.c_str()) != 0) return errno;
  return 0;
}

int RealFileSystem::SyncDirectoryOf(const std::string& path) {
  FlushAll();
  const std::string dir = DirectoryOf(path);
  int fd;
  do {
    fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return errno;
  int result = 0;
  // Some file systems cannot flush a directory and say so with EINVAL; their entries are safe
  // without it.
  if (::fsync(fd) != 0 && errno != EINVAL) result = errno;
  ::close(fd);
  return result;
}

int RealFileSystem::MakeDirectory(const std::string& path) {
  FlushAll();
  if (::mkdir(path.c_str(), 0700) != 0) return errno;
  return 0;
}

int RealFileSystem::CheckWritable(const std::string& dir) {
  // Writing in a directory takes the right to enter it as well; access() also knows a file
  // system mounted read-only (EROFS).
  if (::access(dir.c_str(), W_OK | X_OK) != 0) return errno;
  return 0;
}

int RealFileSystem::LockExclusive(const std::string& path, const std::string& model, int wait_ms,
                                  int* handle) {
  FlushAll();
  struct stat st;
  const bool modelled = ::stat(model.c_str(), &st) == 0 && S_ISREG(st.st_mode);
  const mode_t permissions = modelled ? (st.st_mode & 0777) : 0666;
  bool created = true;
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, permissions);
    if (fd < 0 && errno == EEXIST) {
      created = false;
      fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    }
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return errno;
  // Only the owner may change the bits; for anyone else they stay as the owner left them.
  if (modelled && created) {
    (void)::fchmod(fd, permissions);
  } else if (modelled && ::fstat(fd, &st) == 0 && (st.st_mode & 0777 & ~permissions) != 0) {
    (void)::fchmod(fd, st.st_mode & 0777 & permissions);
  }
  // Polled, not waited for in flock: a signal that arrives just before a blocking flock would
  // not interrupt it, and the wait has to end in time. The pauses are counted rather than the
  // clock read, so that a clock set back or stopped (a test's fixed date) cannot make it longer.
  int pauses_left = wait_ms / kLockPollMs;
  while (true) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) break;
    int error = errno;
    if (error == EINTR) continue;
    if (error == EWOULDBLOCK) {
      if (PendingEndSignal() != 0) {
        error = EINTR;
      } else if (pauses_left > 0) {
        --pauses_left;
        const struct timespec pause = {0, kLockPollMs * 1000000L};
        // A signal cuts the pause short; the next round looks at it.
        ::nanosleep(&pause, nullptr);
        continue;
      }
    }
    ::close(fd);
    return error;
  }
  *handle = fd;
  return 0;
}

std::string RealFileSystem::UniqueTag() { return std::to_string(::getpid()); }

bool RealFileSystem::TagInUse(const std::string& tag) {
  if (tag.empty() || tag.size() > 9 || tag.find_first_not_of("0123456789") != std::string::npos) {
    return true;
  }
  const pid_t pid = static_cast<pid_t>(std::stol(tag));
  if (pid <= 0) return true;
  // A process of another user answers EPERM: it exists all the same.
  return ::kill(pid, 0) == 0 || errno != ESRCH;
}

std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace platform
