#include "exchange/input_file.h"

#include <algorithm>

namespace exchange {
namespace {

constexpr int kStandardInput = 0;
constexpr size_t kReadBlock = 1 << 20;

}  // namespace

int ReadImport(platform::FileSystem& files, const std::string& path, std::string* text) {
  int handle = kStandardInput;
  if (path != "-") {
    if (int error = files.Open(path, platform::OpenMode::kReadAnyKind, &handle); error != 0) {
      return error;
    }
  }
  int error = 0;
  // Room for the whole file at once, and for the read that finds its end: a text that grows by
  // doubling would stand in memory twice. A device or a pipe has no length to go by.
  int64_t length = 0;
  if (path != "-" && files.Length(handle, &length) == 0) {
    if (length > kImportLimit) {
      error = kImportTooLarge;
    } else {
      text->reserve(static_cast<size_t>(length) + kReadBlock);
    }
  }
  size_t done = 0;
  while (error == 0) {
    const size_t at = text->size();
    if (at > static_cast<size_t>(kImportLimit)) {
      error = kImportTooLarge;
      break;
    }
    // One byte past the limit is enough to know.
    const size_t room = std::min(std::max(kReadBlock, text->capacity() - at),
                                 static_cast<size_t>(kImportLimit) + 1 - at);
    text->resize(at + room);
    error = files.Read(handle, text->data() + at, room, &done);
    text->resize(at + done);
    if (done < room) break;
  }
  if (error == 0 && text->size() > static_cast<size_t>(kImportLimit)) error = kImportTooLarge;
  if (error == kImportTooLarge) {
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
