// Saves under a failing disk: every file operation of a save is made to fail in turn, with each
// kind of fault, once and from then on; and the machine is cut off after each operation. After
// each run the old contents must survive byte for byte, in the data file or in a complete safety
// copy, and a copy left behind must stop the next open. Each save runs with the safety copy as a
// second name of the data file and on a file system that refuses links (a real copy), both as a
// rebuild from a collection and as changes in place (header, record, appended record).
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "persistence/record_file.h"
#include "platform/cp437.h"
#include "testing/file_status_end.h"
#include "testing/mem_file_system.h"
#include "testing/program_end.h"
#include "testing/recording_console.h"
#include "testing/stamped_record_file.h"

namespace persistence {
namespace {

using fwtest::FaultDuration;
using fwtest::FaultKind;

constexpr char kPath[] = "/d/KUNDEN.KDB";
constexpr char kCopy[] = "/d/KUNDEN.$DB";
constexpr char kHeaderText[] = "Kundendatenbank V1";
constexpr int kRecordSize = 175;

std::string Records(int first, int n) {
  std::string all;
  for (int i = first; i < first + n; ++i) {
    std::string r(kRecordSize, static_cast<char>('A' + i % 26));
    r[0] = static_cast<char>(i);
    all += r;
  }
  return all;
}

std::string FileImage(char stamp, int first, int n) {
  return std::string(kHeaderText) + "\x1A" + std::string(8, stamp) + Records(first, n);
}

struct Fault {
  const char* name;
  int error;
  FaultKind kind;
};
constexpr Fault kFaults[] = {{"EIO", EIO, FaultKind::kError},
                             {"ENOSPC", ENOSPC, FaultKind::kError},
                             {"EACCES", EACCES, FaultKind::kError},
                             {"short", 0, FaultKind::kShort}};

struct SaveCase {
  const char* name;
  int new_records;  // for a rebuild; a save in place changes one record and appends one
  bool in_place;
  bool links_refused;
};

// The file after the save in place: the header with the new stamp, record 1 replaced, one
// record appended.
std::string InPlaceImage(int old_records) {
  return std::string(kHeaderText) + "\x1A" + std::string(8, 'n') + Records(0, 1) +
         Records(101, old_records - 1) + Records(1, 1);
}

struct Outcome {
  std::optional<int> exit;
  // The failure that ended the save, when one did (not a stop inside the file layer).
  Status failure;
  std::vector<std::string> lines;
  std::optional<std::string> data;
  std::optional<std::string> copy;
};

class SaveUnderFaults {
 public:
  SaveUnderFaults(int old_records, const SaveCase& c)
      : case_(c),
        old_(FileImage('o', 100, old_records)),
        new_(c.in_place ? InPlaceImage(old_records) : FileImage('n', 0, c.new_records)) {
    const int records = c.in_place ? 2 : c.new_records;
    for (char ch : Records(0, records)) record_bytes_.push_back(static_cast<uint8_t>(ch));
    for (int i = 0; i < records; ++i) {
      coll_.InsertRecord({record_bytes_.data() + i * kRecordSize, kRecordSize});
    }
  }

  // Runs one save on a fresh disk; before_save prepares the fault. With cut, the machine loses
  // power when the run is over (everything not flushed is gone).
  template <typename Prepare>
  Outcome Run(Prepare before_save, bool cut, int64_t* operations = nullptr) {
    fwtest::MemFileSystem fs;
    fwtest::RecordingConsole console;
    fwtest::ProgramEndCatcher catcher;
    fs.SetFile(kPath, old_);
    fs.set_links_refused(case_.links_refused);
    Outcome outcome;
    {
      fwtest::StampedRecordFile file;
      file.SetStampedHeader(kHeaderText);
      file.Init(fs, console, kPath, kRecordSize, ReadOnlyFile::kRefuse);
      EXPECT_EQ(console.text(), "");
      fwtest::StampedRecordFile::Stamp stamp;
      stamp.fill('n');
      file.set_stamp(stamp);
      fs.ResetCounter();
      before_save(fs);
      auto end_on = [&](const Status& status) {
        if (status.failed()) outcome.failure = status;
        fwtest::EndOnFailure(status, catcher);
      };
      outcome.exit = catcher.Run([&] {
        if (!case_.in_place) {
          end_on(file.Save(coll_));
          return;
        }
        end_on(file.Safety());
        end_on(file.FSeek(1));
        end_on(file.FWrite(record_bytes_.data()));
        end_on(file.WriteHeader());
        end_on(file.FAppend(record_bytes_.data() + kRecordSize));
        end_on(file.FSave());
      });
      if (operations) *operations = fs.operations();
      fs.ClearFaults();
      if (cut) fs.PowerCut();
    }
    outcome.lines = console.Lines();
    outcome.data = fs.File(kPath);
    outcome.copy = fs.File(kCopy);
    CheckNextOpen(fs, outcome);
    return outcome;
  }

  // The invariants every run must keep.
  void Check(const Outcome& o, const std::string& what) const {
    SCOPED_TRACE(what);
    ASSERT_TRUE(o.data.has_value()) << "the data file went missing";
    // Changes in place may stop half done; the copy then holds the old contents.
    EXPECT_TRUE(*o.data == old_ || *o.data == new_ || (case_.in_place && o.copy == old_))
        << "the data file is neither old nor new";
    if (o.copy) {
      EXPECT_EQ(*o.copy, old_) << "the safety copy is not complete";
    }
    if (!o.exit) {
      EXPECT_EQ(*o.data, new_);
      EXPECT_FALSE(o.copy.has_value());
      return;
    }
    // A stop inside the file layer says why on the console; a failure returned says it itself.
    if (!o.failure.failed()) {
      ASSERT_FALSE(o.lines.empty());
    }
    const std::string last = o.lines.empty() ? std::string() : o.lines.back();
    if (*o.exit == 1) {
      EXPECT_TRUE(*o.data == old_ || o.copy == old_) << "the old contents are lost";
      const Status::Kind kind = o.failure.kind();
      EXPECT_TRUE(kind == Status::Kind::kSaveNotComplete ||
                  kind == Status::Kind::kSafetyCopyFailed)
          << o.failure.ToString();
      // The kept copy follows a failure that was reported on its own line; a failed copy is
      // explained by its stop.
      if (kind != Status::Kind::kSaveNotComplete) return;
      bool reported = false;
      for (const std::string& line : o.lines) {
        reported |= line.find("IOResult=") != std::string::npos ||
                    line.find("Fehler in Datenmenge") != std::string::npos ||
                    line == "K WriteHeader-Fehler";
      }
      EXPECT_TRUE(reported) << "a stop without the report of its cause";
    } else {
      // The run-time error, from the file layer itself or as the failure of the save.
      if (o.failure.failed()) {
        EXPECT_EQ(o.failure.kind(), Status::Kind::kIoError) << o.failure.ToString();
      } else {
        EXPECT_EQ(last.rfind("Runtime error " + std::to_string(*o.exit) + " at ", 0), 0u) << last;
      }
      // A fatal stop comes before the new contents are in place, or after the copy was no
      // longer needed.
      EXPECT_TRUE(*o.data == old_ || o.copy == old_ || (*o.data == new_ && !o.copy))
          << "the old contents are lost";
    }
  }

  const SaveCase& save_case() const { return case_; }
  const std::string& old_image() const { return old_; }
  const std::string& new_image() const { return new_; }

 private:
  // A copy left behind stops the next open; otherwise the open leaves nothing but the file.
  static void CheckNextOpen(fwtest::MemFileSystem& fs, const Outcome& o) {
    fwtest::RecordingConsole console;
    fwtest::StampedRecordFile file;
    file.SetStampedHeader(kHeaderText);
    const Status opened = file.Init(fs, console, kPath, kRecordSize,
                                    ReadOnlyFile::kRefuse);
    if (o.copy) {
      EXPECT_EQ(opened, Status::Failure(Status::Kind::kLeftoverCopy, kPath, kCopy));
    } else if (o.data) {
      EXPECT_TRUE(opened.ok()) << opened.ToString();
      EXPECT_EQ(fs.FileNames(), std::vector<std::string>{kPath});
    }
  }

  SaveCase case_;
  std::string old_;
  std::string new_;
  std::vector<uint8_t> record_bytes_;
  PlainCollection coll_;
};

class SaveFaults : public ::testing::TestWithParam<SaveCase> {};

TEST_P(SaveFaults, EveryFailingOperationKeepsTheOldContents) {
  SaveUnderFaults save(3, GetParam());
  int64_t operations = 0;
  const Outcome clean = save.Run([](fwtest::MemFileSystem&) {}, false, &operations);
  save.Check(clean, "without a fault");
  ASSERT_EQ(clean.exit, std::nullopt);
  ASSERT_GT(operations, 10);

  int points = 0;
  int stops = 0;
  for (int64_t n = 1; n <= operations; ++n) {
    for (const Fault& fault : kFaults) {
      for (FaultDuration duration : {FaultDuration::kOnce, FaultDuration::kFromThenOn}) {
        const Outcome o = save.Run(
            [&](fwtest::MemFileSystem& fs) { fs.FailAt(n, fault.error, fault.kind, duration); },
            false);
        ++points;
        if (o.exit) ++stops;
        save.Check(o, "operation " + std::to_string(n) + " " + fault.name +
                          (duration == FaultDuration::kOnce ? " once" : " from then on"));
      }
    }
  }
  std::printf("save %s: %lld operations, %d fault points, %d ended the program\n", GetParam().name,
              static_cast<long long>(operations), points, stops);
}

TEST_P(SaveFaults, APowerCutAfterAnyOperationLeavesOldOrNewContents) {
  SaveUnderFaults save(3, GetParam());
  int64_t operations = 0;
  save.Run([](fwtest::MemFileSystem&) {}, false, &operations);
  for (int64_t n = 0; n <= operations; ++n) {
    // The operations after the n-th never happen: the disk is gone, then the power.
    const Outcome o = save.Run(
        [&](fwtest::MemFileSystem& fs) {
          if (n < operations) fs.FailAt(n + 1, EIO, FaultKind::kError, FaultDuration::kFromThenOn);
        },
        true);
    SCOPED_TRACE("power cut after operation " + std::to_string(n));
    ASSERT_TRUE(o.data.has_value());
    EXPECT_TRUE(*o.data == save.old_image() || *o.data == save.new_image() ||
                (save.save_case().in_place && o.copy == save.old_image()));
    if (o.copy) {
      EXPECT_EQ(*o.copy, save.old_image());
    }
    EXPECT_TRUE(*o.data == save.old_image() || o.copy || !o.exit);
    if (n == operations) {
      EXPECT_EQ(*o.data, save.new_image()) << "a finished save is on the disk";
      EXPECT_FALSE(o.copy.has_value());
    }
  }
  std::printf("save %s: %lld power-cut points\n", GetParam().name,
              static_cast<long long>(operations + 1));
}

constexpr SaveCase kSaveCases[] = {
    {"RebuildOf0Linked", 0, false, false},
    {"RebuildOf1Linked", 1, false, false},
    {"RebuildOf24Linked", 24, false, false},
    {"RebuildOf1Copied", 1, false, true},
    {"RebuildOf24Copied", 24, false, true},
    {"InPlaceLinked", 0, true, false},
    {"InPlaceCopied", 0, true, true},
    // Over a megabyte: written in large transfers.
    {"RebuildOf7000Linked", 7000, false, false},
};
INSTANTIATE_TEST_SUITE_P(Saves, SaveFaults, ::testing::ValuesIn(kSaveCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace persistence
