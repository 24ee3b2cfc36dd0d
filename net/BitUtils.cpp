#include "net/BitUtils.h"

namespace {

// De Bruijn sequence 0x077CB531: multiplying a power of two by it puts a
// distinct 5-bit pattern in the top bits, which this table maps to the index.
const int kDeBruijnIndex[32] = {
    0,  1,  28, 2,  29, 14, 24, 3,  30, 22, 20, 15, 25, 17, 4,  8,
    31, 27, 13, 23, 21, 19, 16, 7,  26, 12, 18, 6,  11, 5,  10, 9,
};

}  // namespace

int CBitUtils::PowerOfTwoIndex(uint32_t value) const {
  if (!IsPowerOfTwo(value)) return -1;
  return kDeBruijnIndex[static_cast<uint32_t>(value * 0x077CB531u) >> 27];
}
