/*
 * Tests for the reading of the command line's dash options and for the help text. Tables of
 * argument lists go through one helper into ReadLongOptions, and each row compares the fields of
 * the returned LongOptions: action, file and the remaining parameters for good input, the error
 * line for bad input. The help test takes no arguments and looks at the lines from HelpLines
 * alone.
 */
#include "shell/long_options.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/cp437.h"

namespace shell {
namespace {

// Takes the list by value, so putting the program name in front as argument 0 leaves the caller's
// table row unchanged. No null pointer follows the last argument, so the count is the only end
// mark.
LongOptions Read(std::vector<const char*> args) {
  args.insert(args.begin(), "./fristwarte");
  return ReadLongOptions(static_cast<int>(args.size()), args.data());
}

// A file or address may follow its option as the next argument or after "=". In the third row the
// option and its path are both taken out, so of four arguments, program name included, two stay in
// rest.
TEST(LongOptions, ActionsTheirFilesAndTheParametersLeft) {
  const struct {
    std::vector<const char*> args;
    LongAction action;
    const char* file;
    std::vector<std::string> rest;
  } kCases[] = {
      {{}, LongAction::kNone, "", {"./fristwarte"}},
      {{"/CHECK", "/F=TEST"}, LongAction::kNone, "", {"./fristwarte", "/CHECK", "/F=TEST"}},
      // A file name that would read as a parameter ("/CHECK" in it) is no parameter.
      {{"/F=KUNDEN", "--export-csv", "/tmp/check/-F.csv"},
       LongAction::kExportCsv,
       "/tmp/check/-F.csv",
       {"./fristwarte", "/F=KUNDEN"}},
      {{"--import-csv=in.csv", "/?"}, LongAction::kImportCsv, "in.csv", {"./fristwarte", "/?"}},
      {{"--export-ics", "-"}, LongAction::kExportIcs, "-", {"./fristwarte"}},
      {{"--export-xlsx=k.xlsx"}, LongAction::kExportXlsx, "k.xlsx", {"./fristwarte"}},
      {{"/F=K", "--sync-caldav", "https://h/dav/"},
       LongAction::kSyncCaldav,
       "https://h/dav/",
       {"./fristwarte", "/F=K"}},
      {{"--help"}, LongAction::kHelp, "", {"./fristwarte"}},
      {{"/F=X", "--version"}, LongAction::kVersion, "", {"./fristwarte", "/F=X"}},
      // The short forms of every Linux command.
      {{"-h"}, LongAction::kHelp, "", {"./fristwarte"}},
      {{"/F=X", "-V"}, LongAction::kVersion, "", {"./fristwarte", "/F=X"}},
  };
  for (const auto& c : kCases) {
    const LongOptions options = Read(c.args);
    // An unexpected kWrong shows its reason in the failure output.
    EXPECT_EQ(options.action, c.action) << options.error;
    EXPECT_EQ(options.file, c.file);
    // Compares order as well as content, with the program name still first.
    EXPECT_EQ(options.rest, c.rest);
  }
}

// An empty value after "=" counts as a missing one. When two actions meet, the message names the
// second, and by its long form: "-h" with "-V" complains about --version.
TEST(LongOptions, WrongOptionsGiveOneGermanLine) {
  const struct {
    std::vector<const char*> args;
    std::string error;
  } kCases[] = {
      {{"--hilfe"}, "fristwarte: unbekannte Option --hilfe (--help zeigt alle)"},
      {{"/CHECK", "--check"}, "fristwarte: unbekannte Option --check (--help zeigt alle)"},
      {{"--export-csv"},
       platform::Cp("fristwarte: die Option --export-csv braucht einen Dateinamen (- für die "
                    "Standardausgabe)")},
      {{"--import-csv="},
       platform::Cp("fristwarte: die Option --import-csv braucht einen Dateinamen (- für die "
                    "Standardausgabe)")},
      {{"--export-csv", "a", "--import-csv", "b"},
       "fristwarte: nur eine der Optionen auf einmal, nicht auch --import-csv"},
      {{"--version=2"}, "fristwarte: die Option --version nimmt keinen Wert"},
      {{"--sync-caldav"}, "fristwarte: die Option --sync-caldav braucht die Adresse des Kalenders"},
      // One dash is an option too: only -h and -V are known.
      {{"-CHECK"}, "fristwarte: unbekannte Option -CHECK (--help zeigt alle)"},
      {{"/CHECK", "-x"}, "fristwarte: unbekannte Option -x (--help zeigt alle)"},
      {{"-"}, "fristwarte: unbekannte Option - (--help zeigt alle)"},
      {{"-help"}, "fristwarte: unbekannte Option -help (--help zeigt alle)"},
      {{"-h", "-V"}, "fristwarte: nur eine der Optionen auf einmal, nicht auch --version"},
  };
  for (const auto& c : kCases) {
    const LongOptions options = Read(c.args);
    EXPECT_EQ(options.action, LongAction::kWrong);
    // Expected texts with an umlaut go through platform::Cp to match the program's character set;
    // plain ASCII ones need no conversion.
    EXPECT_EQ(options.error, c.error);
  }
}

TEST(LongOptions, HelpEndsWithWhereTheFilesAre) {
  const std::vector<std::string> lines = HelpLines();
  // Must stop the test here: with fewer than three lines the unsigned size() - 3 below would wrap
  // round to a huge index.
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[lines.size() - 3],
            "Daten: neben dem Programm; nur wenn dessen Verzeichnis nicht beschreibbar ist");
  EXPECT_EQ(lines[lines.size() - 2],
            platform::Cp("und weder Einstellungen noch Datenbank enthält, in "
                         "$XDG_DATA_HOME/fristwarte"));
  EXPECT_EQ(lines.back(), "(sonst ~/.local/share/fristwarte).");
  for (const char* option : {"/CHECK", "/F=", "/?", "--export-csv", "--import-csv", "--export-ics",
                             "--export-xlsx", "--sync-caldav", "--help", "--version"}) {
    bool named = false;
    // A substring match is enough, so an option may stand anywhere in a line.
    for (const std::string& line : lines) named = named || line.find(option) != line.npos;
    EXPECT_TRUE(named) << option;
  }
}

}  // namespace
}  // namespace shell
