// The easing curves as functions: their ends, known values inside, and the
// symmetries that make "in", "out" and "in-out" mirror each other.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/actions/SGTweenFunctions.h"

namespace stage2d {
namespace {

using Curve = std::function<float(float)>;

// The name is there for the failure message, since a std::function cannot say which curve it
// holds.
struct NamedCurve {
  const char* name;
  Curve f;
};

// Curves with a second parameter are bound to a fixed one in a lambda, so that each entry takes t
// alone. A curve added here gets only the end-point test; the mirror and symmetry tests keep lists
// of their own.
const NamedCurve kAllCurves[] = {
    {"easeIn", [](float t) { return tween::easeIn(t, 2.5f); }},
    {"easeOut", [](float t) { return tween::easeOut(t, 2.5f); }},
    {"easeInOut", [](float t) { return tween::easeInOut(t, 2.5f); }},
    {"exponentialIn", tween::exponentialIn},
    {"exponentialOut", tween::exponentialOut},
    {"exponentialInOut", tween::exponentialInOut},
    {"sineIn", tween::sineIn},
    {"sineOut", tween::sineOut},
    {"sineInOut", tween::sineInOut},
    {"elasticIn", [](float t) { return tween::elasticIn(t, 0.3f); }},
    {"elasticOut", [](float t) { return tween::elasticOut(t, 0.3f); }},
    {"elasticInOut", [](float t) { return tween::elasticInOut(t, 0.3f); }},
    {"bounceIn", tween::bounceIn},
    {"bounceOut", tween::bounceOut},
    {"bounceInOut", tween::bounceInOut},
    {"backIn", tween::backIn},
    {"backOut", tween::backOut},
    {"backInOut", tween::backInOut},
};

// The tolerance is tight enough to catch a bare 2^(10(t - 1)), which is 1/1024 at t = 0, about a
// thousand times the 1e-6 allowed.
TEST(ActionCurves, EveryCurveStartsAtZeroAndEndsAtOne) {
  for (const auto& c : kAllCurves) {
    EXPECT_NEAR(c.f(0), 0.0f, 1e-6f) << c.name;
    EXPECT_NEAR(c.f(1), 1.0f, 1e-6f) << c.name;
  }
}

// The expected values are worked out by hand from the formulas. easeOut takes the reciprocal
// power, 0.25^(1/2) = 0.5, and easeInOut joins two half-size curves: 0.5 * 0.5^2 = 0.125 at a
// quarter, 1 - 0.125 = 0.875 at three quarters. exponentialIn is shifted and rescaled to start at
// 0, giving 31/1023 at the middle.
TEST(ActionCurves, KnownValues) {
  const float sqrtHalf = std::sqrt(0.5f);
  struct {
    const char* name;
    float value, expected;
  } cases[] = {
      {"easeIn(.5, 2)", tween::easeIn(0.5f, 2), 0.25f},
      {"easeOut(.25, 2)", tween::easeOut(0.25f, 2), 0.5f},
      {"easeInOut(.25, 2)", tween::easeInOut(0.25f, 2), 0.125f},
      {"easeInOut(.75, 2)", tween::easeInOut(0.75f, 2), 0.875f},
      {"exponentialIn(.5)", tween::exponentialIn(0.5f), (1.0f / 32 - 1.0f / 1024) / (1 - 1.0f / 1024)},
      {"exponentialInOut(.5)", tween::exponentialInOut(0.5f), 0.5f},
      {"sineIn(.5)", tween::sineIn(0.5f), 1 - sqrtHalf},
      {"sineOut(.5)", tween::sineOut(0.5f), sqrtHalf},
      {"sineInOut(.5)", tween::sineInOut(0.5f), 0.5f},
      // Past the first peak: 2^-5 overshoot.
      {"elasticOut(.5, .3)", tween::elasticOut(0.5f, 0.3f), 1 + 1.0f / 32 * 0.5f},
      {"elasticOut period 0 takes .3", tween::elasticOut(0.5f, 0), tween::elasticOut(0.5f, 0.3f)},
      // The ball's first landing, then the second bounce's top.
      {"bounceTime(1/2.75)", tween::bounceTime(1 / 2.75f), 1.0f},
      {"bounceTime(1.5/2.75)", tween::bounceTime(1.5f / 2.75f), 0.75f},
      {"bounceTime(.5)", tween::bounceTime(0.5f), 0.765625f},
      {"backIn(.5) dips below 0", tween::backIn(0.5f), 0.25f * (2.70158f * 0.5f - 1.70158f)},
      {"backOut(.5) overshoots", tween::backOut(0.5f), 1 - 0.25f * (2.70158f * 0.5f - 1.70158f)},
  };
  for (const auto& c : cases) EXPECT_NEAR(c.value, c.expected, 1e-5f) << c.name;
}

// out(t) = 1 - in(1 - t): an "out" curve is its "in" curve run backwards.
TEST(ActionCurves, OutMirrorsIn) {
  // easeIn and easeOut are absent because they are inverse functions, not mirrors: with rate 2,
  // easeOut(0.25) is 0.5, but 1 - easeIn(0.75) is 0.4375.
  const std::pair<Curve, Curve> pairs[] = {
      {tween::exponentialIn, tween::exponentialOut},
      {tween::sineIn, tween::sineOut},
      {tween::bounceIn, tween::bounceOut},
      {tween::backIn, tween::backOut},
      {[](float t) { return tween::elasticIn(t, 0.4f); }, [](float t) { return tween::elasticOut(t, 0.4f); }},
  };
  for (size_t i = 0; i < std::size(pairs); ++i) {
    // Ten samples from 0.05 to about 0.95; the ends are left to the end-point test. The index i in
    // the message is the pair's place in the list above.
    for (float t = 0.05f; t < 1; t += 0.1f) EXPECT_NEAR(pairs[i].second(t), 1 - pairs[i].first(1 - t), 1e-5f) << i << " at " << t;
  }
}

// In-out curves are point-symmetric about (0.5, 0.5).
TEST(ActionCurves, InOutIsSymmetric) {
  const Curve inOut[] = {
      [](float t) { return tween::easeInOut(t, 3); }, tween::exponentialInOut, tween::sineInOut,
      [](float t) { return tween::elasticInOut(t, 0.45f); }, tween::bounceInOut, tween::backInOut,
  };
  for (size_t i = 0; i < std::size(inOut); ++i) {
    // Sampling the first half is enough, as each check also evaluates the curve at 1 - t. With
    // rate 3, easeInOut(0.25) is 0.0625, so easeInOut(0.75) must be 0.9375.
    for (float t = 0.05f; t < 0.5f; t += 0.1f) EXPECT_NEAR(inOut[i](1 - t), 1 - inOut[i](t), 1e-5f) << i << " at " << t;
  }
}

TEST(ActionCurves, ExponentialIsContinuousAtBothEnds) {
  EXPECT_LT(tween::exponentialIn(0.001f), 1e-3f);
  // The rescaled curve is only about 7e-6 here, so the sign is a sharp check: subtracting 0.001
  // instead of 1/1024 would already make it negative.
  EXPECT_GT(tween::exponentialIn(0.001f), 0.0f);
  EXPECT_GT(tween::exponentialOut(0.999f), 1 - 1e-3f);
}

}  // namespace
}  // namespace stage2d
