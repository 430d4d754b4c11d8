// RecordFile: one disk file of a header and fixed-size records, with record access, the
// transfer of all records to and from a collection, and the save that rewrites the whole file
// behind a safety copy. The header is a text and, after it, extension bytes of fixed size that
// the owner of the file gives as data (the customer files keep their change stamp there).
//
// File layout (little-endian, no stored record count):
//   0        n bytes   the header text (CP437, no length byte)
//   n        1 byte    0x1A
//   n+1      e bytes   the header extension (e = 0 when there is none)
//   H=n+1+e  RecordSize bytes per record, records 1, 2, ... without gaps
//
// Problems are written as lines on the console. A failed operation is either reported (one line
// ending in "IOResult=<code>"; Intact is cleared and the operation returns) or ends the work: it
// returns a failed Status for the caller to decide on (the situations that could lose data, and
// the run-time error), and nothing of the file layer ends the program. Besides the opening and
// the saves, an operation on a file that is not open opens it again first (FNew); only that can
// fail it, with kNotRegularFile or kIoError, and the caller is expected to stop then.
//
// Saving is safe against crashes and power cuts: Save takes a safety copy (SafetyCopy), builds
// the new file beside the old one with its complete header and renames it over it, then removes
// the copy; directories are flushed after every rename and removal. The data file therefore
// always holds its old or its new contents, a file under the safety-copy name is always
// complete, and nothing is written into the file once its new contents have its name. Changes
// in place are framed by Safety and FSave instead.
//
// record_file.cc holds the open, the header and the record transfers, record_file_save.cc the
// save and the stops around the safety copy, record_file_coll.cc the transfers of all records.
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
#include "persistence/safety_copy.h"
#include "persistence/status.h"

namespace persistence {

// The largest block the bulk transfers move in one call.
inline constexpr int kTransferBlock = 4096;
// The same for a collection of a megabyte or more, which the file layer passes on to the system
// without copying it through its buffers.
inline constexpr int kBulkTransfer = 1 << 20;

// What Init does with a file that is read-only: refuse it (kReadOnly), or keep it and leave the
// file read-only again when it is done.
enum class ReadOnlyFile { kRefuse, kKeep };

// What Save does when the safety copy or the new contents could not be built (a full disk) and
// the file kept its old contents: fail as every failed save does (the copy kept), or give the
// failure back to the caller, which still holds the records and may try again.
enum class FailedRebuild { kStop, kGiveBack };

class RecordFile {
 public:
  RecordFile() = default;
  // Closes the file if it is still open, without any report; Done is the orderly end.
  ~RecordFile();
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  // Sets the header text (cut to 254 characters) followed by 0x1A, and extension_size bytes of
  // header extension after it (zeros until set_header_extension). Called before Init.
  void SetHeader(std::string_view text, uint16_t extension_size = 0);
  // The extension bytes read from the file by the last ReadHeader, or last set; what the next
  // header write writes. REQUIRES: bytes has the extension's size.
  std::string_view header_extension() const { return header_extension_; }
  void set_header_extension(std::string_view bytes);

  // Binds and opens the file on fs, creating it with its header when missing; console takes
  // every report (neither is owned; both outlive the binding). Fails with kReadOnly when the file is read-only and read_only is kRefuse (nothing
  // touched), kLeftoverCopy when a safety copy of an earlier run is still there, kNotRegularFile,
  // and kIoError when the file cannot be opened or measured; a file kept read-only is left
  // read-only then. REQUIRES: 1 <= record_size <= 4096.
  Status Init(platform::FileSystem& fs, platform::Console& console, const std::string& file_name,
              uint16_t record_size, ReadOnlyFile read_only);
  // Closes the file (a failure is reported as "Done-Fehler") and leaves it read-only when
  // Init was given kKeep, writable otherwise.
  void Done();

  // Writes the whole header, text and extension in one transfer, at offset 0 (creating the file
  // first when it does not exist); a failure is reported as "WriteHeader-Fehler: " for the text
  // and "K WriteHeader-Fehler" for the extension. Fails only with kNotRegularFile, when the file
  // it would create is there and no regular file.
  Status WriteHeader();
  // Reads and compares the header text at offset 0, then reads the extension; a failure is
  // reported as "ReadHeader-Fehler: " ("K ReadHeader-Fehler" for the extension, which then keeps
  // its bytes), a different text with "Datei nicht typverträglich !" (tolerated). Fails as FNew
  // when the file is not open.
  Status ReadHeader();
  // Positions at record n; n outside 1 .. FSize() + 1 gives "Seekfehler !" and goes on. Fails
  // as FNew when the file is not open.
  Status FSeek(int32_t n);
  // The record count as last measured or changed by the transfers.
  int32_t FSize() const { return count_; }
  // Measures the record count from the file length into count; reports a length that is not a
  // whole number of records. Fails with kIoError ("FCalcSize") when the length cannot be had.
  Status FCalcSize(int32_t* count);
  // Opens the file, or creates it with its header (a failure of that is reported). Fails with
  // kNotRegularFile, or kIoError ("FNew") when the existing file cannot be opened; a file kept
  // read-only is left read-only then.
  Status FNew();
  // Closes and deletes the file.
  void FDispose();

  // Replaces the file's records by the items of coll, in collection order, in one save: the
  // question after earlier problems, the hold of ending signals, the check for a copy left by
  // another save, the safety copy, the new contents with the complete header built beside the
  // file and renamed over it, the copy removed. A file kept read-only is writable during the
  // save and read-only again afterwards. Fails with kLeftoverCopy, kSafetyCopyFailed (the file
  // untouched), kSaveNotComplete (failures were reported: the copy is kept) or kIoError (a
  // transfer of the copy, its removal); with FailedRebuild::kGiveBack a safety copy or new
  // contents that could not be built leave the file as it was (no copy, Intact as it was) and
  // the status is kGivenBack instead. The failures are reported on the console all the same. A
  // failed flush of the directory after the rename is a warning: the file has its new contents.
  Status Save(const Collection& coll, FailedRebuild on_failure = FailedRebuild::kStop);

  // Changes in place: Safety makes the safety copy (failing as Save's does), the record
  // transfers below change the file, and FSave commits the file to disk and removes the copy;
  // after a reported failure it keeps the copy (kSaveNotComplete). A copy that is a second name
  // of the file is made a real one before the first change; should that fail, no change is
  // made and FSave fails with kSafetyCopyFailed. Ending signals wait from Safety to FSave. A
  // file kept read-only is writable from Safety to FSave.
  Status Safety();
  Status FSave();
  // Record transfers at the current position; rec holds RecordSize bytes. A failed transfer is
  // reported; they fail as FNew when the file is not open.
  Status FWrite(const uint8_t* rec);
  Status FRead(uint8_t* rec);
  Status FAppend(const uint8_t* rec);
  int32_t FPos() const { return position_; }

  // Inserts every record of the file into coll, in file order. Fails as FNew when the file is
  // not open.
  Status FRead_Coll(Collection& coll);

  const divers::Text& header_text() const { return header_text_; }
  uint16_t header_size() const {
    return static_cast<uint16_t>(header_text_.length() + header_extension_.size());
  }
  uint16_t record_size() const { return record_size_; }
  const std::string& file_name() const { return file_name_; }
  const std::string& temp_name() const { return temp_name_; }
  bool exists() const { return exists_; }
  bool is_open() const { return is_open_; }
  bool intact() const { return intact_; }
  // Whether a safety copy of changes in place stands (from Safety to FSave).
  bool safety_copy() const { return in_place_copy_.has_value(); }
  bool keep_read_only() const { return keep_read_only_; }
  // Whether the file's length was its header and whole records when it was last measured
  // (FCalcSize); a file cut inside a record, or inside its header, was not.
  bool whole_records() const { return whole_records_; }

 protected:
  // Positions at a byte of the data file, for the owner's own header rewrites; 0 or the I/O
  // error code.
  int SeekByte(int64_t offset);
  // Commits what was written through the open handle to disk; 0 or the I/O error code.
  int SyncData();
  // Records a failure the caller has reported itself.
  void ClearIntact() {
    intact_ = false;
    ++failures_;
  }
  // The console the file reports on. REQUIRES: Init has run.
  platform::Console& console() const { return *console_; }

 private:
  // Transfers at the data file's current byte position. They return 0 or the I/O error code (a
  // short transfer is 100 or 101) and report nothing themselves.
  int WriteBytes(const void* data, size_t size);
  int ReadBytes(void* data, size_t size);
  int Read(void* data, size_t size, size_t* done);
  int Write(const void* data, size_t size, size_t* done);
  // Writes text followed by the code, then a line that says what went wrong in German words
  // (from host_error, the errno value behind code, when it is known), and clears Intact.
  void ReportFailure(std::string_view text, int code, int host_error = 0);
  // Opens the file in mode into data_; 0 or the errno value.
  int OpenRaw(platform::OpenMode mode);
  // Opens the existing file for reading and writing.
  Status OpenExisting();
  // FNew's work: opens the file, or creates it with its header (reported), and measures it.
  Status OpenOrCreate();
  // FCalcSize's work.
  Status Measure(int32_t* count);
  // A failure that ends the work: a file kept read-only is left read-only, also when the work
  // ends in the middle of a save or before its first one.
  Status Stopped(Status status);
  int CloseData();
  // Writes the items of coll from the current position, a block at a time, until one of them
  // fails (reported) or all are written.
  void WriteItems(const Collection& coll, int failures_before);
  // The first steps of Save and Safety after the question: the check for a leftover copy, the
  // file writable and open at byte 0.
  Status PrepareSafetyCopy();
  // Builds the new contents beside the file and renames them over it; *replaced says whether
  // they have the file's name. The file is open again afterwards, or the status of that opening
  // is returned.
  Status RebuildFrom(const Collection& coll, SafetyCopy& copy, bool* replaced);
  // Removes the copy once the file is complete; a file that had problems keeps it.
  Status CommitSafetyCopy(SafetyCopy& copy);
  // The failure of a copy that could not be made or broken: the run-time error for a failed
  // transfer, kSafetyCopyFailed otherwise.
  Status CopyFailure(const SafetyCopy::Outcome& outcome);
  // Makes the safety copy of the open data file and closes the file; a failed close makes the
  // outcome a reported failure. A fatal outcome leaves the file open.
  SafetyCopy::Outcome CopyAndClose(SafetyCopy& copy, bool give_back);
  // The attributes of the file while it is written (archive alone: writable), and between runs
  // and saves (read-only plus archive when it is kept read-only, archive alone otherwise). A
  // failure is not reported: the attributes guard the file against other programs, and its
  // contents are the same either way.
  void SetAttributesForWriting();
  void SetAttributesBetweenRuns();
  platform::FileSystem& Fs() const { return *fs_; }
  void Line(std::string_view cp437) const { console_->WriteLine(cp437); }

  platform::FileSystem* fs_ = nullptr;
  platform::Console* console_ = nullptr;
  divers::Text header_text_;
  std::string header_extension_;
  uint16_t record_size_ = 1;
  std::string file_name_;
  std::string temp_name_;  // the safety copy's name
  int data_ = -1;          // handle of the data file, -1 when none
  bool exists_ = false;
  bool is_open_ = false;
  bool intact_ = true;
  bool keep_read_only_ = false;
  int32_t count_ = 0;
  int32_t position_ = 0;
  bool whole_records_ = true;
  int failures_ = 0;              // reported failures since Init
  int64_t reported_length_ = -1;  // the file length of the last "Datenfehler" report
  // The safety copy of changes in place, from Safety to FSave; a save keeps its own.
  std::optional<SafetyCopy> in_place_copy_;
};

}  // namespace persistence

#endif  // FRISTWARTE_PERSISTENCE_RECORD_FILE_H_
