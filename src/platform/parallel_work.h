// Work on the large tables shared out over the processor's cores: a load of a customer file out
// of order builds its sort keys, sorts them and moves its records in parts that do not overlap,
// each part on whichever thread is free. The results do not depend on how many threads there are.
#ifndef FRISTWARTE_PLATFORM_PARALLEL_WORK_H_
#define FRISTWARTE_PLATFORM_PARALLEL_WORK_H_

#include <cstddef>
#include <functional>
#include <thread>

namespace platform {

// How many threads large work uses: the processors this process may run on (which a start
// under taskset or in a container limits), at most kMaxWorkers. More threads than processors
// would only take turns on them.
inline constexpr int kMaxWorkers = 8;
int WorkerCount();

// Runs work(part) for every part in [0, parts) and returns when all are done. With more than
// one part and a total of at least kWorthThreads (the caller's measure of the work, such as
// records) the parts run on up to WorkerCount() threads, the calling one among them, and on no
// more threads than the total has kWorthThreads for each (a thread costs more to start than
// a smaller share of the work saves); otherwise,
// or when no thread can be started, one after another on the calling thread. The parts must
// touch disjoint data. Signals stay with the calling thread. An exception thrown by a part
// comes out of this call once all threads are back (the first one by part, when several throw).
inline constexpr size_t kWorthThreads = 32768;
void RunInParallel(int parts, size_t total, const std::function<void(int)>& work);

// A thread that runs work beside the calling one, started with every signal blocked, so that
// signals stay with the calling thread; a thread that is not joinable when none can be started.
std::thread StartHelperThread(std::function<void()> work);

}  // namespace platform

#endif  // FRISTWARTE_PLATFORM_PARALLEL_WORK_H_
