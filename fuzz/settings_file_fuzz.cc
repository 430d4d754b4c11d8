// Feeds arbitrary bytes to the settings-file reader with the program's six blocks registered:
// a block is either loaded whole from its place in the file or keeps its value; after a save
// of one block (the program saves one at a time) and after a save of all blocks, a fresh load
// gives back exactly what was saved and what the damaged file gave whole, without a report.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "persistence/heap_reserve.h"
#include "persistence/settings_file.h"
#include "testing/fake_memory_info.h"
#include "testing/mem_file_system.h"
#include "testing/recording_console.h"

namespace {

constexpr char kPath[] = "/f/FW.INI";
constexpr uint16_t kSizes[] = {39, 1288, 258, 1848, 26, 256};

void Require(bool condition) {
  if (!condition) std::abort();
}

// On the in-memory file system nothing can fail: every operation's status must be ok.
void RequireOk(const persistence::Status& status) { Require(status.ok()); }

struct Blocks {
  explicit Blocks(char base) {
    for (size_t i = 0; i < data.size(); ++i) data[i].assign(kSizes[i], base + i);
  }
  void RegisterWith(persistence::SettingsFile& file) {
    for (auto& block : data) file.Register(block.data(), static_cast<uint16_t>(block.size()));
  }
  std::array<std::string, 6> data;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  fwtest::MemFileSystem fs;
  fwtest::RecordingConsole console;
  fwtest::FakeMemoryInfo memory(int64_t{1} << 40);
  persistence::HeapReserve heap(memory, console);
  fs.SetFile(kPath, bytes);

  Blocks blocks('a');
  persistence::SettingsFile file;
  RequireOk(file.Init(fs, kPath, "Fristwarte Setup", heap, console));
  blocks.RegisterWith(file);
  RequireOk(file.LoadAll());
  for (size_t i = 0; i < blocks.data.size(); ++i) {
    const std::string untouched(kSizes[i], static_cast<char>('a' + i));
    const size_t at = 256 + static_cast<size_t>(file.SeekOf(static_cast<int>(i))) + 3;
    Require(blocks.data[i] == untouched ||
            (at + kSizes[i] <= bytes.size() && bytes.compare(at, kSizes[i], blocks.data[i]) == 0));
  }
  std::array<bool, 6> loaded{};
  for (size_t i = 0; i < blocks.data.size(); ++i) {
    RequireOk(file.EntryValid(blocks.data[i].data(), &loaded[i]));
  }
  // One block, chosen by the input, the way the program saves.
  const size_t saved = size > 0 ? data[0] % blocks.data.size() : 0;
  blocks.data[saved].assign(kSizes[saved], 'S');
  RequireOk(file.Save(blocks.data[saved].data()));
  console.Clear();
  Blocks after('0');
  persistence::SettingsFile one;
  RequireOk(one.Init(fs, kPath, "Fristwarte Setup", heap, console));
  after.RegisterWith(one);
  RequireOk(one.LoadAll());
  Require(console.text().empty());
  for (size_t i = 0; i < blocks.data.size(); ++i) {
    const std::string unloaded(kSizes[i], static_cast<char>('0' + i));
    Require(after.data[i] == (loaded[i] || i == saved ? blocks.data[i] : unloaded));
  }
  one.Done();

  RequireOk(file.SaveAll());
  file.Done();

  console.Clear();
  Blocks again('A');
  persistence::SettingsFile reread;
  RequireOk(reread.Init(fs, kPath, "Fristwarte Setup", heap, console));
  again.RegisterWith(reread);
  RequireOk(reread.LoadAll());
  Require(again.data == blocks.data);
  Require(console.text().empty());
  reread.Done();
  return 0;
}
