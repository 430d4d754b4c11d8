#include "platform/file_system.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/end_signals.h"
#include "platform/free_memory.h"
#include "platform/io_error.h"
#include "platform/signal_hold.h"
#include "testing/held_signals.h"
#include "testing/scratch_dir.h"

namespace platform {
namespace {

// gtest builds a new fixture for each test, so no handle or buffered byte passes from one test to
// the next. The write generation in file_system.cc is global to the process and does carry over.
class RealFileSystemTest : public ::testing::Test {
 protected:
  RealFileSystemTest() { dir_ = fwtest::MakeScratchDir("fw-fs-"); }
  ~RealFileSystemTest() override {
    // The overload with an error code is needed here: a filesystem_error thrown out of a
    // destructor would end the whole test program.
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  std::string Path(const char* name) const { return dir_ + "/" + name; }

  RealFileSystem fs_;
  std::string dir_;
};

TEST_F(RealFileSystemTest, OpenModesCreateTruncateOrRefuse) {
  int h = -1;
  EXPECT_EQ(fs_.Open(Path("a"), OpenMode::kReadWrite, &h), ENOENT);
  ASSERT_EQ(fs_.Open(Path("a"), OpenMode::kCreateNew, &h), 0);
  size_t done = 0;
  // Five bytes are far below kWriteBuffer, so they only enter the handle's buffer; done already
  // counts them as taken, and the Sync below passes them to the system.
  EXPECT_EQ(fs_.Write(h, "hello", 5, &done), 0);
  EXPECT_EQ(done, 5u);
  EXPECT_EQ(fs_.Sync(h), 0);
  EXPECT_EQ(fs_.Close(h), 0);
  EXPECT_EQ(fs_.Open(Path("a"), OpenMode::kCreateNew, &h), EEXIST);

  ASSERT_EQ(fs_.Open(Path("a"), OpenMode::kReadWrite, &h), 0);
  int64_t length = 0;
  EXPECT_EQ(fs_.Length(h, &length), 0);
  EXPECT_EQ(length, 5);
  char buffer[16];
  // From offset 3 of 5 bytes, the Read asks for 16 and gets 2. A further system read returns 0,
  // which ends the loop as end of file, with result 0 and done at 2.
  EXPECT_EQ(fs_.Seek(h, 3), 0);
  EXPECT_EQ(fs_.Read(h, buffer, sizeof buffer, &done), 0);
  EXPECT_EQ(std::string(buffer, done), "lo");
  // A negative offset is refused before the handle is looked up, so nothing is flushed or moved.
  EXPECT_EQ(fs_.Seek(h, -1), EINVAL);
  EXPECT_EQ(fs_.Close(h), 0);

  ASSERT_EQ(fs_.Open(Path("a"), OpenMode::kCreateTruncate, &h), 0);
  EXPECT_EQ(fs_.Length(h, &length), 0);
  EXPECT_EQ(length, 0);
  EXPECT_EQ(fs_.Close(h), 0);
}

TEST_F(RealFileSystemTest, ReadsAndWritesGoOnAcrossPipeBoundaries) {
  // A pipe delivers at most what was written so far: the read must collect the pieces.
  int fds[2];
  // These descriptors come from pipe() and not from Open, so Find returns nullptr and Read takes
  // its unbuffered loop.
  ASSERT_EQ(pipe(fds), 0);
  const pid_t child = fork();
  if (child == 0) {
    // Four pieces of 4 bytes make exactly the 16 the parent asks for; the pauses make it likely
    // that they arrive one by one, and the result is the same if some arrive together.
    for (int i = 0; i < 4; ++i) {
      (void)!write(fds[1], "abcd", 4);
      usleep(2000);
    }
    _exit(0);
  }
  // Without this the parent would itself keep the pipe's write end open, and a child that died
  // early would leave the Read waiting instead of showing it the end of the file.
  close(fds[1]);
  char buffer[16];
  size_t done = 0;
  EXPECT_EQ(fs_.Read(fds[0], buffer, 16, &done), 0);
  EXPECT_EQ(std::string(buffer, done), "abcdabcdabcdabcd");
  close(fds[0]);
  waitpid(child, nullptr, 0);
}

TEST_F(RealFileSystemTest, StatFollowsLinksAndTellsTheKinds) {
  int h = -1;
  ASSERT_EQ(fs_.Open(Path("file"), OpenMode::kCreateNew, &h), 0);
  fs_.Close(h);
  ASSERT_EQ(symlink(Path("file").c_str(), Path("link").c_str()), 0);
  ASSERT_EQ(mkdir(Path("dir").c_str(), 0755), 0);
  FileInfo info;
  EXPECT_EQ(fs_.Stat(Path("link"), &info), 0);
  EXPECT_EQ(info.kind, FileKind::kRegular);
  EXPECT_EQ(fs_.Stat(Path("dir"), &info), 0);
  EXPECT_EQ(info.kind, FileKind::kDirectory);
  EXPECT_EQ(fs_.Stat(Path("none"), &info), ENOENT);
  // chmod, unlike open and mkdir, does not apply the umask, so the mode can be compared exactly.
  EXPECT_EQ(fs_.SetMode(Path("file"), 0444), 0);
  EXPECT_EQ(fs_.Stat(Path("file"), &info), 0);
  EXPECT_EQ(info.mode, 0444u);
}

// Anything but a regular file is refused when opened, in every mode, at once (a FIFO without a
// writer would otherwise hold the open or the first read for ever) and untouched.
TEST_F(RealFileSystemTest, OpenRefusesEverythingButARegularFileWithoutWaiting) {
  ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0644), 0);
  ASSERT_EQ(mkdir(Path("dir").c_str(), 0755), 0);
  ASSERT_EQ(symlink("/dev/zero", Path("zero").c_str()), 0);
  ASSERT_EQ(symlink("/dev/null", Path("null").c_str()), 0);
  ASSERT_EQ(symlink(Path("fifo").c_str(), Path("to-fifo").c_str()), 0);
  // kCreateNew is left out and tested apart: O_EXCL fails with EEXIST for whatever holds the name,
  // even a symbolic link, before the kind of file matters.
  const OpenMode kModes[] = {OpenMode::kReadOnly, OpenMode::kReadWrite,
                             OpenMode::kCreateTruncate};
  for (const char* name : {"fifo", "dir", "zero", "null", "to-fifo"}) {
    for (OpenMode mode : kModes) {
      int h = -1;
      const int error = fs_.Open(Path(name), mode, &h);
      // Two results count as a refusal: a directory opened for writing fails in open itself with
      // EISDIR, while one opened for reading, a FIFO or a device is opened and then turned away
      // after fstat with kNotRegularFile.
      EXPECT_TRUE(IsNotRegularFile(error)) << name << " mode " << static_cast<int>(mode)
                                           << " gives " << error;
      EXPECT_EQ(IoErrorCode(error), kAccessDenied) << name;
    }
    int h = -1;
    EXPECT_EQ(fs_.Open(Path(name), OpenMode::kCreateNew, &h), EEXIST) << name;
  }
  struct stat st;
  // lstat looks at the name itself, so it would show if one of the truncating opens had put a
  // regular file in its place.
  ASSERT_EQ(lstat(Path("fifo").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  ASSERT_EQ(lstat(Path("zero").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));

  // A file the user names for an import or an export may be a device.
  int h = -1;
  ASSERT_EQ(fs_.Open(Path("zero"), OpenMode::kReadAnyKind, &h), 0);
  // Filled with ones so that the zeros compared below must have come from the device. /dev/zero
  // has no end, so Read stops because the 4 bytes asked for are there.
  char buffer[4] = {1, 1, 1, 1};
  size_t done = 0;
  EXPECT_EQ(fs_.Read(h, buffer, sizeof buffer, &done), 0);
  EXPECT_EQ(std::string(buffer, done), std::string(4, '\0'));
  EXPECT_EQ(fs_.Close(h), 0);
  ASSERT_EQ(fs_.Open(Path("null"), OpenMode::kWriteAnyKind, &h), 0);
  EXPECT_EQ(fs_.Write(h, "abc", 3, &done), 0);
  EXPECT_EQ(done, 3u);
  EXPECT_EQ(fs_.Close(h), 0);
}

// Which file a name is: a hard link and a symbolic link show the file's device and inode; the
// link itself reads as what it says; a directory lists its names.
TEST_F(RealFileSystemTest, NamesOfOneFileShowOneDeviceAndInode) {
  int h = -1;
  ASSERT_EQ(fs_.Open(Path("file"), OpenMode::kCreateNew, &h), 0);
  fs_.Close(h);
  ASSERT_EQ(fs_.Open(Path("other"), OpenMode::kCreateNew, &h), 0);
  fs_.Close(h);
  ASSERT_EQ(fs_.Link(Path("file"), Path("hard")), 0);
  ASSERT_EQ(symlink("file", Path("soft").c_str()), 0);
  FileInfo file, hard, soft, other;
  ASSERT_EQ(fs_.Stat(Path("file"), &file), 0);
  ASSERT_EQ(fs_.Stat(Path("hard"), &hard), 0);
  ASSERT_EQ(fs_.Stat(Path("soft"), &soft), 0);
  ASSERT_EQ(fs_.Stat(Path("other"), &other), 0);
  EXPECT_TRUE(SameFile(file, hard));
  EXPECT_TRUE(SameFile(file, soft));
  EXPECT_FALSE(SameFile(file, other));

  std::string says;
  EXPECT_EQ(fs_.ReadLink(Path("soft"), &says), 0);
  EXPECT_EQ(says, "file");
  const std::string long_target(300, 'x');
  ASSERT_EQ(symlink(long_target.c_str(), Path("long").c_str()), 0);
  EXPECT_EQ(fs_.ReadLink(Path("long"), &says), 0);
  EXPECT_EQ(says, long_target);
  EXPECT_EQ(fs_.ReadLink(Path("file"), &says), EINVAL);
  EXPECT_EQ(fs_.ReadLink(Path("none"), &says), ENOENT);

  std::vector<std::string> names;
  ASSERT_EQ(fs_.ListDirectory(dir_, &names), 0);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"file", "hard", "long", "other", "soft"}));
  EXPECT_EQ(fs_.ListDirectory(Path("none"), &names), ENOENT);
}

// A tag is in use while its process runs: this one's, not one that has ended; a text that is
// no process number is taken as in use, so that nothing of it is ever removed.
TEST_F(RealFileSystemTest, ATagIsInUseWhileItsProcessRuns) {
  EXPECT_TRUE(fs_.TagInUse(fs_.UniqueTag()));
  EXPECT_TRUE(fs_.TagInUse("1"));
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) _exit(0);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_FALSE(fs_.TagInUse(std::to_string(child)));
  for (const char* odd : {"", "abc", "12a", "99999999999", "0"}) EXPECT_TRUE(fs_.TagInUse(odd));
}

// A pipe counts as drained once its reader has read every byte; a reader that goes first, or
// an ending signal, ends the wait. Anything but a pipe is drained at once.
TEST_F(RealFileSystemTest, DrainWaitsForThePipesReader) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  size_t done = 0;
  ASSERT_EQ(fs_.Write(ends[1], "abc", 3, &done), 0);
  std::thread reader([&ends] {
    usleep(50 * 1000);
    char got[3];
    EXPECT_EQ(read(ends[0], got, sizeof got), 3);
  });
  EXPECT_EQ(fs_.Drain(ends[1]), 0);
  reader.join();

  ASSERT_EQ(fs_.Write(ends[1], "abc", 3, &done), 0);
  std::thread leaver([&ends] {
    usleep(50 * 1000);
    close(ends[0]);
  });
  EXPECT_EQ(fs_.Drain(ends[1]), EPIPE);
  leaver.join();
  close(ends[1]);

  ASSERT_EQ(pipe(ends), 0);
  ASSERT_EQ(fs_.Write(ends[1], "abc", 3, &done), 0);
  NoteEndSignal(SIGTERM);
  EXPECT_EQ(fs_.Drain(ends[1]), kEndSignalArrived);
  ClearEndSignal();
  close(ends[0]);
  close(ends[1]);

  int h = -1;
  ASSERT_EQ(fs_.Open(Path("file"), OpenMode::kCreateNew, &h), 0);
  EXPECT_EQ(fs_.Drain(h), 0);
  fs_.Close(h);
}

TEST_F(RealFileSystemTest, MakesPrivateDirectoriesAndTellsWhereItMayWrite) {
  // mkdir takes the bits of the umask away from the mode it is given. With a mask of 077 even a
  // request for 0777 would end as 0700 and pass; with 0 the mode seen is the mode requested.
  const mode_t saved_mask = umask(0);
  EXPECT_EQ(fs_.MakeDirectory(Path("data")), 0);
  umask(saved_mask);
  FileInfo info;
  ASSERT_EQ(fs_.Stat(Path("data"), &info), 0);
  EXPECT_EQ(info.kind, FileKind::kDirectory);
  EXPECT_EQ(info.mode, 0700u);
  EXPECT_EQ(fs_.CheckWritable(Path("data")), 0);
  EXPECT_EQ(fs_.MakeDirectory(Path("data")), EEXIST);
  EXPECT_EQ(fs_.MakeDirectory(Path("none/data")), ENOENT);
  EXPECT_EQ(fs_.CheckWritable(Path("none")), ENOENT);
}

TEST_F(RealFileSystemTest, RenameReplacesAndRemoveDeletes) {
  int h = -1;
  size_t done = 0;
  ASSERT_EQ(fs_.Open(Path("new"), OpenMode::kCreateNew, &h), 0);
  fs_.Write(h, "new", 3, &done);
  fs_.Close(h);
  ASSERT_EQ(fs_.Open(Path("old"), OpenMode::kCreateNew, &h), 0);
  fs_.Close(h);
  EXPECT_EQ(fs_.Rename(Path("new"), Path("old")), 0);
  EXPECT_EQ(fs_.SyncDirectoryOf(Path("old")), 0);
  FileInfo info;
  EXPECT_EQ(fs_.Stat(Path("old"), &info), 0);
  // The replaced file was empty, so a size of 3 shows that the contents came from the renamed one.
  EXPECT_EQ(info.size, 3);
  EXPECT_EQ(fs_.Stat(Path("new"), &info), ENOENT);
  EXPECT_EQ(fs_.Remove(Path("old")), 0);
  EXPECT_EQ(fs_.Remove(Path("old")), ENOENT);
}

// The count includes the descriptor the iterator holds on the listing itself. It is there in both
// counts that are compared, so it cancels out.
int OpenDescriptors() {
  int count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    ++count;
  }
  return count;
}

// The contents of a large removed file are freed aside; the name goes at once either way, and
// no descriptor is left behind once the file system goes.
TEST_F(RealFileSystemTest, RemoveTakesTheNameAtOnceWhateverTheFile) {
  const auto large = [this](const char* name) {
    const int fd = ::open(Path(name).c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    // Exactly kFreeAside bytes is the smallest size that Remove hands to the closer, since it
    // compares with >=.
    ASSERT_EQ(::ftruncate(fd, RealFileSystem::kFreeAside), 0);  // sparse: no disk is used
    ::close(fd);
  };
  struct Case {
    const char* what;
    std::function<void()> make;
    const char* removed;
    int want;
    const char* kept;  // still there afterwards
  };
  const Case kCases[] = {
      {"a large file", [&] { large("big"); }, "big", 0, nullptr},
      {"a small file", [&] { ::close(::open(Path("small").c_str(), O_CREAT | O_WRONLY, 0644)); },
       "small", 0, nullptr},
      {"a link to a large file",
       [&] {
         // Remove uses lstat, which sees the small link and not the large target, so the link is
         // simply unlinked and the target stays.
         large("target");
         ASSERT_EQ(::symlink(Path("target").c_str(), Path("link").c_str()), 0);
       },
       "link", 0, "target"},
      {"a directory", [&] { ASSERT_EQ(::mkdir(Path("dir").c_str(), 0755), 0); }, "dir", EISDIR,
       "dir"},
      {"nothing", [] {}, "none", ENOENT, nullptr},
  };
  const int before = OpenDescriptors();
  {
    // A file system of its own, destroyed with its closer at the end of this block and so before
    // the descriptors are counted again; the fixture's fs_ would live on past the count.
    RealFileSystem fs;
    for (const Case& c : kCases) {
      SCOPED_TRACE(c.what);
      c.make();
      EXPECT_EQ(fs.Remove(Path(c.removed)), c.want);
      FileInfo info;
      if (c.want == 0) {
        EXPECT_EQ(fs.Stat(Path(c.removed), &info), ENOENT);
        int h = -1;
        // kCreateNew succeeds only when the name is free, a second proof besides the ENOENT. The
        // new file must be closed, or its descriptor would upset the final count.
        ASSERT_EQ(fs.Open(Path(c.removed), OpenMode::kCreateNew, &h), 0);
        fs.Close(h);
      }
      if (c.kept != nullptr) {
        EXPECT_EQ(fs.Stat(Path(c.kept), &info), 0);
      }
    }
  }
  EXPECT_EQ(OpenDescriptors(), before);
}

std::vector<std::string> Threads() {
  std::vector<std::string> tids;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
    tids.push_back(entry.path().filename().string());
  }
  return tids;
}

// The blocked signals of a thread of this process, from its status.
uint64_t BlockedSignals(const std::string& tid) {
  std::ifstream status("/proc/self/task/" + tid + "/status");
  std::string line;
  while (std::getline(status, line)) {
    // The mask is hexadecimal with signal n at bit n-1: SIGTERM, 15, is bit 14 or 0x4000.
    // substr(7) skips the seven characters of "SigBlk:", and stoull skips the white space after
    // them.
    if (line.rfind("SigBlk:", 0) == 0) return std::stoull(line.substr(7), nullptr, 16);
  }
  return 0;
}

// The thread that frees removed files aside must not take the signals that the program holds
// back while it saves.
TEST_F(RealFileSystemTest, TheThreadThatFreesRemovedFilesTakesNoSignal) {
  // Taken before the local file system exists, so that what is new afterwards belongs to it and
  // not to the test program.
  const std::vector<std::string> before = Threads();
  RealFileSystem fs;
  const int fd = ::open(Path("big").c_str(), O_CREAT | O_WRONLY, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::ftruncate(fd, RealFileSystem::kFreeAside), 0);
  ::close(fd);
  ASSERT_EQ(fs.Remove(Path("big")), 0);
  int others = 0;
  for (const std::string& tid : Threads()) {
    if (std::find(before.begin(), before.end(), tid) != before.end()) continue;
    ++others;
    const uint64_t blocked = BlockedSignals(tid);
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGWINCH, SIGTSTP, SIGCHLD}) {
      EXPECT_NE(blocked & (uint64_t{1} << (sig - 1)), 0u) << "signal " << sig;
    }
  }
  // Without this count the loop would also pass when it found no new thread to look at.
  EXPECT_EQ(others, 1);
}

// A second name shows the bytes still buffered for the first, keeps the old contents when the
// first name is replaced by a rename, and never replaces a taken name.
TEST_F(RealFileSystemTest, LinkGivesASecondNameThatOutlivesARename) {
  int h = -1;
  size_t done = 0;
  ASSERT_EQ(fs_.Open(Path("data"), OpenMode::kCreateNew, &h), 0);
  fs_.Write(h, "old", 3, &done);
  // Link flushes all handles first; "old" is still in the buffer of h at this point, and the size
  // of 3 below depends on that flush.
  EXPECT_EQ(fs_.Link(Path("data"), Path("copy")), 0);
  FileInfo info;
  EXPECT_EQ(fs_.Stat(Path("copy"), &info), 0);
  EXPECT_EQ(info.size, 3);
  fs_.Close(h);
  ASSERT_EQ(fs_.Open(Path("new"), OpenMode::kCreateNew, &h), 0);
  fs_.Write(h, "newer", 5, &done);
  fs_.Close(h);
  EXPECT_EQ(fs_.Rename(Path("new"), Path("data")), 0);
  char bytes[8] = {};
  ASSERT_EQ(fs_.Open(Path("copy"), OpenMode::kReadOnly, &h), 0);
  EXPECT_EQ(fs_.Read(h, bytes, sizeof bytes, &done), 0);
  fs_.Close(h);
  EXPECT_EQ(std::string(bytes, done), "old");
  EXPECT_EQ(fs_.Link(Path("data"), Path("copy")), EEXIST);
  EXPECT_EQ(fs_.Link(Path("none"), Path("other")), ENOENT);
}

// The lock another program meets: a second process cannot have it while a handle holds it, and
// has it as soon as the handle is closed. The handle reads and writes the lock file.
TEST_F(RealFileSystemTest, AnExclusiveLockKeepsOtherProgramsOutUntilItsHandleIsClosed) {
  const std::string lock = Path("x.LCK");
  auto other_program_gets_it = [&] {
    const pid_t child = fork();
    if (child == 0) {
      const int fd = ::open(lock.c_str(), O_RDWR);
      _exit(fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  };
  int h = -1;
  ASSERT_EQ(fs_.LockExclusive(lock, "", 0, &h), 0);
  size_t done = 0;
  EXPECT_EQ(fs_.Write(h, "4711", 4, &done), 0);
  EXPECT_FALSE(other_program_gets_it());
  EXPECT_EQ(fs_.Close(h), 0);
  EXPECT_TRUE(other_program_gets_it());
  ASSERT_EQ(fs_.LockExclusive(lock, "", 0, &h), 0) << "an existing lock file is kept";
  char buffer[8];
  EXPECT_EQ(fs_.Read(h, buffer, sizeof buffer, &done), 0);
  EXPECT_EQ(std::string(buffer, done), "4711");
  EXPECT_EQ(fs_.Close(h), 0);
  EXPECT_EQ(fs_.UniqueTag(), std::to_string(getpid()));
  EXPECT_EQ(fs_.LockExclusive(Path("missing/x.LCK"), "", 0, &h), ENOENT);
}

TEST(DirectoryOf, TakesThePartBeforeTheLastSlash) {
  struct {
    const char* path;
    const char* dir;
  } kCases[] = {{"/d/K.KDB", "/d"}, {"K.KDB", "."}, {"/K.KDB", "/"}, {"a/b/c", "a/b"}};
  // For "/K.KDB" the last slash is at index 0, where the part before it would be empty, hence the
  // case of its own that gives "/". In "a/b/c" it is at index 3, which leaves "a/b".
  for (const auto& c : kCases) EXPECT_EQ(DirectoryOf(c.path), c.dir) << c.path;
}

TEST(IoErrorCode, MapsHostErrorsToTheProgramsCodes) {
  struct {
    int error;
    int code;
  } kCases[] = {{0, 0},       {ENOENT, 2}, {ENOTDIR, 3}, {EMFILE, 4},   {EACCES, 5},
                {EPERM, 5},   {EROFS, 5},  {EBADF, 6},   {ENOSPC, 101}, {EDQUOT, 101},
                {EFBIG, 101}, {EIO, 162},  {EEXIST, 80}, {ESPIPE, 25},  {12345, 162}};
  // 12345 stands for an error the mapping does not know; it gets the same 162 as EIO.
  for (const auto& c : kCases) EXPECT_EQ(IoErrorCode(c.error), c.code) << c.error;
}

TEST(ProcKilobytes, ReadsTheLineOfTheKey) {
  const char* text = "MemTotal:  1000 kB\nMemAvailable:    2048 kB\nVmSize:\t 7 kB\n";
  EXPECT_EQ(ProcKilobytes(text, "MemAvailable"), 2048 * 1024);
  EXPECT_EQ(ProcKilobytes(text, "VmSize"), 7 * 1024);
  // "Mem" begins two of the keys but is none of them: the whole key has to match. A missing key
  // gives -1, which cannot be mistaken for a value of 0.
  EXPECT_EQ(ProcKilobytes(text, "Mem"), -1);
  EXPECT_EQ(ProcKilobytes(text, "Swap"), -1);
}

TEST(RealMemoryInfo, ALimitOnTheDataSegmentBoundsTheAnswer) {
  // The limit holds for a whole process, so it is set in a child that is thrown away. The child
  // exits with 0 for a good answer, 1 for a wrong one and 2 when the conditions could not be set
  // up; the last two both fail the test.
  const pid_t child = fork();
  if (child == 0) {
    RealMemoryInfo info;
    const int64_t unlimited = info.AvailableBytes();
    const std::string status = [] {
      FILE* f = fopen("/proc/self/status", "r");
      std::string text(8192, '\0');
      text.resize(fread(text.data(), 1, text.size(), f));
      fclose(f);
      return text;
    }();
    const int64_t data = ProcKilobytes(status, "VmData");
    // Leaves room for 64 MiB beyond the data segment's present size. Only the soft limit is
    // lowered.
    rlimit limit{static_cast<rlim_t>(data + (64 << 20)), RLIM_INFINITY};
    if (unlimited <= 0 || data < 0 || setrlimit(RLIMIT_DATA, &limit) != 0) _exit(2);
    const int64_t limited = info.AvailableBytes();
    // A range and not an exact value, because the data segment may have grown since its size was
    // read, which leaves less than the full 64 MiB.
    _exit(limited <= (64 << 20) && limited > (32 << 20) ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// Written by a signal handler and read by the test, which the language allows for this type.
volatile sig_atomic_t g_terms = 0;

TEST(SignalHold, HeldSignalsArriveWhenTheLastHoldEnds) {
  g_terms = 0;  // the test may run more than once in a process
  struct sigaction action = {};
  struct sigaction previous = {};
  action.sa_handler = [](int) { g_terms = g_terms + 1; };
  sigaction(SIGTERM, &action, &previous);
  {
    SignalHold outer;
    {
      SignalHold inner;
      raise(SIGTERM);
      EXPECT_EQ(g_terms, 0);
    }
    EXPECT_EQ(g_terms, 0) << "still held by the outer hold";
    EXPECT_TRUE(fwtest::EndSignalsHeld());
  }
  EXPECT_EQ(g_terms, 1);
  EXPECT_FALSE(fwtest::EndSignalsHeld());
  sigaction(SIGTERM, &previous, nullptr);
}

// A hold must not outlast a save that cannot end: a signal that has waited long enough ends the
// program by itself, and says so. Each child is forked while the parent's watchdog runs, as a
// test forks after others made theirs: the child's hold must be watched by a watchdog of the
// child's own, also after that watchdog went through a fork of its own (the program's shell
// command forks). The children wait at the same time.
TEST(SignalHold, ASignalThatWaitsTooLongEndsTheProgramByItself) {
  SignalWatchdog parents;
  { SignalHold taken_before_the_fork; }
  struct Case {
    const char* name;
    bool forks_before_the_hold;
  };
  const Case kCases[] = {{"a watchdog made after the fork", false},
                         {"a watchdog that went through a fork of its own", true}};
  struct Child {
    pid_t pid;
    int out;
  };
  std::vector<Child> children;
  for (const Case& c : kCases) {
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      dup2(out[1], STDOUT_FILENO);
      signal(SIGTERM, SIG_DFL);
      SignalWatchdog own;
      if (c.forks_before_the_hold) {
        const pid_t grandchild = fork();
        if (grandchild == 0) _exit(0);
        waitpid(grandchild, nullptr, 0);
      }
      SignalHold hold;
      // Sent to the process, as from outside.
      kill(getpid(), SIGTERM);
      // A save that does not come back: far longer than any wait the hold allows.
      for (int i = 0; i < 3 * kLongestSignalWait; ++i) sleep(1);
      _exit(0);
    }
    close(out[1]);
    children.push_back({child, out[0]});
  }
  for (size_t i = 0; i < children.size(); ++i) {
    int status = 0;
    ASSERT_EQ(waitpid(children[i].pid, &status, 0), children[i].pid);
    std::string said;
    char buffer[512];
    ssize_t n;
    while ((n = read(children[i].out, buffer, sizeof buffer)) > 0) said.append(buffer, n);
    close(children[i].out);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM)
        << kCases[i].name << ": the child waited out its save";
    EXPECT_NE(said.find("Eine Sicherung kommt nicht zum Ende"), std::string::npos)
        << kCases[i].name << ": " << said;
  }
}

}  // namespace
}  // namespace platform
