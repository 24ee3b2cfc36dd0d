// Wall-clock time for the networking code, through the engine's one clock so
// that tests can steer it (manual mode moves it with Clock::advance).
#pragma once

#include <cstdint>

#include "engine/platform/Clock.h"

class CTimeUtils {
 public:
  // Milliseconds since 1970 (seconds * 1000 + microseconds / 1000).
  static int64_t GetTimestamp() { return stage2d::Clock::timestampMs(); }
};
