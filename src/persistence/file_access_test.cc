/*
 * Tests the file-access layer in two ways. The fixture's tests run on the real file system inside
 * a scratch directory: they make files with exact permission bits, call the function under test
 * and then look at the disk. The last test runs ReplaceFile on an in-memory file system that can
 * fail a chosen operation, and compares the operation log, the reported steps and the final
 * contents with a table. Expected values stand in tables where one rule has several cases.
 */
#include "persistence/file_access.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "testing/mem_file_system.h"
#include "testing/scratch_dir.h"

namespace persistence {
namespace {

// On the real file system, because links, directories and permission bits are what matters.
class FileAccessTest : public ::testing::Test {
 protected:
  FileAccessTest() { dir_ = fwtest::MakeScratchDir("fw-files-"); }
  ~FileAccessTest() override {
    // The error_code overload reports a failed removal here instead of throwing a filesystem_error
    // out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  std::string Path(const char* name) const { return dir_ + "/" + name; }
  platform::RealFileSystem fs_;
  void Make(const char* name, mode_t mode) {
    std::ofstream(Path(name)) << "x";
    // The umask may take bits away when the stream creates the file, so chmod sets the exact mode
    // afterwards.
    chmod(Path(name).c_str(), mode);
  }
  mode_t ModeOf(const char* name) const {
    struct stat st;
    stat(Path(name).c_str(), &st);
    // Masks out the file type bits of st_mode, leaving the permission bits that the tables
    // compare.
    return st.st_mode & 07777;
  }
  std::string dir_;
};

TEST_F(FileAccessTest, OnlyRegularFilesExist) {
  Make("plain", 0644);
  Make("locked", 0444);
  mkdir(Path("dir").c_str(), 0755);
  symlink(Path("plain").c_str(), Path("link").c_str());
  // The target is never created, so following this link fails and the name counts as missing, with
  // attributes 0.
  symlink(Path("gone").c_str(), Path("dangling").c_str());
  struct {
    const char* name;
    bool exists;
    uint8_t attributes;
  } kCases[] = {{"plain", true, kArchive},  {"locked", true, kArchive | kReadOnly},
                {"dir", false, kDirectory}, {"link", true, kArchive},
                {"dangling", false, 0},     {"missing", false, 0}};
  for (const auto& c : kCases) {
    EXPECT_EQ(FileExists(fs_, Path(c.name)), c.exists) << c.name;
    EXPECT_EQ(GetFileAttributes(fs_, Path(c.name)), c.attributes) << c.name;
  }
}

TEST_F(FileAccessTest, ReadOnlyClearsEveryWriteBitAndArchiveGivesTheOwnersBack) {
  // Setting read-only clears 0222: 0751 becomes 0551. Without it only 0200 is added: 0444 becomes
  // 0644, with the group and others still unable to write.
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
    EXPECT_EQ(SetFileAttributes(fs_, Path("f"), c.attributes), 0);
    EXPECT_EQ(ModeOf("f"), c.after) << std::oct << c.before;
    // A file left at 0444 by one case could refuse the write open in the next Make.
    unlink(Path("f").c_str());
  }
  EXPECT_EQ(SetFileAttributes(fs_, Path("missing"), kArchive), 0);
}

TEST_F(FileAccessTest, ReplacingContentsLeavesNoTemporaryFile) {
  Make("f", 0644);
  const char* operation = "";
  EXPECT_EQ(ReplaceFileContents(fs_, Path("f"), Path("f~neu"), "new contents", &operation), 0);
  std::ifstream in(Path("f"));
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "new contents");
  EXPECT_FALSE(FileExists(fs_, Path("f~neu")));
  // A directory in the way: the replacement fails and cleans up.
  mkdir(Path("d").c_str(), 0755);
  // A regular file cannot be renamed over a directory, so the steps before succeed and Rename is
  // the one named.
  EXPECT_EQ(ReplaceFileContents(fs_, Path("d"), Path("d~neu"), "x", &operation), 5);
  EXPECT_STREQ(operation, "Rename");
  EXPECT_FALSE(FileExists(fs_, Path("d~neu")));
}

TEST_F(FileAccessTest, ReplacingContentsKeepsTheFilesPermissionBits) {
  // The umask is fixed so that the expected modes do not depend on the environment. Under 022 a
  // plain creation could not yield 0660, only 0640, so that case shows the bits being carried
  // over.
  const mode_t umask_before = umask(022);
  const char* operation = "";
  for (mode_t mode : {0600, 0400, 0640, 0444, 0660, 0604}) {
    Make("f", mode);
    // A temporary file left over with other bits does not pass them on.
    Make("f~neu", 0666);
    EXPECT_EQ(ReplaceFileContents(fs_, Path("f"), Path("f~neu"), "new", &operation), 0);
    EXPECT_EQ(ModeOf("f"), mode) << std::oct << mode;
    unlink(Path("f").c_str());
  }
  // A new file follows the umask.
  EXPECT_EQ(ReplaceFileContents(fs_, Path("new"), Path("new~neu"), "new", &operation), 0);
  // 0666 less the umask 022 gives 0644; below, 077 leaves 0600.
  EXPECT_EQ(ModeOf("new"), 0644u);
  umask(077);
  EXPECT_EQ(ReplaceFileContents(fs_, Path("newer"), Path("newer~neu"), "new", &operation), 0);
  EXPECT_EQ(ModeOf("newer"), 0600u);
  // The umask belongs to the whole process, so later tests would inherit a changed one.
  umask(umask_before);
}

// The one safe replacement on the fake file system, each of its operations failing in turn:
// what is tried after the failure, what the caller hears, and what the file holds.
TEST(ReplaceFile, EachFailingStepIsHeardAndLeavesTheOldContentsOrTheNew) {
  constexpr char kFile[] = "/d/F";
  using fwtest::FaultDuration;
  struct {
    // Counts from 1 in the order of the first row: 3 is Sync, 5 is Rename.
    int fail_at;  // operation number, 0 for none
    FaultDuration duration;
    const char* operations;  // as tried
    const char* heard;       // the failed steps, in order
    bool replaced;
  } kCases[] = {
      {0, FaultDuration::kOnce, "Open Write Sync Close Rename SyncDirectory", "", true},
      {1, FaultDuration::kOnce, "Open Remove", "create ", false},
      // The write reports its own failure.
      {2, FaultDuration::kOnce, "Open Write Close Remove", "", false},
      {3, FaultDuration::kOnce, "Open Write Sync Close Remove", "flush ", false},
      // The close follows a failure too, and is heard of.
      {3, FaultDuration::kFromThenOn, "Open Write Sync Close Remove", "flush close ", false},
      {4, FaultDuration::kOnce, "Open Write Sync Close Remove", "close ", false},
      {5, FaultDuration::kOnce, "Open Write Sync Close Rename Remove", "rename ", false},
      // The new contents have the name already.
      {6, FaultDuration::kOnce, "Open Write Sync Close Rename SyncDirectory", "directory ", true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.fail_at);
    fwtest::MemFileSystem fs;
    fs.AddDirectory("/d");
    fs.SetFile(kFile, "old");
    // Restarts the count after the setup, so that operation 1 is ReplaceFile's Open.
    fs.ResetCounter();
    if (c.fail_at > 0) fs.FailAt(c.fail_at, EIO, fwtest::FaultKind::kError, c.duration);
    std::string heard;
    const bool replaced = ReplaceFile(
        fs, kFile,
        [&](int handle) {
          size_t done = 0;
          return fs.Write(handle, "new", 3, &done) == 0;
        },
        [&](ReplaceStep step, int code) {
          // Indexed by the value of ReplaceStep, so the names must keep the enum's order.
          static constexpr const char* kNames[] = {"create", "flush", "close", "rename",
                                                   "directory"};
          heard.append(kNames[static_cast<int>(step)]).append(" ");
          EXPECT_EQ(code, 162);
        });
    std::string operations;
    for (const std::string& entry : fs.log()) {
      if (!operations.empty()) operations += ' ';
      // Keeps the operation's name, the part of a log entry before its first space.
      operations.append(entry, 0, entry.find(' '));
    }
    EXPECT_EQ(operations, c.operations);
    EXPECT_EQ(heard, c.heard);
    EXPECT_EQ(replaced, c.replaced);
    EXPECT_EQ(fs.File(kFile), c.replaced ? "new" : "old");
    // With a lasting fault the Remove fails too, so the temporary file's absence is checked only
    // for single faults.
    if (c.duration == FaultDuration::kOnce) {
      EXPECT_FALSE(fs.HasFile("/d/F~neu"));
    }
  }
}

}  // namespace
}  // namespace persistence
