// RecordFile: one disk file of a text header and fixed-size records, with record access, the
// transfer of all records to and from a collection, and the safety copy that protects a file
// while it is rewritten. The customer files derive from it and extend the header by overriding
// WriteHeader and ReadHeader.
//
// File layout (little-endian, no stored record count):
//   0        n bytes   the header text (CP437, no length byte)
//   n        1 byte    0x1A
//   n+1      e bytes   the header extension of a derived type (e = 0 here)
//   H=n+1+e  RecordSize bytes per record, records 1, 2, ... without gaps
//
// Problems are written as lines on the console. A failed operation is either reported (one line
// ending in "IOResult=<code>"; Intact is cleared and the operation returns) or fatal (the
// run-time error stop). The situations that could lose data end the program with exit code 1.
//
// Saving is safe against crashes and power cuts: the safety copy is a second name (hard link) of
// the flushed data file, made a real copy before the data file is changed in place, or, where the
// file system has no links, a copy built under a temporary name and renamed into place once
// flushed; FWrite_Coll builds the new file beside the old one and
// renames it over it; directories are flushed after every rename and removal. The data file
// therefore always holds its old or its new contents, and a file under the safety-copy name is
// always complete.
//
// record_file.cc holds the open, the header and the record transfers, record_file_safety.cc the
// safety copy, record_file_coll.cc the transfers of all records to and from a collection.
#ifndef FRISTWARTE_PERSISTENCE_RECORD_FILE_H_
#define FRISTWARTE_PERSISTENCE_RECORD_FILE_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "divers/counted_string.h"
#include "persistence/collection.h"
#include "platform/console.h"
#include "platform/file_system.h"
#include "platform/process.h"
#include "platform/signal_hold.h"

namespace persistence {

// The name of a file's safety copy: a trailing '.' is dropped; when the last '.' of the file's
// own name has one to three characters after it, the first of them becomes '$' (or '&' when it
// already is '$'); otherwise "$00" is appended. KUNDEN.KDB gives KUNDEN.$DB, A.$XY gives A.&XY,
// KUNDEN and KUNDEN. give KUNDEN$00, NAME.TEXT gives NAME.TEXT$00. Dots in directory names do
// not count, so the copy always lies beside the file.
std::string SafetyCopyName(const std::string& file_name);

// The largest block the bulk transfers move in one call.
inline constexpr int kTransferBlock = 4096;
// The same for a collection of a megabyte or more, which the file layer passes on to the system
// without copying it through its buffers.
inline constexpr int kBulkTransfer = 1 << 20;

// What Init does with a file that is read-only: refuse it (the program ends), or keep it and
// leave the file read-only again when it is done.
enum class ReadOnlyFile { kRefuse, kKeep };

// What Safety and FWrite_Coll do when the safety copy or the new contents could not be built (a
// full disk) and the file kept its old contents: end the program, as every failed save does, or
// give the failure back to the caller, which still holds the records and may try again
// (save_given_back()).
enum class FailedRebuild { kStop, kGiveBack };

class RecordFile {
 public:
  RecordFile() = default;
  // Closes the file if it is still open, without any report; Done is the orderly end.
  virtual ~RecordFile();
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  // Sets the header text (cut to 254 characters) followed by 0x1A, and HeaderSize to its length.
  // Called before Init.
  void SetHeader(std::string_view text);
  // A derived type that writes extra header bytes adds their number right after SetHeader.
  void ExtendHeader(uint16_t extra) { header_size_ = static_cast<uint16_t>(header_size_ + extra); }

  // Binds and opens the file on fs, creating it with its header when missing; console takes
  // every report and end every stop (none is owned; all outlive the binding). Ends the program
  // with exit code 1 when the file is read-only and read_only is kRefuse, and when a safety copy
  // of an earlier run is still there. REQUIRES: 1 <= record_size <= 4096.
  void Init(platform::FileSystem& fs, platform::Console& console, platform::ProgramEnd& end,
            const std::string& file_name, uint16_t record_size, ReadOnlyFile read_only);
  // Closes the file (a failure is reported as "Done-Fehler") and leaves it read-only when
  // Init was given kKeep, writable otherwise.
  void Done();

  // Writes the header at offset 0 (creating the file first when it does not exist); a failure is
  // reported as "WriteHeader-Fehler: ". An override writes its extension after calling this.
  virtual void WriteHeader();
  // Reads and compares the header at offset 0; a failure is reported as "ReadHeader-Fehler: ",
  // a different header with "Datei nicht typverträglich !" (tolerated). An override reads its
  // extension after calling this.
  virtual void ReadHeader();
  // Positions at record n; n outside 1 .. FSize() + 1 gives "Seekfehler !" and goes on.
  virtual void FSeek(int32_t n);
  virtual int32_t FSize();
  // The record count from the file length; reports a length that is not a whole number of
  // records. The length is fatal.
  virtual int32_t FCalcSize();
  // Opens the file (fatal), or creates it with its header (reported).
  virtual void FNew();
  // Closes and deletes the file.
  virtual void FDispose();
  // Makes the safety copy; every failure ends the program with exit code 1 (or through the
  // run-time error stop for the transfers). A file kept read-only is writable from here until
  // the save is complete. With FailedRebuild::kGiveBack a copy that could not be made or written
  // is removed again and save_given_back() is true instead; the failure is reported all the same.
  virtual void Safety();
  // Commits the file to disk and removes the safety copy; after a reported failure it keeps the
  // copy and ends the program with exit code 1. A file kept read-only is read-only again
  // afterwards.
  virtual void FSave();
  // Record transfers at the current position; rec holds RecordSize bytes.
  virtual void FWrite(const uint8_t* rec);
  virtual void FRead(uint8_t* rec);
  virtual void FAppend(const uint8_t* rec);
  virtual int32_t FPos() { return position_; }

  // Inserts every record of the file into coll, in file order.
  void FRead_Coll(Collection& coll);
  // Replaces the file's records by the items of coll, in collection order, then removes the
  // safety copy and leaves a file kept read-only read-only again, as FSave does. With
  // FailedRebuild::kGiveBack, new contents that could not be built leave the file as it was
  // before Safety (no copy, Intact as it was) and save_given_back() true; the failures are
  // reported all the same. A failed flush of the directory after the rename is a warning: the
  // file has its new contents.
  void FWrite_Coll(const Collection& coll);
  void set_failed_rebuild(FailedRebuild what) { failed_rebuild_ = what; }
  // Whether the last Safety or FWrite_Coll gave its failure back: the file is as it was before
  // the save began, and nothing else of the save is to be done.
  bool save_given_back() const { return save_given_back_; }

  const divers::Text& header_text() const { return header_text_; }
  uint16_t header_size() const { return header_size_; }
  uint16_t record_size() const { return record_size_; }
  const std::string& file_name() const { return file_name_; }
  const std::string& temp_name() const { return temp_name_; }
  bool exists() const { return exists_; }
  bool is_open() const { return is_open_; }
  bool intact() const { return intact_; }
  bool safety_copy() const { return safety_copy_; }
  bool keep_read_only() const { return keep_read_only_; }
  // Whether the file's length was its header and whole records when it was last measured
  // (FCalcSize); a file cut inside a record, or inside its header, was not.
  bool whole_records() const { return whole_records_; }

 protected:
  // Transfers at the data file's current byte position, for the header extension of a derived
  // type. They return 0 or the I/O error code (a short transfer is 100 or 101) and report
  // nothing themselves.
  int WriteBytes(const void* data, size_t size);
  int ReadBytes(void* data, size_t size);
  int SeekByte(int64_t offset);
  // Commits what was written through the open handle to disk; 0 or the I/O error code.
  int SyncData();
  // Records a failure the caller has reported itself.
  void ClearIntact() {
    intact_ = false;
    ++failures_;
  }
  // Writes text followed by the code, then a line that says what went wrong in German words
  // (from host_error, the errno value behind code, when it is known), and clears Intact.
  void ReportFailure(std::string_view text, int code, int host_error = 0);
  // The console the file reports on. REQUIRES: Init has run.
  platform::Console& console() const { return *console_; }

 private:
  int Read(void* data, size_t size, size_t* done);
  int Write(const void* data, size_t size, size_t* done);
  // Opens the file in mode into data_; a name that is no regular file ends the program with
  // exit code 1 (StopForNotRegularFile). Returns 0 or the errno value.
  int OpenData(platform::OpenMode mode);
  // Opens the existing file for reading and writing; a failure is fatal.
  void OpenExisting();
  int CloseData();
  // Writes the items of coll from the current position, a block at a time, until one of them
  // fails (reported) or all are written.
  void WriteItems(const Collection& coll, int failures_before);
  // The common end of FSave and FWrite_Coll.
  void RemoveSafetyCopy();
  // The attributes of the file while it is written (archive alone: writable), and between runs
  // and saves (read-only plus archive when it is kept read-only, archive alone otherwise). A
  // failure is not reported: the attributes guard the file against other programs, and its
  // contents are the same either way.
  void SetAttributesForWriting();
  void SetAttributesBetweenRuns();
  // Copies the file from source's position to its end under the safety-copy name (built under a
  // temporary name, flushed, renamed into place); false after a reported failure.
  bool CopySafety(int source);
  // Turns a safety copy that is a second name of the data file into a real copy, before the data
  // file is changed in place; a failure ends the program.
  void BreakSafetyLink();
  [[noreturn]] void StopForFailedSafetyCopy();
  [[noreturn]] void StopForLeftoverSafetyCopy();
  // The run-time error stop; host_error is the errno value behind code, when known.
  [[noreturn]] void Fatal(int code, std::string_view operation, const std::string& name,
                          int host_error = 0);
  // Every stop of the file ends here: a file kept read-only is left read-only, also when the
  // program ends in the middle of a save or before its first one.
  [[noreturn]] void EndProgram(int code);
  platform::FileSystem& Fs() const { return *fs_; }
  void Line(std::string_view cp437) const { console_->WriteLine(cp437); }

  platform::FileSystem* fs_ = nullptr;
  platform::Console* console_ = nullptr;
  platform::ProgramEnd* end_ = nullptr;
  divers::Text header_text_;
  uint16_t header_size_ = 0;
  uint16_t record_size_ = 1;
  std::string file_name_;
  int data_ = -1;  // handle of the data file, -1 when none
  bool exists_ = false;
  bool is_open_ = false;
  bool intact_ = true;
  bool safety_copy_ = false;
  // The safety copy is a second name of the data file (a hard link), not a copy of its bytes.
  bool safety_linked_ = false;
  // FWrite_Coll is writing the new contents beside the data file.
  bool building_new_contents_ = false;
  FailedRebuild failed_rebuild_ = FailedRebuild::kStop;
  bool save_given_back_ = false;
  std::string temp_name_;
  bool keep_read_only_ = false;
  int32_t count_ = 0;
  int32_t position_ = 0;
  bool whole_records_ = true;
  int failures_ = 0;              // reported failures since Init
  int64_t reported_length_ = -1;  // the file length of the last "Datenfehler" report
  // Interrupts wait from the start of Safety until the copy is removed again.
  std::optional<platform::SignalHold> save_hold_;
};

}  // namespace persistence

#endif  // FRISTWARTE_PERSISTENCE_RECORD_FILE_H_
