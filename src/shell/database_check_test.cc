#include "shell/database_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "customers/customer_files.h"
#include "testing/scripted_dialog_host.h"
#include "testing/test_database.h"

namespace shell {
namespace {

using customers::MakeRecord;
using customers::TestDatabase;

constexpr dates::DayNumber kDay = 728370;  // 7 March 1994, the test database's today
const customers::ChangeStamp kStamp{728300, 5000};

// Adler and Berg are dunning notices, the lists those of the customer file's check.
void PutCheckedDatabase(TestDatabase& db) {
  const std::vector<customers::CustomerRecord> table = {
      MakeRecord("Adler", kDay - 10), MakeRecord("Berg", kDay - 5), MakeRecord("Zahn", kDay + 40)};
  using customers::FileImage;
  db.fs.SetFile(TestDatabase::Path(customers::kCustomerPart),
                FileImage(customers::kCustomerPart, kStamp, table));
  db.fs.SetFile(TestDatabase::Path(customers::kDunningPart),
                FileImage(customers::kDunningPart, kStamp, {table[1], table[0]}));
  db.fs.SetFile(TestDatabase::Path(customers::kReminderPart),
                FileImage(customers::kReminderPart, kStamp, {}));
  db.fs.SetFile(TestDatabase::Path(customers::kNoticePart),
                FileImage(customers::kNoticePart, kStamp, {}));
  db.Open();
}

// The files that a rename gave new contents, in the order of the renames.
std::vector<std::string> Replaced(const fwtest::MemFileSystem& fs) {
  std::vector<std::string> names;
  for (const std::string& entry : fs.log()) {
    if (entry.rfind("Rename ", 0) != 0) continue;
    names.push_back(entry.substr(entry.rfind(' ') + 1));
  }
  return names;
}

TEST(DatabaseCheck, AWindowClosedWithoutAChangeWritesNothing) {
  TestDatabase db;
  PutCheckedDatabase(db);
  fwtest::ScriptedDialogHost host;  // a save that goes well asks nothing
  DatabaseCheck check(host, db.check, db.database, db.today, customers::kDunningPart, db.console,
                      db.catcher);
  const std::string before = *db.fs.File(TestDatabase::Path(customers::kCustomerPart));
  db.fs.ResetCounter();
  check.SaveList(db.DunningList());
  for (const std::string& entry : db.fs.log()) {
    EXPECT_EQ(entry.rfind("Write", 0), std::string::npos) << entry;
  }
  EXPECT_EQ(*db.fs.File(TestDatabase::Path(customers::kCustomerPart)), before);
}

TEST(DatabaseCheck, AnEditIsWrittenIntoTheCustomerFileBeforeTheList) {
  // A year ahead the customer file keeps its stamp; in two days it takes a new one.
  for (const dates::DayNumber next : {kDay + 365, kDay + 2}) {
    SCOPED_TRACE(next);
    TestDatabase db;
    PutCheckedDatabase(db);
    fwtest::ScriptedDialogHost host;
    DatabaseCheck check(host, db.check, db.database, db.today, customers::kDunningPart,
                        db.console, db.catcher);
    customers::CustomerRecord edited = MakeRecord("Adler", next);
    edited.SetEditDate(kDay);
    check.Reclassify(MakeRecord("Adler", kDay - 10), edited, nullptr, nullptr);
    db.fs.ResetCounter();
    check.SaveList(db.DunningList());
    EXPECT_EQ(Replaced(db.fs),
              (std::vector<std::string>{TestDatabase::Path(customers::kCustomerPart),
                                        TestDatabase::Path(customers::kDunningPart)}));
    customers::CloseDatabase(db.database);
    TestDatabase after;
    for (const std::string& name : db.fs.FileNames()) after.fs.SetFile(name, *db.fs.File(name));
    after.Open();
    const int32_t i = after.CustomerTable().FindByName("Adler");
    ASSERT_GE(i, 0);
    EXPECT_EQ(after.CustomerTable().At(i).NextAppointment(), next);
    EXPECT_EQ(customers::Names(after.DunningList()), std::vector<std::string>{"Berg"});
    // The customer file ends with its own stamp, never the one it carries while lists follow.
    EXPECT_EQ(after.File(customers::kCustomerPart).stamp() == kStamp, next == kDay + 365);
    EXPECT_GE(after.File(customers::kCustomerPart).stamp().ticks, 0);
  }
}

}  // namespace
}  // namespace shell
