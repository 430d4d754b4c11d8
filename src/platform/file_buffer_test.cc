// The write buffer and the read-ahead of RealFileSystem: what a handle writes is seen by every
// later look at the file, reads deliver the file's bytes whatever the block and seek pattern,
// and a write that fails late is still reported.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/file_system.h"
#include "testing/scratch_dir.h"

namespace platform {
namespace {

// The cases' lambdas reach the fixture's members, which are therefore public.
class FileBufferTest : public ::testing::Test {
 public:
  FileBufferTest() { dir_ = fwtest::MakeScratchDir("fw-buffer-"); }
  ~FileBufferTest() override {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  std::string Path(const char* name) const { return dir_ + "/" + name; }

  // The file's bytes as the system has them, read past this file system.
  std::string Contents(const std::string& path) const {
    std::string bytes;
    const int fd = ::open(path.c_str(), O_RDONLY);
    char block[65536];
    ssize_t n;
    while ((n = ::read(fd, block, sizeof block)) > 0) bytes.append(block, static_cast<size_t>(n));
    ::close(fd);
    return bytes;
  }

  // A file of n bytes whose every byte tells its offset apart from its neighbours'.
  std::string MakeFile(const char* name, size_t n) {
    std::string bytes(n, '\0');
    for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    const int fd = ::open(Path(name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    EXPECT_EQ(::write(fd, bytes.data(), n), static_cast<ssize_t>(n));
    ::close(fd);
    return bytes;
  }

  RealFileSystem fs_;
  std::string dir_;
};

TEST_F(FileBufferTest, WrittenBytesAreSeenByEveryLaterLookAtTheFile) {
  // Three record blocks stay far below the buffer; each of these looks must still find them.
  struct {
    const char* look;
    std::function<int64_t(FileBufferTest&, int handle)> size_seen;
  } kCases[] = {
      {"Length",
       [](FileBufferTest& t, int h) {
         int64_t length = -1;
         EXPECT_EQ(t.fs_.Length(h, &length), 0);
         return length;
       }},
      {"Stat of the path",
       [](FileBufferTest& t, int) {
         FileInfo info;
         EXPECT_EQ(t.fs_.Stat(t.Path("f"), &info), 0);
         return info.size;
       }},
      {"Stat of another path, then a plain read",
       [](FileBufferTest& t, int) {
         FileInfo info;
         t.fs_.Stat(t.Path("other"), &info);
         return static_cast<int64_t>(t.Contents(t.Path("f")).size());
       }},
      {"a second handle",
       [](FileBufferTest& t, int) {
         int second = -1;
         EXPECT_EQ(t.fs_.Open(t.Path("f"), OpenMode::kReadOnly, &second), 0);
         std::string bytes(20000, '\0');
         size_t done = 0;
         EXPECT_EQ(t.fs_.Read(second, bytes.data(), bytes.size(), &done), 0);
         t.fs_.Close(second);
         return static_cast<int64_t>(done);
       }},
      {"Sync",
       [](FileBufferTest& t, int h) {
         EXPECT_EQ(t.fs_.Sync(h), 0);
         return static_cast<int64_t>(t.Contents(t.Path("f")).size());
       }},
      {"Rename",
       [](FileBufferTest& t, int) {
         EXPECT_EQ(t.fs_.Rename(t.Path("f"), t.Path("g")), 0);
         const auto size = static_cast<int64_t>(t.Contents(t.Path("g")).size());
         t.fs_.Rename(t.Path("g"), t.Path("f"));
         return size;
       }},
  };
  const std::string block(4023, 'r');
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.look);
    int h = -1;
    ASSERT_EQ(fs_.Open(Path("f"), OpenMode::kCreateTruncate, &h), 0);
    for (int i = 0; i < 3; ++i) {
      size_t done = 0;
      ASSERT_EQ(fs_.Write(h, block.data(), block.size(), &done), 0);
      EXPECT_EQ(done, block.size());
    }
    EXPECT_EQ(c.size_seen(*this, h), 3 * 4023);
    EXPECT_EQ(fs_.Close(h), 0);
    EXPECT_EQ(Contents(Path("f")), block + block + block);
  }
}

TEST_F(FileBufferTest, ManySmallAndSomeLargeWritesGiveTheFileByteForByte) {
  std::string want;
  int h = -1;
  ASSERT_EQ(fs_.Open(Path("f"), OpenMode::kCreateTruncate, &h), 0);
  auto put = [&](const std::string& bytes) {
    size_t done = 0;
    ASSERT_EQ(fs_.Write(h, bytes.data(), bytes.size(), &done), 0);
    ASSERT_EQ(done, bytes.size());
    want += bytes;
  };
  // Past the buffer's end several times in blocks that do not divide it, then one write larger
  // than the buffer, then small ones again.
  for (int i = 0; want.size() < 2 * RealFileSystem::kWriteBuffer + 5000; ++i) {
    put(std::string(4023, static_cast<char>('a' + i % 26)));
  }
  put(std::string(RealFileSystem::kWriteBuffer + 17, 'L'));
  put("tail");
  EXPECT_EQ(fs_.Sync(h), 0);
  EXPECT_EQ(fs_.Close(h), 0);
  EXPECT_EQ(Contents(Path("f")), want);
}

TEST_F(FileBufferTest, ReadsInBlocksAndAfterSeeksDeliverTheFilesBytes) {
  const size_t size = 3 * RealFileSystem::kReadAhead + 123;
  const std::string file = MakeFile("f", size);
  int h = -1;
  ASSERT_EQ(fs_.Open(Path("f"), OpenMode::kReadWrite, &h), 0);
  std::string got;
  char block[4023];
  size_t done = 0;
  do {
    ASSERT_EQ(fs_.Read(h, block, sizeof block, &done), 0);
    got.append(block, done);
  } while (done == sizeof block);
  EXPECT_EQ(got, file);

  // Back into the data read ahead, forward past it, to the end and beyond it.
  const int64_t kOffsets[] = {10,
                              0,
                              static_cast<int64_t>(RealFileSystem::kReadAhead) - 3,
                              static_cast<int64_t>(RealFileSystem::kReadAhead) + 40,
                              20,
                              static_cast<int64_t>(size) - 5,
                              static_cast<int64_t>(size),
                              static_cast<int64_t>(size) + 100};
  for (int64_t offset : kOffsets) {
    SCOPED_TRACE(offset);
    ASSERT_EQ(fs_.Seek(h, offset), 0);
    char bytes[10];
    ASSERT_EQ(fs_.Read(h, bytes, sizeof bytes, &done), 0);
    const std::string want =
        offset < static_cast<int64_t>(size) ? file.substr(static_cast<size_t>(offset), 10) : "";
    EXPECT_EQ(std::string(bytes, done), want);
  }
  // A read larger than the read-ahead goes past it and still gives the bytes in order.
  std::string large(RealFileSystem::kReadAhead + 1000, '\0');
  ASSERT_EQ(fs_.Seek(h, 7), 0);
  ASSERT_EQ(fs_.Read(h, large.data(), 3, &done), 0);
  ASSERT_EQ(fs_.Read(h, large.data() + 3, large.size() - 3, &done), 0);
  EXPECT_EQ(large, file.substr(7, large.size()));
  EXPECT_EQ(fs_.Close(h), 0);
}

// A read large enough to be shared out over threads gives the same bytes as one read would,
// ends where the file ends, and leaves the handle where it stopped for the next read or write.
TEST_F(FileBufferTest, AReadSharedOutOverThreadsGivesTheBytesAndLeavesTheHandleWhereItStopped) {
  constexpr size_t kLarge = RealFileSystem::kParallelRead;
  constexpr size_t kPart = RealFileSystem::kParallelPart;
  const size_t size = 2 * kLarge + kPart / 2 + 17;
  struct Case {
    const char* what;
    size_t from;    // where the large read begins, after a small read that many bytes long
    size_t wanted;  // how many bytes it asks for
  } const kCases[] = {
      {"parts that begin inside a block", 5, kLarge + 3},
      {"all the rest of the file exactly", 1, size - 1},
      {"more than the file holds", 9, 3 * kLarge},
      {"an end inside the last part", kPart + 1, size - kPart - 1 - kPart / 3},
  };
  const std::string file = MakeFile("f", size);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    int h = -1;
    ASSERT_EQ(fs_.Open(Path("f"), OpenMode::kReadWrite, &h), 0);
    std::string got(c.from, '\0');
    size_t done = 0;
    ASSERT_EQ(fs_.Read(h, got.data(), c.from, &done), 0);
    std::string large(c.wanted, '\0');
    ASSERT_EQ(fs_.Read(h, large.data(), large.size(), &done), 0);
    const size_t end = std::min(size, c.from + c.wanted);
    ASSERT_EQ(done, end - c.from);
    EXPECT_TRUE(large.substr(0, done) == file.substr(c.from, done));
    char next[4];
    ASSERT_EQ(fs_.Read(h, next, 3, &done), 0);
    EXPECT_EQ(std::string(next, done), file.substr(end, 3));
    ASSERT_EQ(fs_.Write(h, "XY", 2, &done), 0);
    EXPECT_EQ(fs_.Close(h), 0);
    const size_t written_at = end + std::min<size_t>(3, size - end);
    const std::string after = Contents(Path("f"));
    EXPECT_EQ(after.size(), std::max(size, written_at + 2));
    EXPECT_EQ(after.substr(written_at, 2), "XY");
    MakeFile("f", size);
  }
}

TEST_F(FileBufferTest, AWriteAfterAReadLandsWhereTheReadStopped) {
  const std::string file = MakeFile("f", 100000);
  int h = -1;
  ASSERT_EQ(fs_.Open(Path("f"), OpenMode::kReadWrite, &h), 0);
  char bytes[100];
  size_t done = 0;
  ASSERT_EQ(fs_.Read(h, bytes, sizeof bytes, &done), 0);
  ASSERT_EQ(fs_.Write(h, "XYZ", 3, &done), 0);
  ASSERT_EQ(fs_.Read(h, bytes, 5, &done), 0);
  EXPECT_EQ(std::string(bytes, done), file.substr(103, 5));
  EXPECT_EQ(fs_.Close(h), 0);
  std::string want = file;
  want.replace(100, 3, "XYZ");
  EXPECT_EQ(Contents(Path("f")), want);
}

TEST_F(FileBufferTest, ReadAheadNeverShowsBytesOlderThanTheProgramsOwnWrites) {
  const std::string file = MakeFile("f", 50000);
  struct {
    const char* how;
    bool seek;
  } kCases[] = {{"reading on", false}, {"seeking back into the read-ahead", true}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.how);
    MakeFile("f", 50000);
    int reader = -1;
    int writer = -1;
    ASSERT_EQ(fs_.Open(Path("f"), OpenMode::kReadOnly, &reader), 0);
    char bytes[8];
    size_t done = 0;
    ASSERT_EQ(fs_.Read(reader, bytes, 4, &done), 0);  // takes in the whole file
    ASSERT_EQ(fs_.Open(Path("f"), OpenMode::kReadWrite, &writer), 0);
    ASSERT_EQ(fs_.Seek(writer, 2), 0);
    ASSERT_EQ(fs_.Write(writer, "NEWBYTES", 8, &done), 0);
    ASSERT_EQ(fs_.Close(writer), 0);
    if (c.seek) {
      ASSERT_EQ(fs_.Seek(reader, 2), 0);
    }
    ASSERT_EQ(fs_.Read(reader, bytes, 6, &done), 0);
    EXPECT_EQ(std::string(bytes, done), c.seek ? "NEWBYT" : "WBYTES");
    EXPECT_EQ(fs_.Close(reader), 0);
  }
}

TEST_F(FileBufferTest, AHandleForReadingRefusesAWriteAtOnce) {
  MakeFile("f", 10);
  int h = -1;
  ASSERT_EQ(fs_.Open(Path("f"), OpenMode::kReadOnly, &h), 0);
  size_t done = 7;
  EXPECT_EQ(fs_.Write(h, "x", 1, &done), EBADF);
  EXPECT_EQ(done, 0u);
  EXPECT_EQ(fs_.Close(h), 0);
}

// Files of this process may not grow past a limit for the guard's lifetime; the write that
// would pass it fails with EFBIG, the way a full disk fails with ENOSPC.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    previous_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previous_);
  }

 private:
  rlimit saved_{};
  void (*previous_)(int) = SIG_DFL;
};

TEST_F(FileBufferTest, AWriteThatFailsLateIsReportedAndNeverForgotten) {
  // Who reports the failed write: the write that filled the buffer, or the first call on the
  // handle after the buffer was emptied; Sync and Close report it from then on.
  struct {
    const char* when;
    size_t written;  // in blocks of 4096 bytes
    std::function<int(FileBufferTest&, int handle)> first_report;
  } kCases[] = {
      {"at Sync", 4, [](FileBufferTest& t, int h) { return t.fs_.Sync(h); }},
      {"at Close", 4, [](FileBufferTest& t, int h) { return t.fs_.Close(h); }},
      {"at the next Seek after a look at another file", 4,
       [](FileBufferTest& t, int h) {
         FileInfo info;
         EXPECT_EQ(t.fs_.Stat(t.dir_, &info), 0);
         return t.fs_.Seek(h, 0);
       }},
      {"at the write that fills the buffer", RealFileSystem::kWriteBuffer / 4096 + 1,
       [](FileBufferTest&, int) { return 0; }},
  };
  const std::string block(4096, 'w');
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.when);
    int h = -1;
    ASSERT_EQ(fs_.Open(Path("f"), OpenMode::kCreateTruncate, &h), 0);
    int failed_writes = 0;
    {
      FileSizeLimit limit(10000);
      for (size_t i = 0; i < c.written; ++i) {
        size_t done = 0;
        const int result = fs_.Write(h, block.data(), block.size(), &done);
        if (result != 0) {
          EXPECT_EQ(result, EFBIG);
          EXPECT_EQ(done, 0u);
          ++failed_writes;
          break;
        }
      }
      if (std::string(c.when) == "at Close") {
        EXPECT_EQ(c.first_report(*this, h), EFBIG);
        continue;
      }
      if (failed_writes == 0) {
        EXPECT_EQ(c.first_report(*this, h), EFBIG);
      }
    }
    EXPECT_EQ(failed_writes, c.written > 4 ? 1 : 0);
    EXPECT_EQ(fs_.Sync(h), EFBIG);
    EXPECT_EQ(fs_.Close(h), EFBIG);
  }
}

}  // namespace
}  // namespace platform
