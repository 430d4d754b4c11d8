// Reads of a range of one open file from several threads at once, each at its own offset, so
// that a large load can read its records in parts straight to where they belong, side by side,
// instead of into one large buffer first.
#ifndef FRISTWARTE_PLATFORM_SHARED_READER_H_
#define FRISTWARTE_PLATFORM_SHARED_READER_H_

#include <cstddef>
#include <cstdint>
#include <memory>

namespace platform {

class SharedReader {
 public:
  virtual ~SharedReader() = default;

  // The length of the range in bytes.
  virtual size_t size() const = 0;
  // Copies the bytes [offset, offset + size) of the range to into; from any thread. False when
  // the file did not give them all (it failed, or another program cut it meanwhile): into then
  // holds zeros where bytes are missing. REQUIRES: offset + size <= size().
  virtual bool Read(size_t offset, size_t size, uint8_t* into) = 0;
};

// Reads size bytes at offset of fd into into with pread, again after EINTR and short reads, as
// far as the file goes; the descriptor's offset is left alone. 0 or an errno value; *done the
// bytes read (fewer than size at the end of the file).
int ReadAt(int fd, int64_t offset, size_t size, uint8_t* into, size_t* done);

// A SharedReader of the bytes [offset, offset + size) of the regular file open as fd, with
// pread: the descriptor's offset is left alone. 0 or an errno value: EINVAL for a descriptor
// that is no regular file, EIO when the file is shorter than the range. The descriptor must
// stay open as long as the reader is used.
int ShareFileForReading(int fd, int64_t offset, size_t size, std::unique_ptr<SharedReader>* reader);

}  // namespace platform

#endif  // FRISTWARTE_PLATFORM_SHARED_READER_H_
