// The application on the stand-in terminal: menu bar, menu boxes, status line, commands and their
// greying, broadcasts, help contexts, the event queue, idle work and timers, resizing and screen
// modes, the mouse settings, windows on the desktop and colours through the owner chain.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp437.h"
#include "testing/fake_terminal.h"
#include "tui/command_set.h"
#include "tui/keys.h"
#include "tui/program.h"
#include "tui/button.h"
#include "tui/static_text.h"

namespace tui {
namespace {

using fwtest::FakeTerminal;
using platform::Cp;

Menu SampleMenu() {
  Menu system;
  system.Add(MenuCommand("~I~nfo", 100, AltKey('I'), 11))
      .Add(MenuCommand("~D~OS-Shell", 36, AltKey('D'), 12))
      .Add(MenuSeparator())
      .Add(MenuCommand("E~x~it", kCmQuit, AltKey('X'), 13));
  Menu data;
  data.Add(MenuCommand("~K~unden", 110, AltKey('K'), 21))
      .Add(MenuSeparator())
      .Add(MenuCommand("~M~ahnungen", 111, AltKey('M'), 22))
      .Add(MenuCommand("~E~rinnerungen", 112, AltKey('E'), 23));
  Menu options;
  options.Add(MenuCommand("~D~atum/Zeit", 140, AltKey('D'), 41))
      .Add(MenuCommand("H~i~ntergrund", 145, AltKey('I'), 47));
  Menu bar;
  bar.Add(MenuSubmenu("~\xF0~", 10, std::move(system)))
      .Add(MenuSubmenu("K~u~ndendaten", 20, std::move(data)))
      .Add(MenuCommand("~T~iming", 130, AltKey('T'), 30))
      .Add(MenuSubmenu("~O~ptionen", 40, std::move(options)));
  return bar;
}

// An application with the sample menu and a status line like the program's; it records every
// command that reaches it.
class TestApp : public Program {
 public:
  explicit TestApp(platform::Terminal* t) : Program(t) { Initialize(); }
  // The program's enabled commands (commands holds those the test saw).
  EnabledCommands& enabled() { return Program::commands(); }
  std::unique_ptr<MenuBar> CreateMenuBar(const Rect& r) override {
    return std::make_unique<MenuBar>(r, SampleMenu());
  }
  std::unique_ptr<StatusLine> CreateStatusLine(const Rect& r) override {
    std::vector<StatusItem> items = StandardStatusKeys();
    items.push_back({"~F1~-Hilfe", kKeyF1, kCmHelp});
    items.push_back({"~M~ahnungen:  ", 0, 111});
    items.push_back({"~E~rinnerungen:  ", 0, 112});
    return std::make_unique<StatusLine>(r, std::vector<StatusDef>{{0, 0xFFFF, items}});
  }
  void HandleEvent(Event& e) override {
    Program::HandleEvent(e);
    if (e.what == kEvCommand) {
      commands.push_back(e.message.command);
      ClearEvent(e);
    }
  }
  void ScreenChanged() override { ++screen_changes; }
  std::vector<uint16_t> commands;
  int screen_changes = 0;
};

class AppTest : public ::testing::Test {
 protected:
  FakeTerminal term_;
};

TEST_F(AppTest, MenuBarAndStatusLineShowTheirItemsAtTheirColumns) {
  TestApp app(&term_);
  app.enabled().Disable(112);
  app.Run();
  EXPECT_EQ(term_.Text(0, 0, 40), "  ≡  Kundendaten  Timing  Optionen      ");
  EXPECT_EQ(term_.Text(0, 24, 42), " F1-Hilfe  Mahnungen:    Erinnerungen:    ");
  EXPECT_EQ(term_.AttrAt(5, 0), 0x70);   // menu normal
  EXPECT_EQ(term_.AttrAt(6, 0), 0x74);   // the hot letter "u"
  EXPECT_EQ(term_.AttrAt(1, 24), 0x74);  // "F1" highlighted
  EXPECT_EQ(term_.AttrAt(11, 24), 0x74);
  EXPECT_EQ(term_.AttrAt(25, 24), 0x78);  // a disabled command greys its item, hot letter too
  EXPECT_EQ(term_.AttrAt(30, 24), 0x78);
  EXPECT_EQ(app.status_line()->ItemColumn(0, 8), 10);  // "~M~ahnungen:  " after "~F1~-Hilfe"
}

TEST_F(AppTest, AltKeysGoToTitlesFirstThenToTheFirstEnabledEntry) {
  struct Case {
    char alt;
    std::vector<uint16_t> disabled;
    std::vector<uint16_t> want;
  } cases[] = {
      {'D', {}, {36}},     // "~D~OS-Shell", not "~D~atum/Zeit"
      {'I', {}, {100}},    // "~I~nfo", not "H~i~ntergrund"
      {'T', {}, {130}},    // the title "~T~iming" itself
      {'D', {36}, {140}},  // the first enabled entry with the key
      {'T', {130}, {}},    // a disabled title command does nothing
      {'K', {}, {110}},   {'Q', {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.alt);
    FakeTerminal term;
    TestApp app(&term);
    for (uint16_t d : c.disabled) app.enabled().Disable(d);
    term.Alt(c.alt);
    app.Run();
    EXPECT_EQ(app.commands, c.want);
  }
}

TEST_F(AppTest, AltOnATitleOpensItsBoxWithSeparatorsAndGreyedEntries) {
  TestApp app(&term_);
  app.enabled().Disable(111);
  term_.Alt('u');
  term_.Then([&] {
    EXPECT_EQ(term_.Text(4, 1, 16), "┌──────────────┐");
    EXPECT_EQ(term_.Text(4, 2, 16), "│ Kunden       │");
    EXPECT_EQ(term_.Text(4, 3, 16), "├──────────────┤");
    EXPECT_EQ(term_.Text(4, 4, 16), "│ Mahnungen    │");
    EXPECT_EQ(term_.Text(4, 6, 16), "└──────────────┘");
    EXPECT_EQ(term_.AttrAt(6, 2), 0x24);  // selected entry, its hot letter
    EXPECT_EQ(term_.AttrAt(7, 2), 0x20);
    EXPECT_EQ(term_.AttrAt(6, 4), 0x78);  // disabled
    EXPECT_EQ(term_.AttrAt(5, 0), 0x20);  // the open title is selected
    EXPECT_EQ(app.GetHelpCtx(), 21);      // the highlighted entry's context
  });
  term_.Key(platform::TermKey::kDown);  // skips the separator, lands on the disabled entry
  term_.Enter();                        // which cannot be chosen
  term_.Key(platform::TermKey::kDown);
  term_.Enter();
  app.Run();
  EXPECT_EQ(app.commands, std::vector<uint16_t>{112});
  // Closed again: the bar shows no selection and the box is gone.
  EXPECT_EQ(term_.AttrAt(5, 0), 0x70);
  EXPECT_NE(term_.Text(4, 1, 3), "┌──");
}

TEST_F(AppTest, MenuKeysF10ArrowsLettersAndEsc) {
  TestApp app(&term_);
  term_.Key(platform::TermKey::kF10);    // the bar, no box
  term_.Key(platform::TermKey::kRight);  // Kundendaten
  term_.Key(platform::TermKey::kDown);   // its box opens
  term_.Key(platform::TermKey::kRight);  // Timing: no box
  term_.Key(platform::TermKey::kRight);  // Optionen: a box again
  term_.Type("i");                       // plain letter in the box: H~i~ntergrund
  term_.Key(platform::TermKey::kF10);
  term_.Esc();  // leaves without a choice
  term_.Alt('o');
  term_.Esc();      // Esc closes the box and leaves the menu
  term_.Type("d");  // not a menu key any more
  app.Run();
  EXPECT_EQ(app.commands, std::vector<uint16_t>{145});
}

TEST_F(AppTest, MouseOpensTitlesAndChoosesEntries) {
  TestApp app(&term_);
  term_.Click(8, 0);    // "Kundendaten"
  term_.Click(8, 2);    // "Kunden"
  term_.Click(20, 0);   // "Timing": a command on the bar
  term_.Click(2, 0);    // "≡"
  term_.Click(60, 12);  // outside: closes
  app.Run();
  EXPECT_EQ(app.commands, (std::vector<uint16_t>{110, 130}));
}

TEST_F(AppTest, StatusKeysAndClicksFollowTheCommandSet) {
  TestApp app(&term_);
  term_.Key(platform::TermKey::kF1);
  term_.Click(3, 24);   // "F1-Hilfe"
  term_.Click(15, 24);  // "Mahnungen:"
  term_.Then([&] { app.enabled().Disable(kCmHelp); });
  term_.Key(platform::TermKey::kF1);
  term_.Click(3, 24);
  term_.Press(15, 24);  // pressed on one item, released outside: nothing
  term_.Release(40, 10);
  term_.Alt('x');     // an invisible key
  term_.Type("zzz");  // never reached
  EXPECT_EQ(app.Run(), kCmQuit);
  EXPECT_EQ(app.commands, (std::vector<uint16_t>{kCmHelp, kCmHelp, 111}));
  EXPECT_EQ(term_.DropUnplayed(), 3);  // the program read nothing after the quit
}

// Counts the command-set broadcasts it hears; disabled, as a greyed button would be.
class Listener : public View {
 public:
  Listener() : View(Rect(0, 0, 1, 1)) { state_ |= kSfDisabled; }
  void HandleEvent(Event& e) override {
    if (e.what == kEvBroadcast && e.message.command == kCmCommandSetChanged) ++heard;
    if (e.what == kEvBroadcast && e.message.command == 77) ++custom;
  }
  int heard = 0;
  int custom = 0;
};

TEST_F(AppTest, CommandSetChangesAreBroadcastOnceAtIdleTime) {
  TestApp app(&term_);
  auto w = std::make_unique<Window>(Rect(5, 5, 30, 12), "W", 1);
  Listener* l = w->Insert(std::make_unique<Listener>());
  app.InsertWindow(std::move(w));
  term_.Then([&] {
    app.enabled().Disable({200, 201});
    app.enabled().Enable(202);  // already enabled: no change
  });
  term_.Then([&] { EXPECT_EQ(l->heard, 1); });
  term_.Then([&] {
    app.enabled().Disable(200);  // no change either
    Message(&app, kEvBroadcast, 77, nullptr);
  });
  app.Run();
  EXPECT_EQ(l->heard, 1);
  EXPECT_EQ(l->custom, 1);
}

TEST_F(AppTest, PutBackEventsComeBeforeTerminalInputInOrder) {
  TestApp app(&term_);
  term_.Then([&] {
    app.PutEvent(Event::Command(301));
    app.PutEvent(Event::Command(302));
  });
  term_.Bytes("\x1bt");
  app.Run();
  EXPECT_EQ(app.commands, (std::vector<uint16_t>{301, 302, 130}));
}

TEST_F(AppTest, HelpContextIsTheFocusedViewsElseItsOwners) {
  TestApp app(&term_);
  app.set_help_ctx(2);
  auto d = std::make_unique<Dialog>(Rect(0, 0, 30, 8), "D");
  d->set_help_ctx(21);
  auto plain = std::make_unique<View>(Rect(1, 1, 5, 2));
  plain->set_options(kOfSelectable);
  View* a = d->Insert(std::move(plain));
  auto own = std::make_unique<View>(Rect(1, 2, 5, 3));
  own->set_options(kOfSelectable);
  own->set_help_ctx(5);
  d->Insert(std::move(own));
  std::vector<uint16_t> seen;
  term_.Then([&] { seen.push_back(app.GetHelpCtx()); });
  term_.Tab();
  term_.Then([&] { seen.push_back(app.GetHelpCtx()); });
  term_.Esc();
  EXPECT_EQ(app.GetHelpCtx(), 2);
  app.ExecuteDialog(std::move(d), nullptr);
  EXPECT_EQ(seen, (std::vector<uint16_t>{21, 5}));
  EXPECT_EQ(app.GetHelpCtx(), 2);
  (void)a;
}

TEST_F(AppTest, TimersRunFromTheIdleCall) {
  TestApp app(&term_);
  int fired = 0;
  const int id = app.AddTimer(500, [&] { ++fired; });
  term_.Wait(2100);
  term_.Then([&] { EXPECT_EQ(fired, 4); });
  term_.Then([&] { app.RemoveTimer(id); });
  term_.Wait(2000);
  app.Run();
  EXPECT_EQ(fired, 4);
}

// An idle program looks again only when something is due: without timers it sleeps until input
// comes; idle work that asks for a later moment (the clock's next second) is called again then.
TEST_F(AppTest, AnIdleProgramWaitsUntilSomethingIsDue) {
  class IdleApp : public TestApp {
   public:
    using TestApp::TestApp;
    void Idle() override {
      TestApp::Idle();
      idle_at.push_back(terminal()->NowMilliseconds());
      if (again_ms > 0) IdleAgainWithin(again_ms);
    }
    int again_ms = 0;
    std::vector<int64_t> idle_at;
  };
  struct Case {
    int again_ms;
    size_t most_idles;  // in 10 s
  } cases[] = {{0, 10}, {1000, 10}, {250, 40}};
  for (const Case& c : cases) {
    FakeTerminal term;
    IdleApp app(&term);
    app.again_ms = c.again_ms;
    term.Wait(10000);
    app.Run();
    EXPECT_LE(app.idle_at.size(), c.most_idles) << c.again_ms;
    for (size_t i = 1; c.again_ms > 0 && i < app.idle_at.size(); ++i) {
      EXPECT_EQ(app.idle_at[i] - app.idle_at[i - 1], c.again_ms) << i;
    }
  }
}

TEST_F(AppTest, ResizeReLaysTheApplication) {
  TestApp app(&term_);
  term_.Resize(100, 20);
  term_.Then([&] {
    EXPECT_EQ(app.GetBounds(), Rect(0, 0, 100, 20));
    EXPECT_EQ(app.status_line()->GetBounds(), Rect(0, 19, 100, 20));
    EXPECT_EQ(app.desktop()->GetBounds(), Rect(0, 1, 100, 19));
    EXPECT_EQ(app.menu_bar()->GetBounds(), Rect(0, 0, 100, 1));
    EXPECT_EQ(term_.Line(19).substr(0, 10), " F1-Hilfe ");
  });
  app.Run();
  EXPECT_EQ(app.screen_changes, 1);
}

// A smaller terminal moves every window into the desktop, and shrinks one only where it cannot
// fit; when room comes back each has its own size again, with its whole frame.
TEST_F(AppTest, WindowsKeepInsideTheDesktopAndGetTheirSizeBack) {
  TestApp app(&term_);
  auto* big = app.InsertWindow(std::make_unique<Dialog>(Rect(2, 0, 78, 22), "Liste"));
  // A text that the squeezed window's bottom frame runs through.
  big->Insert(std::make_unique<StaticText>(Rect(2, 12, 28, 13), std::string(26, 'X')));
  auto* small = app.InsertWindow(std::make_unique<Window>(Rect(50, 10, 80, 20), "Klein", 1));
  term_.Resize(60, 15);  // the desktop: 60 x 13
  term_.Then([&] {
    EXPECT_EQ(big->GetBounds(), Rect(0, 0, 60, 13));     // too big: shrunk to the desktop
    EXPECT_EQ(small->GetBounds(), Rect(30, 3, 60, 13));  // moved, its size kept
    EXPECT_EQ(term_.Text(30, 4, 1), "╔");
    EXPECT_EQ(term_.Text(59, 13, 1), "╝");
    std::string bottom = "└";
    for (int i = 0; i < 29; ++i) bottom += "─";
    EXPECT_EQ(term_.Text(0, 13, 30), bottom);  // the frame, whole
  });
  term_.Resize(80, 25);
  term_.Then([&] {
    EXPECT_EQ(big->GetBounds(), Rect(0, 0, 76, 22));
    EXPECT_EQ(small->GetBounds(), Rect(30, 3, 60, 13));
    EXPECT_EQ(term_.Text(0, 22, 1), "└");  // passive behind the small one
    EXPECT_EQ(term_.Text(75, 22, 1), "┘");
  });
  // A window in front of the desktop, as help is, keeps between menu bar and status line.
  term_.Then([&] {
    auto front = std::make_unique<Dialog>(Rect(0, 0, 50, 12), "Vorn");
    Dialog* raw = front.get();
    term_.Resize(40, 10);  // the desktop: rows 1 to 8
    term_.Then([&app, raw] {
      EXPECT_EQ(raw->GetBounds(), Rect(0, 1, 40, 9));
      EXPECT_EQ(app.desktop()->GetBounds(), Rect(0, 1, 40, 9));
    });
    term_.Resize(80, 25);
    term_.Then([raw] { EXPECT_EQ(raw->GetBounds(), Rect(0, 1, 50, 13)); });
    term_.Esc();
    EXPECT_EQ(app.ExecuteInFront(std::move(front)), kCmCancel);
  });
  app.Run();
}

TEST_F(AppTest, ScreenModeLinesAreLimitedByTheTerminal) {
  struct Case {
    int height;
    uint16_t mode;
    int want_lines;
  } cases[] = {{60, 0x0003, 25}, {60, 0x0103, 60},  {100, 0x0003, 25},
               {100, 0x0103, 100}, {30, 0x0103, 30}, {20, 0x0003, 20}};
  for (const Case& c : cases) {
    FakeTerminal term(80, c.height);
    TestApp app(&term);
    app.SetScreenMode(c.mode);
    EXPECT_EQ(app.size().y, c.want_lines);
    EXPECT_EQ(app.status_line()->origin().y, c.want_lines - 1);
    EXPECT_EQ(app.screen_mode(), c.mode);
    app.UpdateScreen();
    // Lines below the application stay blank.
    if (c.height > c.want_lines) {
      EXPECT_EQ(term.Line(c.want_lines), std::string(80, ' '));
    }
  }
}

TEST_F(AppTest, PaletteChoiceAndScreenKindFollowTheTerminal) {
  struct Case {
    int colors;
    bool no_color;
    PaletteChoice choice;
    uint16_t mode;
    platform::AttributeMode shown;
  } cases[] = {
      {256, false, PaletteChoice::kColor, 0x03, platform::AttributeMode::kColor},
      {8, false, PaletteChoice::kColor, 0x03, platform::AttributeMode::kColor},
      {256, true, PaletteChoice::kBlackWhite, 0x02, platform::AttributeMode::kMonochrome},
      {0, false, PaletteChoice::kMonochrome, 0x07, platform::AttributeMode::kMonochrome},
  };
  for (const Case& c : cases) {
    FakeTerminal term(80, 25, c.colors);
    term.set_color_suppressed(c.no_color);
    TestApp app(&term);
    EXPECT_EQ(app.palette_choice(), c.choice);
    EXPECT_EQ(app.screen_mode(), c.mode);
    app.SetScreenMode(0x0103);  // only the line bit is taken
    EXPECT_EQ(app.screen_mode(), c.mode | 0x100);
    app.UpdateScreen();
    EXPECT_EQ(term.mode(), c.shown);
    EXPECT_EQ(app.palette(), StandardAppPalette(c.choice));
  }
}

// Records mouse presses.
class Clicks : public View {
 public:
  explicit Clicks(const Rect& r) : View(r) {}
  void HandleEvent(Event& e) override {
    if (e.what == kEvMouseDown) {
      presses.push_back(e.mouse);
      ClearEvent(e);
    } else if (e.what == kEvMouseWheel) {
      wheel += e.mouse.wheel;
      ClearEvent(e);
    }
  }
  std::vector<MouseInfo> presses;
  int wheel = 0;
};

TEST_F(AppTest, DoubleClicksSwappedButtonsAndWheel) {
  TestApp app(&term_);
  auto w = std::make_unique<Window>(Rect(0, 0, 40, 10), "", 0);
  Clicks* c = w->Insert(std::make_unique<Clicks>(Rect(1, 1, 39, 9)));
  app.InsertWindow(std::move(w));
  term_.DoubleClick(5, 5, 100);  // within 8 ticks (439 ms)
  term_.DoubleClick(6, 5, 600);  // too slow
  term_.Then([&] { app.set_double_click_ticks(12); });
  term_.DoubleClick(7, 5, 600);  // 12 ticks is 659 ms
  term_.Click(8, 5);
  term_.Click(9, 5);  // 1000 ms later at another cell: no double
  term_.Then([&] { app.set_mouse_buttons_swapped(true); });
  term_.Click(10, 5, platform::kTermButtonRight);
  term_.Wheel(10, 5, false);
  term_.Wheel(10, 5, false);
  term_.Wheel(10, 5, true);
  app.Run();
  std::vector<bool> doubles;
  for (const MouseInfo& m : c->presses) doubles.push_back(m.double_click);
  EXPECT_EQ(doubles,
            (std::vector<bool>{false, true, false, false, false, true, false, false, false}));
  EXPECT_EQ(c->presses.back().buttons, kMbLeft);
  EXPECT_EQ(c->wheel, 1);
}

TEST_F(AppTest, WindowsShowTheirNumberAndAreSelectedClosedAndMoved) {
  TestApp app(&term_);
  auto* w1 = app.InsertWindow(std::make_unique<Window>(Rect(0, 0, 30, 10), "Eins", 1));
  auto* w2 = app.InsertWindow(std::make_unique<Window>(Rect(10, 5, 40, 15), "Zwei", 2));
  term_.Then([&] {
    EXPECT_EQ(term_.Text(10, 6, 30), "╔═[■]═══════ Zwei ═════2═[↑]═╗");
    EXPECT_EQ(term_.Text(0, 1, 10), "┌─────────");  // the passive window
    EXPECT_TRUE(w2->GetState(kSfActive));
  });
  term_.Alt('1');
  term_.Then([&] { EXPECT_TRUE(w1->GetState(kSfActive)); });
  term_.Key(platform::TermKey::kF6);
  term_.Then([&] { EXPECT_TRUE(w2->GetState(kSfActive)); });
  term_.Press(20, 6);  // drag the title line of window 2
  term_.MoveTo(25, 8);
  term_.Release(25, 8);
  term_.Then([&] { EXPECT_EQ(w2->GetBounds(), Rect(15, 7, 45, 17)); });
  term_.Key(platform::TermKey::kF5);  // zoom to the desktop
  term_.Then([&] { EXPECT_EQ(w2->GetBounds(), app.desktop()->GetExtent()); });
  term_.Key(platform::TermKey::kF5);
  term_.Click(18, 8);  // its close icon
  term_.Then([&] {
    EXPECT_EQ(app.desktop()->current(), w1);
    EXPECT_TRUE(w1->GetState(kSfActive));
  });
  app.Run();
}

// A view with a one-entry palette that names index 6 of its owner.
class Swatch : public View {
 public:
  explicit Swatch(uint8_t index) : View(Rect(1, 1, 2, 2)), palette_(1, static_cast<char>(index)) {}
  Palette GetPalette() const override { return palette_; }

 private:
  std::string palette_;
};

TEST_F(AppTest, ColoursMapThroughTheOwnerChainToTheApplicationPalette) {
  TestApp app(&term_);
  const std::string& p = app.palette();
  struct Case {
    uint8_t dialog_base;
    uint8_t owner_index;
    uint8_t want;
  } cases[] = {
      {kAppGrayDialog, kDlgStaticText, static_cast<uint8_t>(p[kAppGrayDialog + 5 - 1])},
      {kAppBlueDialog, kDlgStaticText, static_cast<uint8_t>(p[kAppBlueDialog + 5 - 1])},
      {kAppCyanDialog, kDlgButtonNormal, static_cast<uint8_t>(p[kAppCyanDialog + 9 - 1])},
      {kAppGrayDialog, 33, kErrorAttribute},  // beyond the dialog's 32 entries
  };
  for (const Case& c : cases) {
    auto d = std::make_unique<Dialog>(Rect(0, 0, 20, 5), "");
    d->set_dialog_palette(c.dialog_base);
    Swatch* s = d->Insert(std::make_unique<Swatch>(c.owner_index));
    Dialog* raw = app.desktop()->Insert(std::move(d));
    EXPECT_EQ(s->GetColor(1), c.want);
    EXPECT_EQ(s->GetColor(2), kErrorAttribute);
    app.desktop()->Remove(raw);
  }
  // A changed application palette shows at once.
  app.palette()[0] = 0x1E;
  app.UpdateScreen();
  EXPECT_EQ(term_.AttrAt(40, 10), 0x1E);
  EXPECT_EQ(term_.CharAt(40, 10), 0xB0);
}

// Each program runs its own loop: its input, its commands and its modal views are its own, so a
// program whose terminal has ended neither cancels nor greys the dialogs of another one.
TEST(ProgramLoops, AProgramsEndedInputAndCommandsStayItsOwn) {
  FakeTerminal ended_term;
  Program ended(&ended_term);
  ended.Initialize();
  FakeTerminal term;
  Program running(&term);
  running.Initialize();

  ended.commands().Disable(kCmOK);
  auto first = std::make_unique<Dialog>(Rect(0, 0, 20, 6), "A");
  first->Insert(std::make_unique<Button>(Rect(2, 2, 12, 4), "O~K~", kCmOK, kBfDefault));
  EXPECT_EQ(ended.ExecuteDialog(std::move(first), nullptr), kCmCancel);  // nothing was typed
  EXPECT_TRUE(ended.loop()->input_ended());

  auto second = std::make_unique<Dialog>(Rect(0, 0, 20, 6), "B");
  Button* ok =
      second->Insert(std::make_unique<Button>(Rect(2, 2, 12, 4), "O~K~", kCmOK, kBfDefault));
  term.Then([&] { EXPECT_FALSE(ok->GetState(kSfDisabled)); });
  term.Enter();
  EXPECT_EQ(running.ExecuteDialog(std::move(second), nullptr), kCmOK);
  EXPECT_FALSE(running.loop()->input_ended());
  EXPECT_EQ(running.loop()->TopModal(), nullptr);
  EXPECT_TRUE(term.ScriptDone());
}

}  // namespace
}  // namespace tui
