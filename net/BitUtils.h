// Bit tricks the memory pool is built with.
#pragma once

#include <cstdint>

#include "net/Singleton.h"

class CBitUtils : public Singleton<CBitUtils> {
 public:
  // Index of the single set bit of a power of two (1 -> 0, 512 -> 9);
  // -1 for 0 and for any value with more than one bit set.
  int PowerOfTwoIndex(uint32_t value) const;

  static bool IsPowerOfTwo(uint32_t value) { return value != 0 && (value & (value - 1)) == 0; }
};
