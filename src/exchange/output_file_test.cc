#include "exchange/output_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "exchange/own_files.h"
#include "testing/mem_file_system.h"

namespace exchange {
namespace {

constexpr char kCustomers[] = "Kundendatei";

// A directory with one database file, a family of files, and an export of a fixed text.
class WriteExportTest : public ::testing::Test {
 protected:
  WriteExportTest() {
    files.AddDirectory("/fw");
    files.AddDirectory("/fw/sub");
    files.AddDirectory("/aus");
    files.SetFile("/fw/KUNDEN.KDB", kCustomers);
    own.Add("/fw/KUNDEN.KDB", "die Kundendatei");
    own.Add("/fw/KUNDEN.$DB", "eine Sicherungskopie");
    own.AddFamily("/fw", "fristwarte.INI~", "~neu", true, "eine Temporärdatei");
  }

  int Export(const std::string& path) {
    what.clear();
    return WriteExport(
        files, path, [](OutputFile& out) { out.Write("Name;\r\n"); }, own, &what);
  }

  fwtest::MemFileSystem files;
  OwnFiles own;
  std::string what;
};

// Each spelling of an own file is refused before anything is written: the file keeps its
// bytes and no temporary file is made.
TEST_F(WriteExportTest, TheProgramsOwnFilesAreRefusedWhateverTheirName) {
  ASSERT_EQ(files.Link("/fw/KUNDEN.KDB", "/aus/kunden.csv"), 0);
  files.SetSymlink("/aus/verweis.csv", "../fw/KUNDEN.KDB");
  files.SetSymlink("/aus/kette.csv", "verweis.csv");
  files.SetSymlink("/aus/sicherung.csv", "/fw/KUNDEN.$DB");
  files.SetFile("/aus/fristwarte.INI~77~neu", "fremd");
  ASSERT_EQ(files.Link("/aus/fristwarte.INI~77~neu", "/fw/fristwarte.INI~77~neu"), 0);
  ASSERT_EQ(files.Link("/aus/fristwarte.INI~77~neu", "/aus/andere.csv"), 0);
  const struct {
    const char* path;
    const char* what;
  } cases[] = {
      {"/fw/KUNDEN.KDB", "die Kundendatei"},
      {"/aus/kunden.csv", "die Kundendatei"},  // a hard link
      {"/aus/verweis.csv", "die Kundendatei"},
      {"/aus/kette.csv", "die Kundendatei"},
      {"/fw/KUNDEN.$DB", "eine Sicherungskopie"},  // not there now
      {"/fw/sub/../KUNDEN.$DB", "eine Sicherungskopie"},
      {"/aus/sicherung.csv", "eine Sicherungskopie"},
      {"/fw/fristwarte.INI~12~neu", "eine Temporärdatei"},
      {"/aus/andere.csv", "eine Temporärdatei"},  // a family member's hard link
  };
  const std::vector<std::string> names = files.FileNames();
  for (const auto& c : cases) {
    EXPECT_EQ(Export(c.path), kOwnFileTarget) << c.path;
    EXPECT_EQ(what, c.what) << c.path;
    EXPECT_EQ(files.FileNames(), names) << c.path;
    EXPECT_EQ(*files.File("/fw/KUNDEN.KDB"), kCustomers) << c.path;
  }
}

// Names like an own file's in another directory, or that only look like a family's, are
// written.
TEST_F(WriteExportTest, NamesBesideTheOwnFilesAreFree) {
  for (const char* path : {"/fw/KUNDEN.KDB.csv", "/fw/fristwarte.INI~1-2~neu", "/aus/KUNDEN.$DB",
                           "/fw/fristwarte.INI~~neu"}) {
    EXPECT_EQ(Export(path), 0) << path;
    EXPECT_EQ(*files.File(path), "Name;\r\n") << path;
  }
}

// A link to an ordinary file: the file gets the export under its own name, the link stays; a
// link to nothing is refused.
TEST_F(WriteExportTest, ALinkIsFollowedAndKept) {
  files.SetFile("/aus/ziel.csv", "alt");
  files.SetSymlink("/fw/aus.csv", "/aus/ziel.csv");
  ASSERT_EQ(Export("/fw/aus.csv"), 0);
  EXPECT_EQ(*files.File("/aus/ziel.csv"), "Name;\r\n");
  EXPECT_FALSE(files.HasFile("/fw/aus.csv"));
  std::string says;
  EXPECT_EQ(files.ReadLink("/fw/aus.csv", &says), 0);
  EXPECT_EQ(says, "/aus/ziel.csv");

  files.SetSymlink("/fw/leer.csv", "fehlt.csv");
  EXPECT_EQ(Export("/fw/leer.csv"), kDanglingLink);
  EXPECT_FALSE(files.HasFile("/fw/fehlt.csv"));

  files.SetSymlink("/fw/a", "b");
  files.SetSymlink("/fw/b", "a");
  EXPECT_EQ(Export("/fw/a"), ELOOP);
}

// Temporary files of exports to the same name that were killed go; those of a program that
// still runs, of this one and of other names stay.
TEST_F(WriteExportTest, LeftoversOfKilledExportsOfTheSameNameAreRemoved) {
  files.AddRunningTag("555");
  const std::vector<std::string> kept = {
      "/aus/k.csv~555~neu",    "/aus/k.csv~4711~neu" /* this program's, made anew */,
      "/aus/k.csv.alt~99~neu", "/aus/x.csv~99~neu",
      "/aus/k.csv~9-9~neu",    "/aus/k.csv~99~neu.bak",
      "/aus/sub/k.csv~99~neu",
  };
  for (const std::string& name : kept) files.SetFile(name, "teil");
  files.SetFile("/aus/k.csv~99~neu", "teil");
  files.SetFile("/aus/k.csv~123456~neu", "teil");
  ASSERT_EQ(Export("/aus/k.csv"), 0);
  EXPECT_FALSE(files.HasFile("/aus/k.csv~99~neu"));
  EXPECT_FALSE(files.HasFile("/aus/k.csv~123456~neu"));
  for (const std::string& name : kept) {
    if (name == "/aus/k.csv~4711~neu") continue;
    EXPECT_EQ(files.File(name).value_or("gone"), "teil") << name;
  }
  // A refused export removes nothing.
  files.SetFile("/fw/KUNDEN.KDB~99~neu", "teil");
  EXPECT_EQ(Export("/fw/KUNDEN.KDB"), kOwnFileTarget);
  EXPECT_TRUE(files.HasFile("/fw/KUNDEN.KDB~99~neu"));
}

}  // namespace
}  // namespace exchange
