/*
 * Easing curves that turn linear progress from 0 to 1 into eased progress, holding no state
 * between calls. For positive rates they run from 0 to 1, apart from float rounding, though the
 * elastic and back curves leave that range on the way. Several curves are mirrored from a partner
 * by 1 - f(1 - t), and the in-out forms squeeze an in and an out half together at 0.5.
 */
#include "engine/actions/SGTweenFunctions.h"

#include <cmath>

namespace stage2d {
namespace tween {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kDefaultPeriod = 0.3f;
constexpr float kBackOvershoot = 1.70158f;

// 2^(10(t-1)) alone starts at 1/1024 and ends at 1; rescaled so that both ends are exact.
float exponentialRamp(float t) {
  const float floor = std::pow(2.0f, -10.0f);
  return (std::pow(2.0f, 10.0f * (t - 1.0f)) - floor) / (1.0f - floor);
}

// Replaces a zero or negative period, which the elastic curves could not divide by.
float periodOr(float period, float fallback) { return period > 0 ? period : fallback; }

}  // namespace

float easeIn(float t, float rate) { return std::pow(t, rate); }

// The inverse of easeIn, not its mirror image: rate 2 takes 0.25 to 0.5. The rate must not be 0.
float easeOut(float t, float rate) { return std::pow(t, 1.0f / rate); }

// With rate 2, 0.25 gives 0.125 and 0.75 gives 0.875.
float easeInOut(float t, float rate) {
  t *= 2;
  if (t < 1) return 0.5f * std::pow(t, rate);
  return 1.0f - 0.5f * std::pow(2.0f - t, rate);
}

float exponentialIn(float t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  return exponentialRamp(t);
}

float exponentialOut(float t) { return 1.0f - exponentialIn(1.0f - t); }

float exponentialInOut(float t) {
  if (t < 0.5f) return 0.5f * exponentialIn(2 * t);
  return 0.5f + 0.5f * exponentialOut(2 * t - 1);
}

float sineIn(float t) { return 1.0f - std::cos(t * kPi / 2); }

float sineOut(float t) { return std::sin(t * kPi / 2); }

float sineInOut(float t) { return -0.5f * (std::cos(kPi * t) - 1.0f); }

float elasticIn(float t, float period) {
  if (t <= 0 || t >= 1) return t <= 0 ? 0.0f : 1.0f;
  period = periodOr(period, kDefaultPeriod);
  // A quarter-period shift puts the sine at -1 when the shifted t is 0, so the curve meets 1 at
  // the end.
  const float s = period / 4;
  t -= 1;
  return -std::pow(2.0f, 10 * t) * std::sin((t - s) * kPi * 2 / period);
}

float elasticOut(float t, float period) {
  if (t <= 0 || t >= 1) return t <= 0 ? 0.0f : 1.0f;
  period = periodOr(period, kDefaultPeriod);
  const float s = period / 4;
  return std::pow(2.0f, -10 * t) * std::sin((t - s) * kPi * 2 / period) + 1;
}

float elasticInOut(float t, float period) {
  if (t <= 0 || t >= 1) return t <= 0 ? 0.0f : 1.0f;
  period = periodOr(period, kDefaultPeriod * 1.5f);
  const float s = period / 4;
  // Progress now runs from -1 to 1, and both branches give 0.5 at the middle.
  t = t * 2 - 1;
  if (t < 0) return -0.5f * std::pow(2.0f, 10 * t) * std::sin((t - s) * kPi * 2 / period);
  return std::pow(2.0f, -10 * t) * std::sin((t - s) * kPi * 2 / period) * 0.5f + 1;
}

// Four parabolas of equal steepness that meet at height 1. The added constants are the low points
// of the later arcs, 1 - 1/4, 1 - 1/16 and 1 - 1/64; for example, t = 1.5 / 2.75 gives 0.75.
float bounceTime(float t) {
  if (t < 1 / 2.75f) return 7.5625f * t * t;
  if (t < 2 / 2.75f) {
    t -= 1.5f / 2.75f;
    return 7.5625f * t * t + 0.75f;
  }
  if (t < 2.5f / 2.75f) {
    t -= 2.25f / 2.75f;
    return 7.5625f * t * t + 0.9375f;
  }
  t -= 2.625f / 2.75f;
  return 7.5625f * t * t + 0.984375f;
}

float bounceIn(float t) { return 1.0f - bounceTime(1.0f - t); }

float bounceOut(float t) { return bounceTime(t); }

float bounceInOut(float t) {
  if (t < 0.5f) return (1.0f - bounceTime(1.0f - 2 * t)) * 0.5f;
  return bounceTime(2 * t - 1) * 0.5f + 0.5f;
}

float backIn(float t) {
  const float o = kBackOvershoot;
  // Negative until t reaches o / (o + 1), about 0.63, which makes the pull back before the move.
  return t * t * ((o + 1) * t - o);
}

float backOut(float t) {
  const float o = kBackOvershoot;
  t -= 1;
  return t * t * ((o + 1) * t + o) + 1;
}

float backInOut(float t) {
  const float o = kBackOvershoot * 1.525f;
  t *= 2;
  if (t < 1) return t * t * ((o + 1) * t - o) / 2;
  t -= 2;
  return t * t * ((o + 1) * t + o) / 2 + 1;
}

}  // namespace tween
}  // namespace stage2d
