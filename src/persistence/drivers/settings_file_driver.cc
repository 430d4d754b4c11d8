// Opens a settings file with the program's six blocks (39, 1288, 258, 1848, 26 and 256 bytes),
// loads them and saves them again filled from GENERATION: all of them, or only block BLOCK
// (1 to 6). Usage:
//   settings_file_driver FILE GENERATION [BLOCK]
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "persistence/settings_file.h"
#include "platform/console.h"
#include "platform/file_system.h"
#include "platform/free_memory.h"
#include "platform/process.h"
#include "shell/file_stops.h"

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: %s FILE GENERATION [BLOCK]\n", argv[0]);
    return 2;
  }
  const int generation = std::atoi(argv[2]);
  const int only = argc == 4 ? std::atoi(argv[3]) : 0;
  constexpr uint16_t kSizes[] = {39, 1288, 258, 1848, 26, 256};

  std::vector<std::vector<char>> blocks;
  for (uint16_t size : kSizes) blocks.emplace_back(size, '\0');
  platform::RealMemoryInfo memory;
  platform::RealConsole console;
  platform::ProgramEnd end;
  persistence::HeapReserve heap(memory, console);
  persistence::SettingsFile file;
  platform::RealFileSystem files;
  // The program's own stops, so that a run that finds the file locked or damaged stops as the
  // program does.
  shell::EndIfFailed(file.Init(files, argv[1], "Fristwarte Einstellungen", heap, console),
                     console, end);
  for (auto& block : blocks) file.Register(block.data(), static_cast<uint16_t>(block.size()));
  shell::EndIfFailed(file.LoadAll(), console, end);
  for (size_t i = 0; i < blocks.size(); ++i) {
    for (size_t b = 0; b < blocks[i].size(); ++b) {
      blocks[i][b] = static_cast<char>(generation * 7 + i + b);
    }
  }
  if (only >= 1 && only <= 6) {
    shell::EndIfFailed(file.Save(blocks[only - 1].data()), console, end);
  } else {
    shell::EndIfFailed(file.SaveAll(), console, end);
  }
  file.Done();
  console.WriteLine("gespeichert");
  end.End(0);
}
