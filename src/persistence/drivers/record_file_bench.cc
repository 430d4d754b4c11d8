// Load and save of a customer-sized record file (175-byte records) on the real disk, for counts
// up to the collection limit of 16380: both grow linearly with the count.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "persistence/collection.h"
#include "persistence/record_file.h"
#include "platform/console.h"
#include "platform/file_system.h"

namespace {

// The static is initialised once per process, so both benchmarks at every count work on the same
// path. mkdtemp writes the final name over the X characters in place, which is why pattern is a
// modifiable string.
std::string ScratchFile() {
  static std::string dir = [] {
    const char* tmpdir = getenv("TMPDIR");
    std::string pattern =
        std::string(tmpdir != nullptr && *tmpdir ? tmpdir : "/tmp") + "/fw-bench-XXXXXX";
    return std::string(mkdtemp(pattern.data()));
  }();
  return dir + "/KUNDEN.KDB";
}

persistence::PlainCollection Records(int n) {
  persistence::PlainCollection coll;
  std::vector<uint8_t> record(175);
  for (int i = 0; i < n; ++i) {
    // Only the first byte varies, and it wraps: record 256 starts with 0 again, as record 0 does.
    // The buffer can be reused because InsertRecord copies it.
    record[0] = static_cast<uint8_t>(i);
    coll.InsertRecord(record);
  }
  return coll;
}

void BM_SaveCollection(benchmark::State& state) {
  const persistence::PlainCollection coll = Records(static_cast<int>(state.range(0)));
  platform::RealFileSystem files;
  platform::RealConsole console;
  persistence::RecordFile file;
  file.SetHeader("Kundendatenbank V1");
  file.Init(files, console, ScratchFile(), 175, persistence::ReadOnlyFile::kRefuse);
  // Building the records and opening the file stay outside the loop, so only Save is timed.
  for (auto _ : state) {
    file.Save(coll);
  }
  file.Done();
  state.SetComplexityN(state.range(0));
}

void BM_LoadCollection(benchmark::State& state) {
  platform::RealFileSystem files;
  platform::RealConsole console;
  persistence::RecordFile file;
  file.SetHeader("Kundendatenbank V1");
  file.Init(files, console, ScratchFile(), 175, persistence::ReadOnlyFile::kRefuse);
  // Puts the records on disk first, so the load does not depend on the save benchmark having run.
  file.Save(Records(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    // A fresh collection each time, since inserting appends to what is already there.
    persistence::PlainCollection loaded;
    file.FRead_Coll(loaded);
    benchmark::DoNotOptimize(loaded.ItemCount());
  }
  file.Done();
  state.SetComplexityN(state.range(0));
}

// The counts run 16, 64, 256, 1024, 4096 and 16380.
BENCHMARK(BM_SaveCollection)->RangeMultiplier(4)->Range(16, 16380)->Complexity();
BENCHMARK(BM_LoadCollection)->RangeMultiplier(4)->Range(16, 16380)->Complexity();

}  // namespace

BENCHMARK_MAIN();
