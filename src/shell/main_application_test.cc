// The application on the stand-in terminal: menu bar, status line and indicators at their
// columns, Alt keys, the dropped right button, the counters, the automatic opening of the due
// lists, the hour change, and the 25/43 lines switch.
#include "shell/main_application.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp437.h"
#include "testing/app_test_support.h"
#include "testing/fake_terminal.h"
#include "tui/command_set.h"
#include "tui/help_window.h"
#include "tui/keys.h"

namespace shell {
namespace {

using fwtest::FakeTerminal;

// Records the due lists it is asked to open instead of opening them.
class ListRecordingApp : public MainApplication {
 public:
  using MainApplication::MainApplication;
  std::vector<uint16_t> opened;

 protected:
  void RunDueList(uint16_t command) override { opened.push_back(command); }
};

// Records every menu command instead of carrying it out.
class CommandRecordingApp : public MainApplication {
 public:
  using MainApplication::MainApplication;
  void HandleEvent(tui::Event& e) override {
    if (e.what == tui::kEvCommand && e.message.command != tui::kCmQuit &&
        e.message.command != tui::kCmMenu) {
      commands.push_back(e.message.command);
      ClearEvent(e);
      return;
    }
    MainApplication::HandleEvent(e);
  }
  std::vector<uint16_t> commands;
};

class MainApplicationTest : public ::testing::Test {
 protected:
  AppState state_;
  FakeTerminal term_;
};

TEST_F(MainApplicationTest, MenuBarStatusLineAndIndicatorsStandAtTheirColumns) {
  state_.program.settings.database_name.SetName("KUNDEN");
  state_.SetCounts(2, 0, 5);
  MainApplication app(state_.host(), state_.program, &term_);
  term_.Wait(10);
  app.Run();
  EXPECT_EQ(term_.Text(0, 0, 56),
            "  ≡  Kundendaten  Timing  Optionen  Exit" + std::string(16, ' '));
  EXPECT_EQ(term_.Text(56, 0, 24), "Sa,5.3.1994  10:00:00   ");
  // The counters stand on the blanks after the colons.
  EXPECT_EQ(term_.Line(24),
            " F1-Hilfe  Mahnungen:2   Erinnerungen:0   Hinweise:5      1000000 Byte  KUNDEN  ");
  EXPECT_EQ(app.status_line()->ItemColumn(0, 8), 10);
  EXPECT_EQ(term_.AttrAt(60, 0), app.palette()[1]);    // clock: menu normal
  EXPECT_EQ(term_.AttrAt(21, 24), app.palette()[31]);  // counters: entry 32
  EXPECT_EQ(term_.AttrAt(74, 24), app.palette()[1]);   // database name
  EXPECT_EQ(term_.AttrAt(0, 3), app.palette()[0]);     // desktop
  EXPECT_EQ(app.GetHelpCtx(), kHcApplication);
}

// Every counter and the database name are shown whole: the items after a long figure move on,
// and when the line is too narrow the free memory goes first, then the database name, then the
// counters from the right; nothing overlaps.
TEST_F(MainApplicationTest, CountersAndTheNameAreShownWholeAndDroppedFromTheRight) {
  struct Case {
    int width;
    int32_t dunning, reminders, notices;
    const char* name;
    const char* want;
  } const kCases[] = {
      {80, 1125, 12, 0, "KUNDEN",
       " F1-Hilfe  Mahnungen:1125 Erinnerungen:12  Hinweise:0     1000000 Byte  KUNDEN  "},
      {80, 10000, 1125, 1125, "KUNDEN",
       " F1-Hilfe  Mahnungen:10000 Erinnerungen:1125 Hinweise:1125              KUNDEN  "},
      {80, 100, 12, 0, "FRISTWARTE",
       " F1-Hilfe  Mahnungen:100 Erinnerungen:12  Hinweise:0    1000000 Byte  FRISTWARTE"},
      {80, 2, 0, 5, "Kundendatenbank_Filiale_N",
       " F1-Hilfe  Mahnungen:2   Erinnerungen:0   Hinweise:5   Kundendatenbank_Filiale_N"},
      {80, 2, 0, 5, "Kundendatenbank_Filiale_Nord",
       " F1-Hilfe  Mahnungen:2   Erinnerungen:0   Hinweise:5                            "},
      {60, 2, 0, 5, "KUNDEN", " F1-Hilfe  Mahnungen:2   Erinnerungen:0   Hinweise:5        "},
      {50, 2, 0, 5, "KUNDEN", " F1-Hilfe  Mahnungen:2   Erinnerungen:0           "},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.want);
    AppState state;
    state.program.settings.database_name.SetName(c.name);
    state.SetCounts(c.dunning, c.reminders, c.notices);
    FakeTerminal term(c.width, 25);
    MainApplication app(state.host(), state.program, &term);
    term.Wait(10);
    app.Run();
    EXPECT_EQ(term.Line(24), c.want);
  }
}

TEST_F(MainApplicationTest, FreeMemoryColoursFollowTheThresholds) {
  struct Case {
    int64_t bytes;
    const char* text;
    int palette_entry;  // 0: the error attribute
  } cases[] =
      {
          {125000, " 125000 Byte", 0},       {125001, " 125001 Byte", 25},
          {224999, " 224999 Byte", 25},      {225000, " 225000 Byte", 26},
          {80000000000, "9999999 Byte", 26},  // more than the columns hold
      };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    state_.memory_.Set(c.bytes);
    FakeTerminal term;
    MainApplication app(state_.host(), state_.program, &term);
    term.Wait(10);
    app.Run();
    EXPECT_EQ(term.Text(58, 24, 12), c.text);
    const uint8_t want =
        c.palette_entry == 0 ? tui::kErrorAttribute : app.palette()[c.palette_entry - 1];
    EXPECT_EQ(term.AttrAt(60, 24), want);
  }
}

TEST_F(MainApplicationTest, TheFreeMemoryViewFollowsAChangeWhileRunning) {
  MainApplication app(state_.host(), state_.program, &term_);
  term_.Wait(100);
  term_.Then([&] { state_.memory_.Set(200000); });
  term_.Wait(100);
  app.Run();
  EXPECT_EQ(term_.Text(58, 24, 12), " 200000 Byte");
}

TEST_F(MainApplicationTest, DatabaseNamesAreShownFromTheLastBackslash) {
  struct Case {
    const char* name;
    const char* shown;
  } cases[] = {
      {"KUNDEN", "KUNDEN"},
      {"C:\\DATEN\\FW\\KUNDEN", "C:KUNDEN"},
      {"\\DATEN\\ALT", "ALT"},
      {"A:B", "A:B"},  // a drive without directories is not doubled
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(DatabaseNameShown(c.name), c.shown) << c.name;
}

TEST_F(MainApplicationTest, AltKeysReachTitlesFirstThenTheFirstEnabledEntry) {
  struct Case {
    char alt;
    std::vector<uint16_t> want;
  } cases[] = {
      {'D', {tui::kCmDosShell}},  // not "~D~atum/Zeit"
      {'I', {kCmInfo}},           // not "H~i~ntergrund"
      {'C', {kCmCheck}},
      {'W', {kCmSwitchDatabase}},
      {'F', {kCmColors}},
      {'Z', {kCmScreenLines}},
      {'R', {}},           // "D~r~uckersetup" stays disabled
      {'O', {}},           // opens "~O~ptionen", not "Druck~o~ptionen"
      {'U', {}},           // opens "K~u~ndendaten", not "Ma~u~s"
      {'T', {kCmTiming}},  // the entry on the bar itself
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.alt);
    FakeTerminal term;
    CommandRecordingApp app(state_.host(), state_.program, &term);
    term.Alt(c.alt);
    term.Esc();
    app.Run();
    EXPECT_EQ(app.commands, c.want);
  }
}

TEST_F(MainApplicationTest, AltOOpensTheOptionsMenuWithItsEntries) {
  CommandRecordingApp app(state_.host(), state_.program, &term_);
  term_.Alt('o');
  term_.Then([&] {
    EXPECT_EQ(term_.Text(25, 2, 17), "│ Datum/Zeit    │");
    EXPECT_EQ(term_.Text(25, 3, 17), "├───────────────┤");
    EXPECT_EQ(term_.Text(25, 7, 17), "│ Maus          │");
    EXPECT_EQ(term_.Text(25, 11, 17), "│ 25/43 Zeilen  │");
    EXPECT_EQ(term_.Text(25, 12, 17), "└───────────────┘");
    EXPECT_EQ(term_.AttrAt(28, 4), app.palette()[2]);  // "Druckersetup" greyed
    EXPECT_EQ(term_.AttrAt(28, 5), app.palette()[2]);
    EXPECT_EQ(app.GetHelpCtx(), 41);
  });
  term_.Key(platform::TermKey::kUp);  // wraps to the last entry
  term_.Enter();
  app.Run();
  EXPECT_EQ(app.commands, std::vector<uint16_t>{kCmScreenLines});
}

TEST_F(MainApplicationTest, RightAndTwoButtonPressesAreDroppedEverywhere) {
  CommandRecordingApp app(state_.host(), state_.program, &term_);
  term_.Click(3, 24, platform::kTermButtonRight);  // "F1-Hilfe"
  term_.Click(8, 0, platform::kTermButtonRight);   // "Kundendaten"
  term_.Press(3, 24, platform::kTermButtonLeft);
  term_.Press(3, 24, platform::kTermButtonRight);  // both held
  term_.Release(3, 24, platform::kTermButtonRight);
  term_.Release(3, 24, platform::kTermButtonLeft);
  term_.Then([&] { EXPECT_FALSE(app.menu_bar()->active()); });
  term_.Click(38, 0);  // "Exit" on the bar, left button
  term_.Type("x");     // never reached
  EXPECT_EQ(app.Run(), tui::kCmQuit);
  EXPECT_TRUE(app.commands.empty());
  EXPECT_EQ(term_.DropUnplayed(), 1);  // the program read nothing after the quit
}

TEST_F(MainApplicationTest, CountersAndTheListCommandsFollowRecount) {
  MainApplication app(state_.host(), state_.program, &term_);
  term_.Then([&] { EXPECT_EQ(term_.Text(21, 24, 3), "0  "); });
  term_.Then([&] { state_.SetCounts(3, 1, 0); });
  term_.Then([&] {
    // Each list's command is enabled exactly while its counter is above 0.
    EXPECT_TRUE(app.commands().Has(kCmDunningList));
    EXPECT_TRUE(app.commands().Has(kCmReminderList));
    EXPECT_FALSE(app.commands().Has(kCmNoticeList));
  });
  term_.Then([&] { state_.SetCounts(0, 1, 2); });
  term_.Wait(10);
  app.Run();
  EXPECT_EQ(term_.Text(21, 24, 3), "0  ");
  EXPECT_EQ(term_.Text(38, 24, 3), "1  ");
  EXPECT_EQ(term_.Text(51, 24, 3), "2  ");
  EXPECT_FALSE(app.commands().Has(kCmDunningList));
  EXPECT_TRUE(app.commands().Has(kCmReminderList));
  EXPECT_TRUE(app.commands().Has(kCmNoticeList));
  EXPECT_TRUE(app.commands().Has(kCmCustomers));
  EXPECT_FALSE(app.commands().Has(kCmPrinterSetup));
  EXPECT_FALSE(app.commands().Has(kCmPrintOptions));
  EXPECT_TRUE(app.commands().Has(kCmScreenLines));
  EXPECT_TRUE(app.commands().Has(kCmCheck));
}

TEST_F(MainApplicationTest, TheScreenLinesSwitchIsDisabledOnMonochromeScreens) {
  term_.set_colors(0);
  MainApplication app(state_.host(), state_.program, &term_);
  EXPECT_FALSE(app.commands().Has(kCmScreenLines));
  EXPECT_EQ(app.palette().substr(127), tui::HelpPaletteEntries(tui::PaletteChoice::kMonochrome));
}

TEST_F(MainApplicationTest, TheApplicationPaletteCarriesTheHelpColours) {
  MainApplication app(state_.host(), state_.program, &term_);
  ASSERT_EQ(app.palette().size(), 135u);
  EXPECT_EQ(app.palette().substr(0, 127), tui::StandardAppPalette(tui::PaletteChoice::kColor));
  EXPECT_EQ(app.palette().substr(127), "\x37\x3F\x3A\x13\x13\x30\x3E\x1E");
}

TEST_F(MainApplicationTest, AutomaticOpeningTakesTheNonEmptyListsDunningFirst) {
  // Either a request or the embedded mode of a "/CHECK" start makes the lists open.
  struct Case {
    bool auto_open;
    bool embedded;
    int dunning, reminders, notices;
    std::vector<uint16_t> want;
  } cases[] = {
      {true, false, 2, 0, 5, {kCmDunningList, kCmNoticeList}},
      {true, false, 0, 1, 0, {kCmReminderList}},
      {true, true, 1, 1, 1, {kCmDunningList, kCmReminderList, kCmNoticeList}},
      {false, true, 2, 0, 5, {}},
      {false, false, 2, 0, 5, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dunning * 100 + c.reminders * 10 + c.notices + (c.embedded ? 1000 : 0));
    state_.program.settings.timing.SetAutoOpenLists(c.auto_open);
    state_.SetCounts(c.dunning, c.reminders, c.notices);
    customers::AppointmentCheck& check = state_.program.check;
    check.set_embedded(c.embedded);
    if (!c.embedded) check.RequestLists();
    FakeTerminal term;
    ListRecordingApp app(state_.host(), state_.program, &term);
    term.Wait(100);
    term.Wait(100);
    app.Run();
    EXPECT_EQ(app.opened, c.want);
    EXPECT_EQ(app.pending_lists(), 0);
    EXPECT_EQ(app.active_list(), 0);
    // Opening the lists ends embedded mode and the request; without automatic opening both
    // stay as they were.
    EXPECT_EQ(check.embedded(), c.embedded && !c.auto_open);
    EXPECT_EQ(check.lists_requested(), !c.embedded && !c.auto_open);
  }
}

// Opens one list per command and keeps it "open" until the test closes it.
class ModalListApp : public MainApplication {
 public:
  using MainApplication::MainApplication;
  std::vector<uint16_t> opened;

 protected:
  void RunDueList(uint16_t command) override {
    opened.push_back(command);
    while (!close_) {
      tui::Event e;
      GetEvent(e);
      if (e.what == tui::kEvNothing && InputEnded()) break;
    }
    close_ = false;
  }

 public:
  bool close_ = false;
};

TEST_F(MainApplicationTest, TheNextListOpensOnlyAfterThePreviousOneIsClosed) {
  state_.SetCounts(2, 0, 5);
  state_.program.check.RequestLists();
  ModalListApp app(state_.host(), state_.program, &term_);
  term_.Wait(100);
  term_.Then([&] {
    EXPECT_EQ(app.opened, std::vector<uint16_t>{kCmDunningList});
    EXPECT_EQ(app.active_list(), kDunningBit);
    EXPECT_EQ(app.pending_lists(), kReminderBit | kNoticeBit);
    app.close_ = true;
  });
  term_.Type("x");  // the window closes with the next event
  term_.Wait(100);
  term_.Then([&] {
    EXPECT_EQ(app.opened, (std::vector<uint16_t>{kCmDunningList, kCmNoticeList}));
    app.close_ = true;
  });
  term_.Type("x");
  term_.Wait(100);
  app.Run();
  EXPECT_EQ(app.pending_lists(), 0);
}

TEST_F(MainApplicationTest, TheClockRunsAndTodayIsReadAgainWhenTheHourChanges) {
  state_.clock_.Set(1994, 3, 5, 23, 59, 58);
  MainApplication app(state_.host(), state_.program, &term_);
  term_.Then([&] { EXPECT_EQ(term_.Text(56, 0, 24), "Sa,5.3.1994  23:59:58   "); });
  term_.Then([&] { state_.clock_.Set(1994, 3, 5, 23, 59, 59); });
  term_.Wait(100);
  term_.Then([&] { EXPECT_EQ(term_.Text(56, 0, 24), "Sa,5.3.1994  23:59:59   "); });
  term_.Then([&] { state_.clock_.Set(1994, 3, 6, 0, 0, 1); });
  term_.Wait(100);
  app.Run();
  EXPECT_EQ(term_.Text(56, 0, 24), "So,6.3.1994  00:00:01   ");
  EXPECT_EQ(state_.program.today.Text().view(), "6.3.1994");
}

// Idle, the application sleeps until just after the clock's next second, when the clock has a
// new text to show, and not longer.
TEST_F(MainApplicationTest, IdleItWakesJustAfterTheClocksNextSecond) {
  class IdleRecordingApp : public MainApplication {
   public:
    using MainApplication::MainApplication;
    void Idle() override {
      MainApplication::Idle();
      idle_at.push_back(terminal()->NowMilliseconds());
    }
    std::vector<int64_t> idle_at;
  };
  struct Case {
    int millisecond;  // of the clock while the program idles
  } cases[] = {{0}, {250}, {999}};
  for (const Case& c : cases) {
    state_.clock_.Set(1994, 3, 5, 10, 0, 0, c.millisecond * 1000000);
    FakeTerminal term;
    IdleRecordingApp app(state_.host(), state_.program, &term);
    term.Wait(5000);
    app.Run();
    ASSERT_GE(app.idle_at.size(), 2u) << c.millisecond;
    const int64_t slept = app.idle_at[1] - app.idle_at[0];
    EXPECT_GT(slept, 1000 - c.millisecond) << c.millisecond;
    EXPECT_LE(slept, 1000 - c.millisecond + 20) << c.millisecond;
  }
}

TEST_F(MainApplicationTest, TheLinesSwitchMovesTheIndicatorsAndStoresTheMode) {
  // The tall mode takes the whole height of the terminal.
  FakeTerminal term(80, 100);
  MainApplication app(state_.host(), state_.program, &term);
  EXPECT_EQ(app.size().y, 25);
  term.Then([&] { app.PutEvent(tui::Event::Command(kCmScreenLines)); });
  term.Wait(10);
  term.Then([&] {
    EXPECT_EQ(app.size().y, 100);
    EXPECT_EQ(term.Text(0, 99, 22), " F1-Hilfe  Mahnungen:0");
    EXPECT_EQ(term.Text(21, 99, 3), "0  ");
    EXPECT_EQ(term.Text(58, 99, 12), "1000000 Byte");
    EXPECT_EQ(state_.program.settings.desktop.ScreenMode(), tui::kSmColor | tui::kSmFont8x8);
    EXPECT_TRUE(state_.program.settings.desktop.Stored());
    app.PutEvent(tui::Event::Command(kCmScreenLines));
  });
  term.Wait(10);
  app.Run();
  EXPECT_EQ(app.size().y, 25);
  EXPECT_EQ(term.Text(21, 24, 3), "0  ");
  EXPECT_EQ(state_.program.settings.desktop.ScreenMode(), tui::kSmColor);
}

TEST_F(MainApplicationTest, AResizedTerminalGetsItsIndicatorsAtTheNewEdges) {
  state_.program.settings.database_name.SetName("KUNDEN");
  MainApplication app(state_.host(), state_.program, &term_);
  term_.Wait(10);
  term_.Resize(100, 30);
  term_.Wait(10);
  app.Run();
  EXPECT_EQ(term_.Text(76, 0, 24), "Sa,5.3.1994  10:00:00   ");
  // In the 25-line mode the application keeps 25 lines of the taller terminal.
  EXPECT_EQ(term_.Text(78, 24, 12), "1000000 Byte");
  EXPECT_EQ(term_.Text(92, 24, 8), "KUNDEN  ");
  EXPECT_EQ(term_.Text(21, 24, 3), "0  ");
}

}  // namespace
}  // namespace shell
