// The "~T~iming" and "~D~atum/Zeit" commands in the running application: what they store, what
// they move, and the check that follows with the new deadlines or the new day.
#include "shell/timing_commands.h"

#include <gtest/gtest.h>

#include <string>

#include "customers/appointment_check.h"
#include "customers/customer_files.h"
#include "dates/calendar.h"
#include "dates/today.h"
#include "divers/clock.h"
#include "divers/program_files.h"
#include "persistence/heap_reserve.h"
#include "persistence/settings_file.h"
#include "shell/app_test_support.h"
#include "shell/main_application.h"
#include "testing/fake_database_locker.h"
#include "testing/fake_terminal.h"
#include "testing/mem_file_system.h"

namespace shell {
namespace {

using fwtest::FakeTerminal;

// The check on the deadlines of the timing settings block, counting its runs.
class CountedTimingSettings : public customers::CheckSettings {
 public:
  customers::CheckTiming Timing() override {
    const TimingSettings& t = Settings().timing;
    customers::CheckTiming timing;
    timing.dynamic = t.Dynamic();
    timing.reminder_lead = t.ReminderLead();
    timing.dunning_deadline = t.DunningDeadline();
    timing.auto_open_lists = t.AutoOpenLists();
    return timing;
  }
  void RecordCheck(dates::DayNumber, const customers::ChangeStamp&) override { ++checks; }
  int checks = 0;
};

class TimingCommandsTest : public ::testing::Test {
 protected:
  TimingCommandsTest() {
    persistence::ResetHeapReserve();
    divers::SetProgramFiles({"/fw/", "fristwarte", "/fw/", "/fw/"});
    fs_.AddDirectory("/fw");
    fs_.AddDirectory("/fw/");
    OpenSettings();
    previous_settings_ = customers::SetCheckSettings(&timing_);
    Settings().timing.SetDynamic(false);
    Settings().timing.SetAutoOpenLists(false);  // the check reports in a message box
    Settings().database_name.SetName("KUNDEN");
    customers::OpenDatabase(locker_, "KUNDEN");
  }
  ~TimingCommandsTest() override {
    customers::CloseDatabase();
    customers::SetCheckSettings(previous_settings_);
    file_.Done();
    SetSettingsFile(nullptr);
    divers::ResetClockOffset();
    divers::SetProgramFiles({});
    persistence::ResetHeapReserve();
  }
  void OpenSettings() {
    SettingsBlocks& b = Settings();
    file_.Init("/fw/fristwarte.INI", "Fristwarte INI-File", state_.memory_);
    file_.Register(&b.timing, TimingSettings::kSize);
    file_.Register(&b.desktop, DesktopSettings::kSize);
    file_.Register(&b.printer_selection, PrinterSelection::kSize);
    file_.Register(&b.printer_definition, PrinterDefinition::kSize);
    file_.Register(&b.print_options, PrintOptions::kSize);
    file_.Register(&b.database_name, DatabaseNameBlock::kSize);
    file_.LoadAll();
    SetSettingsFile(&file_);
  }
  void AddCustomer(const std::string& name, dates::DayNumber next) {
    customers::CustomerRecord r;
    r.SetName(customers::Name(name));
    r.SetNextAppointment(next);
    customers::CustomerTable().InsertCopy(r);
  }
  bool ScreenHas(const FakeTerminal& term, const std::string& utf8) const {
    for (const std::string& l : term.Lines()) {
      if (l.find(utf8) != std::string::npos) return true;
    }
    return false;
  }

  AppState state_;
  fwtest::MemFileSystem fs_;
  fwtest::FakeDatabaseLocker& locker_ = state_.fake_.locks;
  persistence::SettingsFile file_;
  CountedTimingSettings timing_;
  customers::CheckSettings* previous_settings_ = nullptr;
};

TEST(TimingValues, TheSettingsBlockKeepsTheLastCheckWhenTheValuesGoBackIntoIt) {
  TimingSettings t;
  t.SetLastCheck(728000);
  t.SetStampAtLastCheck(728000, 1234);
  dialogs::TimingValues v = TimingValuesOf(t);
  EXPECT_EQ(v.standard_deadline, 21);
  EXPECT_EQ(v.reference_day, 5);
  v.dunning_deadline = 5;
  v.reference_day = 1;
  v.auto_open_lists = false;
  StoreTimingValues(v, &t);
  EXPECT_EQ(t.DunningDeadline(), 5);
  EXPECT_EQ(t.ReferenceDay(), 1);
  EXPECT_FALSE(t.AutoOpenLists());
  EXPECT_EQ(t.LastCheck(), 728000);
  EXPECT_EQ(t.StampDayAtLastCheck(), 728000);
  EXPECT_EQ(t.StampTicksAtLastCheck(), 1234);
}

TEST_F(TimingCommandsTest, NewDeadlinesAreSavedAndCountAtOnce) {
  const dates::DayNumber today = dates::TodayNumber();
  AddCustomer("Abel", today - 5);    // missed by five days: a dunning notice
  AddCustomer("Berger", today - 2);  // by two: a reminder until the dunning deadline is 1 day
  customers::RunCheck();
  ASSERT_EQ(customers::DunningCount(), 1);
  Settings().database_name.SetName("ANDERE");  // not saved: the timing block is saved alone
  FakeTerminal term;
  MainApplication app(state_.host(), &term);
  term.Alt('t');  // "~T~iming" on the menu bar
  term.Alt('m');
  term.Type("1 Tag");
  term.Alt('s');
  term.Type("10 Tage");
  term.Enter();
  term.Then([&] {
    EXPECT_TRUE(ScreenHas(term, "2 Mahnungen"));
    EXPECT_TRUE(ScreenHas(term, "0 Erinnerungen"));
  });
  term.Enter();
  term.Alt('x');
  app.Run();
  EXPECT_TRUE(term.ScriptDone());
  EXPECT_EQ(customers::DunningCount(), 2);
  EXPECT_EQ(dates::DefaultDeadline(), 10);
  // A new start finds the new deadlines and the old database name.
  file_.Done();
  Settings() = SettingsBlocks();
  OpenSettings();
  EXPECT_EQ(Settings().timing.DunningDeadline(), 1);
  EXPECT_EQ(Settings().timing.StandardDeadline(), 10);
  EXPECT_EQ(Settings().database_name.Name().view(), "");
}

// The fake host clock stands at Saturday 5.3.1994, 10:00:00.
TEST_F(TimingCommandsTest, ANewDayMovesTheProgramClockAndTheCheckButNotTheHostsClock) {
  AddCustomer("Abel", dates::EncodeDate(17, 3, 1994));  // due within a week of 10.3.
  customers::RunCheck();
  ASSERT_EQ(customers::ReminderCount(), 0);
  const int checks = timing_.checks;
  FakeTerminal term;
  MainApplication app(state_.host(), &term);
  term.Alt('o');
  term.Enter();  // "~D~atum/Zeit", the first entry
  term.Type("12:30");
  term.Tab();
  term.Type("10.3.94");
  term.Enter();
  term.Then([&] { EXPECT_TRUE(ScreenHas(term, "1 Erinnerung ")); });
  term.Enter();
  term.Then([&] { EXPECT_EQ(term.Text(56, 0, 24), "Do,10.3.1994  12:30:00  "); });
  // Cancel changes nothing and checks nothing.
  term.Alt('o');
  term.Enter();
  term.Type("8:00");
  term.Tab();
  term.Type("1.1.95");
  term.Esc();
  term.Alt('x');
  app.Run();
  EXPECT_TRUE(term.ScriptDone());
  EXPECT_EQ(timing_.checks, checks + 1);
  EXPECT_EQ(dates::TodayNumber(), dates::EncodeDate(10, 3, 1994));
  EXPECT_EQ(divers::ClockOffsetSeconds(), 5 * 86400 + 2 * 3600 + 30 * 60);
  EXPECT_EQ(state_.clock_.now().day, 5);
  EXPECT_EQ(state_.clock_.now().hour, 10);
}

}  // namespace
}  // namespace shell
