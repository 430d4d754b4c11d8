// The safety copy of a record file: made before a save, removed when the save is complete, and
// the stops of the program when it cannot be made or is left over from an earlier run.
#include <string>
#include <vector>

#include "persistence/file_access.h"
#include "persistence/record_file.h"
#include "persistence/record_file_internal.h"
#include "platform/cp437.h"
#include "platform/io_error.h"
#include "platform/process.h"

namespace persistence {
namespace {

using record_file_internal::Bell;

// The report of a failed step in building the safety copy, up to its code.
std::string SafetyFailure(ReplaceStep step) {
  switch (step) {
    case ReplaceStep::kCreate:
      return "Safety-Fehler 2 IOResult=";
    case ReplaceStep::kFlush:
    case ReplaceStep::kClose:
      return "Safety-Fehler 3 IOResult=";
    case ReplaceStep::kRename:
    case ReplaceStep::kFlushDirectory:
      break;
  }
  return "Safety-Fehler 4 IOResult=";
}

}  // namespace

std::string SafetyCopyName(const std::string& file_name) {
  std::string name = file_name;
  if (!name.empty() && name.back() == '.') name.pop_back();
  const size_t slash = name.find_last_of('/');
  const size_t base = slash == std::string::npos ? 0 : slash + 1;
  const size_t dot = name.find_last_of('.');
  if (dot != std::string::npos && dot >= base) {
    const size_t following = name.size() - dot - 1;
    if (following >= 1 && following <= 3) {
      name[dot + 1] = name[dot + 1] == '$' ? '&' : '$';
      return name;
    }
  }
  return name + "$00";
}

void RecordFile::StopForLeftoverSafetyCopy() {
  Line(Bell(platform::Cp("Temporärdatei ") + DisplayName(temp_name_) + " existiert bereits !"));
  Line(platform::Cp("möglicherweise ist die Datei ") + DisplayName(file_name_) +
       platform::Cp(" beschädigt."));
  Line(platform::Cp("Bitte prüfen sie dies und löschen ggf. die Temporärdatei !"));
  Line("----- stelle Arbeit ohne Sicherung aktueller Daten ein -----");
  EndProgram(1);
}

void RecordFile::Safety() {
  save_given_back_ = false;
  if (!intact_) {
    Line(Bell(platform::Cp("Die Dateiverwaltung hatte mit Problemen zu kämpfen,")));
    Line(platform::Cp("die Möglicherweise die aktuellen Daten korrumpierten"));
    platform::WaitForEnter(*console_);
  }
  // From here until the copy is removed again an interrupt waits (the user may still break off
  // at the question above).
  if (!save_hold_) save_hold_.emplace();
  if (FileExists(Fs(), temp_name_)) StopForLeftoverSafetyCopy();
  // A file kept read-only is read-only again after each save. Until this save is complete it must
  // open for writing, also when a failure leaves the old file in place.
  if (keep_read_only_) SetAttributesForWriting();
  if (!is_open_) FNew();
  int code = SeekByte(0);
  if (code != 0) Fatal(code, "Safety", file_name_);

  // The data file is only ever replaced by a rename (FWrite_Coll) or changed in place after the
  // copy was made a real one (BreakSafetyLink), so a second name for it is as good as a copy of
  // its present contents. They are flushed first, since the copy must not depend on them. A
  // file system without links, or a failure on the way, falls back to copying.
  bool ok = true;
  if (data_ >= 0 && Fs().Sync(data_) == 0 && Fs().Link(file_name_, temp_name_) == 0) {
    safety_linked_ = true;
    int error = Fs().SyncDirectoryOf(temp_name_);
    if (error != 0) {
      ok = false;
      Line("Safety-Fehler 4 IOResult=" + std::to_string(platform::IoErrorCode(error)));
    }
  } else {
    ok = CopySafety(data_);
  }
  code = CloseData();
  is_open_ = false;
  if (code != 0) {
    ok = false;
    Line("Safety-Fehler 3 IOResult=" + std::to_string(code));
  }
  if (ok) {
    safety_copy_ = true;
    return;
  }
  if (failed_rebuild_ == FailedRebuild::kGiveBack) {
    // The data file was only read: a copy or second name that stands under the copy's name
    // holds its contents and may go. Should it not go, it would stop the next save; it stops now.
    const int error = Fs().Remove(temp_name_);
    if (error == 0 || !FileExists(Fs(), temp_name_)) {
      safety_linked_ = false;
      save_given_back_ = true;
      save_hold_.reset();
      FNew();
      return;
    }
  }
  StopForFailedSafetyCopy();
}

bool RecordFile::CopySafety(int source) {
  // A failed read or write of the bytes is fatal, once the half-built copy is gone.
  int fatal_error = 0;
  const std::string* fatal_name = nullptr;
  auto copy_bytes = [&](int copy) {
    std::vector<char> buffer(kTransferBlock);
    size_t got = 0;
    do {
      got = 0;
      int error = Fs().Read(source, buffer.data(), buffer.size(), &got);
      if (error != 0) {
        fatal_error = error;
        fatal_name = &file_name_;
        return false;
      }
      size_t put = 0;
      error = Fs().Write(copy, buffer.data(), got, &put);
      if (error != 0) {
        fatal_error = error;
        fatal_name = &temp_name_;
        return false;
      }
      if (put != got) return false;
    } while (got == buffer.size());
    return true;
  };
  // Reports of the copy do not touch Intact: a failed copy ends the program unless the failure
  // is given back.
  bool reported = false;
  auto report = [&](ReplaceStep step, int code) {
    // On the way to a fatal stop the stop is the report.
    if (fatal_name) return;
    reported = true;
    Line(SafetyFailure(step) + std::to_string(code));
  };
  // The copy is built under its own temporary name, so that a file under temp_name_ is always
  // complete, and is no more open to others than the data file.
  const bool copied = ReplaceFile(Fs(), temp_name_, temp_name_ + std::string(kNewContentsSuffix),
                                  copy_bytes, report, nullptr, &file_name_);
  if (fatal_name == &temp_name_ && failed_rebuild_ == FailedRebuild::kGiveBack) {
    // A failed write of the copy costs nothing when the failure is given back: the data file
    // was only read, and the half-built copy is gone.
    Line(SafetyFailure(ReplaceStep::kFlush) + std::to_string(platform::IoErrorCode(fatal_error)));
    Line("Ursache: " + platform::IoErrorReason(fatal_error));
    return false;
  }
  if (fatal_name) Fatal(platform::IoErrorCode(fatal_error), "Safety", *fatal_name, fatal_error);
  return copied && !reported;
}

void RecordFile::BreakSafetyLink() {
  safety_linked_ = false;
  // The bytes still held for the data file reach it before it is read: the copy must show the
  // contents as they stood before the first change, and nothing has changed since the link.
  int source = -1;
  const int error = Fs().Open(file_name_, platform::OpenMode::kReadOnly, &source);
  if (error != 0) {
    Line("Safety-Fehler 2 IOResult=" + std::to_string(platform::IoErrorCode(error)));
    StopForFailedSafetyCopy();
  }
  // The real copy replaces the second name in one rename, so the name always holds the old
  // contents in full.
  const bool ok = CopySafety(source);
  Fs().Close(source);
  if (!ok) StopForFailedSafetyCopy();
}

void RecordFile::StopForFailedSafetyCopy() {
  const std::string temp = DisplayName(temp_name_);
  Line(Bell(platform::Cp("Temporärdatei ") + temp + " zur Datei " + DisplayName(file_name_)));
  Line("konnte nicht erfolgreich angelegt werden.");
  Line("Zum Schutz Ihrer Daten wird das Programm die Datei nicht");
  Line(platform::Cp("verändern und seine Arbeit einstellen !"));
  Line("Sollte die Datei " + temp + platform::Cp(" existieren, löschen Sie diese"));
  Line(platform::Cp("bitte nach Prüfung der Datenbank"));
  EndProgram(1);
}

void RecordFile::RemoveSafetyCopy() {
  if (!safety_copy_) return;
  if (!intact_) {
    Line(Bell("Die Sicherung der Datei " + DisplayName(file_name_) + " verlief nicht"));
    Line(platform::Cp("erfolgreich ! Bitte prüfen Sie die Daten und ersetzen diese"));
    Line("ggf. durch die der Sicherheitskopie " + DisplayName(temp_name_) + ".");
    Line(platform::Cp("Die Temporärdatei muß anschließend gelöscht werden !"));
    EndProgram(1);
  }
  int error = Fs().Remove(temp_name_);
  if (error == 0) {
    safety_linked_ = false;
    error = Fs().SyncDirectoryOf(temp_name_);
  }
  if (error != 0) Fatal(platform::IoErrorCode(error), "Safety-Delete", temp_name_, error);
  safety_copy_ = false;
  save_hold_.reset();
}

void RecordFile::FSave() {
  platform::SignalHold hold;
  if (is_open_) {
    int code = data_ < 0 ? platform::kFileNotOpen : platform::IoErrorCode(Fs().Sync(data_));
    if (code != 0) ReportFailure("FSave-Fehler IOResult=", code);
    code = CloseData();
    if (code != 0) ReportFailure("FSave-Fehler IOResult=", code);
    is_open_ = false;
    FNew();
  }
  RemoveSafetyCopy();
  if (keep_read_only_) SetAttributesBetweenRuns();
}

}  // namespace persistence
