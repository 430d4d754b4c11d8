// Where an export goes: a file written through the host's file system, or standard output for
// the name "-". Bytes are collected and handed on in large blocks; the first failure is kept and
// every later write is dropped, so that a caller asks once, at the end. A regular file (or a new
// one) is written through the file layer's safe replace, under a temporary name beside it that
// is renamed into place only when the whole export went well, so that a failed export leaves an
// earlier file of that name as it was; a device or a pipe ("/dev/stdout") is written directly.
// A symbolic link is followed to the file it names, which is replaced as any other, so that the
// link stays; a link to nothing is refused. The program's own files are never written, neither
// by name nor through standard output.
#ifndef FRISTWARTE_EXCHANGE_OUTPUT_FILE_H_
#define FRISTWARTE_EXCHANGE_OUTPUT_FILE_H_

#include <functional>
#include <string>
#include <string_view>

#include "exchange/own_files.h"
#include "platform/file_system.h"

namespace exchange {

// Results of WriteExport beside the errno values: the name is one of the program's own files,
// or a symbolic link that leads to no file. Nothing was written.
inline constexpr int kOwnFileTarget = 0x10100;
inline constexpr int kDanglingLink = 0x10101;

class OutputFile {
 public:
  static constexpr size_t kBlock = 1 << 20;

  // Writes to the open handle; files is not owned and must outlive this object.
  OutputFile(platform::FileSystem& files, int handle) : files_(&files), handle_(handle) {}
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  void Write(std::string_view bytes);
  // Makes the export fail with the errno value, unless a write failed first; nothing more is
  // written.
  void Fail(int error) {
    if (error_ == 0) error_ = error;
  }
  // Hands on what is left; returns 0 or the first errno value of all writes (EIO for a device
  // that took no more bytes). The handle stays open.
  int Finish();

 private:
  void Pass();

  platform::FileSystem* files_;
  int handle_;
  int error_ = 0;
  std::string pending_;
};

// The export to path ("-": standard output): fill writes it into the OutputFile it is handed.
// Returns 0, or the errno value of the first failure of a write or of the replace (a failed
// flush of the directory comes after the new file has its name); kOwnFileTarget, with what the
// file is in *own_file (when given), when path is one of own (fill is not called then), or
// kDanglingLink.
// Into a pipe or a FIFO (standard output too) the export counts as written only once its
// reader has read it all (FileSystem::Drain), otherwise the result is EPIPE; an ending signal
// that cuts a wait for the pipe short gives platform::kEndSignalArrived. Temporary files of
// earlier exports to the same name whose program no longer runs (a kill) are removed first.
int WriteExport(platform::FileSystem& files, const std::string& path,
                const std::function<void(OutputFile&)>& fill, const OwnFiles& own = OwnFiles(),
                std::string* own_file = nullptr);

}  // namespace exchange

#endif  // FRISTWARTE_EXCHANGE_OUTPUT_FILE_H_
