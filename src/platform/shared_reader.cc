/*
 * Reads ranges of an open file with pread, whose offset is an argument, so parallel reads share no
 * file position. ShareFileForReading checks the range once; the reader it makes then goes through
 * ReadAt for each Read. Nothing here closes the descriptor.
 */
#include "platform/shared_reader.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {
namespace {

class PositionalReader : public SharedReader {
 public:
  PositionalReader(int fd, int64_t offset, size_t size) : fd_(fd), offset_(offset), size_(size) {}

  size_t size() const override { return size_; }
  bool Read(size_t offset, size_t size, uint8_t* into) override {
    size_t done = 0;
    if (ReadAt(fd_, offset_ + static_cast<int64_t>(offset), size, into, &done) == 0 &&
        done == size) {
      return true;
    }
    // ReadAt keeps done current even when it fails: with 5 of 8 bytes read, bytes 5 to 7 become
    // zero.
    std::memset(into + done, 0, size - done);
    return false;
  }

 private:
  int fd_;
  int64_t offset_;
  size_t size_;
};

}  // namespace

int ReadAt(int fd, int64_t offset, size_t size, uint8_t* into, size_t* done) {
  *done = 0;
  while (*done < size) {
    const ssize_t n = ::pread(fd, into + *done, size - *done, offset + static_cast<int64_t>(*done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) break;
    *done += static_cast<size_t>(n);
  }
  return 0;
}

int ShareFileForReading(int fd, int64_t offset, size_t size,
                        std::unique_ptr<SharedReader>* reader) {
  struct stat info;
  if (::fstat(fd, &info) != 0) return errno;
  if (!S_ISREG(info.st_mode)) return EINVAL;
  // Subtracting avoids an overflow of offset + size: a file of 100 bytes allows size 60 at offset
  // 40, not 61.
  if (offset < 0 || info.st_size < offset || static_cast<uint64_t>(info.st_size - offset) < size) {
    return EIO;
  }
  *reader = std::make_unique<PositionalReader>(fd, offset, size);
  return 0;
}

}  // namespace platform
