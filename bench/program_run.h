// For the benchmarks that start the real program: which program and which sizes the command
// line names, a scratch directory with a link to the program, and one timed run of it there with
// its peak memory.
#ifndef FRISTWARTE_BENCH_PROGRAM_RUN_H_
#define FRISTWARTE_BENCH_PROGRAM_RUN_H_

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "scratch_dir.h"

namespace bench {

// The program a benchmark starts unless its command line names another: the one the build made.
#ifdef FW_PROGRAM
inline constexpr const char* kBuiltProgram = FW_PROGRAM;
#else
inline constexpr const char* kBuiltProgram = "fristwarte";
#endif

struct ProgramRun {
  double ms = 0;
  long peak_kb = 0;
  int status = -1;
};

// The arguments [PROGRAM] [N ...]: a number is a size, anything else the program (default
// kBuiltProgram). Returns false, with a line on standard error, when the
// program cannot be found; program is then its full path without links.
inline bool ReadProgramArguments(int argc, char** argv, std::vector<int> default_sizes,
                                 std::string* program, std::vector<int>* sizes) {
  *program = kBuiltProgram;
  sizes->clear();
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.find_first_not_of("0123456789") == std::string::npos) {
      sizes->push_back(std::atoi(arg.c_str()));
    } else {
      *program = arg;
    }
  }
  if (sizes->empty()) *sizes = std::move(default_sizes);
  char* real = realpath(program->c_str(), nullptr);
  if (real == nullptr) {
    std::fprintf(stderr, "program not found: %s\n", program->c_str());
    return false;
  }
  *program = real;
  std::free(real);
  return true;
}

// A new directory under $TMPDIR (else /tmp) named after prefix, with the link "fristwarte" to
// the program in it.
inline std::string ProgramScratchDir(const std::string& prefix, const std::string& program) {
  const std::string dir = MakeScratchDir(prefix);
  if (symlink(program.c_str(), (dir + "/fristwarte").c_str()) != 0) std::perror("symlink");
  return dir;
}

// ./fristwarte of dir with the arguments, input from /dev/null, its output in the file output;
// the time from the start to its end, its peak memory and its exit status (128 + the signal).
inline ProgramRun RunProgramIn(const std::string& dir, std::vector<std::string> args,
                               const std::string& output) {
  using Clock = std::chrono::steady_clock;
  ProgramRun run;
  const Clock::time_point start = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(127);
    const int null_in = open("/dev/null", O_RDONLY);
    const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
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

}  // namespace bench

#endif  // FRISTWARTE_BENCH_PROGRAM_RUN_H_
