// The desktop settings: applied when the application is built, captured into the settings file
// when the user changes them, and in effect again at the next start.
#include "shell/desktop_settings.h"

#include <gtest/gtest.h>

#include <string>

#include "persistence/heap_reserve.h"
#include "persistence/settings_file.h"
#include "platform/cp437.h"
#include "shell/main_application.h"
#include "shell/pattern_background.h"
#include "shell/startup.h"
#include "testing/app_test_support.h"
#include "testing/fake_terminal.h"
#include "testing/mem_file_system.h"
#include "tui/help_window.h"

namespace shell {
namespace {

using fwtest::FakeTerminal;

constexpr char kIni[] = "/fw/fristwarte.INI";

class DesktopSettingsTest : public ::testing::Test {
 protected:
  DesktopSettingsTest() { OpenSettings(); }
  ~DesktopSettingsTest() override { file_.Done(); }
  // The settings file as the start-up opens it: the six blocks registered and loaded.
  void OpenSettings() {
    file_.Init(fs_, kIni, "Fristwarte INI-File", state_.program.heap, state_.console_);
    RegisterAndLoadSettings(state_.program);
  }
  // A new start: the blocks back to their defaults, then loaded from the file.
  void Restart() {
    file_.Done();
    state_.program.settings = SettingsBlocks();
    OpenSettings();
  }
  static std::string Pattern(const tui::Program& app) {
    auto* bg = dynamic_cast<PatternBackground*>(app.desktop()->background());
    return bg != nullptr ? std::string(bg->Pattern()) : std::string("(plain)");
  }

  AppState state_;
  fwtest::MemFileSystem fs_;
  persistence::SettingsFile& file_ = state_.program.settings_file;
};

TEST_F(DesktopSettingsTest, AFreshStartShowsTheDefaultPatternAndKeepsThePlatformDefaults) {
  FakeTerminal term;
  MainApplication app(state_.host(), state_.program, &term);
  EXPECT_EQ(Pattern(app), DefaultPattern());
  EXPECT_EQ(app.palette().size(), 135u);
  EXPECT_EQ(app.double_click_ticks(), tui::kDefaultDoubleClickTicks);
  EXPECT_EQ(app.screen_mode(), tui::kSmColor);
  EXPECT_EQ(state_.console_.text(), "");
}

TEST_F(DesktopSettingsTest, AStoredLengthOfZeroIsReportedAndTheBackgroundStays) {
  state_.program.settings.desktop.SetPattern("");
  FakeTerminal term;
  MainApplication app(state_.host(), state_.program, &term);
  EXPECT_EQ(state_.console_.text(),
            "\x07"
            "Desktopfehler->Hintergrund");
  EXPECT_EQ(Pattern(app), "(plain)");
  term.Wait(10);
  app.Run();
  EXPECT_EQ(term.Text(0, 5, 3), "░░░");
}

TEST_F(DesktopSettingsTest, CapturedSettingsAreAppliedAtTheNextStart) {
  {
    FakeTerminal term(80, 50);
    MainApplication app(state_.host(), state_.program, &term);
    app.palette()[0] = 0x1E;  // the desktop colour, as the colours dialog would set it
    app.set_double_click_ticks(3);
    app.set_mouse_buttons_swapped(true);
    ReplacePattern(app, "ab\r\n");
    app.PutEvent(tui::Event::Command(kCmScreenLines));  // captures and saves
    term.Wait(10);
    app.Run();
    EXPECT_EQ(app.size().y, 50);
  }
  Restart();
  EXPECT_TRUE(state_.program.settings.desktop.Stored());
  FakeTerminal term(80, 50);
  MainApplication app(state_.host(), state_.program, &term);
  term.Wait(10);
  app.Run();
  EXPECT_EQ(Pattern(app), "ab\r\n");
  EXPECT_EQ(term.Text(0, 1, 4), "abab");
  EXPECT_EQ(term.AttrAt(0, 1), 0x1E);
  EXPECT_EQ(app.double_click_ticks(), 3);
  EXPECT_TRUE(app.mouse_buttons_swapped());
  EXPECT_EQ(app.size().y, 50);
  EXPECT_EQ(term.Text(0, 49, 9), " F1-Hilfe");
}

TEST_F(DesktopSettingsTest, TheModeWordZeroGivesTwentyFiveColourLines) {
  state_.program.settings.desktop.SetStored(true);
  state_.program.settings.desktop.SetPalette(
      divers::Text(tui::StandardAppPalette(tui::PaletteChoice::kColor)));
  FakeTerminal term(80, 50);
  MainApplication app(state_.host(), state_.program, &term);
  EXPECT_EQ(app.size().y, 25);
  EXPECT_EQ(app.screen_mode(), tui::kSmColor);
  // The stored palette lacks the help entries: they keep their values.
  EXPECT_EQ(app.palette().substr(127), tui::HelpPaletteEntries(tui::PaletteChoice::kColor));
}

TEST_F(DesktopSettingsTest, CaptureCopiesMouseSettingsPaletteAndPatternButNotTheMode) {
  FakeTerminal term;
  MainApplication app(state_.host(), state_.program, &term);
  app.set_double_click_ticks(12);
  ReplacePattern(app, "");
  state_.program.settings.desktop.SetScreenMode(0x1234);
  CaptureDesktopSettings(app, state_.program.settings.desktop, file_);
  const DesktopSettings& s = state_.program.settings.desktop;
  EXPECT_TRUE(s.Stored());
  EXPECT_EQ(s.DoubleClickTicks(), 12);
  EXPECT_EQ(s.PatternLength(), 1);  // an empty pattern is stored as one light-shade byte
  EXPECT_EQ(s.Pattern()[0], 0xB0);
  EXPECT_EQ(s.Palette().view(), app.palette());
  EXPECT_EQ(s.ScreenMode(), 0x1234);
  // And it is in the file.
  Restart();
  EXPECT_EQ(state_.program.settings.desktop.DoubleClickTicks(), 12);
}

// The three appearance dialogs, each confirmed through the menu commands: colours (the last
// foreground swatch at column 59, row 9; OK at column 50, row 18), pattern (typed at the memo's
// start; OK at column 46, row 10) and mouse (check box at column 27, row 12; OK at column 25,
// row 15). Each is in the settings file at once and in effect at the next start.
TEST_F(DesktopSettingsTest, TheAppearanceDialogsStoreTheirSettingsForTheNextStart) {
  uint8_t desktop_colour = 0;
  {
    FakeTerminal term;
    MainApplication app(state_.host(), state_.program, &term);
    term.Then([&] { app.PutEvent(tui::Event::Command(kCmColors)); });
    term.Click(59, 9);
    term.Click(50, 18);
    term.Then([&] {
      desktop_colour = static_cast<uint8_t>(app.palette()[0]);
      EXPECT_TRUE(state_.program.settings.desktop.Stored());
      EXPECT_EQ(static_cast<uint8_t>(state_.program.settings.desktop.Palette().view()[0]),
                desktop_colour);
      app.PutEvent(tui::Event::Command(kCmBackground));
    });
    term.Type("X");
    term.Click(46, 10);
    // Last, as the swapped buttons turn every later left click into a dropped right one.
    term.Then([&] { app.PutEvent(tui::Event::Command(kCmMouse)); });
    term.Click(27, 12);
    term.Click(25, 15);
    term.Then([&] { EXPECT_TRUE(state_.program.settings.desktop.MouseSwapped()); });
    term.Click(2, 0);  // dropped: the menu stays closed
    term.Then([&] { EXPECT_FALSE(app.menu_bar()->active()); });
    term.Wait(10);
    app.Run();
    EXPECT_EQ(term.Text(0, 1, 2), "X┌");
    EXPECT_EQ(term.AttrAt(0, 1), desktop_colour);
  }
  EXPECT_NE(desktop_colour, tui::StandardAppPalette(tui::PaletteChoice::kColor)[0]);
  Restart();
  FakeTerminal term;
  MainApplication app(state_.host(), state_.program, &term);
  term.Wait(10);
  app.Run();
  EXPECT_TRUE(app.mouse_buttons_swapped());
  EXPECT_EQ(static_cast<uint8_t>(app.palette()[0]), desktop_colour);
  EXPECT_EQ(term.Text(0, 1, 2), "X┌");
  EXPECT_EQ(term.AttrAt(0, 1), desktop_colour);
}

TEST_F(DesktopSettingsTest, CancelledAppearanceDialogsStoreNothing) {
  FakeTerminal term;
  MainApplication app(state_.host(), state_.program, &term);
  for (uint16_t command : {kCmMouse, kCmColors, kCmBackground}) {
    term.Then([&app, command] { app.PutEvent(tui::Event::Command(command)); });
    term.Type("X");
    term.Esc();
  }
  term.Wait(10);
  app.Run();
  EXPECT_FALSE(state_.program.settings.desktop.Stored());
  EXPECT_EQ(Pattern(app), DefaultPattern());
  Restart();
  EXPECT_FALSE(state_.program.settings.desktop.Stored());
}

}  // namespace
}  // namespace shell
