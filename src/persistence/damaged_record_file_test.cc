// Record files as a failing disk or a careless user leaves them: cut at every length, filled
// with random bytes, with a foreign header or a length that is no whole number of records. They
// are reported and used as far as they go, never misread.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "persistence/record_file.h"
#include "platform/cp437.h"
#include "testing/file_damage.h"
#include "testing/mem_file_system.h"
#include "testing/recording_console.h"
#include "testing/stamped_record_file.h"

namespace persistence {
namespace {

constexpr char kPath[] = "/d/KUNDEN.KMT";
constexpr char kHeaderText[] = "KundenMahnTermine V1";
constexpr size_t kTextSize = 21;    // the header text and 0x1A
constexpr size_t kHeaderSize = 29;  // and the 8 stamp bytes
constexpr int kRecordSize = 175;

std::string GoodFile(int records) {
  std::string bytes = std::string(kHeaderText) + "\x1A" + "STAMP123";
  for (int i = 0; i < records; ++i) bytes += std::string(kRecordSize, static_cast<char>('a' + i));
  return bytes;
}

struct Loaded {
  std::vector<std::string> lines;
  PlainCollection coll;
  int32_t count = 0;
  bool intact = false;
};

// Opens and loads the file as it lies on fs.
Loaded Load(fwtest::MemFileSystem& fs) {
  fwtest::RecordingConsole console;
  Loaded loaded;
  fwtest::StampedRecordFile file;
  file.SetStampedHeader(kHeaderText);
  file.Init(fs, console, kPath, kRecordSize, ReadOnlyFile::kRefuse);
  file.FRead_Coll(loaded.coll);
  loaded.count = file.FSize();
  loaded.intact = file.intact();
  loaded.lines = console.Lines();
  file.Done();
  return loaded;
}

TEST(DamagedRecordFile, EveryTruncationLoadsTheWholeRecordsBeforeTheCut) {
  fwtest::MemFileSystem fs;
  const std::string full = GoodFile(3);
  const std::string mismatch = platform::Cp("\aDatei nicht typverträglich !");
  const std::string data_error = platform::Cp("\aDatei nicht typverträglich oder Datenfehler !");
  for (size_t length = 0; length <= full.size(); ++length) {
    SCOPED_TRACE(length);
    fs.SetFile(kPath, full);
    fwtest::Truncate(fs, kPath, length);
    const Loaded l = Load(fs);
    const int32_t whole = length < kHeaderSize ? 0 : (length - kHeaderSize) / kRecordSize;
    EXPECT_EQ(l.count, whole);
    ASSERT_EQ(l.coll.ItemCount(), whole);
    for (int32_t i = 0; i < whole; ++i) {
      EXPECT_EQ(l.coll.items()[i], std::vector<uint8_t>(kRecordSize, 'a' + i));
    }
    // What is reported: a header cut short, and a length that is no whole number of records.
    // The length is checked when the file is opened, before its header is read.
    std::vector<std::string> want;
    if (length != kHeaderSize && (length < kHeaderSize || (length - kHeaderSize) % kRecordSize)) {
      want = {data_error, std::to_string(length) + " 29 175"};
    }
    if (length < kTextSize) {
      want.push_back("ReadHeader-Fehler: IOResult=100");
      want.push_back(platform::Cp("Ursache: Datei kürzer als erwartet"));
      want.push_back(mismatch);
    }
    if (length < kHeaderSize) want.push_back("K ReadHeader-Fehler");
    EXPECT_EQ(l.lines, want);
    EXPECT_EQ(l.intact, length >= kHeaderSize);
  }
}

TEST(DamagedRecordFile, RandomBytesAreReadAsRecordsOfTheFile) {
  fwtest::MemFileSystem fs;
  for (uint32_t sample = 1; sample <= 100; ++sample) {
    const std::string bytes = fwtest::RandomBytes((sample * 97) % 2000, sample);
    fs.SetFile(kPath, bytes);
    const Loaded l = Load(fs);
    const int32_t whole =
        bytes.size() < kHeaderSize ? 0 : (bytes.size() - kHeaderSize) / kRecordSize;
    ASSERT_EQ(l.coll.ItemCount(), whole) << sample;
    for (int32_t i = 0; i < whole; ++i) {
      ASSERT_EQ(std::string(l.coll.items()[i].begin(), l.coll.items()[i].end()),
                bytes.substr(kHeaderSize + i * kRecordSize, kRecordSize));
    }
  }
}

TEST(DamagedRecordFile, AForeignHeaderIsReportedAndItsRecordsStillLoaded) {
  fwtest::MemFileSystem fs;
  fs.SetFile(kPath, GoodFile(2));
  fwtest::SetByte(fs, kPath, 0, 'X');
  const Loaded l = Load(fs);
  EXPECT_EQ(l.lines, std::vector<std::string>{platform::Cp("\aDatei nicht typverträglich !")});
  EXPECT_TRUE(l.intact);
  EXPECT_EQ(l.coll.ItemCount(), 2);
}

}  // namespace
}  // namespace persistence
