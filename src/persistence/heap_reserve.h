// Unit _Heap: a running reservation of memory. An object that will allocate bit by bit declares
// at its start how much it needs at most and its largest single allocation, and the user is told
// at once on the console when the memory left cannot hold that. The start-up keeps one for the
// run; the settings file is its user.
#ifndef FRISTWARTE_PERSISTENCE_HEAP_RESERVE_H_
#define FRISTWARTE_PERSISTENCE_HEAP_RESERVE_H_

#include <cstdint>

#include "platform/console.h"
#include "platform/free_memory.h"

namespace persistence {

class HeapReserve {
 public:
  // memory tells what the system leaves the process, console takes the warning; neither is
  // owned.
  HeapReserve(platform::MemoryInfo& memory, platform::Console& console)
      : memory_(&memory), console_(&console) {}
  HeapReserve(const HeapReserve&) = delete;
  HeapReserve& operator=(const HeapReserve&) = delete;

  // Adds a reservation. When the memory the system leaves the process is less than the
  // reserved total or than the largest announced block, it writes BEL "fataler Fehler:
  // Speichermangel bei Heapreservierung" and waits for Enter; the reservation stays counted
  // either way.
  void Reserve(uint16_t size, uint16_t max_block);
  // Gives a reservation back; more than is reserved changes nothing.
  void Release(uint16_t size);

  // The sum of the sizes reserved and not released; 2048 at the start.
  int32_t reserved_total() const { return reserved_total_; }
  // The largest block any reservation announced; 2 at the start, never lowered.
  int32_t largest_block() const { return largest_block_; }

 private:
  platform::MemoryInfo* memory_;
  platform::Console* console_;
  int32_t reserved_total_ = 2048;
  int32_t largest_block_ = 2;
};

}  // namespace persistence

#endif  // FRISTWARTE_PERSISTENCE_HEAP_RESERVE_H_
