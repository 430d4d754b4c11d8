#include "platform/large_memory.h"

#include <sys/mman.h>

#include <cstdint>

namespace platform {
namespace {

size_t RoundedUp(size_t bytes) { return (bytes + kLargeBlock - 1) / kLargeBlock * kLargeBlock; }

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
  // Without huge pages the memory works all the same.
#ifdef MADV_HUGEPAGE
  ::madvise(memory, size, MADV_HUGEPAGE);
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

void FreeLarge(void* memory, size_t bytes) {
  if (memory != nullptr) ::munmap(memory, RoundedUp(bytes));
}

}  // namespace platform
