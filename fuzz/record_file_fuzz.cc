// Feeds arbitrary bytes to the record-file reader as a customer file (its header text given by
// FUZZ_HEADER, 8 header bytes more, 175-byte records): open, load, read single records, then
// save through the safety copy. Every record loaded must be the file's bytes at its place, and
// a save must leave exactly the header and the records.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "persistence/collection.h"
#include "testing/file_status_end.h"
#include "testing/mem_file_system.h"
#include "testing/program_end.h"
#include "testing/recording_console.h"
#include "testing/stamped_record_file.h"

namespace {

constexpr char kPath[] = "/f/KUNDEN.KDB";
constexpr uint16_t kRecordSize = 175;

void Require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  fwtest::MemFileSystem fs;
  fwtest::RecordingConsole console;
  fwtest::ProgramEndCatcher catcher;
  fs.SetFile(kPath, bytes);
  const std::string header = std::string(FUZZ_HEADER) + "\x1A";
  const size_t header_size = header.size() + fwtest::StampedRecordFile::kStampSize;

  fwtest::StampedRecordFile file;
  persistence::PlainCollection coll;
  const auto ended = catcher.Run([&] {
    file.SetStampedHeader(FUZZ_HEADER);
    fwtest::EndOnFailure(
        file.Init(fs, console, kPath, kRecordSize, persistence::ReadOnlyFile::kRefuse),
        catcher);
    fwtest::EndOnFailure(file.FRead_Coll(coll), catcher);
    const size_t whole = size > header_size ? (size - header_size) / kRecordSize : 0;
    Require(static_cast<size_t>(coll.ItemCount()) == whole);
    for (int32_t i = 0; i < coll.ItemCount(); ++i) {
      const auto item = coll.ItemBytes(i);
      Require(bytes.compare(header_size + i * kRecordSize, kRecordSize,
                            reinterpret_cast<const char*>(item.data()), item.size()) == 0);
    }
    // Single records, including positions outside the file.
    uint8_t record[kRecordSize];
    for (int32_t n : {0, 1, coll.ItemCount(), coll.ItemCount() + 1, coll.ItemCount() + 2}) {
      fwtest::EndOnFailure(file.FSeek(n), catcher);
      fwtest::EndOnFailure(file.FRead(record), catcher);
    }
    // A failed save ends the run as it ends the program.
    fwtest::EndOnFailure(file.Save(coll), catcher);
  });
  if (ended) {
    // Only the stops that protect data may end a run: a failed read before the save.
    Require(*ended == 1 && !file.intact());
    return 0;
  }
  const std::string saved = *fs.File(kPath);
  Require(saved.size() == header_size + coll.ItemCount() * size_t{kRecordSize});
  Require(saved.compare(0, header.size(), header) == 0);
  for (int32_t i = 0; i < coll.ItemCount(); ++i) {
    const auto item = coll.ItemBytes(i);
    Require(saved.compare(header_size + i * kRecordSize, kRecordSize,
                          reinterpret_cast<const char*>(item.data()), item.size()) == 0);
  }
  Require(!fs.HasFile("/f/KUNDEN.$DB"));
  file.Done();
  return 0;
}
