#include "persistence/record_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <vector>

#include "persistence/file_access.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/file_system.h"
#include "platform/io_error.h"
#include "platform/process.h"

namespace persistence {
namespace {

constexpr char kBell = '\a';
// How many items a save asks for before it copies them.
constexpr int32_t kPrefetchAhead = 8;

platform::FileSystem& Fs() { return platform::TheFileSystem(); }

void Line(std::string_view cp437) { platform::TheConsole().WriteLine(cp437); }

std::string Bell(std::string_view cp437) {
  std::string line(1, kBell);
  return line.append(cp437);
}

int TransferCode(int error, size_t done, size_t wanted, int short_code) {
  if (error != 0) return platform::IoErrorCode(error);
  return done == wanted ? 0 : short_code;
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

RecordFile::~RecordFile() {
  if (data_ >= 0) Fs().Close(data_);
}

void RecordFile::SetHeader(std::string_view text) {
  std::string bytes(text.substr(0, 254));
  bytes.push_back(0x1A);
  header_text_ = divers::Text(bytes);
  header_size_ = static_cast<uint16_t>(header_text_.length());
}

void RecordFile::ReportFailure(std::string_view text, int code) {
  Line(std::string(text) + std::to_string(code));
  ClearIntact();
}

void RecordFile::Fatal(int code, std::string_view operation, const std::string& name) {
  platform::RuntimeErrorStop(code, operation, DisplayName(name));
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
  // copy too.
  if (safety_linked_ && !building_new_contents_) BreakSafetyLink();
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

int RecordFile::CloseData() {
  if (data_ < 0) return platform::kFileNotOpen;
  const int error = Fs().Close(data_);
  data_ = -1;
  return platform::IoErrorCode(error);
}

void RecordFile::Init(const std::string& file_name, uint16_t record_size, bool keep_read_only) {
  if (data_ >= 0) Fs().Close(data_);
  data_ = -1;
  intact_ = true;
  failures_ = 0;
  reported_length_ = -1;
  keep_read_only_ = keep_read_only;
  file_name_ = file_name;
  record_size_ = std::clamp<uint16_t>(record_size, 1, kTransferBlock);
  position_ = 0;
  safety_linked_ = false;
  building_new_contents_ = false;
  exists_ = FileExists(file_name_);
  is_open_ = false;
  if ((GetFileAttributes(file_name_) & kReadOnly) && !keep_read_only_) {
    Line(Bell(DisplayName(file_name_) + " ist Read-only. Das Objekt hat keine"));
    Line("Zuggriffsberechtigung und quittiert !");
    platform::EndProgram(1);
  }
  temp_name_ = SafetyCopyName(file_name_);
  // A copy left by an earlier run means that run may have ended in the middle of a save: stop
  // before any work is done that the next save would throw away.
  if (FileExists(temp_name_)) StopForLeftoverSafetyCopy();
  RemoveLeftoverNewContents(file_name_);
  RemoveLeftoverNewContents(temp_name_);
  if (exists_) SetFileAttributes(file_name_, kArchive);
  ReadHeader();
  count_ = FCalcSize();
  safety_copy_ = false;
}

void RecordFile::Done() {
  if (is_open_) {
    const int code = CloseData();
    if (code != 0) ReportFailure("Done-Fehler IOResult=", code);
  }
  is_open_ = false;
  SetFileAttributes(file_name_, keep_read_only_ ? (kReadOnly | kArchive) : kArchive);
  save_hold_.reset();
}

void RecordFile::WriteHeader() {
  if (!exists_ && !is_open_) {
    // Never truncate here: a file that turns out to exist keeps everything after its header.
    int error = Fs().Open(file_name_, platform::OpenMode::kCreateNew, &data_);
    if (error == EEXIST) error = Fs().Open(file_name_, platform::OpenMode::kReadWrite, &data_);
    if (error != 0) {
      data_ = -1;
      ReportFailure("WriteHeader-Fehler: IOResult=", platform::IoErrorCode(error));
      return;
    }
  }
  is_open_ = true;
  // A failed seek has no report of its own: it shows in the transfer's, which is not attempted
  // at a wrong position.
  int code = SeekByte(0);
  if (code == 0) code = WriteBytes(header_text_.view().data(), header_text_.length());
  if (code != 0) ReportFailure("WriteHeader-Fehler: IOResult=", code);
  position_ = 1;
}

void RecordFile::ReadHeader() {
  if (!is_open_) FNew();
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
  position_ = 1;
}

void RecordFile::FSeek(int32_t n) {
  if (!is_open_) FNew();
  if (n < 1 || n > FSize() + 1) Line(Bell("Seekfehler !"));
  position_ = n;
  // Nothing before record 1 is addressed: the header stays out of reach of the transfers, which
  // refuse to work at such a position.
  if (n < 1) return;
  const int code =
      SeekByte(static_cast<int64_t>(header_size_) + static_cast<int64_t>(n - 1) * record_size_);
  if (code != 0) ReportFailure("FSeek-Fehler IOResult=", code);
}

int32_t RecordFile::FSize() {
  if (count_ < 0) count_ = FCalcSize();
  return count_;
}

int32_t RecordFile::FCalcSize() {
  if (!exists_) return 0;
  int64_t length = 0;
  int error = 0;
  if (data_ >= 0) {
    error = Fs().Length(data_, &length);
  } else {
    platform::FileInfo info;
    error = Fs().Stat(file_name_, &info);
    length = info.size;
  }
  if (error != 0) Fatal(platform::IoErrorCode(error), "FCalcSize", file_name_);
  const int64_t body = length - header_size_;
  const int64_t whole = body / record_size_;
  // Opening computes the count twice (once when the file is opened, once more at the end of
  // Init); the same damage is reported once.
  if (body % record_size_ != 0 && length != reported_length_) {
    reported_length_ = length;
    Line(Bell(platform::Cp("Datei nicht typverträglich oder Datenfehler !")));
    Line(std::to_string(length) + " " + std::to_string(header_size_) + " " +
         std::to_string(record_size_));
  }
  // A file shorter than its header holds no records.
  return static_cast<int32_t>(std::clamp<int64_t>(whole, 0, std::numeric_limits<int32_t>::max()));
}

void RecordFile::OpenExisting() {
  const int error = Fs().Open(file_name_, platform::OpenMode::kReadWrite, &data_);
  if (error != 0) {
    data_ = -1;
    Fatal(platform::IoErrorCode(error), "FNew", file_name_);
  }
  exists_ = true;
  // The reopened file stands at byte 0, which is no record: the caller positions with FSeek.
  position_ = 0;
}

void RecordFile::FNew() {
  if (data_ >= 0) CloseData();
  is_open_ = false;
  if (FileExists(file_name_)) {
    OpenExisting();
  } else {
    const int error = Fs().Open(file_name_, platform::OpenMode::kCreateNew, &data_);
    if (error == EEXIST) {
      OpenExisting();
    } else {
      if (error != 0) {
        data_ = -1;
        ReportFailure("FNew-Fehler IOResult=", platform::IoErrorCode(error));
      } else {
        is_open_ = true;
      }
      WriteHeader();
    }
  }
  count_ = FCalcSize();
  exists_ = true;
  is_open_ = true;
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
      safety_linked_ = false;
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

void RecordFile::StopForLeftoverSafetyCopy() {
  Line(Bell(platform::Cp("Temporärdatei ") + DisplayName(temp_name_) + " existiert bereits !"));
  Line(platform::Cp("möglicherweise ist die Datei ") + DisplayName(file_name_) +
       platform::Cp(" beschädigt."));
  Line(platform::Cp("Bitte prüfen sie dies und löschen ggf. die Temporärdatei !"));
  Line("----- stelle Arbeit ohne Sicherung aktueller Daten ein -----");
  platform::EndProgram(1);
}

void RecordFile::Safety() {
  if (!intact_) {
    Line(Bell(platform::Cp("Die Dateiverwaltung hatte mit Problemen zu kämpfen,")));
    Line(platform::Cp("die Möglicherweise die aktuellen Daten korrumpierten"));
    platform::WaitForEnter();
  }
  // From here until the copy is removed again an interrupt waits (the user may still break off
  // at the question above).
  if (!save_hold_) save_hold_.emplace();
  if (FileExists(temp_name_)) StopForLeftoverSafetyCopy();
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
  StopForFailedSafetyCopy();
}

bool RecordFile::CopySafety(int source) {
  bool ok = true;
  // Reports of the copy do not touch Intact: a failed copy always ends the program.
  auto report = [&ok](std::string_view text, int code) {
    ok = false;
    Line(std::string(text) + std::to_string(code));
  };
  // The copy is built under its own temporary name, so that a file under temp_name_ is always
  // complete.
  const std::string building = temp_name_ + std::string(kNewContentsSuffix);
  int copy = -1;
  int error = Fs().Open(building, platform::OpenMode::kCreateTruncate, &copy);
  if (error != 0) {
    report("Safety-Fehler 2 IOResult=", platform::IoErrorCode(error));
    return false;
  }
  std::vector<char> buffer(kTransferBlock);
  size_t got = 0;
  do {
    got = 0;
    error = Fs().Read(source, buffer.data(), buffer.size(), &got);
    if (error != 0) {
      Fs().Close(copy);
      Fs().Remove(building);
      Fatal(platform::IoErrorCode(error), "Safety", file_name_);
    }
    size_t put = 0;
    error = Fs().Write(copy, buffer.data(), got, &put);
    if (error != 0) {
      Fs().Close(copy);
      Fs().Remove(building);
      Fatal(platform::IoErrorCode(error), "Safety", temp_name_);
    }
    if (put != got) {
      ok = false;
      break;
    }
  } while (got == buffer.size());
  if (ok) {
    error = Fs().Sync(copy);
    if (error != 0) report("Safety-Fehler 3 IOResult=", platform::IoErrorCode(error));
  }
  error = Fs().Close(copy);
  if (error != 0) report("Safety-Fehler 3 IOResult=", platform::IoErrorCode(error));
  if (ok) {
    error = Fs().Rename(building, temp_name_);
    if (error == 0) {
      error = Fs().SyncDirectoryOf(temp_name_);
      if (error != 0) report("Safety-Fehler 4 IOResult=", platform::IoErrorCode(error));
    } else {
      report("Safety-Fehler 4 IOResult=", platform::IoErrorCode(error));
    }
  }
  if (!ok) Fs().Remove(building);
  return ok;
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
  platform::EndProgram(1);
}

void RecordFile::RemoveSafetyCopy() {
  if (!safety_copy_) return;
  if (!intact_) {
    Line(Bell("Die Sicherung der Datei " + DisplayName(file_name_) + " verlief nicht"));
    Line(platform::Cp("erfolgreich ! Bitte prüfen Sie die Daten und ersetzen diese"));
    Line("ggf. durch die der Sicherheitskopie " + DisplayName(temp_name_) + ".");
    Line(platform::Cp("Die Temporärdatei muß anschließend gelöscht werden !"));
    platform::EndProgram(1);
  }
  int error = Fs().Remove(temp_name_);
  if (error == 0) {
    safety_linked_ = false;
    error = Fs().SyncDirectoryOf(temp_name_);
  }
  if (error != 0) Fatal(platform::IoErrorCode(error), "Safety-Delete", temp_name_);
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
}

void RecordFile::FWrite(const uint8_t* rec) {
  if (!is_open_) FNew();
  if (position_ < 1) {
    ReportFailure("FWrite-Fehler IOResult=", platform::kSeekError);
  } else {
    if (position_ == FSize() + 1) ++count_;
    const int code = WriteBytes(rec, record_size_);
    if (code != 0) ReportFailure("FWrite-Fehler IOResult=", code);
  }
  ++position_;
}

void RecordFile::FRead(uint8_t* rec) {
  if (!is_open_) FNew();
  const int code = position_ < 1 ? platform::kSeekError : ReadBytes(rec, record_size_);
  if (code != 0) ReportFailure("FRead-Fehler IOResult=", code);
  ++position_;
}

void RecordFile::FAppend(const uint8_t* rec) {
  if (!is_open_) FNew();
  if (position_ != FSize() + 1) FSeek(FSize() + 1);
  const int code = WriteBytes(rec, record_size_);
  ++count_;
  if (code != 0) ReportFailure("FAppend-Fehler IOResult=", code);
  ++position_;
}

void RecordFile::FRead_Coll(Collection& coll) {
  FSeek(1);
  // A collection that offers room for all records gets them read straight into it, in large
  // transfers; any other one takes them a block at a time.
  const std::span<uint8_t> room = coll.AppendRoom(FSize(), record_size_);
  const bool direct = !room.empty();
  const int32_t per_block = std::max(1, kTransferBlock / record_size_);
  int32_t per_transfer = direct ? std::max(per_block, kBulkTransfer / record_size_) : per_block;
  std::vector<uint8_t> buffer(direct ? 0 : static_cast<size_t>(per_block) * record_size_);
  int32_t taken = 0;
  while (taken < FSize()) {
    const int32_t k = std::min(FSize() - taken, per_transfer);
    const size_t wanted = static_cast<size_t>(k) * record_size_;
    uint8_t* into =
        direct ? room.data() + static_cast<size_t>(taken) * record_size_ : buffer.data();
    size_t got = 0;
    const int error = Read(into, wanted, &got);
    if (per_transfer > per_block && (error != 0 || got != wanted)) {
      // A large transfer that failed is repeated a block at a time from its first record, so
      // that a failing disk costs no more records than it does in single blocks.
      per_transfer = per_block;
      const int64_t first = static_cast<int64_t>(header_size_) + int64_t{taken} * record_size_;
      if (SeekByte(first) == 0) continue;
    }
    if (error != 0) {
      ReportFailure("FRead_Coll-Fehler IOResult=",
                    data_ < 0 ? platform::kFileNotOpen : platform::IoErrorCode(error));
    }
    if (got != wanted) {
      Line("FRead_Coll-Fehler in Datenmenge");
      ClearIntact();
    }
    const int32_t records = static_cast<int32_t>(got / record_size_);
    if (direct) {
      coll.TakeAppended(records);
    } else {
      for (int32_t i = 0; i < records; ++i) {
        coll.InsertRecord({buffer.data() + static_cast<size_t>(i) * record_size_, record_size_});
      }
    }
    taken += records;
    // A block without one whole record ends the transfer; repeating it would read nothing new.
    if (records == 0) break;
  }
  position_ = taken + 1;
}

void RecordFile::FWrite_Coll(const Collection& coll) {
  platform::SignalHold hold;
  const int failures_before = failures_;
  // Large transfers for large collections: the file layer passes them on as they are.
  const int32_t per_block = std::max(
      1,
      (coll.ItemCount() * int64_t{record_size_} >= kBulkTransfer ? kBulkTransfer : kTransferBlock) /
          record_size_);
  std::vector<uint8_t> buffer(static_cast<size_t>(per_block) * record_size_);

  // The old file stays in place until the complete new one replaces it.
  if (is_open_ && data_ >= 0) {
    const int code = CloseData();
    if (code != 0) ReportFailure("FDispose-Fehler 1 IOResult=", code);
  }
  data_ = -1;
  is_open_ = false;
  const std::string building = file_name_ + std::string(kNewContentsSuffix);
  const bool was_there = exists_;
  int error = Fs().Open(building, platform::OpenMode::kCreateTruncate, &data_);
  bool replaced = false;
  if (error != 0) {
    data_ = -1;
    ReportFailure("FNew-Fehler IOResult=", platform::IoErrorCode(error));
  } else {
    exists_ = true;
    is_open_ = true;
    count_ = 0;
    building_new_contents_ = true;
    WriteHeader();
    FSeek(1);
    const int32_t total = coll.ItemCount();
    int32_t written = 0;
    int32_t next = 0;
    while (failures_ == failures_before && written < total) {
      const int32_t k = std::min(total - written, per_block);
      for (int32_t i = 0; i < k; ++i, ++next) {
        // The items may lie anywhere in memory: a few are asked for ahead of use.
        if (next + kPrefetchAhead < total) coll.PrefetchItem(next + kPrefetchAhead);
        std::span<const uint8_t> item = coll.ItemBytes(next);
        uint8_t* slot = buffer.data() + static_cast<size_t>(i) * record_size_;
        const size_t n = std::min<size_t>(item.size(), record_size_);
        std::memcpy(slot, item.data(), n);
        // An item shorter than a record is written with zeros after it.
        if (n < record_size_) std::memset(slot + n, 0, record_size_ - n);
      }
      const size_t wanted = static_cast<size_t>(k) * record_size_;
      size_t put = 0;
      error = Write(buffer.data(), wanted, &put);
      if (error != 0) {
        ReportFailure("FWrite_Coll-Fehler IOResult=", platform::IoErrorCode(error));
      }
      if (put != wanted) {
        Line("FWrite_Coll-Fehler in Datenmenge");
        ClearIntact();
      }
      written += static_cast<int32_t>(put / record_size_);
    }
    const bool complete = failures_ == failures_before;
    if (complete) {
      error = Fs().Sync(data_);
      if (error != 0) {
        ReportFailure("FWrite_Coll-Fehler IOResult=", platform::IoErrorCode(error));
      }
    }
    const int code = CloseData();
    building_new_contents_ = false;
    if (code != 0 && failures_ == failures_before) {
      ReportFailure("FWrite_Coll-Fehler IOResult=", code);
    }
    is_open_ = false;
    if (failures_ == failures_before) {
      error = Fs().Rename(building, file_name_);
      if (error == 0) {
        replaced = true;
        // The old contents now have the copy's name alone.
        safety_linked_ = false;
        error = Fs().SyncDirectoryOf(file_name_);
      }
      if (error != 0) {
        ReportFailure("FWrite_Coll-Fehler IOResult=", platform::IoErrorCode(error));
      }
    }
  }
  if (!replaced) {
    // The data file keeps its old contents; the half-built one goes.
    Fs().Remove(building);
    exists_ = was_there;
  }
  data_ = -1;
  is_open_ = false;
  FNew();
  RemoveSafetyCopy();
}

}  // namespace persistence
