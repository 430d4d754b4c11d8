// Memory for the large tables (a million customer records take 175 MB): taken straight from the
// system in whole blocks of kLargeBlock bytes, aligned to them, in ordinary pages (see
// AllocateLarge for why not huge ones), so that a table can grow by moving its pages and give
// them back at once. Smaller requests stay with the ordinary allocator (LargeTableAllocator).
#ifndef FRISTWARTE_PLATFORM_LARGE_MEMORY_H_
#define FRISTWARTE_PLATFORM_LARGE_MEMORY_H_

#include <cstddef>
#include <memory>
#include <new>

namespace platform {

inline constexpr size_t kLargeBlock = size_t{2} << 20;

// Zeroed memory of at least bytes bytes, aligned to kLargeBlock; nullptr when the system has
// none. REQUIRES: bytes > 0.
void* AllocateLarge(size_t bytes);
// Gives back what AllocateLarge gave for the same bytes.
void FreeLarge(void* memory, size_t bytes);

// Memory of at least new_bytes bytes from AllocateLarge that begins with the first old_bytes of
// memory, which AllocateLarge gave for old_bytes and which is given back. The pages are moved
// over, not copied: growing a table of hundreds of megabytes costs a fraction of a millisecond
// and never holds the table twice. The bytes after old_bytes are zero. nullptr when the system
// has no memory, and memory then stays as it was. REQUIRES: old_bytes > 0, new_bytes >=
// old_bytes.
void* GrowLarge(void* memory, size_t old_bytes, size_t new_bytes);

// Makes the pages of [memory, memory + bytes), inside memory from AllocateLarge, present and
// writable before they are written, on several threads for a large range (parts of it at the
// same time: the system's work for a new page is most of what filling fresh memory costs, and
// it runs side by side on different processors). The contents are unchanged. Without the
// system's support nothing happens, and the pages come when they are first written, as always.
void PrefaultLarge(void* memory, size_t bytes);

// An allocator for std::vector that takes requests of kLargeBlock bytes or more from
// AllocateLarge and the rest from std::allocator. Like std::allocator it throws std::bad_alloc
// when no memory is left.
template <typename T>
class LargeTableAllocator {
 public:
  using value_type = T;

  LargeTableAllocator() = default;
  template <typename U>
  LargeTableAllocator(const LargeTableAllocator<U>&) {}  // NOLINT: rebinding is implicit

  T* allocate(size_t n) {
    if (n > static_cast<size_t>(-1) / sizeof(T)) throw std::bad_alloc();
    const size_t bytes = n * sizeof(T);
    if (bytes < kLargeBlock) return std::allocator<T>().allocate(n);
    void* memory = AllocateLarge(bytes);
    if (memory == nullptr) throw std::bad_alloc();
    return static_cast<T*>(memory);
  }
  void deallocate(T* p, size_t n) {
    const size_t bytes = n * sizeof(T);
    if (bytes < kLargeBlock) {
      std::allocator<T>().deallocate(p, n);
    } else {
      FreeLarge(p, bytes);
    }
  }

  template <typename U>
  friend bool operator==(const LargeTableAllocator&, const LargeTableAllocator<U>&) {
    return true;
  }
};

}  // namespace platform

#endif  // FRISTWARTE_PLATFORM_LARGE_MEMORY_H_
