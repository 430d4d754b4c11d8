// The start-up benchmark: for N customers it writes a customer file in a scratch directory,
// then times the real program's start-up with a full check (load of the four files, the check,
// the three list files saved, the shutdown), with its peak memory, next to the I/O floor of the
// same run: copying the customer file with plain read and write. Each N runs twice: with the
// file in name order, as the program writes it, and with the same customers out of order, as
// another program or an import may leave them. Figures, not a test.
//
// Usage: startup_bench [PROGRAM] [N ...]   (default: the built fristwarte; 10000 100000 1000000)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "customer_file_writer.h"
#include "dates/today.h"
#include "divers/clock.h"
#include "divers/little_endian.h"
#include "platform/host_clock.h"
#include "program_run.h"

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Marks the customer file as changed (a stamp no list has), so that the next start checks.
void ChangeStamp(const std::string& path, int32_t value) {
  chmod(path.c_str(), 0644);
  const int fd = open(path.c_str(), O_WRONLY);
  uint8_t stamp[4];
  divers::PutI32(stamp, value);
  if (pwrite(fd, stamp, 4, 23) != 4) std::perror("pwrite");
  close(fd);
}

double CopyFloor(const std::string& from, const std::string& to) {
  const Clock::time_point start = Clock::now();
  const int in = open(from.c_str(), O_RDONLY);
  const int out = open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<char> buffer(1 << 16);
  ssize_t got;
  while ((got = read(in, buffer.data(), buffer.size())) > 0) {
    if (write(out, buffer.data(), static_cast<size_t>(got)) != got) std::perror("write");
  }
  close(in);
  close(out);
  const double ms = MillisecondsSince(start);
  unlink(to.c_str());
  return ms;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  std::string program;
  std::vector<int> sizes;
  if (!bench::ReadProgramArguments(argc, argv, {10000, 100000, 1000000}, &program, &sizes)) {
    return 1;
  }
  platform::RealHostClock host_clock;
  const divers::ProgramClock clock(host_clock);
  dates::Today today_unit(clock);
  today_unit.Refresh();
  const int32_t today = today_unit.Number();

  std::printf("%9s %-12s %9s %10s %12s %7s %10s %8s  %s\n", "N", "file order", "file MB",
              "floor ms", "start-up ms", "ratio", "peak MB", "peak/file", "report");
  for (int n : sizes) {
    for (const bench::FileOrder order : {bench::FileOrder::kByName, bench::FileOrder::kShuffled}) {
      const std::string dir = bench::ProgramScratchDir("fw_startup_bench_", program);
      const std::string kdb = dir + "/fristwarte.KDB";
      bench::WriteCustomerFile(kdb, n, today, order);
      struct stat info;
      stat(kdb.c_str(), &info);
      const double file_mb = static_cast<double>(info.st_size) / 1e6;

      // The first start creates the settings and list files and checks; then three timed
      // starts, each after the customer file's stamp was changed, so that each runs the full
      // check. The customer file itself is not rewritten by a start, so it keeps its order.
      const std::string output = dir + "/out.txt";
      bench::RunProgramIn(dir, {}, output);
      std::vector<double> floors, starts;
      long peak_kb = 0;
      int status = 0;
      for (int round = 1; round <= 3; ++round) {
        floors.push_back(CopyFloor(kdb, dir + "/copy.KDB"));
        ChangeStamp(kdb, round);
        const bench::ProgramRun run = bench::RunProgramIn(dir, {}, output);
        starts.push_back(run.ms);
        peak_kb = std::max(peak_kb, run.peak_kb);
        status |= run.status;
      }
      std::string report;
      if (FILE* in = std::fopen(output.c_str(), "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, in)) {
          std::string text = line;
          if (text.find("Mahnungen") != std::string::npos ||
              text.find("Erinnerungen") != std::string::npos ||
              text.find("Hinweise") != std::string::npos) {
            text.erase(text.find_last_not_of(" \n") + 1);
            report += text.substr(text.find_first_not_of(' ')) + "; ";
          }
        }
        std::fclose(in);
      }
      const double floor_ms = Median(floors);
      const double start_ms = Median(starts);
      const double peak_mb = static_cast<double>(peak_kb) * 1024 / 1e6;
      std::printf("%9d %-12s %9.1f %10.1f %12.1f %7.2f %10.1f %8.2f  %s%s\n", n,
                  order == bench::FileOrder::kByName ? "by name" : "shuffled", file_mb, floor_ms,
                  start_ms, start_ms / floor_ms, peak_mb, peak_mb / file_mb, report.c_str(),
                  status == 0 ? "" : " (exit status not 0)");
      std::fflush(stdout);
      if (std::getenv("FW_BENCH_KEEP")) continue;
      std::string remove = "rm -rf '" + dir + "'";
      if (std::system(remove.c_str()) != 0) std::perror("rm");
    }
  }
  return 0;
}
