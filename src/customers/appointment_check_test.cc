#include "customers/appointment_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <random>

#include "dates/date_reading.h"
#include "divers/params.h"
#include "platform/cp437.h"
#include "testing/test_database.h"

namespace customers {
namespace {

// Stands in for the application. It attaches itself to the check when built and detaches when
// destroyed, so the check keeps no pointer to a dead object. Declare it after the TestDatabase
// whose check it takes: locals die in reverse order, and the destructor still needs the check.
class FakeUi : public CheckUi {
 public:
  explicit FakeUi(AppointmentCheck& check) : check_(check) { check_.set_ui(this); }
  ~FakeUi() override { check_.set_ui(nullptr); }
  void ShowMessage(const std::string& text, uint16_t options) override {
    messages.push_back(text);
    last_options = options;
  }
  void EnableCommand(uint16_t command, bool enabled) override { commands[command] = enabled; }
  std::vector<std::string> messages;
  uint16_t last_options = 0;
  // Holds the last state given for a command. A command that was never reported has no entry, so
  // comparing the whole map also reveals a missing call.
  std::map<uint16_t, bool> commands;

 private:
  AppointmentCheck& check_;
};

// The arguments are day, month, year. The weekday arithmetic below counts from here: kMonday + 5
// is Saturday 12 March, kMonday - 3 is Friday 4 March.
const dates::DayNumber kMonday = dates::EncodeDate(7, 3, 1994);

TEST(Classify, CasesAroundDay1000) {
  CheckTiming t;
  t.dynamic = false;  // deadlines 3, 7, 1, 60
  struct {
    AppointmentState state;
    dates::DayNumber next;
    dates::DayNumber edit;
    DueKind want;
  } const kCases[] = {
      {kScheduled, 997, 0, kDunning},
      {kScheduled, 998, 0, kReminder},
      {kScheduled, 1000, 0, kReminder},
      {kScheduled, 1007, 0, kReminder},
      {kScheduled, 1008, 0, kNotDue},
      {kScheduled, 0, 0, kDunning},
      {kInWork, 1005, 1000, kReminder},
      {kInWork, 1005, 999, kDunning},
      {kUnscheduled, 0, 940, kNotice},
      {kUnscheduled, 0, 941, kNotDue},
      {AppointmentState{3}, 0, 0, kNotDue},
      {AppointmentState{9}, 997, 0, kNotDue},
      // Damaged dates wrap around instead of overflowing: 1000 - INT32_MIN is negative.
      {kScheduled, INT32_MIN, 0, kReminder},
      {kUnscheduled, 0, INT32_MAX, kNotDue},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(Classify(MakeRecord("x", c.next, c.state, c.edit), t, 1000), c.want)
        << static_cast<int>(c.state) << " " << c.next << " " << c.edit;
  }
}

// Monday + 7 is again a Monday; two steps back reach Saturday, so the horizon is kMonday + 5 and
// the Sunday after it is no longer due.
TEST(Classify, DynamicHorizonEndsOnTheReferenceDay) {
  CheckTiming t;  // dynamic, Samstag, lead 7
  EXPECT_EQ(Classify(MakeRecord("x", kMonday + 5), t, kMonday), kReminder);
  EXPECT_EQ(Classify(MakeRecord("x", kMonday + 6), t, kMonday), kNotDue);
  t.reminder_lead = 6;  // below a week the horizon stays where it is
  EXPECT_EQ(Classify(MakeRecord("x", kMonday + 6), t, kMonday), kReminder);
  t.reminder_lead = 7;
  t.reference_day = 9;  // no weekday: the search gives up after seven steps, at today
  EXPECT_EQ(Classify(MakeRecord("x", kMonday), t, kMonday), kReminder);
  EXPECT_EQ(Classify(MakeRecord("x", kMonday + 1), t, kMonday), kNotDue);
}

// The title names the last day that the check files as a reminder: an appointment on that day
// is a reminder, one on the next day is not due.
TEST(ReminderHorizonText, NamesTheLastDayOfTheList) {
  TestDatabase db;
  FakeCheckSettings& settings = db.settings;
  struct {
    int day;  // of March 1994
    bool dynamic;
    int32_t reference_day;
    int32_t lead;
    const char* want;
    int last_day;  // of March 1994, the same day as want
  } const kCases[] = {
      {7, true, 5, 7, "Sa,12.3.1994", 12},   // a Monday: back to the reference day
      {5, true, 5, 7, "Sa,12.3.1994", 12},   // on the reference day itself
      {12, true, 5, 7, "Sa,19.3.1994", 19},  //
      {5, false, 5, 7, "Sa,12.3.1994", 12},  // static: T + lead
      {7, false, 5, 7, "Mo,14.3.1994", 14},  //
      {7, true, 5, 3, "Do,10.3.1994", 10},   // a lead under a week is never moved
      {7, true, 42, 7, "Mo,7.3.1994", 7},    // no weekday: seven steps back from 14.3.
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.want);
    db.SetToday(1994, 3, c.day);
    settings.timing.dynamic = c.dynamic;
    settings.timing.reference_day = c.reference_day;
    settings.timing.reminder_lead = c.lead;
    EXPECT_EQ(db.check.ReminderHorizonText(c.lead).str(), c.want) << c.day << c.dynamic << c.lead;
    const dates::DayNumber today = dates::EncodeDate(c.day, 3, 1994);
    const dates::DayNumber last = dates::EncodeDate(c.last_day, 3, 1994);
    EXPECT_EQ(Classify(MakeRecord("x", last), settings.timing, today), kReminder);
    EXPECT_EQ(Classify(MakeRecord("x", last + 1), settings.timing, today), kNotDue);
  }
}

// In the first row Friday 4 March + 7 is Friday 11, which steps back to Saturday 5, so a check on
// the 5th is due. Without dynamic the date stays at the 11th and the same day is too early.
TEST(CheckDue, DecidesByDateOnlyInEmbeddedModeAndAlwaysOnChangedStamps) {
  const dates::DayNumber friday = kMonday - 3;
  struct {
    bool embedded;
    int32_t interval;
    dates::DayNumber last_check;
    bool dynamic;
    int today;  // of March 1994
    bool lists_changed;
    bool want;
    const char* next_text;
  } const kCases[] = {
      {true, 7, friday, true, 5, false, true, "5.3.1994"},     // the following Saturday
      {true, 7, friday, false, 5, false, false, "11.3.1994"},  // a week after the Friday
      {true, 7, friday, false, 11, false, true, "11.3.1994"},
      {true, 0, kMonday, true, 7, false, true, "7.3.1994"},  // every start
      {true, 7, 0, false, 7, false, true, "7.3.1994"},       // never checked: today
      {false, 0, 0, true, 20, false, false, "20.3.1994"},    // without /CHECK dates do not count
      {false, 7, friday, true, 5, true, true, "5.3.1994"},
  };
  for (const auto& c : kCases) {
    TestDatabase db;
    FakeCheckSettings& settings = db.settings;
    db.SetToday(1994, 3, c.today);
    db.Open();
    // One list whose stamp disagrees with the customer file is enough to ask for a check.
    if (c.lists_changed) db.File(kNoticePart).set_stamp({1, 2});
    settings.timing.check_interval = c.interval;
    settings.timing.last_check = c.last_check;
    settings.timing.dynamic = c.dynamic;
    db.check.set_embedded(c.embedded);
    db.check.set_info_mode(true);
    EXPECT_EQ(db.check.CheckDue(), c.want) << c.next_text;
    // The date line is written whatever the decision is, even where dates do not count; the line
    // about changes follows it.
    std::vector<std::string> want_lines = {platform::Cp("nächster Check am ") + c.next_text +
                                           " vorgesehen"};
    if (c.lists_changed) want_lines.push_back(platform::Cp("Check wegen Änderung in Datenbank"));
    EXPECT_EQ(db.console.Lines(), want_lines);
  }
}

// A check made while the program clock shows another day belongs to that run: the next start
// on the real day checks again, with or without "/CHECK", whether the clock was moved ahead or
// back. A check on the host's day needs no other.
TEST(CheckDue, AfterACheckOnAMovedDayTheRealDayChecksAgain) {
  struct {
    int month, day;  // the day the clock was moved to, in 1994; 0 for none
    bool embedded;
    bool want;
  } const kCases[] = {
      {0, 0, false, false}, {0, 0, true, false}, {6, 1, false, true},
      {6, 1, true, true},   {1, 10, false, true}, {3, 6, false, true},
  };
  for (const auto& c : kCases) {
    TestDatabase db;
    db.SetToday(1994, 3, 5);
    db.Open();
    if (c.month != 0) {
      db.program_clock.SetDosDate(static_cast<uint8_t>(c.day), static_cast<uint8_t>(c.month),
                                  1994);
      db.today.Refresh();
    }
    db.check.RunCheck();
    // The next start: the offset of the run is gone, the files stay.
    db.program_clock.SetDosDate(5, 3, 1994);
    db.today.Refresh();
    db.check.set_embedded(c.embedded);
    EXPECT_EQ(db.check.CheckDue(), c.want) << c.month << "." << c.day << " " << c.embedded;
    // The check on the real day puts things right again.
    db.check.RunCheck();
    EXPECT_FALSE(db.check.CheckDue()) << c.month << "." << c.day;
  }
}

// A LastCheck after today (left by a run whose clock was moved ahead) is due even when the
// lists carry the customer file's stamp and the program does not run embedded.
TEST(CheckDue, ALastCheckAfterTodayIsDue) {
  TestDatabase db;
  db.SetToday(1994, 3, 5);
  db.Open();
  db.settings.timing.last_check = dates::EncodeDate(1, 6, 1994);
  EXPECT_TRUE(db.check.CheckDue());
  db.settings.timing.last_check = dates::EncodeDate(5, 3, 1994);
  EXPECT_FALSE(db.check.CheckDue());
}

// A list that could not be read whole belongs to no check: the next start checks again.
TEST(CheckDue, AListThatCouldNotBeReadWholeIsChecked) {
  // All four files carry this stamp and embedded mode stays off, so neither a stamp nor a date can
  // ask for the check. Only the reminder file's length is left to decide.
  const ChangeStamp stamp{12345, 678};
  const std::string whole = FileImage(kReminderPart, stamp, {MakeRecord("A"), MakeRecord("B")});
  struct {
    size_t length;
    bool want;
  } const kCases[] = {
      {whole.size(), false},
      {whole.size() - 1, true},     // the last record cut short
      {whole.size() - 175, false},  // one whole record less: nothing shows it
      {28 + 8 - 2, true},           // the stamp cut short
      {28, true},                   // the header text alone
  };
  for (const auto& c : kCases) {
    TestDatabase db;
    db.fs.SetFile(TestDatabase::Path(kCustomerPart), FileImage(kCustomerPart, stamp, {}));
    db.fs.SetFile(TestDatabase::Path(kDunningPart), FileImage(kDunningPart, stamp, {}));
    db.fs.SetFile(TestDatabase::Path(kNoticePart), FileImage(kNoticePart, stamp, {}));
    db.fs.SetFile(TestDatabase::Path(kReminderPart), whole.substr(0, c.length));
    // With deferred loading CheckDue has to judge the list from its file's intact and
    // whole_records states, without its records in memory.
    OpenDatabase(db.database, db.host(), db.files, db.today, divers::Text("KUNDEN"),
                 ListLoading::kDeferred);
    EXPECT_EQ(db.check.CheckDue(), c.want) << c.length;
  }
}

// A table of random customers: many equal dates, every state, some damaged states.
std::vector<CustomerRecord> RandomCustomers(int n, dates::DayNumber today, uint32_t variant) {
  // A fixed seed per caller lets a failing run be repeated.
  std::mt19937 random(variant);
  std::vector<CustomerRecord> records;
  for (int i = 0; i < n; ++i) {
    const AppointmentState state = static_cast<AppointmentState>(random() % 4);
    // Appointments run from today - 8 to today + 11 and edits from today - 89 to today, so both
    // sides of the default deadlines occur. The cast comes before the subtraction because random()
    // is unsigned and a small remainder minus 8 would wrap.
    CustomerRecord r =
        MakeRecord("Kunde " + std::to_string(i), today + static_cast<int32_t>(random() % 20) - 8,
                   state, today - static_cast<int32_t>(random() % 90));
    r.SetComment(Comment(std::to_string(i)));
    records.push_back(r);
  }
  return records;
}

// Takes the raw 175 bytes of each record with an explicit length, so zero bytes do not cut it
// short and a comparison covers every field as well as the order.
std::vector<std::string> Contents(const RecordCollection& coll) {
  std::vector<std::string> out;
  for (int32_t i = 0; i < coll.ItemCount(); ++i) {
    out.emplace_back(reinterpret_cast<const char*>(coll.At(i).bytes.data()), 175);
  }
  return out;
}

TEST(RunCheck, GivesWhatReclassifyingEveryCustomerGives) {
  TestDatabase db;
  FakeCheckSettings& settings = db.settings;
  const ChangeStamp customer_stamp{12345, 678};
  db.fs.SetFile(
      TestDatabase::Path(kCustomerPart),
      FileImage(kCustomerPart, customer_stamp, RandomCustomers(400, db.today.Number(), 3)));
  // Stale lists from an earlier check.
  db.fs.SetFile(TestDatabase::Path(kDunningPart),
                FileImage(kDunningPart, {1, 1}, {MakeRecord("Alt", 3)}));
  db.Open();
  db.check.RunCheck();
  const std::vector<std::string> lists[3] = {
      Contents(db.DunningList()), Contents(db.ReminderList()), Contents(db.NoticeList())};
  EXPECT_GT(lists[0].size(), 10u);
  EXPECT_GT(lists[1].size(), 10u);
  EXPECT_GT(lists[2].size(), 10u);
  EXPECT_EQ(db.check.dunning_count(), static_cast<int32_t>(lists[0].size()));
  EXPECT_EQ(settings.checks, 1);
  EXPECT_EQ(settings.last_day, db.today.Number());
  EXPECT_EQ(settings.last_stamp, customer_stamp);
  EXPECT_FALSE(db.CustomerTable().modified());

  // The files hold the lists under the customer file's stamp.
  const DatabasePart parts[3] = {kDunningPart, kReminderPart, kNoticePart};
  for (int k = 0; k < 3; ++k) {
    std::vector<CustomerRecord> records;
    const RecordCollection& list = db.database.Collection(parts[k]);
    for (int32_t i = 0; i < list.ItemCount(); ++i) records.push_back(list.At(i));
    EXPECT_EQ(*db.fs.File(TestDatabase::Path(parts[k])),
              FileImage(parts[k], customer_stamp, records));
    EXPECT_FALSE(list.modified());
  }

  // The literal way: empty lists, then every customer reclassified in table order.
  for (int k = 0; k < 3; ++k) db.database.Collection(parts[k]).FreeAll();
  for (int32_t i = 0; i < db.CustomerTable().ItemCount(); ++i) {
    const CustomerRecord copy = db.CustomerTable().At(i);
    db.check.Reclassify(copy, copy, nullptr, nullptr);
  }
  EXPECT_EQ(Contents(db.DunningList()), lists[0]);
  EXPECT_EQ(Contents(db.ReminderList()), lists[1]);
  EXPECT_EQ(Contents(db.NoticeList()), lists[2]);
  EXPECT_FALSE(db.CustomerTable().modified());
  EXPECT_TRUE(db.console.text().empty()) << db.console.text();
}

// A table of more customers than the check classifies in one part is classified in several
// side by side; the lists are those of one pass in table order: the date-ordered ones by date,
// a later customer before earlier ones of its date, the notices in table order.
TEST(RunCheck, ALargeTableIsClassifiedInPartsIntoTheSameLists) {
  TestDatabase db;
  db.fs.SetFile(
      TestDatabase::Path(kCustomerPart),
      FileImage(kCustomerPart, {12345, 678}, RandomCustomers(140000, db.today.Number(), 5)));
  db.Open();
  db.check.RunCheck();
  const RecordCollection& table = db.CustomerTable();
  std::vector<std::pair<int32_t, int32_t>> dated[2];  // (date, -index) of dunnings, reminders
  std::vector<std::string> notices;
  const CheckTiming timing = db.settings.Timing();
  for (int32_t i = 0; i < table.ItemCount(); ++i) {
    const CustomerRecord& r = table.At(i);
    const DueKind kind = Classify(r, timing, db.today.Number());
    if (kind == kDunning || kind == kReminder) {
      dated[kind == kDunning ? 0 : 1].emplace_back(r.NextAppointment(), -i);
    } else if (kind == kNotice) {
      notices.emplace_back(reinterpret_cast<const char*>(r.bytes.data()), 175);
    }
  }
  std::vector<std::string> expected[2];
  for (int k = 0; k < 2; ++k) {
    std::sort(dated[k].begin(), dated[k].end());
    for (const auto& [date, minus_index] : dated[k]) {
      expected[k].emplace_back(reinterpret_cast<const char*>(table.At(-minus_index).bytes.data()),
                               175);
    }
  }
  EXPECT_GT(expected[0].size(), 10000u);
  EXPECT_GT(expected[1].size(), 10000u);
  EXPECT_GT(notices.size(), 10000u);
  EXPECT_EQ(Contents(db.DunningList()), expected[0]);
  EXPECT_EQ(Contents(db.ReminderList()), expected[1]);
  EXPECT_EQ(Contents(db.NoticeList()), notices);
}

// The check counts as done only once the three lists are saved: a save that fails at any step
// (the program stops, or goes on after a reported failure) never leaves a recorded check over
// lists that are not the check's.
TEST(RunCheck, IsRecordedOnlyAfterAllThreeListsAreSaved) {
  const DatabasePart parts[3] = {kDunningPart, kReminderPart, kNoticePart};
  const std::vector<CustomerRecord> customers =
      RandomCustomers(60, TestDatabase().today.Number(), 9);
  auto prepare = [&](TestDatabase& db) {
    db.fs.SetFile(TestDatabase::Path(kCustomerPart),
                  FileImage(kCustomerPart, {12345, 678}, customers));
    for (const DatabasePart part : parts) {
      db.fs.SetFile(TestDatabase::Path(part), FileImage(part, {12345, 678}, {MakeRecord("Alt")}));
    }
    db.Open();
  };
  std::vector<std::string> checked;
  int64_t operations = 0;
  {
    TestDatabase db;
    prepare(db);
    db.fs.ResetCounter();
    db.check.RunCheck();
    operations = db.fs.operations();
    for (const DatabasePart part : parts) checked.push_back(*db.fs.File(TestDatabase::Path(part)));
  }
  int recorded = 0;
  for (int64_t n = 1; n <= operations; ++n) {
    TestDatabase db;
    prepare(db);
    db.fs.ResetCounter();
    db.fs.FailAt(n, ENOSPC, fwtest::FaultKind::kError, fwtest::FaultDuration::kFromThenOn);
    db.catcher.Run([&] { fwtest::EndOnFailure(db.check.RunCheck(), db.catcher); });
    db.fs.ClearFaults();
    // A stopped program saves nothing more here.
    for (const DatabasePart part : kAllParts) {
      db.database.Collection(part).set_modified(false);
    }
    if (db.settings.checks == 0) continue;
    ++recorded;
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(*db.fs.File(TestDatabase::Path(parts[k])), checked[k])
          << "operation " << n << " failed, list " << k;
    }
  }
  EXPECT_LT(recorded, operations) << "a failure must keep the check from counting";
}

// Opening without the lists' records changes nothing that a check writes, counts or says, and
// nothing is left for the close to save.
TEST(RunCheck, AfterADeferredOpenWritesWhatItWritesAfterAFullOne) {
  const DatabasePart parts[3] = {kDunningPart, kReminderPart, kNoticePart};
  std::vector<std::string> results[2];
  int round = 0;
  for (ListLoading loading : {ListLoading::kNow, ListLoading::kDeferred}) {
    TestDatabase db;
    db.fs.SetFile(
        TestDatabase::Path(kCustomerPart),
        FileImage(kCustomerPart, {12345, 678}, RandomCustomers(300, db.today.Number(), 5)));
    db.fs.SetFile(TestDatabase::Path(kDunningPart),
                  FileImage(kDunningPart, {1, 1}, {MakeRecord("Alt", 3)}));
    db.fs.SetFile(TestDatabase::Path(kNoticePart),
                  FileImage(kNoticePart, {1, 1}, {MakeRecord("B"), MakeRecord("A")}));
    OpenDatabase(db.database, db.host(), db.files, db.today, divers::Text("KUNDEN"), loading);
    db.check.RunCheck();
    std::vector<std::string>& r = results[round++];
    for (const DatabasePart part : parts) r.push_back(*db.fs.File(TestDatabase::Path(part)));
    r.push_back(std::to_string(db.check.dunning_count()) + " " +
                std::to_string(db.check.reminder_count()) + " " +
                std::to_string(db.check.notice_count()));
    db.fs.ResetCounter();
    CloseDatabase(db.database);
    for (const std::string& op : db.fs.log()) EXPECT_EQ(op.rfind("Rename", 0), std::string::npos);
    for (const DatabasePart part : parts) r.push_back(*db.fs.File(TestDatabase::Path(part)));
    r.push_back(db.console.text());
  }
  EXPECT_EQ(results[0], results[1]);
}

TEST(RunCheck, ATableOutOfNameOrderIsCheckedCustomerByCustomer) {
  TestDatabase db;
  const dates::DayNumber today = db.today.Number();
  db.Open();
  for (const char* n : {"Anton", "Berta", "Caesar"})
    db.CustomerTable().InsertCopy(MakeRecord(n, today));
  // A renamed customer now shares Caesar's name: lookups by name find the first of them, so the
  // second Caesar overwrites the first and replaces it in the reminder list.
  db.CustomerTable().Overwrite(0, MakeRecord("Caesar", today + 1));
  // The first Caesar (today + 1) enters the reminder list, then Berta (today) goes before him. The
  // second Caesar (today) removes the first by name and lands before Berta, as the later customer
  // of the same date.
  db.check.RunCheck();
  EXPECT_EQ(Names(db.ReminderList()), (std::vector<std::string>{"Caesar", "Berta"}));
  EXPECT_EQ(db.ReminderList().At(0).NextAppointment(), today);
  EXPECT_EQ(db.CustomerTable().At(0).NextAppointment(), today);  // overwritten by the later Caesar
}

TEST(Reclassify, MovesTheCustomerAndAdjustsTheView) {
  TestDatabase db;
  FakeUi ui(db.check);
  const dates::DayNumber today = db.today.Number();
  db.Open();
  db.CustomerTable().InsertCopy(MakeRecord("Abel", today - 5));
  db.CustomerTable().InsertCopy(MakeRecord("Bode", today - 6));
  // Clears the mark before the check, so that the flag tested after the first Reclassify can only
  // come from later calls.
  db.CustomerTable().set_modified(false);
  db.check.RunCheck();
  ASSERT_EQ(Names(db.DunningList()), (std::vector<std::string>{"Bode", "Abel"}));

  struct View : ListView {
    explicit View(const RecordCollection& list) : list_(list) {}
    const RecordCollection& List() const override { return list_; }
    void SetRange(int32_t count) override { range = count; }
    void FocusItem(int32_t index) override { focused = index; }
    const RecordCollection& list_;
    // Starts at -1, which no call expected here would give, so a missing call shows.
    int32_t range = -1;
    int32_t focused = -1;
  } view(db.DunningList());
  // A new appointment beyond the reminder period: out of every list, table overwritten but not
  // marked modified.
  CustomerRecord edited = db.DunningList().At(1);
  edited.SetNextAppointment(today + 30);
  int32_t focus = 1;
  // The old record is passed straight from the list that Reclassify deletes from, which works
  // because Reclassify copies both records first. One entry remains, so the focus 1 is drawn back
  // to 0.
  db.check.Reclassify(db.DunningList().At(1), edited, &view, &focus);
  EXPECT_EQ(Names(db.DunningList()), (std::vector<std::string>{"Bode"}));
  EXPECT_EQ(view.range, 1);
  EXPECT_EQ(focus, 0);
  EXPECT_EQ(view.focused, 0);
  EXPECT_EQ(db.CustomerTable().At(0).NextAppointment(), today + 30);
  // A scheduled appointment beyond today + lead does not mark the table, even though the record
  // changed.
  EXPECT_FALSE(db.CustomerTable().modified());
  // In work from today: a reminder, and the table is marked.
  edited.SetState(kInWork);
  edited.SetEditDate(today);
  db.check.Reclassify(db.CustomerTable().At(0), edited, nullptr, nullptr);
  EXPECT_EQ(Names(db.ReminderList()), (std::vector<std::string>{"Abel"}));
  EXPECT_TRUE(db.CustomerTable().modified());
  EXPECT_TRUE(ui.messages.empty());
}

// The missing table entry only causes the message; removal from the old list and filing into the
// new one go on.
TEST(Reclassify, ACustomerMissingFromTheTableGetsAMessageAndStillMoves) {
  TestDatabase db;
  FakeUi ui(db.check);
  const dates::DayNumber today = db.today.Number();
  db.Open();
  db.CustomerTable().InsertCopy(MakeRecord("Abel", today + 40));
  // Put into the list directly, since RunCheck rebuilds the lists from the table and would drop
  // this customer.
  db.DunningList().InsertCopy(MakeRecord("Geloescht", today - 9));
  CustomerRecord edited = MakeRecord("Geloescht", today + 2);
  db.check.Reclassify(db.DunningList().At(0), edited, nullptr, nullptr);
  // The literal is split before the D, which the compiler would otherwise read as a further hex
  // digit of \x03.
  EXPECT_EQ(ui.messages, (std::vector<std::string>{"\x03Kunde nicht in\r\x03"
                                                   "Datenbank gefunden"}));
  EXPECT_EQ(ui.last_options, kErrorBox | kOkButton);
  EXPECT_EQ(db.DunningList().ItemCount(), 0);
  EXPECT_EQ(Names(db.ReminderList()), (std::vector<std::string>{"Geloescht"}));
  EXPECT_EQ(Names(db.CustomerTable()), (std::vector<std::string>{"Abel"}));
}

TEST(CheckReport, CountsInAMessageOrOpensTheLists) {
  TestDatabase db;
  FakeCheckSettings& settings = db.settings;
  FakeUi ui(db.check);
  const dates::DayNumber today = db.today.Number();
  db.Open();
  db.CustomerTable().InsertCopy(MakeRecord("Abel", today - 5));
  db.CustomerTable().InsertCopy(MakeRecord("Bode", today));
  // Under the default timing today + 1 is a reminder on any weekday: the horizon lies 7 days ahead
  // and steps back at most 6.
  db.CustomerTable().InsertCopy(MakeRecord("Cohn", today + 1));
  settings.timing.auto_open_lists = false;
  db.check.CheckReport();
  // The plural follows any count other than 1, so zero reads "Hinweise".
  EXPECT_EQ(ui.messages, (std::vector<std::string>{"\x03"
                                                   "1 Mahnung\r\x03"
                                                   "2 Erinnerungen\r\x03"
                                                   "0 Hinweise"}));
  EXPECT_EQ(ui.last_options, kInformationBox | kOkButton);
  EXPECT_EQ(ui.commands, (std::map<uint16_t, bool>{{111, true}, {112, true}, {113, false}}));
  EXPECT_FALSE(db.check.lists_requested());

  settings.timing.auto_open_lists = true;
  db.check.CheckReport();
  // Still the one message from the first report: with automatic opening the request replaces the
  // box.
  EXPECT_EQ(ui.messages.size(), 1u);
  EXPECT_TRUE(db.check.lists_requested());

  // An empty table brings all three counters to zero, which selects the single line instead of
  // three counts.
  db.CustomerTable().FreeAll();
  db.check.RunCheck();
  EXPECT_EQ(db.check.CheckReportText(), "\x03Keine Termine zu bearbeiten !");
}

}  // namespace
}  // namespace customers
