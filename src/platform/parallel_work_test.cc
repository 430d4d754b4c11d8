/*
 * Exercises RunInParallel at the call boundary: the parts count their own runs in atomics, and
 * helper threads report their signal mask. The totals lie on both sides of kWorthThreads, so the
 * same expectations hold for the sequential path and the threaded one.
 */
#include "platform/parallel_work.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>

#include <atomic>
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

}  // namespace
}  // namespace platform
