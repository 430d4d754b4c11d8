#include "exchange/output_file.h"

#include <cerrno>

namespace exchange {

OutputFile::~OutputFile() {
  if (handle_ >= 0 && handle_ != kStandardOutput) files_->Close(handle_);
}

int OutputFile::Open(const std::string& path) {
  if (path == "-") {
    handle_ = kStandardOutput;
    standard_output_ = true;
    return 0;
  }
  error_ = files_->Open(path, platform::OpenMode::kCreateTruncate, &handle_);
  if (error_ != 0) {
    handle_ = -1;
    return error_;
  }
  // A device or a pipe ("/dev/stdout") takes the bytes but cannot be flushed to a disk.
  platform::FileInfo info;
  flushed_to_disk_ = files_->Stat(path, &info) == 0 && info.kind == platform::FileKind::kRegular;
  return 0;
}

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
  if (handle_ < 0) return error_ != 0 ? error_ : EBADF;
  Pass();
  if (handle_ != kStandardOutput) {
    if (error_ == 0 && flushed_to_disk_) error_ = files_->Sync(handle_);
    const int closed = files_->Close(handle_);
    if (error_ == 0) error_ = closed;
  }
  handle_ = -1;
  return error_;
}

}  // namespace exchange
