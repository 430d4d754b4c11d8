#include "customers/customer_files.h"

#include <cstring>
#include <vector>

#include "dates/today.h"
#include "divers/clock.h"
#include "divers/little_endian.h"
#include "divers/program_files.h"
#include "persistence/file_access.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/file_lock.h"
#include "platform/io_error.h"
#include "platform/process.h"
#include "platform/signal_hold.h"

namespace customers {
namespace {

struct PartInfo {
  std::string_view extension;
  std::string_view header;
  persistence::ReadOnlyFile read_only;
};

// A row's position is its part number: the order must match the part constants used in
// Database::Collection, or a list would be read from another list's file.
constexpr PartInfo kParts[kDatabaseParts] = {
    {"KDB", "Kundendatenbank V1", persistence::ReadOnlyFile::kKeep},
    {"KMT", "KundenMahnTermine V1", persistence::ReadOnlyFile::kRefuse},
    {"KET", "KundenErinnerungsTermine V1", persistence::ReadOnlyFile::kRefuse},
    {"KHT", "KundenHinweisTermine V1", persistence::ReadOnlyFile::kRefuse},
};

}  // namespace

std::string EncodeStamp(const ChangeStamp& stamp) {
  uint8_t bytes[kStampSize];
  divers::PutI32(bytes, stamp.day);
  divers::PutI32(bytes + 4, stamp.ticks);
  return std::string(reinterpret_cast<const char*>(bytes), kStampSize);
}

ChangeStamp DecodeStamp(std::string_view bytes) {
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  return {divers::GetI32(data), divers::GetI32(data + 4)};
}

persistence::Status CustomerFile::NewHeader(const ChangeStamp& stamp) {
  if (!is_open()) {
    const persistence::Status status = FNew();
    if (!status.ok()) return status;
  }
  set_stamp(stamp);
  if (SeekByte(0) != 0) {
    console().WriteLine("K NewHeader-Fehler");
    ClearIntact();
  }
  // The file is open: neither has to open it, which alone could fail them.
  WriteHeader();
  FSeek(1);
  return persistence::Status::Ok();
}

persistence::Status CustomerFile::CommitHeader(const ChangeStamp& stamp) {
  const persistence::Status status = NewHeader(stamp);
  if (!status.ok()) return status;
  if (SyncData() != 0) {
    console().WriteLine("K NewHeader-Fehler");
    ClearIntact();
  }
  return status;
}

RecordCollection& Database::Collection(DatabasePart part) {
  switch (part) {
    case kCustomerPart:
      return customer_table;
    case kDunningPart:
      return dunning_list;
    case kReminderPart:
      return reminder_list;
    default:
      return notice_list;
  }
}

std::string_view PartExtension(DatabasePart part) { return kParts[part].extension; }
std::string_view PartHeaderText(DatabasePart part) { return kParts[part].header; }

std::string LockFileName(const divers::ProgramFiles& files, const divers::Text& database_name) {
  return files.BuildFileName(database_name.view(), "LCK");
}

ChangeStamp StampNow(const dates::Today& today) {
  return {today.Number(), today.clock().TicksNow()};
}

void UnlockDatabase(platform::DatabaseLocker& locks, const divers::ProgramFiles& files,
                    const divers::Text& database_name) {
  locks.Release(LockFileName(files, database_name));
}

persistence::Status OpenDatabase(Database& db, const platform::Host& host,
                                 const divers::ProgramFiles& files, const dates::Today& today,
                                 const divers::Text& database_name, ListLoading lists) {
  platform::DatabaseLocker& locks = *host.locks;
  // An open database is closed first, its lock kept until the new one is had: reopened, the
  // same database is never unlocked in between.
  const std::string open_lock = db.open ? db.lock_file : std::string();
  if (db.open) {
    const persistence::Status closed = CloseDatabase(db, DatabaseLock::kKeep);
    if (closed.failed()) return closed;
  }
  const std::string customer_file = files.BuildFileName(database_name.view(), kParts[0].extension);
  const std::string lock_file = LockFileName(files, database_name);
  int error = 0;
  const platform::LockResult locked = locks.Acquire(lock_file, &error);
  if (locked != platform::LockResult::kLocked) {
    // Nothing of the database was touched.
    if (locked == platform::LockResult::kBusy) {
      return persistence::Status::Failure(persistence::Status::Kind::kDatabaseBusy,
                                          customer_file);
    }
    return persistence::Status::Failure(persistence::Status::Kind::kLockFailed, customer_file,
                                        lock_file, error);
  }
  if (!open_lock.empty() && open_lock != lock_file) locks.Release(open_lock);
  db.open = true;
  db.locks = &locks;
  db.lock_file = lock_file;
  db.today = &today;
  db.check_unrecorded = false;

  const ChangeStamp initial = StampNow(today);
  db.lists_pending = lists == ListLoading::kDeferred;
  int opened = 0;
  for (const DatabasePart part : kAllParts) {
    CustomerFile& file = db.File(part);
    RecordCollection& coll = db.Collection(part);
    file.SetStampedHeader(kParts[part].header);
    file.set_stamp(initial);
    db.bound[part] = true;
    const persistence::Status status =
        file.Init(*host.files, *host.console,
                  files.BuildFileName(database_name.view(), kParts[part].extension),
                  CustomerRecord::kSize, kParts[part].read_only);
    // A file that is refused (a due list that is read-only) or cannot be read must not leave
    // the customer file writable: the files opened so far are ended as at every other end. The
    // file that failed is left as it is, and so is the lock: the database counts as closed.
    const auto fail = [&](const persistence::Status& failure) {
      for (int before = 0; before < opened; ++before) db.files[before].Done();
      db.bound.fill(false);
      db.open = false;
      db.lists_pending = false;
      db.today = nullptr;
      return failure;
    };
    if (!status.ok()) return fail(status);
    opened = part + 1;
    coll.FreeAll();
    coll.set_modified(false);
    // Every collection starts from its file's stamp, so that a list saved without a check in
    // between keeps the stamp its file had. A customer file left with a pending stamp keeps it
    // (its lists differ from it, so the start checks), while its table has the stamp itself.
    coll.set_stamp(part == kCustomerPart ? SettledStamp(file.stamp()) : file.stamp());
    if (part != kCustomerPart && db.lists_pending) continue;
    coll.Reserve((file.FSize() / 10) * 10 + 10);
    const persistence::Status loaded = LoadCollection(coll, file);
    if (!loaded.ok()) return fail(loaded);
  }
  return persistence::Status::Ok();
}

persistence::Status LoadPendingLists(Database& db) {
  if (!db.open || !db.lists_pending) return persistence::Status::Ok();
  db.lists_pending = false;
  for (const DatabasePart part : kListParts) {
    RecordCollection& coll = db.Collection(part);
    CustomerFile& file = db.File(part);
    coll.Reserve((file.FSize() / 10) * 10 + 10);
    const persistence::Status status = LoadCollection(coll, file);
    if (!status.ok()) return status;
  }
  return persistence::Status::Ok();
}

// Makes a later LoadPendingLists do nothing, for lists that need not be read from their files.
void DropPendingLists(Database& db) { db.lists_pending = false; }

persistence::Status CloseDatabase(Database& db, DatabaseLock lock) {
  if (db.open) {
    std::vector<DatabasePart> lists;
    for (const DatabasePart part : kListParts) {
      if (db.bound[part] && db.Collection(part).needs_saving()) lists.push_back(part);
    }
    const bool table = db.bound[kCustomerPart] && db.customer_table.needs_saving();
    if (table || !lists.empty()) {
      // A failed save leaves the database open as it is: the work ends with it.
      const persistence::Status saved = SaveDependentParts(db, table, lists, *db.today);
      if (saved.failed()) return saved;
    }
    for (const DatabasePart part : kAllParts) {
      if (!db.bound[part]) continue;
      RecordCollection& coll = db.Collection(part);
      coll.set_modified(false);
      coll.set_unsaved(false);
      db.File(part).Done();
      db.bound[part] = false;
    }
    // The lists first: they may still refer to the table's records.
    for (int part = kDatabaseParts - 1; part >= 0; --part) db.Collection(kAllParts[part]).FreeAll();
    db.open = false;
    db.lists_pending = false;
    db.today = nullptr;
  }
  if (lock == DatabaseLock::kRelease && db.locks != nullptr) {
    db.locks->Release(db.lock_file);
    db.locks = nullptr;
    db.lock_file.clear();
  }
  return persistence::Status::Ok();
}

persistence::Status LoadCollection(RecordCollection& coll, CustomerFile& file) {
  coll.BeginLoad(file.FSize());
  const persistence::Status status = file.FRead_Coll(coll);
  coll.EndLoad();
  coll.set_modified(false);
  coll.set_unsaved(false);
  return status;
}

namespace {

// SaveCollection, the file written with on_disk instead of the collection's stamp, and what the
// file does when its new contents cannot be built.
persistence::Status WriteCollection(RecordCollection& coll, CustomerFile& file,
                                    const dates::Today& today, const ChangeStamp* on_disk,
                                    persistence::FailedRebuild on_failure) {
  if (coll.modified() && !coll.is_due_list()) coll.set_stamp(StampNow(today));
  const ChangeStamp old_stamp = file.stamp();
  // The new contents carry the new stamp from the start: a file with changed records must never
  // stand on disk under its old stamp, which would hide the change from the next start.
  file.set_stamp(on_disk != nullptr ? *on_disk : coll.stamp());
  const persistence::Status status = file.Save(coll, on_failure);
  if (status.given_back()) {
    // The file kept its old contents, and the collection is still to be saved.
    file.set_stamp(old_stamp);
    return status;
  }
  if (status.ok()) {
    coll.set_modified(false);
    coll.set_unsaved(false);
  }
  return status;
}

}  // namespace

persistence::Status SaveCollection(RecordCollection& coll, CustomerFile& file,
                                   const dates::Today& today) {
  return WriteCollection(coll, file, today, nullptr, persistence::FailedRebuild::kStop);
}

bool FileLagsBehind(const RecordCollection& coll, CustomerFile& file) {
  return coll.needs_saving() || !file.intact() || !file.whole_records() ||
         file.FSize() != coll.ItemCount();
}

ChangeStamp PendingStamp(const ChangeStamp& stamp) { return {stamp.day, ~stamp.ticks}; }

ChangeStamp SettledStamp(const ChangeStamp& stamp) {
  return stamp.ticks < 0 ? PendingStamp(stamp) : stamp;
}

persistence::Status SaveDependentParts(Database& db, bool with_table,
                                       std::span<const DatabasePart> lists,
                                       const dates::Today& today,
                                       const std::function<void()>& last_step,
                                       persistence::FailedRebuild on_failure) {
  // An ending signal waits until the files agree again; the orderly end saves the rest.
  platform::SignalHold hold;
  RecordCollection& table = db.customer_table;
  CustomerFile& file = db.File(kCustomerPart);
  // A new stamp of the table differs from every list's already. The customer file of a database
  // whose opening stopped half way is not there to carry a pending stamp.
  const bool pending = (!lists.empty() || db.check_unrecorded) &&
                       !(with_table && table.modified()) && db.bound[kCustomerPart];
  if (last_step) db.check_unrecorded = true;
  const ChangeStamp mark = PendingStamp(table.stamp());
  if (with_table) {
    // Nothing follows a customer file that kept its old contents: the lists match it still.
    const persistence::Status status =
        WriteCollection(table, file, today, pending ? &mark : nullptr, on_failure);
    if (!status.ok()) return status;
  } else if (pending) {
    const persistence::Status status = file.CommitHeader(mark);
    if (!status.ok()) return status;
  }
  for (const DatabasePart part : lists) {
    // A list that kept its old contents leaves the pending stamp in place: the files may not
    // agree until a save of all of them is complete.
    const persistence::Status status =
        WriteCollection(db.Collection(part), db.File(part), today, nullptr, on_failure);
    if (!status.ok()) return status;
  }
  if (last_step) {
    last_step();
    db.check_unrecorded = false;
  }
  // Written in place: should it not reach the disk, the pending stamp makes the next start
  // check, which is all it costs.
  if (pending && !db.check_unrecorded) return file.NewHeader(table.stamp());
  return persistence::Status::Ok();
}

persistence::Status SetStamp(RecordCollection& coll, CustomerFile& file,
                             const ChangeStamp& stamp) {
  coll.set_stamp(stamp);
  const persistence::Status status = file.NewHeader(stamp);
  if (!coll.is_due_list()) coll.set_modified(true);
  return status;
}

}  // namespace customers
