/*
 * Checks the layout, loading, saving and locking of the settings file on an in-memory file system.
 * A typical test registers six blocks of known bytes, saves or damages the file, and lets another
 * SettingsFile load it into blocks with a different fill, so that the bytes tell whether a block
 * came from the file or kept its value. Faults are aimed by operation number, counted from the
 * last reset of the counter. The objects of a test mostly share the fixture's console and heap
 * reserve, so the console is cleared before a later step is checked for silence.
 */
#include "persistence/settings_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <optional>
#include <string>
#include <vector>

#include "persistence/file_access.h"
#include "persistence/heap_reserve.h"
#include "platform/cp437.h"
#include "platform/end_signals.h"
#include "testing/fake_memory_info.h"
#include "testing/fake_terminal_probe.h"
#include "testing/file_status_end.h"
#include "testing/file_damage.h"
#include "testing/mem_file_system.h"
#include "testing/program_end.h"
#include "testing/recording_console.h"

namespace persistence {
namespace {

constexpr char kPath[] = "/p/FW.INI";
// In registration order these sizes give the Seeks 0, 42, 1333, 1594, 3445 and 3474, each being
// the previous Seek + Size + 3, and a full file of 256 + 3474 + 3 + 256 = 3989 bytes. Several
// tests write such offsets and size bytes out by hand, so a change here has to be carried into
// them.
constexpr int kSizes[] = {39, 1288, 258, 1848, 26, 256};

// The program's six blocks: each filled with its own byte.
struct Blocks {
  Blocks() { Fill(0); }
  // Block i gets the byte base + 1 + i: Fill(0) gives 1 to 6, Fill(50) gives 51 to 56. A refill
  // keeps the length, so the string needs no larger buffer and the address handed to Register
  // stays good.
  void Fill(int base) {
    for (size_t i = 0; i < data.size(); ++i) {
      data[i].assign(kSizes[i], static_cast<char>(base + 1 + i));
    }
  }
  std::array<std::string, 6> data;
};

class SettingsFileTest : public ::testing::Test {
 protected:
  void Open(SettingsFile& file, Blocks& blocks) { Open(fs_, file, blocks); }
  // Init has to come before the registrations, because it clears the entry list. The file keeps
  // the raw data() pointers, so a block may be refilled afterwards but not resized or moved.
  void Open(fwtest::MemFileSystem& fs, SettingsFile& file, Blocks& blocks) {
    file.Init(fs, kPath, "Fristwarte", heap_, console_);
    for (auto& b : blocks.data) file.Register(b.data(), static_cast<uint16_t>(b.size()));
  }
  // The file after a SaveAll of blocks filled with base.
  std::string SavedImage(int base) {
    // A file system of its own keeps this save out of fs_; the caller damages the returned copy
    // and puts it where it wants.
    fwtest::MemFileSystem fs;
    Blocks blocks;
    blocks.Fill(base);
    SettingsFile file;
    Open(fs, file, blocks);
    file.SaveAll();
    return *fs.File(kPath);
  }

  fwtest::FakeMemoryInfo memory_{1 << 30};
  fwtest::MemFileSystem fs_;
  fwtest::RecordingConsole console_;
  // Declared after memory_ and console_, since members are constructed in the order of declaration
  // and this one is given both.
  HeapReserve heap_{memory_, console_};
  fwtest::ProgramEndCatcher catcher_;
};

// A new file ends after the 256 header bytes, so the first entry, which would need 256 + 3 + 39 =
// 298, does not fit. It counts as not stored, without a report, and the block keeps its fill of
// 51. The second Open finds the file and leaves it alone.
TEST_F(SettingsFileTest, InitCreatesTheHeaderBlockAndLoadsNothing) {
  Blocks blocks;
  SettingsFile file;
  Open(file, blocks);
  std::string want(256, '\0');
  want.replace(0, 10, "Fristwarte");
  want[10] = 0x1A;
  want[255] = 0x1A;
  EXPECT_EQ(fs_.File(kPath), want);
  Blocks loaded;
  loaded.Fill(50);
  SettingsFile again;
  Open(again, loaded);
  again.LoadAll();
  EXPECT_EQ(loaded.data[0], std::string(39, 51));
  EXPECT_EQ(console_.text(), "");
}

TEST_F(SettingsFileTest, EntriesFollowOneAnotherWithTheirInfoblocks) {
  Blocks blocks;
  SettingsFile file;
  Open(file, blocks);
  EXPECT_EQ(file.SeekOf(0), 0);
  EXPECT_EQ(file.SeekOf(1), 42);
  file.SaveAll();
  const std::string image = *fs_.File(kPath);
  size_t total = 256;
  for (int size : kSizes) total += 3 + size;
  EXPECT_EQ(image.size(), total);
  // 39 is 0x27, low byte first, followed by the first byte of the block. The length is passed
  // explicitly because the string holds a zero byte, which would otherwise end it.
  EXPECT_EQ(image.substr(256, 4), std::string("\x01\x27\x00\x01", 4));
  EXPECT_EQ(image.substr(298, 3), std::string("\x01\x08\x05", 3));  // 1288 = 0x508

  Blocks loaded;
  loaded.Fill(50);
  SettingsFile again;
  Open(again, loaded);
  again.LoadAll();
  EXPECT_EQ(loaded.data, blocks.data);
}

// Only the fourth entry is saved into a file of 256 bytes. SaveInto extends the image with zeros
// up to 256 + 1594 = 1850 and writes the Infoblock there; the zero flags before it make the first
// three entries read as never written. A zero flag is looked at before the size, so the gap causes
// no report.
TEST_F(SettingsFileTest, SavingALaterBlockFillsTheGapWithNeverWrittenEntries) {
  Blocks blocks;
  SettingsFile file;
  Open(file, blocks);
  file.Save(blocks.data[3].data());
  const int32_t seek = 39 + 1288 + 258 + 9;
  const std::string image = *fs_.File(kPath);
  ASSERT_EQ(image.size(), 256u + seek + 3 + 1848);
  EXPECT_EQ(image.substr(256, seek), std::string(seek, '\0'));
  EXPECT_EQ(image.substr(256 + seek, 3), std::string("\x01\x38\x07", 3));  // 1848 = 0x738
  EXPECT_EQ(image.substr(256 + seek + 3), blocks.data[3]);

  Blocks loaded;
  loaded.Fill(50);
  SettingsFile again;
  Open(again, loaded);
  again.LoadAll();
  EXPECT_EQ(loaded.data[0], std::string(39, 51)) << "a gap reads as never written";
  EXPECT_EQ(loaded.data[2], std::string(258, 53));
  EXPECT_EQ(loaded.data[3], blocks.data[3]);
  EXPECT_EQ(console_.text(), "");
}

TEST_F(SettingsFileTest, AStoredSizeOffByOneIsReportedNotLoadedAndRewrittenOnSave) {
  fs_.SetFile(kPath, SavedImage(0));
  // Byte 257 is the low byte of the first entry's stored size, which turns 39 into 40. Entries are
  // located by their registered sizes, not by the stored ones, so the entries behind the damaged
  // one are still found.
  fwtest::SetByte(fs_, kPath, 257, 40);
  Blocks blocks;
  blocks.Fill(70);
  SettingsFile file;
  Open(file, blocks);
  file.LoadAll();
  const std::vector<std::string> report = {"\aSetupdatei korrupt !", "1. Eintrag Seek=0 Size=39",
                                           platform::Cp("Infoblock: Gültig=TRUE Size=40 Byte")};
  EXPECT_EQ(console_.Lines(), report);
  EXPECT_EQ(blocks.data[0], std::string(39, 71));
  EXPECT_EQ(blocks.data[1], std::string(1288, 2)) << "the other blocks load";

  console_.Clear();
  // SaveInto asks ValidIn before it overwrites the Infoblock, hence the second report. The new
  // Infoblock holds 39 again, so EntryValid afterwards finds the entry good and stays silent.
  file.Save(blocks.data[0].data());
  EXPECT_EQ(console_.Lines(), report) << "reported once more on saving";
  console_.Clear();
  bool valid = false;
  EXPECT_TRUE(file.EntryValid(blocks.data[0].data(), &valid).ok());
  EXPECT_TRUE(valid);
  EXPECT_EQ(console_.text(), "");
}

TEST_F(SettingsFileTest, SavingAnUnregisteredAddressChangesNothing) {
  Blocks blocks;
  SettingsFile file;
  Open(file, blocks);
  const std::string before = *fs_.File(kPath);
  int other = 0;
  fs_.ResetCounter();
  // Save looks the address up before it takes the lock, so an unknown one costs no file operation
  // at all.
  file.Save(&other);
  EXPECT_EQ(fs_.operations(), 0);
  EXPECT_EQ(fs_.File(kPath), before);
  // Starts as true to show that EntryValid clears it even when it finds no entry and returns Ok.
  bool valid = true;
  EXPECT_TRUE(file.EntryValid(&other, &valid).ok());
  EXPECT_FALSE(valid);
  EXPECT_EQ(file.current(), -1);
}

TEST_F(SettingsFileTest, BytesBeyondTheLastEntryAreKept) {
  // The tail lies behind byte 3989, where the last entry ends. SaveInto only ever enlarges the
  // image, so replacing the last block leaves those four bytes in place.
  fs_.SetFile(kPath, SavedImage(0) + "tail");
  Blocks blocks;
  blocks.Fill(9);
  SettingsFile file;
  Open(file, blocks);
  file.Save(blocks.data[5].data());
  const std::string image = *fs_.File(kPath);
  EXPECT_EQ(image.substr(image.size() - 4), "tail");
  EXPECT_EQ(image.substr(image.size() - 4 - 256), blocks.data[5] + "tail");
}

TEST_F(SettingsFileTest, InitAndDoneReserveAndReleaseTheEntryHeap) {
  Blocks blocks;
  SettingsFile file;
  Open(file, blocks);
  // 2048 is what the reserve counts without this file, as the check after Done shows; Init adds
  // kSettingsReserve (1792) to it.
  EXPECT_EQ(heap_.reserved_total(), 2048 + 1792);
  EXPECT_EQ(heap_.largest_block(), 14);
  file.Done();
  EXPECT_EQ(heap_.reserved_total(), 2048);
  EXPECT_EQ(file.file_name(), "");
  EXPECT_EQ(file.entry_count(), 0);
}

// A failed file operation is the run-time error with its code: each call that reads the file
// fails with it, reports nothing and leaves the blocks as they were.
TEST_F(SettingsFileTest, AFailingFileOperationFailsWithTheRunTimeError) {
  Blocks blocks;
  blocks.Fill(7);
  SettingsFile file;
  Open(file, blocks);
  file.SaveAll();
  struct {
    int error;
    int code;
  } kCases[] = {{EACCES, 5}, {ENOSPC, 101}, {EIO, 162}, {ENOENT, 2}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.error);
    Blocks loaded;
    loaded.Fill(50);
    SettingsFile other;
    Open(other, loaded);
    console_.Clear();
    // Reset after the opening, so that operation 1 is the Open in ReadImage and not a step of
    // Init.
    fs_.ResetCounter();
    fs_.FailAt(1, c.error);
    EXPECT_EQ(other.LoadAll(), Status::IoError(c.code, "Setup.LoadAll", kPath, c.error));
    EXPECT_EQ(loaded.data[0], std::string(39, 51)) << "no block is loaded";
    fs_.ResetCounter();
    fs_.FailAt(1, c.error);
    bool valid = true;
    EXPECT_EQ(other.EntryValid(loaded.data[0].data(), &valid),
              Status::IoError(c.code, "Setup.EntryValid", kPath, c.error));
    EXPECT_FALSE(valid);
    EXPECT_EQ(console_.text(), "");
  }
  fs_.ClearFaults();
}

// A settings file that is no regular file fails every call that would read or create it,
// before anything is written.
TEST_F(SettingsFileTest, ANameThatIsNoRegularFileFailsTheOpeningAndTheLoad) {
  Blocks blocks;
  SettingsFile file;
  Open(file, blocks);
  fs_.ResetCounter();
  fs_.FailAt(1, EISDIR);
  EXPECT_EQ(file.LoadAll(), Status::Failure(Status::Kind::kNotRegularFile, kPath, {}, EISDIR));
  fwtest::MemFileSystem fs;
  // Init sees by Stat that the name is no regular file and returns before it makes a ChangeLock.
  // That is why not even a lock file appears in the file system.
  fs.AddDirectory(kPath);
  SettingsFile refused;
  EXPECT_EQ(refused.Init(fs, kPath, "Fristwarte", heap_, console_),
            Status::Failure(Status::Kind::kNotRegularFile, kPath, {}, EISDIR));
  EXPECT_EQ(fs.FileNames(), std::vector<std::string>{});
  EXPECT_EQ(console_.text(), "");
  // Init reserves the heap before it looks at the name, so a refused opening has a reservation to
  // give back as well.
  refused.Done();
}

// The header file that cannot be created fails the opening with the failed step.
TEST_F(SettingsFileTest, AFileThatCannotBeCreatedFailsTheOpening) {
  SettingsFile file;
  fs_.FailAt(1, ENOSPC, fwtest::FaultKind::kError, fwtest::FaultDuration::kFromThenOn);
  // The lock comes first; a lock that cannot be had is done without.
  const Status opened = file.Init(fs_, kPath, "Fristwarte", heap_, console_);
  fs_.ClearFaults();
  EXPECT_EQ(opened.kind(), Status::Kind::kIoError) << opened.ToString();
  EXPECT_EQ(opened.code(), 101);
  // rfind with position 0 matches only at the start: the operation begins with this word, and the
  // step that failed follows it.
  EXPECT_EQ(opened.operation().rfind("CreateHeaderFile ", 0), 0u) << opened.operation();
  EXPECT_EQ(opened.file(), kPath);
  EXPECT_FALSE(fs_.HasFile(kPath));
  EXPECT_EQ(console_.text(), "");
  file.Done();
}

// A first run counts the file operations of one save. Then the save is repeated with everything
// failing from operation n on, for each n, once as it is and once with a power cut afterwards. The
// last round, n = operations + 1, lets the whole save through.
TEST_F(SettingsFileTest, ABlockSaveFailingAnywhereLeavesTheWholeOldFileOrTheNewOne) {
  const std::string old_image = SavedImage(0);
  Blocks probe;
  int64_t operations = 0;
  {
    fwtest::MemFileSystem fs;
    fs.SetFile(kPath, old_image);
    SettingsFile file;
    Open(fs, file, probe);
    fs.ResetCounter();
    file.Save(probe.data[2].data());
    operations = fs.operations();
  }
  for (int64_t n = 1; n <= operations + 1; ++n) {
    for (bool cut : {false, true}) {
      fwtest::MemFileSystem fs;
      fs.SetFile(kPath, old_image);
      Blocks blocks;
      blocks.Fill(0);
      blocks.data[2].assign(258, 'X');
      SettingsFile file;
      Open(fs, file, blocks);
      fs.ResetCounter();
      fs.FailAt(n, EIO, fwtest::FaultKind::kError, fwtest::FaultDuration::kFromThenOn);
      const std::optional<int> exit =
          catcher_.Run([&] { fwtest::EndOnFailure(file.Save(blocks.data[2].data()), catcher_); });
      if (cut) fs.PowerCut();
      std::string new_image = old_image;
      // The third block starts behind the header, two whole entries and its own Infoblock: 256 +
      // 42 + 1291 + 3 = 1592.
      new_image.replace(256 + 39 + 3 + 1288 + 3 + 3, 258, blocks.data[2]);
      const std::optional<std::string> data = fs.File(kPath);
      SCOPED_TRACE("operation " + std::to_string(n) + (cut ? " and a power cut" : ""));
      ASSERT_TRUE(data.has_value());
      EXPECT_TRUE(*data == old_image || *data == new_image);
      // A save can succeed although a late operation failed, because ChangeLock ignores errors
      // while it clears its record and closes the lock file. Without a power cut the new contents
      // must then be in place.
      if (!exit && !cut) {
        EXPECT_EQ(*data, new_image);
      }
      if (exit) {
        EXPECT_EQ(*exit, 162);
      }
    }
  }
}

TEST_F(SettingsFileTest, EveryTruncationLoadsTheWholeBlocksAndNoneOfTheRest) {
  const std::string full = SavedImage(0);
  for (size_t length = 0; length <= full.size(); ++length) {
    fs_.SetFile(kPath, full.substr(0, length));
    Blocks blocks;
    blocks.Fill(100);
    SettingsFile file;
    Open(file, blocks);
    console_.Clear();
    file.LoadAll();
    size_t end = 256;
    for (size_t i = 0; i < blocks.data.size(); ++i) {
      end += 3 + kSizes[i];
      // The saved image holds 1 + i and the memory 101 + i. With a length of 1588, block 0 ends at
      // 298 and loads, while block 1 would end at 1589 and keeps its 102.
      const char want = static_cast<char>(end <= length ? 1 + i : 101 + i);
      ASSERT_EQ(blocks.data[i], std::string(kSizes[i], want)) << length << " block " << i;
    }
    ASSERT_EQ(console_.text(), "") << length;
    // Each Init reserves heap from the shared heap_, so a round has to give its share back before
    // the next one.
    file.Done();
  }
}

TEST_F(SettingsFileTest, RandomContentsNeverLoadPartOfABlock) {
  for (uint32_t sample = 1; sample <= 200; ++sample) {
    const std::string bytes = fwtest::RandomBytes(256 + (sample * 37) % 4000, sample);
    fs_.SetFile(kPath, bytes);
    Blocks blocks;
    blocks.Fill(100);
    SettingsFile file;
    Open(file, blocks);
    file.LoadAll();
    for (size_t i = 0; i < blocks.data.size(); ++i) {
      const std::string untouched(kSizes[i], static_cast<char>(101 + i));
      const size_t at = 256 + file.SeekOf(static_cast<int>(i)) + 3;
      // The comparison with the file is reached only for a block that has changed, that is, one
      // which was loaded and so lay wholly in the file.
      ASSERT_TRUE(blocks.data[i] == untouched || bytes.compare(at, kSizes[i], blocks.data[i]) == 0);
    }
    file.SaveAll();
    console_.Clear();
    Blocks again;
    SettingsFile reread;
    Open(reread, again);
    reread.LoadAll();
    ASSERT_EQ(again.data, blocks.data) << "a save repairs every entry";
    ASSERT_EQ(console_.text(), "");
    file.Done();
    reread.Done();
  }
}

// A file damaged in any of these ways, then one block saved: the file the program wrote loads
// without a report, with the saved block and every block the damaged file gave whole.
TEST_F(SettingsFileTest, WhatASaveOfOneBlockWritesLoadsWithoutAReport) {
  const std::string full = SavedImage(0);
  std::vector<std::string> damaged;
  for (size_t length = 0; length <= full.size(); ++length) {
    damaged.push_back(full.substr(0, length));
  }
  // Flips one bit in the low (1) or high (2) byte of the stored size of entry i. For the first
  // entry, 39 becomes 103 or 16423; the flag and the block stay intact.
  for (int i = 0; i < 6; ++i) {
    for (int byte : {1, 2}) {
      std::string wrong_size = full;
      const size_t at = 256 + byte;
      size_t seek = 0;
      for (int k = 0; k < i; ++k) seek += 3 + kSizes[k];
      wrong_size[at + seek] = static_cast<char>(wrong_size[at + seek] ^ 0x40);
      damaged.push_back(wrong_size);
    }
  }
  for (uint32_t sample = 1; sample <= 50; ++sample) {
    damaged.push_back(fwtest::RandomBytes(256 + (sample * 53) % 4000, sample));
  }
  for (size_t d = 0; d < damaged.size(); ++d) {
    // The hard case is a file cut inside a block. Cut at 400 bytes, entry 1 keeps a correct
    // Infoblock at 298, and saving block 3 fills the rest of it with zeros. Its end, 1589, lies
    // beyond the old 400 bytes, so MarkDamagedUnwritten clears its flag; otherwise the zeros would
    // load as a valid block.
    for (int saved = 0; saved < 6; ++saved) {
      fs_.SetFile(kPath, damaged[d]);
      Blocks blocks;
      blocks.Fill(100);
      SettingsFile file;
      Open(file, blocks);
      file.LoadAll();
      blocks.data[saved].assign(kSizes[saved], 'S');
      file.Save(blocks.data[saved].data());
      console_.Clear();
      Blocks again;
      again.Fill(200);
      SettingsFile reread;
      Open(reread, again);
      reread.LoadAll();
      SCOPED_TRACE("file " + std::to_string(d) + ", block " + std::to_string(saved));
      ASSERT_EQ(console_.text(), "");
      for (int i = 0; i < 6; ++i) {
        const std::string untouched(kSizes[i], static_cast<char>(101 + i));
        // A block still holding its first fill was not given whole by the damaged file, so the
        // rewritten file must not give it either and the second fill stays. The saved block holds
        // 'S', which is no fill byte, and falls into the other branch.
        const std::string want = blocks.data[i] == untouched
                                     ? std::string(kSizes[i], static_cast<char>(201 + i))
                                     : blocks.data[i];
        ASSERT_EQ(again.data[i], want) << "block " << i;
      }
      file.Done();
      reread.Done();
    }
  }
}

// Programs on different databases share the file: a save reads, changes and replaces it holding
// the lock on the lock file beside it, and builds the new file under a name of its own.
TEST_F(SettingsFileTest, ASaveHoldsTheLockAndBuildsTheFileUnderItsOwnName) {
  Blocks blocks;
  SettingsFile file;
  Open(file, blocks);
  const std::string lock = SettingsLockName(kPath);
  EXPECT_EQ(lock, "/p/FW.INI.LCK");
  fs_.ResetCounter();
  file.Save(blocks.data[4].data());
  const std::vector<std::string>& log = fs_.log();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front(), "Lock " + lock);
  EXPECT_NE(std::find(log.begin(), log.end(), "Rename /p/FW.INI~4711~neu /p/FW.INI"), log.end());
  // Save's ChangeLock is destroyed after the replacement: it blanks the record first and closes
  // the lock file last.
  EXPECT_EQ(log.back(), "Close ") << "the lock is given up last";
  EXPECT_FALSE(fs_.Locked(lock));
  EXPECT_EQ(fs_.File(lock), std::string(32, ' ')) << "no temporary file is left to clear up";
  EXPECT_FALSE(fs_.HasFile("/p/FW.INI~4711~neu"));
}

TEST_F(SettingsFileTest, TheTemporaryFileOfAProgramEndedInASaveIsRemovedByTheNextOne) {
  Blocks blocks;
  SettingsFile file;
  Open(file, blocks);
  // This program is stopped in the middle of a save, after its temporary file was made.
  fs_.ResetCounter();
  file.Save(blocks.data[0].data());
  int64_t rename_at = 0;
  for (size_t i = 0; i < fs_.log().size(); ++i) {
    // The log index counts from 0 and FailAt from 1, hence the + 1.
    if (fs_.log()[i].rfind("Rename", 0) == 0) rename_at = static_cast<int64_t>(i) + 1;
  }
  ASSERT_GT(rename_at, 0);
  fs_.ResetCounter();
  fs_.FailAt(rename_at, EIO);
  EXPECT_EQ(file.Save(blocks.data[0].data()).code(), 162);
  fs_.ClearFaults();
  // The lock file still names the temporary file that the failed replacement may have left.
  EXPECT_EQ(fs_.File(SettingsLockName(kPath)), "4711" + std::string(28, ' '));
  // A program ended by a kill leaves its file and its tag; the system gives the lock up.
  fs_.SetFile("/p/FW.INI~4711~neu", "half a settings file");
  fs_.SetFile(SettingsLockName(kPath), "4711" + std::string(28, ' '));
  // The next program needs another tag, or its own temporary file would bear the same name as the
  // leftover one. Its Init already takes the lock, reads 4711 from the lock file and removes that
  // file.
  fs_.set_unique_tag("815");
  SettingsFile next;
  Blocks other;
  Open(next, other);
  EXPECT_FALSE(fs_.HasFile("/p/FW.INI~4711~neu"));
  next.Save(other.data[1].data());
  EXPECT_EQ(fs_.FileNames(), (std::vector<std::string>{"/p/FW.INI", "/p/FW.INI.LCK"}));
  // A lock file edited to name something else names nothing.
  fs_.SetFile("/p/FW.INI~/../x~neu", "kept");
  // The tag contains characters that are neither letters nor digits, so ChangeLock does not build
  // a name to remove from it.
  fs_.SetFile(SettingsLockName(kPath), "/../x" + std::string(27, ' '));
  next.Save(other.data[1].data());
  EXPECT_TRUE(fs_.HasFile("/p/FW.INI~/../x~neu"));
}

// Anyone who may read the lock file can hold it: a change waits a few seconds, says so on
// standard error once the quiet part of the wait is over, and then gives up without touching the
// file; an ending signal during the wait gives up at once, saying so with EINTR.
TEST_F(SettingsFileTest, ALockHeldElsewhereIsWaitedForAFewSecondsOnly) {
  const std::string lock = SettingsLockName(kPath);
  const std::string waiting = platform::Cp(
      "Fristwarte wartet auf die Sperre /p/FW.INI.LCK der Einstellungsdatei (höchstens 5 "
      "Sekunden)...");
  struct {
    int signal;  // noted before the save; 0 for none
    int want_error;
  } const kCases[] = {{0, 0}, {SIGTERM, EINTR}, {SIGINT, EINTR}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.signal);
    fwtest::MemFileSystem fs;
    fwtest::RecordingConsole console;
    fwtest::FakeTerminalProbe errors(false);
    Blocks blocks;
    SettingsFile file;
    file.Init(fs, kPath, "Fristwarte", heap_, console, &errors);
    for (auto& b : blocks.data) file.Register(b.data(), static_cast<uint16_t>(b.size()));
    const std::string before = *fs.File(kPath);
    // Set only after the opening, because Init takes the same lock and would fail too.
    fs.SetHeldElsewhere(lock, true);
    if (c.signal != 0) platform::NoteEndSignal(c.signal);
    EXPECT_EQ(file.Save(blocks.data[0].data()),
              Status::Failure(Status::Kind::kSettingsLockHeld, kPath, lock, c.want_error));
    // The noted signal belongs to the whole process, not to this case, and must not reach the
    // waits that follow.
    platform::ClearEndSignal();
    EXPECT_EQ(fs.File(kPath), before);
    EXPECT_EQ(console.text(), "");
    // Only an undisturbed wait runs through both parts, 1000 ms in silence and then 5000 - 1000 =
    // 4000 ms after the message.
    if (c.signal == 0) {
      // The first wait is the opening's, which found the lock free.
      EXPECT_EQ(fs.lock_waits(), (std::vector<int>{kSettingsLockQuietMs, kSettingsLockQuietMs,
                                                   5000 - kSettingsLockQuietMs}));
      EXPECT_EQ(errors.error_lines(), std::vector<std::string>{waiting});
    }
    // Given up, the lock is had again at once.
    fs.SetHeldElsewhere(lock, false);
    EXPECT_TRUE(file.Save(blocks.data[0].data()).ok());
    EXPECT_NE(fs.File(kPath), before);
  }
}

// The lock file is no more open to others than the settings file: a user who may not read the
// settings cannot hold their lock either.
TEST_F(SettingsFileTest, TheLockFileCarriesTheSettingsFilesPermissions) {
  struct {
    uint32_t settings;
    std::optional<uint32_t> lock;  // an existing lock file's bits
    uint32_t want;
  } const kCases[] = {
      {0600, std::nullopt, 0600}, {0640, std::nullopt, 0640}, {0600, 0644, 0600},
      {0644, 0666, 0644},         {0660, 0600, 0600},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.settings);
    fwtest::MemFileSystem fs;
    fs.SetFile(kPath, SavedImage(3), c.settings);
    if (c.lock) fs.SetFile(SettingsLockName(kPath), "", *c.lock);
    Blocks blocks;
    SettingsFile file;
    Open(fs, file, blocks);
    file.Save(blocks.data[0].data());
    EXPECT_EQ(fs.Mode(SettingsLockName(kPath)), c.want);
    EXPECT_EQ(fs.Mode(kPath), c.settings);
  }
}

TEST_F(SettingsFileTest, ALockThatCannotBeHadLeavesTheSaveToItsOwnName) {
  Blocks blocks;
  SettingsFile file;
  Open(file, blocks);
  fs_.ResetCounter();
  // The first operation of a save is taking the lock. EACCES does not mean that someone holds it,
  // so ChangeLock goes on without a handle, its record steps do nothing, and the replacement runs
  // as usual.
  fs_.FailAt(1, EACCES);
  file.Save(blocks.data[0].data());
  EXPECT_EQ(fs_.log().front(), "Lock /p/FW.INI.LCK");
  Blocks loaded;
  loaded.Fill(50);
  SettingsFile again;
  Open(again, loaded);
  again.LoadAll();
  EXPECT_EQ(loaded.data[0], blocks.data[0]);
  EXPECT_EQ(console_.text(), "");
}

TEST(CreateHeaderFile, WritesTheTextTheEndMarksAndZeros) {
  fwtest::MemFileSystem fs;
  struct {
    // An empty text puts the end mark into byte 0. A text of 255 characters puts it into byte 255,
    // where it coincides with the closing mark of the block.
    std::string text;
  } kCases[] = {{""}, {"0123456789"}, {std::string(255, 'x')}};
  for (const auto& c : kCases) {
    // Longer than the header block, so that anything left of the old contents would show behind
    // byte 255.
    fs.SetFile(kPath, "old contents that are longer than two hundred and fifty six bytes" +
                          std::string(300, 'o'));
    EXPECT_TRUE(CreateHeaderFile(fs, kPath, std::string(kPath) + "~neu", divers::Text(c.text)).ok());
    std::string want(256, '\0');
    want.replace(0, c.text.size(), c.text);
    want[c.text.size()] = 0x1A;
    want[255] = 0x1A;
    EXPECT_EQ(fs.File(kPath), want) << c.text.size();
  }
}

}  // namespace
}  // namespace persistence
