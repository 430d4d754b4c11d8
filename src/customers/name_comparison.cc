/*
 * Orders stored names by comparison form, stopping at the first form byte that differs; nothing is
 * allocated or changed.
 */
#include "customers/name_comparison.h"

#include <bit>
#include <cstring>

namespace customers {

int CompareStoredNames(const uint8_t* a, const uint8_t* b) {
  const int na = StoredNameLength(a);
  const int nb = StoredNameLength(b);
  const uint8_t* pa = a + 1;
  const uint8_t* pb = b + 1;
  const int common = std::min(na, nb);
  int p = 0;
  for (; p + 8 <= common; p += 8) {
    uint64_t x;
    uint64_t y;
    std::memcpy(&x, pa + p, 8);
    std::memcpy(&y, pb + p, 8);
    if (x != y) {
      // The lowest differing bit lies in the first differing byte in little-endian order: bit 17
      // gives 17 / 8 = 2 equal bytes to pass.
      p += std::countr_zero(x ^ y) / 8;
      break;
    }
  }
  while (p < common && pa[p] == pb[p]) ++p;
  FormCursor x(pa + p, pa + na);
  FormCursor y(pb + p, pb + nb);
  for (;;) {
    const int cx = x.Next();
    const int cy = y.Next();
    if (cx != cy) return cx - cy;
    if (cx < 0) return 0;
  }
}

int CompareStoredName(const uint8_t* stored, std::string_view form) {
  FormCursor x(stored + 1, stored + 1 + StoredNameLength(stored));
  for (const char f : form) {
    const int cx = x.Next();
    const int cy = static_cast<uint8_t>(f);
    if (cx != cy) return cx - cy;
  }
  // Left-over stored bytes that the form drops still count as equal; one that gives a form byte
  // makes the stored name longer, so it sorts after.
  return x.Next() < 0 ? 0 : 1;
}

}  // namespace customers
