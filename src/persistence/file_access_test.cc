#include "persistence/file_access.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "testing/scratch_dir.h"

namespace persistence {
namespace {

// On the real file system, because links, directories and permission bits are what matters.
class FileAccessTest : public ::testing::Test {
 protected:
  FileAccessTest() { dir_ = fwtest::MakeScratchDir("fw-files-"); }
  ~FileAccessTest() override {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  std::string Path(const char* name) const { return dir_ + "/" + name; }
  void Make(const char* name, mode_t mode) {
    std::ofstream(Path(name)) << "x";
    chmod(Path(name).c_str(), mode);
  }
  mode_t ModeOf(const char* name) const {
    struct stat st;
    stat(Path(name).c_str(), &st);
    return st.st_mode & 07777;
  }
  std::string dir_;
};

TEST_F(FileAccessTest, OnlyRegularFilesExist) {
  Make("plain", 0644);
  Make("locked", 0444);
  mkdir(Path("dir").c_str(), 0755);
  symlink(Path("plain").c_str(), Path("link").c_str());
  symlink(Path("gone").c_str(), Path("dangling").c_str());
  struct {
    const char* name;
    bool exists;
    uint8_t attributes;
  } kCases[] = {{"plain", true, kArchive},  {"locked", true, kArchive | kReadOnly},
                {"dir", false, kDirectory}, {"link", true, kArchive},
                {"dangling", false, 0},     {"missing", false, 0}};
  for (const auto& c : kCases) {
    EXPECT_EQ(FileExists(Path(c.name)), c.exists) << c.name;
    EXPECT_EQ(GetFileAttributes(Path(c.name)), c.attributes) << c.name;
  }
}

TEST_F(FileAccessTest, ReadOnlyClearsEveryWriteBitAndArchiveGivesTheOwnersBack) {
  struct {
    mode_t before;
    uint8_t attributes;
    mode_t after;
  } kCases[] = {{0664, kReadOnly | kArchive, 0444},
                {0444, kArchive, 0644},
                {0640, kArchive, 0640},
                {0751, kReadOnly | kArchive | kHidden, 0551},
                {0400, kArchive | kSystem, 0600}};
  for (const auto& c : kCases) {
    Make("f", c.before);
    EXPECT_EQ(SetFileAttributes(Path("f"), c.attributes), 0);
    EXPECT_EQ(ModeOf("f"), c.after) << std::oct << c.before;
    unlink(Path("f").c_str());
  }
  EXPECT_EQ(SetFileAttributes(Path("missing"), kArchive), 0);
}

TEST_F(FileAccessTest, ReplacingContentsLeavesNoTemporaryFile) {
  Make("f", 0644);
  const char* operation = "";
  EXPECT_EQ(ReplaceFileContents(Path("f"), "new contents", &operation), 0);
  std::ifstream in(Path("f"));
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "new contents");
  EXPECT_FALSE(FileExists(Path("f~neu")));
  // A directory in the way: the replacement fails and cleans up.
  mkdir(Path("d").c_str(), 0755);
  EXPECT_EQ(ReplaceFileContents(Path("d"), "x", &operation), 5);
  EXPECT_STREQ(operation, "Rename");
  EXPECT_FALSE(FileExists(Path("d~neu")));
}

}  // namespace
}  // namespace persistence
