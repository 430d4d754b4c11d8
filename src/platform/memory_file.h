// A file without a name in the file system, held in memory, for a library that writes only to a
// path it opens itself: it gets the file's /proc/self/fd path and the program reads the bytes
// back when the library is done. The file goes with the object.
#ifndef FRISTWARTE_PLATFORM_MEMORY_FILE_H_
#define FRISTWARTE_PLATFORM_MEMORY_FILE_H_

#include <functional>
#include <string>
#include <string_view>

namespace platform {

class MemoryFile {
 public:
  MemoryFile();
  ~MemoryFile();
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;

  // 0, or the errno value of the file's creation.
  int error() const { return error_; }
  // The name under which a library opens the file (it may truncate and rewrite it).
  const std::string& path() const { return path_; }
  // Hands the file's bytes from the start to take in pieces; 0 or the errno value of a read.
  int ReadAll(const std::function<void(std::string_view)>& take) const;

 private:
  int fd_ = -1;
  int error_ = 0;
  std::string path_;
};

}  // namespace platform

#endif  // FRISTWARTE_PLATFORM_MEMORY_FILE_H_
