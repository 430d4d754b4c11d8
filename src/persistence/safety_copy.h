// The safety copy of a record file while it is saved: the file's contents as they stood before
// the save, under a second name beside it (SafetyCopyName). It is a second name (hard link) of
// the flushed data file where the file system allows it, and a real copy, built under a
// temporary name and renamed into place once flushed, otherwise. A second name is as good as a
// copy as long as the data file is only replaced by a rename; before the data file is changed
// in place the link is broken (BreakLink), so a file under the copy's name always holds the old
// contents in full.
//
// The copy holds back the signals that end the program for as long as it lives, so that no
// interrupt leaves a half-done save behind. Its destruction leaves the file on disk: a copy that
// was not removed on commit makes the next start stop.
#ifndef FRISTWARTE_PERSISTENCE_SAFETY_COPY_H_
#define FRISTWARTE_PERSISTENCE_SAFETY_COPY_H_

#include <string>

#include "platform/console.h"
#include "platform/file_system.h"
#include "platform/signal_hold.h"

namespace persistence {

// The name of a file's safety copy: a trailing '.' is dropped; when the last '.' of the file's
// own name has one to three characters after it, the first of them becomes '$' (or '&' when it
// already is '$'); otherwise "$00" is appended. KUNDEN.KDB gives KUNDEN.$DB, A.$XY gives A.&XY,
// KUNDEN and KUNDEN. give KUNDEN$00, NAME.TEXT gives NAME.TEXT$00. Dots in directory names do
// not count, so the copy always lies beside the file.
std::string SafetyCopyName(const std::string& file_name);

class SafetyCopy {
 public:
  // How making or breaking the copy ended. kReported: a step failed and was reported on the
  // console; the data file was only read. kFatal: a transfer of the bytes failed (host_error on
  // fatal_name), not reported, for the run-time error stop; a half-built copy is gone.
  struct Outcome {
    enum Kind { kDone, kReported, kFatal } kind = kDone;
    int host_error = 0;
    std::string fatal_name;
    bool ok() const { return kind == kDone; }
    static Outcome Reported() { return {kReported, 0, {}}; }
  };

  // Nothing is done on the disk yet; console takes the reports of failed steps.
  SafetyCopy(platform::FileSystem& fs, platform::Console& console, std::string data_name,
             std::string copy_name);
  SafetyCopy(const SafetyCopy&) = delete;
  SafetyCopy& operator=(const SafetyCopy&) = delete;

  // Makes the copy of the data file open at handle data, which stands at byte 0: its flushed
  // contents get a second name, or, where that fails, are copied. With write_failure_reported,
  // a failed write of a real copy is reported ("Safety-Fehler 3", its cause) instead of being
  // fatal: the caller gives the failure back, and the half-built copy is gone.
  Outcome Make(int data, bool write_failure_reported);
  // Turns a second name into a real copy, before the data file is changed in place; nothing
  // when the copy is a real one already. Once it failed it fails again with the same outcome:
  // the copy's name may still be a second name of the data file.
  Outcome BreakLink();
  const Outcome& break_failure() const { return break_failure_; }
  // The data file's name is gone (the file was deleted or replaced by a rename): the copy's
  // name alone holds the old contents.
  void DataNameGone() { linked_ = false; }
  // Removes the copy and flushes its directory: 0 or the errno value of the failed step.
  int Remove();
  // Removes a copy the caller does not need after all; whether no file stands under its name.
  bool Discard();

  bool linked() const { return linked_; }
  const std::string& name() const { return copy_name_; }

 private:
  // Copies the file from source's position to its end under the copy's name.
  Outcome CopyFrom(int source, bool write_failure_reported);

  platform::SignalHold hold_;
  platform::FileSystem& fs_;
  platform::Console& console_;
  std::string data_name_;
  std::string copy_name_;
  bool linked_ = false;
  Outcome break_failure_;
};

}  // namespace persistence

#endif  // FRISTWARTE_PERSISTENCE_SAFETY_COPY_H_
