#include "platform/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace platform {
namespace {

FileSystem* g_file_system = nullptr;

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
  }
  return O_RDONLY;
}

}  // namespace

int RealFileSystem::Open(const std::string& path, OpenMode mode, int* handle) {
  int fd;
  do {
    fd = ::open(path.c_str(), OpenFlags(mode) | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return errno;
  *handle = fd;
  return 0;
}

int RealFileSystem::Close(int handle) {
  // On Linux the descriptor is released even when close reports EINTR; retrying could close a
  // descriptor opened meanwhile. Durability is the business of Sync, not of close.
  if (::close(handle) != 0 && errno != EINTR) return errno;
  return 0;
}

int RealFileSystem::Read(int handle, void* data, size_t size, size_t* done) {
  *done = 0;
  char* p = static_cast<char*>(data);
  while (*done < size) {
    const ssize_t n = ::read(handle, p + *done, size - *done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) break;
    *done += static_cast<size_t>(n);
  }
  return 0;
}

int RealFileSystem::Write(int handle, const void* data, size_t size, size_t* done) {
  *done = 0;
  const char* p = static_cast<const char*>(data);
  while (*done < size) {
    const ssize_t n = ::write(handle, p + *done, size - *done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return ENOSPC;
    *done += static_cast<size_t>(n);
  }
  return 0;
}

int RealFileSystem::Seek(int handle, int64_t offset) {
  if (offset < 0) return EINVAL;
  if (::lseek(handle, static_cast<off_t>(offset), SEEK_SET) < 0) return errno;
  return 0;
}

int RealFileSystem::Length(int handle, int64_t* length) {
  struct stat st;
  if (::fstat(handle, &st) != 0) return errno;
  *length = st.st_size;
  return 0;
}

int RealFileSystem::Sync(int handle) {
  if (::fsync(handle) != 0) return errno;
  return 0;
}

int RealFileSystem::Stat(const std::string& path, FileInfo* info) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return errno;
  info->kind = S_ISREG(st.st_mode)   ? FileKind::kRegular
               : S_ISDIR(st.st_mode) ? FileKind::kDirectory
                                     : FileKind::kOther;
  info->mode = st.st_mode & 07777;
  info->size = st.st_size;
  return 0;
}

int RealFileSystem::SetMode(const std::string& path, uint32_t mode) {
  if (::chmod(path.c_str(), static_cast<mode_t>(mode)) != 0) return errno;
  return 0;
}

int RealFileSystem::Remove(const std::string& path) {
  if (::unlink(path.c_str()) != 0) return errno;
  return 0;
}

int RealFileSystem::Rename(const std::string& from, const std::string& to) {
  if (::rename(from.c_str(), to.c_str()) != 0) return errno;
  return 0;
}

int RealFileSystem::SyncDirectoryOf(const std::string& path) {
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

FileSystem& TheFileSystem() {
  static RealFileSystem real;
  return g_file_system ? *g_file_system : real;
}

FileSystem* SetFileSystem(FileSystem* file_system) {
  FileSystem* previous = g_file_system;
  g_file_system = file_system;
  return previous;
}

std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace platform
