// A load through a reader that several threads share gives the same collection as the load
// that reads the whole file into the collection first, whatever the order of the file; a read
// that fails takes nothing, so that the file can still be read the other way.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "customers/name_comparison.h"
#include "customers/record_collection.h"
#include "divers/text_helpers.h"
#include "persistence/record_file.h"
#include "platform/cp437.h"
#include "platform/file_system.h"
#include "platform/shared_reader.h"
#include "testing/mem_file_system.h"
#include "testing/program_end.h"
#include "testing/recording_console.h"
#include "testing/scratch_dir.h"
#include "testing/test_database.h"

namespace customers {
namespace {

// More records than two parts of a shared load hold, so that parts meet at 8192 and 16384.
constexpr int kCount = 20000;
constexpr int kPartEnd = 8192;

// The bytes of records one after another; the read numbered fail_at (from 1) fails.
class BytesReader : public platform::SharedReader {
 public:
  explicit BytesReader(std::vector<uint8_t> bytes, int fail_at = 0)
      : bytes_(std::move(bytes)), fail_at_(fail_at) {}
  size_t size() const override { return bytes_.size(); }
  bool Read(size_t offset, size_t size, uint8_t* into) override {
    if (++reads_ == fail_at_) {
      std::memset(into, 0, size);
      return false;
    }
    std::memcpy(into, bytes_.data() + offset, size);
    return true;
  }
  int reads() const { return reads_.load(); }

 private:
  std::vector<uint8_t> bytes_;
  int fail_at_;
  std::atomic<int> reads_{0};
};

std::vector<uint8_t> Bytes(const std::vector<CustomerRecord>& records) {
  std::vector<uint8_t> bytes;
  for (const CustomerRecord& r : records) bytes.insert(bytes.end(), r.bytes.begin(), r.bytes.end());
  return bytes;
}

// The load that reads all records into the collection's room and orders them at its end.
void LoadByReading(RecordCollection& coll, const std::vector<uint8_t>& bytes) {
  const int32_t n = static_cast<int32_t>(bytes.size() / CustomerRecord::kSize);
  const std::span<uint8_t> room = coll.AppendRoom(n, CustomerRecord::kSize);
  ASSERT_EQ(room.size(), bytes.size());
  std::memcpy(room.data(), bytes.data(), bytes.size());
  coll.TakeAppended(n);
}

// A whole bulk load that way, for the collection to compare with.
void LoadWholeByReading(RecordCollection& coll, const std::vector<uint8_t>& bytes) {
  coll.BeginLoad(kCount);
  LoadByReading(coll, bytes);
  coll.EndLoad();
}

// A bulk load of kCount records begun as the record file begins it before a shared load.
void BeginLoadWithRoom(RecordCollection& coll) {
  coll.BeginLoad(kCount);
  ASSERT_FALSE(coll.AppendRoom(kCount, CustomerRecord::kSize).empty());
}

void ExpectSameRecords(const RecordCollection& got, const RecordCollection& want) {
  ASSERT_EQ(got.ItemCount(), want.ItemCount());
  for (int32_t i = 0; i < got.ItemCount(); ++i) {
    ASSERT_EQ(got.At(i).bytes, want.At(i).bytes) << "at " << i;
  }
}

std::string NameOf(int i) {
  char text[16];
  std::snprintf(text, sizeof text, "Kunde %06d", i);
  return text;
}

// Records numbered in their comments, so that a record kept in the wrong place shows.
std::vector<CustomerRecord> InNameOrder() {
  std::vector<CustomerRecord> records;
  for (int i = 0; i < kCount; ++i) {
    CustomerRecord r = MakeRecord(NameOf(i), i % 50);
    r.SetComment(Comment(std::to_string(i)));
    records.push_back(r);
  }
  return records;
}

std::vector<CustomerRecord> Shuffled(int count = kCount) {
  std::mt19937 random(11);
  std::vector<CustomerRecord> records;
  for (int i = 0; i < count; ++i) {
    // Few names, so that many are taken by an earlier record; some share far more than the
    // bytes a sort key holds, some are empty or differ only in case and spelling.
    const unsigned pick = random() % 5000;
    std::string name = pick % 7 == 0 ? std::string(30, 'x') + NameOf(static_cast<int>(pick))
                                     : NameOf(static_cast<int>(pick));
    if (pick % 11 == 0) name = divers::UpperCase(name).str();
    if (pick % 997 == 0) name.clear();
    CustomerRecord r = MakeRecord(name, static_cast<int32_t>(random() % 40) - 5);
    r.SetComment(Comment(std::to_string(i)));
    records.push_back(r);
  }
  return records;
}

struct LoadCase {
  const char* what;
  KeyKind kind;
  std::function<std::vector<CustomerRecord>()> records;
};

const LoadCase kLoadCases[] = {
    {"a table in name order", KeyKind::kName, InNameOrder},
    {"a table in order but for two records where parts meet", KeyKind::kName,
     [] {
       std::vector<CustomerRecord> r = InNameOrder();
       std::swap(r[kPartEnd - 1], r[kPartEnd]);
       return r;
     }},
    {"a table in order but for a name twice where parts meet", KeyKind::kName,
     [] {
       std::vector<CustomerRecord> r = InNameOrder();
       r[kPartEnd].SetName(r[kPartEnd - 1].GetName());
       return r;
     }},
    {"a table out of order", KeyKind::kName, [] { return Shuffled(); }},
    {"a list out of order", KeyKind::kNextAppointment, [] { return Shuffled(); }},
};

TEST(SharedLoad, GivesWhatReadingTheWholeFileFirstGives) {
  for (const LoadCase& c : kLoadCases) {
    SCOPED_TRACE(c.what);
    const std::vector<uint8_t> bytes = Bytes(c.records());
    RecordCollection read(c.kind, CollectionRole::kCustomerTable);
    LoadWholeByReading(read, bytes);

    RecordCollection shared(c.kind, CollectionRole::kCustomerTable);
    ASSERT_NO_FATAL_FAILURE(BeginLoadWithRoom(shared));
    BytesReader reader(bytes);
    ASSERT_TRUE(shared.TakeShared(reader, kCount, CustomerRecord::kSize));
    shared.EndLoad();
    ExpectSameRecords(shared, read);
    EXPECT_TRUE(shared.ordered());
  }
}

TEST(SharedLoad, AFailedReadTakesNothingAndTheFileCanStillBeRead) {
  // The reads of a table out of order: one per part and per record before a part for the
  // order, then blocks of 1024 records for the names, and again for the copies to their places.
  for (const LoadCase& c : kLoadCases) {
    for (int fail_at : {1, 4, 10, 40}) {
      SCOPED_TRACE(std::string(c.what) + ", read " + std::to_string(fail_at) + " fails");
      const std::vector<uint8_t> bytes = Bytes(c.records());
      RecordCollection read(c.kind, CollectionRole::kCustomerTable);
      LoadWholeByReading(read, bytes);

      RecordCollection shared(c.kind, CollectionRole::kCustomerTable);
      ASSERT_NO_FATAL_FAILURE(BeginLoadWithRoom(shared));
      BytesReader reader(bytes, fail_at);
      if (shared.TakeShared(reader, kCount, CustomerRecord::kSize)) {
        // Fewer reads than that: the load went through.
        EXPECT_LT(reader.reads(), fail_at);
      } else {
        EXPECT_EQ(shared.ItemCount(), 0);
        LoadByReading(shared, bytes);
      }
      shared.EndLoad();
      ExpectSameRecords(shared, read);
    }
  }
}

TEST(SharedLoad, OnlyAnEmptyCollectionInABulkLoadTakesRecordsThisWay) {
  const std::vector<uint8_t> bytes = Bytes(InNameOrder());
  BytesReader reader(bytes);
  RecordCollection outside_a_load(KeyKind::kName, CollectionRole::kCustomerTable);
  EXPECT_FALSE(outside_a_load.TakeShared(reader, kCount, CustomerRecord::kSize));

  RecordCollection holding(KeyKind::kName, CollectionRole::kCustomerTable);
  holding.InsertCopy(MakeRecord("Abel"));
  holding.BeginLoad(kCount);
  ASSERT_FALSE(holding.AppendRoom(kCount, CustomerRecord::kSize).empty());
  EXPECT_FALSE(holding.TakeShared(reader, kCount, CustomerRecord::kSize));
  EXPECT_EQ(holding.ItemCount(), 1);

  RecordCollection other_size(KeyKind::kName, CollectionRole::kCustomerTable);
  other_size.BeginLoad(kCount);
  ASSERT_FALSE(other_size.AppendRoom(kCount, CustomerRecord::kSize).empty());
  EXPECT_FALSE(other_size.TakeShared(reader, kCount, CustomerRecord::kSize - 1));
  EXPECT_EQ(reader.reads(), 0);
}

// A customer file on the in-memory file system, loaded through the record file as the program
// loads it.
struct MemLoad {
  fwtest::MemFileSystem fs;
  fwtest::RecordingConsole console;
  fwtest::ProgramEndCatcher catcher;
  persistence::RecordFile file;
  RecordCollection table{KeyKind::kName, CollectionRole::kCustomerTable};

  explicit MemLoad(const std::vector<uint8_t>& bytes) {
    fs.SetFile("/d/KUNDEN.KDB", "Test V1\x1A" + std::string(bytes.begin(), bytes.end()));
    file.SetHeader("Test V1");
    EXPECT_TRUE(file.Init(fs, console, "/d/KUNDEN.KDB", CustomerRecord::kSize,
                          persistence::ReadOnlyFile::kKeep)
                    .ok());
    fs.ResetCounter();
  }
  void Load() {
    table.BeginLoad(file.FSize());
    file.FRead_Coll(table);
    table.EndLoad();
  }
  int64_t OperationNamed(const std::string& name) const {
    for (size_t i = 0; i < fs.log().size(); ++i) {
      if (fs.log()[i].rfind(name, 0) == 0) return static_cast<int64_t>(i) + 1;
    }
    return 0;
  }
};

TEST(SharedLoad, ARecordFileThatCannotShareItsReadsIsReadThroughTheHandle) {
  // Large enough for the file to offer a shared reader.
  constexpr int kLarge = 50000;
  const std::vector<uint8_t> bytes = Bytes(Shuffled(kLarge));
  RecordCollection want(KeyKind::kName, CollectionRole::kCustomerTable);
  want.BeginLoad(kLarge);
  LoadByReading(want, bytes);
  want.EndLoad();

  MemLoad shared(bytes);
  shared.Load();
  ExpectSameRecords(shared.table, want);
  const int64_t share = shared.OperationNamed("Share");
  ASSERT_GT(share, 0);
  EXPECT_EQ(shared.OperationNamed("Read"), 0) << "the records come through the shared reader";

  const struct {
    const char* what;
    std::function<void(MemLoad&)> fault;
  } kFaults[] = {
      {"no shared reader", [&](MemLoad& m) { m.fs.FailAt(share, EIO); }},
      {"its reads fail", [](MemLoad& m) { m.fs.set_shared_reads_fail(true); }},
  };
  for (const auto& c : kFaults) {
    SCOPED_TRACE(c.what);
    MemLoad load(bytes);
    c.fault(load);
    load.Load();
    ExpectSameRecords(load.table, want);
    EXPECT_GT(load.OperationNamed("Read"), 0);
    EXPECT_TRUE(load.file.intact());
    EXPECT_EQ(load.console.text(), "");
  }
}

// The real file system, where another program cuts the customer file to its first records at
// the first read through a shared reader, after the load has learnt the file's length.
class CuttingFileSystem : public platform::RealFileSystem {
 public:
  CuttingFileSystem(std::string path, off_t keep) : path_(std::move(path)), keep_(keep) {}
  int ShareForReading(int handle, int64_t offset, size_t size,
                      std::unique_ptr<platform::SharedReader>* reader) override {
    std::unique_ptr<platform::SharedReader> real;
    const int error = RealFileSystem::ShareForReading(handle, offset, size, &real);
    if (error != 0) return error;
    *reader = std::make_unique<Cutting>(std::move(real), this);
    ++shared_;
    return 0;
  }
  int shared() const { return shared_; }

 private:
  class Cutting : public platform::SharedReader {
   public:
    Cutting(std::unique_ptr<platform::SharedReader> real, CuttingFileSystem* fs)
        : real_(std::move(real)), fs_(fs) {}
    size_t size() const override { return real_->size(); }
    bool Read(size_t offset, size_t size, uint8_t* into) override {
      if (!fs_->cut_.exchange(true)) {
        EXPECT_EQ(::truncate(fs_->path_.c_str(), fs_->keep_), 0);
      }
      return real_->Read(offset, size, into);
    }

   private:
    std::unique_ptr<platform::SharedReader> real_;
    CuttingFileSystem* fs_;
  };

  std::string path_;
  off_t keep_;
  std::atomic<bool> cut_{false};
  int shared_ = 0;
};

TEST(SharedLoad, ACustomerFileCutDuringTheLoadIsReportedAsShortAndKeepsWhatRemains) {
  // Large enough for a shared reader; the cut leaves the header and the first 1000 records.
  constexpr int kRecords = 60000;
  constexpr int kRemaining = 1000;
  fwtest::ScratchDir dir("fw_shared_load_");
  const std::string path = dir.Path("KUNDEN.KDB");
  std::mt19937 random(5);
  std::vector<CustomerRecord> records;
  for (int i = 0; i < kRecords; ++i)
    records.push_back(MakeRecord(NameOf(static_cast<int>(random() % 100000))));
  for (bool in_order : {false, true}) {
    SCOPED_TRACE(in_order ? "in name order" : "out of order");
    if (in_order) {
      std::sort(records.begin(), records.end(),
                [](const CustomerRecord& a, const CustomerRecord& b) {
                  return CompareStoredNames(a.NameBytes(), b.NameBytes()) < 0;
                });
    }
    const std::string header = "Test V1\x1A";
    std::string contents = header;
    for (const CustomerRecord& r : records) contents.append(r.bytes.begin(), r.bytes.end());
    {
      std::FILE* out = std::fopen(path.c_str(), "wb");
      ASSERT_NE(out, nullptr);
      ASSERT_EQ(std::fwrite(contents.data(), 1, contents.size(), out), contents.size());
      std::fclose(out);
    }
    CuttingFileSystem fs(path,
                         static_cast<off_t>(header.size() + kRemaining * CustomerRecord::kSize));
    fwtest::RecordingConsole console;
    fwtest::ProgramEndCatcher catcher;
    persistence::RecordFile file;
    file.SetHeader("Test V1");
    ASSERT_TRUE(
        file.Init(fs, console, path, CustomerRecord::kSize, persistence::ReadOnlyFile::kKeep).ok());
    ASSERT_EQ(file.FSize(), kRecords);
    RecordCollection table(KeyKind::kName, CollectionRole::kCustomerTable);
    table.BeginLoad(file.FSize());
    file.FRead_Coll(table);
    table.EndLoad();
    EXPECT_EQ(fs.shared(), 1);
    // What remained is loaded as from any file that ends early, in name order.
    EXPECT_FALSE(file.intact());
    EXPECT_NE(console.text().find("FRead_Coll-Fehler in Datenmenge"), std::string::npos)
        << console.text();
    RecordCollection want(KeyKind::kName, CollectionRole::kCustomerTable);
    for (int i = 0; i < kRemaining; ++i) want.InsertRecord(records[static_cast<size_t>(i)].bytes);
    ExpectSameRecords(table, want);
    file.Done();
  }
}

}  // namespace
}  // namespace customers
