#include "customers/customer_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <vector>

#include "divers/clock.h"
#include "persistence/file_access.h"
#include "platform/cp437.h"
#include "testing/test_database.h"

namespace customers {
namespace {

ChangeStamp StampOf(const std::string& file, DatabasePart part) {
  const size_t at = PartHeaderText(part).size() + 1;
  const auto* p = reinterpret_cast<const uint8_t*>(file.data() + at);
  return {divers::GetI32(p), divers::GetI32(p + 4)};
}

TEST(CustomerFiles, NewDatabaseGetsFourHeaderOnlyFilesWithOneStamp) {
  TestDatabase db;
  db.Open();
  const size_t kSizes[] = {27, 29, 36, 32};
  const ChangeStamp expected = StampNow(db.today);
  for (const DatabasePart part : kAllParts) {
    const std::optional<std::string> file = db.fs.File(TestDatabase::Path(part));
    ASSERT_TRUE(file.has_value()) << part;
    EXPECT_EQ(file->size(), kSizes[part]);
    EXPECT_EQ(file->substr(0, PartHeaderText(part).size()), PartHeaderText(part));
    EXPECT_EQ((*file)[PartHeaderText(part).size()], '\x1A');
    EXPECT_EQ(StampOf(*file, part), expected) << part;
    EXPECT_EQ(db.File(part).stamp(), expected);
  }
  EXPECT_EQ(db.locker.held(), std::vector<std::string>{"/fw/KUNDEN.LCK"});
  CloseDatabase(db.database);
  // Only the customer file is left read-only between runs.
  EXPECT_EQ(db.fs.Mode(TestDatabase::Path(kCustomerPart)) & 0222, 0u);
  EXPECT_NE(db.fs.Mode(TestDatabase::Path(kDunningPart)) & 0200, 0u);
  EXPECT_TRUE(db.locker.held().empty());
}

TEST(CustomerFiles, DuplicateNamesOnLoadKeepTheFirstAndTheNextSaveDropsTheOther) {
  TestDatabase db;
  CustomerRecord first = MakeRecord("Becker", 5);
  first.SetComment(Comment("first"));
  CustomerRecord second = MakeRecord("BECKER", 6);
  const ChangeStamp old_stamp{700000, 1234};
  db.fs.SetFile(
      TestDatabase::Path(kCustomerPart),
      FileImage(kCustomerPart, old_stamp, {MakeRecord("Zoe"), first, second, MakeRecord("Abel")}));
  db.Open();
  EXPECT_EQ(Names(db.CustomerTable()), (std::vector<std::string>{"Abel", "Becker", "Zoe"}));
  EXPECT_EQ(db.CustomerTable().At(1).GetComment().str(), "first");
  EXPECT_FALSE(db.CustomerTable().modified());
  EXPECT_EQ(db.CustomerTable().stamp(), old_stamp);
  SaveCollection(db.CustomerTable(), db.File(kCustomerPart), db.today);
  // An unchanged table is rewritten in its order and keeps its stamp.
  EXPECT_EQ(*db.fs.File(TestDatabase::Path(kCustomerPart)),
            FileImage(kCustomerPart, old_stamp, {MakeRecord("Abel"), first, MakeRecord("Zoe")}));
}

// A large customer file is read straight into the table in one large transfer. A transfer that
// fails is repeated a block at a time: a passing fault costs nothing; a lasting one is reported
// as any failed read.
TEST(CustomerFiles, ALargeFileLoadsInLargeTransfersAndAFailedOneIsRepeatedInBlocks) {
  std::vector<CustomerRecord> records;
  char name[16];
  for (int i = 0; i < 13000; ++i) {
    std::snprintf(name, sizeof name, "Kunde %05d", i);
    records.push_back(MakeRecord(name, i % 50));
  }
  const std::string image = FileImage(kCustomerPart, {5, 5}, records);
  std::vector<int64_t> bulk_reads;  // the operation numbers of the large reads
  {
    TestDatabase db;
    db.fs.SetFile(TestDatabase::Path(kCustomerPart), image);
    db.fs.ResetCounter();
    db.Open();
    ASSERT_EQ(db.CustomerTable().ItemCount(), 13000);
    for (int32_t i = 0; i < 13000; ++i) {
      ASSERT_EQ(db.CustomerTable().At(i).bytes, records[i].bytes) << i;
    }
    for (size_t k = 0; k < db.fs.log().size(); ++k) {
      if (db.fs.log()[k].rfind("Read ", 0) == 0 && db.fs.log()[k].size() > 9) {
        bulk_reads.push_back(static_cast<int64_t>(k) + 1);
      }
    }
    EXPECT_TRUE(db.console.text().empty()) << db.console.text();
  }
  ASSERT_EQ(bulk_reads.size(), 1u);  // all 13000 records in one transfer
  for (size_t k = 0; k < bulk_reads.size(); ++k) {
    for (const fwtest::FaultDuration duration :
         {fwtest::FaultDuration::kOnce, fwtest::FaultDuration::kFromThenOn}) {
      SCOPED_TRACE(k);
      const bool lasting = duration == fwtest::FaultDuration::kFromThenOn;
      SCOPED_TRACE(lasting ? "lasting" : "passing");
      TestDatabase db;
      db.fs.SetFile(TestDatabase::Path(kCustomerPart), image);
      db.fs.ResetCounter();
      db.fs.FailAt(bulk_reads[k], EIO, fwtest::FaultKind::kError, duration);
      // A lasting fault stops the program at the next file it opens, after the table's load.
      db.catcher.Run([&] { db.Open(); });
      const int32_t kept = lasting ? 0 : 13000;
      ASSERT_EQ(db.CustomerTable().ItemCount(), kept);
      for (int32_t i = 0; i < kept; ++i) {
        ASSERT_EQ(db.CustomerTable().At(i).bytes, records[i].bytes);
      }
      const std::vector<std::string> report = {
          "FRead_Coll-Fehler IOResult=162",
          platform::Cp("Ursache: Ein-/Ausgabefehler des Datenträgers"),
          "FRead_Coll-Fehler in Datenmenge"};
      if (lasting) {
        std::vector<std::string> lines = db.console.Lines();
        lines.resize(std::min<size_t>(lines.size(), 3));  // the stop that follows is not ours
        EXPECT_EQ(lines, report);
      } else {
        EXPECT_TRUE(db.console.text().empty()) << db.console.text();
      }
    }
  }
}

// Customers in name order, more than two blocks of a large save.
std::vector<CustomerRecord> ThirteenThousandCustomers() {
  std::vector<CustomerRecord> records;
  char name[16];
  for (int i = 0; i < 13000; ++i) {
    std::snprintf(name, sizeof name, "Kunde %05d", i);
    records.push_back(MakeRecord(name, 100 + i));
  }
  return records;
}

void LoadTable(RecordCollection& table, const std::vector<CustomerRecord>& records) {
  table.BeginLoad(static_cast<int32_t>(records.size()));
  for (const CustomerRecord& r : records) table.InsertRecord(r.bytes);
  table.EndLoad();
}

// A save writes a table from where its records stand and a list that refers to the table's
// records by copying them: the same bytes in the same blocks either way, and a short block is
// reported without touching the file.
TEST(CustomerFiles, ATableAndAListReferringToItAreWrittenInTheSameBlocks) {
  const std::vector<CustomerRecord> records = ThirteenThousandCustomers();
  // The sizes of the writes of whole blocks, and the operation number of the second one.
  int64_t second_block = 0;
  auto writes = [&second_block](const fwtest::MemFileSystem& fs) {
    std::vector<std::string> sizes;
    for (size_t k = 0; k < fs.log().size(); ++k) {
      if (fs.log()[k].rfind("Write ", 0) == 0 && fs.log()[k].size() > 10) {
        sizes.push_back(fs.log()[k].substr(6));
        if (sizes.size() == 2) second_block = static_cast<int64_t>(k) + 1;
      }
    }
    return sizes;
  };
  for (const bool short_block : {false, true}) {
    SCOPED_TRACE(short_block ? "a short block" : "all written");
    TestDatabase db;
    db.Open();
    RecordCollection& table = db.CustomerTable();
    LoadTable(table, records);
    std::vector<int32_t> members;
    std::vector<CustomerRecord> listed;
    for (int32_t i = 0; i < 13000; i += 2) {
      members.push_back(i);
      listed.push_back(records[static_cast<size_t>(i)]);
    }
    db.DunningList().ReferTo(table, members);
    listed[7].SetComment(Comment("own copy"));
    db.DunningList().Overwrite(7, listed[7]);
    ASSERT_TRUE(db.DunningList().refers());
    const std::string empty_table = *db.fs.File(TestDatabase::Path(kCustomerPart));
    table.set_modified(true);
    db.fs.ResetCounter();
    if (short_block) db.fs.FailAt(second_block, 0, fwtest::FaultKind::kShort);
    db.catcher.Run([&] { SaveCollection(table, db.File(kCustomerPart), db.today); });
    if (short_block) {
      EXPECT_EQ(db.console.Lines().at(0), "FWrite_Coll-Fehler in Datenmenge");
      EXPECT_EQ(*db.fs.File(TestDatabase::Path(kCustomerPart)), empty_table);
      // The program has stopped: nothing is saved at the close.
      table.set_modified(false);
      db.DunningList().set_modified(false);
      continue;
    }
    SaveCollection(db.DunningList(), db.File(kDunningPart), db.today);
    EXPECT_EQ(*db.fs.File(TestDatabase::Path(kCustomerPart)),
              FileImage(kCustomerPart, table.stamp(), records));
    EXPECT_EQ(*db.fs.File(TestDatabase::Path(kDunningPart)),
              FileImage(kDunningPart, db.DunningList().stamp(), listed));
    // 5991 records of a megabyte at most per block.
    EXPECT_EQ(writes(db.fs),
              (std::vector<std::string>{"1048425", "1048425", "178150", "1048425", "89075"}));
    EXPECT_TRUE(db.console.text().empty()) << db.console.text();
  }
}

// A list that copies the table's records gathers each block beside the write of the one
// before; a block that fails stops the save there, whatever the gathering has done ahead, and
// the list's file keeps its old contents.
TEST(CustomerFiles, AListWhoseBlockFailsStopsThereAndKeepsItsFile) {
  const std::vector<CustomerRecord> records = ThirteenThousandCustomers();
  struct {
    int block;  // the failing write among the list's whole blocks, from 1
    fwtest::FaultKind kind;
    const char* line;
  } const kCases[] = {
      {1, fwtest::FaultKind::kError, "FWrite_Coll-Fehler IOResult=101"},
      {2, fwtest::FaultKind::kShort, "FWrite_Coll-Fehler in Datenmenge"},
      {3, fwtest::FaultKind::kError, "FWrite_Coll-Fehler IOResult=101"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.block);
    TestDatabase db;
    db.Open();
    RecordCollection& table = db.CustomerTable();
    LoadTable(table, records);
    std::vector<int32_t> members(13000);
    for (int32_t i = 0; i < 13000; ++i) members[static_cast<size_t>(i)] = 12999 - i;
    db.DunningList().ReferTo(table, members);
    const std::string old_list = *db.fs.File(TestDatabase::Path(kDunningPart));
    // A dry run counts the operations up to the failing block.
    db.fs.ResetCounter();
    SaveCollection(db.DunningList(), db.File(kDunningPart), db.today);
    int64_t failing = 0;
    int blocks = 0;
    for (size_t k = 0; k < db.fs.log().size() && failing == 0; ++k) {
      if (db.fs.log()[k].rfind("Write ", 0) == 0 && db.fs.log()[k].size() > 10 &&
          ++blocks == c.block) {
        failing = static_cast<int64_t>(k) + 1;
      }
    }
    ASSERT_NE(failing, 0);
    db.fs.SetFile(TestDatabase::Path(kDunningPart), old_list);
    db.DunningList().set_modified(true);
    db.fs.ResetCounter();
    db.fs.FailAt(failing, ENOSPC, c.kind);
    db.catcher.Run([&] { SaveCollection(db.DunningList(), db.File(kDunningPart), db.today); });
    EXPECT_EQ(db.console.Lines().at(0), c.line);
    EXPECT_EQ(*db.fs.File(TestDatabase::Path(kDunningPart)), old_list);
    int written_after = 0;
    for (size_t k = static_cast<size_t>(failing); k < db.fs.log().size(); ++k) {
      if (db.fs.log()[k].rfind("Write ", 0) == 0 && db.fs.log()[k].size() > 10) ++written_after;
    }
    EXPECT_EQ(written_after, 0);
    // The program has stopped: nothing is saved at the close.
    table.set_modified(false);
    db.DunningList().set_modified(false);
  }
}

TEST(CustomerFiles, SavingAChangedTableStampsItWithNow) {
  TestDatabase db;
  db.clock_.Set(1994, 3, 7, 1, 0, 0);  // one hour after midnight
  db.today.Refresh();
  db.Open();
  db.CustomerTable().InsertCopy(MakeRecord("Neu"));
  SaveCollection(db.CustomerTable(), db.File(kCustomerPart), db.today);
  const ChangeStamp want{db.today.Number(), db.program_clock.TicksNow()};
  EXPECT_EQ(want.ticks, 65543);  // 3600 s at 18.2064893 ticks per second
  EXPECT_EQ(StampOf(*db.fs.File(TestDatabase::Path(kCustomerPart)), kCustomerPart), want);
  EXPECT_FALSE(db.CustomerTable().modified());
  // Due lists keep their stamp even when changed.
  db.DunningList().InsertCopy(MakeRecord("Neu", 1));
  const ChangeStamp list_stamp = db.DunningList().stamp();
  db.clock_.Set(1994, 3, 7, 2, 0, 0);
  SaveCollection(db.DunningList(), db.File(kDunningPart), db.today);
  EXPECT_EQ(StampOf(*db.fs.File(TestDatabase::Path(kDunningPart)), kDunningPart), list_stamp);
}

TEST(CustomerFiles, CloseSavesOnlyModifiedCollections) {
  TestDatabase db;
  db.Open();
  db.NoticeList().InsertCopy(MakeRecord("Hinz"));
  db.fs.ResetCounter();
  CloseDatabase(db.database);
  int renames = 0;
  int links = 0;
  for (const std::string& op : db.fs.log()) {
    if (op.rfind("Rename", 0) == 0) {
      ++renames;
      EXPECT_NE(op.find("HT~neu"), std::string::npos) << op;
    }
    if (op.rfind("Link", 0) == 0) {
      ++links;
      EXPECT_NE(op.find(".$HT"), std::string::npos) << op;
    }
  }
  EXPECT_EQ(links, 1);    // the safety copy of the notice file
  EXPECT_EQ(renames, 1);  // its new contents
  EXPECT_EQ(db.fs.File(TestDatabase::Path(kNoticePart))->size(), 32u + 175u);
}

// A deferred open reads the lists' headers and stamps but not their records; the records come
// with LoadPendingLists, once, and a close before that leaves the list files as they were.
TEST(CustomerFiles, DeferredListsWaitForTheirLoadAndAreNeverSavedUnread) {
  const ChangeStamp list_stamp{600000, 77};
  const std::string dunning =
      FileImage(kDunningPart, list_stamp, {MakeRecord("Zorn", 4), MakeRecord("Abt", 9)});
  for (bool load : {false, true}) {
    SCOPED_TRACE(load ? "loaded" : "closed unread");
    TestDatabase db;
    db.fs.SetFile(TestDatabase::Path(kCustomerPart),
                  FileImage(kCustomerPart, {700000, 1}, {MakeRecord("Kunz")}));
    db.fs.SetFile(TestDatabase::Path(kDunningPart), dunning);
    OpenDatabase(db.database, db.host(), db.files, db.today, divers::Text("KUNDEN"),
                 ListLoading::kDeferred);
    EXPECT_EQ(Names(db.CustomerTable()), std::vector<std::string>{"Kunz"});
    EXPECT_EQ(db.DunningList().ItemCount(), 0);
    EXPECT_EQ(db.DunningList().stamp(), list_stamp);
    EXPECT_EQ(db.File(kDunningPart).stamp(), list_stamp);
    EXPECT_FALSE(db.DunningList().modified());
    if (load) {
      LoadPendingLists(db.database);
      LoadPendingLists(db.database);  // nothing waits any more: no second copy of the records
      EXPECT_EQ(db.DunningList().ItemCount(), 2);
      EXPECT_FALSE(db.DunningList().modified());
    }
    CloseDatabase(db.database);
    EXPECT_EQ(*db.fs.File(TestDatabase::Path(kDunningPart)), dunning);
    EXPECT_EQ(db.console.text(), "");
  }
}

TEST(CustomerFiles, SetStampRewritesTheHeaderAndMarksTheTable) {
  TestDatabase db;
  db.Open();
  SetStamp(db.ReminderList(), db.File(kReminderPart), {5, 6});
  EXPECT_FALSE(db.ReminderList().modified());
  EXPECT_EQ(StampOf(*db.fs.File(TestDatabase::Path(kReminderPart)), kReminderPart),
            (ChangeStamp{5, 6}));
  SetStamp(db.CustomerTable(), db.File(kCustomerPart), {7, 8});
  EXPECT_TRUE(db.CustomerTable().modified());
}

TEST(CustomerFiles, ASecondProgramOnTheDatabaseStopsBeforeTouchingAnything) {
  TestDatabase db;
  db.locker.SetBusy("/fw/KUNDEN.LCK");
  EXPECT_EQ(OpenDatabase(db.database, db.host(), db.files, db.today, divers::Text("KUNDEN")),
            persistence::Status::Failure(persistence::Status::Kind::kDatabaseBusy,
                                         "/fw/KUNDEN.KDB"));
  EXPECT_FALSE(db.database.open);
  EXPECT_TRUE(db.fs.FileNames().empty());
  EXPECT_EQ(db.console.text(), "");
}

// A file that cannot be opened (a due list that is read-only) fails the opening: the customer
// file opened before it is left read-only as after any end, the database counts as closed, its
// lock stays for the close to give up, and the same database opens once the list is writable.
TEST(CustomerFiles, ARefusedFileFailsTheOpeningAndLeavesTheDatabaseClosed) {
  TestDatabase db;
  db.Open();
  CloseDatabase(db.database);
  db.fs.SetMode(TestDatabase::Path(kDunningPart), 0444);
  db.console.Clear();
  const persistence::Status opened =
      OpenDatabase(db.database, db.host(), db.files, db.today, divers::Text("KUNDEN"));
  EXPECT_EQ(opened, persistence::Status::Failure(persistence::Status::Kind::kReadOnly,
                                                 TestDatabase::Path(kDunningPart)));
  EXPECT_FALSE(db.database.open);
  EXPECT_EQ(db.fs.Mode(TestDatabase::Path(kCustomerPart)) & 0222, 0u);
  EXPECT_EQ(db.locker.held(), std::vector<std::string>{"/fw/KUNDEN.LCK"});
  EXPECT_EQ(db.console.text(), "");
  EXPECT_TRUE(CloseDatabase(db.database).ok());
  EXPECT_TRUE(db.locker.held().empty());

  db.fs.SetMode(TestDatabase::Path(kDunningPart), 0644);
  EXPECT_TRUE(
      OpenDatabase(db.database, db.host(), db.files, db.today, divers::Text("KUNDEN")).ok());
  EXPECT_TRUE(db.database.open);
}

// The DOS shell and a switch close the files but keep the lock: the same database opened again
// is never unlocked in between, an open database opened again under another name hands its lock
// on only once the new one is had, and the last close gives up what was kept.
TEST(CustomerFiles, AKeptLockCarriesOverToTheNextOpenAndTheLastCloseGivesItUp) {
  TestDatabase db;
  db.Open();
  db.CustomerTable().InsertCopy(MakeRecord("Abel"));
  CloseDatabase(db.database, DatabaseLock::kKeep);
  EXPECT_FALSE(db.database.open);
  EXPECT_EQ(db.fs.File(TestDatabase::Path(kCustomerPart))->size(), 27 + CustomerRecord::kSize);
  EXPECT_EQ(db.locker.held(), std::vector<std::string>{"/fw/KUNDEN.LCK"});
  db.Open();
  EXPECT_EQ(db.CustomerTable().ItemCount(), 1);
  db.Open("ANDERE");
  EXPECT_EQ(db.locker.events(),
            (std::vector<std::string>{"+/fw/KUNDEN.LCK", "+/fw/ANDERE.LCK", "-/fw/KUNDEN.LCK"}));
  CloseDatabase(db.database, DatabaseLock::kKeep);
  CloseDatabase(db.database);
  EXPECT_TRUE(db.locker.held().empty());
}

// A save writes the new contents once, the header with its stamp in one transfer, and nothing
// into the file once they have its name; the next open reads the stamp back.
TEST(CustomerFiles, ASaveWritesTheStampedHeaderOnceAndNothingAfterTheRename) {
  TestDatabase db;
  db.Open();
  db.CustomerTable().InsertCopy(MakeRecord("Abel"));
  db.fs.ResetCounter();
  ASSERT_TRUE(SaveCollection(db.CustomerTable(), db.File(kCustomerPart), db.today).ok());
  std::vector<std::string> writes;
  bool renamed = false;
  for (const std::string& op : db.fs.log()) {
    if (op == "Rename /fw/KUNDEN.KDB~neu /fw/KUNDEN.KDB") renamed = true;
    if (op.rfind("Write ", 0) == 0) {
      EXPECT_FALSE(renamed) << "a write after the rename";
      writes.push_back(op);
    }
  }
  EXPECT_TRUE(renamed);
  EXPECT_EQ(writes, (std::vector<std::string>{
                        "Write 27", "Write " + std::to_string(CustomerRecord::kSize)}));
  const ChangeStamp stamp = db.File(kCustomerPart).stamp();
  CloseDatabase(db.database);
  TestDatabase again;
  again.fs.SetFile(TestDatabase::Path(kCustomerPart),
                   *db.fs.File(TestDatabase::Path(kCustomerPart)));
  again.Open();
  EXPECT_EQ(again.File(kCustomerPart).stamp(), stamp);
  EXPECT_EQ(again.CustomerTable().ItemCount(), 1);
}

TEST(CustomerFiles, AStampThatCannotBeReadIsReported) {
  TestDatabase db;
  // A customer file cut inside its stamp.
  db.fs.SetFile(TestDatabase::Path(kCustomerPart),
                FileImage(kCustomerPart, {1, 2}, {}).substr(0, 22));
  db.Open();
  EXPECT_NE(db.console.text().find("K ReadHeader-Fehler"), std::string::npos);
  EXPECT_FALSE(db.File(kCustomerPart).intact());
}

}  // namespace
}  // namespace customers
