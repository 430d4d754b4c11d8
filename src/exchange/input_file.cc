#include "exchange/input_file.h"

#include <algorithm>
#include <vector>

namespace exchange {
namespace {

constexpr int kStandardInput = 0;
constexpr size_t kReadBlock = 1 << 20;
constexpr size_t kLimit = static_cast<size_t>(kImportLimit);

// A regular file of known length: read into room for all of it at once, and for the read that
// finds its end (a text that grows by doubling would stand in memory twice).
int ReadKnownLength(platform::FileSystem& files, int handle, int64_t length, std::string* text) {
  if (length > kImportLimit) return kImportTooLarge;
  text->reserve(static_cast<size_t>(length) + kReadBlock);
  size_t done = 0;
  for (;;) {
    const size_t at = text->size();
    // One byte past the limit is enough to know (the file may have grown meanwhile).
    const size_t room = std::min(std::max(kReadBlock, text->capacity() - at), kLimit + 1 - at);
    text->resize(at + room);
    const int error = files.Read(handle, text->data() + at, room, &done);
    text->resize(at + done);
    if (error != 0) return error;
    if (text->size() > kLimit) return kImportTooLarge;
    if (done < room) return 0;
  }
}

// A device or a pipe, whose length is known only at its end: read in blocks, which are put
// together once the end has come, so that an input past the limit is refused with no more than
// the limit in memory.
int ReadUnknownLength(platform::FileSystem& files, int handle, std::string* text) {
  std::vector<std::string> blocks;
  size_t total = 0;
  for (;;) {
    std::string block(kReadBlock, '\0');
    size_t done = 0;
    const int error = files.Read(handle, block.data(), block.size(), &done);
    if (error != 0) return error;
    block.resize(done);
    total += done;
    if (total > kLimit) return kImportTooLarge;
    if (done > 0) blocks.push_back(std::move(block));
    if (done < kReadBlock) break;
  }
  text->reserve(total);
  for (std::string& block : blocks) {
    text->append(block);
    std::string().swap(block);
  }
  return 0;
}

}  // namespace

int ReadImport(platform::FileSystem& files, const std::string& path, std::string* text) {
  int handle = kStandardInput;
  if (path != "-") {
    if (int error = files.Open(path, platform::OpenMode::kReadAnyKind, &handle); error != 0) {
      return error;
    }
  }
  platform::FileInfo info;
  int64_t length = 0;
  const bool known = path != "-" && files.Stat(path, &info) == 0 &&
                     info.kind == platform::FileKind::kRegular &&
                     files.Length(handle, &length) == 0;
  int error =
      known ? ReadKnownLength(files, handle, length, text) : ReadUnknownLength(files, handle, text);
  if (error != 0) {
    text->clear();
    text->shrink_to_fit();
  }
  if (path != "-") {
    const int closed = files.Close(handle);
    if (error == 0) error = closed;
  }
  return error;
}

}  // namespace exchange
