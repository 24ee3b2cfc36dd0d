// Numbers stored least significant byte first, as the engine's own file
// formats (and the texture containers it reads) keep them, read from bytes
// that need not be aligned, on a processor of either byte order.
#pragma once

#include <cstdint>
#include <cstring>

namespace stage2d {

inline uint32_t loadLE32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

inline double loadLEDouble(const unsigned char* p) {
  uint64_t bits;
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  std::memcpy(&bits, p, sizeof bits);
#else
  bits = 0;
  for (int i = 7; i >= 0; --i) bits = bits << 8 | p[i];
#endif
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

}  // namespace stage2d
