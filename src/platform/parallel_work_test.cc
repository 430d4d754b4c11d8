#include "platform/parallel_work.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

namespace platform {
namespace {

TEST(ParallelWork, RunsEveryPartOnceAndKeepsSignalsOnTheCallingThread) {
  const std::thread::id caller = std::this_thread::get_id();
  // A total of 32767 keeps every part on the calling thread; from 32768 on, helpers join if there
  // are several parts and cores.
  for (const size_t total : {size_t{0}, kWorthThreads - 1, kWorthThreads, 50 * kWorthThreads}) {
    for (const int parts : {0, 1, 3, 200}) {
      SCOPED_TRACE(std::to_string(parts) + " parts, total " + std::to_string(total));
      std::vector<std::atomic<int>> runs(static_cast<size_t>(parts));
      std::atomic<int> helpers_with_signals{0};
      RunInParallel(parts, total, [&](int part) {
        ++runs[static_cast<size_t>(part)];
        if (std::this_thread::get_id() != caller) {
          sigset_t mask;
          // A null new set leaves the mask unchanged and just reads it.
          pthread_sigmask(SIG_BLOCK, nullptr, &mask);
          if (!sigismember(&mask, SIGINT) || !sigismember(&mask, SIGTERM)) ++helpers_with_signals;
        }
      });
      for (int p = 0; p < parts; ++p) EXPECT_EQ(runs[static_cast<size_t>(p)], 1) << p;
      EXPECT_EQ(helpers_with_signals, 0);
    }
  }
  // The caller's own signal mask is as it was.
  sigset_t mask;
  pthread_sigmask(SIG_BLOCK, nullptr, &mask);
  EXPECT_FALSE(sigismember(&mask, SIGTERM));
}

TEST(ParallelWork, AFailingPartComesOutAfterTheOthersHaveRun) {
  std::atomic<int> runs{0};
  EXPECT_THROW(RunInParallel(64, 50 * kWorthThreads,
                             [&](int part) {
                               ++runs;
                               // The exception is stored under index 5 and its thread goes on to
                               // the next part, so the count still reaches 64.
                               if (part == 5) throw std::runtime_error("part 5");
                             }),
               std::runtime_error);
  EXPECT_EQ(runs, 64);
}

// Limits the calling thread, and so the threads it starts, to the first count processors it may
// use, for the life of the object.
class AffinityLimit {
 public:
  explicit AffinityLimit(int count) {
    sched_getaffinity(0, sizeof before_, &before_);
    cpu_set_t limited;
    CPU_ZERO(&limited);
    int taken = 0;
    for (int cpu = 0; cpu < CPU_SETSIZE && taken < count; ++cpu) {
      if (CPU_ISSET(cpu, &before_)) {
        CPU_SET(cpu, &limited);
        ++taken;
      }
    }
    sched_setaffinity(0, sizeof limited, &limited);
  }
  ~AffinityLimit() { sched_setaffinity(0, sizeof before_, &before_); }
  AffinityLimit(const AffinityLimit&) = delete;
  AffinityLimit& operator=(const AffinityLimit&) = delete;

 private:
  cpu_set_t before_;
};

// The threads that ran the parts of one RunInParallel.
size_t ThreadsUsed(int parts, size_t total) {
  std::mutex guard;
  std::set<std::thread::id> threads;
  RunInParallel(parts, total, [&](int) {
    // Each part lasts long enough for every started thread to take one.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    std::lock_guard<std::mutex> lock(guard);
    threads.insert(std::this_thread::get_id());
  });
  return threads.size();
}

TEST(ParallelWork, UsesNoMoreThreadsThanProcessorsAllowedOrWorkToShare) {
  cpu_set_t allowed;
  ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
  const int processors = CPU_COUNT(&allowed);
  for (const int limit : {1, 2, 3}) {
    if (limit > processors) continue;
    SCOPED_TRACE(std::to_string(limit) + " processors");
    const AffinityLimit only(limit);
    EXPECT_EQ(WorkerCount(), limit);
    EXPECT_LE(ThreadsUsed(64, 50 * kWorthThreads), static_cast<size_t>(limit));
  }
  EXPECT_EQ(WorkerCount(), std::min(processors, kMaxWorkers));
  // Work for two threads runs on two, however many processors there are.
  EXPECT_LE(ThreadsUsed(64, 2 * kWorthThreads + 1), size_t{2});
  EXPECT_EQ(ThreadsUsed(64, kWorthThreads - 1), size_t{1});
  if (processors >= 2) {
    EXPECT_EQ(ThreadsUsed(64, 2 * kWorthThreads), size_t{2});
  }
}

}  // namespace
}  // namespace platform
