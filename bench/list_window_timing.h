// For the benchmarks of the list windows: a stopwatch over the stand-in terminal's script that
// times an action from its input to the program's next wait for input (handled, every view
// drawn, the screen presented) and keeps the slowest of each, and the I/O floor of a save.
#ifndef FRISTWARTE_BENCH_LIST_WINDOW_TIMING_H_
#define FRISTWARTE_BENCH_LIST_WINDOW_TIMING_H_

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "testing/fake_terminal.h"

namespace bench {

using Clock = std::chrono::steady_clock;

inline double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Writing the file's bytes to a new file with plain writes: what any save has to spend; with
// sync set, until they are on the disk (fsync), as a save that keeps its data safe must wait.
inline double WriteFloor(const std::string& from, const std::string& to, bool sync = false) {
  std::string bytes;
  if (FILE* in = std::fopen(from.c_str(), "rb")) {
    char buffer[1 << 16];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, in)) > 0) bytes.append(buffer, got);
    std::fclose(in);
  }
  const Clock::time_point start = Clock::now();
  const int out = open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  for (size_t at = 0; at < bytes.size(); at += 1 << 20) {
    const size_t n = std::min<size_t>(1 << 20, bytes.size() - at);
    if (write(out, bytes.data() + at, n) != static_cast<ssize_t>(n)) std::perror("write");
  }
  if (sync && fsync(out) != 0) std::perror("fsync");
  close(out);
  const double ms = MillisecondsSince(start);
  unlink(to.c_str());
  return ms;
}

// The peak of the process's resident memory since the last ResetPeakMemory, in bytes (0 when the
// system does not tell it).
inline long long PeakMemory() {
  long long kb = 0;
  if (FILE* status = std::fopen("/proc/self/status", "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, status)) {
      if (std::sscanf(line, "VmHWM: %lld kB", &kb) == 1) break;
    }
    std::fclose(status);
  }
  return kb * 1024;
}
inline void ResetPeakMemory() {
  if (FILE* refs = std::fopen("/proc/self/clear_refs", "w")) {
    std::fputs("5", refs);
    std::fclose(refs);
  }
}

// The load average as /proc/loadavg gives it, for the figures' context.
inline std::string LoadAverage() {
  std::string text;
  if (FILE* in = std::fopen("/proc/loadavg", "r")) {
    char line[128];
    if (std::fgets(line, sizeof line, in)) text = line;
    std::fclose(in);
  }
  if (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

// Scripts actions on the terminal and keeps the slowest time of each.
class Stopwatch {
 public:
  explicit Stopwatch(fwtest::FakeTerminal* term) : term_(term) {}
  void Time(const std::string& what, const std::function<void()>& input) {
    if (std::find(order_.begin(), order_.end(), what) == order_.end()) order_.push_back(what);
    term_->Then([this] { start_ = Clock::now(); });
    input();
    term_->Then([this, what] {
      double& slowest = slowest_[what];
      slowest = std::max(slowest, MillisecondsSince(start_));
    });
  }
  void Note(const std::string& what, double ms) {
    if (std::find(order_.begin(), order_.end(), what) == order_.end()) order_.push_back(what);
    slowest_[what] = std::max(slowest_[what], ms);
  }
  const std::vector<std::string>& order() const { return order_; }
  double slowest(const std::string& what) const { return slowest_.at(what); }

 private:
  fwtest::FakeTerminal* term_;
  Clock::time_point start_;
  std::vector<std::string> order_;
  std::map<std::string, double> slowest_;
};

}  // namespace bench

#endif  // FRISTWARTE_BENCH_LIST_WINDOW_TIMING_H_
