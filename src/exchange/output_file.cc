#include "exchange/output_file.h"

#include <cerrno>

namespace exchange {

OutputFile::~OutputFile() {
  if (handle_ >= 0 && handle_ != kStandardOutput) {
    files_->Close(handle_);
    if (!temporary_.empty()) files_->Remove(temporary_);
  }
}

int OutputFile::Open(const std::string& path) {
  if (path == "-") {
    handle_ = kStandardOutput;
    standard_output_ = true;
    return 0;
  }
  // A device or a pipe ("/dev/stdout") takes the bytes but cannot be flushed to a disk, nor
  // replaced by a file.
  platform::FileInfo info;
  const int looked = files_->Stat(path, &info);
  if (looked != 0 && looked != ENOENT) return error_ = looked;
  flushed_to_disk_ = looked != 0 || info.kind == platform::FileKind::kRegular;
  target_ = path;
  temporary_ = flushed_to_disk_ ? path + "~" + files_->UniqueTag() + "~neu" : std::string();
  error_ = files_->Open(flushed_to_disk_ ? temporary_ : path, platform::OpenMode::kWriteAnyKind,
                        &handle_);
  if (error_ != 0) {
    handle_ = -1;
    temporary_.clear();
    return error_;
  }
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
    if (!temporary_.empty()) {
      if (error_ == 0) error_ = files_->Rename(temporary_, target_);
      if (error_ == 0) error_ = files_->SyncDirectoryOf(target_);
      if (error_ != 0) files_->Remove(temporary_);
      temporary_.clear();
    }
  }
  handle_ = -1;
  return error_;
}

}  // namespace exchange
