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
#include "shell/main_application.h"
#include "shell/startup.h"
#include "testing/app_test_support.h"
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
    const TimingSettings& t = *block;
    customers::CheckTiming timing;
    timing.dynamic = t.Dynamic();
    timing.reminder_lead = t.ReminderLead();
    timing.dunning_deadline = t.DunningDeadline();
    timing.auto_open_lists = t.AutoOpenLists();
    return timing;
  }
  // As the program's own: the block is saved with the check's lists.
  void RecordCheck(dates::DayNumber, const customers::ChangeStamp&) override {
    ++checks;
    if (file != nullptr) file->Save(block);
  }
  int checks = 0;
  TimingSettings* block = nullptr;
  persistence::SettingsFile* file = nullptr;
};

class TimingCommandsTest : public ::testing::Test {
 protected:
  TimingCommandsTest() {
    timing_.block = &state_.program.settings.timing;
    timing_.file = &state_.program.settings_file;
    state_.program.files = {"/fw/", "fristwarte", "/fw/", "/fw/", "/fw/"};
    fs_.AddDirectory("/fw");
    fs_.AddDirectory("/fw/");
    OpenSettings();
    Settings().timing.SetDynamic(false);
    Settings().timing.SetAutoOpenLists(false);  // the check reports in a message box
    Settings().database_name.SetName("KUNDEN");
    customers::OpenDatabase(state_.program.database, state_.host(), state_.program.files,
                            state_.program.today, "KUNDEN");
  }
  ~TimingCommandsTest() override {
    customers::CloseDatabase(state_.program.database);
    file_.Done();
  }
  SettingsBlocks& Settings() { return state_.program.settings; }
  void OpenSettings() {
    file_.Init(fs_, "/fw/fristwarte.INI", "Fristwarte INI-File", state_.program.heap,
               state_.console_);
    RegisterAndLoadSettings(state_.program);
  }
  void AddCustomer(const std::string& name, dates::DayNumber next) {
    customers::CustomerRecord r;
    r.SetName(customers::Name(name));
    r.SetNextAppointment(next);
    state_.program.database.customer_table.InsertCopy(r);
  }
  bool ScreenHas(const FakeTerminal& term, const std::string& utf8) const {
    for (const std::string& l : term.Lines()) {
      if (l.find(utf8) != std::string::npos) return true;
    }
    return false;
  }

  CountedTimingSettings timing_;
  AppState state_{timing_};
  fwtest::MemFileSystem& fs_ = state_.fake_.files;
  fwtest::FakeDatabaseLocker& locker_ = state_.fake_.locks;
  persistence::SettingsFile& file_ = state_.program.settings_file;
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
  const dates::DayNumber today = state_.program.today.Number();
  AddCustomer("Abel", today - 5);    // missed by five days: a dunning notice
  AddCustomer("Berger", today - 2);  // by two: a reminder until the dunning deadline is 1 day
  state_.program.check.RunCheck();
  ASSERT_EQ(state_.program.check.dunning_count(), 1);
  Settings().database_name.SetName("ANDERE");  // not saved: the timing block is saved alone
  FakeTerminal term;
  MainApplication app(state_.host(), state_.program, &term);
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
  EXPECT_EQ(state_.program.check.dunning_count(), 2);
  EXPECT_EQ(state_.program.today.DefaultDeadline(), 10);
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
  state_.program.check.RunCheck();
  ASSERT_EQ(state_.program.check.reminder_count(), 0);
  const int checks = timing_.checks;
  FakeTerminal term;
  MainApplication app(state_.host(), state_.program, &term);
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
  EXPECT_EQ(state_.program.today.Number(), dates::EncodeDate(10, 3, 1994));
  EXPECT_EQ(state_.program.clock.offset_seconds(), 5 * 86400 + 2 * 3600 + 30 * 60);
  EXPECT_EQ(state_.clock_.now().day, 5);
  EXPECT_EQ(state_.clock_.now().hour, 10);
}

}  // namespace
}  // namespace shell
