// Little-endian integers inside byte images: every number the program stores in a file is one.
#ifndef FRISTWARTE_DIVERS_LITTLE_ENDIAN_H_
#define FRISTWARTE_DIVERS_LITTLE_ENDIAN_H_

#include <cstdint>

namespace divers {

// Put together from single bytes, so p needs no alignment and the host's byte order does not
// matter: 34 12 gives 0x1234.
inline uint16_t GetU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline int32_t GetI32(const uint8_t* p) {
  // Widened to unsigned first, because a byte of 0x80 or more shifted by 24 would not fit a signed
  // int.
  return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                              (static_cast<uint32_t>(p[2]) << 16) |
                              (static_cast<uint32_t>(p[3]) << 24));
}
inline void PutU16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
inline void PutI32(uint8_t* p, int32_t value) {
  // The unsigned copy keeps the bit pattern, so -2 is stored as FE FF FF FF.
  const auto v = static_cast<uint32_t>(value);
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v >> 16);
  p[3] = static_cast<uint8_t>(v >> 24);
}

}  // namespace divers

#endif  // FRISTWARTE_DIVERS_LITTLE_ENDIAN_H_
