#include "platform/parallel_work.h"

#include <pthread.h>
#include <sched.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

namespace platform {

int WorkerCount() {
  // The processors the process may use, not those the system has online: the first can be
  // far fewer.
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  int cores = 0;
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
    cores = CPU_COUNT(&allowed);
  } else {
    cores = static_cast<int>(std::thread::hardware_concurrency());
  }
  return std::clamp(cores, 1, kMaxWorkers);
}

void RunInParallel(int parts, size_t total, const std::function<void(int)>& work) {
  if (parts <= 0) return;
  std::vector<std::exception_ptr> failures(static_cast<size_t>(parts));
  std::atomic<int> next{0};
  auto take_parts = [&] {
    for (int part = next++; part < parts; part = next++) {
      try {
        work(part);
      } catch (...) {
        failures[static_cast<size_t>(part)] = std::current_exception();
      }
    }
  };
  const size_t worth = total / kWorthThreads;
  const int workers = static_cast<int>(
      std::min<size_t>({static_cast<size_t>(parts), static_cast<size_t>(WorkerCount()), worth}));
  const int helpers = std::max(workers, 1) - 1;
  std::vector<std::thread> threads;
  threads.reserve(static_cast<size_t>(helpers));
  for (int i = 0; i < helpers; ++i) {
    std::thread helper = StartHelperThread(take_parts);
    // Fewer threads (none at worst) take the same parts.
    if (!helper.joinable()) break;
    threads.push_back(std::move(helper));
  }
  take_parts();
  for (std::thread& t : threads) t.join();
  for (const std::exception_ptr& failure : failures) {
    if (failure) std::rethrow_exception(failure);
  }
}

std::thread StartHelperThread(std::function<void()> work) {
  // The program's signal handling sees signals on the thread it always ran on.
  sigset_t all;
  sigset_t before;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &before);
  std::thread thread;
  try {
    thread = std::thread(std::move(work));
  } catch (const std::exception&) {
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  return thread;
}

}  // namespace platform
