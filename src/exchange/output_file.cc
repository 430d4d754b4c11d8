#include "exchange/output_file.h"

#include <cerrno>

#include "persistence/file_access.h"

namespace exchange {
namespace {

constexpr int kStandardOutput = 1;

// fill's bytes into the open handle; 0 or the first errno value of the writes.
int Fill(platform::FileSystem& files, int handle, const std::function<void(OutputFile&)>& fill) {
  OutputFile out(files, handle);
  fill(out);
  return out.Finish();
}

}  // namespace

void OutputFile::Write(std::string_view bytes) {
  if (error_ != 0) return;
  pending_.append(bytes);
  if (pending_.size() >= kBlock) Pass();
}

void OutputFile::Pass() {
  if (error_ == 0 && !pending_.empty()) {
    size_t done = 0;
    error_ = files_->Write(handle_, pending_.data(), pending_.size(), &done);
    if (error_ == 0 && done < pending_.size()) error_ = EIO;
  }
  pending_.clear();
}

int OutputFile::Finish() {
  Pass();
  return error_;
}

int WriteExport(platform::FileSystem& files, const std::string& path,
                const std::function<void(OutputFile&)>& fill) {
  if (path == "-") return Fill(files, kStandardOutput, fill);
  platform::FileInfo info;
  const int looked = files.Stat(path, &info);
  if (looked != 0 && looked != ENOENT) return looked;
  if (looked == 0 && info.kind != platform::FileKind::kRegular) {
    // A device or a pipe takes the bytes as they come: it can neither be flushed to a disk nor
    // be replaced by a file.
    int handle = -1;
    if (int error = files.Open(path, platform::OpenMode::kWriteAnyKind, &handle); error != 0) {
      return error;
    }
    const int error = Fill(files, handle, fill);
    const int closed = files.Close(handle);
    return error != 0 ? error : closed;
  }
  int write_error = 0;
  int replace_error = 0;
  persistence::ReplaceFile(
      files, path, path + "~" + files.UniqueTag() + std::string(persistence::kNewContentsSuffix),
      [&](int handle) {
        write_error = Fill(files, handle, fill);
        return write_error == 0;
      },
      [](persistence::ReplaceStep, int) {}, &replace_error);
  return write_error != 0 ? write_error : replace_error;
}

}  // namespace exchange
