// fwhelpc: the build's help compiler. Reads the help source (UTF-8) and writes the binary help
// file the program's help window reads:  fwhelpc <source> <output>
// Ends with 0 on success; with 1 and a message naming the line of the fault otherwise, leaving
// no output file behind.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "tui/help_compiler.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "Aufruf: fwhelpc <Hilfequelle> <Hilfedatei>\n");
    return 1;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "fwhelpc: kann %s nicht lesen\n", argv[1]);
    return 1;
  }
  std::stringstream source;
  source << in.rdbuf();
  std::string binary, error;
  if (!tui::CompileHelp(source.str(), &binary, &error)) {
    std::fprintf(stderr, "%s: %s\n", argv[1], error.c_str());
    return 1;
  }
  // Written under a temporary name and renamed, so that a failed write leaves no half file.
  const std::string temp = std::string(argv[2]) + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(binary.data(), static_cast<std::streamsize>(binary.size()));
    out.close();
    if (!out) {
      std::fprintf(stderr, "fwhelpc: kann %s nicht schreiben\n", temp.c_str());
      std::remove(temp.c_str());
      return 1;
    }
  }
  if (std::rename(temp.c_str(), argv[2]) != 0) {
    std::fprintf(stderr, "fwhelpc: kann %s nicht anlegen\n", argv[2]);
    std::remove(temp.c_str());
    return 1;
  }
  return 0;
}
