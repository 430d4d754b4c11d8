// Memory whose contents a long pass has used up: the whole pages of it go back to the system at
// once, while the block they belong to stays allocated until its owner frees it. A conversion
// from a large buffer into a new one so needs about the room of one of them, not of both.
#ifndef FRISTWARTE_PLATFORM_SPENT_MEMORY_H_
#define FRISTWARTE_PLATFORM_SPENT_MEMORY_H_

#include <cstddef>

namespace platform {

// Gives the whole pages within [begin, begin + bytes) back to the system; reading them again
// gives zero bytes. REQUIRES: the range lies in one block of the program's heap or of
// AllocateLarge, which nothing reads as data afterwards.
void ReleaseSpentPages(char* begin, size_t bytes);

}  // namespace platform

#endif  // FRISTWARTE_PLATFORM_SPENT_MEMORY_H_
