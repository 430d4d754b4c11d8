#include "platform/large_memory.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>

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

}  // namespace

void* AllocateLarge(size_t bytes) {
  const size_t size = RoundedUp(bytes);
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
  // Giving pages back costs the system about as much as making them: a large block is emptied
  // in parts side by side first (175 MB: 17 ms on one processor, 11 on two), then unmapped.
  const int parts =
      static_cast<int>(std::clamp<size_t>(size / kPrefaultShare, 1, kPrefaultThreads));
  if (parts > 1) {
    const size_t share = (size / static_cast<size_t>(parts) + kPage - 1) / kPage * kPage;
    RunInParallel(parts, static_cast<size_t>(parts) * kWorthThreads, [&](int part) {
      const size_t from = std::min(size, static_cast<size_t>(part) * share);
      const size_t to = std::min(size, from + share);
      if (from < to) ::madvise(static_cast<char*>(memory) + from, to - from, MADV_DONTNEED);
    });
  }
  ::munmap(memory, size);
}

}  // namespace platform
