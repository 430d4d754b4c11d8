// Help on F1: the topic of the focused view's context from the help file beside the program, a
// message when the file cannot be read, and no second help window from inside the first.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "dialogs/background_pattern.h"
#include "dialogs/colors.h"
#include "dialogs/database_switch.h"
#include "dialogs/mouse_options.h"
#include "divers/program_files.h"
#include "shell/main_application.h"
#include "testing/app_test_support.h"
#include "testing/fake_terminal.h"
#include "testing/mem_file_system.h"
#include "tui/help_compiler.h"
#include "tui/help_file.h"
#include "tui/help_window.h"

namespace shell {
namespace {

using fwtest::FakeTerminal;

std::string Screen(const FakeTerminal& term) {
  std::string s;
  for (const std::string& line : term.Lines()) s += line + "\n";
  return s;
}

class AppHelpTest : public ::testing::Test {
 protected:
  AppHelpTest() { state_.program.files = {"/fw/", "fristwarte", "/fw/", "/fw/", "/fw/"}; }
  void WriteHelpFile() {
    std::vector<tui::HelpTopic> topics;
    for (auto [ctx, title] : std::vector<std::pair<uint16_t, const char*>>{{2, "Anwendung"},
                                                                           {10, "Systemmenue"},
                                                                           {11, "Produktinfo"},
                                                                           {21, "Kunden"},
                                                                           {45, "Mausoptionen"}}) {
      tui::HelpTopic t;
      t.context = ctx;
      t.title = title;
      t.lines = {std::string("Thema ") + title};
      topics.push_back(t);
    }
    fs_.SetFile("/fw/fristwarte.HLP", tui::EncodeHelpFile(topics));
  }
  AppState state_;
  fwtest::MemFileSystem& fs_ = state_.fake_.files;
  FakeTerminal term_;
};

TEST_F(AppHelpTest, AMissingHelpFileIsReportedWithItsName) {
  MainApplication app(state_.host(), state_.program, &term_);
  term_.Key(platform::TermKey::kF1);
  term_.Then([&] {
    const std::string screen = Screen(term_);
    EXPECT_NE(screen.find("Fehler"), std::string::npos) << screen;
    EXPECT_NE(screen.find("Kann Hilfedatei nicht öffnen !"), std::string::npos) << screen;
    EXPECT_NE(screen.find("/fw/fristwarte.HLP"), std::string::npos) << screen;
    EXPECT_TRUE(app.help_open());
  });
  term_.Enter();
  term_.Then([&] { EXPECT_FALSE(app.help_open()); });
  app.Run();
  EXPECT_FALSE(app.help_open());
}

TEST_F(AppHelpTest, F1ShowsTheTopicOfTheContextInForceAndIsIgnoredInsideHelp) {
  WriteHelpFile();
  MainApplication app(state_.host(), state_.program, &term_);
  term_.Key(platform::TermKey::kF1);
  term_.Then([&] {
    EXPECT_NE(Screen(term_).find("Thema Anwendung"), std::string::npos) << Screen(term_);
    EXPECT_TRUE(app.help_open());
  });
  term_.Key(platform::TermKey::kF1);  // dropped: still the one window
  term_.Esc();
  term_.Then([&] {
    EXPECT_EQ(Screen(term_).find("Thema Anwendung"), std::string::npos) << Screen(term_);
    EXPECT_FALSE(app.help_open());
    app.PutEvent(tui::Event::Command(kCmMouse));
  });
  term_.Key(platform::TermKey::kF1);  // in the mouse dialog: its own context
  term_.Then([&] { EXPECT_NE(Screen(term_).find("Thema Mausoptionen"), std::string::npos); });
  term_.Esc();
  term_.Esc();
  term_.Key(platform::TermKey::kF10);  // the menu: the highlighted title's context
  term_.Key(platform::TermKey::kF1);
  term_.Then([&] { EXPECT_NE(Screen(term_).find("Thema Systemmenue"), std::string::npos); });
  term_.Esc();
  term_.Esc();
  app.Run();
  EXPECT_FALSE(app.help_open());
}

// F1 in a dropped-down menu: the help window covers the menu's box, not the other way round.
TEST_F(AppHelpTest, HelpFromAnOpenMenuComesInFrontOfItsBox) {
  WriteHelpFile();
  MainApplication app(state_.host(), state_.program, &term_);
  term_.Alt('u');  // "Kundendaten" drops down, "Kunden" highlighted
  term_.Then([&] { EXPECT_EQ(term_.Text(4, 2, 16), "│ Kunden       │"); });
  term_.Key(platform::TermKey::kF1);
  term_.Then([&] {
    // The box's top edge in row 1 is all that is left of it: the help window covers the rest.
    EXPECT_EQ(term_.Line(1),
              "┌───┌──────────────┐────┐┌─────┤ └────────┤ ├────┐┌─────┤ └────────┤ ├────┐┌────");
    EXPECT_EQ(term_.Line(2),
              "│╔═[■]══════════════════════════════ Kunden ══════════════════════════════[↑]═╗│");
    EXPECT_EQ(term_.Line(3),
              "│║ Thema Kunden                                                               ▲│");
  });
  term_.Esc();  // the help window; the menu runs on
  term_.Then([&] { EXPECT_EQ(term_.Text(4, 2, 16), "│ Kunden       │"); });
  term_.Esc();
  term_.Esc();
  app.Run();
  EXPECT_TRUE(term_.ScriptDone());
}

void CollectContexts(const tui::Menu& menu, std::set<uint16_t>* contexts) {
  for (const tui::MenuItem& item : menu.items) {
    if (item.separator()) continue;
    contexts->insert(item.help_ctx);
    if (item.submenu != nullptr) CollectContexts(*item.submenu, contexts);
  }
}

// Every help context the program uses has a topic in the help source that the build compiles.
TEST_F(AppHelpTest, TheHelpSourceHasATopicForEveryContextInUse) {
  // CTest names the source tree; run by hand, the test finds it from its own file.
  const char* source_dir = std::getenv("FW_SOURCE_DIR");
  std::string root = source_dir != nullptr ? source_dir : std::string(__FILE__);
  if (source_dir == nullptr) root = root.substr(0, root.rfind('/')) + "/../..";
  std::ifstream in(root + "/help/fristwarte.help", std::ios::binary);
  ASSERT_TRUE(in.good());
  std::stringstream text;
  text << in.rdbuf();
  std::vector<tui::HelpTopic> topics;
  std::string error;
  ASSERT_TRUE(tui::ParseHelpSource(text.str(), &topics, &error)) << error;
  std::set<uint16_t> have;
  for (const tui::HelpTopic& t : topics) have.insert(t.context);

  MainApplication app(state_.host(), state_.program, &term_);
  std::set<uint16_t> used = {kHcApplication, dialogs::kHcDatabaseSwitch, dialogs::kHcMouseOptions,
                             dialogs::kHcColors, dialogs::kHcBackgroundPattern,
                             // The windows and dialogs behind the other menu entries.
                             21, 22, 23, 24, 30, 41, 100, 110, 112, 120, 121};
  CollectContexts(app.menu_bar()->menu(), &used);
  for (uint16_t ctx : used) EXPECT_TRUE(have.count(ctx)) << "no topic for help context " << ctx;
}

}  // namespace
}  // namespace shell
