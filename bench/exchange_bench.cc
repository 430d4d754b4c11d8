// The exchange benchmark: for N customers it writes a customer file in a scratch directory and
// times the real program's "--export-csv", "--import-csv" of that file into an empty database
// and "--export-ics", each with its peak memory next to the customer file's size; the imported
// customer file is compared with the first one past its stamp. Figures, not a test.
//
// Usage: exchange_bench [PROGRAM] [N ...]   (default: the built fristwarte; 100000 1000000)
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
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

namespace {

using Clock = std::chrono::steady_clock;

struct Run {
  double ms = 0;
  long peak_kb = 0;
  int status = -1;
};

// ./fristwarte of dir with the arguments; its output goes to dir/out.txt.
Run RunProgram(const std::string& dir, std::vector<std::string> args) {
  Run run;
  const Clock::time_point start = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(127);
    const int null_in = open("/dev/null", O_RDONLY);
    const int out = open("out.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(null_in, 0);
    dup2(out, 1);
    dup2(out, 2);
    args.insert(args.begin(), "./fristwarte");
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    execv("./fristwarte", argv.data());
    _exit(127);
  }
  int status = 0;
  struct rusage usage;
  wait4(pid, &status, 0, &usage);
  run.ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  run.peak_kb = usage.ru_maxrss;
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

std::string ScratchDir(const std::string& program) {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern =
      std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/fw_exchange_bench_XXXXXX";
  const std::string dir = mkdtemp(pattern.data());
  if (symlink(program.c_str(), (dir + "/fristwarte").c_str()) != 0) std::perror("symlink");
  return dir;
}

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

void Report(const char* what, int n, const Run& run, double file_mb, double kdb_mb) {
  const double peak_mb = static_cast<double>(run.peak_kb) / 1024.0;
  std::printf("%9d %-12s %9.1f %10.0f %9.1f %9.2f %7d\n", n, what, file_mb, run.ms, peak_mb,
              peak_mb / kdb_mb, run.status);
}

}  // namespace

int main(int argc, char** argv) {
#ifdef FW_PROGRAM
  std::string program = FW_PROGRAM;
#else
  std::string program = "fristwarte";
#endif
  std::vector<int> sizes;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.find_first_not_of("0123456789") == std::string::npos) {
      sizes.push_back(std::atoi(arg.c_str()));
    } else {
      program = arg;
    }
  }
  if (sizes.empty()) sizes = {100000, 1000000};
  char* real = realpath(program.c_str(), nullptr);
  if (!real) {
    std::fprintf(stderr, "program not found: %s\n", program.c_str());
    return 1;
  }
  program = real;
  std::free(real);
  platform::RealHostClock host_clock;
  const divers::ProgramClock clock(host_clock);
  dates::Today today_unit(clock);
  today_unit.Refresh();

  std::printf("%9s %-12s %9s %10s %9s %9s %7s\n", "N", "action", "file MB", "ms", "peak MB",
              "peak/KDB", "exit");
  for (int n : sizes) {
    const std::string dir = ScratchDir(program);
    const std::string kdb = dir + "/fristwarte.KDB";
    bench::WriteCustomerFile(kdb, n, today_unit.Number(), bench::FileOrder::kByName);
    const double kdb_mb = SizeMb(kdb);
    RunProgram(dir, {});  // the settings and list files
    const Run csv = RunProgram(dir, {"--export-csv", "kunden.csv"});
    Report("export-csv", n, csv, SizeMb(dir + "/kunden.csv"), kdb_mb);
    const Run ics = RunProgram(dir, {"--export-ics", "termine.ics"});
    Report("export-ics", n, ics, SizeMb(dir + "/termine.ics"), kdb_mb);
    const std::string empty = ScratchDir(program);
    const Run import = RunProgram(empty, {"--import-csv", dir + "/kunden.csv"});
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
