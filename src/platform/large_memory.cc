#include "platform/large_memory.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <mutex>

#include "platform/parallel_work.h"

namespace platform {
namespace {

size_t RoundedUp(size_t bytes) { return (bytes + kLargeBlock - 1) / kLargeBlock * kLargeBlock; }

constexpr uintptr_t kPage = 4096;
// Each thread that prefaults takes at least this much; more than four threads at once wait on
// each other in the system more than they gain (175 MB: 79 ms on one, 46 on two, 38 on four,
// 54 on eight).
constexpr size_t kPrefaultShare = size_t{16} << 20;
constexpr int kPrefaultThreads = 4;

// The last block given back, up to kSpareLimit bytes, stays with the process for the next
// request it can serve: a load that sorts gives back its sort keys just before the next file's
// table asks for about as much, and memory the process has written already costs a fraction of
// what new pages cost. A request it cannot serve gives it back first, so that the spare never
// adds to the memory the process held before; larger blocks (a whole table) go back at once.
constexpr size_t kSpareLimit = size_t{64} << 20;
std::mutex g_spare_mutex;
void* g_spare = nullptr;
size_t g_spare_size = 0;

// The spare block when it holds at least size bytes, its tail beyond them given back; nullptr
// otherwise, the spare then given back.
void* TakeSpare(size_t size) {
  std::lock_guard<std::mutex> lock(g_spare_mutex);
  void* spare = g_spare;
  const size_t spare_size = g_spare_size;
  g_spare = nullptr;
  g_spare_size = 0;
  if (spare == nullptr) return nullptr;
  if (spare_size < size) {
    ::munmap(spare, spare_size);
    return nullptr;
  }
  if (spare_size > size) ::munmap(static_cast<char*>(spare) + size, spare_size - size);
  return spare;
}

}  // namespace

void* AllocateLarge(size_t bytes) {
  const size_t size = RoundedUp(bytes);
  if (void* spare = TakeSpare(size)) {
    std::memset(spare, 0, size);
    return spare;
  }
  // One block more than needed, so that an aligned start lies inside; the ends are given back.
  const size_t mapped = size + kLargeBlock;
  void* area = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (area == MAP_FAILED) return nullptr;
  const uintptr_t start = reinterpret_cast<uintptr_t>(area);
  const uintptr_t aligned = (start + kLargeBlock - 1) / kLargeBlock * kLargeBlock;
  if (aligned > start) ::munmap(area, aligned - start);
  const uintptr_t end = start + mapped;
  if (end > aligned + size) ::munmap(reinterpret_cast<void*>(aligned + size), end - aligned - size);
  void* memory = reinterpret_cast<void*>(aligned);
  // Ordinary pages, not huge ones: a table is written once as a file is read into it, and a
  // huge page that is new to the process costs far more than the faults it saves wherever the
  // system hands its free huge pages back to a host between runs (a virtual machine's memory):
  // 175 MB took 320 to 390 ms in huge pages against 76 ms in ordinary ones, idle before or not.
#ifdef MADV_NOHUGEPAGE
  ::madvise(memory, size, MADV_NOHUGEPAGE);
#endif
  return memory;
}

void* GrowLarge(void* memory, size_t old_bytes, size_t new_bytes) {
  const size_t old_size = RoundedUp(old_bytes);
  const size_t new_size = RoundedUp(new_bytes);
  if (new_size == old_size) return memory;
  // A new aligned area first, then the old pages moved onto its beginning: the area stays
  // aligned for huge pages, which a move to wherever the system likes would not keep.
  void* area = AllocateLarge(new_bytes);
  if (area == nullptr) return nullptr;
  void* moved = ::mremap(memory, old_size, old_size, MREMAP_MAYMOVE | MREMAP_FIXED, area);
  if (moved == MAP_FAILED) {
    FreeLarge(area, new_bytes);
    return nullptr;
  }
  return moved;
}

void PrefaultLarge(void* memory, size_t bytes) {
#ifdef MADV_POPULATE_WRITE
  const uintptr_t begin = reinterpret_cast<uintptr_t>(memory) / kPage * kPage;
  const uintptr_t end = (reinterpret_cast<uintptr_t>(memory) + bytes + kPage - 1) / kPage * kPage;
  if (end <= begin) return;
  const size_t span = end - begin;
  const int parts =
      static_cast<int>(std::clamp<size_t>(span / kPrefaultShare, 1, kPrefaultThreads));
  const uintptr_t share = (span / static_cast<size_t>(parts) + kPage - 1) / kPage * kPage;
  // The measure of the work is in the shares that are worth a thread each.
  RunInParallel(parts, static_cast<size_t>(parts) * kWorthThreads, [&](int part) {
    const uintptr_t from = begin + static_cast<uintptr_t>(part) * share;
    const uintptr_t to = std::min(end, from + share);
    // A refusal (an older system, no memory) leaves the pages to come when they are written.
    if (from < to) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
  });
#else
  (void)memory;
  (void)bytes;
#endif
}

void FreeLarge(void* memory, size_t bytes) {
  if (memory == nullptr) return;
  const size_t size = RoundedUp(bytes);
  void* given_back = memory;
  size_t given_back_size = size;
  if (size <= kSpareLimit) {
    std::lock_guard<std::mutex> lock(g_spare_mutex);
    std::swap(given_back, g_spare);
    std::swap(given_back_size, g_spare_size);
  }
  if (given_back != nullptr) ::munmap(given_back, given_back_size);
}

}  // namespace platform
