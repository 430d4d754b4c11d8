#include "shell/startup.h"

#include <gtest/gtest.h>

#include <cstring>

#include "customers/appointment_check.h"
#include "customers/customer_files.h"
#include "dates/calendar.h"
#include "dates/today.h"
#include "divers/clock.h"
#include "platform/cp437.h"
#include "platform/end_signals.h"
#include "shell/settings_blocks.h"
#include "testing/app_test_support.h"
#include "testing/fake_host.h"
#include "testing/program_end.h"
#include "testing/program_test_support.h"

namespace shell {
namespace {

// A terminal that cannot be taken: counts the attempts of the full-screen phase.
class RefusingTerminal : public platform::TerminalSource {
 public:
  std::unique_ptr<platform::Terminal> Open(std::string* error) override {
    ++opens;
    *error = "kein Terminal zu haben";
    return nullptr;
  }
  int opens = 0;
};

using Program = ProgramOnFakes;

TEST(Startup, FirstRunCreatesTheDatabaseNamedAfterTheProgram) {
  Program p;
  EXPECT_EQ(p.Run({}), 0);
  EXPECT_EQ(p.console.Lines(),
            (std::vector<std::string>{"Fristwarte hat keine zu bearbeitenden Termine gefunden."}));
  EXPECT_EQ(p.probe.error_lines(), (std::vector<std::string>{NoTerminalLine()}));
  for (const char* name : {"/fw/fristwarte.KDB", "/fw/fristwarte.KMT", "/fw/fristwarte.KET",
                           "/fw/fristwarte.KHT", "/fw/fristwarte.INI"}) {
    EXPECT_TRUE(p.fs.HasFile(name)) << name;
  }
  EXPECT_EQ(p.fs.File("/fw/fristwarte.INI")->size(), 3989u);
  EXPECT_EQ(p.fs.Mode("/fw/fristwarte.KDB") & 0222, 0u);  // the shutdown handler closed it
  EXPECT_TRUE(p.locker.held().empty());
  EXPECT_EQ(p.locker.requests(), (std::vector<std::string>{"/fw/fristwarte.LCK"}));
}

// Installed where the user cannot write, the program keeps every file of its own in the user's
// data directory, its database named after the program as beside it.
TEST(Startup, AProgramInAReadOnlyDirectoryKeepsItsFilesInTheDataDirectory) {
  Program p;
  p.fs.SetReadOnlyDirectory("/fw/");
  p.env.SetVar("HOME", "/home/u");
  EXPECT_EQ(p.Run({"/F=KUNDEN"}), 0);
  EXPECT_EQ(p.Run({}), 0);
  EXPECT_EQ(p.console.Lines(),
            (std::vector<std::string>{"Fristwarte hat keine zu bearbeitenden Termine gefunden."}));
  const std::string data = "/home/u/.local/share/fristwarte/";
  for (const char* name : {"fristwarte.INI", "fristwarte.KDB", "fristwarte.KMT", "fristwarte.KET",
                           "fristwarte.KHT", "KUNDEN.KDB", "KUNDEN.KHT"}) {
    EXPECT_TRUE(p.fs.HasFile(data + name)) << name;
  }
  for (const std::string& name : p.fs.FileNames()) EXPECT_EQ(name.rfind(data, 0), 0u) << name;
  EXPECT_EQ(p.locker.requests().back(), data + "fristwarte.LCK");
}

// A database beside a program in a directory the user cannot write is never passed over for
// a new one in the data directory: the start stops, naming the directory.
TEST(Startup, ADatabaseInAReadOnlyDirectoryStopsTheStartInsteadOfMovingAway) {
  for (const char* arg : {"", "/F=KUNDEN", "/F=kunden"}) {
    SCOPED_TRACE(arg);
    Program p;
    EXPECT_EQ(p.Run({"/F=KUNDEN"}), 0);
    p.fs.SetReadOnlyDirectory("/fw/");
    p.env.SetVar("HOME", "/home/u");
    if (std::string(arg).empty()) {
      EXPECT_EQ(p.Run({}), 1);
    } else {
      // Beside the program only the named database lies.
      for (const char* ext : {".INI", ".KDB", ".KMT", ".KET", ".KHT"}) {
        p.fs.Remove(std::string("/fw/fristwarte") + ext);
      }
      EXPECT_EQ(p.Run({arg}), 1);
    }
    EXPECT_EQ(p.console.Lines().front(),
              platform::Cp("\aIn das Verzeichnis /fw kann Fristwarte nicht schreiben: Zugriff "
                           "verweigert."));
    EXPECT_FALSE(p.fs.HasDirectory("/home/u/.local/share/fristwarte"));
  }
}

// /F= takes the name as typed and finds a database spelled in another letter case; a name
// several databases match so, or whose files would be the settings file's, is passed over.
TEST(Startup, ADatabaseNameTypedInAnotherCaseFindsItsDatabase) {
  struct {
    std::vector<std::string> databases;  // customer files made before
    const char* arg;
    const char* lock;   // the database lock taken
    const char* error;  // the line on standard error before the one of the missing terminal
  } const kCases[] = {
      {{"KUNDEN"}, "/F=kunden", "/fw/KUNDEN.LCK", nullptr},
      {{"kunden"}, "/F=KUNDEN", "/fw/kunden.LCK", nullptr},
      {{"kunden", "KUNDEN"}, "/F=kunden", "/fw/kunden.LCK", nullptr},
      {{"kunden", "KUNDEN"},
       "/F=Kunden",
       "/fw/fristwarte.LCK",
       "/F=Kunden ignoriert: mehrere Datenbanken heißen so, nur anders geschrieben (KUNDEN, "
       "kunden)."},
      {{}, "/F=neu", "/fw/neu.LCK", nullptr},
      // The settings file is /fw/fristwarte.INI: FW.INI is just a name.
      {{}, "/F=FW.INI", "/fw/FW.INI.LCK", nullptr},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.arg);
    Program p;
    p.Run({});
    for (const std::string& name : c.databases) p.fs.SetFile("/fw/" + name + ".KDB", "");
    const size_t before = p.probe.error_lines().size();
    EXPECT_EQ(p.Run({c.arg}), 0);
    EXPECT_EQ(p.locker.requests().back(), c.lock);
    std::vector<std::string> want_errors = {NoTerminalLine()};
    if (c.error) want_errors.insert(want_errors.begin(), platform::Cp(c.error));
    EXPECT_EQ(std::vector<std::string>(p.probe.error_lines().begin() + before,
                                       p.probe.error_lines().end()),
              want_errors);
  }
}

// A program named FW: the database FW.INI would lock the settings file's own lock FW.INI.LCK.
TEST(Startup, ADatabaseNameWhoseFilesAreTheSettingsFilesIsPassedOver) {
  Program p;
  p.env.AddExecutable("/fw/FW");
  p.fs.SetFile("/fw/FW.INI.KDB", "");
  std::vector<const char*> args = {"/fw/FW", "/F=FW.INI"};
  fwtest::ProgramEndCatcher end;
  platform::Host host = p.host.host();
  host.end = &end;
  EXPECT_EQ(end.Run([&] { RunProgram(host, 2, args.data()); }), 0);
  EXPECT_EQ(p.probe.error_lines().front(),
            platform::Cp("/F=FW.INI ignoriert: seine Dateien hießen wie die Einstellungsdatei."));
  EXPECT_EQ(p.locker.requests().back(), "/fw/FW.LCK");
}

TEST(Startup, CheckSwitchRunsTheFirstCheckAndStoresTheDay) {
  Program p;
  EXPECT_EQ(p.Run({"/check"}), 0);
  EXPECT_EQ(p.console.Lines(),
            (std::vector<std::string>{platform::Cp("Datenbank wird geprüft..."),
                                      "Fristwarte hat keine zu bearbeitenden Termine gefunden."}));
  // The settings file now holds the timing block with today as LastCheck.
  const std::string ini = *p.fs.File("/fw/fristwarte.INI");
  EXPECT_EQ(ini[256], 1);
  EXPECT_EQ(divers::GetI32(reinterpret_cast<const uint8_t*>(ini.data()) + 259 + 22),
            dates::EncodeDate(4, 3, 2024));
  // The same day again: no check.
  EXPECT_EQ(p.Run({"/CHECK"}), 0);
  EXPECT_EQ(p.console.Lines().size(), 1u);
}

TEST(Startup, DatabaseParameterHoldsForOneRunOnly) {
  Program p;
  struct {
    const char* arg;
    const char* file;   // the customer file opened; nullptr: the stored database's
    const char* error;  // the line on standard error before the one of the missing terminal
  } const kCases[] = {
      {"/F=kunden", "/fw/kunden.KDB", nullptr},
      {"/F=Kun den", "/fw/Kun den.KDB", nullptr},
      {"/f:ABCDEFGH", "/fw/ABCDEFGH.KDB", nullptr},
      {"/F=ABCDEFGHI", nullptr,  // nine characters: ignored, as said on standard error
       "/F=ABCDEFGHI ignoriert: ein Datenbankname hat höchstens 8 Zeichen."},
      {"/F=", nullptr, nullptr},
      {"/F=..", nullptr, "/F=.. ignoriert: \".\" und \"..\" sind Verzeichnisse."},
      {"/F=A\tB", nullptr, "/F=A?B ignoriert: Steuerzeichen sind nicht erlaubt."},
  };
  p.Run({});
  const std::string ini = *p.fs.File("/fw/fristwarte.INI");
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.arg);
    const size_t before = p.probe.error_lines().size();
    const size_t requests = p.locker.requests().size();
    EXPECT_EQ(p.Run({c.arg}), 0);
    std::vector<std::string> want_errors = {NoTerminalLine()};
    if (c.error) want_errors.insert(want_errors.begin(), platform::Cp(c.error));
    EXPECT_EQ(std::vector<std::string>(p.probe.error_lines().begin() + before,
                                       p.probe.error_lines().end()),
              want_errors);
    EXPECT_EQ(p.locker.requests().size(), requests + 1);
    EXPECT_EQ(p.locker.requests().back(),
              c.file ? std::string(c.file, std::strlen(c.file) - 3) + "LCK" : "/fw/fristwarte.LCK");
    EXPECT_EQ(*p.fs.File("/fw/fristwarte.INI"), ini);
  }
  EXPECT_FALSE(p.fs.HasFile("/fw/ABCDEFGHI.KDB"));
  // A parameter written with a dash is an unknown option of a Linux command: refused before
  // anything is opened.
  const size_t requests = p.locker.requests().size();
  EXPECT_EQ(p.Run({"-f:XYZ"}), 2);
  EXPECT_EQ(p.locker.requests().size(), requests);
  EXPECT_FALSE(p.fs.HasFile("/fw/XYZ.KDB"));
}

// A name stored in the settings file that cannot name files (an edited file, or one written by a
// program that took it as a path) falls back to the program's database, says so on the console,
// and is replaced in the settings: the next start is an ordinary one.
TEST(Startup, AStoredNameThatCannotNameFilesFallsBackToTheDefaultAndIsReplaced) {
  struct {
    std::string stored;
    const char* reason;
    std::string shown;  // in the console line; empty: as stored
  } const kCases[] = {
      {"/ETC/KUNDEN", "\"/\" trennt Verzeichnisse", ""},
      {"../../AB", "\"/\" trennt Verzeichnisse", ""},
      {"..", "\".\" und \"..\" sind Verzeichnisse", ""},
      {"A\x1B[2JB", "Steuerzeichen sind nicht erlaubt", "A?[2JB"},  // not sent to the terminal
      {std::string(255, 'A'), "zu lang für einen Dateinamen", ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.stored);
    Program p;
    p.Run({});
    const std::string ini = *p.fs.File("/fw/fristwarte.INI");
    ProgramState state(p.host.host());
    state.settings_file.Init(p.fs, "/fw/fristwarte.INI", divers::Text("Fristwarte INI-File"),
                             state.heap, p.console);
    RegisterAndLoadSettings(state);
    state.settings.database_name.SetName(divers::Text(c.stored));
    state.settings_file.Save(state.settings.database_name.bytes.data());
    state.settings_file.Done();

    EXPECT_EQ(p.Run({}), 0);
    EXPECT_EQ(p.console.Lines(),
              (std::vector<std::string>{
                  "Gespeicherter Datenbankname \"" + (c.shown.empty() ? c.stored : c.shown) +
                      "\" unbrauchbar (" + platform::Cp(c.reason) + "), es gilt \"fristwarte\".",
                  "Fristwarte hat keine zu bearbeitenden Termine gefunden."}));
    EXPECT_EQ(p.locker.requests().back(), "/fw/fristwarte.LCK");
    EXPECT_EQ(*p.fs.File("/fw/fristwarte.INI"), ini);  // the name block as a first run left it
    EXPECT_EQ(p.Run({}), 0);
    EXPECT_EQ(p.console.Lines().size(), 1u);
  }
}

TEST(Startup, InformationModeWritesItsLinesInOrderAndWaitsForEnter) {
  Program p;
  p.Run({});
  p.console.AddInputLine("");
  EXPECT_EQ(p.Run({"/?", "/CHECK"}), 0);
  const std::vector<std::string> lines = p.console.Lines();
  const std::vector<std::string> want_middle = {
      BannerLine(),
      platform::Cp("Größe der Datenbankeinträge 175 Byte pro Kunde"),
      "embedded mode",
      "Kommandozeilen-Parameter:",
      platform::Cp("/CHECK für AutoCheck    /? für Infos    /F=<Datenbankname> "),
      "",
      platform::Cp("nächster Check am 2.3.2024 vorgesehen"),
      platform::Cp("Datenbank wird geprüft..."),
      "Fristwarte hat keine zu bearbeitenden Termine gefunden.",
  };
  auto at = std::find(lines.begin(), lines.end(), BannerLine());
  ASSERT_NE(at, lines.end());
  EXPECT_EQ(std::vector<std::string>(at, at + want_middle.size()), want_middle);
  EXPECT_EQ(lines.front().substr(0, 11), "Unit Divers");
  EXPECT_EQ(lines.back().substr(0, 10), "Differenz ");
  EXPECT_EQ(p.console.delayed_ms(), 1000);
  EXPECT_EQ(p.console.line_reads(), 1);
  EXPECT_EQ(BannerLine().substr(0, 22 + 9), "Fristwarte            Ver. 0.70");
}

TEST(Startup, DerivedNameIsShownInInformationMode) {
  Program p;
  p.Run({"/?"});
  const std::vector<std::string> lines = p.console.Lines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Datenbankname fristwarte"), lines.end());
}

TEST(Startup, FullScreenPhaseRunsOnlyInATerminal) {
  RefusingTerminal terminal;
  Program without;
  without.host.terminal = &terminal;
  EXPECT_EQ(without.Run({}), 0);
  EXPECT_EQ(terminal.opens, 0);
  Program with(true);
  with.host.terminal = &terminal;
  EXPECT_EQ(with.Run({}), 0);
  EXPECT_EQ(terminal.opens, 1);
  EXPECT_TRUE(with.probe.error_lines().empty());
  // A terminal that cannot be taken is reported on the console after the report.
  EXPECT_EQ(with.console.Lines().back(), "kein Terminal zu haben");
}

TEST(Startup, APendingSignalEndsThroughTheShutdownHandler) {
  Program p;
  p.Run({});
  platform::NoteEndSignal(15);
  EXPECT_EQ(p.Run({}), 128 + 15);
  // Ended at the first safe point, before the database was opened.
  EXPECT_EQ(p.locker.requests().size(), 1u);
  platform::ClearEndSignal();
}

TEST(Startup, ReportLines) {
  EXPECT_EQ(ReportLines(0, 0, 0),
            (std::vector<std::string>{"Fristwarte hat keine zu bearbeitenden Termine gefunden."}));
  EXPECT_EQ(ReportLines(2, 0, 11),
            (std::vector<std::string>{"Fristwarte hat zu bearbeitende Termine gefunden:",
                                      "  2 Mahnungen", "  0 Erinnerungen", " 11 Hinweise"}));
  EXPECT_EQ(ReportLines(5, 1000, 123456)[2], "1000 Erinnerungen");
  EXPECT_EQ(ReportLines(5, 1000, 123456)[3], "123456 Hinweise");
}

}  // namespace
}  // namespace shell
