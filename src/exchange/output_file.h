// Where an export goes: a file written through the host's file system, or standard output for
// the name "-". Bytes are collected and handed on in large blocks; the first failure is kept and
// every later write is dropped, so that a caller asks once, at the end.
#ifndef FRISTWARTE_EXCHANGE_OUTPUT_FILE_H_
#define FRISTWARTE_EXCHANGE_OUTPUT_FILE_H_

#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace exchange {

class OutputFile {
 public:
  static constexpr size_t kBlock = 1 << 20;

  // files is not owned and must outlive this object.
  explicit OutputFile(platform::FileSystem& files) : files_(&files) {}
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Creates or empties the file (standard output for "-"); returns 0 or the errno value.
  int Open(const std::string& path);
  void Write(std::string_view bytes);
  // Hands on what is left, flushes a regular file to the disk and closes it; returns 0 or the first
  // errno value of the whole export (EIO for a device that took no more bytes).
  int Finish();

  bool to_standard_output() const { return standard_output_; }

 private:
  static constexpr int kStandardOutput = 1;
  void Pass();

  platform::FileSystem* files_;
  int handle_ = -1;
  int error_ = 0;
  bool standard_output_ = false;
  bool flushed_to_disk_ = false;
  std::string pending_;
};

}  // namespace exchange

#endif  // FRISTWARTE_EXCHANGE_OUTPUT_FILE_H_
