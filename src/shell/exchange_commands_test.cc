#include "shell/exchange_commands.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "testing/program_test_support.h"

namespace shell {
namespace {

constexpr char kHeader[] =
    "Name;1. Kontakt;letzter Kontakt;Ergebnis;n\xC3\xA4"
    "chster Termin;Zustand;Kommentar;"
    "bearbeitet am\r\n";
constexpr char kKdb[] = "/fw/fristwarte.KDB";
constexpr size_t kStampEnd = 27;

// The records of a customer file, past its header and stamp.
std::string Records(const std::string& file) { return file.substr(kStampEnd); }

TEST(ExchangeCommands, ImportAddsToTheDatabaseOfTheRunAndMarksItChanged) {
  ProgramOnFakes p;
  ASSERT_EQ(p.Run({"/F=kunden"}), 0);
  p.clock.Set(2024, 3, 4, 10, 5, 0);
  p.fs.SetFile("/fw/neu.csv", std::string(kHeader) + "Neu;;;;3 Wochen;;;\r\n");
  ASSERT_EQ(p.Run({"/F=kunden", "--import-csv", "/fw/neu.csv"}), 0);
  EXPECT_EQ(p.console.Lines(), std::vector<std::string>{platform::Cp("1 Kunde hinzugefügt.")});
  EXPECT_EQ(p.locker.requests(), (std::vector<std::string>{"/fw/kunden.LCK", "/fw/kunden.LCK"}));
  EXPECT_FALSE(p.fs.HasFile(kKdb));
  EXPECT_EQ(p.fs.File("/fw/kunden.KDB")->size(), kStampEnd + 175);
  // The next start checks, because the customer file's stamp is not its lists' any more.
  EXPECT_EQ(p.Run({"/F=kunden"}), 0);
  EXPECT_EQ(p.console.Lines().front(), platform::Cp("Datenbank wird geprüft..."));
}

// The import's lines count in words that fit the number, and name the rows as a spreadsheet
// numbers them: a comment with a line break in quotes is one row.
TEST(ExchangeCommands, ImportLinesCountRightAndNumberRows) {
  ProgramOnFakes p;
  ASSERT_EQ(p.Run({}), 0);
  // A comment may hold no line break, but the row that has one in quotes is still one row.
  p.fs.SetFile("/fw/neu.csv", std::string(kHeader) +
                                  "Erst;;;;;;\"zwei\r\nZeilen\";\r\n"
                                  "Termin;;;;31.2.1994;;;\r\n");
  EXPECT_EQ(p.Run({"--import-csv", "/fw/neu.csv"}), 1);
  ASSERT_GE(p.probe.error_lines().size(), 2u);
  EXPECT_EQ(p.probe.error_lines()[p.probe.error_lines().size() - 2].substr(0, 19),
            "fristwarte: Zeile 2");
  EXPECT_EQ(p.probe.error_lines().back(),
            platform::Cp("fristwarte: Zeile 3: Spalte \"nächster Termin\": kein Datum: »31.2.1994«"));
  EXPECT_EQ(p.console.Lines().back(),
            platform::Cp("Keine Kunden hinzugefügt: 2 fehlerhafte Zeilen."));
  p.fs.SetFile("/fw/neu.csv", std::string(kHeader) + "Termin;;;;31.2.1994;;;\r\n");
  EXPECT_EQ(p.Run({"--import-csv", "/fw/neu.csv"}), 1);
  EXPECT_EQ(p.console.Lines().back(),
            platform::Cp("Keine Kunden hinzugefügt: 1 fehlerhafte Zeile."));
  p.fs.SetFile("/fw/neu.csv", std::string(kHeader) + "Erst;;;;;;;\r\n");
  EXPECT_EQ(p.Run({"--import-csv", "/fw/neu.csv"}), 0);
  EXPECT_EQ(p.console.Lines().back(), platform::Cp("1 Kunde hinzugefügt."));
  EXPECT_EQ(p.Run({"--export-csv", "/fw/aus.csv"}), 0);
  EXPECT_EQ(p.console.Lines().back(), "1 Kunde nach /fw/aus.csv geschrieben.");
}

TEST(ExchangeCommands, ADatabaseHeldElsewhereIsRefusedBeforeAnyFile) {
  ProgramOnFakes p;
  p.fs.SetFile("/fw/neu.csv", std::string(kHeader) + "Neu;;;;;;;\r\n");
  p.locker.SetBusy("/fw/fristwarte.LCK");
  for (const char* option : {"--import-csv", "--export-csv", "--export-ics", "--export-xlsx"}) {
    EXPECT_EQ(p.Run({option, "/fw/neu.csv"}), 1) << option;
    EXPECT_FALSE(p.fs.HasFile(kKdb)) << option;
  }
  EXPECT_EQ(*p.fs.File("/fw/neu.csv"), std::string(kHeader) + "Neu;;;;;;;\r\n");
}

// An export from a database that does not exist (a mistyped /F=) makes none: no database files,
// no export, exit code 1 and a line that names it. An import may make the database it fills.
TEST(ExchangeCommands, AnExportFromAMissingDatabaseCreatesNothing) {
  for (const char* option : {"--export-csv", "--export-ics"}) {
    ProgramOnFakes p;
    ASSERT_EQ(p.Run({}), 0);
    const std::vector<std::string> before = p.fs.FileNames();
    EXPECT_EQ(p.Run({"/F=TYPO", option, "/fw/aus"}), 1) << option;
    EXPECT_EQ(p.fs.FileNames(), before) << option;
    ASSERT_FALSE(p.probe.error_lines().empty());
    EXPECT_EQ(p.probe.error_lines().back(),
              "fristwarte: die Datenbank TYPO gibt es nicht (/fw/TYPO.KDB fehlt); nichts "
              "exportiert.")
        << option;
    // The database that exists exports as always.
    EXPECT_EQ(p.Run({option, "/fw/aus"}), 0) << option;
  }
  // Nor does it leave a settings file (or its lock) in a directory that had none.
  for (const char* option : {"--export-csv", "--export-ics", "--export-xlsx"}) {
    ProgramOnFakes p;
    const std::vector<std::string> before = p.fs.FileNames();
    EXPECT_EQ(p.Run({option, "/fw/aus"}), 1) << option;
    EXPECT_EQ(p.fs.FileNames(), before) << option;
  }
}

// A disk that fails at any step of an export: the look at what the name is, the open of the
// temporary file, its write, the flush, the close, the rename or the directory's flush. Each
// says where and ends with 1; a file of that name from before stays as it was (only a failed
// flush of the directory comes after the new file is in place), and no temporary file is left.
TEST(ExchangeCommands, ExportsThatCannotWriteSayWhereAndLeaveTheOldFile) {
  for (const char* option : {"--export-csv", "--export-ics", "--export-xlsx"}) {
    ProgramOnFakes p;
    ASSERT_EQ(p.Run({}), 0);
    // The runs below find a file of the name, as this one does.
    p.fs.SetFile("/fw/aus", "alt");
    p.fs.ResetCounter();
    ASSERT_EQ(p.Run({option, "/fw/aus"}), 0);
    const std::string exported = *p.fs.File("/fw/aus");
    const std::vector<std::string> log = p.fs.log();
    // The look that decides how the name is written comes right before the temporary file
    // (earlier looks compare it with the program's own files).
    int64_t stat = 0;
    while (stat + 1 < static_cast<int64_t>(log.size()) &&
           !(log[stat] == "Stat /fw/aus" && log[stat + 1].starts_with("Open /fw/aus~4711~neu"))) {
      ++stat;
    }
    ASSERT_LT(stat + 1, static_cast<int64_t>(log.size()));
    // The file is small: one write of everything.
    const std::vector<std::string> steps = {"Stat /fw/aus",
                                            "Open /fw/aus~4711~neu",
                                            "Write " + std::to_string(exported.size()),
                                            "Sync ",
                                            "Close ",
                                            "Rename /fw/aus~4711~neu",
                                            "SyncDirectory /fw"};
    ASSERT_GE(log.size(), stat + steps.size());
    for (size_t i = 0; i < steps.size(); ++i) {
      EXPECT_EQ(log[stat + i].substr(0, steps[i].size()), steps[i]) << option;
    }
    for (size_t i = 0; i < steps.size(); ++i) {
      p.fs.SetFile("/fw/aus", "alt");
      p.fs.ResetCounter();
      p.fs.FailAt(stat + 1 + static_cast<int64_t>(i), ENOSPC);
      EXPECT_EQ(p.Run({option, "/fw/aus"}), 1) << option << " " << steps[i];
      EXPECT_EQ(p.probe.error_lines().back(),
                platform::Cp("fristwarte: Fehler beim Schreiben von /fw/aus: kein Platz auf dem "
                             "Datenträger"))
          << option << " " << steps[i];
      const bool replaced = i + 1 == steps.size();
      EXPECT_EQ(*p.fs.File("/fw/aus"), replaced ? exported : "alt") << option << " " << steps[i];
      EXPECT_FALSE(p.fs.HasFile("/fw/aus~4711~neu")) << option << " " << steps[i];
    }
  }
}

// An import whose disk fails at any one step of its run: the customer file afterwards holds
// either all the customers it had or all of them and the new ones, and a run that ends with 0
// holds the new ones.
TEST(ExchangeCommands, AFailureAtEveryStepOfAnImportLosesNothing) {
  ProgramOnFakes setup;
  setup.fs.SetFile("/fw/alt.csv", std::string(kHeader) + "Alt;;;;;;;\r\nAlt2;;;;;;;\r\n");
  ASSERT_EQ(setup.Run({"--import-csv", "/fw/alt.csv"}), 0);
  const std::vector<std::string> names = setup.fs.FileNames();
  const std::string old_records = Records(*setup.fs.File(kKdb));

  auto prepared = [&](ProgramOnFakes& p) {
    for (const std::string& name : names) p.fs.SetFile(name, *setup.fs.File(name), 0644);
    p.fs.SetFile("/fw/neu.csv", std::string(kHeader) + "Neu;;;;;;;\r\n");
    p.fs.ResetCounter();
  };
  ProgramOnFakes clean;
  prepared(clean);
  ASSERT_EQ(clean.Run({"--import-csv", "/fw/neu.csv"}), 0);
  const std::string new_records = Records(*clean.fs.File(kKdb));
  ASSERT_EQ(new_records.size(), old_records.size() + 175);
  const int64_t steps = clean.fs.operations();
  ASSERT_GT(steps, 10);

  for (int64_t step = 1; step <= steps; ++step) {
    ProgramOnFakes p;
    prepared(p);
    p.fs.FailAt(step, EIO);
    const int code = p.Run({"--import-csv", "/fw/neu.csv"});
    const std::optional<std::string> kdb = p.fs.File(kKdb);
    ASSERT_TRUE(kdb.has_value()) << "step " << step << " " << clean.fs.log()[step - 1];
    const std::string records = Records(*kdb);
    EXPECT_TRUE(records == old_records || records == new_records)
        << "step " << step << " " << clean.fs.log()[step - 1];
    if (code == 0) {
      EXPECT_EQ(records, new_records) << "step " << step << " " << clean.fs.log()[step - 1];
    }
  }
}

}  // namespace
}  // namespace shell
