/*
 * Serves elapsed and wall-clock time from one shared state, which each public call locks first.
 * Elapsed time is measured from a start point on the steady clock, or read from a stored count of
 * seconds in manual mode; setManual converts one into the other at a switch.
 */
#include "engine/platform/Clock.h"

#include <chrono>
#include <mutex>

namespace stage2d {
namespace {

using steady = std::chrono::steady_clock;

struct ClockState {
  std::mutex mutex;
  bool manual = false;
  steady::time_point start = steady::now();
  int64_t wallAtStartMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                              std::chrono::system_clock::now().time_since_epoch()).count();
  double manualSeconds = 0.0;  // manual time, in seconds since start
};

ClockState& state() {
  static ClockState s;
  return s;
}

double realSeconds(const ClockState& s) {
  return std::chrono::duration<double>(steady::now() - s.start).count();
}

}  // namespace

double Clock::seconds() {
  ClockState& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.manual ? s.manualSeconds : realSeconds(s);
}

int64_t Clock::timestampMs() {
  ClockState& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (!s.manual) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch()).count();
  }
  // Adding 0.5 rounds to the nearest millisecond: 0.0166 s gives 16.6 + 0.5 = 17.1, cut to 17.
  return s.wallAtStartMs + static_cast<int64_t>(s.manualSeconds * 1000.0 + 0.5);
}

void Clock::setManual(bool manual) {
  ClockState& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  // Without this return, a repeated setManual(true) would overwrite the advanced time with real
  // time.
  if (manual == s.manual) return;
  // Going back to real mode backdates start: 5 manual seconds put it 5 s before now.
  if (manual) s.manualSeconds = realSeconds(s);
  else s.start = steady::now() - std::chrono::duration_cast<steady::duration>(
                     std::chrono::duration<double>(s.manualSeconds));
  s.manual = manual;
}

bool Clock::isManual() {
  ClockState& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.manual;
}

void Clock::advance(double dt) {
  ClockState& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (s.manual && dt > 0) s.manualSeconds += dt;
}

}  // namespace stage2d
