/*
 * Exercises RecordFile on an in-memory file system with a recording console, comparing file bytes,
 * file names, permission bits, console lines and returned statuses. Expected files are strings put
 * together from a header and computed records, so whole contents can be compared. Failures are
 * injected by number: a test sets the file up, calls ResetCounter so that counting starts with the
 * step under test, and names the failing operation with FailAt. Where that number depends on the
 * operation, a run without a fault comes first and its log supplies it. SetHeader precedes Init,
 * which writes or compares the header.
 */
#include "persistence/record_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/signal_hold.h"
#include "testing/file_status_end.h"
#include "testing/held_signals.h"
#include "testing/mem_file_system.h"
#include "testing/program_end.h"
#include "testing/recording_console.h"
#include "testing/stamped_record_file.h"

namespace persistence {
namespace {

using platform::Cp;

constexpr char kPath[] = "/d/KUNDEN.KDB";
// What SafetyCopyName makes of kPath: the K of the extension gives way to a '$'. It is written out
// and not computed, so a change of the naming rule shows in the tests.
constexpr char kCopy[] = "/d/KUNDEN.$DB";
const std::string kHeader = "Test V1\x1A";  // header text and its end mark: HeaderSize 8

// Fills the record with one letter and puts the number into the first byte, so a shifted, lost or
// swapped record shows. Record(7, 10) is the byte 7 and nine times 'h'. Record(0, 10) begins with
// a zero byte, so compare records as strings with a length. The letters repeat after 26 records,
// the first byte after 256. The size must be at least 1.
std::string Record(int i, int size) {
  std::string r(size, static_cast<char>('a' + i % 26));
  r[0] = static_cast<char>(i & 0xFF);
  return r;
}

// The bytes expected behind the header for n consecutive records: Records(5, 3, 10) is 30 bytes,
// the records 5, 6 and 7. With n at 0 the result is empty.
std::string Records(int first, int n, int size) {
  std::string all;
  for (int i = first; i < first + n; ++i) all += Record(i, size);
  return all;
}

// Holds the same records as Records with the same arguments, but as the input of a save: after
// saving CollectionOf(0, 24, 175) the file must be the header followed by Records(0, 24, 175).
PlainCollection CollectionOf(int first, int n, int size) {
  PlainCollection coll;
  for (int i = first; i < first + n; ++i) {
    const std::string r = Record(i, size);
    coll.InsertRecord({reinterpret_cast<const uint8_t*>(r.data()), r.size()});
  }
  return coll;
}

// Runs the items together in their order and without separators, so that a loaded collection can
// be compared with Records. It compares bytes and order, not where one item ends and the next
// begins.
std::string Joined(const PlainCollection& coll) {
  std::string all;
  for (const auto& item : coll.items()) all.append(item.begin(), item.end());
  return all;
}

// Members are destroyed in the reverse order of their declaration, so file_ goes first, while the
// file system and the console it works with still stand. Keep it the last member.
class RecordFileTest : public ::testing::Test {
 protected:
  // Sets the header text before Init, because Init already needs it to create a file or to check
  // one. A test that wants an existing file puts it into fs_ before this call. Several tests
  // ignore the status and look at the effects instead.
  Status Open(int record_size = 10, ReadOnlyFile read_only = ReadOnlyFile::kRefuse) {
    file_.SetHeader("Test V1");
    return file_.Init(fs_, console_, kPath, static_cast<uint16_t>(record_size),
                      read_only);
  }
  std::vector<std::string> Lines() const { return console_.Lines(); }

  fwtest::MemFileSystem fs_;
  fwtest::RecordingConsole console_;
  fwtest::ProgramEndCatcher catcher_;
  RecordFile file_;
};

// An extension of one to three characters gets a '$' as its first character, or '&' where a '$'
// stands there already, so the copy's name differs from the file's. Otherwise "$00" is appended:
// "NAME.TEXT" has four characters after the dot. One trailing dot is dropped first, so "X.."
// becomes "X.", has nothing after its dot and ends as "X.$00". A dot in a directory does not
// count: in "/data/v1.2/KUNDEN" it lies before the base name.
TEST(SafetyCopyName, FollowsTheDollarRule) {
  struct {
    const char* file;
    const char* copy;
  } kCases[] = {
      {"KUNDEN.KDB", "KUNDEN.$DB"},
      {"A.$XY", "A.&XY"},
      {"KUNDEN", "KUNDEN$00"},
      {"KUNDEN.", "KUNDEN$00"},
      {"NAME.TEXT", "NAME.TEXT$00"},
      {"X.K", "X.$"},
      {"/d/KUNDEN.KDB", "/d/KUNDEN.$DB"},
      {"/data/v1.2/KUNDEN", "/data/v1.2/KUNDEN$00"},
      {"/a.b/K.", "/a.b/K$00"},
      {"X..", "X.$00"},
  };
  for (const auto& c : kCases) EXPECT_EQ(SafetyCopyName(c.file), c.copy) << c.file;
}

// Positions count from 1, so a file without records stands at position 1, where the first record
// will go, while its count is 0. Creating the file is silent and leaves no safety copy.
TEST_F(RecordFileTest, InitOnAMissingFileCreatesItWithTheHeaderOnly) {
  Open();
  EXPECT_EQ(fs_.File(kPath), kHeader);
  EXPECT_EQ(file_.FSize(), 0);
  EXPECT_EQ(file_.FPos(), 1);
  EXPECT_TRUE(file_.is_open());
  EXPECT_TRUE(file_.intact());
  EXPECT_FALSE(file_.safety_copy());
  EXPECT_EQ(file_.temp_name(), kCopy);
  EXPECT_EQ(console_.text(), "");
}

// The safety copy as a second name of the data file: each case fails one operation of Safety
// (or none), counted from its start: 1 Stat of the copy name, 2 Seek, 3 Sync, 4 Link, 5 the
// directory flush; without links 4 is refused and the copy opens (5) and reads (6).
TEST(SafetyCopy, LinksOrCopiesAndStopsOnlyWhenNoCompleteCopyIsSure) {
  const std::string old_file = kHeader + Records(0, 3, 10);
  struct Case {
    const char* what;
    bool links_refused;
    int64_t failing;  // 0: none
    int links;        // names of the data file afterwards
    Status status;
    std::vector<std::string> lines;
  };
  // A failure at 3 or 4 costs the second name but not the copy: Safety goes over to copying, and
  // the data file keeps a single name. At 5 the link already stands, so both names remain, yet the
  // work must stop because the new name may not survive a power cut. The failed read at 6 is a
  // run-time error that carries the data file's name.
  const Case kCases[] = {
      {"linked", false, 0, 2, Status::Ok(), {}},
      {"copied without links", true, 0, 1, Status::Ok(), {}},
      {"the flush before the link fails: copied", false, 3, 1, Status::Ok(), {}},
      {"the link fails: copied", false, 4, 1, Status::Ok(), {}},
      {"the directory flush after the link fails",
       false,
       5,
       2,
       Status::Failure(Status::Kind::kSafetyCopyFailed, kPath, kCopy),
       {"Safety-Fehler 4 IOResult=162"}},
      {"the copy cannot read",
       true,
       6,
       1,
       Status::IoError(162, "Safety", kPath, EIO),
       {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    fwtest::MemFileSystem fs;
    fwtest::RecordingConsole console;
    fs.SetFile(kPath, old_file);
    fs.set_links_refused(c.links_refused);
    RecordFile file;
    file.SetHeader("Test V1");
    file.Init(fs, console, kPath, 10, ReadOnlyFile::kRefuse);
    // Counting starts after Init; otherwise the operations of the first opening would shift the
    // numbers in the table.
    fs.ResetCounter();
    if (c.failing > 0) fs.FailAt(c.failing, EIO);
    const Status status = file.Safety();
    EXPECT_EQ(status, c.status) << status.ToString();
    EXPECT_EQ(console.Lines(), c.lines);
    const bool fatal = c.status.kind() == Status::Kind::kIoError;
    EXPECT_EQ(fs.LinkCount(kPath), c.links);
    EXPECT_EQ(fs.File(kPath), old_file);
    if (!fatal) {
      EXPECT_EQ(fs.File(kCopy), old_file);
    }
    // After the failed read neither a copy nor a half-built file may remain, since a file under
    // the copy's name would stop the next save as a leftover.
    EXPECT_EQ(fs.FileNames(), (fatal ? std::vector<std::string>{kPath}
                                     : std::vector<std::string>{kCopy, kPath}));
  }
}

// Every change in place while the copy is a second name first makes it a real copy; the copy
// keeps the old bytes through the changes and a crash, and FSave removes it.
TEST(SafetyCopy, AChangeInPlaceFirstTurnsTheLinkIntoACopy) {
  const std::string old_file = kHeader + Records(0, 3, 10);
  const std::string rec = Record(7, 10);
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(rec.data());
  struct Case {
    const char* what;
    std::function<void(RecordFile&)> change;
    std::string changed;
  };
  // WriteHeader puts the same eight bytes back, so the data file stays equal to old_file and the
  // broken link is the visible trace. The copy is made because something is written, not because
  // the contents differ.
  const Case kCases[] = {
      {"FWrite", [&](RecordFile& f) { f.FSeek(2), f.FWrite(bytes); },
       kHeader + Record(0, 10) + rec + Record(2, 10)},
      {"FAppend", [&](RecordFile& f) { f.FAppend(bytes); }, old_file + rec},
      {"WriteHeader", [&](RecordFile& f) { f.FSeek(1), f.WriteHeader(); }, old_file},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    fwtest::MemFileSystem fs;
    fwtest::RecordingConsole console;
    fs.SetFile(kPath, old_file);
    RecordFile file;
    file.SetHeader("Test V1");
    file.Init(fs, console, kPath, 10, ReadOnlyFile::kRefuse);
    file.Safety();
    // The checks below mean something only if the copy starts as a second name, so the test ends
    // here if it does not.
    ASSERT_EQ(fs.LinkCount(kPath), 2);
    c.change(file);
    EXPECT_EQ(fs.LinkCount(kPath), 1);
    EXPECT_EQ(fs.File(kPath), c.changed);
    EXPECT_EQ(fs.File(kCopy), old_file);
    // A second change has nothing more to copy.
    fs.ResetCounter();
    c.change(file);
    // Log entries carry the path they work on. "$DB" occurs in the copy's name and also in
    // "/d/KUNDEN.$DB~neu", so a rebuilt copy would be found at either stage.
    for (const std::string& op : fs.log()) EXPECT_EQ(op.find("$DB"), std::string::npos) << op;
    // The copy must have reached the disk before the change did. If its flush were left out, the
    // power cut could take the old contents away while the data file had already been changed.
    fs.PowerCut();
    EXPECT_EQ(fs.File(kCopy), old_file) << "the copy was not flushed";
    EXPECT_EQ(console.text(), "");
  }
  // The same way once more on fresh objects, now to its end: Safety, the change, FSave. What
  // remains is the changed file alone, 8 + 30 + 10 = 48 bytes.
  fwtest::MemFileSystem fs;
  fwtest::RecordingConsole console;
  fs.SetFile(kPath, old_file);
  RecordFile file;
  file.SetHeader("Test V1");
  file.Init(fs, console, kPath, 10, ReadOnlyFile::kRefuse);
  file.Safety();
  file.FAppend(bytes);
  file.FSave();
  EXPECT_EQ(fs.FileNames(), std::vector<std::string>{kPath});
  EXPECT_EQ(fs.File(kPath), old_file + rec);
  EXPECT_EQ(console.text(), "");
}

// When the link cannot become a copy, nothing is changed: the data file and its second name
// keep the old contents, every further change is refused, and FSave says why.
TEST(SafetyCopy, AFailedCopyBeforeAChangeInPlaceStopsWithoutTheChange) {
  const std::string old_file = kHeader + Records(0, 3, 10);
  const std::string rec = Record(7, 10);
  // After Safety: FAppend opens the file (Stat, Open, Length), seeks (Seek), then the copy opens
  // the data file (5), opens the new copy (6), reads (7), writes (8), syncs (9).
  for (int64_t failing : {5, 6, 7, 8, 9}) {
    SCOPED_TRACE("operation " + std::to_string(failing));
    fwtest::MemFileSystem fs;
    fwtest::RecordingConsole console;
    fwtest::ProgramEndCatcher catcher;
    fs.SetFile(kPath, old_file);
    RecordFile file;
    file.SetHeader("Test V1");
    file.Init(fs, console, kPath, 10, ReadOnlyFile::kRefuse);
    file.Safety();
    fs.ResetCounter();
    fs.FailAt(failing, EIO);
    // The second FAppend meets no fault and must be refused all the same. While the copy is still
    // a second name of the data file, a write would change the old contents under both names at
    // once, so the refusal has to outlast the failure that caused it.
    const std::optional<int> exit = catcher.Run([&] {
      file.FAppend(reinterpret_cast<const uint8_t*>(rec.data()));
      fs.ClearFaults();
      file.FAppend(reinterpret_cast<const uint8_t*>(rec.data()));
    });
    // A failed transfer of the copy's bytes is the run-time error of its own.
    const Status saved = file.FSave();
    // FSave asks break_failure before it flushes, closes or removes anything, so it returns the
    // outcome of the broken-off copy and leaves both names standing.
    if (saved.kind() != Status::Kind::kIoError) {
      EXPECT_EQ(saved, Status::Failure(Status::Kind::kSafetyCopyFailed, kPath, kCopy));
    }
    EXPECT_FALSE(exit.has_value());
    EXPECT_FALSE(file.intact());
    EXPECT_EQ(fs.File(kPath), old_file);
    EXPECT_EQ(fs.File(kCopy), old_file);
    // Exactly the two names may be left. In the cases that fail after the new copy was opened, its
    // "~neu" file has to be gone again.
    EXPECT_EQ(fs.FileNames(), (std::vector<std::string>{kCopy, kPath}));
  }
}

// The old records 100 to 102 differ from the new ones in their first byte, so old bytes left in
// the file would show. The 24 records are one more than a block takes: 23 x 175 = 4025 bytes go in
// one write and the last 175 in another, after the header with a write of its own.
TEST_F(RecordFileTest, SaveWritesTheCollectionInBlocksOf23AndLeavesNoCopy) {
  fs_.SetFile(kPath, kHeader + Records(100, 3, 175));
  Open(175);
  PlainCollection coll = CollectionOf(0, 24, 175);
  fs_.ResetCounter();
  EXPECT_TRUE(file_.Save(coll).ok());

  EXPECT_EQ(fs_.File(kPath), kHeader + Records(0, 24, 175));
  EXPECT_EQ(fs_.FileNames(), std::vector<std::string>{kPath});
  EXPECT_FALSE(file_.safety_copy());
  EXPECT_EQ(file_.FSize(), 24);
  EXPECT_TRUE(file_.intact());
  std::vector<std::string> writes;
  for (const std::string& op : fs_.log()) {
    // Opens, flushes and renames are left out of the comparison. What counts is the size of the
    // transfers and that the link comes before the first of them, while the old contents are still
    // whole.
    if (op.rfind("Write ", 0) == 0 || op.rfind("Link ", 0) == 0) writes.push_back(op);
  }
  // The safety copy is the old file under a second name; then the header, 23 records, 1 record.
  EXPECT_EQ(writes, (std::vector<std::string>{"Link /d/KUNDEN.KDB /d/KUNDEN.$DB", "Write 8",
                                              "Write 4025", "Write 175"}));
  EXPECT_EQ(console_.text(), "");

  // Reads through the same object, which Save has opened again on the new file after the rename.
  PlainCollection loaded;
  file_.FRead_Coll(loaded);
  EXPECT_EQ(Joined(loaded), Records(0, 24, 175));
}

// The save builds a new file and does not write over the old one, so nothing of the longer old
// contents stays behind the header: 28 bytes become 8.
TEST_F(RecordFileTest, AnEmptyCollectionLeavesTheHeaderOnly) {
  fs_.SetFile(kPath, kHeader + Records(0, 2, 10));
  Open();
  file_.Save(PlainCollection());
  EXPECT_EQ(fs_.File(kPath), kHeader);
  EXPECT_EQ(file_.FSize(), 0);
}

// The file has 8 + 2 x 10 + 5 = 33 bytes, and the second console line gives its length, the header
// size and the record size. (33 - 8) / 10 is 2, so the last five bytes belong to no record. The
// report leaves intact set, so a later save would not ask its question because of it.
TEST_F(RecordFileTest, ReportsTrailingBytesAndKeepsWholeRecords) {
  fs_.SetFile(kPath, kHeader + Records(0, 2, 10) + "12345");
  Open();
  EXPECT_EQ(Lines(), (std::vector<std::string>{
                         Cp("\aDatei nicht typverträglich oder Datenfehler !"), "33 8 10"}));
  EXPECT_EQ(file_.FSize(), 2);
  EXPECT_TRUE(file_.intact());
  PlainCollection coll;
  file_.FRead_Coll(coll);
  EXPECT_EQ(Joined(coll), Records(0, 2, 10));
}

// The foreign text is as long as the expected one, 8 bytes with its end mark, so the first record
// lies where it is looked for. A different text alone is reported but does not clear intact.
TEST_F(RecordFileTest, AForeignHeaderIsReportedAndTheFileStillUsed) {
  fs_.SetFile(kPath, "Alt  V1\x1A" + Records(0, 1, 10));
  Open();
  EXPECT_EQ(Lines(), std::vector<std::string>{Cp("\aDatei nicht typverträglich !")});
  EXPECT_TRUE(file_.intact());
  uint8_t rec[10];
  file_.FSeek(1);
  file_.FRead(rec);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(rec), 10), Records(0, 1, 10));
}

// With two records the positions 1 to 3 are accepted, 3 being the place for the next append. Any
// other is reported and yet taken over by FPos, so a caller may not read FPos as proof of a valid
// place. The report does not clear intact; the refusal comes with the transfer, as the next test
// shows.
TEST_F(RecordFileTest, SeeksOutsideTheRecordsAreReportedAndTolerated) {
  fs_.SetFile(kPath, kHeader + Records(0, 2, 10));
  Open();
  struct {
    int32_t n;
    bool reported;
  } kCases[] = {{1, false}, {2, false}, {3, false}, {4, true}, {0, true}, {-5, true}};
  for (const auto& c : kCases) {
    console_.Clear();
    file_.FSeek(c.n);
    EXPECT_EQ(console_.text(), c.reported ? "\aSeekfehler !\n" : "") << c.n;
    EXPECT_EQ(file_.FPos(), c.n);
  }
  EXPECT_TRUE(file_.intact());
}

// Record n begins at byte 8 + (n - 1) x 10, so position 0 would mean byte -2, and with records
// shorter than the header a place inside it. The seek merely complains; FWrite and FRead refuse
// with code 25, and these refusals clear intact. The complaint of the first seek is wiped by
// Clear, so the "Seekfehler" among the expected lines is that of the second.
TEST_F(RecordFileTest, NoTransferReachesTheHeaderBeforeTheFirstRecord) {
  fs_.SetFile(kPath, kHeader + Records(0, 1, 10));
  Open();
  file_.FSeek(0);
  console_.Clear();
  const std::string other = Record(9, 10);
  file_.FWrite(reinterpret_cast<const uint8_t*>(other.data()));
  uint8_t rec[10];
  file_.FSeek(0);
  file_.FRead(rec);
  EXPECT_EQ(fs_.File(kPath), kHeader + Records(0, 1, 10));
  EXPECT_EQ(Lines(),
            (std::vector<std::string>{"FWrite-Fehler IOResult=25", "Ursache: Positionierfehler",
                                      "\aSeekfehler !", "FRead-Fehler IOResult=25",
                                      "Ursache: Positionierfehler"}));
  EXPECT_FALSE(file_.intact());
}

// FWrite at position 2 replaces a record: the count stays 2 and the position moves on to 3. The
// next FWrite stands one past the last record and raises the count to 3, and FAppend makes it 4.
// Record 0 comes through unchanged.
TEST_F(RecordFileTest, WritingPastTheLastRecordRaisesTheCount) {
  fs_.SetFile(kPath, kHeader + Records(0, 2, 10));
  Open();
  const std::string r = Record(7, 10);
  const auto* bytes = reinterpret_cast<const uint8_t*>(r.data());
  file_.FSeek(2);
  file_.FWrite(bytes);
  EXPECT_EQ(file_.FSize(), 2);
  EXPECT_EQ(file_.FPos(), 3);
  file_.FWrite(bytes);
  EXPECT_EQ(file_.FSize(), 3);
  file_.FAppend(bytes);
  EXPECT_EQ(file_.FSize(), 4);
  EXPECT_EQ(fs_.File(kPath), kHeader + Record(0, 10) + r + r + r);
  EXPECT_EQ(console_.text(), "");
}

// Safety moves the handle to byte 0 and then closes the file, so FAppend has to open it again and
// go to the end by itself. A write at the place the handle was left would hit the header. Expected
// are 8 + 10 + 10 = 28 bytes.
TEST_F(RecordFileTest, AppendAfterTheSafetyCopyGoesToTheEndNotOverTheHeader) {
  fs_.SetFile(kPath, kHeader + Records(0, 1, 10));
  Open();
  file_.FSeek(2);  // the append position, remembered across the reopen
  file_.Safety();
  const std::string r = Record(5, 10);
  file_.FAppend(reinterpret_cast<const uint8_t*>(r.data()));
  file_.FSave();
  EXPECT_EQ(fs_.File(kPath), kHeader + Record(0, 10) + r);
  EXPECT_FALSE(fs_.HasFile(kCopy));
  EXPECT_EQ(console_.text(), "");
}

// Position 2 is the record made with number 1, so the records 0 and 2 on both sides must come
// through unchanged. The copy stays through the write, and FSave ends it on the disk as well as in
// the object's own state.
TEST_F(RecordFileTest, RecordChangesCommittedByFSaveRemoveTheCopy) {
  fs_.SetFile(kPath, kHeader + Records(0, 3, 10));
  Open();
  file_.Safety();
  const std::string r = Record(20, 10);
  file_.FSeek(2);
  file_.FWrite(reinterpret_cast<const uint8_t*>(r.data()));
  file_.FSave();
  EXPECT_EQ(fs_.File(kPath), kHeader + Record(0, 10) + r + Record(2, 10));
  EXPECT_FALSE(file_.safety_copy());
  EXPECT_FALSE(fs_.HasFile(kCopy));
}

// The copy is placed after Open, because Open itself would already stop at it. Safety and Save
// both look for it before they seek, link or write. It may hold the last good contents of an
// interrupted save, so it is not overwritten; the caller gets a status and the console stays
// empty.
TEST_F(RecordFileTest, AnExistingTemporaryFileStopsSafetyAndTouchesNothing) {
  fs_.SetFile(kPath, kHeader + Records(0, 1, 10));
  Open();
  fs_.SetFile(kCopy, "older copy");
  const Status leftover = Status::Failure(Status::Kind::kLeftoverCopy, kPath, kCopy);
  EXPECT_EQ(file_.Safety(), leftover);
  EXPECT_EQ(file_.Save(CollectionOf(0, 2, 10)), leftover);
  EXPECT_EQ(Lines(), std::vector<std::string>{});
  EXPECT_EQ(fs_.File(kCopy), "older copy");
  EXPECT_EQ(fs_.File(kPath), kHeader + Records(0, 1, 10));
}

// A file that is to be kept read-only is made writable for its use, but the look for a leftover
// copy comes first: the mode is still 0444 when the open is refused. Were the order turned round,
// a refused open would leave the file writable.
TEST_F(RecordFileTest, ACopyLeftByAnEarlierRunStopsTheOpenBeforeAnyWork) {
  fs_.SetFile(kPath, kHeader + Records(0, 1, 10), 0444);
  fs_.SetFile(kCopy, kHeader);
  EXPECT_EQ(Open(10, ReadOnlyFile::kKeep),
            Status::Failure(Status::Kind::kLeftoverCopy, kPath, kCopy));
  EXPECT_EQ(Lines(), std::vector<std::string>{});
  EXPECT_EQ(fs_.File(kPath), kHeader + Records(0, 1, 10));
  EXPECT_EQ(fs_.Mode(kPath), 0444u);
  EXPECT_EQ(fs_.File(kCopy), kHeader);
}

// A name ending in "~neu" belongs to contents that were never renamed into place, for the data
// file as for the copy, so it can be removed without a word. A file under the copy's own name is
// different: it counts as complete and stops the open.
TEST_F(RecordFileTest, LeftoverHalfWrittenFilesAreRemovedAtTheOpen) {
  fs_.SetFile(kPath, kHeader + Records(0, 1, 10));
  fs_.SetFile(std::string(kPath) + "~neu", "half");
  fs_.SetFile(std::string(kCopy) + "~neu", "half");
  Open();
  EXPECT_EQ(fs_.FileNames(), std::vector<std::string>{kPath});
  EXPECT_EQ(console_.text(), "");
}

// With two records the seek to 3 is valid, and it is the short read there that clears intact. Save
// asks its question, which the empty input line answers, then makes the copy and rebuilds the
// file. The commit refuses to remove the copy while intact is false, so the old contents stay at
// hand for the user to compare.
TEST_F(RecordFileTest, AfterAReportedFailureTheSaveKeepsTheCopyAndStops) {
  fs_.SetFile(kPath, kHeader + Records(0, 2, 10));
  Open();
  uint8_t rec[10];
  file_.FSeek(3);
  file_.FRead(rec);  // beyond the end: a short read
  ASSERT_FALSE(file_.intact());
  console_.Clear();
  console_.AddInputLine("");
  EXPECT_EQ(file_.Save(CollectionOf(5, 1, 10)),
            Status::Failure(Status::Kind::kSaveNotComplete, kPath, kCopy));
  EXPECT_EQ(console_.line_reads(), 1);
  EXPECT_EQ(Lines(), (std::vector<std::string>{
                         Cp("\aDie Dateiverwaltung hatte mit Problemen zu kämpfen,"),
                         Cp("die Möglicherweise die aktuellen Daten korrumpierten")}));
  EXPECT_EQ(fs_.File(kCopy), kHeader + Records(0, 2, 10));
}

// A full disk while the new contents are built: the program ends with the copy kept, or, where
// the caller asked for it, the file is as it was before the save and the caller hears of it. A
// failed flush of the directory after the rename leaves the new contents and only warns.
TEST(RecordFileRebuild, AFullDiskIsGivenBackWhereTheCallerAsksForIt) {
  const std::string old_file = kHeader + Records(0, 2, 10);
  const std::string new_file = kHeader + Records(5, 3, 10);
  // The operations of the rebuild without a fault.
  std::vector<std::string> log;
  {
    fwtest::MemFileSystem fs;
    fwtest::RecordingConsole console;
    fwtest::ProgramEndCatcher catcher;
    fs.SetFile(kPath, old_file);
    RecordFile file;
    file.SetHeader("Test V1");
    file.Init(fs, console, kPath, 10, ReadOnlyFile::kRefuse);
    fs.ResetCounter();
    file.Save(CollectionOf(5, 3, 10));
    log = fs.log();
    ASSERT_EQ(fs.File(kPath), new_file);
  }
  // The new contents are built from the opening of the new file on.
  size_t first = 1;
  while (first <= log.size() && log[first - 1] != "Open /d/KUNDEN.KDB~neu") ++first;
  // If the new file's name were not in the log, first would lie beyond its end and the loop below
  // would check nothing.
  ASSERT_LE(first, log.size());
  int given_back = 0;
  bool renamed = false;
  // FailAt counts from 1, so operation n is log[n - 1]. The loop ends once the flush of the
  // directory has been tried in both modes; what follows it in the log belongs to the reopening
  // and the removal of the copy.
  for (size_t n = first; n <= log.size() && !renamed; ++n) {
    const std::string& op = log[n - 1];
    // "SyncDirectory" also begins with "Sync" and passes the filter below, but it comes after the
    // rename and expects the opposite result, so it is told apart here.
    const bool directory = op.rfind("SyncDirectory", 0) == 0;
    if (op.rfind("Write", 0) != 0 && op.rfind("Sync", 0) != 0 && op.rfind("Rename", 0) != 0) {
      continue;
    }
    for (const FailedRebuild mode : {FailedRebuild::kStop, FailedRebuild::kGiveBack}) {
      SCOPED_TRACE(testing::Message()
                   << op << " #" << n << (mode == FailedRebuild::kStop ? " stop" : " give back"));
      fwtest::MemFileSystem fs;
      fwtest::RecordingConsole console;
      fwtest::ProgramEndCatcher catcher;
      fs.SetFile(kPath, old_file);
      RecordFile file;
      file.SetHeader("Test V1");
      file.Init(fs, console, kPath, 10, ReadOnlyFile::kRefuse);
      fs.ResetCounter();
      fs.FailAt(static_cast<int64_t>(n), ENOSPC);
      Status result;
      const std::optional<int> end =
          catcher.Run([&] { result = file.Save(CollectionOf(5, 3, 10), mode); });
      if (directory) {
        // After the rename: saved, with a warning.
        EXPECT_EQ(end, std::nullopt);
        EXPECT_EQ(fs.File(kPath), new_file);
        EXPECT_FALSE(fs.HasFile(kCopy));
        EXPECT_TRUE(file.intact());
        EXPECT_TRUE(result.ok()) << result.ToString();
        ASSERT_FALSE(console.Lines().empty());
        EXPECT_EQ(console.Lines()[0].rfind("Warnung: Verzeichnis von /d/KUNDEN.KDB", 0), 0u);
        renamed = true;
        continue;
      }
      EXPECT_EQ(fs.File(kPath), old_file);
      const std::vector<std::string> lines = console.Lines();
      EXPECT_NE(
          std::find(lines.begin(), lines.end(), Cp("Ursache: kein Platz auf dem Datenträger")),
          lines.end());
      // Stopping means that Save returns a status for which the caller ends the program; Save
      // itself does not end it, so the catcher sees no exit. The copy stays although the data file
      // still has its old contents, because the reported failure has cleared intact.
      if (mode == FailedRebuild::kStop) {
        EXPECT_EQ(end, std::nullopt);
        EXPECT_EQ(result, Status::Failure(Status::Kind::kSaveNotComplete, kPath, kCopy));
        EXPECT_EQ(fs.File(kCopy), old_file);
      } else {
        // Save sets intact back to its value from before the rebuild, which lets the commit remove
        // the copy. For the same reason the second try below asks nothing; no input line is
        // prepared for it.
        EXPECT_EQ(end, std::nullopt);
        EXPECT_FALSE(fs.HasFile(kCopy));
        EXPECT_TRUE(result.given_back()) << result.ToString();
        EXPECT_TRUE(file.intact());
        ++given_back;
        // A second try, the disk no longer full, saves without a question.
        fs.ClearFaults();
        EXPECT_TRUE(file.Save(CollectionOf(5, 3, 10), mode).ok());
        EXPECT_EQ(fs.File(kPath), new_file);
      }
    }
  }
  // Makes sure the loop really worked: it must have come as far as the directory flush, and at
  // least three earlier operations, such as the writes of the header and of the records, must have
  // been given back.
  EXPECT_TRUE(renamed);
  EXPECT_GE(given_back, 3);
}

// A full disk while the safety copy is made (a second name, or a copy where the file system has
// no links): given back, the save ends before it began, the file as it was and no copy left.
TEST(RecordFileRebuild, ASafetyCopyThatCannotBeMadeIsGivenBack) {
  const std::string old_file = kHeader + Records(0, 2, 10);
  const std::string new_file = kHeader + Records(5, 3, 10);
  for (const bool links : {true, false}) {
    std::vector<std::string> log;
    {
      fwtest::MemFileSystem fs;
      fwtest::RecordingConsole console;
      fwtest::ProgramEndCatcher catcher;
      fs.set_links_refused(!links);
      fs.SetFile(kPath, old_file);
      RecordFile file;
      file.SetHeader("Test V1");
      file.Init(fs, console, kPath, 10, ReadOnlyFile::kRefuse);
      fs.ResetCounter();
      // The log is taken from Safety and not from Save. Its operations are those a save makes up
      // to the finished copy, so the numbers fit the Save below and none of the faults falls into
      // the rebuild.
      file.Safety();
      log = fs.log();
    }
    int given_back = 0;
    for (size_t n = 1; n <= log.size(); ++n) {
      const std::string& op = log[n - 1];
      if (op.rfind("Write", 0) != 0 && op.rfind("Sync", 0) != 0 && op.rfind("Link", 0) != 0 &&
          op.rfind("Rename", 0) != 0) {
        continue;
      }
      SCOPED_TRACE(testing::Message() << op << " #" << n << (links ? " linked" : " copied"));
      fwtest::MemFileSystem fs;
      fwtest::RecordingConsole console;
      fwtest::ProgramEndCatcher catcher;
      fs.set_links_refused(!links);
      fs.SetFile(kPath, old_file);
      RecordFile file;
      file.SetHeader("Test V1");
      file.Init(fs, console, kPath, 10, ReadOnlyFile::kRefuse);
      fs.ResetCounter();
      fs.FailAt(static_cast<int64_t>(n), ENOSPC);
      Status result;
      const std::optional<int> end = catcher.Run(
          [&] { result = file.Save(CollectionOf(5, 3, 10), FailedRebuild::kGiveBack); });
      EXPECT_EQ(end, std::nullopt);
      EXPECT_FALSE(fs.HasFile(kCopy));
      // With links, a fault at the first flush or at the link leads to copying and the save
      // succeeds; the one at the directory flush is given back. This is why the test asks for at
      // least one and not for a fixed number.
      if (result.given_back()) {
        ++given_back;
        EXPECT_EQ(fs.File(kPath), old_file);
        EXPECT_FALSE(console.Lines().empty());
      } else {
        // A flush that failed before the link falls back to a copy, which worked.
        EXPECT_EQ(fs.File(kPath), new_file);
      }
    }
    EXPECT_GE(given_back, 1);
  }
}

// A read-only file is refused unless the caller asks to keep it so, and the refusal leaves the
// mode at 0444. With kKeep the owner's write bit is set while the file is in use and Done takes it
// away, also from a file that was writable before: 0664 ends as 0444. With kRefuse a writable file
// keeps its 0664.
TEST_F(RecordFileTest, ReadOnlyRules) {
  struct {
    bool read_only;
    ReadOnlyFile given;
    bool stops;
    uint32_t mode_after_done;
  } kCases[] = {
      {true, ReadOnlyFile::kRefuse, true, 0444},
      {true, ReadOnlyFile::kKeep, false, 0444},
      {false, ReadOnlyFile::kKeep, false, 0444},
      {false, ReadOnlyFile::kRefuse, false, 0664},
  };
  for (const auto& c : kCases) {
    fwtest::MemFileSystem fs;
    fwtest::RecordingConsole console;
    fs.SetFile(kPath, kHeader, c.read_only ? 0444 : 0664);
    RecordFile file;
    file.SetHeader("Test V1");
    const Status opened = file.Init(fs, console, kPath, 10, c.given);
    if (c.stops) {
      EXPECT_EQ(opened, Status::Failure(Status::Kind::kReadOnly, kPath));
      EXPECT_EQ(console.text(), "");
      EXPECT_EQ(fs.Mode(kPath), 0444u);
      continue;
    }
    EXPECT_TRUE(opened.ok()) << opened.ToString();
    EXPECT_EQ(fs.Mode(kPath) & 0200, 0200u) << "writable while in use";
    file.Done();
    EXPECT_EQ(fs.Mode(kPath), c.mode_after_done) << c.read_only << (c.given == ReadOnlyFile::kKeep);
    EXPECT_EQ(console.text(), "");
  }
}

// A file kept read-only is writable while the program uses it until the first save, and
// read-only again after each save, rebuilt or changed in place; the next save still works (the
// file system here refuses to open a read-only file for writing). Other files stay writable.
TEST_F(RecordFileTest, AFileKeptReadOnlyIsReadOnlyAgainAfterEverySave) {
  // The saves run one after another on the same object, so each expected content builds on the one
  // before: the first leaves the records 5, 6 and 7, the change at position 2 puts 9 in the place
  // of 6, and the last leaves record 1 alone. Reordering the entries breaks the expectations.
  struct Save {
    const char* name;
    std::function<void(RecordFile&)> run;
    std::string contents;
  } const kSaves[] = {
      {"rebuild", [](RecordFile& f) { f.Save(CollectionOf(5, 3, 10)); },
       kHeader + Records(5, 3, 10)},
      {"in place",
       [](RecordFile& f) {
         f.Safety();
         f.FSeek(2);
         // The string made by Record lives until the end of this full expression, so its bytes are
         // still there while FWrite runs. A pointer kept for a later statement would dangle.
         f.FWrite(reinterpret_cast<const uint8_t*>(Record(9, 10).data()));
         f.FSave();
       },
       kHeader + Records(5, 1, 10) + Record(9, 10) + Record(7, 10)},
      {"rebuild again", [](RecordFile& f) { f.Save(CollectionOf(1, 1, 10)); },
       kHeader + Records(1, 1, 10)},
  };
  for (ReadOnlyFile read_only : {ReadOnlyFile::kKeep, ReadOnlyFile::kRefuse}) {
    const bool keep_read_only = read_only == ReadOnlyFile::kKeep;
    SCOPED_TRACE(keep_read_only);
    fwtest::MemFileSystem fs;
    fwtest::RecordingConsole console;
    fs.SetFile(kPath, kHeader + Records(0, 2, 10), keep_read_only ? 0444 : 0664);
    RecordFile file;
    file.SetHeader("Test V1");
    file.Init(fs, console, kPath, 10, read_only);
    EXPECT_EQ(fs.Mode(kPath) & 0200, 0200u) << "writable until the first save";
    for (const Save& save : kSaves) {
      SCOPED_TRACE(save.name);
      const std::optional<int> end = catcher_.Run([&] { save.run(file); });
      EXPECT_EQ(end, std::nullopt);
      EXPECT_EQ(fs.File(kPath), save.contents);
      EXPECT_FALSE(fs.HasFile(kCopy));
      // 0222 covers the write bits of owner, group and others. A file kept read-only may have none
      // of them left after the save, although the save itself had to set the owner's bit to get
      // in.
      EXPECT_EQ((fs.Mode(kPath) & 0222) == 0, keep_read_only);
    }
    file.Done();
    EXPECT_EQ((fs.Mode(kPath) & 0222) == 0, keep_read_only);
    EXPECT_EQ(console.text(), "");
  }
}

// A collection that notes the mode of a file when the save first reads one of its items.
class WatchingMode : public PlainCollection {
 public:
  WatchingMode(fwtest::MemFileSystem& fs, std::string name) : fs_(fs), name_(std::move(name)) {}
  // The copy exists only while the save runs, so its mode must be taken from inside: the save asks
  // for the items when it writes the new contents, after the copy is made and before it is
  // removed. The first call alone is noted, 0 meaning that nothing was seen yet.
  std::span<const uint8_t> ItemBytes(int32_t index) const override {
    if (mode_seen == 0) mode_seen = fs_.Mode(name_);
    return PlainCollection::ItemBytes(index);
  }
  using PlainCollection::InsertRecord;
  // Declaring this overload hides the one of the base class by name, so the using line above is
  // needed to keep both callable.
  void InsertRecord(const std::string& r) {
    PlainCollection::InsertRecord({reinterpret_cast<const uint8_t*>(r.data()), r.size()});
  }
  // Mutable because ItemBytes is const and has to note what it sees.
  mutable uint32_t mode_seen = 0;

 private:
  fwtest::MemFileSystem& fs_;
  std::string name_;
};

// A save keeps the file's own permission bits, and so does its safety copy; only the owner's
// write bit comes and goes with the read-only rule.
TEST_F(RecordFileTest, SavesAndSafetyCopiesKeepTheFilesPermissionBits) {
  // The mode in use is the mode between runs with the owner's write bit added: 0440 with 0200 is
  // 0640. For the writable files the bit is there already and both columns agree.
  struct {
    uint32_t mode;  // between runs
    ReadOnlyFile read_only;
    uint32_t in_use;
  } const kCases[] = {
      {0400, ReadOnlyFile::kKeep, 0600},   {0440, ReadOnlyFile::kKeep, 0640},
      {0444, ReadOnlyFile::kKeep, 0644},   {0600, ReadOnlyFile::kRefuse, 0600},
      {0640, ReadOnlyFile::kRefuse, 0640}, {0604, ReadOnlyFile::kRefuse, 0604},
  };
  for (const auto& c : kCases) {
    for (bool links : {true, false}) {
      // The trace shows the mode in decimal, so a failure in the case 0440 is reported as 288.
      SCOPED_TRACE(std::to_string(c.mode) + (links ? " linked" : " copied"));
      fwtest::MemFileSystem fs;
      fs.set_links_refused(!links);
      fwtest::RecordingConsole console;
      fs.SetFile(kPath, kHeader + Records(0, 2, 10), c.mode);
      RecordFile file;
      file.SetHeader("Test V1");
      file.Init(fs, console, kPath, 10, c.read_only);
      // The copy's mode is seen where the first record is read for the new contents.
      WatchingMode coll(fs, kCopy);
      coll.InsertRecord(Record(5, 10));
      EXPECT_EQ(catcher_.Run([&] { file.Save(coll); }), std::nullopt);
      EXPECT_EQ(coll.mode_seen, c.in_use);
      // Save itself puts a kept file back to its own bits, before Done is called. The new file and
      // the copied safety copy are separate files, so both need the bits of the old one: with
      // wider ones, a file of mode 0600 would become readable for others.
      EXPECT_EQ(fs.Mode(kPath), c.read_only == ReadOnlyFile::kKeep ? c.mode : c.in_use);
      file.Done();
      EXPECT_EQ(fs.Mode(kPath), c.mode);
      EXPECT_EQ(console.text(), "");
    }
  }
}

// The object stays usable after the file is deleted: it counts 0 records, and the next FAppend
// creates the file anew with its header first, so the record begins at byte 8 and not at 0.
TEST_F(RecordFileTest, DisposeDeletesAndTheNextUseRecreatesWithTheHeader) {
  fs_.SetFile(kPath, kHeader + Records(0, 2, 10));
  Open();
  file_.FDispose();
  EXPECT_FALSE(fs_.HasFile(kPath));
  EXPECT_FALSE(file_.exists());
  EXPECT_EQ(file_.FSize(), 0);
  const std::string r = Record(1, 10);
  file_.FAppend(reinterpret_cast<const uint8_t*>(r.data()));
  EXPECT_EQ(fs_.File(kPath), kHeader + r);
}

TEST_F(RecordFileTest, EachOperationReportsItsFailureWithItsCode) {
  const std::string r = Record(3, 10);
  const auto* bytes = reinterpret_cast<const uint8_t*>(r.data());
  uint8_t rec[10];
  struct Case {
    const char* what;
    std::function<void(RecordFile&)> action;
    int64_t failing;  // the operation of the action that fails
    int error;
    fwtest::FaultKind kind;
    std::vector<std::string> lines;
    std::optional<int> exit;
  };
  const fwtest::FaultKind kError = fwtest::FaultKind::kError;
  // With kShort the transfer ends early and the host names no error, so the error in the table is
  // 0 and the code comes from the missing bytes alone: 101 for a short write, 100 for a short
  // read.
  const fwtest::FaultKind kShort = fwtest::FaultKind::kShort;
  const Case kCases[] = {
      {"FWrite",
       [&](RecordFile& f) { f.FWrite(bytes); },
       1,
       ENOSPC,
       kError,
       {"FWrite-Fehler IOResult=101", Cp("Ursache: kein Platz auf dem Datenträger")},
       std::nullopt},
      {"FWrite short",
       [&](RecordFile& f) { f.FWrite(bytes); },
       1,
       0,
       kShort,
       {"FWrite-Fehler IOResult=101", Cp("Ursache: kein Platz auf dem Datenträger")},
       std::nullopt},
      {"FRead",
       [&](RecordFile& f) { f.FRead(rec); },
       1,
       EIO,
       kError,
       {"FRead-Fehler IOResult=162", Cp("Ursache: Ein-/Ausgabefehler des Datenträgers")},
       std::nullopt},
      {"FRead short",
       [&](RecordFile& f) { f.FRead(rec); },
       1,
       0,
       kShort,
       {"FRead-Fehler IOResult=100", Cp("Ursache: Datei kürzer als erwartet")},
       std::nullopt},
      {"FAppend",
       [&](RecordFile& f) { f.FAppend(bytes); },
       2,
       EACCES,
       kError,
       {"FAppend-Fehler IOResult=5", "Ursache: Zugriff verweigert"},
       std::nullopt},
      {"FSeek",
       [&](RecordFile& f) { f.FSeek(2); },
       1,
       EIO,
       kError,
       {"FSeek-Fehler IOResult=162", Cp("Ursache: Ein-/Ausgabefehler des Datenträgers")},
       std::nullopt},
      {"WriteHeader",
       [&](RecordFile& f) { f.WriteHeader(); },
       2,
       ENOSPC,
       kError,
       {"WriteHeader-Fehler: IOResult=101", Cp("Ursache: kein Platz auf dem Datenträger")},
       std::nullopt},
      {"ReadHeader",
       [&](RecordFile& f) { f.ReadHeader(); },
       1,
       EIO,
       kError,
       {"ReadHeader-Fehler: IOResult=162", Cp("Ursache: Ein-/Ausgabefehler des Datenträgers"),
        Cp("\aDatei nicht typverträglich !")},
       std::nullopt},
      {"FRead_Coll",
       [&](RecordFile& f) {
         PlainCollection c;
         f.FRead_Coll(c);
       },
       2,
       EIO,
       kError,
       {"FRead_Coll-Fehler IOResult=162", Cp("Ursache: Ein-/Ausgabefehler des Datenträgers"),
        "FRead_Coll-Fehler in Datenmenge"},
       std::nullopt},
      // A save names a full disk (here the user's quota) in words, from the host's own error.
      // The records are the 11th operation of the save (the copy takes 6, the header 3); the
      // copy is kept, and the save ends the program.
      {"FWrite_Coll",
       [&](RecordFile& f) { fwtest::EndOnFailure(f.Save(CollectionOf(0, 2, 10)), catcher_); },
       11,
       EDQUOT,
       kError,
       {"FWrite_Coll-Fehler IOResult=101",
        Cp("Ursache: Speicherkontingent auf dem Datenträger erschöpft"),
        "FWrite_Coll-Fehler in Datenmenge"},
       1},
      {"FWrite_Coll short",
       [&](RecordFile& f) { fwtest::EndOnFailure(f.Save(CollectionOf(0, 2, 10)), catcher_); },
       11,
       0,
       kShort,
       {"FWrite_Coll-Fehler in Datenmenge"},
       1},
      {"FDispose",
       [&](RecordFile& f) { f.FDispose(); },
       2,
       EACCES,
       kError,
       {"FDispose-Fehler 2 IOResult=5", "Ursache: Zugriff verweigert"},
       std::nullopt},
      {"Done",
       [&](RecordFile& f) { f.Done(); },
       1,
       EIO,
       kError,
       {"Done-Fehler IOResult=162", Cp("Ursache: Ein-/Ausgabefehler des Datenträgers")},
       std::nullopt},
  };
  for (const Case& c : kCases) {
    fwtest::MemFileSystem fs;
    fwtest::RecordingConsole console;
    fs.SetFile(kPath, kHeader + Records(0, 1, 10));
    RecordFile file;
    file.SetHeader("Test V1");
    file.Init(fs, console, kPath, 10, ReadOnlyFile::kRefuse);
    // The seek comes before ResetCounter, so each action starts at record 1 of an open file and
    // the numbers in the table count the action's own operations.
    file.FSeek(1);
    fs.ResetCounter();
    fs.FailAt(c.failing, c.error, c.kind);
    // In the FWrite_Coll rows EndOnFailure turns the failed status of Save into an end of the
    // program, which Run returns as exit code 1. The other actions drop their status; their
    // failure shows on the console and in intact.
    EXPECT_EQ(catcher_.Run([&] { c.action(file); }), c.exit) << c.what;
    EXPECT_EQ(console.Lines(), c.lines) << c.what;
    // Where the work goes on after a reported failure, intact must be false: it makes the next
    // save ask its question and keep the safety copy.
    if (!c.exit) {
      EXPECT_FALSE(file.intact()) << c.what;
    }
  }
}

// An operation on a file that is closed opens it again first. Should that fail, the operation
// fails with the status of the opening, writes nothing on the console and changes nothing, and a
// file kept read-only is read-only again; the caller decides to stop.
TEST(RecordFileReopen, AnOperationThatCannotOpenTheFileAgainFailsWithItsStatus) {
  const std::string old_file = kHeader + Records(0, 2, 10);
  const std::string r = Record(7, 10);
  const auto* bytes = reinterpret_cast<const uint8_t*>(r.data());
  uint8_t rec[10];
  PlainCollection loaded;
  struct Case {
    const char* what;
    std::function<Status(RecordFile&)> action;
    int error;
    ReadOnlyFile read_only;
    Status want;
  };
  // The status names FNew and not the operation that needed the file, so one expected value serves
  // several rows. EIO becomes code 162, while EISDIR has a failure kind of its own that carries
  // the host error.
  const Status io_error = Status::IoError(162, "FNew", kPath, EIO);
  const Status not_regular = Status::Failure(Status::Kind::kNotRegularFile, kPath, {}, EISDIR);
  const Case kCases[] = {
      {"FSeek", [&](RecordFile& f) { return f.FSeek(1); }, EIO, ReadOnlyFile::kRefuse, io_error},
      {"FRead", [&](RecordFile& f) { return f.FRead(rec); }, EIO, ReadOnlyFile::kRefuse,
       io_error},
      {"FWrite", [&](RecordFile& f) { return f.FWrite(bytes); }, EIO, ReadOnlyFile::kRefuse,
       io_error},
      {"FAppend", [&](RecordFile& f) { return f.FAppend(bytes); }, EIO, ReadOnlyFile::kRefuse,
       io_error},
      {"ReadHeader", [&](RecordFile& f) { return f.ReadHeader(); }, EIO, ReadOnlyFile::kRefuse,
       io_error},
      {"FRead_Coll", [&](RecordFile& f) { return f.FRead_Coll(loaded); }, EIO,
       ReadOnlyFile::kRefuse, io_error},
      {"FNew kept read-only", [&](RecordFile& f) { return f.FNew(); }, EIO, ReadOnlyFile::kKeep,
       io_error},
      {"FNew no regular file", [&](RecordFile& f) { return f.FNew(); }, EISDIR,
       ReadOnlyFile::kKeep, not_regular},
      // The save makes a file kept read-only writable first: it is read-only again.
      {"Safety kept read-only", [&](RecordFile& f) { return f.Safety(); }, EIO,
       ReadOnlyFile::kKeep, io_error},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    // The old file, its record file initialised and closed again.
    auto set_up = [&](fwtest::MemFileSystem& on, fwtest::RecordingConsole& to, RecordFile& f) {
      on.SetFile(kPath, old_file, c.read_only == ReadOnlyFile::kKeep ? 0444 : 0644);
      f.SetHeader("Test V1");
      ASSERT_TRUE(f.Init(on, to, kPath, 10, c.read_only).ok());
      // Done closes the file, which forces the action to open it again. It also gives a kept file
      // its 0444 back, and that is the mode compared at the end.
      f.Done();
    };
    fwtest::MemFileSystem fs;
    fwtest::RecordingConsole console;
    RecordFile file;
    // An ASSERT inside the lambda leaves only the lambda, so this wrapper is needed to end the
    // test when the preparation fails.
    ASSERT_NO_FATAL_FAILURE(set_up(fs, console, file));
    const uint32_t mode = fs.Mode(kPath);
    // The opening is the first Open of the file the operation makes.
    int64_t open = 0;
    {
      fwtest::MemFileSystem probe;
      fwtest::RecordingConsole quiet;
      // A twin with the same history runs the action without a fault, to find the number of its
      // first Open; that number differs from action to action. The whole log entry is compared, so
      // opening "/d/KUNDEN.KDB~neu" would not count.
      RecordFile twin;
      ASSERT_NO_FATAL_FAILURE(set_up(probe, quiet, twin));
      probe.ResetCounter();
      c.action(twin);
      const std::vector<std::string>& log = probe.log();
      for (size_t i = 0; i < log.size() && open == 0; ++i) {
        if (log[i] == std::string("Open ") + kPath) open = static_cast<int64_t>(i) + 1;
      }
    }
    ASSERT_GT(open, 0);
    fs.ResetCounter();
    fs.FailAt(open, c.error);
    EXPECT_EQ(c.action(file), c.want);
    EXPECT_EQ(console.text(), "");
    EXPECT_EQ(fs.File(kPath), old_file);
    EXPECT_EQ(fs.FileNames(), std::vector<std::string>{kPath});
    // Matters most for Safety on a kept file: it sets the write bit before it opens, so the failed
    // opening has to take the bit away again.
    EXPECT_EQ(fs.Mode(kPath), mode);
  }
}

// The length of the file that cannot be had is the run-time error of the measure.
TEST(RecordFileReopen, AMeasureWithoutTheLengthFailsWithTheRunTimeError) {
  fwtest::MemFileSystem fs;
  fwtest::RecordingConsole console;
  fs.SetFile(kPath, kHeader + Records(0, 3, 10));
  RecordFile file;
  file.SetHeader("Test V1");
  ASSERT_TRUE(file.Init(fs, console, kPath, 10, ReadOnlyFile::kRefuse).ok());
  // Starts at -1, a value no measure gives, so a call that left it alone would show. A failed
  // measure sets it to 0 and does not keep the earlier 3.
  int32_t count = -1;
  EXPECT_TRUE(file.FCalcSize(&count).ok());
  EXPECT_EQ(count, 3);
  fs.ResetCounter();
  fs.FailAt(1, EIO);
  EXPECT_EQ(file.FCalcSize(&count), Status::IoError(162, "FCalcSize", kPath, EIO));
  EXPECT_EQ(count, 0);
  EXPECT_EQ(console.text(), "");
}

// A save whose file cannot be opened again after its new contents took the name fails with the
// opening's status before the copy is removed: the copy stays for the next start.
TEST(RecordFileReopen, ASaveThatCannotOpenTheNewFileKeepsTheCopy) {
  fwtest::MemFileSystem fs;
  fwtest::RecordingConsole console;
  fs.SetFile(kPath, kHeader + Records(0, 2, 10));
  RecordFile file;
  file.SetHeader("Test V1");
  ASSERT_TRUE(file.Init(fs, console, kPath, 10, ReadOnlyFile::kRefuse).ok());
  // The last Open of the file in a save is the opening after the rename.
  int64_t reopen = 0;
  {
    fwtest::MemFileSystem probe;
    fwtest::RecordingConsole quiet;
    probe.SetFile(kPath, kHeader + Records(0, 2, 10));
    RecordFile twin;
    twin.SetHeader("Test V1");
    ASSERT_TRUE(twin.Init(probe, quiet, kPath, 10, ReadOnlyFile::kRefuse).ok());
    probe.ResetCounter();
    ASSERT_TRUE(twin.Save(CollectionOf(5, 3, 10)).ok());
    const std::vector<std::string>& log = probe.log();
    // There is no stop at the first match: each later Open of the file overwrites the number, so
    // the last one remains, and that is the opening after the rename.
    for (size_t i = 0; i < log.size(); ++i) {
      if (log[i] == std::string("Open ") + kPath) reopen = static_cast<int64_t>(i) + 1;
    }
  }
  ASSERT_GT(reopen, 0);
  fs.ResetCounter();
  fs.FailAt(reopen, EIO);
  // RebuildFrom hands back the status of FNew, and Save returns it before it reaches the commit.
  // By then the rename has happened: the file holds the new records, and the copy is the one place
  // where the old ones still stand.
  EXPECT_EQ(file.Save(CollectionOf(5, 3, 10)), Status::IoError(162, "FNew", kPath, EIO));
  EXPECT_EQ(fs.File(kPath), kHeader + Records(5, 3, 10));
  EXPECT_EQ(fs.File(kCopy), kHeader + Records(0, 2, 10));
  EXPECT_EQ(console.text(), "");
}

// A collection that notes whether interrupts are held while the save reads it.
class WatchingCollection : public PlainCollection {
 public:
  std::span<const uint8_t> ItemBytes(int32_t index) const override {
    // Sampled during the rebuild, between the making of the copy and its removal, when an
    // interrupt would leave the copy behind.
    held_while_read = fwtest::EndSignalsHeld();
    return PlainCollection::ItemBytes(index);
  }
  mutable bool held_while_read = false;
};

// Save holds the signals for its own duration. Safety returns with them still held, because the
// changes that follow depend on the copy, and FSave releases them. A caller that uses Safety must
// therefore reach FSave, or interrupts go on waiting.
TEST_F(RecordFileTest, InterruptsWaitFromTheCopyUntilItIsRemoved) {
  Open();
  WatchingCollection coll;
  coll.InsertRecord(std::vector<uint8_t>(10, 1));
  EXPECT_FALSE(fwtest::EndSignalsHeld());
  file_.Save(coll);
  EXPECT_TRUE(coll.held_while_read);
  EXPECT_FALSE(fwtest::EndSignalsHeld());
  // Changes in place are held from the copy to the commit.
  file_.Safety();
  EXPECT_TRUE(fwtest::EndSignalsHeld());
  file_.FSave();
  EXPECT_FALSE(fwtest::EndSignalsHeld());
}

// The header size is the text, one end mark and the eight bytes of the stamp: "Kundendatenbank V1"
// has 18 characters, which gives 18 + 1 + 8 = 27.
TEST(StampedRecordFile, TheHeaderExtensionTakesPartInOpenAndRebuild) {
  struct {
    const char* header;
    size_t header_size;
  } kCases[] = {{"Kundendatenbank V1", 27},
                {"KundenMahnTermine V1", 29},
                {"KundenErinnerungsTermine V1", 36},
                {"KundenHinweisTermine V1", 32}};
  for (const auto& c : kCases) {
    fwtest::MemFileSystem fs;
    fwtest::RecordingConsole console;
    {
      fwtest::StampedRecordFile file;
      file.SetStampedHeader(c.header);
      file.set_stamp({1, 2, 3, 4, 5, 6, 7, 8});
      file.Init(fs, console, kPath, 175, ReadOnlyFile::kRefuse);
      EXPECT_EQ(fs.File(kPath)->size(), c.header_size);
      EXPECT_EQ(file.header_size(), c.header_size);
      // Changed after Init, so the file still carries the first stamp when Save begins. The
      // rebuild must write the object's present stamp and not take the old one over from the file.
      file.set_stamp({9, 9, 9, 9, 0, 0, 0, 1});
      file.Save(CollectionOf(0, 2, 175));
      file.Done();
    }
    // The length is passed because the stamp contains zero bytes, at the first of which a plain C
    // string would end.
    const std::string stamp("\x09\x09\x09\x09\x00\x00\x00\x01", 8);
    EXPECT_EQ(fs.File(kPath), std::string(c.header) + "\x1A" + stamp + Records(0, 2, 175));
    // A fresh object has to get the stamp from the file during Init. The count of 2 and the silent
    // console show that the eight bytes are taken as part of the header and not as the start of
    // the records.
    fwtest::StampedRecordFile again;
    again.SetStampedHeader(c.header);
    again.Init(fs, console, kPath, 175, ReadOnlyFile::kRefuse);
    const fwtest::StampedRecordFile::Stamp read = again.stamp();
    EXPECT_EQ(std::string(read.begin(), read.end()), stamp);
    EXPECT_EQ(again.FSize(), 2);
    EXPECT_EQ(console.text(), "");
  }
}

}  // namespace
}  // namespace persistence
