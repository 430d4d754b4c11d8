#include "persistence/record_file.h"

#include <algorithm>
#include <cerrno>
#include <limits>
#include <string>

#include "persistence/file_access.h"
#include "persistence/record_file_internal.h"
#include "platform/cp437.h"
#include "platform/io_error.h"

namespace persistence {
namespace {

using record_file_internal::Bell;

int TransferCode(int error, size_t done, size_t wanted, int short_code) {
  if (error != 0) return platform::IoErrorCode(error);
  return done == wanted ? 0 : short_code;
}

}  // namespace

RecordFile::~RecordFile() {
  if (data_ >= 0) Fs().Close(data_);
}

void RecordFile::SetHeader(std::string_view text, uint16_t extension_size) {
  std::string bytes(text.substr(0, 254));
  bytes.push_back(0x1A);
  header_text_ = divers::Text(bytes);
  header_extension_.assign(extension_size, '\0');
}

void RecordFile::set_header_extension(std::string_view bytes) {
  const size_t size = header_extension_.size();
  header_extension_.assign(bytes.substr(0, size));
  header_extension_.resize(size, '\0');
}

void RecordFile::ReportFailure(std::string_view text, int code, int host_error) {
  Line(std::string(text) + std::to_string(code));
  // The code alone does not tell a user that the disk is full.
  Line("Ursache: " +
       (host_error != 0 ? platform::IoErrorReason(host_error) : platform::IoCodeReason(code)));
  ClearIntact();
}

int RecordFile::OpenRaw(platform::OpenMode mode) {
  const int error = Fs().Open(file_name_, mode, &data_);
  if (error != 0) data_ = -1;
  return error;
}

Status RecordFile::Stopped(Status status) {
  // A name that is no regular file is left alone.
  if (keep_read_only_ && status.kind() != Status::Kind::kNotRegularFile) {
    SetAttributesBetweenRuns();
  }
  return status;
}

int RecordFile::Read(void* data, size_t size, size_t* done) {
  *done = 0;
  if (data_ < 0) return EBADF;
  return Fs().Read(data_, data, size, done);
}

int RecordFile::Write(const void* data, size_t size, size_t* done) {
  *done = 0;
  if (data_ < 0) return EBADF;
  // While the safety copy is a second name of the data file, a change in place would change the
  // copy too. A save writes into a new file and holds its copy itself.
  // Should the link not break, nothing is written in place any more: FSave tells why.
  if (in_place_copy_ && !in_place_copy_->BreakLink().ok()) return EIO;
  return Fs().Write(data_, data, size, done);
}

int RecordFile::WriteBytes(const void* data, size_t size) {
  if (data_ < 0) return platform::kFileNotOpen;
  size_t done = 0;
  const int error = Write(data, size, &done);
  return TransferCode(error, done, size, platform::kShortWrite);
}

int RecordFile::ReadBytes(void* data, size_t size) {
  if (data_ < 0) return platform::kFileNotOpen;
  size_t done = 0;
  const int error = Read(data, size, &done);
  return TransferCode(error, done, size, platform::kShortRead);
}

int RecordFile::SeekByte(int64_t offset) {
  if (data_ < 0) return platform::kFileNotOpen;
  return platform::IoErrorCode(Fs().Seek(data_, offset));
}

int RecordFile::SyncData() {
  if (data_ < 0) return platform::kFileNotOpen;
  return platform::IoErrorCode(Fs().Sync(data_));
}

int RecordFile::CloseData() {
  if (data_ < 0) return platform::kFileNotOpen;
  const int error = Fs().Close(data_);
  data_ = -1;
  return platform::IoErrorCode(error);
}

Status RecordFile::Init(platform::FileSystem& fs, platform::Console& console,
                        const std::string& file_name, uint16_t record_size,
                        ReadOnlyFile read_only) {
  if (data_ >= 0) Fs().Close(data_);
  fs_ = &fs;
  console_ = &console;
  data_ = -1;
  intact_ = true;
  failures_ = 0;
  reported_length_ = -1;
  keep_read_only_ = read_only == ReadOnlyFile::kKeep;
  file_name_ = file_name;
  record_size_ = std::clamp<uint16_t>(record_size, 1, kTransferBlock);
  position_ = 0;
  in_place_copy_.reset();
  exists_ = FileExists(Fs(), file_name_);
  is_open_ = false;
  temp_name_ = SafetyCopyName(file_name_);
  if ((GetFileAttributes(Fs(), file_name_) & kReadOnly) && !keep_read_only_) {
    return Status::Failure(Status::Kind::kReadOnly, file_name_);
  }
  // A copy left by an earlier run means that run may have ended in the middle of a save: stop
  // before any work is done that the next save would throw away.
  if (FileExists(Fs(), temp_name_)) {
    return Stopped(Status::Failure(Status::Kind::kLeftoverCopy, file_name_, temp_name_));
  }
  RemoveLeftoverNewContents(Fs(), file_name_);
  RemoveLeftoverNewContents(Fs(), temp_name_);
  if (exists_) SetAttributesForWriting();
  Status status = OpenOrCreate();
  if (!status.ok()) return Stopped(status);
  status = ReadHeader();
  if (!status.ok()) return Stopped(status);
  status = Measure(&count_);
  if (!status.ok()) return Stopped(status);
  return Status::Ok();
}

void RecordFile::Done() {
  if (is_open_) {
    const int code = CloseData();
    if (code != 0) ReportFailure("Done-Fehler IOResult=", code);
  }
  is_open_ = false;
  SetAttributesBetweenRuns();
  // A copy of changes in place that FSave did not remove stays on the disk for the next start.
  in_place_copy_.reset();
}

void RecordFile::SetAttributesForWriting() { SetFileAttributes(Fs(), file_name_, kArchive); }

void RecordFile::SetAttributesBetweenRuns() {
  SetFileAttributes(Fs(), file_name_, keep_read_only_ ? (kReadOnly | kArchive) : kArchive);
}

Status RecordFile::WriteHeader() {
  if (!exists_ && !is_open_) {
    // Never truncate here: a file that turns out to exist keeps everything after its header.
    int error = OpenRaw(platform::OpenMode::kCreateNew);
    if (error == EEXIST) error = OpenRaw(platform::OpenMode::kReadWrite);
    // Nothing has been read from such a name or written to it.
    if (platform::IsNotRegularFile(error)) {
      return Status::Failure(Status::Kind::kNotRegularFile, file_name_, {}, error);
    }
    if (error != 0) {
      ReportFailure("WriteHeader-Fehler: IOResult=", platform::IoErrorCode(error));
      return Status::Ok();
    }
  }
  is_open_ = true;
  // Text and extension in one transfer: a header is never written in two halves.
  std::string bytes(header_text_.view());
  bytes.append(header_extension_);
  // A failed seek has no report of its own: it shows in the transfer's, which is not attempted
  // at a wrong position.
  int code = SeekByte(0);
  size_t done = 0;
  if (code == 0) {
    const int error = Write(bytes.data(), bytes.size(), &done);
    code = TransferCode(error, done, bytes.size(), platform::kShortWrite);
  }
  if (code != 0) {
    const size_t text = header_text_.length();
    if (done < text) ReportFailure("WriteHeader-Fehler: IOResult=", code);
    if (!header_extension_.empty()) {
      Line("K WriteHeader-Fehler");
      ClearIntact();
    }
  }
  position_ = 1;
  return Status::Ok();
}

Status RecordFile::ReadHeader() {
  if (!is_open_) {
    Status status = FNew();
    if (!status.ok()) return status;
  }
  const size_t n = static_cast<size_t>(header_text_.length());
  std::string bytes(n, '\0');
  size_t got = 0;
  int code = SeekByte(0);
  if (code == 0) {
    const int error = Read(bytes.data(), n, &got);
    code = TransferCode(error, got, n, platform::kShortRead);
  }
  if (code != 0) ReportFailure("ReadHeader-Fehler: IOResult=", code);
  if (got != n || bytes != header_text_.view()) {
    Line(Bell(platform::Cp("Datei nicht typverträglich !")));
  }
  if (!header_extension_.empty()) {
    std::string extension(header_extension_.size(), '\0');
    if (ReadBytes(extension.data(), extension.size()) == 0) {
      header_extension_ = extension;
    } else {
      Line("K ReadHeader-Fehler");
      ClearIntact();
    }
  }
  position_ = 1;
  return Status::Ok();
}

Status RecordFile::FSeek(int32_t n) {
  if (!is_open_) {
    Status status = FNew();
    if (!status.ok()) return status;
  }
  if (n < 1 || n > FSize() + 1) Line(Bell("Seekfehler !"));
  position_ = n;
  // Nothing before record 1 is addressed: the header stays out of reach of the transfers, which
  // refuse to work at such a position.
  if (n < 1) return Status::Ok();
  const int code =
      SeekByte(static_cast<int64_t>(header_size()) + static_cast<int64_t>(n - 1) * record_size_);
  if (code != 0) ReportFailure("FSeek-Fehler IOResult=", code);
  return Status::Ok();
}

Status RecordFile::FCalcSize(int32_t* count) {
  const Status status = Measure(count);
  return status.ok() ? status : Stopped(status);
}

Status RecordFile::Measure(int32_t* count) {
  *count = 0;
  if (!exists_) return Status::Ok();
  int64_t length = 0;
  int error = 0;
  if (data_ >= 0) {
    error = Fs().Length(data_, &length);
  } else {
    platform::FileInfo info;
    error = Fs().Stat(file_name_, &info);
    length = info.size;
  }
  if (error != 0) {
    return Status::IoError(platform::IoErrorCode(error), "FCalcSize", file_name_, error);
  }
  const int64_t body = length - header_size();
  const int64_t whole = body / record_size_;
  whole_records_ = body % record_size_ == 0;
  // Opening computes the count twice (once when the file is opened, once more at the end of
  // Init); the same damage is reported once.
  if (body % record_size_ != 0 && length != reported_length_) {
    reported_length_ = length;
    Line(Bell(platform::Cp("Datei nicht typverträglich oder Datenfehler !")));
    Line(std::to_string(length) + " " + std::to_string(header_size()) + " " +
         std::to_string(record_size_));
  }
  // A file shorter than its header holds no records.
  *count =
      static_cast<int32_t>(std::clamp<int64_t>(whole, 0, std::numeric_limits<int32_t>::max()));
  return Status::Ok();
}

Status RecordFile::OpenExisting() {
  const int error = OpenRaw(platform::OpenMode::kReadWrite);
  if (platform::IsNotRegularFile(error)) {
    return Status::Failure(Status::Kind::kNotRegularFile, file_name_, {}, error);
  }
  if (error != 0) return Status::IoError(platform::IoErrorCode(error), "FNew", file_name_, error);
  exists_ = true;
  // The reopened file stands at byte 0, which is no record: the caller positions with FSeek.
  position_ = 0;
  return Status::Ok();
}

Status RecordFile::OpenOrCreate() {
  if (data_ >= 0) CloseData();
  is_open_ = false;
  Status status;
  if (FileExists(Fs(), file_name_)) {
    status = OpenExisting();
  } else {
    const int error = OpenRaw(platform::OpenMode::kCreateNew);
    if (error == EEXIST) {
      status = OpenExisting();
    } else if (platform::IsNotRegularFile(error)) {
      status = Status::Failure(Status::Kind::kNotRegularFile, file_name_, {}, error);
    } else {
      if (error != 0) {
        ReportFailure("FNew-Fehler IOResult=", platform::IoErrorCode(error));
      } else {
        is_open_ = true;
      }
      status = WriteHeader();
    }
  }
  if (status.ok()) status = Measure(&count_);
  if (!status.ok()) return status;
  exists_ = true;
  is_open_ = true;
  return Status::Ok();
}

Status RecordFile::FNew() {
  const Status status = OpenOrCreate();
  return status.ok() ? status : Stopped(status);
}

void RecordFile::FDispose() {
  if (exists_) {
    if (is_open_) {
      const int code = CloseData();
      if (code != 0) ReportFailure("FDispose-Fehler 1 IOResult=", code);
    }
    int error = Fs().Remove(file_name_);
    // The old contents now have the copy's name alone.
    if (error == 0) {
      if (in_place_copy_) in_place_copy_->DataNameGone();
      error = Fs().SyncDirectoryOf(file_name_);
    }
    if (error != 0) ReportFailure("FDispose-Fehler 2 IOResult=", platform::IoErrorCode(error));
  } else if (data_ >= 0) {
    CloseData();
  }
  count_ = 0;
  exists_ = false;
  is_open_ = false;
}

Status RecordFile::FWrite(const uint8_t* rec) {
  if (!is_open_) {
    Status status = FNew();
    if (!status.ok()) return status;
  }
  if (position_ < 1) {
    ReportFailure("FWrite-Fehler IOResult=", platform::kSeekError);
  } else {
    if (position_ == FSize() + 1) ++count_;
    const int code = WriteBytes(rec, record_size_);
    if (code != 0) ReportFailure("FWrite-Fehler IOResult=", code);
  }
  ++position_;
  return Status::Ok();
}

Status RecordFile::FRead(uint8_t* rec) {
  if (!is_open_) {
    Status status = FNew();
    if (!status.ok()) return status;
  }
  const int code = position_ < 1 ? platform::kSeekError : ReadBytes(rec, record_size_);
  if (code != 0) ReportFailure("FRead-Fehler IOResult=", code);
  ++position_;
  return Status::Ok();
}

Status RecordFile::FAppend(const uint8_t* rec) {
  if (!is_open_) {
    Status status = FNew();
    if (!status.ok()) return status;
  }
  // The file is open: the seek cannot fail the work.
  if (position_ != FSize() + 1) FSeek(FSize() + 1);
  const int code = WriteBytes(rec, record_size_);
  ++count_;
  if (code != 0) ReportFailure("FAppend-Fehler IOResult=", code);
  ++position_;
  return Status::Ok();
}

}  // namespace persistence
