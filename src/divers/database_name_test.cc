#include "divers/database_name.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp437.h"
#include "testing/mem_file_system.h"

namespace divers {
namespace {

TEST(DatabaseName, KeepsEveryFileNameAndRefusesPathsControlsAndDirectories) {
  struct Case {
    std::string name;  // CP437
    NameFault want;
  } const kCases[] = {
      {"KUNDEN", NameFault::kNone},
      {"ABCDEFGH", NameFault::kNone},
      {"fristwarte", NameFault::kNone},  // a derived name longer than a typed one
      {"A.B", NameFault::kNone},         // a dot inside a name is part of a file name
      {".X", NameFault::kNone},          // a hidden file name
      {"...", NameFault::kNone},
      {"C:\\DATEN\\KUNDEN", NameFault::kNone},  // from a settings file edited on a PC
      {"M\x8E"
       "DCHEN",
       NameFault::kNone},  // "Ä" in code page 437
      {"MIT BLANK", NameFault::kNone},
      {"-X", NameFault::kNone},
      {std::string(251, 'A'), NameFault::kNone},  // ".KDB" makes 255 bytes
      {"", NameFault::kEmpty},
      {"/ETC/X", NameFault::kSlash},
      {"../../AB", NameFault::kSlash},
      {"AB/", NameFault::kSlash},
      {".", NameFault::kDots},
      {"..", NameFault::kDots},
      {std::string("A\0B", 3), NameFault::kControl},
      {"A\tB", NameFault::kControl},
      {"\x1B[2J", NameFault::kControl},
      {"AB\x7F", NameFault::kControl},
      {std::string(252, 'A'), NameFault::kTooLong},
      {std::string(126, '\x8E'), NameFault::kTooLong},  // two UTF-8 bytes each on the host
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::PrintToString(c.name));
    EXPECT_EQ(DatabaseNameFault(c.name), c.want);
    EXPECT_EQ(NameFaultText(c.want).empty(), c.want == NameFault::kNone);
  }
}

TEST(DatabaseName, NamesWhoseFilesWouldBeTheSettingsFileOrItsLockCollide) {
  struct {
    const char* program;
    const char* name;
    bool collides;
  } const kCases[] = {
      {"FW", "FW.INI", true},  // FW.INI.LCK is the settings file's lock
      {"FW", "FW", false},
      {"FW", "fw.ini", false},  // the host keeps letter case apart
      {"fristwarte", "fristwarte.INI", true},
      {"fristwarte", "fristwarte", false},
      {"FW.BIN", "FW.INI", true},  // the settings file is named without the program's extension
      {"FW", "FW.IN", false},
  };
  for (const auto& c : kCases) {
    const ProgramFiles files{"/opt/fw/", c.program, "/", "/tmp/", "/data/"};
    EXPECT_EQ(CollidesWithSettings(files, c.name), c.collides) << c.program << " " << c.name;
  }
}

TEST(DatabaseName, ANameTypedInAnotherLetterCaseFindsTheDatabaseOfThatName) {
  struct {
    std::vector<std::string> files;  // in the data directory
    std::string name;
    bool taken;
    std::string want;  // the name taken
    std::vector<std::string> spellings;
  } const kCases[] = {
      {{"KUNDEN.KDB", "KUNDEN.KMT"}, "kunden", true, "KUNDEN", {}},
      {{"Kunden.KDB"}, "KUNDEN", true, "Kunden", {}},
      {{"kunden.KDB", "KUNDEN.KDB"}, "kunden", true, "kunden", {}},  // the exact one
      {{"kunden.KDB", "KUNDEN.KDB"}, "Kunden", false, "Kunden", {"KUNDEN", "kunden"}},
      {{"M\xC3\x9cLLER.KDB"}, platform::Cp("müller"), true, platform::Cp("MÜLLER"), {}},
      // Only the customer file makes a database, and only with the extension in capitals.
      {{"KUNDEN.KMT", "KUNDEN.kdb", "KUNDEN.$DB", "KUNDENX.KDB", ".KDB"},
       "kunden",
       true,
       "kunden",
       {}},
      {{}, "neu", true, "neu", {}},
  };
  for (const auto& c : kCases) {
    fwtest::MemFileSystem fs;
    fs.AddDirectory("/data");
    for (const std::string& file : c.files) fs.SetFile("/data/" + file, "");
    const ProgramFiles files{"/opt/fw/", "fristwarte", "/", "/tmp/", "/data/"};
    Text spelled;
    std::vector<std::string> spellings;
    EXPECT_EQ(SpellingInDataDir(fs, files, Text(c.name), &spelled, &spellings), c.taken) << c.name;
    EXPECT_EQ(spelled.view(), c.want) << c.name;
    EXPECT_EQ(spellings, c.spellings) << c.name;
  }
}

// The databases the name dialog may take at any length: one per customer file, its name as the
// program writes it (CP437), sorted; other files of a database and other extensions are none.
TEST(DatabaseName, TheDatabasesOfTheDataDirectoryAreThoseWithACustomerFile) {
  fwtest::MemFileSystem fs;
  fs.AddDirectory("/data");
  for (const char* file : {"fristwarte.KDB", "fristwarte.KMT", "KUNDEN.KDB", "M\xC3\x9cLLER.KDB",
                           "alt.kdb", "liste.KMT", ".KDB", "fristwarte.INI"}) {
    fs.SetFile(std::string("/data/") + file, "");
  }
  const ProgramFiles files{"/opt/fw/", "fristwarte", "/", "/tmp/", "/data/"};
  EXPECT_EQ(DatabasesInDataDir(fs, files),
            (std::vector<std::string>{"KUNDEN", platform::Cp("MÜLLER"), "fristwarte"}));
  const ProgramFiles missing{"/opt/fw/", "fristwarte", "/", "/tmp/", "/nowhere/"};
  EXPECT_TRUE(DatabasesInDataDir(fs, missing).empty());
}

}  // namespace
}  // namespace divers
