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

// Writing the file's bytes to a new file with plain writes: what any save has to spend.
inline double WriteFloor(const std::string& from, const std::string& to) {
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
  close(out);
  const double ms = MillisecondsSince(start);
  unlink(to.c_str());
  return ms;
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
