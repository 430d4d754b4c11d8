#include "persistence/heap_reserve.h"

#include "platform/console.h"

namespace persistence {
namespace {

constexpr int32_t kInitialTotal = 2048;
constexpr int32_t kInitialLargest = 2;

int32_t g_reserved_total = kInitialTotal;
int32_t g_largest_block = kInitialLargest;

}  // namespace

void Reserve(platform::MemoryInfo& memory, uint16_t size, uint16_t max_block) {
  g_reserved_total += size;
  if (max_block > g_largest_block) g_largest_block = max_block;
  // The host gives no separate figure for the largest free block: what it can still hand out
  // counts for both.
  const int64_t available = memory.AvailableBytes();
  if (available >= g_reserved_total && available >= g_largest_block) return;
  platform::TheConsole().WriteLine("\afataler Fehler: Speichermangel bei Heapreservierung");
  platform::WaitForEnter();
}

void Release(uint16_t size) {
  if (size <= g_reserved_total) g_reserved_total -= size;
}

int32_t ReservedTotal() { return g_reserved_total; }
int32_t LargestBlock() { return g_largest_block; }

void ResetHeapReserve() {
  g_reserved_total = kInitialTotal;
  g_largest_block = kInitialLargest;
}

}  // namespace persistence
