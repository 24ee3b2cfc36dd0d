// The key the texture-container fuzzer opens with, and its seeds are sealed with.
// A fuzzing key of its own: the seeds stay valid whatever key the app is built with.
#pragma once

#include <cstdint>

namespace fuzzkey {

constexpr uint32_t kTextureKey[4] = {0x1b2d3f41, 0x5a6c7e80, 0x92a4b6c8, 0xdaecfe10};

}  // namespace fuzzkey
