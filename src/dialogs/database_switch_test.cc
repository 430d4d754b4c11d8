// The database name dialog and the product information.
#include "dialogs/database_switch.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "dialogs/product_information.h"
#include "testing/fake_terminal.h"
#include "tui/command_set.h"
#include "tui/program.h"

namespace dialogs {
namespace {

class SmallDialogsTest : public ::testing::Test {
 protected:
  SmallDialogsTest() : app_(&term_) { app_.Initialize(); }
  fwtest::FakeTerminal term_;
  tui::Program app_;
};

// The 39x8 dialog centred on the desktop: columns 20..58, rows 8..15.
TEST_F(SmallDialogsTest, TheDatabaseDialogShowsTheNameAndReturnsTheTypedOne) {
  struct Case {
    const char* typed;  // nullptr: cancelled
    const char* want;
    uint16_t result;
  } cases[] = {
      {"ALT", "ALT", tui::kCmOK},
      {"ABCDEFGHIJ", "ABCDEFGH", tui::kCmOK},  // eight characters at most
      {nullptr, "KUNDEN", tui::kCmCancel},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.want);
    fwtest::FakeTerminal term;
    tui::Program app(&term);
    app.Initialize();
    term.Then([&] {
      EXPECT_EQ(term.Text(20, 8, 2), "╔═");  // the close icon follows
      EXPECT_EQ(term.Text(22, 10, 21), " Datenbankname:      ");
      EXPECT_EQ(term.Text(44, 10, 6), "KUNDEN");
      EXPECT_EQ(app.GetHelpCtx(), kHcDatabaseSwitch);
    });
    if (c.typed != nullptr) {
      term.Type(c.typed);
      term.Enter();
    } else {
      term.Type("X");
      term.Esc();
    }
    divers::Text name("KUNDEN");
    EXPECT_EQ(AskDatabaseName(app, &name), c.result);
    EXPECT_EQ(name.view(), c.want);
  }
}

// The name of the open database, or of another one beside it, may be longer than a new one
// ("fristwarte", derived from the program's file name): the line shows the open one whole, takes
// any existing one as typed, and keeps anything else within 8 characters. OK on a long name that
// only begins an existing one is refused with a box, and the dialog stays open.
TEST(DatabaseSwitchDialog, LongNamesOfExistingDatabasesAreTakenAndNewNamesStayShort) {
  using platform::TermKey;
  struct Case {
    const char* what;
    const char* open;
    std::vector<TermKey> keys;  // pressed first
    const char* typed;          // then typed
    const char* want;           // nullptr: refused
  } const kCases[] = {
      {"OK at once", "fristwarte", {}, "", "fristwarte"},
      {"typed over it", "fristwarte", {}, "ABCDEFGHIJ", "ABCDEFGH"},
      {"another existing database", "fristwarte", {}, "kundendatei2", "kundendatei2"},
      {"the long one typed from another", "KUNDEN", {}, "fristwarte", "fristwarte"},
      {"a name that begins an existing one", "fristwarte", {}, "kundendatei3", nullptr},
      {"shortened by one", "fristwarte", {TermKey::kEnd, TermKey::kBackspace}, "", nullptr},
      {"shortened by two",
       "fristwarte",
       {TermKey::kEnd, TermKey::kBackspace, TermKey::kBackspace},
       "",
       "fristwar"},
      {"a character added to the full line", "fristwarte", {TermKey::kHome}, "X", "fristwarte"},
      {"a character overwritten", "fristwarte", {TermKey::kInsert, TermKey::kHome}, "X",
       "fristwarte"},
      {"shortened, then completed", "fristwarte", {TermKey::kEnd, TermKey::kBackspace}, "e",
       "fristwarte"},
      {"cut in the middle", "fristwarte", {TermKey::kHome, TermKey::kDelete}, "", "ristwart"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    fwtest::FakeTerminal term;
    tui::Program app(&term);
    app.Initialize();
    if (std::string_view(c.open) == "fristwarte") {
      term.Then([&] {
        // The line reaches further to the right (columns 43 to 54), without scroll arrows.
        EXPECT_EQ(term.Text(43, 10, 12), " fristwarte ");
      });
    }
    for (TermKey k : c.keys) term.Key(k);
    term.Type(c.typed);
    term.Enter();
    if (c.want == nullptr) {
      term.Then([&] {
        std::string screen;
        for (int y = 0; y < 25; ++y) screen += term.Line(y) + "\n";
        EXPECT_NE(screen.find("ein neuer Name hat höchstens 8 Zeichen !"), std::string::npos)
            << screen;
      });
      term.Enter();  // the box
      term.Esc();
    }
    divers::Text name(c.open);
    EXPECT_EQ(AskDatabaseName(app, &name, {"fristwarte", "kundendatei2"}),
              c.want != nullptr ? tui::kCmOK : tui::kCmCancel);
    EXPECT_EQ(name.view(), c.want != nullptr ? c.want : c.open);
    EXPECT_TRUE(term.ScriptDone());
  }
}

// A name that would be a path or a directory is refused with a box on OK, and the dialog stays
// open on it until the user corrects it: here he cancels, and the name stays as it was.
TEST(DatabaseSwitchDialog, ANameThatIsNoFileNameIsRefusedAndTheDialogStaysOpen) {
  struct Case {
    const char* typed;
    const char* reason;  // the box's last line
  } const kCases[] = {
      {"../../ab", "\"/\" trennt Verzeichnisse !"},
      {"/etc", "\"/\" trennt Verzeichnisse !"},
      {"..", "\".\" und \"..\" sind Verzeichnisse !"},
      {".", "\".\" und \"..\" sind Verzeichnisse !"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.typed);
    fwtest::FakeTerminal term;
    tui::Program app(&term);
    app.Initialize();
    term.Type(c.typed);
    term.Enter();
    term.Then([&] {
      std::string screen;
      for (int y = 0; y < 25; ++y) screen += term.Line(y) + "\n";
      EXPECT_NE(screen.find("Fehler"), std::string::npos) << screen;
      EXPECT_NE(screen.find("gültiger Datenbankname:"), std::string::npos) << screen;
      EXPECT_NE(screen.find(c.reason), std::string::npos) << screen;
    });
    term.Enter();  // the box
    term.Then([&] { EXPECT_EQ(term.Text(22, 10, 21), " Datenbankname:      "); });
    term.Esc();
    divers::Text name("KUNDEN");
    EXPECT_EQ(AskDatabaseName(app, &name), tui::kCmCancel);
    EXPECT_EQ(name.view(), "KUNDEN");
    EXPECT_TRUE(term.ScriptDone());
  }
}

// Dots inside a name, and an empty name (which stands for the default), pass.
TEST(DatabaseSwitchDialog, NamesThatAreFileNamesPass) {
  for (const char* typed : {"A.B", "...", "-x", ""}) {
    SCOPED_TRACE(typed);
    fwtest::FakeTerminal term;
    tui::Program app(&term);
    app.Initialize();
    if (*typed == 0) term.Key(platform::TermKey::kDelete);
    term.Type(typed);
    term.Enter();
    divers::Text name("KUNDEN");
    EXPECT_EQ(AskDatabaseName(app, &name), tui::kCmOK);
    EXPECT_EQ(name.view(), typed);
    EXPECT_TRUE(term.ScriptDone());
  }
}

// The 44x18 dialog: columns 18..61, rows 3..20; the text is centred in columns 20..59.
TEST_F(SmallDialogsTest, ProductInformationShowsNamePurposeAndVersion) {
  term_.Then([&] {
    EXPECT_EQ(term_.Text(20, 5, 40), "               Fristwarte               ");
    EXPECT_EQ(term_.Text(20, 6, 40), "       Terminverwaltungsprogramm        ");
    EXPECT_EQ(term_.Text(20, 7, 40), "       Version 0.70 vom 14.12.94        ");
    EXPECT_EQ(term_.Text(35, 18, 10).find("OK") != std::string::npos, true);
  });
  term_.Enter();
  ShowProductInformation(app_);
  EXPECT_TRUE(term_.ScriptDone());
}

}  // namespace
}  // namespace dialogs
