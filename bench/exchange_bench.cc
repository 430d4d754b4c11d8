// The exchange benchmark: for N customers it writes a customer file in a scratch directory and
// times the real program's "--export-csv", "--import-csv" of that file into an empty database,
// "--export-ics" and "--export-xlsx", each with its peak memory next to the customer file's
// size; the imported customer file is compared with the first one past its stamp. Figures, not a
// test.
//
// Usage: exchange_bench [PROGRAM] [N ...]   (default: the built fristwarte; 100000 1000000)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "customer_file_writer.h"
#include "dates/today.h"
#include "divers/clock.h"
#include "platform/host_clock.h"
#include "program_run.h"

namespace {

double SizeMb(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 ? static_cast<double>(info.st_size) / 1e6 : 0;
}

// The customer file past its header and stamp.
std::string Records(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return bytes.size() > 27 ? bytes.substr(27) : std::string();
}

void Report(const char* what, int n, const bench::ProgramRun& run, double file_mb, double kdb_mb) {
  const double peak_mb = static_cast<double>(run.peak_kb) / 1024.0;
  std::printf("%9d %-12s %9.1f %10.0f %9.1f %9.2f %7d\n", n, what, file_mb, run.ms, peak_mb,
              peak_mb / kdb_mb, run.status);
}

}  // namespace

int main(int argc, char** argv) {
  std::string program;
  std::vector<int> sizes;
  if (!bench::ReadProgramArguments(argc, argv, {100000, 1000000}, &program, &sizes)) {
    return 1;
  }
  platform::RealHostClock host_clock;
  const divers::ProgramClock clock(host_clock);
  dates::Today today_unit(clock);
  today_unit.Refresh();

  std::printf("%9s %-12s %9s %10s %9s %9s %7s\n", "N", "action", "file MB", "ms", "peak MB",
              "peak/KDB", "exit");
  for (int n : sizes) {
    const std::string dir = bench::ProgramScratchDir("fw_exchange_bench_", program);
    const std::string kdb = dir + "/fristwarte.KDB";
    bench::WriteCustomerFile(kdb, n, today_unit.Number(), bench::FileOrder::kByName);
    const double kdb_mb = SizeMb(kdb);
    bench::RunProgramIn(dir, {}, "out.txt");  // the settings and list files
    const bench::ProgramRun csv =
        bench::RunProgramIn(dir, {"--export-csv", "kunden.csv"}, "out.txt");
    Report("export-csv", n, csv, SizeMb(dir + "/kunden.csv"), kdb_mb);
    const bench::ProgramRun ics =
        bench::RunProgramIn(dir, {"--export-ics", "termine.ics"}, "out.txt");
    Report("export-ics", n, ics, SizeMb(dir + "/termine.ics"), kdb_mb);
    const bench::ProgramRun xlsx =
        bench::RunProgramIn(dir, {"--export-xlsx", "kunden.xlsx"}, "out.txt");
    Report("export-xlsx", n, xlsx, SizeMb(dir + "/kunden.xlsx"), kdb_mb);
    const std::string empty = bench::ProgramScratchDir("fw_exchange_bench_", program);
    const bench::ProgramRun import =
        bench::RunProgramIn(empty, {"--import-csv", dir + "/kunden.csv"}, "out.txt");
    Report("import-csv", n, import, SizeMb(empty + "/fristwarte.KDB"), kdb_mb);
    std::printf("%9d imported customer file %s the exported one past its stamp\n", n,
                Records(empty + "/fristwarte.KDB") == Records(kdb) ? "equals" : "DIFFERS FROM");
    for (const std::string& d : {dir, empty}) {
      const std::string remove = "rm -rf '" + d + "'";
      if (std::system(remove.c_str()) != 0) std::perror("rm");
    }
  }
  return 0;
}
