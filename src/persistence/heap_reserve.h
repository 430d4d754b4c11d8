// Unit _Heap: a running reservation of memory. An object that will allocate bit by bit declares
// at its start how much it needs at most and its largest single allocation, and the user is told
// at once on the console when the memory left cannot hold that. The settings file is its user.
#ifndef FRISTWARTE_PERSISTENCE_HEAP_RESERVE_H_
#define FRISTWARTE_PERSISTENCE_HEAP_RESERVE_H_

#include <cstdint>

#include "platform/free_memory.h"

namespace persistence {

// Adds a reservation. When the memory the system leaves the process is less than the reserved
// total or than the largest announced block (as memory tells), it writes BEL "fataler Fehler:
// Speichermangel bei Heapreservierung" and waits for Enter; the reservation stays counted either
// way.
void Reserve(platform::MemoryInfo& memory, uint16_t size, uint16_t max_block);
// Gives a reservation back; more than is reserved changes nothing.
void Release(uint16_t size);

// The sum of the sizes reserved and not released; 2048 at the start.
int32_t ReservedTotal();
// The largest block any reservation announced; 2 at the start, never lowered.
int32_t LargestBlock();

// For tests: back to the values at the start of a run.
void ResetHeapReserve();

}  // namespace persistence

#endif  // FRISTWARTE_PERSISTENCE_HEAP_RESERVE_H_
