// The outcome of a file operation that may end the program's work: ok, a save given back, or a
// failure with what went wrong, the operation, the file (and a second file where one is part of
// it) and the system's error number. The file layer only says what happened; the shell decides
// which failure stops the program and how that is told to the user.
#ifndef FRISTWARTE_PERSISTENCE_STATUS_H_
#define FRISTWARTE_PERSISTENCE_STATUS_H_

#include <string>
#include <utility>

namespace persistence {

class Status {
 public:
  enum class Kind : unsigned char {
    kOk,
    // A save that could not be done and left everything as it was: the caller still holds the
    // records and may try again.
    kGivenBack,
    // The file must be writable for this program and is not.
    kReadOnly,
    // A safety copy (other_file) of an earlier save is still there: that save may not have
    // ended.
    kLeftoverCopy,
    // The safety copy (other_file) of the file could not be made; the file was not changed.
    kSafetyCopyFailed,
    // A save reported failures: the safety copy (other_file) is kept for the user.
    kSaveNotComplete,
    // The name is no regular file (a directory, a device, a pipe, a link to one).
    kNotRegularFile,
    // The directory (file) cannot be written: files could not be created, renamed or removed.
    kDirectoryNotWritable,
    // Another program holds the database whose customer file is file.
    kDatabaseBusy,
    // The lock file (other_file) of the database whose customer file is file cannot be had.
    kLockFailed,
    // An operation failed with the I/O result code: the run-time error.
    kIoError,
    // Another program held the lock (other_file) of the settings file (file) for the whole
    // wait; host_error is EINTR when an ending signal came while it was waited for.
    kSettingsLockHeld,
  };

  Status() = default;
  static Status Ok() { return Status(); }
  static Status GivenBack(std::string file) {
    return Status(Kind::kGivenBack, std::move(file), {}, {}, 0, 0);
  }
  // A failure about file (and other_file) with the errno value behind it, when known.
  static Status Failure(Kind kind, std::string file, std::string other_file = {},
                        int host_error = 0) {
    return Status(kind, std::move(file), std::move(other_file), {}, 0, host_error);
  }
  // The run-time error: code is the I/O result code, host_error the errno value behind it.
  static Status IoError(int code, std::string operation, std::string file, int host_error = 0) {
    return Status(Kind::kIoError, std::move(file), {}, std::move(operation), code, host_error);
  }

  bool ok() const { return kind_ == Kind::kOk; }
  bool given_back() const { return kind_ == Kind::kGivenBack; }
  // Neither ok nor given back: the work cannot go on as planned.
  bool failed() const { return !ok() && !given_back(); }
  Kind kind() const { return kind_; }
  const std::string& file() const { return file_; }
  const std::string& other_file() const { return other_file_; }
  const std::string& operation() const { return operation_; }
  int code() const { return code_; }
  int host_error() const { return host_error_; }

  // A short description for logs and test failures, not for the user.
  std::string ToString() const;

  friend bool operator==(const Status&, const Status&) = default;

 private:
  Status(Kind kind, std::string file, std::string other_file, std::string operation, int code,
         int host_error)
      : kind_(kind),
        file_(std::move(file)),
        other_file_(std::move(other_file)),
        operation_(std::move(operation)),
        code_(code),
        host_error_(host_error) {}

  Kind kind_ = Kind::kOk;
  std::string file_;
  std::string other_file_;
  std::string operation_;
  int code_ = 0;
  int host_error_ = 0;
};

}  // namespace persistence

#endif  // FRISTWARTE_PERSISTENCE_STATUS_H_
