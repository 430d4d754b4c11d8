/*
 * Turns a Status into one line of text, adding only the fields that are set.
 */
#include "persistence/status.h"

#include <string>

namespace persistence {

std::string Status::ToString() const {
  const char* name = "";
  switch (kind_) {
    case Kind::kOk:
      // Returns at once because ok carries no file name; going on would leave a trailing blank
      // after the name.
      return "ok";
    case Kind::kGivenBack:
      name = "given back";
      break;
    case Kind::kReadOnly:
      name = "read-only";
      break;
    case Kind::kLeftoverCopy:
      name = "leftover copy";
      break;
    case Kind::kSafetyCopyFailed:
      name = "safety copy failed";
      break;
    case Kind::kSaveNotComplete:
      name = "save not complete";
      break;
    case Kind::kNotRegularFile:
      name = "not a regular file";
      break;
    case Kind::kDirectoryNotWritable:
      name = "directory not writable";
      break;
    case Kind::kDatabaseBusy:
      name = "database busy";
      break;
    case Kind::kLockFailed:
      name = "lock failed";
      break;
    case Kind::kIoError:
      name = "I/O error";
      break;
    case Kind::kSettingsLockHeld:
      name = "settings lock held";
      break;
  }
  // The file name is the one part added without a check. IoError(5, "read", "A.DAT", 2) gives "I/O
  // error at read A.DAT code 5 errno 2"; a zero code or errno is left out.
  std::string text(name);
  if (!operation_.empty()) text += " at " + operation_;
  text += " " + file_;
  if (!other_file_.empty()) text += " (" + other_file_ + ")";
  if (code_ != 0) text += " code " + std::to_string(code_);
  if (host_error_ != 0) text += " errno " + std::to_string(host_error_);
  return text;
}

}  // namespace persistence
