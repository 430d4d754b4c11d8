// The customer database: four record files in the program's directory (the customer file and
// the dunning, reminder and notice lists), each mirrored by a sorted collection that the program
// works on and writes back as a whole. Each file's header carries a change stamp: in the
// customer file the moment it was last saved with changes, in a due-list file the customer
// file's stamp at the last check. While the database is open a lock file beside it keeps a
// second program away.
//
// File layout (all four; n = length of the header text: 18, 20, 27, 23):
//   0      n    header text ("Kundendatenbank V1", "KundenMahnTermine V1",
//               "KundenErinnerungsTermine V1", "KundenHinweisTermine V1")
//   n      1    0x1A
//   n+1    4    stamp day (day number, i32)
//   n+5    4    stamp ticks since midnight (i32)
//   n+9    175  each record, in collection order
#ifndef FRISTWARTE_CUSTOMERS_CUSTOMER_FILES_H_
#define FRISTWARTE_CUSTOMERS_CUSTOMER_FILES_H_

#include <array>
#include <functional>
#include <span>
#include <string>

#include "customers/record_collection.h"
#include "dates/today.h"
#include "divers/counted_string.h"
#include "divers/program_files.h"
#include "persistence/record_file.h"
#include "persistence/status.h"
#include "platform/file_lock.h"
#include "platform/host.h"

namespace customers {

// The change stamp as the header extension of a customer file holds it.
inline constexpr uint16_t kStampSize = 8;
std::string EncodeStamp(const ChangeStamp& stamp);
// REQUIRES: bytes holds kStampSize bytes.
ChangeStamp DecodeStamp(std::string_view bytes);

// A record file whose header ends in a change stamp, kept as the header's extension: every
// header write carries it, and every header read gives it.
class CustomerFile : public persistence::RecordFile {
 public:
  static constexpr uint16_t kStampSize = customers::kStampSize;

  // The header text and the stamp bytes after it.
  void SetStampedHeader(std::string_view text) { SetHeader(text, kStampSize); }

  // Opens the file when it is closed, stores the stamp and rewrites the header in place; a
  // failure to position prints "K NewHeader-Fehler" and clears Intact. The current record is 1
  // afterwards. Fails as persistence::RecordFile::FNew when the file cannot be opened again.
  persistence::Status NewHeader(const ChangeStamp& stamp);

  // Writes the header with the stamp in place and commits it to disk; a failure is reported as
  // "K NewHeader-Fehler" and clears Intact. Fails as NewHeader.
  persistence::Status CommitHeader(const ChangeStamp& stamp);

  // The stamp read from the file or last written to it; set_stamp gives the one the next header
  // write carries.
  ChangeStamp stamp() const { return DecodeStamp(header_extension()); }
  void set_stamp(const ChangeStamp& stamp) { set_header_extension(EncodeStamp(stamp)); }
};

// The four files in the order they are opened; a part indexes the database's arrays.
enum DatabasePart { kCustomerPart = 0, kDunningPart = 1, kReminderPart = 2, kNoticePart = 3 };
inline constexpr int kDatabaseParts = 4;
inline constexpr DatabasePart kAllParts[kDatabaseParts] = {kCustomerPart, kDunningPart,
                                                            kReminderPart, kNoticePart};
// The three due lists, in the order they are saved.
inline constexpr DatabasePart kListParts[] = {kDunningPart, kReminderPart, kNoticePart};

// The database of the run: its four files and collections, open from OpenDatabase to
// CloseDatabase. The program state holds the one of a run; a test builds its own.
struct Database {
  std::array<CustomerFile, kDatabaseParts> files;
  RecordCollection customer_table{KeyKind::kName, CollectionRole::kCustomerTable};
  RecordCollection dunning_list{KeyKind::kNextAppointment, CollectionRole::kDueList};
  RecordCollection reminder_list{KeyKind::kNextAppointment, CollectionRole::kDueList};
  RecordCollection notice_list{KeyKind::kName, CollectionRole::kDueList};
  bool open = false;
  // The locks the database's lock is held with (not owned) and its lock file; nullptr and empty
  // when no lock is held for it (closed with DatabaseLock::kRelease).
  platform::DatabaseLocker* locks = nullptr;
  std::string lock_file;
  // Where the stamps of the saves at CloseDatabase come from (not owned); nullptr when closed.
  const dates::Today* today = nullptr;
  // The due lists' records have not been read yet (OpenDatabase with ListLoading::kDeferred).
  bool lists_pending = false;
  // Which files were bound by the current OpenDatabase (a stop in the middle leaves the rest).
  std::array<bool, kDatabaseParts> bound{};
  // The lists were rebuilt by a check that is not recorded yet (SaveDependentParts' last step
  // has not run): until it is, every save leaves the customer file with its pending stamp, also
  // the saves of the program's end, so that a start after a stop in between checks again.
  bool check_unrecorded = false;

  RecordCollection& Collection(DatabasePart part);
  CustomerFile& File(DatabasePart part) { return files[part]; }
};

// The extension and the header text of a part ("KDB", "Kundendatenbank V1", ...).
std::string_view PartExtension(DatabasePart part);
std::string_view PartHeaderText(DatabasePart part);

// The lock file of a database, beside its customer file: the database name with "LCK".
std::string LockFileName(const divers::ProgramFiles& files, const divers::Text& database_name);

// Whether OpenDatabase reads the due lists' records at once or leaves them for LoadPendingLists
// (or for RunCheck, which rebuilds the lists without them).
enum class ListLoading { kNow, kDeferred };

// Opens or creates the four files of the named database in the program's directory and loads
// the four collections. A missing file is created with a header carrying one stamp taken at the
// start, the same for all four. Fails with kDatabaseBusy when another program holds the
// database and kLockFailed when the lock file cannot be had at all (before touching any file),
// and with a record file's failure to open (persistence::RecordFile::Init): then the files
// opened before it are ended, the database counts as closed and its lock stays held for
// CloseDatabase to give up; the same for a file that cannot be opened again to be read
// (LoadCollection). Other file errors are reported by the record files. With
// ListLoading::kDeferred the three due lists stay empty and unmodified (their headers and
// stamps are read), so that a check that rebuilds them never reads their old records. The lock
// is taken with the host's locks (a lock this program holds already, kept by CloseDatabase, is
// used as it is) and kept until CloseDatabase; locks held on other
// databases are left alone. The files are on the host's file system and report on its console,
// and today gives the stamps of the saves. Nothing of it is owned.
persistence::Status OpenDatabase(Database& db, const platform::Host& host,
                                 const divers::ProgramFiles& files, const dates::Today& today,
                                 const divers::Text& database_name,
                                 ListLoading lists = ListLoading::kNow);
// Reads the due lists that OpenDatabase left unread; nothing when none waits. Fails as
// LoadCollection.
persistence::Status LoadPendingLists(Database& db);
// The lists are about to be rebuilt: their unread records are not wanted any more.
void DropPendingLists(Database& db);
// Gives up the lock of the named database; nothing when it is not held.
void UnlockDatabase(platform::DatabaseLocker& locks, const divers::ProgramFiles& files,
                    const divers::Text& database_name);

// Whether CloseDatabase gives up the database's lock or keeps it held for the next OpenDatabase
// of the same database (the DOS shell, a switch), so that no other program gets in between.
enum class DatabaseLock { kRelease, kKeep };

// Saves each collection whose file lags behind it (Modified or unsaved), the customer table
// first (SaveDependentParts), then ends its file (the customer file is left read-only); with
// DatabaseLock::kRelease it then gives the lock up, also one kept by an earlier close. Nothing
// else when the database is not open. A failed save is returned at once, the database left
// open as it is.
persistence::Status CloseDatabase(Database& db, DatabaseLock lock = DatabaseLock::kRelease);

// Reads every record of the collection's file into it in one pass; Modified := false. Fails as
// persistence::RecordFile::FRead_Coll, when the file cannot be opened again.
persistence::Status LoadCollection(RecordCollection& coll, CustomerFile& file);
// Rewrites the file from the collection behind a safety copy, always, changed or not. A modified
// customer table first takes a new stamp (StampNow of today); due lists keep theirs. The save's
// status (persistence::RecordFile::Save); after a failure the collection stays to be saved.
persistence::Status SaveCollection(RecordCollection& coll, CustomerFile& file,
                                   const dates::Today& today);
// Stamp := stamp, rewrite the file's header; a customer table is then Modified. Fails as
// CustomerFile::NewHeader.
persistence::Status SetStamp(RecordCollection& coll, CustomerFile& file, const ChangeStamp& stamp);

// Saves the customer table (with_table) and then the due lists of the given parts, as one step
// that an ending signal waits for. The lists depend on the customer file, so it goes first; and
// unless the customer table takes a new stamp (which makes the next start check anyway), the
// customer file carries a pending stamp (PendingStamp) from before the first list is written
// until after the last one and last_step (when given) are complete. A program ended anywhere in
// between therefore leaves a customer file whose stamp no list has, and the next start checks
// instead of showing lists of which some are old; with a last_step (the check's record) that
// holds until the last step is done, through any save in between (Database::check_unrecorded).
// A clean run leaves the files as the plain saves in the same order do. on_failure is what the
// files do when their new contents cannot be built: with kGiveBack the saves end at the first
// such file and its kGivenBack is returned (the collections not saved stay to be saved); a
// caller may try again. A failed save ends the saves at once and is returned.
persistence::Status SaveDependentParts(
    Database& db, bool with_table, std::span<const DatabasePart> lists, const dates::Today& today,
    const std::function<void()>& last_step = {},
    persistence::FailedRebuild on_failure = persistence::FailedRebuild::kStop);

// Whether a save of the collection has anything to write: it changed since the load or the
// last save, or its file is not whole (a failure, a length that is no whole number of records,
// records that the load dropped).
bool FileLagsBehind(const RecordCollection& coll, CustomerFile& file);

// The stamp a customer file carries while its lists are saved: its ticks turned over, which no
// clock gives (they count up from 0), so that it differs from every list's stamp.
ChangeStamp PendingStamp(const ChangeStamp& stamp);
// The stamp of a customer file as its collection keeps it: a pending one turned back.
ChangeStamp SettledStamp(const ChangeStamp& stamp);

// The stamp of this moment: today's DayNumber and the ticks of its program clock.
ChangeStamp StampNow(const dates::Today& today);

}  // namespace customers

#endif  // FRISTWARTE_CUSTOMERS_CUSTOMER_FILES_H_
