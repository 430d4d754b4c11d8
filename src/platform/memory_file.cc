/*
 * Creates an anonymous memory file, exposes it as a /proc path, and streams its contents back
 * through the descriptor it keeps open.
 */
#include "platform/memory_file.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace platform {

MemoryFile::MemoryFile() {
  fd_ = ::memfd_create("fristwarte-export", MFD_CLOEXEC);
  if (fd_ < 0) {
    error_ = errno;
    return;
  }
  path_ = "/proc/self/fd/" + std::to_string(fd_);
}

MemoryFile::~MemoryFile() {
  if (fd_ >= 0) ::close(fd_);
}

int MemoryFile::ReadAll(const std::function<void(std::string_view)>& take) const {
  if (fd_ < 0) return error_;
  std::vector<char> piece(1 << 20);
  for (off_t at = 0;;) {
    // The explicit offset makes every ReadAll start at byte 0, and a retry after EINTR skips
    // nothing.
    const ssize_t got = ::pread(fd_, piece.data(), piece.size(), at);
    if (got < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (got == 0) return 0;
    // The view is valid only during the call, since the next read overwrites the buffer.
    take(std::string_view(piece.data(), static_cast<size_t>(got)));
    at += got;
  }
}

}  // namespace platform
