#include "persistence/heap_reserve.h"

namespace persistence {

void HeapReserve::Reserve(uint16_t size, uint16_t max_block) {
  reserved_total_ += size;
  if (max_block > largest_block_) largest_block_ = max_block;
  // The host gives no separate figure for the largest free block: what it can still hand out
  // counts for both.
  const int64_t available = memory_->AvailableBytes();
  if (available >= reserved_total_ && available >= largest_block_) return;
  console_->WriteLine("\afataler Fehler: Speichermangel bei Heapreservierung");
  platform::WaitForEnter(*console_);
}

void HeapReserve::Release(uint16_t size) {
  if (size <= reserved_total_) reserved_total_ -= size;
}

}  // namespace persistence
