// The game's own actions on real nodes: the shakes against the lrand48 sequence
// worked out here, the progress actions on a progress timer, and the curve at
// uniform speed against lengths and positions computed independently.
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "custom/HVProgressActions.h"
#include "custom/HVUniformBezierBy.h"
#include "custom/SGShake.h"
#include "engine/scene/SGProgressTimer.h"
#include "engine/scene/SGSprite.h"
#include "test_actions_support.h"

namespace stage2d {
namespace {

using testing_support::ActionTest;
using testing_support::kStep;

// The C library's 48-bit generator, written out: what srand48(seed) followed by
// lrand48() calls yields.
class Lrand48 {
 public:
  explicit Lrand48(long seed) : m_x((static_cast<uint64_t>(seed) << 16) + 0x330E) {}
  long next() {
    m_x = (0x5DEECE66DULL * m_x + 0xB) & ((1ULL << 48) - 1);
    return static_cast<long>(m_x >> 17);
  }
  // One shake offset for strength s, scaled by amplitude.
  double offset(double s, double amplitude) { return (next() / 2147483648.0 * 2 * s - s) * amplitude; }

 private:
  uint64_t m_x;
};

SGNode* nodeAt(float x, float y) {
  SGNode* n = SGNode::create();
  n->setPosition(SGPoint(x, y));
  return n;
}

using ShakeTest = ActionTest;

TEST_F(ShakeTest, ShakeFollowsTheGeneratorWithAnAmplitudeThatGrowsAndEndsAtTheStart) {
  SGNode* node = nodeAt(50, 60);
  srand48(7);
  Lrand48 expected(7);
  start(SGShake::createWithStrength(1.0f, 10, 6), node);  // t = 0: offsets drawn, scaled by 0
  expected.next();
  expected.next();
  EXPECT_EQ(node->getPosition(), SGPoint(50, 60));
  for (int i = 1; i < 64; ++i) {
    manager->update(kStep);
    const double t = i * kStep;
    const double dx = expected.offset(10, t), dy = expected.offset(6, t);
    ASSERT_NEAR(node->getPositionX(), 50 + dx, 1e-4) << "step " << i;
    ASSERT_NEAR(node->getPositionY(), 60 + dy, 1e-4) << "step " << i;
    ASSERT_LE(std::fabs(dx), 10 * t);
    ASSERT_LE(std::fabs(dy), 6 * t);
  }
  manager->update(kStep);  // the last step: done, stopped, put back
  EXPECT_EQ(manager->numberOfRunningActionsInTarget(node), 0u);
  EXPECT_EQ(node->getPosition(), SGPoint(50, 60));
}

TEST_F(ShakeTest, FallOffShakeDecaysWithItsOwnElapsedTime) {
  SGNode* node = nodeAt(-5, 5);
  srand48(99);
  Lrand48 expected(99);
  SGFallOffShake* shake = SGFallOffShake::create(0.5f, 8);
  start(shake, node);  // t = 0: the full strength
  EXPECT_NEAR(node->getPositionX(), -5 + expected.offset(8, 1), 1e-4);
  EXPECT_NEAR(node->getPositionY(), 5 + expected.offset(8, 1), 1e-4);
  for (int i = 1; i < 32; ++i) {
    manager->update(kStep);
    const double k = (0.5 - i * kStep) / 0.5;
    ASSERT_NEAR(node->getPositionX(), -5 + expected.offset(8, k), 1e-4) << "step " << i;
    ASSERT_NEAR(node->getPositionY(), 5 + expected.offset(8, k), 1e-4) << "step " << i;
  }
  shake->retain();
  manager->update(kStep);  // elapsed = duration: no offset left, and stopped at the start
  EXPECT_EQ(node->getPosition(), SGPoint(-5, 5));
  EXPECT_TRUE(shake->isDone());
  shake->release();
}

TEST_F(ShakeTest, CopiesShakeAlikeAndReversingIsRefused) {
  SGShake* shake = SGShake::createWithStrength(2.0f, 3, 4);
  SGShake* copy = shake->copy();
  EXPECT_EQ(copy->getDuration(), 2.0f);
  EXPECT_EQ(copy->getStrengthX(), 3);
  EXPECT_EQ(copy->getStrengthY(), 4);
  SGFallOffShake* fallOffCopy = SGFallOffShake::create(1, 1)->copy();  // a copy is the caller's
  EXPECT_NE(dynamic_cast<SGFallOffShake*>(fallOffCopy), nullptr);
  fallOffCopy->release();
  copy->release();
  EXPECT_EQ(shake->reverse(), nullptr);
  shake->stop();  // never started: nothing to put back
}

using ProgressTest = ActionTest;

TEST_F(ProgressTest, ProgressToStartsFromTheTimerAndAFullTimerFromZero) {
  SGProgressTimer* timer = SGProgressTimer::create(SGSprite::create());
  timer->setPercentage(100);
  start(HVProgressTo::create(2.0f, 50), timer);
  EXPECT_FLOAT_EQ(timer->getPercentage(), 0);
  advance(1.0f);
  EXPECT_FLOAT_EQ(timer->getPercentage(), 25);
  advance(1.0f);
  EXPECT_FLOAT_EQ(timer->getPercentage(), 50);

  timer->setPercentage(30);
  start(HVProgressTo::create(1.0f, 50), timer);
  advance(0.5f);
  EXPECT_FLOAT_EQ(timer->getPercentage(), 40);
}

TEST_F(ProgressTest, FromToCountsEitherWayAndItsReverseSwaps) {
  SGProgressTimer* timer = SGProgressTimer::create(SGSprite::create());
  HVProgressFromTo* down = HVProgressFromTo::create(1.0f, 80, 20);
  start(down, timer);
  EXPECT_FLOAT_EQ(timer->getPercentage(), 80);
  advance(0.5f);
  EXPECT_FLOAT_EQ(timer->getPercentage(), 50);
  advance(0.5f);
  EXPECT_FLOAT_EQ(timer->getPercentage(), 20);
  HVProgressFromTo* up = down->reverse();
  ASSERT_NE(up, nullptr);
  start(up, timer);
  EXPECT_FLOAT_EQ(timer->getPercentage(), 20);
  advance(0.75f);
  EXPECT_FLOAT_EQ(timer->getPercentage(), 65);
  HVProgressFromTo* copy = down->copy();
  start(copy, timer);
  EXPECT_FLOAT_EQ(timer->getPercentage(), 80);
  copy->release();
  EXPECT_EQ(HVProgressTo::create(1, 50)->reverse(), nullptr);
}

TEST_F(ProgressTest, OtherTargetsAreLeftAloneAndKeepTheFromValue) {
  SGNode* node = nodeAt(1, 2);
  HVProgressTo* to = HVProgressTo::create(1.0f, 60);
  to->retain();
  start(to, node);
  advance(1.0f);
  EXPECT_EQ(node->getPosition(), SGPoint(1, 2));
  // A timer at 40 sets from; a second run on a plain node keeps it, so it shows on a timer target later.
  SGProgressTimer* timer = SGProgressTimer::create(SGSprite::create());
  timer->setPercentage(40);
  start(to, timer);
  advance(1.0f);
  start(to, node);
  advance(1.0f);
  timer->setPercentage(0);
  to->setTarget(timer);
  to->update(0.5f);
  EXPECT_FLOAT_EQ(timer->getPercentage(), 50);  // from 40 (kept) half way to 60
  to->release();
}

using UniformBezierTest = ActionTest;

// The length of the polyline through many points of the curve, as a reference.
double polylineLength(const sgBezierConfig& c, double u1, int pieces = 20000) {
  auto at = [&](double u, double p1, double p2, double p3) {
    const double v = 1 - u;
    return 3 * u * v * v * p1 + 3 * u * u * v * p2 + u * u * u * p3;
  };
  double length = 0, px = 0, py = 0;
  for (int i = 1; i <= pieces; ++i) {
    const double u = u1 * i / pieces;
    const double x = at(u, c.controlPoint_1.x, c.controlPoint_2.x, c.endPosition.x);
    const double y = at(u, c.controlPoint_1.y, c.controlPoint_2.y, c.endPosition.y);
    length += std::hypot(x - px, y - py);
    px = x;
    py = y;
  }
  return length;
}

TEST_F(UniformBezierTest, LengthBySimpsonsRule) {
  const sgBezierConfig curve{SGPoint(100, 0), SGPoint(0, 80), SGPoint(100, 80)};
  HVUniformBezierBy* a = HVUniformBezierBy::create(1.0f, curve);
  EXPECT_NEAR(a->getTotalLength(), polylineLength(curve, 1), 0.05);
  EXPECT_NEAR(a->lengthTo(0.5f), polylineLength(curve, 0.5), 0.05);
  EXPECT_EQ(a->lengthTo(0.0099f), 0);
  EXPECT_EQ(a->lengthTo(-1), 0);
  // x in [0.01, 0.02): n = 1 made even, so two intervals of x/2.
  const float x = 0.015f, h = x / 2;
  const float simpson = (a->speedAt(0) + 4 * a->speedAt(h) + a->speedAt(x)) * h / 3;
  EXPECT_FLOAT_EQ(a->lengthTo(x), simpson);
  EXPECT_NEAR(a->speedAt(0), 3 * std::hypot(0, 80), 1e-3);  // B'(0) = 3 P1
}

TEST_F(UniformBezierTest, EqualDistancesInEqualTimesOnAStraightCurve) {
  // Control points bunched near the end: the plain curve races, then crawls.
  const sgBezierConfig straight{SGPoint(90, 0), SGPoint(80, 0), SGPoint(85, 0)};
  SGNode* node = nodeAt(10, 10);
  start(HVUniformBezierBy::create(1.0f, straight), node);
  for (int quarter = 1; quarter <= 3; ++quarter) {
    advance(0.25f);
    EXPECT_NEAR(node->getPositionX(), 10 + 22.5 * quarter, 0.5) << "quarter " << quarter;
    EXPECT_FLOAT_EQ(node->getPositionY(), 10);
  }
  advance(0.25f);
  EXPECT_NEAR(node->getPositionX(), 100, 1e-3);
}

TEST_F(UniformBezierTest, ReverseRetracesTheCurveAndCopiesAreAlike) {
  const sgBezierConfig curve{SGPoint(60, 20), SGPoint(10, 50), SGPoint(40, 70)};
  HVUniformBezierBy* a = HVUniformBezierBy::create(0.5f, curve);
  HVUniformBezierBy* back = a->reverse();
  ASSERT_NE(back, nullptr);
  EXPECT_NEAR(back->getTotalLength(), a->getTotalLength(), 1e-2);
  EXPECT_EQ(back->pointAt(1), SGPoint(-60, -20));
  // back's curve at u is a's at 1 - u, shifted to end at the start.
  EXPECT_NEAR(back->pointAt(0.3f).x, a->pointAt(0.7f).x - 60, 1e-3);
  EXPECT_NEAR(back->pointAt(0.3f).y, a->pointAt(0.7f).y - 20, 1e-3);
  SGNode* node = nodeAt(5, 5);
  start(SGSequence::create(a, back, nullptr), node);
  advance(0.5f);
  EXPECT_NEAR(node->getPositionX(), 65, 1e-3);
  EXPECT_NEAR(node->getPositionY(), 25, 1e-3);
  advance(0.5f);
  EXPECT_NEAR(node->getPositionX(), 5, 1e-3);
  EXPECT_NEAR(node->getPositionY(), 5, 1e-3);
  HVUniformBezierBy* copy = a->copy();
  EXPECT_EQ(copy->getDuration(), 0.5f);
  EXPECT_EQ(copy->pointAt(0.4f), a->pointAt(0.4f));
  copy->release();
}

TEST_F(UniformBezierTest, ACurveWithoutLengthLeavesTheNodeAtTheStart) {
  SGNode* node = nodeAt(3, 4);
  start(HVUniformBezierBy::create(1.0f, sgBezierConfig{}), node);
  advance(0.5f);
  EXPECT_EQ(node->getPosition(), SGPoint(3, 4));
  HVUniformBezierBy::create(1.0f, sgBezierConfig{})->update(0.5f);  // no target: nothing
}

}  // namespace
}  // namespace stage2d
