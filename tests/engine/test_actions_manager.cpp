// The action manager: tags and counts, pausing, and everything that may happen
// from inside a step (actions and targets removed or added while it runs).
#include <string>
#include <vector>

#include "engine/base/SGSet.h"
#include "engine/scene/SGScene.h"
#include "test_actions_support.h"

namespace stage2d {
namespace {

using testing_support::ActionTest;
using testing_support::kStep;

class ActionManagerTest : public ActionTest {
 protected:
  SGMoveBy* move(int tag = kSGActionTagInvalid) {
    SGMoveBy* m = SGMoveBy::create(1, SGPoint(64, 0));
    m->setTag(tag);
    return m;
  }
  // A call-function action that runs `f` when it fires.
  SGCallFunc* doing(std::function<void()> f) { return SGCallFunc::create(std::move(f)); }
};

TEST_F(ActionManagerTest, TagsAndCounts) {
  SGNode* node = SGNode::create();
  SGMoveBy* first = move(5);
  SGMoveBy* second = move(5);
  manager->addAction(first, node, false);
  manager->addAction(second, node, false);
  manager->addAction(move(6), node, false);
  EXPECT_EQ(manager->numberOfRunningActionsInTarget(node), 3u);
  EXPECT_EQ(manager->getActionByTag(5, node), first);
  EXPECT_EQ(manager->getActionByTag(9, node), nullptr);
  manager->removeActionByTag(5, node);  // the first with the tag only
  EXPECT_EQ(manager->getActionByTag(5, node), second);
  manager->removeAction(second);
  EXPECT_EQ(manager->numberOfRunningActionsInTarget(node), 1u);
  manager->removeAllActionsFromTarget(node);
  EXPECT_EQ(manager->numberOfRunningActionsInTarget(node), 0u);
  EXPECT_EQ(manager->getActionByTag(6, node), nullptr);
  // Unknown targets and actions are no error.
  SGNode* stranger = SGNode::create();
  manager->removeActionByTag(1, stranger);
  manager->removeAction(move());
  manager->pauseTarget(stranger);
  EXPECT_FALSE(manager->isTargetPaused(stranger));
}

TEST_F(ActionManagerTest, RefusesNullsAndDoubleAdds) {
  SGNode* node = SGNode::create();
  SGMoveBy* m = move();
  manager->addAction(nullptr, node, false);
  manager->addAction(m, nullptr, false);
  EXPECT_TRUE(logged("must not be null"));
  manager->addAction(m, node, false);
  manager->addAction(m, node, false);
  EXPECT_TRUE(logged("already running"));
  EXPECT_EQ(manager->numberOfRunningActionsInTarget(node), 1u);
}

TEST_F(ActionManagerTest, AnActionRunsOnOneTargetAtATimeAndAgainOnceRemoved) {
  SGNode* a = SGNode::create();
  SGNode* b = SGNode::create();
  SGMoveBy* m = move();
  manager->addAction(m, a, false);
  manager->addAction(m, b, false);  // one state: it cannot run on two nodes
  EXPECT_TRUE(logged("already running"));
  EXPECT_EQ(manager->numberOfRunningActionsInTarget(b), 0u);
  manager->removeAction(m);
  manager->addAction(m, b, false);
  EXPECT_EQ(manager->numberOfRunningActionsInTarget(b), 1u);
  manager->removeAllActions();
  manager->addAction(m, a, false);
  EXPECT_EQ(manager->numberOfRunningActionsInTarget(a), 1u);
  advance(1 + kStep);  // done and removed: free to run again
  manager->addAction(m, b, false);
  EXPECT_EQ(manager->numberOfRunningActionsInTarget(b), 1u);
}

TEST_F(ActionManagerTest, HoldsTargetAndActionsWhileRunning) {
  SGNode* node = SGNode::create();
  SGMoveBy* m = move();
  const unsigned nodeRefs = node->retainCount(), actionRefs = m->retainCount();
  manager->addAction(m, node, false);
  EXPECT_EQ(node->retainCount(), nodeRefs + 1);
  EXPECT_EQ(m->retainCount(), actionRefs + 1);
  advance(1 + kStep);  // done: stopped, removed, both let go
  EXPECT_EQ(node->retainCount(), nodeRefs);
  EXPECT_EQ(m->retainCount(), actionRefs);
  EXPECT_TRUE(m->isDone());
  EXPECT_EQ(m->getTarget(), nullptr);
}

TEST_F(ActionManagerTest, PausedTargetsStandStill) {
  SGNode* a = SGNode::create();
  SGNode* b = SGNode::create();
  SGNode* c = SGNode::create();
  manager->addAction(move(), a, false);
  manager->addAction(move(), b, true);  // a new target that starts paused
  manager->addAction(move(), c, false);
  manager->update(kStep);
  advance(0.25f);
  EXPECT_FLOAT_EQ(a->getPositionX(), 16);
  EXPECT_FLOAT_EQ(b->getPositionX(), 0);
  EXPECT_TRUE(manager->isTargetPaused(b));
  manager->addAction(move(), b, false);  // a known target keeps its state
  EXPECT_TRUE(manager->isTargetPaused(b));

  manager->pauseTarget(a);
  SGSet* paused = manager->pauseAllRunningActions();  // c only: a and b were paused already
  ASSERT_EQ(paused->count(), 1u);
  EXPECT_TRUE(paused->containsObject(c));
  advance(0.25f);
  EXPECT_FLOAT_EQ(a->getPositionX(), 16);
  EXPECT_FLOAT_EQ(c->getPositionX(), 16);
  manager->resumeTargets(paused);
  manager->resumeTarget(a);
  advance(0.25f);
  EXPECT_FLOAT_EQ(a->getPositionX(), 32);
  EXPECT_FLOAT_EQ(c->getPositionX(), 32);
  EXPECT_FLOAT_EQ(b->getPositionX(), 0);
}

// Removing an action stops it, so what it keeps up (a blink's hidden phase) is undone.
TEST_F(ActionManagerTest, RemovedActionsAreStopped) {
  SGNode* node = SGNode::create();
  SGBlink* blink = SGBlink::create(1, 2);
  start(blink, node);
  advance(0.125f);
  EXPECT_FALSE(node->isVisible());
  manager->removeAction(blink);
  EXPECT_TRUE(node->isVisible());
  EXPECT_EQ(blink->getTarget(), nullptr);

  // Removed from inside its own step while hidden by its blink: stopped once the step is over.
  SGRepeatForever* forever = SGRepeatForever::create(SGSpawn::create(
      SGBlink::create(1, 2), SGSequence::create(SGDelayTime::create(0.125f), doing([&] {
        EXPECT_FALSE(node->isVisible());
        manager->removeAllActionsFromTarget(node);
      }), nullptr), nullptr));
  start(forever, node);
  advance(0.125f);
  EXPECT_EQ(manager->numberOfRunningActionsInTarget(node), 0u);
  EXPECT_EQ(forever->getTarget(), nullptr);
  EXPECT_TRUE(node->isVisible());
}

// Each case does something to the manager from inside a step; the frame must
// go on safely and the next frames must see the result.
TEST_F(ActionManagerTest, ChangesFromInsideAStep) {
  SGNode* node = SGNode::create();
  SGNode* other = SGNode::create();

  // Removes an action that comes later in the same target: it gets no further step.
  SGMoveBy* later = move(1);
  manager->addAction(doing([&] { manager->removeAction(later); }), node, false);
  manager->addAction(later, node, false);
  manager->update(kStep);
  EXPECT_EQ(manager->numberOfRunningActionsInTarget(node), 0u);
  EXPECT_FLOAT_EQ(node->getPositionX(), 0);

  // Removes itself while it runs, among others.
  SGRepeatForever* self = nullptr;
  int fired = 0;
  self = SGRepeatForever::create(SGSequence::create(SGDelayTime::create(kStep), doing([&] {
    ++fired;
    manager->removeAction(self);
  }), nullptr));
  manager->addAction(move(), node, false);
  manager->addAction(self, node, false);
  manager->addAction(move(), other, false);
  advance(4 * kStep);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(manager->numberOfRunningActionsInTarget(node), 1u);

  // Stops every action of every node, its own included.
  manager->addAction(doing([&] { manager->removeAllActions(); }), node, false);
  manager->update(kStep);
  EXPECT_EQ(manager->numberOfRunningActionsInTarget(node), 0u);
  EXPECT_EQ(manager->numberOfRunningActionsInTarget(other), 0u);

  // Adds actions: to its own target (stepped this frame from time 0) and to a new one.
  SGNode* fresh = SGNode::create();
  node->setPosition(SGPointZero);
  manager->addAction(doing([&] {
    manager->addAction(move(), node, false);
    manager->addAction(move(), fresh, false);
  }), node, false);
  manager->update(kStep);
  EXPECT_EQ(manager->numberOfRunningActionsInTarget(node), 1u);
  EXPECT_EQ(manager->numberOfRunningActionsInTarget(fresh), 1u);
  advance(0.5f);
  EXPECT_FLOAT_EQ(node->getPositionX(), 32);
  EXPECT_FLOAT_EQ(fresh->getPositionX(), 32 - 64 * kStep);  // its first step came a frame later
}

// A target emptied of actions and given new ones in the same frame keeps them.
TEST_F(ActionManagerTest, TargetEmptiedAndRefilledInOneFrame) {
  SGNode* node = SGNode::create();
  manager->addAction(doing([&] {
    manager->removeAllActionsFromTarget(node);
    manager->addAction(move(), node, false);
  }), node, false);
  manager->update(kStep);
  EXPECT_EQ(manager->numberOfRunningActionsInTarget(node), 1u);
  advance(1 + kStep);
  EXPECT_FLOAT_EQ(node->getPositionX(), 64);
  EXPECT_EQ(manager->numberOfRunningActionsInTarget(node), 0u);
}

class Doomed : public SGNode {
 public:
  static Doomed* create(bool* gone) {
    auto* n = new Doomed();
    n->m_gone = gone;
    n->init();
    return n;  // the caller's own reference
  }
  ~Doomed() override { *m_gone = true; }
  bool* m_gone = nullptr;
};

// The manager is the last owner of a node whose action removes all of that
// node's actions: the node must outlive the step and go when the frame ends.
TEST_F(ActionManagerTest, TargetReleasedOnlyAfterTheFrame) {
  bool gone = false;
  Doomed* node = Doomed::create(&gone);
  bool stillThere = false;
  manager->addAction(doing([&] {
    manager->removeAllActionsFromTarget(node);
    stillThere = !gone && node->getTag() == kSGNodeTagInvalid;
  }), node, false);
  manager->addAction(move(), node, false);
  node->release();
  EXPECT_FALSE(gone);
  manager->update(kStep);
  EXPECT_TRUE(stillThere);
  EXPECT_TRUE(gone);
}

// Through the director: a node in the running scene runs its actions every
// frame, and pausing the node holds them.
TEST_F(ActionManagerTest, DirectorStepsTheActionsOfRunningNodes) {
  SGDirector* director = SGDirector::getInstance();
  SGScene* scene = SGScene::create();
  director->runWithScene(scene);
  frame();
  SGNode* node = SGNode::create();
  scene->addChild(node);
  node->runAction(SGMoveBy::create(1, SGPoint(60, 0)));
  EXPECT_EQ(node->numberOfRunningActions(), 1u);
  frames(31);  // the first frame is time 0, then 30 frames of 1/60 s
  EXPECT_NEAR(node->getPositionX(), 30, 1e-3f);
  node->pauseSchedulerAndActions();
  frames(10);
  EXPECT_NEAR(node->getPositionX(), 30, 1e-3f);
  node->resumeSchedulerAndActions();
  frames(31);
  EXPECT_NEAR(node->getPositionX(), 60, 1e-3f);
  EXPECT_EQ(node->numberOfRunningActions(), 0u);
  // A node that is not on stage keeps its actions paused until it enters.
  SGNode* offstage = SGNode::create();
  offstage->runAction(SGMoveBy::create(1, SGPoint(60, 0)));
  frames(10);
  EXPECT_FLOAT_EQ(offstage->getPositionX(), 0);
  scene->addChild(offstage);
  frames(2);
  EXPECT_GT(offstage->getPositionX(), 0);
}

}  // namespace
}  // namespace stage2d
