// What each kind of action does to a real node: the state at checkpoints in
// time (start, middle, end) with the action manager stepping at a fixed rate,
// reverses that undo, the eases on a node, speed, follow, flips and frame animation.
#include <functional>
#include <string>
#include <vector>

#include "engine/base/SGArray.h"
#include "engine/scene/SGAnimation.h"
#include "engine/scene/SGProgressTimer.h"
#include "engine/scene/SGScene.h"
#include "engine/scene/SGSprite.h"
#include "engine/scene/SGSpriteFrame.h"
#include "test_actions_support.h"

namespace stage2d {
namespace {

using testing_support::ActionTest;
using testing_support::kStep;

using Probe = std::function<float(SGNodeRGBA*)>;

// The probes turn position, angle, colour byte or flag into one float, so a single loop can check
// kinds that have nothing else in common.
float posX(SGNodeRGBA* n) { return n->getPositionX(); }
float posY(SGNodeRGBA* n) { return n->getPositionY(); }
float rotX(SGNodeRGBA* n) { return n->getRotationX(); }
float rotY(SGNodeRGBA* n) { return n->getRotationY(); }
float scaleX(SGNodeRGBA* n) { return n->getScaleX(); }
float scaleY(SGNodeRGBA* n) { return n->getScaleY(); }
float skewX(SGNodeRGBA* n) { return n->getSkewX(); }
float skewY(SGNodeRGBA* n) { return n->getSkewY(); }
float opacity(SGNodeRGBA* n) { return n->getOpacity(); }
float red(SGNodeRGBA* n) { return n->getColor().r; }
float blue(SGNodeRGBA* n) { return n->getColor().b; }
float visible(SGNodeRGBA* n) { return n->isVisible() ? 1.0f : 0.0f; }

// The state every case starts from.
SGNodeRGBA* startingNode() {
  // These values differ from each other and from the usual defaults, so an action that ignores
  // where the node stands is caught: a move by 100 must end at x 110, a move to 50 at 50. The
  // expected numbers in kindCases() are worked out from them, so a change here means redoing that
  // table.
  SGNodeRGBA* n = SGNodeRGBA::create();
  n->setPosition(SGPoint(10, 20));
  n->setRotation(30);
  n->setScale(2);
  n->setSkewX(5);
  n->setSkewY(5);
  n->setOpacity(200);
  n->setColor(sgc3(100, 100, 100));
  return n;
}

// The time counts in seconds from the start of the action, not from the checkpoint before; the
// value is what the probe must read then, to within 1e-3.
struct Checkpoint {
  float time, value;
};

// The case holds a factory and not an action, because an action carries its own clock and target.
// The tests below call make() again whenever they need a fresh one.
struct KindCase {
  const char* name;
  std::function<SGFiniteTimeAction*()> make;  // every action lasts 1 s
  Probe probe;
  std::vector<Checkpoint> checkpoints;        // in time order; the last one after the end
};

// The end point goes first, ahead of the two control points. For BezierBy all three are offsets
// from the start, for BezierTo absolute points: {110, 20}, {10, 120}, {110, 120} is the BezierBy
// curve shifted by the starting (10, 20), so both rows expect the same heights.
sgBezierConfig curve(SGPoint end, SGPoint c1, SGPoint c2) { return sgBezierConfig{end, c1, c2}; }

// Expected values are the starting state plus the action's share at that time. BezierBy y halfway
// is 20 + 0.375 * 100 + 0.375 * 100 + 0 = 95. JumpTo y halfway is 20 - 10 for the way down plus
// the full height of 30, so 40. EaseIn with rate 2 has covered 0.5 squared of 100, so x is 35. A
// half fade gives 127.5 and must read 128.
const std::vector<KindCase>& kindCases() {
  // Built on the first call and then shared by the tests that walk it; the reference returned
  // stays good for the rest of the run.
  static const std::vector<KindCase> cases = {
      {"MoveBy x", [] { return SGMoveBy::create(1, SGPoint(100, -40)); }, posX, {{0, 10}, {0.5f, 60}, {1, 110}}},
      {"MoveBy y", [] { return SGMoveBy::create(1, SGPoint(100, -40)); }, posY, {{0.5f, 0}, {1, -20}}},
      {"MoveTo", [] { return SGMoveTo::create(1, SGPoint(50, 50)); }, posX, {{0, 10}, {0.5f, 30}, {1, 50}}},
      {"RotateBy one angle", [] { return SGRotateBy::create(1, 90); }, rotY, {{0.5f, 75}, {1, 120}}},
      {"RotateBy two angles", [] { return SGRotateBy::create(1, -90, 45); }, rotY, {{0.5f, 52.5f}, {1, 75}}},
      {"RotateBy two angles x", [] { return SGRotateBy::create(1, -90, 45); }, rotX, {{1, -60}}},
      // From 30 the short way to 300 goes back through 0.
      {"RotateTo the short way", [] { return SGRotateTo::create(1, 300); }, rotX, {{0.5f, -15}, {1, -60}}},
      {"RotateTo two angles", [] { return SGRotateTo::create(1, 0, 90); }, rotY, {{0.5f, 60}, {1, 90}}},
      {"ScaleTo uniform", [] { return SGScaleTo::create(1, 4); }, scaleX, {{0.5f, 3}, {1, 4}}},
      {"ScaleTo per axis", [] { return SGScaleTo::create(1, 3, 5); }, scaleY, {{0.5f, 3.5f}, {1, 5}}},
      {"ScaleBy multiplies", [] { return SGScaleBy::create(1, 3); }, scaleX, {{0.5f, 4}, {1, 6}}},
      {"SkewTo", [] { return SGSkewTo::create(1, 45, 0); }, skewX, {{0.5f, 25}, {1, 45}}},
      {"SkewBy", [] { return SGSkewBy::create(1, 10, 20); }, skewY, {{0.5f, 15}, {1, 25}}},
      // Two hops of 50: on the ground at the middle, at the top a quarter in.
      {"JumpBy height", [] { return SGJumpBy::create(1, SGPoint(100, 0), 50, 2); }, posY,
       {{0.25f, 70}, {0.5f, 20}, {0.75f, 70}, {1, 20}}},
      {"JumpBy x", [] { return SGJumpBy::create(1, SGPoint(100, 0), 50, 2); }, posX, {{0.5f, 60}, {1, 110}}},
      {"JumpTo", [] { return SGJumpTo::create(1, SGPoint(0, 0), 30, 1); }, posY, {{0.5f, 40}, {1, 0}}},
      {"BezierBy x", [] { return SGBezierBy::create(1, curve({100, 0}, {0, 100}, {100, 100})); }, posX,
       {{0.5f, 60}, {1, 110}}},
      {"BezierBy y", [] { return SGBezierBy::create(1, curve({100, 0}, {0, 100}, {100, 100})); }, posY,
       {{0.5f, 95}, {1, 20}}},
      {"BezierTo y", [] { return SGBezierTo::create(1, curve({110, 20}, {10, 120}, {110, 120})); }, posY,
       {{0.5f, 95}, {1, 20}}},
      // Two blinks: hidden in the first half of each, and the old state back at the end.
      {"Blink", [] { return SGBlink::create(1, 2); }, visible, {{0.125f, 0}, {0.375f, 1}, {0.625f, 0}, {1, 1}}},
      {"FadeIn", [] { return SGFadeIn::create(1); }, opacity, {{0, 0}, {0.5f, 128}, {1, 255}}},
      {"FadeOut", [] { return SGFadeOut::create(1); }, opacity, {{0, 255}, {0.5f, 128}, {1, 0}}},
      {"FadeTo", [] { return SGFadeTo::create(1, 100); }, opacity, {{0.5f, 150}, {1, 100}}},
      {"TintTo", [] { return SGTintTo::create(1, 200, 0, 50); }, red, {{0.5f, 150}, {1, 200}}},
      {"TintTo blue", [] { return SGTintTo::create(1, 200, 0, 50); }, blue, {{0.5f, 75}, {1, 50}}},
      {"TintBy down", [] { return SGTintBy::create(1, -20, 0, 300); }, red, {{0.5f, 90}, {1, 80}}},
      {"TintBy past 255 stops at 255", [] { return SGTintBy::create(1, -20, 0, 300); }, blue, {{0.5f, 250}, {1, 255}}},
      {"DelayTime", [] { return SGDelayTime::create(1); }, posX, {{0.5f, 10}, {1, 10}}},
      {"ReverseTime", [] { return SGReverseTime::create(SGMoveBy::create(1, SGPoint(100, 0))); }, posX,
       {{0, 110}, {0.5f, 60}, {1, 10}}},
      {"Sequence first half", [] { return SGSequence::create(SGMoveBy::create(0.5f, SGPoint(100, 0)), SGMoveBy::create(0.5f, SGPoint(0, 100)), nullptr); },
       posX, {{0.25f, 60}, {0.5f, 110}, {1, 110}}},
      {"Sequence second half", [] { return SGSequence::create(SGMoveBy::create(0.5f, SGPoint(100, 0)), SGMoveBy::create(0.5f, SGPoint(0, 100)), nullptr); },
       posY, {{0.25f, 20}, {0.75f, 70}, {1, 120}}},
      {"Spawn", [] { return SGSpawn::create(SGMoveBy::create(1, SGPoint(100, 0)), SGRotateBy::create(0.5f, 90), nullptr); },
       rotX, {{0.25f, 75}, {0.5f, 120}, {1, 120}}},
      // Two moves in a spawn add up.
      {"Spawn stacks moves", [] { return SGSpawn::create(SGMoveBy::create(1, SGPoint(100, 0)), SGMoveBy::create(1, SGPoint(50, 0)), nullptr); },
       posX, {{0.5f, 85}, {1, 160}}},
      {"Repeat", [] { return SGRepeat::create(SGMoveBy::create(0.25f, SGPoint(10, 0)), 4); }, posX,
       {{0.125f, 15}, {0.5f, 30}, {1, 50}}},
      {"Place", [] { return SGPlace::create(SGPoint(-5, 7)); }, posX, {{0, -5}}},
      {"Hide", [] { return SGHide::create(); }, visible, {{0, 0}}},
      {"ToggleVisibility", [] { return SGToggleVisibility::create(); }, visible, {{0, 0}}},
      {"EaseIn", [] { return SGEaseIn::create(SGMoveBy::create(1, SGPoint(100, 0)), 2); }, posX, {{0.5f, 35}, {1, 110}}},
      {"EaseOut", [] { return SGEaseOut::create(SGMoveBy::create(1, SGPoint(100, 0)), 2); }, posX,
       {{0.5f, 10 + 100 * 0.70710678f}, {1, 110}}},
      {"EaseSineInOut", [] { return SGEaseSineInOut::create(SGMoveBy::create(1, SGPoint(100, 0))); }, posX, {{0.5f, 60}, {1, 110}}},
      {"EaseBounceOut", [] { return SGEaseBounceOut::create(SGMoveBy::create(1, SGPoint(100, 0))); }, posX,
       {{0.5f, 10 + 76.5625f}, {1, 110}}},
      {"EaseExponentialIn ends exactly", [] { return SGEaseExponentialIn::create(SGMoveBy::create(1, SGPoint(100, 0))); }, posX, {{1, 110}}},
      {"EaseBackIn", [] { return SGEaseBackIn::create(SGScaleTo::create(1, 4)); }, scaleX, {{0.5f, 2 + 2 * -0.0876975f}, {1, 4}}},
      {"EaseElasticOut", [] { return SGEaseElasticOut::create(SGRotateBy::create(1, 100)); }, rotX, {{0.5f, 30 + 101.5625f}, {1, 130}}},
  };
  return cases;
}

// Adds nothing to ActionTest; it gives these tests a suite name of their own.
class ActionKinds : public ActionTest {};

TEST_F(ActionKinds, StateAtCheckpoints) {
  for (const KindCase& c : kindCases()) {
    // Many cases run inside one test, so the trace puts the case's name into the message of a
    // failure.
    SCOPED_TRACE(c.name);
    SGNodeRGBA* node = startingNode();
    SGFiniteTimeAction* action = c.make();
    // A failed ASSERT leaves the whole test, not just this round of the loop, so the remaining
    // cases are not run; going on would start a null action.
    ASSERT_NE(action, nullptr);
    start(action, node);
    float now = 0;
    for (const Checkpoint& cp : c.checkpoints) {
      // Advances by the difference, which is why checkpoints must be in time order: 0.25, 0.5,
      // 0.75, 1 become four steps of 0.25. A checkpoint at 0 advances by nothing and so reads what
      // starting the action alone has done.
      advance(cp.time - now);
      now = cp.time;
      EXPECT_NEAR(c.probe(node), cp.value, 1e-3f) << "at " << cp.time;
    }
    advance(kStep);  // one more step: whatever ran out is stopped and removed
    EXPECT_EQ(manager->numberOfRunningActionsInTarget(node), 0u);
  }
}

// Original and copy run side by side on two equal nodes. If the copy shared an inner action with
// the original, as an ease or a sequence might, one node would be driven by the other's state and
// the probes would differ.
TEST_F(ActionKinds, CopiesRunLikeTheOriginalAndAreIndependent) {
  for (const KindCase& c : kindCases()) {
    SCOPED_TRACE(c.name);
    SGFiniteTimeAction* original = c.make();
    SGFiniteTimeAction* copy = original->copy();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, original);
    EXPECT_FLOAT_EQ(copy->getDuration(), original->getDuration());
    // A copy comes with one reference that belongs to the caller, unlike the result of create(),
    // which the tests never release.
    EXPECT_EQ(copy->retainCount(), 1u);
    SGNodeRGBA* a = startingNode();
    SGNodeRGBA* b = startingNode();
    start(original, a);
    start(copy, b);
    // Given up only after start(), when the running action is held elsewhere; releasing before
    // that would free the copy.
    copy->release();
    // The last checkpoint stands for the end of the action, so a case needs at least one
    // checkpoint.
    advance(c.checkpoints.back().time);
    EXPECT_FLOAT_EQ(c.probe(a), c.probe(b));
  }
}

// Scripts may step or stop an action that never started, or start one on
// nothing: every kind shrugs it off.
TEST_F(ActionKinds, WithoutATargetNothingHappens) {
  // There is nothing to compare here: the test passes if none of these calls crashes. The first
  // action is stepped without a start, once within its duration and once past it; the second is
  // started on null.
  for (const KindCase& c : kindCases()) {
    SCOPED_TRACE(c.name);
    SGFiniteTimeAction* unstarted = c.make();
    unstarted->step(0.1f);
    unstarted->step(2);
    unstarted->stop();
    SGFiniteTimeAction* onNothing = c.make();
    onNothing->startWithTarget(nullptr);
    // The step of 0 takes the opening tick, so that the next one lands in the middle of the run,
    // where an action would touch its target.
    onNothing->step(0);
    onNothing->step(0.5f);
    onNothing->stop();
  }
  SGNode* hero = SGNode::create();
  // These four are not in kindCases(), whose factories return finite-time actions, so they get the
  // same treatment here through the base class.
  SGAction* loose[] = {SGFollow::create(hero), SGSpeed::create(SGMoveBy::create(1, SGPoint(1, 1)), 2),
                       SGRepeatForever::create(SGMoveBy::create(0.1f, SGPoint(1, 1))), SGAction::create()};
  for (SGAction* a : loose) {
    a->step(1);
    a->startWithTarget(nullptr);
    a->step(1);
    a->stop();
  }
}

// Running an action and then its reverse brings the node back where it started.
TEST_F(ActionKinds, ReverseUndoes) {
  // No checkpoints are needed, since the value before the run is the expected one. The numbers
  // must stay clear of limits, or the way back would miss: blue goes from 100 to 40 and back,
  // while a tint cut off at 0 or 255 would return to another value.
  struct {
    const char* name;
    std::function<SGFiniteTimeAction*()> make;
    Probe probe;
  } cases[] = {
      {"MoveBy", [] { return SGMoveBy::create(1, SGPoint(30, 40)); }, posY},
      {"RotateBy", [] { return SGRotateBy::create(1, 10, 70); }, rotY},
      {"ScaleBy", [] { return SGScaleBy::create(1, 0.5f, 4); }, scaleY},
      {"SkewBy", [] { return SGSkewBy::create(1, 10, -70); }, skewY},
      {"JumpBy", [] { return SGJumpBy::create(1, SGPoint(30, 40), 10, 3); }, posY},
      {"BezierBy", [] { return SGBezierBy::create(1, curve({100, 10}, {0, 80}, {50, -30})); }, posX},
      {"TintBy", [] { return SGTintBy::create(1, 50, 0, -60); }, blue},
      {"Sequence", [] { return SGSequence::create(SGMoveBy::create(0.5f, SGPoint(30, 0)), SGMoveBy::create(0.5f, SGPoint(0, 40)), nullptr); }, posY},
      {"Spawn", [] { return SGSpawn::create(SGMoveBy::create(1, SGPoint(30, 0)), SGRotateBy::create(0.5f, 90), nullptr); }, rotX},
      {"Repeat", [] { return SGRepeat::create(SGMoveBy::create(0.25f, SGPoint(0, 10)), 4); }, posY},
      {"EaseExponentialIn", [] { return SGEaseExponentialIn::create(SGMoveBy::create(1, SGPoint(0, 50))); }, posY},
      {"EaseIn", [] { return SGEaseIn::create(SGMoveBy::create(1, SGPoint(0, 50)), 3); }, posY},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SGNodeRGBA* node = startingNode();
    const float before = c.probe(node);
    SGFiniteTimeAction* action = c.make();
    // The reverse is made before the action has run, so it has to come from the action's
    // parameters and not from a state reached on a node.
    SGFiniteTimeAction* back = action->reverse();
    ASSERT_NE(back, nullptr);
    EXPECT_FLOAT_EQ(back->getDuration(), action->getDuration());
    start(SGSequence::create(action, back, nullptr), node);
    // Forward and back take 1 s each; the extra step carries the sequence past its end, so the
    // final state is what gets read.
    advance(2.0f + kStep);
    EXPECT_NEAR(c.probe(node), before, 1e-3f);
  }
}

// Reversing may change the class, as ease-in to ease-out or show to hide, so the dynamic type is
// checked and not just that something came back.
TEST_F(ActionKinds, ReverseKinds) {
  EXPECT_NE(dynamic_cast<SGEaseExponentialOut*>(SGEaseExponentialIn::create(SGMoveBy::create(1, SGPoint(1, 1)))->reverse()), nullptr);
  EXPECT_NE(dynamic_cast<SGEaseBounceIn*>(SGEaseBounceOut::create(SGMoveBy::create(1, SGPoint(1, 1)))->reverse()), nullptr);
  EXPECT_NE(dynamic_cast<SGFadeOut*>(SGFadeIn::create(1)->reverse()), nullptr);
  EXPECT_NE(dynamic_cast<SGHide*>(SGShow::create()->reverse()), nullptr);
  auto* flip = dynamic_cast<SGFlipX*>(SGFlipX::create(true)->reverse());
  ASSERT_NE(flip, nullptr);
  auto* rate = dynamic_cast<SGEaseIn*>(SGEaseIn::create(SGMoveBy::create(1, SGPoint(1, 1)), 4)->reverse());
  ASSERT_NE(rate, nullptr);
  // An ease with a rate keeps its class and inverts the rate instead: 4 becomes 1/4.
  EXPECT_FLOAT_EQ(rate->getRate(), 0.25f);
  // "To" actions have no way back; nor has a scale by 0.
  EXPECT_EQ(SGMoveTo::create(1, SGPoint(1, 1))->reverse(), nullptr);
  EXPECT_EQ(SGJumpTo::create(1, SGPoint(1, 1), 1, 1)->reverse(), nullptr);
  EXPECT_EQ(SGBezierTo::create(1, curve({1, 1}, {0, 0}, {0, 0}))->reverse(), nullptr);
  // Undoing a scale means scaling by the inverse factor, and 0 has none.
  EXPECT_EQ(SGScaleBy::create(1, 0)->reverse(), nullptr);
  // One member without a reverse is enough to leave the whole sequence without one.
  EXPECT_EQ(SGSequence::create(SGMoveBy::create(1, SGPoint(1, 1)), SGMoveTo::create(1, SGPoint(1, 1)), nullptr)->reverse(), nullptr);
}

TEST_F(ActionKinds, EaseKeepsItsParametersAndInnerAction) {
  SGMoveBy* move = SGMoveBy::create(2, SGPoint(1, 1));
  SGEaseElastic* elastic = SGEaseElasticIn::create(move);
  EXPECT_FLOAT_EQ(elastic->getPeriod(), 0.3f);
  EXPECT_EQ(elastic->getInnerAction(), move);
  EXPECT_FLOAT_EQ(elastic->getDuration(), 2.0f);
  SGEaseElastic* copy = SGEaseElasticInOut::create(move, 0.7f)->copy();
  EXPECT_FLOAT_EQ(copy->getPeriod(), 0.7f);
  // The copy has its own inner action; with a shared one, two eases running at once would fight
  // over a single target and clock.
  EXPECT_NE(copy->getInnerAction(), move);
  copy->release();
  // The bounce curve at 0.5 falls in its second arc: 7.5625 * (0.5 - 1.5 / 2.75)^2 + 0.75 =
  // 0.015625 + 0.75.
  EXPECT_FLOAT_EQ(SGEaseBounce::create(move)->bounceTime(0.5f), 0.765625f);
  EXPECT_EQ(SGEaseIn::create(nullptr, 2), nullptr);
}

TEST_F(ActionKinds, SpeedScalesTimeOfTheInnerAction) {
  SGNodeRGBA* fast = startingNode();
  SGNodeRGBA* slow = startingNode();
  SGSpeed* twice = SGSpeed::create(SGMoveBy::create(1, SGPoint(100, 0)), 2);
  SGSpeed* half = SGSpeed::create(SGMoveBy::create(1, SGPoint(100, 0)), 0.5f);
  manager->addAction(twice, fast, false);
  manager->addAction(half, slow, false);
  // The opening tick, which puts the actions at time 0. Without it the first step of advance()
  // would be used up and the positions below would lag.
  manager->update(kStep);
  advance(0.25f);
  // After 0.25 s the doubled action is at 0.5 of its move, 10 + 50, and the halved one at 0.125,
  // 10 + 12.5.
  EXPECT_NEAR(fast->getPositionX(), 60, 1e-3f);
  EXPECT_NEAR(slow->getPositionX(), 22.5f, 1e-3f);
  advance(0.25f);
  EXPECT_NEAR(fast->getPositionX(), 110, 1e-3f);
  EXPECT_EQ(manager->numberOfRunningActionsInTarget(fast), 0u);  // done after half the time
  EXPECT_EQ(manager->numberOfRunningActionsInTarget(slow), 1u);
  // The speed may change in mid-run and applies from then on: slow has used 0.25 s of its inner
  // second, and 0.25 s at speed 4 adds a full one, so it passes the end and stops at 110.
  half->setSpeed(4);
  advance(0.25f);
  EXPECT_NEAR(slow->getPositionX(), 110, 1e-3f);

  SGSpeed* back = twice->reverse();
  ASSERT_NE(back, nullptr);
  // The reverse keeps the rate as it was, unlike an ease with a rate, which inverts it.
  EXPECT_FLOAT_EQ(back->getSpeed(), 2);
  EXPECT_EQ(SGSpeed::create(nullptr, 1), nullptr);
}

// A layer follows a hero on a 480x320 screen over a 1000x600 world.
TEST_F(ActionKinds, FollowKeepsTheNodeCentredWithinTheWorld) {
  // Unbounded, the node goes to the screen centre minus the hero: (240, 160) - (900, 550) = (-660,
  // -390). Bounded, x is kept between 480 - 1000 = -520 and 0, and y between 320 - 600 = -280 and
  // 0, which gives (-520, -280).
  struct {
    SGPoint hero;
    SGPoint bounded, unbounded;
  } cases[] = {
      {{240, 160}, {0, 0}, {0, 0}},            // the screen's own centre
      {{100, 100}, {0, 0}, {140, 60}},         // near the world's bottom-left corner: no scrolling past it
      {{500, 300}, {-260, -140}, {-260, -140}},
      {{900, 550}, {-520, -280}, {-660, -390}},  // near the top-right corner
  };
  for (const auto& c : cases) {
    SGNode* hero = SGNode::create();
    // A follow action counts as done when its hero is not on stage, so the hero must have entered
    // before the action starts.
    hero->onEnter();
    hero->setPosition(c.hero);
    SGNode* bounded = SGNode::create();
    SGNode* free = SGNode::create();
    SGFollow* f1 = SGFollow::create(hero, SGRect(0, 0, 1000, 600));
    SGFollow* f2 = SGFollow::create(hero);
    // Initialised again with an explicit screen size, so the expected positions do not depend on
    // the window the tests run with.
    ASSERT_TRUE(f1->initWithTarget(hero, SGRect(0, 0, 1000, 600), SGSize(480, 320)));
    // An empty rectangle stands for no boundary, as the two checks below show.
    ASSERT_TRUE(f2->initWithTarget(hero, SGRectZero, SGSize(480, 320)));
    EXPECT_TRUE(f1->isBoundarySet());
    EXPECT_FALSE(f2->isBoundarySet());
    start(f1, bounded);
    start(f2, free);
    EXPECT_EQ(bounded->getPosition(), c.bounded);
    EXPECT_EQ(free->getPosition(), c.unbounded);
    // Done once the hero leaves the stage.
    hero->onExit();
    advance(kStep);
    EXPECT_EQ(manager->numberOfRunningActionsInTarget(bounded), 0u);
    EXPECT_EQ(manager->numberOfRunningActionsInTarget(free), 0u);
  }
}

TEST_F(ActionKinds, FollowInAWorldSmallerThanTheScreenHoldsStill) {
  SGNode* hero = SGNode::create();
  hero->onEnter();
  SGNode* layer = SGNode::create();
  layer->setPosition(SGPoint(7, 8));
  SGFollow* follow = SGFollow::create(hero);
  // A 100x100 world on a 480x320 screen leaves no valid range: x would have to be at least 480 -
  // 100 = 380 and at most 0. The layer then keeps its place.
  follow->initWithTarget(hero, SGRect(0, 0, 100, 100), SGSize(480, 320));
  start(follow, layer);
  // Without a boundary this would send the layer to (150, 70), so an unchanged (7, 8) shows that
  // the hero's move is ignored.
  hero->setPosition(SGPoint(90, 90));
  advance(kStep);
  EXPECT_EQ(layer->getPosition(), SGPoint(7, 8));
  EXPECT_EQ(SGFollow::create(nullptr), nullptr);
  hero->onExit();
}

TEST_F(ActionKinds, TargetedActionMovesItsOwnNode) {
  SGNode* runner = SGNode::create();
  SGNode* other = SGNode::create();
  // The action is registered under runner, while the inner move applies to the node given to
  // create().
  start(SGTargetedAction::create(other, SGMoveBy::create(1, SGPoint(100, 0))), runner);
  advance(1);
  EXPECT_FLOAT_EQ(other->getPositionX(), 100);
  EXPECT_FLOAT_EQ(runner->getPositionX(), 0);
  EXPECT_EQ(SGTargetedAction::create(nullptr, SGMoveBy::create(1, SGPoint(1, 1))), nullptr);
}

TEST_F(ActionKinds, FlipsActOnSpritesOnly) {
  SGSprite* sprite = SGSprite::create();
  start(SGFlipX::create(true), sprite);
  start(SGFlipY::create(true), sprite);
  EXPECT_TRUE(sprite->isFlipX());
  EXPECT_TRUE(sprite->isFlipY());
  // The argument is the state to set, not a request to toggle: false turns a flipped sprite back.
  start(SGFlipX::create(false), sprite);
  EXPECT_FALSE(sprite->isFlipX());
  SGNode* plain = SGNode::create();
  start(SGFlipX::create(true), plain);  // nothing to flip, nothing happens
  EXPECT_EQ(manager->numberOfRunningActionsInTarget(plain), 0u);
}

// A node that notes its own end.
class MortalNode : public SGNode {
 public:
  // The flag must outlive the node, because the destructor writes to it; the test therefore
  // declares it before the node is made.
  static MortalNode* create(bool* gone) {
    auto* n = new MortalNode();
    n->m_gone = gone;
    n->init();
    return autoreleased(n);
  }
  // Writes through the pointer without a check, so create() must be given a real flag.
  ~MortalNode() override { *m_gone = true; }

 private:
  bool* m_gone = nullptr;
};

// The node's only owner is its parent: removing it from inside its own action
// must not free it while the action still runs (the sanitizer run checks this).
TEST_F(ActionKinds, RemoveSelfTakesTheNodeOutWithCleanUp) {
  SGScene* scene = SGScene::create();
  SGDirector::getInstance()->runWithScene(scene);
  bool gone = false;
  MortalNode* child = MortalNode::create(&gone);
  scene->addChild(child);
  frame();  // the pool lets go of the child: the scene holds it alone now
  ASSERT_FALSE(gone);
  // Still has almost all of its 5 s to go when the node is removed, so the clean-up has another
  // action to drop besides the sequence that asked for it.
  child->runAction(SGMoveBy::create(5, SGPoint(1, 1)));
  // The move after the removal matters: the sequence is not finished when its node is taken out,
  // and has to cope with being stopped from within.
  child->runAction(SGSequence::create(SGDelayTime::create(0.01f), SGRemoveSelf::create(), SGMoveBy::create(1, SGPoint(1, 1)), nullptr));
  frames(3);
  EXPECT_EQ(scene->getChildrenCount(), 0u);
  EXPECT_TRUE(gone);
}

TEST_F(ActionKinds, ProgressActionsDriveTheTimer) {
  // All of these last 2 s, so the middle is read after 1 s. A run to 50 passes 40 when it starts
  // at 30, but 25 from a full timer, which counts as 0. The from-to cases ignore the timer's own
  // value and pass 50 either way between 80 and 20.
  struct {
    const char* name;
    float startPercent;
    std::function<SGActionInterval*()> make;
    float mid, end;
  } cases[] = {
      {"to, from where it stands", 30, [] { return SGProgressTo::create(2, 50); }, 40, 50},
      {"to, a full timer starts empty", 100, [] { return SGProgressTo::create(2, 50); }, 25, 50},
      {"from-to counts down", 0, [] { return SGProgressFromTo::create(2, 80, 20); }, 50, 20},
      {"from-to reversed counts up", 0, [] { return SGProgressFromTo::create(2, 80, 20)->reverse(); }, 50, 80},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SGProgressTimer* timer = SGProgressTimer::create(SGSprite::create());
    ASSERT_NE(timer, nullptr);
    timer->setPercentage(c.startPercent);
    start(c.make(), timer);
    advance(1);
    EXPECT_NEAR(timer->getPercentage(), c.mid, 1e-3f);
    advance(1);
    EXPECT_NEAR(timer->getPercentage(), c.end, 1e-3f);
  }
  // Other targets are left alone.
  SGNode* plain = SGNode::create();
  plain->setPosition(SGPoint(3, 4));
  start(SGProgressTo::create(1, 50), plain);
  advance(1 + kStep);
  EXPECT_EQ(plain->getPosition(), SGPoint(3, 4));
  EXPECT_EQ(SGProgressTo::create(1, 50)->reverse(), nullptr);
}

// Three frames of 1, 2 and 1 delay units at 0.1 s a unit, played twice.
class ActionAnimate : public ActionTest {
 protected:
  // The base set-up runs first, before any engine object is made.
  void SetUp() override {
    ActionTest::SetUp();
    SGArray* frames = SGArray::create();
    const float units[] = {1, 2, 1};
    for (int i = 0; i < 3; ++i) {
      // The frames have no texture, so their rectangles, at x 10, 20 and 30, are what tells them
      // apart.
      spriteFrames[i] = SGSpriteFrame::createWithTexture(nullptr, SGRect(10.0f * (i + 1), 0, 10, 10));
      frames->addObject(SGAnimationFrame::create(spriteFrames[i], units[i]));
    }
    animation = SGAnimation::create(frames, 0.1f, 2);
    sprite = SGSprite::create();
    original = SGSpriteFrame::createWithTexture(nullptr, SGRect(0, 0, 5, 5));
    sprite->setDisplayFrame(original);
  }
  // Gives the index of the animation frame on the sprite, -1 for the frame it had before, and -2
  // for anything else, so that a failure shows which of these happened.
  int shown() {
    for (int i = 0; i < 3; ++i)
      if (sprite->isFrameDisplayed(spriteFrames[i])) return i;
    return sprite->isFrameDisplayed(original) ? -1 : -2;
  }
  SGSpriteFrame* spriteFrames[3] = {};
  SGSpriteFrame* original = nullptr;
  SGAnimation* animation = nullptr;
  SGSprite* sprite = nullptr;
};

TEST_F(ActionAnimate, FramesFollowTheirDelayUnitsAndLoops) {
  SGAnimate* animate = SGAnimate::create(animation);
  // (1 + 2 + 1) units * 0.1 s * 2 loops.
  EXPECT_NEAR(animate->getDuration(), 0.8f, 1e-6f);
  // Split times within a loop of 0.4 s: frame 0 at 0, frame 1 at 0.1, frame 2 at 0.3.
  struct {
    float time;
    int frame;
  } timeline[] = {{0, 0}, {0.05f, 0}, {0.125f, 1}, {0.25f, 1}, {0.3125f, 2}, {0.4375f, 0}, {0.5625f, 1}, {0.75f, 2}};
  start(animate, sprite);
  float now = 0;
  for (const auto& point : timeline) {
    // Steps of 1/320 s reach these times in whole steps, 0.05 being 16 and 0.3125 being 100. After
    // 0 the times also keep away from the frame changes, where rounding could tip the result.
    // 0.4375 is 0.0375 into the second loop, so frame 0 again.
    advance(point.time - now, 1.0f / 320);
    now = point.time;
    EXPECT_EQ(shown(), point.frame) << "at " << point.time;
  }
  advance(0.1f, 1.0f / 320);
  EXPECT_EQ(shown(), 2);  // without restoring, the last frame stays
  EXPECT_EQ(manager->numberOfRunningActionsInTarget(sprite), 0u);
}

TEST_F(ActionAnimate, RestoresTheOriginalFrameWhenAsked) {
  animation->setRestoreOriginalFrame(true);
  start(SGAnimate::create(animation), sprite);
  advance(0.25f);
  EXPECT_EQ(shown(), 1);
  // 0.25 + 0.6 is past the 0.8 s of both loops, so the animation has ended and put the old frame
  // back.
  advance(0.6f);
  EXPECT_EQ(shown(), -1);
}

TEST_F(ActionAnimate, ReversePlaysTheFramesBackwards) {
  // Set before the animate action is created, so that a single loop of 0.4 s is what gets
  // reversed.
  animation->setLoops(1);
  SGAnimate* back = SGAnimate::create(animation)->reverse();
  ASSERT_NE(back, nullptr);
  start(back, sprite);
  EXPECT_EQ(shown(), 2);
  // Backwards, frame 2 lasts until 0.1 and frame 1 until 0.3, so 0.125 shows frame 1 and 0.375
  // frame 0.
  advance(0.125f);
  EXPECT_EQ(shown(), 1);
  advance(0.25f);
  EXPECT_EQ(shown(), 0);
  SGAnimate* copy = back->copy();
  EXPECT_EQ(copy->getAnimation()->getFrames()->count(), 3u);
  copy->release();
  EXPECT_EQ(SGAnimate::create(nullptr), nullptr);
}

TEST_F(ActionAnimate, AnEmptyAnimationOnlyWaits) {
  // An animation without frames is accepted, unlike a null one. It has nothing to show, so the
  // sprite keeps its frame, and the action is over and removed within two steps.
  SGAnimate* empty = SGAnimate::create(SGAnimation::create());
  ASSERT_NE(empty, nullptr);
  start(empty, sprite);
  advance(kStep * 2);
  EXPECT_EQ(shown(), -1);
  EXPECT_EQ(manager->numberOfRunningActionsInTarget(sprite), 0u);
}

}  // namespace
}  // namespace stage2d
