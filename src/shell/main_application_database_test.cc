// The application's commands that work on the customer database: the customer list with its
// save and its printout, the check with its report, the database switch and the DOS shell, on an
// in-memory file system.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "customers/appointment_check.h"
#include "customers/customer_files.h"
#include "divers/program_files.h"
#include "persistence/heap_reserve.h"
#include "platform/shell_process.h"
#include "shell/main_application.h"
#include "testing/app_test_support.h"
#include "testing/fake_database_locker.h"
#include "testing/fake_terminal.h"
#include "testing/mem_file_system.h"
#include "testing/program_end.h"
#include "tui/command_set.h"

namespace shell {
namespace {

using fwtest::FakeTerminal;

// The check reads the timing settings block.
class TimingFromSettings : public customers::CheckSettings {
 public:
  customers::CheckTiming Timing() override {
    customers::CheckTiming t;
    t.dynamic = false;
    t.auto_open_lists = block->AutoOpenLists();
    return t;
  }
  void RecordCheck(dates::DayNumber, const customers::ChangeStamp&) override { ++checks; }
  int checks = 0;
  const TimingSettings* block = nullptr;
};

class RecordingApp : public MainApplication {
 public:
  using MainApplication::MainApplication;
  std::vector<uint16_t> opened;

 protected:
  void RunDueList(uint16_t command) override { opened.push_back(command); }
};

class AppDatabaseTest : public ::testing::Test {
 protected:
  AppDatabaseTest() {
    timing_.block = &state_.program.settings.timing;
    state_.program.files = {"/fw/", "fristwarte", "/fw/", "/fw/", "/fw/"};
    fs_.AddDirectory("/fw");
    fs_.AddDirectory("/fw/");
    state_.program.settings.database_name.SetName("KUNDEN");
    customers::OpenDatabase(state_.program.database, state_.host(), state_.program.files,
                            state_.program.today, "KUNDEN");
  }
  ~AppDatabaseTest() override { customers::CloseDatabase(state_.program.database); }
  // Customers due on today's date: dunning ones missed by three days, reminders due today,
  // notices without an appointment and untouched for sixty days.
  void AddDueCustomers(int dunning, int reminders, int notices = 0) {
    const dates::DayNumber today = state_.program.today.Number();
    for (int i = 0; i < dunning + reminders + notices; ++i) {
      customers::CustomerRecord r;
      r.SetName(customers::Name("Kunde " + std::to_string(i)));
      if (i < dunning + reminders) {
        r.SetNextAppointment(i < dunning ? today - 3 : today);
      } else {
        r.SetState(customers::kUnscheduled);
        r.SetEditDate(today - 60);
      }
      state_.program.database.customer_table.InsertCopy(r);
    }
  }

  // The lock file of the named database.
  std::string Lock(const char* name) { return customers::LockFileName(state_.program.files, name); }

  TimingFromSettings timing_;
  AppState state_{timing_};
  fwtest::MemFileSystem& fs_ = state_.fake_.files;
  fwtest::FakeDatabaseLocker& locker_ = state_.fake_.locks;
};

TEST_F(AppDatabaseTest, TheCustomerListWritesTheCustomerFileOnOkOnly) {
  AddDueCustomers(0, 2);
  customers::SaveCollection(state_.program.database.customer_table,
                            state_.program.database.File(customers::kCustomerPart),
                            state_.program.today);
  const size_t two = 27 + 2 * customers::CustomerRecord::kSize;
  ASSERT_EQ(fs_.File("/fw/KUNDEN.KDB")->size(), two);
  state_.program.settings.timing.SetAutoOpenLists(false);
  FakeTerminal term;
  RecordingApp app(state_.host(), state_.program, &term);
  term.Alt('k');  // "~K~unden"
  term.Alt('l');
  term.Enter();  // deleted
  term.Esc();
  term.Then([&] {
    EXPECT_EQ(state_.program.database.customer_table.ItemCount(), 1);
    EXPECT_EQ(fs_.File("/fw/KUNDEN.KDB")->size(), two);  // left for the close
  });
  term.Alt('k');
  term.Alt('k');  // "O~K~"
  term.Then([&] {
    EXPECT_EQ(fs_.File("/fw/KUNDEN.KDB")->size(), 27 + customers::CustomerRecord::kSize);
    EXPECT_FALSE(state_.program.database.customer_table.modified());
  });
  app.Run();
  EXPECT_TRUE(term.ScriptDone());
}

TEST_F(AppDatabaseTest, TheCustomerListPrintsThroughTheHostsSpooler) {
  AddDueCustomers(0, 2);
  state_.program.settings.timing.SetAutoOpenLists(false);
  FakeTerminal term;
  RecordingApp app(state_.host(), state_.program, &term);
  term.Alt('k');  // "~K~unden"
  term.Alt('r');  // "D~r~uck"
  term.Esc();
  app.Run();
  EXPECT_TRUE(term.ScriptDone());
  const std::vector<std::string>& jobs = state_.fake_.print.jobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0],
            "Kundendatenbank  vom 5.3.1994\r\n"
            "──────────────────────────────\r\n"
            "  1)  Kunde: Kunde 0\r\n"
            "nächster Termin am Sa,5.3.1994    Terminversäumnis: 0 Tage\r\n"
            "──────\r\n"
            "  2)  Kunde: Kunde 1\r\n"
            "nächster Termin am Sa,5.3.1994    Terminversäumnis: 0 Tage\r\n"
            "──────\r\n");
}

// The dunning list worked through from the menu: one customer gets a new appointment beyond the
// reminder period, the other is marked "in Arbeit"; the window closes by itself, and the lists,
// the counters, the list commands and the files follow.
TEST_F(AppDatabaseTest, TheDunningListWorkedThroughWritesItsFilesAndRecounts) {
  AddDueCustomers(2, 1);
  customers::AppointmentCheck& check = state_.program.check;
  check.RunCheck();
  ASSERT_EQ(check.dunning_count(), 2);
  state_.program.settings.timing.SetAutoOpenLists(false);
  FakeTerminal term;
  MainApplication app(state_.host(), state_.program, &term);
  check.Recount();
  term.Alt('m');  // "~M~ahnungen"
  term.Then([&] { EXPECT_NE(term.Line(1).find("Mahnungen (Vers"), std::string::npos); });
  term.Alt('n');
  term.Type("3 Wochen");
  term.Alt('k');
  term.Alt('i');
  term.Enter();  // marked: now a reminder
  term.Then([&] {
    EXPECT_EQ(term.Text(21, 24, 3), "0  ");
    EXPECT_EQ(term.Text(38, 24, 3), "2  ");
    EXPECT_FALSE(app.commands().Has(kCmDunningList));
    EXPECT_TRUE(app.commands().Has(kCmReminderList));
  });
  term.Alt('m');  // disabled now: nothing opens
  term.Then([&] { EXPECT_EQ(term.Line(1).find("Mahnungen"), std::string::npos); });
  app.Run();
  EXPECT_TRUE(term.ScriptDone()) << term.Unplayed();
  // A file: its header text, 0x1A, the stamp, the records.
  auto header_of = [](customers::DatabasePart part) { return customers::PartHeaderText(part).size() + 1 + 8; };
  auto records_in = [&](customers::DatabasePart part) {
    const size_t header = header_of(part);
    return (fs_.File("/fw/KUNDEN." + std::string(customers::PartExtension(part)))->size() -
            header) /
           customers::CustomerRecord::kSize;
  };
  EXPECT_EQ(records_in(customers::kDunningPart), 0u);
  // The reminder list has changed too; its file is written when the database closes.
  EXPECT_EQ(records_in(customers::kReminderPart), 1u);
  EXPECT_EQ(state_.program.database.reminder_list.ItemCount(), 2);
  EXPECT_TRUE(state_.program.database.reminder_list.modified());
  const size_t header = header_of(customers::kCustomerPart);
  // The customer file holds both edits (records in name order: "Kunde 0", "Kunde 1", ...).
  const std::string kdb = *fs_.File("/fw/KUNDEN.KDB");
  ASSERT_EQ(kdb.size(), header + 3 * customers::CustomerRecord::kSize);
  std::vector<customers::CustomerRecord> stored(3);
  for (int i = 0; i < 3; ++i) {
    std::copy_n(kdb.begin() + static_cast<long>(header + i * customers::CustomerRecord::kSize),
                customers::CustomerRecord::kSize, stored[i].bytes.begin());
  }
  const dates::DayNumber today = state_.program.today.Number();
  // The dunning list had the later customer of the same date first.
  EXPECT_EQ(stored[1].NextAppointment(), today + 21);
  EXPECT_EQ(stored[1].State(), customers::kScheduled);
  EXPECT_EQ(stored[0].State(), customers::kInWork);
  EXPECT_EQ(stored[0].EditDate(), today);
}

TEST_F(AppDatabaseTest, CheckReportsTheCountsInAMessageBox) {
  struct Case {
    int dunning, reminders;
    std::vector<std::string> lines;  // the box's text lines, trimmed
  } cases[] = {
      {0, 0, {"Keine Termine zu bearbeiten !"}},
      {1, 2, {"1 Mahnung", "2 Erinnerungen", "0 Hinweise"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dunning);
    state_.program.database.customer_table.FreeAll();
    AddDueCustomers(c.dunning, c.reminders);
    state_.program.settings.timing.SetAutoOpenLists(false);
    FakeTerminal term;
    RecordingApp app(state_.host(), state_.program, &term);
    term.Alt('c');
    term.Then([&] {
      std::string screen;
      for (const std::string& line : term.Lines()) screen += line + "\n";
      EXPECT_NE(screen.find("Information"), std::string::npos) << screen;
      for (const std::string& l : c.lines) EXPECT_NE(screen.find(l), std::string::npos) << l;
    });
    term.Enter();
    term.Wait(10);
    app.Run();
    EXPECT_EQ(term.Text(21, 24, 3), std::to_string(c.dunning) + "  ");
    EXPECT_TRUE(app.opened.empty());
    EXPECT_GE(timing_.checks, 1);
  }
}

TEST_F(AppDatabaseTest, CheckWithAutomaticOpeningOpensTheNonEmptyListsWithoutAMessage) {
  AddDueCustomers(1, 2);
  FakeTerminal term;
  RecordingApp app(state_.host(), state_.program, &term);
  term.Alt('c');
  term.Wait(10);
  term.Then([&] { EXPECT_EQ(term.Line(12).find("Information"), std::string::npos); });
  term.Wait(10);
  app.Run();
  EXPECT_EQ(app.opened, (std::vector<uint16_t>{kCmDunningList, kCmReminderList}));
}

// Each way the lists are asked for: "~C~heck", and "~w~echseln" ended with OK (on the same
// database) or cancelled. With counters 2, 0, 5 the dunning list opens, then the notices list,
// never the reminders; with the automatic opening off the check's counts come in a box instead.
TEST_F(AppDatabaseTest, CheckAndSwitchOpenTheNonEmptyListsOnlyWhenTheSettingSaysSo) {
  struct Case {
    const char* name;
    char command;
    bool cancel;
    bool auto_open;
    std::vector<uint16_t> want;
  } cases[] = {
      {"check", 'c', false, true, {kCmDunningList, kCmNoticeList}},
      {"check, off", 'c', false, false, {}},
      {"switch", 'w', false, true, {kCmDunningList, kCmNoticeList}},
      {"switch, off", 'w', false, false, {}},
      {"switch cancelled", 'w', true, true, {}},
  };
  AddDueCustomers(2, 0, 5);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    state_.program.settings.timing.SetAutoOpenLists(c.auto_open);
    const int checks = timing_.checks;
    FakeTerminal term;
    RecordingApp app(state_.host(), state_.program, &term);
    term.Alt(c.command);
    if (c.command == 'w') c.cancel ? term.Esc() : term.Enter();  // the name as it is
    term.Wait(10);
    if (!c.cancel) {
      term.Then([&] {
        std::string screen;
        for (const std::string& line : term.Lines()) screen += line + "\n";
        EXPECT_EQ(screen.find("Information") != std::string::npos, !c.auto_open) << screen;
        if (!c.auto_open) {
          EXPECT_NE(screen.find("5 Hinweise"), std::string::npos) << screen;
        }
      });
    }
    if (!c.auto_open) term.Enter();  // the check's message
    term.Wait(10);
    app.Run();
    EXPECT_TRUE(term.ScriptDone()) << term.Unplayed();
    EXPECT_EQ(app.opened, c.want);
    EXPECT_EQ(timing_.checks, checks + (c.cancel ? 0 : 1));
    EXPECT_EQ(term.Text(21, 24, 3), "2  ");
    EXPECT_EQ(term.Text(51, 24, 3), "5  ");
  }
}

// The real windows after start-up: each opens when the one before it is closed.
TEST_F(AppDatabaseTest, AfterStartUpTheDunningListOpensThenTheNoticesNeverTheReminders) {
  AddDueCustomers(2, 0, 5);
  state_.program.check.RunCheck();
  struct Case {
    bool auto_open;
    std::vector<std::string> titles;  // line 1 of each window in turn
  } cases[] = {
      {true, {"Mahnungen (Vers", "Hinweise ("}},
      {false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.auto_open);
    state_.program.settings.timing.SetAutoOpenLists(c.auto_open);
    FakeTerminal term;
    std::vector<std::string> seen;
    for (size_t i = 0; i <= c.titles.size(); ++i) {
      term.Wait(20);
      term.Then([&] { seen.push_back(term.Line(1)); });
      term.Esc();  // closes the window; on the bare desktop it does nothing
    }
    term.Wait(20);
    RunApplication(state_.host(), state_.program, &term);
    EXPECT_TRUE(term.ScriptDone()) << term.Unplayed();
    ASSERT_EQ(seen.size(), c.titles.size() + 1);
    for (size_t i = 0; i < c.titles.size(); ++i) {
      EXPECT_NE(seen[i].find(c.titles[i]), std::string::npos) << seen[i];
    }
    // After the last one the desktop is bare again.
    EXPECT_EQ(seen.back().find("Erinnerungen"), std::string::npos) << seen.back();
    EXPECT_EQ(seen.back().find("Hinweise"), std::string::npos) << seen.back();
    EXPECT_EQ(seen.back().find("Mahnungen"), std::string::npos) << seen.back();
  }
}

TEST_F(AppDatabaseTest, ASwitchOpensTheNamedDatabaseAndBackKeepsEachOnesCustomers) {
  AddDueCustomers(0, 1);
  state_.program.database.customer_table.set_modified(true);
  state_.program.settings.timing.SetAutoOpenLists(false);
  FakeTerminal term;
  RecordingApp app(state_.host(), state_.program, &term);
  term.Alt('w');
  term.Type("ALT");
  term.Enter();  // the dialog
  term.Then([&] {
    EXPECT_EQ(state_.program.settings.database_name.Name().view(), "ALT");
    EXPECT_EQ(state_.program.database.customer_table.ItemCount(), 0);
    EXPECT_EQ(locker_.held(), std::vector<std::string>{Lock("ALT")});
    EXPECT_TRUE(fs_.HasFile("/fw/ALT.KDB"));
  });
  term.Enter();  // the check's message
  term.Wait(10);
  term.Then([&] { EXPECT_EQ(term.Text(72, 24, 8), "ALT     "); });
  term.Alt('w');
  term.Type("KUNDEN");
  term.Enter();
  term.Enter();
  term.Wait(10);
  app.Run();
  EXPECT_EQ(state_.program.settings.database_name.Name().view(), "KUNDEN");
  EXPECT_EQ(state_.program.database.customer_table.ItemCount(), 1);
  EXPECT_EQ(term.Text(72, 24, 8), "KUNDEN  ");
  EXPECT_EQ(term.Text(38, 24, 3), "1  ");
}

TEST_F(AppDatabaseTest, CancelReopensTheSameDatabaseWithoutACheck) {
  AddDueCustomers(0, 1);
  state_.program.database.customer_table.set_modified(true);
  FakeTerminal term;
  RecordingApp app(state_.host(), state_.program, &term);
  term.Alt('w');
  term.Type("ALT");
  term.Esc();
  term.Wait(10);
  app.Run();
  EXPECT_EQ(state_.program.settings.database_name.Name().view(), "KUNDEN");
  EXPECT_TRUE(state_.program.database.open);
  EXPECT_EQ(state_.program.database.customer_table.ItemCount(),
            1);  // saved on the close, loaded again
  EXPECT_EQ(timing_.checks, 0);
  EXPECT_FALSE(fs_.HasFile("/fw/ALT.KDB"));
}

TEST_F(AppDatabaseTest, AnEmptyNameOpensTheDatabaseNamedAfterTheProgram) {
  state_.program.files = {"/fw/", "fristwarte.bin", "/fw/", "/fw/", "/fw/"};
  FakeTerminal term;
  RecordingApp app(state_.host(), state_.program, &term);
  term.Alt('w');
  term.Key(platform::TermKey::kDelete);  // the selected name is removed
  term.Enter();
  term.Wait(10);
  app.Run();
  EXPECT_EQ(state_.program.settings.database_name.Name().view(), "fristwarte");
  EXPECT_TRUE(fs_.HasFile("/fw/fristwarte.KDB"));
}

// The name derived from the program "fristwarte" is longer than a typed one: OK on it unchanged
// stays on its files instead of moving to an empty "fristwar".
TEST_F(AppDatabaseTest, OkOnTheUnchangedNameOfTheProgramsDatabaseStaysOnItsFiles) {
  customers::CloseDatabase(state_.program.database);
  state_.program.settings.database_name.SetName("fristwarte");
  customers::OpenDatabase(state_.program.database, state_.host(), state_.program.files,
                          state_.program.today, "fristwarte");
  AddDueCustomers(0, 1);
  state_.program.database.customer_table.set_modified(true);
  state_.program.settings.timing.SetAutoOpenLists(false);
  FakeTerminal term;
  RecordingApp app(state_.host(), state_.program, &term);
  term.Alt('w');
  term.Enter();  // the dialog, the name as it is
  term.Enter();  // the check's message
  term.Wait(10);
  app.Run();
  EXPECT_EQ(state_.program.settings.database_name.Name().view(), "fristwarte");
  EXPECT_EQ(state_.program.database.customer_table.ItemCount(), 1);
  EXPECT_EQ(locker_.held(), std::vector<std::string>{Lock("fristwarte")});
  EXPECT_FALSE(fs_.HasFile("/fw/fristwar.KDB"));
  EXPECT_EQ(term.Text(38, 24, 3), "1  ");
}

TEST_F(AppDatabaseTest, ANameWhoseFilesCannotBeMadeLeavesTheProgramOnItsDatabase) {
  AddDueCustomers(0, 1);
  state_.program.database.customer_table.set_modified(true);
  FakeTerminal term;
  RecordingApp app(state_.host(), state_.program, &term);
  term.Alt('w');
  term.Type("NEU");
  term.Then([&] {
    // The open that creates the new customer file is refused (access denied): the seventh file
    // operation of the switch, after the looks for the file and its safety copies.
    fs_.ResetCounter();
    fs_.FailAt(7, 5);
  });
  term.Enter();
  term.Wait(10);
  fwtest::ProgramEndCatcher& catcher = state_.fake_.end;
  const std::optional<int> ended = catcher.Run([&] { app.Run(); });
  EXPECT_FALSE(ended.has_value()) << *ended;
  ASSERT_GE(fs_.log().size(), 7u);
  EXPECT_EQ(fs_.log()[6], "Open /fw/NEU.KDB");  // the operation that was refused
  EXPECT_EQ(locker_.events(),
            (std::vector<std::string>{"+" + Lock("KUNDEN"), "+" + Lock("NEU"), "-" + Lock("NEU")}));
  EXPECT_NE(state_.console_.text().find("IOResult="), std::string::npos) << state_.console_.text();
  EXPECT_EQ(state_.program.settings.database_name.Name().view(), "KUNDEN");
  EXPECT_TRUE(state_.program.database.open);
  EXPECT_EQ(state_.program.database.customer_table.ItemCount(), 1);
  EXPECT_EQ(locker_.held(), std::vector<std::string>{Lock("KUNDEN")});
}

TEST_F(AppDatabaseTest, ADatabaseAnotherProgramHoldsIsRefusedAndTheProgramGoesOn) {
  AddDueCustomers(0, 1);
  state_.program.database.customer_table.set_modified(true);
  locker_.SetBusy(Lock("ANDERE"));
  FakeTerminal term;
  RecordingApp app(state_.host(), state_.program, &term);
  term.Alt('w');
  term.Type("ANDERE");
  term.Enter();
  term.Then([&] {
    std::string screen;
    for (int y = 0; y < 25; ++y) screen += term.Line(y) + "\n";
    EXPECT_NE(screen.find("Die Datenbank ANDERE wird bereits"), std::string::npos) << screen;
    EXPECT_NE(screen.find("von einem anderen Programm bearbeitet !"), std::string::npos);
  });
  term.Enter();  // the message
  term.Wait(10);
  fwtest::ProgramEndCatcher& catcher = state_.fake_.end;
  const std::optional<int> ended = catcher.Run([&] { app.Run(); });
  EXPECT_FALSE(ended.has_value()) << *ended;
  EXPECT_EQ(state_.program.settings.database_name.Name().view(), "KUNDEN");
  EXPECT_TRUE(state_.program.database.open);
  EXPECT_EQ(state_.program.database.customer_table.ItemCount(), 1);
  EXPECT_EQ(locker_.held(), std::vector<std::string>{Lock("KUNDEN")});
  EXPECT_FALSE(fs_.HasFile("/fw/ANDERE.KDB"));
}

// A program FW: the database FW.INI would lock the settings file's own lock FW.INI.LCK, for
// which every later save of the settings would wait. The switch refuses it and stays.
TEST_F(AppDatabaseTest, ANameWhoseFilesAreTheSettingsFilesIsRefusedAndTheProgramGoesOn) {
  state_.program.files.program_name = "FW";
  FakeTerminal term;
  RecordingApp app(state_.host(), state_.program, &term);
  term.Alt('w');
  term.Type("FW.INI");
  term.Enter();
  term.Then([&] {
    std::string screen;
    for (int y = 0; y < 25; ++y) screen += term.Line(y) + "\n";
    EXPECT_NE(screen.find("Die Dateien der Datenbank FW.INI"), std::string::npos) << screen;
  });
  term.Enter();  // the message
  term.Wait(10);
  fwtest::ProgramEndCatcher& catcher = state_.fake_.end;
  const std::optional<int> ended = catcher.Run([&] { app.Run(); });
  EXPECT_FALSE(ended.has_value()) << *ended;
  EXPECT_EQ(state_.program.settings.database_name.Name().view(), "KUNDEN");
  EXPECT_TRUE(state_.program.database.open);
  EXPECT_EQ(locker_.held(), std::vector<std::string>{Lock("KUNDEN")});
  EXPECT_FALSE(fs_.HasFile("/fw/FW.INI.KDB"));
}

// Runs no program: it looks at the database while "the shell" runs and can change its files.
class FakeShell : public platform::ShellProcess {
 public:
  explicit FakeShell(const customers::Database& database) : database_(database) {}
  int Run(const std::string& program) override {
    programs.push_back(program);
    open_while_running = database_.open;
    if (during) during();
    return 0;
  }
  std::vector<std::string> programs;
  bool open_while_running = true;
  std::function<void()> during;

 private:
  const customers::Database& database_;
};

// The files are saved and closed for the shell, but no other program may take the database
// meanwhile: the lock is held from before the shell to after it, never given up in between.
TEST_F(AppDatabaseTest, TheDosShellRunsWithTheFilesClosedAndTheDatabaseLocked) {
  AddDueCustomers(0, 1);
  state_.program.database.customer_table.set_modified(true);
  FakeShell shell(state_.program.database);
  std::vector<std::string> held_during;
  shell.during = [&] {
    held_during = locker_.held();
    EXPECT_EQ(fs_.File("/fw/KUNDEN.KDB")->size(), 27 + customers::CustomerRecord::kSize);
  };
  FakeTerminal term;
  platform::Host host = state_.host();
  host.shell = &shell;
  MainApplication app(host, state_.program, &term);
  term.Alt('d');
  term.Wait(10);
  app.Run();
  ASSERT_EQ(shell.programs.size(), 1u);
  EXPECT_FALSE(shell.open_while_running);
  EXPECT_EQ(held_during, std::vector<std::string>{Lock("KUNDEN")});
  EXPECT_EQ(locker_.events(), std::vector<std::string>{"+" + Lock("KUNDEN")});
  EXPECT_TRUE(state_.program.database.open);
  EXPECT_EQ(state_.program.database.customer_table.ItemCount(), 1);
}

// One switch after another, each from the database the one before left open. The new
// database's lock is taken before the old one is given up, and only once the new database is
// open; a refused or unchanged name leaves the lock as it is.
TEST_F(AppDatabaseTest, TheSwitchHoldsTheOldLockUntilTheNewDatabaseIsOpen) {
  locker_.SetBusy(Lock("BELEGT"));
  locker_.SetFailing(Lock("GESPERRT"));
  state_.program.settings.timing.SetAutoOpenLists(false);
  struct Case {
    const char* typed;  // nullptr: cancelled
    const char* box;    // shown after the dialog
    const char* want;   // the database open afterwards
    bool moves;         // its lock is new: taken, then the old one given up
  } const kCases[] = {
      {"BELEGT", "Die Datenbank BELEGT wird bereits", "KUNDEN", false},
      {"GESPERRT", "Die Sperrdatei der Datenbank GESPERRT", "KUNDEN", false},
      {"KUNDEN", "Information", "KUNDEN", false},
      {nullptr, nullptr, "KUNDEN", false},
      {"NEU", "Information", "NEU", true},
      {"KUNDEN", "Information", "KUNDEN", true},
  };
  std::string from = "KUNDEN";
  bool open_at_release = false;
  locker_.observer = [&](const std::string& event) {
    if (event[0] == '-') open_at_release = state_.program.database.open;
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.typed == nullptr ? "cancelled" : c.typed);
    const size_t before = locker_.events().size();
    open_at_release = false;
    FakeTerminal term;
    RecordingApp app(state_.host(), state_.program, &term);
    term.Alt('w');
    if (c.typed != nullptr) {
      term.Type(c.typed);
      term.Enter();
      term.Then([&] {
        std::string screen;
        for (int y = 0; y < 25; ++y) screen += term.Line(y) + "\n";
        EXPECT_NE(screen.find(c.box), std::string::npos) << screen;
      });
      term.Enter();  // the refusal or the check's report
    } else {
      term.Esc();
    }
    term.Wait(10);
    app.Run();
    const std::vector<std::string> events(locker_.events().begin() + before,
                                          locker_.events().end());
    std::vector<std::string> want_events;
    if (c.moves) want_events = {"+" + Lock(c.want), "-" + Lock(from.c_str())};
    EXPECT_EQ(events, want_events);
    EXPECT_EQ(open_at_release, c.moves);
    EXPECT_EQ(locker_.held(), std::vector<std::string>{Lock(c.want)});
    EXPECT_TRUE(state_.program.database.open);
    EXPECT_EQ(state_.program.settings.database_name.Name().view(), c.want);
    from = c.want;
  }
  EXPECT_FALSE(fs_.HasFile("/fw/BELEGT.KDB"));
  EXPECT_FALSE(fs_.HasFile("/fw/GESPERRT.KDB"));
}

TEST_F(AppDatabaseTest, AListFileLostDuringTheShellIsMadeAgainAndTriggersTheCheck) {
  FakeShell shell(state_.program.database);
  shell.during = [&] {
    fs_.Remove("/fw/KUNDEN.KMT");
    state_.clock_.Set(1994, 3, 5, 11, 0, 0);  // the new file takes a stamp of its own
  };
  FakeTerminal term;
  platform::Host host = state_.host();
  host.shell = &shell;
  MainApplication app(host, state_.program, &term);
  term.Alt('d');
  term.Wait(10);
  app.Run();
  ASSERT_EQ(shell.programs.size(), 1u);
  EXPECT_FALSE(shell.open_while_running);
  EXPECT_EQ(term.suspends(), 1);
  EXPECT_TRUE(state_.program.database.open);
  EXPECT_TRUE(fs_.HasFile("/fw/KUNDEN.KMT"));
  EXPECT_EQ(timing_.checks, 1);  // the new file's stamp differs from the customer file's
}

TEST_F(AppDatabaseTest, AShellThatChangesNothingRunsNoCheck) {
  FakeShell shell(state_.program.database);
  FakeTerminal term;
  platform::Host host = state_.host();
  host.shell = &shell;
  MainApplication app(host, state_.program, &term);
  term.Alt('d');
  term.Wait(10);
  app.Run();
  EXPECT_EQ(shell.programs.size(), 1u);
  EXPECT_EQ(timing_.checks, 0);
}

}  // namespace
}  // namespace shell
