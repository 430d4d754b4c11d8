// The start-up benchmark: for N customers it writes a customer file in a scratch directory,
// then times the real program's start-up with a full check (load of the four files, the check,
// the three list files saved, the shutdown), with its peak memory, next to the I/O floors of the
// same run: copying the customer file with plain read and write, to the page cache and with
// fsync. Each N runs with the file in name order, as the program writes it, and with the same
// customers out of order, as another program or an import may leave them; each of them on all
// the processors the benchmark may use and pinned to two of them; and each of them warm (one
// run right after the other) and cold (after the machine sat idle for a pause, as a user's
// morning start meets it; the fsync'ed floor is then taken after a pause as well). Figures, not
// a test; each is the median of three rounds (FW_BENCH_ROUNDS=n for n).
//
// Usage: startup_bench [PROGRAM] [N ...]   (default: the built fristwarte; 10000 100000 1000000)
// FW_BENCH_PAUSE=seconds sets the pause before a cold run (default 4; 0 leaves the cold runs
// out).
#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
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

// Copies the customer file with plain reads and writes; with sync set, until the copy is on the
// disk (fsync), as the program's own saves wait for theirs.
double CopyFloor(const std::string& from, const std::string& to, bool sync) {
  const Clock::time_point start = Clock::now();
  const int in = open(from.c_str(), O_RDONLY);
  const int out = open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<char> buffer(1 << 16);
  ssize_t got;
  while ((got = read(in, buffer.data(), buffer.size())) > 0) {
    if (write(out, buffer.data(), static_cast<size_t>(got)) != got) std::perror("write");
  }
  if (sync && fsync(out) != 0) std::perror("fsync");
  close(in);
  close(out);
  const double ms = MillisecondsSince(start);
  unlink(to.c_str());
  return ms;
}

// The processors the benchmark may use, and the first two of them; the programs it starts
// inherit the set it runs on.
struct ProcessorSet {
  const char* name;
  cpu_set_t set;
};
std::vector<ProcessorSet> ProcessorSets() {
  cpu_set_t all;
  CPU_ZERO(&all);
  sched_getaffinity(0, sizeof all, &all);
  std::vector<ProcessorSet> sets{{"all", all}};
  cpu_set_t two;
  CPU_ZERO(&two);
  int taken = 0;
  for (int cpu = 0; cpu < CPU_SETSIZE && taken < 2; ++cpu) {
    if (CPU_ISSET(cpu, &all)) {
      CPU_SET(cpu, &two);
      ++taken;
    }
  }
  if (CPU_COUNT(&all) > 2) sets.push_back({"two", two});
  return sets;
}

std::string LoadAverage() {
  std::string text;
  if (FILE* in = std::fopen("/proc/loadavg", "r")) {
    char line[128];
    if (std::fgets(line, sizeof line, in)) text = line;
    std::fclose(in);
  }
  return text.substr(0, text.find(' ', text.find(' ', text.find(' ') + 1) + 1));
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
  const char* pause_text = std::getenv("FW_BENCH_PAUSE");
  const int pause_s = pause_text != nullptr ? std::atoi(pause_text) : 4;
  // More rounds give steadier medians on a machine that other work disturbs.
  const char* rounds_text = std::getenv("FW_BENCH_ROUNDS");
  const int rounds = rounds_text != nullptr ? std::max(1, std::atoi(rounds_text)) : 3;
  platform::RealHostClock host_clock;
  const divers::ProgramClock clock(host_clock);
  dates::Today today_unit(clock);
  today_unit.Refresh();
  const int32_t today = today_unit.Number();

  std::printf("Warm: one run right after the other. Cold: after %d s idle. Ratios against the "
              "fsync'ed copy of the customer file (its floor taken the same way).\n",
              pause_s);
  std::printf("%9s %-9s %-4s %7s %8s %8s %8s %6s %8s %8s %6s %7s %5s %-14s  %s\n", "N",
              "order", "cpus", "file MB", "cache ms", "fsync ms", "warm ms", "ratio",
              "fsync ms", "cold ms", "ratio", "peak MB", "/file", "load", "report");
  const std::vector<ProcessorSet> processor_sets = ProcessorSets();
  for (int n : sizes) {
    for (const bench::FileOrder order : {bench::FileOrder::kByName, bench::FileOrder::kShuffled}) {
      for (const ProcessorSet& cpus : processor_sets) {
        sched_setaffinity(0, sizeof cpus.set, &cpus.set);
        const std::string dir = bench::ProgramScratchDir("fw_startup_bench_", program);
        const std::string kdb = dir + "/fristwarte.KDB";
        bench::WriteCustomerFile(kdb, n, today, order);
        struct stat info;
        stat(kdb.c_str(), &info);
        const double file_mb = static_cast<double>(info.st_size) / 1e6;
        // The customer file a former run left reaches the disk before the first start.
        {
          const int fd = open(kdb.c_str(), O_RDONLY);
          if (fd < 0 || fsync(fd) != 0) std::perror("fsync");
          if (fd >= 0) close(fd);
        }

        // The first start creates the settings and list files and checks; then the rounds,
        // each start after the customer file's stamp was changed, so that each runs the full
        // check. The customer file itself is not rewritten by a start, so it keeps its order.
        const std::string output = dir + "/out.txt";
        bench::RunProgramIn(dir, {}, output);
        std::vector<double> cache_floors, floors, starts, cold_floors, cold_starts;
        long peak_kb = 0;
        int status = 0;
        int stamp = 0;
        const std::string load = LoadAverage();
        for (int round = 1; round <= rounds; ++round) {
          cache_floors.push_back(CopyFloor(kdb, dir + "/copy.KDB", false));
          floors.push_back(CopyFloor(kdb, dir + "/copy.KDB", true));
          ChangeStamp(kdb, ++stamp);
          const bench::ProgramRun run = bench::RunProgramIn(dir, {}, output);
          starts.push_back(run.ms);
          peak_kb = std::max(peak_kb, run.peak_kb);
          status |= run.status;
          if (pause_s <= 0) continue;
          std::this_thread::sleep_for(std::chrono::seconds(pause_s));
          cold_floors.push_back(CopyFloor(kdb, dir + "/copy.KDB", true));
          ChangeStamp(kdb, ++stamp);
          std::this_thread::sleep_for(std::chrono::seconds(pause_s));
          const bench::ProgramRun cold = bench::RunProgramIn(dir, {}, output);
          cold_starts.push_back(cold.ms);
          peak_kb = std::max(peak_kb, cold.peak_kb);
          status |= cold.status;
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
        const double cold_floor_ms = pause_s > 0 ? Median(cold_floors) : 0;
        const double cold_ms = pause_s > 0 ? Median(cold_starts) : 0;
        const double peak_mb = static_cast<double>(peak_kb) * 1024 / 1e6;
        std::printf("%9d %-9s %-4s %7.1f %8.1f %8.1f %8.1f %6.2f %8.1f %8.1f %6.2f %7.1f %5.2f "
                    "%-14s  %s%s\n",
                    n, order == bench::FileOrder::kByName ? "by name" : "shuffled", cpus.name,
                    file_mb, Median(cache_floors), floor_ms, start_ms, start_ms / floor_ms,
                    cold_floor_ms, cold_ms, pause_s > 0 ? cold_ms / cold_floor_ms : 0.0, peak_mb,
                    peak_mb / file_mb, load.c_str(), report.c_str(),
                    status == 0 ? "" : " (exit status not 0)");
        std::fflush(stdout);
        if (std::getenv("FW_BENCH_KEEP")) continue;
        std::string remove = "rm -rf '" + dir + "'";
        if (std::system(remove.c_str()) != 0) std::perror("rm");
      }
    }
  }
  return 0;
}
