// The save of a record file, and the changes in place behind a safety copy: the steps in their
// order, and the failures that end the work when the copy cannot be made, is left over from an
// earlier save, or must be kept because the file had problems.
#include <string>

#include "persistence/file_access.h"
#include "persistence/record_file.h"
#include "persistence/record_file_internal.h"
#include "persistence/safety_copy.h"
#include "platform/cp437.h"
#include "platform/io_error.h"
#include "platform/signal_hold.h"

namespace persistence {
namespace {

using record_file_internal::Bell;

}  // namespace

Status RecordFile::CopyFailure(const SafetyCopy::Outcome& outcome) {
  if (outcome.kind == SafetyCopy::Outcome::kFatal) {
    return Stopped(Status::IoError(platform::IoErrorCode(outcome.host_error), "Safety",
                                   outcome.fatal_name, outcome.host_error));
  }
  return Stopped(Status::Failure(Status::Kind::kSafetyCopyFailed, file_name_, temp_name_));
}

Status RecordFile::PrepareSafetyCopy() {
  if (FileExists(Fs(), temp_name_)) {
    return Stopped(Status::Failure(Status::Kind::kLeftoverCopy, file_name_, temp_name_));
  }
  // A file kept read-only is read-only again after each save. Until this save is complete it must
  // open for writing, also when a failure leaves the old file in place.
  if (keep_read_only_) SetAttributesForWriting();
  if (!is_open_) {
    const Status status = FNew();
    if (!status.ok()) return status;
  }
  const int code = SeekByte(0);
  if (code != 0) return Stopped(Status::IoError(code, "Safety", file_name_));
  return Status::Ok();
}

Status RecordFile::RebuildFrom(const Collection& coll, SafetyCopy& copy, bool* replaced_out) {
  const int failures_before = failures_;
  data_ = -1;
  is_open_ = false;
  const bool was_there = exists_;
  const bool replaced = ReplaceFile(
      Fs(), file_name_,
      [&](int handle) {
        // The new file is this file now, for the header and the records.
        data_ = handle;
        exists_ = true;
        is_open_ = true;
        count_ = 0;
        // Both work on the open new file: neither has to open it, which alone could fail them.
        WriteHeader();
        FSeek(1);
        WriteItems(coll, failures_before);
        return failures_ == failures_before;
      },
      [&](ReplaceStep step, int code) {
        if (step == ReplaceStep::kCreate) {
          ReportFailure("FNew-Fehler IOResult=", code);
        } else if (step == ReplaceStep::kFlushDirectory) {
          // The new contents have the file's name and are on the disk; only whether the name
          // survives a power cut is in doubt, and the copy would not help there.
          Line("Warnung: Verzeichnis von " + DisplayName(file_name_) +
               platform::Cp(" nicht auf den Datenträger geschrieben IOResult=") +
               std::to_string(code));
          Line("Ursache: " + platform::IoCodeReason(code));
        } else if (failures_ == failures_before) {
          // A failure after an earlier one has nothing to add.
          ReportFailure("FWrite_Coll-Fehler IOResult=", code);
        }
      });
  if (replaced) {
    // The old contents now have the copy's name alone.
    copy.DataNameGone();
  } else {
    // The data file keeps its old contents.
    exists_ = was_there;
  }
  data_ = -1;
  is_open_ = false;
  *replaced_out = replaced;
  // Open again for what a caller does next; nothing is written into the file from here on.
  return FNew();
}

Status RecordFile::CommitSafetyCopy(SafetyCopy& copy) {
  if (!intact_) {
    return Stopped(Status::Failure(Status::Kind::kSaveNotComplete, file_name_, temp_name_));
  }
  const int error = copy.Remove();
  if (error != 0) {
    return Stopped(
        Status::IoError(platform::IoErrorCode(error), "Safety-Delete", temp_name_, error));
  }
  return Status::Ok();
}

SafetyCopy::Outcome RecordFile::CopyAndClose(SafetyCopy& copy, bool give_back) {
  SafetyCopy::Outcome made = copy.Make(data_, give_back);
  if (made.kind == SafetyCopy::Outcome::kFatal) return made;
  const int closed = CloseData();
  is_open_ = false;
  if (closed != 0) {
    made.kind = SafetyCopy::Outcome::kReported;
    Line("Safety-Fehler 3 IOResult=" + std::to_string(closed));
  }
  return made;
}

namespace {

// The question before a save of a file that had problems since it was opened.
void AskAfterProblems(platform::Console& console) {
  console.WriteLine(Bell(platform::Cp("Die Dateiverwaltung hatte mit Problemen zu kämpfen,")));
  console.WriteLine(platform::Cp("die Möglicherweise die aktuellen Daten korrumpierten"));
  platform::WaitForEnter(console);
}

}  // namespace

Status RecordFile::Save(const Collection& coll, FailedRebuild on_failure) {
  const bool give_back = on_failure == FailedRebuild::kGiveBack;
  // The user may still break off at the question; from the copy on an interrupt waits until the
  // save is complete.
  if (!intact_) AskAfterProblems(*console_);
  platform::SignalHold hold;
  SafetyCopy copy(Fs(), *console_, file_name_, temp_name_);
  Status status = PrepareSafetyCopy();
  if (!status.ok()) return status;
  const SafetyCopy::Outcome made = CopyAndClose(copy, give_back);
  if (made.kind == SafetyCopy::Outcome::kFatal) return CopyFailure(made);
  if (!made.ok()) {
    // The data file was only read: a copy or second name that stands under the copy's name
    // holds its contents and may go. Should it not go, it would stop the next save; it stops now.
    if (give_back && copy.Discard()) {
      status = FNew();
      return status.ok() ? Status::GivenBack(file_name_) : status;
    }
    return CopyFailure(made);
  }

  const int failures_before = failures_;
  const bool intact_before = intact_;
  bool replaced = false;
  status = RebuildFrom(coll, copy, &replaced);
  // The file could not be opened again: the copy stays, whatever the rebuild did.
  if (!status.ok()) return status;
  const bool given_back = !replaced && give_back && failures_ != failures_before;
  // The data file was never touched: it holds what the copy holds, and the records are still in
  // the caller's hands.
  if (given_back) intact_ = intact_before;
  status = CommitSafetyCopy(copy);
  if (!status.ok()) return status;
  if (keep_read_only_) SetAttributesBetweenRuns();
  return given_back ? Status::GivenBack(file_name_) : Status::Ok();
}

Status RecordFile::Safety() {
  if (!intact_) AskAfterProblems(*console_);
  in_place_copy_.emplace(Fs(), *console_, file_name_, temp_name_);
  const Status status = PrepareSafetyCopy();
  if (!status.ok()) return status;
  const SafetyCopy::Outcome made = CopyAndClose(*in_place_copy_, false);
  if (!made.ok()) return CopyFailure(made);
  return Status::Ok();
}

Status RecordFile::FSave() {
  platform::SignalHold hold;
  // A copy whose link could not be broken kept the file from every change in place.
  if (in_place_copy_ && !in_place_copy_->break_failure().ok()) {
    return CopyFailure(in_place_copy_->break_failure());
  }
  if (is_open_) {
    int code = data_ < 0 ? platform::kFileNotOpen : platform::IoErrorCode(Fs().Sync(data_));
    if (code != 0) ReportFailure("FSave-Fehler IOResult=", code);
    code = CloseData();
    if (code != 0) ReportFailure("FSave-Fehler IOResult=", code);
    is_open_ = false;
    const Status reopened = FNew();
    if (!reopened.ok()) return reopened;
  }
  if (in_place_copy_) {
    const Status status = CommitSafetyCopy(*in_place_copy_);
    if (!status.ok()) return status;
    in_place_copy_.reset();
  }
  if (keep_read_only_) SetAttributesBetweenRuns();
  return Status::Ok();
}

}  // namespace persistence
