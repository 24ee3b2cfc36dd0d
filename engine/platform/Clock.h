// The engine's one clock. In real mode it follows the machine's clocks; in manual
// mode (fixed time step, tests) time moves only through advance(), and the
// wall-clock timestamp moves with it, so timing behaviour is deterministic.
#pragma once

#include <cstdint>

namespace stage2d {

class Clock {
 public:
  static double seconds();            // monotonic seconds since the clock started
  static int64_t timestampMs();       // wall-clock milliseconds since 1970
  static void setManual(bool manual); // switch modes; time carries on from where it is
  static bool isManual();
  static void advance(double dt);     // manual mode only: move time forward by dt seconds
};

}  // namespace stage2d
