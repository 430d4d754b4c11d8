// The customer file and the lists that depend on it, saved one after the other: every edit
// reaches the customer file, and a program stopped at any file operation of the saves (the disk
// gone from then on, or the power cut) leaves files that the next start either finds matching a
// fresh check or checks.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "customers/customer_files.h"
#include "testing/mem_file_system.h"
#include "testing/test_database.h"

namespace customers {
namespace {

constexpr dates::DayNumber kDay = 728370;  // 7 March 1994, the test database's today
const ChangeStamp kStamp{728300, 5000};

// Dunning notices (Adler, Berg), a reminder (Dorn) and a notice (Ernst), the lists those of the
// customer file's check.
void PutCheckedDatabase(fwtest::MemFileSystem& fs) {
  const std::vector<CustomerRecord> table = {
      MakeRecord("Adler", kDay - 10), MakeRecord("Berg", kDay - 5), MakeRecord("Dorn", kDay + 2),
      MakeRecord("Ernst", 0, kUnscheduled, kDay - 70), MakeRecord("Zahn", kDay + 40)};
  fs.SetFile(TestDatabase::Path(kCustomerPart), FileImage(kCustomerPart, kStamp, table));
  fs.SetFile(TestDatabase::Path(kDunningPart),
             FileImage(kDunningPart, kStamp, {table[1], table[0]}));
  fs.SetFile(TestDatabase::Path(kReminderPart), FileImage(kReminderPart, kStamp, {table[2]}));
  fs.SetFile(TestDatabase::Path(kNoticePart), FileImage(kNoticePart, kStamp, {table[3]}));
}

// Adler's new appointment: a year ahead (he leaves every list, and the customer file keeps its
// stamp) or in two days (a reminder, and a new stamp).
CustomerRecord Edited(dates::DayNumber next) {
  CustomerRecord r = MakeRecord("Adler", next);
  r.SetEditDate(kDay);
  return r;
}

void Edit(TestDatabase& db, dates::DayNumber next) {
  db.check.Reclassify(MakeRecord("Adler", kDay - 10), Edited(next), nullptr, nullptr);
}

// The dunning window closed, then the end of the program.
void CloseWindowAndEnd(TestDatabase& db) {
  const DatabasePart lists[] = {kDunningPart};
  fwtest::EndOnFailure(SaveDependentParts(db.database, true, lists, db.today), db.catcher);
  fwtest::EndOnFailure(CloseDatabase(db.database), db.catcher);
}

// The files of from, the safety copies deleted as their message asks, opened in a new program.
void OpenCopy(const fwtest::MemFileSystem& from, TestDatabase& to) {
  for (const std::string& name : from.FileNames()) {
    if (name.find('$') != std::string::npos) continue;
    to.fs.SetFile(name, *from.File(name));
  }
  to.Open();
}

// The stopped program is gone: nothing of it is saved any more.
void Abandon(TestDatabase& db) {
  for (const DatabasePart part : kAllParts) {
    db.database.Collection(part).set_modified(false);
    db.database.Collection(part).set_unsaved(false);
  }
}

struct Lists {
  std::vector<std::string> dunning, reminders, notices;
  bool operator==(const Lists&) const = default;
};
void PrintTo(const Lists& l, std::ostream* out) {
  *out << testing::PrintToString(l.dunning) << testing::PrintToString(l.reminders)
       << testing::PrintToString(l.notices);
}
Lists ListsOf(TestDatabase& db) {
  return {Names(db.DunningList()), Names(db.ReminderList()), Names(db.NoticeList())};
}

TEST(DependentSave, AnEditThatKeepsTheStampIsSavedAtTheEndWithoutAWindowClosed) {
  for (const dates::DayNumber next : {kDay + 365, kDay + 2}) {
    SCOPED_TRACE(next);
    TestDatabase db;
    PutCheckedDatabase(db.fs);
    db.Open();
    Edit(db, next);
    CloseDatabase(db.database);  // an ending signal with the window still open
    TestDatabase after;
    OpenCopy(db.fs, after);
    const int32_t i = after.CustomerTable().FindByName("Adler");
    ASSERT_GE(i, 0);
    EXPECT_EQ(after.CustomerTable().At(i).NextAppointment(), next);
    // Far ahead the stamp stays and the start does not check; it need not, the lists match.
    EXPECT_EQ(after.File(kCustomerPart).stamp() == kStamp, next == kDay + 365);
  }
}

TEST(DependentSave, AStopAtAnyOperationLeavesListsThatMatchOrACheck) {
  for (const dates::DayNumber next : {kDay + 365, kDay + 2}) {
    for (const bool power_cut : {false, true}) {
      SCOPED_TRACE(testing::Message() << next << (power_cut ? " power cut" : " disk gone"));
      // The operations of a run without a fault.
      int64_t operations = 0;
      {
        TestDatabase db;
        PutCheckedDatabase(db.fs);
        db.Open();
        Edit(db, next);
        db.fs.ResetCounter();
        CloseWindowAndEnd(db);
        operations = db.fs.operations();
      }
      ASSERT_GT(operations, 10);
      int checked = 0;
      for (int64_t n = 1; n <= operations; ++n) {
        SCOPED_TRACE(n);
        TestDatabase db;
        PutCheckedDatabase(db.fs);
        db.Open();
        Edit(db, next);
        db.fs.ResetCounter();
        db.fs.FailAt(n, EIO, fwtest::FaultKind::kError, fwtest::FaultDuration::kFromThenOn);
        db.catcher.Run([&] { CloseWindowAndEnd(db); });
        Abandon(db);
        db.fs.ClearFaults();
        if (power_cut) db.fs.PowerCut();
        TestDatabase after;
        OpenCopy(db.fs, after);
        if (after.check.CheckDue()) {
          ++checked;
          continue;
        }
        // No check: the lists must be those a fresh check of the customer file gives.
        TestDatabase fresh;
        fresh.fs.SetFile(TestDatabase::Path(kCustomerPart),
                         *after.fs.File(TestDatabase::Path(kCustomerPart)));
        fresh.Open();
        fresh.check.RunCheck();
        EXPECT_EQ(ListsOf(after), ListsOf(fresh));
      }
      EXPECT_GT(checked, 0);
    }
  }
}

TEST(DependentSave, ACheckStoppedAtAnyOperationLeavesListsThatMatchOrACheck) {
  // The check after longer deadlines: Zahn becomes a reminder, and Ernst is no notice any more.
  const auto open_with_longer_deadlines = [](TestDatabase& db) {
    PutCheckedDatabase(db.fs);
    db.Open();
    db.settings.timing.reminder_lead = 60;
    db.settings.timing.notice_deadline = 80;
    db.fs.ResetCounter();
  };
  int64_t operations = 0;
  {
    TestDatabase db;
    open_with_longer_deadlines(db);
    db.check.RunCheck();
    operations = db.fs.operations();
    ASSERT_EQ(Names(db.ReminderList()), (std::vector<std::string>{"Dorn", "Zahn"}));
  }
  // The disk gone from the failing operation on, or a failure once, after which the end of the
  // program (its exit handler) saves what is left.
  for (const bool end_saves : {false, true}) {
    for (int64_t n = 1; n <= operations; ++n) {
      SCOPED_TRACE(testing::Message() << n << (end_saves ? " once, then the end" : " disk gone"));
      TestDatabase db;
      open_with_longer_deadlines(db);
      db.fs.FailAt(n, EIO, fwtest::FaultKind::kError,
                   end_saves ? fwtest::FaultDuration::kOnce : fwtest::FaultDuration::kFromThenOn);
      db.catcher.Run([&] { fwtest::EndOnFailure(db.check.RunCheck(), db.catcher); });
      if (end_saves) {
        db.fs.ClearFaults();
        db.catcher.Run([&] { CloseDatabase(db.database); });
      }
      Abandon(db);
      db.fs.ClearFaults();
      // The timing the lists were built with is saved by the check's record, here counted.
      const bool recorded = db.settings.checks > 0;
      TestDatabase after;
      OpenCopy(db.fs, after);
      if (after.check.CheckDue()) continue;
      const Lists have = ListsOf(after);
      // Without a check the lists are all old, or all new and the check recorded.
      const Lists old = {{"Adler", "Berg"}, {"Dorn"}, {"Ernst"}};
      const Lists checked = {{"Adler", "Berg"}, {"Dorn", "Zahn"}, {}};
      EXPECT_TRUE(have == old || (have == checked && recorded))
          << testing::PrintToString(have) << (recorded ? " recorded" : " not recorded");
    }
  }
}

}  // namespace
}  // namespace customers
