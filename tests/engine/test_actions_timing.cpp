// Composite timing: sequences, spawns and repeats give every inner action its
// own stretch of time, fire every instant action once per run of its stretch,
// whatever the step size, and the call-function actions call in order with
// what they were given.
#include <string>
#include <vector>

#include "test_actions_support.h"

namespace stage2d {
namespace {

using testing_support::ActionTest;
using testing_support::kStep;
using testing_support::Recorder;

using Calls = std::vector<std::string>;

// Drives composite and call-function actions with a private action manager and checks which calls
// reach a recorder and where one node ends up. Each test gets a fresh recorder and node from
// SetUp; start() adds an action and spends its time-0 step, and advance() then feeds whole steps,
// so elapsed time is the sum of the advanced steps alone. Loops over several step sizes share that
// recorder and node, which is why they clear the calls and, where position matters, put the node
// back. One test steps an action by hand, with no manager involved.
class ActionTiming : public ActionTest {
 protected:
  void SetUp() override {
    ActionTest::SetUp();
    // The base SetUp has to run first, as it creates the manager. The recorder is autoreleased and
    // the fixture takes no reference of its own, so nothing here has to be released in TearDown.
    rec = Recorder::create();
    node = SGNode::create();
    // The tag shows up in the recorded strings, such as "node:7", and so proves which node a call
    // was given.
    node->setTag(7);
  }
  // The cast turns a Recorder method into a method pointer of the type SGCallFunc takes. It holds
  // only because the object passed along with it, rec, really is a Recorder.
  SGCallFunc* call(void (Recorder::*method)()) { return SGCallFunc::create(rec, static_cast<SEL_CallFunc>(method)); }
  Recorder* rec = nullptr;
  SGNode* node = nullptr;
};

// The step sizes every timing case runs with: fine, one per frame, coarse, and
// one step that covers the whole action.
const float kSteps[] = {kStep, 1.0f / 60, 0.3f, 10.0f};

TEST_F(ActionTiming, SequenceFiresEachInstantOnceInOrder) {
  for (float step : kSteps) {
    SCOPED_TRACE(step);
    rec->calls.clear();
    SGSequence* seq = SGSequence::create(call(&Recorder::a), SGDelayTime::create(0.5f), call(&Recorder::b),
                                         SGDelayTime::create(0.5f), call(&Recorder::c), nullptr);
    start(seq, node);
    EXPECT_EQ(rec->calls, Calls{"a"});  // an instant at the front fires on the first step
    // Step counts are rounded up: 2 s takes 128 steps of 1/64 s, 7 of 0.3 s, and a single one of
    // 10 s. In that last case one update passes both delays and must still fire b before c.
    advance(2.0f, step);
    EXPECT_EQ(rec->calls, (Calls{"a", "b", "c"}));
    EXPECT_EQ(manager->numberOfRunningActionsInTarget(node), 0u);
  }
}

TEST_F(ActionTiming, SequenceOfInstantsOnlyFiresAllOnTheFirstStep) {
  start(SGSequence::create(call(&Recorder::a), call(&Recorder::b), call(&Recorder::c), nullptr), node);
  EXPECT_EQ(rec->calls, (Calls{"a", "b", "c"}));
  // Goes on for 64 more updates to show that no instant fires a second time.
  advance(1);
  EXPECT_EQ(rec->calls.size(), 3u);
}

TEST_F(ActionTiming, SequenceMiddleInstantFiresAtItsTime) {
  start(SGSequence::create(SGDelayTime::create(0.5f), call(&Recorder::a), SGDelayTime::create(0.5f), nullptr), node);
  // 31 steps, so elapsed time is 31/64 s, one step short of the instant. The next step lands on
  // 0.5 exactly, because 1/64 s adds up without rounding.
  advance(0.5f - kStep);
  EXPECT_TRUE(rec->calls.empty());
  advance(kStep);
  EXPECT_EQ(rec->calls, Calls{"a"});
  advance(1);
  EXPECT_EQ(rec->calls, Calls{"a"});
}

TEST_F(ActionTiming, RepeatOfSequenceFiresInnerInstantsOncePerRepetition) {
  for (float step : kSteps) {
    SCOPED_TRACE(step);
    rec->calls.clear();
    // The move is relative, so without this reset the second step size would end near 100 instead
    // of 50.
    node->setPosition(SGPointZero);
    SGSequence* inner = SGSequence::create(call(&Recorder::a), SGMoveBy::create(0.2f, SGPoint(10, 0)), call(&Recorder::b), nullptr);
    start(SGSequence::create(SGRepeat::create(inner, 5), call(&Recorder::c), nullptr), node);
    // Five runs of 0.2 s make 1 s, but 0.2 has no exact float value; the extra kStep makes sure
    // the end is passed at the fine step sizes too.
    advance(1.0f + kStep, step);
    EXPECT_EQ(rec->count("a"), 5);
    EXPECT_EQ(rec->count("b"), 5);
    EXPECT_EQ(rec->calls.back(), "c");
    EXPECT_NEAR(node->getPositionX(), 50, 1e-3f);
    EXPECT_EQ(manager->numberOfRunningActionsInTarget(node), 0u);
  }
}

TEST_F(ActionTiming, RepeatKeepsOrderAcrossRepetitions) {
  SGSequence* inner = SGSequence::create(call(&Recorder::a), SGDelayTime::create(0.25f), call(&Recorder::b), nullptr);
  start(SGRepeat::create(inner, 4), node);
  // 0.625 s is two full runs of 0.25 s and half of the third, whose front instant has fired but
  // whose closing one is not due until 0.75 s.
  advance(0.625f);
  EXPECT_EQ(rec->calls, (Calls{"a", "b", "a", "b", "a"}));
  advance(0.375f);
  EXPECT_EQ(rec->calls, (Calls{"a", "b", "a", "b", "a", "b", "a", "b"}));
}

TEST_F(ActionTiming, RepeatOfAnInstantFiresTimesTimes) {
  start(SGRepeat::create(call(&Recorder::a), 3), node);
  advance(kStep);
  EXPECT_EQ(rec->count("a"), 3);
  advance(1);
  EXPECT_EQ(rec->count("a"), 3);
  start(SGRepeat::create(call(&Recorder::b), 0), node);  // no times: done at once, no call
  advance(kStep);
  EXPECT_EQ(rec->count("b"), 0);
  EXPECT_EQ(manager->numberOfRunningActionsInTarget(node), 0u);
}

TEST_F(ActionTiming, NestedRepeatsKeepExactTiming) {
  // 2 x (3 x 0.125 s) = 0.75 s of moves by 10.
  SGRepeat* outer = SGRepeat::create(SGRepeat::create(SGMoveBy::create(0.125f, SGPoint(10, 0)), 3), 2);
  EXPECT_FLOAT_EQ(outer->getDuration(), 0.75f);
  start(SGSequence::create(outer, call(&Recorder::a), nullptr), node);
  // 0.375 s is one run of the outer repeat: three moves by 10, hence 30.
  advance(0.375f);
  EXPECT_NEAR(node->getPositionX(), 30, 1e-3f);
  EXPECT_TRUE(rec->calls.empty());
  advance(0.375f);
  EXPECT_NEAR(node->getPositionX(), 60, 1e-3f);
  EXPECT_EQ(rec->calls, Calls{"a"});
}

TEST_F(ActionTiming, RepeatForeverCarriesOverrunIntoTheNextRun) {
  for (float step : {kStep, 0.25f, 1.0f}) {
    SCOPED_TRACE(step);
    rec->calls.clear();
    SGRepeatForever* forever =
        SGRepeatForever::create(SGSequence::create(SGDelayTime::create(0.25f), call(&Recorder::a), nullptr));
    start(forever, node);
    // With a step of 1 s a single update has to cover four runs of 0.25 s and fire the instant in
    // each.
    advance(1, step);
    EXPECT_EQ(rec->count("a"), 4);
    EXPECT_FALSE(forever->isDone());
    // A repeat-forever is never done, so it must be taken off by hand; left running, it would add
    // its calls to the next step size's count.
    manager->removeAction(forever);
  }
  // Position keeps going round without drifting.
  node->setPosition(SGPointZero);
  start(SGRepeatForever::create(SGSequence::create(SGMoveBy::create(0.25f, SGPoint(8, 0)), SGPlace::create(SGPointZero), nullptr)), node);
  // Three steps of 0.375 s give 1.125 s: four runs of 0.25 s, each put back to zero by the place
  // action, then 0.125 s of the fifth, half of its move by 8.
  advance(1.125f, 0.375f);
  EXPECT_NEAR(node->getPositionX(), 4, 1e-3f);
}

TEST_F(ActionTiming, SpawnRunsBothAndInstantsFireOnce) {
  start(SGSpawn::create(call(&Recorder::a), call(&Recorder::b), SGDelayTime::create(0.5f), nullptr), node);
  advance(1);
  EXPECT_EQ(rec->calls, (Calls{"a", "b"}));
  EXPECT_EQ(manager->numberOfRunningActionsInTarget(node), 0u);
  SGSpawn* spawn = SGSpawn::create(SGDelayTime::create(0.25f), SGDelayTime::create(1), nullptr);
  // A spawn lasts as long as its longest action, here 1 s and not the sum of 1.25 s.
  EXPECT_FLOAT_EQ(spawn->getDuration(), 1);
}

// Backwards, the sequence starts at its end: its instants fire once each, the
// move runs from its end point back to the start.
TEST_F(ActionTiming, ReverseTimeOfSequenceRunsItBackwards) {
  SGSequence* seq = SGSequence::create(call(&Recorder::a), SGMoveBy::create(1, SGPoint(10, 0)), call(&Recorder::b), nullptr);
  start(SGReverseTime::create(seq), node);
  // The time-0 step already shows the sequence's end, so the node jumps to 10 before it moves
  // back.
  EXPECT_NEAR(node->getPositionX(), 10, 1e-3f);
  advance(0.5f);
  EXPECT_NEAR(node->getPositionX(), 5, 1e-3f);
  advance(0.5f + kStep);
  EXPECT_NEAR(node->getPositionX(), 0, 1e-3f);
  EXPECT_EQ(rec->count("a"), 1);
  EXPECT_EQ(rec->count("b"), 1);
}

TEST_F(ActionTiming, FirstStepIsTimeZeroAndElapsedCounts) {
  SGMoveBy* move = SGMoveBy::create(1, SGPoint(64, 0));
  manager->addAction(move, node, false);
  EXPECT_FALSE(move->isDone());
  manager->update(0.5f);  // the first step ignores its dt
  EXPECT_FLOAT_EQ(move->getElapsed(), 0);
  EXPECT_FLOAT_EQ(node->getPositionX(), 0);
  manager->update(0.25f);
  EXPECT_FLOAT_EQ(move->getElapsed(), 0.25f);
  EXPECT_FLOAT_EQ(node->getPositionX(), 16);
  EXPECT_EQ(move->getTarget(), node);
  EXPECT_EQ(move->getOriginalTarget(), node);
  // A zero duration reaches the end on the second step.
  SGMoveBy* instantMove = SGMoveBy::create(0, SGPoint(1, 0));
  start(instantMove, node);
  EXPECT_FALSE(instantMove->isDone());
  manager->update(kStep);
  EXPECT_TRUE(instantMove->isDone());
}

TEST_F(ActionTiming, StepAndUpdateByHandWithoutAManager) {
  SGRotateBy* rotate = SGRotateBy::create(2, 90);
  // No manager holds the action here, so the test keeps its own reference until the release at the
  // end.
  rotate->retain();
  rotate->startWithTarget(node);
  // Uses up the first step, which counts as time 0 whatever its dt. The following step(1) is then
  // 1 s of 2 s, half of 90 degrees.
  rotate->step(0);
  rotate->step(1);
  EXPECT_FLOAT_EQ(node->getRotation(), 45);
  rotate->step(5);  // past the end: held at the end
  EXPECT_FLOAT_EQ(node->getRotation(), 90);
  EXPECT_TRUE(rotate->isDone());
  rotate->stop();
  // Stopping clears the current target, while the original target stays readable.
  EXPECT_EQ(rotate->getTarget(), nullptr);
  EXPECT_EQ(rotate->getOriginalTarget(), node);
  rotate->release();
}

TEST_F(ActionTiming, CallFunctionsPassNodeDataAndObject) {
  std::string data = "payload";
  SGNode* subject = SGNode::create();
  SGCallFuncO* withObject = SGCallFuncO::create(rec, static_cast<SEL_CallFuncO>(&Recorder::object), subject);
  EXPECT_EQ(withObject->getObject(), subject);
  SGSequence* seq = SGSequence::create(
      call(&Recorder::a), SGCallFuncN::create(rec, static_cast<SEL_CallFuncN>(&Recorder::node)),
      SGCallFuncND::create(rec, static_cast<SEL_CallFuncND>(&Recorder::nodeData), &data), withObject,
      SGCallFunc::create([this] { rec->calls.push_back("lambda"); }),
      SGCallFuncN::create([this](SGNode* n) { rec->calls.push_back("lambdaN:" + std::to_string(n->getTag())); }), nullptr);
  // The sequence holds nothing but instants, so every call is made inside start(), while the local
  // string whose address was passed still exists.
  start(seq, node);
  EXPECT_EQ(rec->calls, (Calls{"a", "node:7", "nd:7:payload", "object", "lambda", "lambdaN:7"}));
  // Refusals: nothing to call.
  EXPECT_EQ(SGCallFunc::create(nullptr, static_cast<SEL_CallFunc>(&Recorder::a)), nullptr);
  EXPECT_EQ(SGCallFunc::create(rec, nullptr), nullptr);
  EXPECT_EQ(SGCallFunc::create(std::function<void()>()), nullptr);
}

TEST_F(ActionTiming, CallFunctionKeepsItsTargetAlive) {
  Recorder* owned = new Recorder();
  SGCallFunc* action = SGCallFunc::create(owned, static_cast<SEL_CallFunc>(&Recorder::a));
  // One reference from new and one taken by the action.
  EXPECT_EQ(owned->retainCount(), 2u);
  owned->release();  // the action is the only owner now
  start(action, node);
  EXPECT_EQ(action->getTargetCallback(), owned);
}

TEST_F(ActionTiming, CompositesRefuseMissingActions) {
  EXPECT_EQ(SGSequence::create(static_cast<SGFiniteTimeAction*>(nullptr), nullptr), nullptr);
  EXPECT_EQ(SGSequence::createWithTwoActions(SGDelayTime::create(1), nullptr), nullptr);
  EXPECT_EQ(SGSpawn::create(SGArray::create()), nullptr);
  EXPECT_EQ(SGRepeat::create(nullptr, 2), nullptr);
  EXPECT_EQ(SGRepeatForever::create(nullptr), nullptr);
  EXPECT_EQ(SGReverseTime::create(nullptr), nullptr);
  SGArray* mixed = SGArray::create();
  mixed->addObject(SGDelayTime::create(1));
  // The node sits behind a valid action, so the array has to be checked past its first entry, and
  // one wrong entry refuses the whole sequence.
  mixed->addObject(SGNode::create());
  EXPECT_EQ(SGSequence::create(mixed), nullptr);
  EXPECT_TRUE(logged("not a finite-time action"));
  // A one-action array is a sequence of that action alone.
  SGArray* one = SGArray::createWithObject(SGMoveBy::create(0.5f, SGPoint(10, 0)));
  SGSequence* single = SGSequence::create(one);
  ASSERT_NE(single, nullptr);
  EXPECT_FLOAT_EQ(single->getDuration(), 0.5f);
  start(single, node);
  advance(0.5f);
  EXPECT_NEAR(node->getPositionX(), 10, 1e-4f);
}

}  // namespace
}  // namespace stage2d
