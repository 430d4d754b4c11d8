// The database name dialog and the product information.
#include "dialogs/database_switch.h"

#include <gtest/gtest.h>

#include <string>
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
    EXPECT_EQ(AskDatabaseName(&name), c.result);
    EXPECT_EQ(name.view(), c.want);
  }
}

// The name of the open database may be longer than a typed one (derived from the program's file
// name "fristwarte"): the line shows it whole and OK on it unchanged keeps it, while anything the
// user types or edits stays within 8 characters.
TEST(DatabaseSwitchDialog, ALongNameOfTheOpenDatabaseIsKeptWholeAndTypedNamesStayShort) {
  using platform::TermKey;
  struct Case {
    const char* what;
    std::vector<TermKey> keys;  // pressed first
    const char* typed;          // then typed
    const char* want;
  } cases[] = {
      {"OK at once", {}, "", "fristwarte"},
      {"typed over it", {}, "ABCDEFGHIJ", "ABCDEFGH"},
      {"shortened by one", {TermKey::kEnd, TermKey::kBackspace}, "", "fristwar"},
      {"shortened by two",
       {TermKey::kEnd, TermKey::kBackspace, TermKey::kBackspace},
       "",
       "fristwa"},
      {"a character added to the full line", {TermKey::kHome}, "X", "fristwarte"},
      {"a character overwritten", {TermKey::kInsert, TermKey::kHome}, "X", "fristwarte"},
      {"shortened, then a character added", {TermKey::kEnd, TermKey::kBackspace}, "Z", "fristwar"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fwtest::FakeTerminal term;
    tui::Program app(&term);
    app.Initialize();
    term.Then([&] {
      // The line reaches further to the right (columns 43 to 54), without scroll arrows.
      EXPECT_EQ(term.Text(43, 10, 12), " fristwarte ");
    });
    for (TermKey k : c.keys) term.Key(k);
    term.Type(c.typed);
    term.Enter();
    divers::Text name("fristwarte");
    EXPECT_EQ(AskDatabaseName(&name), tui::kCmOK);
    EXPECT_EQ(name.view(), c.want);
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
    EXPECT_EQ(AskDatabaseName(&name), tui::kCmCancel);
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
    EXPECT_EQ(AskDatabaseName(&name), tui::kCmOK);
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
  ShowProductInformation();
  EXPECT_TRUE(term_.ScriptDone());
}

}  // namespace
}  // namespace dialogs
