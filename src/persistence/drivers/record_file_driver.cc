// Opens a record file, loads all its records and saves a collection of new ones through the
// safety copy, as the program saves a customer file. Usage:
//   record_file_driver FILE COUNT GENERATION
// The file holds the header "Kundendatenbank V1" and records of 175 bytes; record i of the new
// contents is filled from GENERATION and i, so that two generations differ in every record.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "persistence/collection.h"
#include "persistence/record_file.h"
#include "platform/console.h"
#include "platform/file_system.h"
#include "platform/process.h"
#include "shell/file_stops.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s FILE COUNT GENERATION\n", argv[0]);
    return 2;
  }
  const std::string name = argv[1];
  const int count = std::atoi(argv[2]);
  const int generation = std::atoi(argv[3]);
  constexpr uint16_t kRecordSize = 175;

  platform::RealFileSystem files;
  platform::RealConsole console;
  platform::ProgramEnd end;
  persistence::RecordFile file;
  file.SetHeader("Kundendatenbank V1");
  // The program's own stops, so that a run after a crash stops as the program does.
  shell::EndIfFailed(
      file.Init(files, console, name, kRecordSize, persistence::ReadOnlyFile::kRefuse),
      console, end);
  persistence::PlainCollection loaded;
  shell::EndIfFailed(file.FRead_Coll(loaded), console, end);
  console.WriteLine("geladen: " + std::to_string(loaded.ItemCount()));

  persistence::PlainCollection coll;
  std::vector<uint8_t> record(kRecordSize);
  for (int i = 0; i < count; ++i) {
    for (int b = 0; b < kRecordSize; ++b) record[b] = static_cast<uint8_t>(generation * 31 + i + b);
    coll.InsertRecord(record);
  }
  shell::EndIfFailed(file.Save(coll), console, end);
  file.Done();
  console.WriteLine("gespeichert: " + std::to_string(coll.ItemCount()));
  end.End(0);
}
