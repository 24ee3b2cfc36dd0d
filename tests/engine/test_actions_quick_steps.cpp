// Quick steps: the kinds the action manager steps in one call (the clock, the
// effect and the done check) must do, frame for frame, what stepping them the
// general way (step(), then isDone()) does: on plain nodes and on nodes whose
// setters are their own, with the manager changed from inside a step, and with
// many targets coming and going.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "test_actions_support.h"

namespace stage2d {
namespace {

using testing_support::ActionTest;
using testing_support::kStep;

// K stepped the general way: a kind derived from K gets no quick step of K's,
// so the manager calls its step() and isDone(). update() counts the calls that
// reach it: an override of a quick kind must be honoured.
template <class K>
class Generally : public K {
 public:
  template <class... Args>
  static Generally* create(Args... args) {
    auto* a = new Generally();
    a->initWithDuration(args...);
    a->autorelease();
    return a;
  }
  void update(float t) override {
    ++updates;
    K::update(t);
  }
  int updates = 0;
};

// A node with setters of its own, as sprites and widgets have: each call is
// counted, and `onSet` (if any) runs inside it.
class OwnSetters : public SGNodeRGBA {
 public:
  static OwnSetters* create() {
    auto* n = new OwnSetters();
    n->init();
    n->autorelease();
    return n;
  }
  void setPosition(const SGPoint& p) override { seen(); SGNodeRGBA::setPosition(p); }
  void setRotationX(float d) override { seen(); SGNodeRGBA::setRotationX(d); }
  void setRotationY(float d) override { seen(); SGNodeRGBA::setRotationY(d); }
  void setScaleX(float s) override { seen(); SGNodeRGBA::setScaleX(s); }
  void setScaleY(float s) override { seen(); SGNodeRGBA::setScaleY(s); }
  void setSkewX(float d) override { seen(); SGNodeRGBA::setSkewX(d); }
  void setSkewY(float d) override { seen(); SGNodeRGBA::setSkewY(d); }
  void setOpacity(uint8_t o) override { seen(); SGNodeRGBA::setOpacity(o); }
  void setColor(const sgColor3B& c) override { seen(); SGNodeRGBA::setColor(c); }
  int sets = 0;
  std::function<void()> onSet;

 private:
  void seen() {
    ++sets;
    if (onSet) onSet();
  }
};

// What a node shows, every attribute the quick kinds set.
std::string stateOf(SGNode* node) {
  auto* rgba = dynamic_cast<SGRGBAProtocol*>(node);
  char text[256];
  std::snprintf(text, sizeof(text), "pos %.9g %.9g rot %.9g %.9g scale %.9g %.9g skew %.9g %.9g a %d rgb %d %d %d",
                node->getPositionX(), node->getPositionY(), node->getRotationX(), node->getRotationY(),
                node->getScaleX(), node->getScaleY(), node->getSkewX(), node->getSkewY(), rgba->getOpacity(),
                rgba->getColor().r, rgba->getColor().g, rgba->getColor().b);
  return text;
}

class ActionQuickStepTest : public ActionTest {
 protected:
  SGNodeRGBA* node(bool ownSetters) {
    SGNodeRGBA* n = ownSetters ? static_cast<SGNodeRGBA*>(OwnSetters::create()) : SGNodeRGBA::create();
    n->setPosition(SGPoint(10, 20));
    n->setRotationX(15);
    n->setRotationY(-30);
    n->setScaleX(1.5f);
    n->setScaleY(0.5f);
    n->setSkewX(5);
    n->setSkewY(170);
    n->setOpacity(200);
    n->setColor(sgc3(100, 150, 200));
    return n;
  }

  // Runs K quickly on one node and the general way on a twin, side by side,
  // past the end; both must show the same state and be done in the same frame.
  // Halfway something else moves both nodes, which the moving "by" kinds follow.
  template <class K, class... Args>
  void expectSameAsGeneral(const char* name, Args... args) {
    for (bool own : {false, true}) {
      SCOPED_TRACE(std::string(name) + (own ? " on a node with its own setters" : " on a plain node"));
      SGNodeRGBA* quickNode = node(own);
      SGNodeRGBA* generalNode = node(own);
      auto* general = Generally<K>::create(args...);
      manager->addAction(K::create(args...), quickNode, false);
      manager->addAction(general, generalNode, false);
      for (int frame = 0; frame < 24; ++frame) {
        if (frame == 8) {
          quickNode->setPosition(quickNode->getPosition() + SGPoint(3, -2));
          generalNode->setPosition(generalNode->getPosition() + SGPoint(3, -2));
        }
        manager->update(kStep);
        ASSERT_EQ(stateOf(quickNode), stateOf(generalNode)) << "frame " << frame;
        ASSERT_EQ(manager->numberOfRunningActionsInTarget(quickNode),
                  manager->numberOfRunningActionsInTarget(generalNode))
            << "frame " << frame;
      }
      EXPECT_EQ(manager->numberOfRunningActionsInTarget(quickNode), 0u);
      EXPECT_EQ(general->updates, 17);  // time 0, then 16 steps of 1/64 s
      if (own) {
        EXPECT_EQ(static_cast<OwnSetters*>(quickNode)->sets, static_cast<OwnSetters*>(generalNode)->sets);
      }
    }
  }
};

TEST_F(ActionQuickStepTest, EveryQuickKindStepsAsTheGeneralWayDoes) {
  const float d = 0.25f;  // 16 steps
  const sgBezierConfig curve{SGPoint(40, 10), SGPoint(5, 30), SGPoint(25, -20)};
  expectSameAsGeneral<SGRotateTo>("rotate to", d, 200.0f, -90.0f);
  expectSameAsGeneral<SGRotateBy>("rotate by", d, 90.0f, -45.0f);
  expectSameAsGeneral<SGMoveBy>("move by", d, SGPoint(50, 25));
  expectSameAsGeneral<SGMoveTo>("move to", d, SGPoint(-30, 70));
  expectSameAsGeneral<SGSkewTo>("skew to", d, -20.0f, 40.0f);
  expectSameAsGeneral<SGSkewBy>("skew by", d, 30.0f, 45.0f);
  expectSameAsGeneral<SGJumpBy>("jump by", d, SGPoint(40, 0), 12.0f, 3u);
  expectSameAsGeneral<SGJumpTo>("jump to", d, SGPoint(0, 40), 8.0f, 2u);
  expectSameAsGeneral<SGBezierBy>("bezier by", d, curve);
  expectSameAsGeneral<SGBezierTo>("bezier to", d, curve);
  expectSameAsGeneral<SGScaleTo>("scale to", d, 2.0f, 0.25f);
  expectSameAsGeneral<SGScaleBy>("scale by", d, 3.0f, 0.5f);
  expectSameAsGeneral<SGFadeIn>("fade in", d);
  expectSameAsGeneral<SGFadeOut>("fade out", d);
  expectSameAsGeneral<SGFadeTo>("fade to", d, uint8_t{40});
  expectSameAsGeneral<SGTintTo>("tint to", d, uint8_t{0}, uint8_t{255}, uint8_t{30});
  expectSameAsGeneral<SGTintBy>("tint by", d, int16_t{-120}, int16_t{90}, int16_t{10});
}

// A move together with a call-function action that changes the manager from
// inside its step, once with a move that has a quick step and once with one
// stepped the general way: frame for frame, the two runs must match.
TEST_F(ActionQuickStepTest, ChangesFromInsideAStepActAsOnTheGeneralWay) {
  struct Case {
    const char* name;
    bool callFirst;                    // the call-function action comes before the move in the target
    float callAt;                      // when it fires
    std::function<void(SGActionManager*, SGNode*, SGAction* move)> call;
  };
  const std::vector<Case> cases = {
      {"removes the move after its step", false, 0.125f, [](SGActionManager* m, SGNode*, SGAction* a) { m->removeAction(a); }},
      {"removes the move before its step", true, 0.125f, [](SGActionManager* m, SGNode*, SGAction* a) { m->removeAction(a); }},
      {"pauses the target", true, 0.125f, [](SGActionManager* m, SGNode* n, SGAction*) { m->pauseTarget(n); }},
      {"removes everything as the move ends", false, 0.25f,
       [](SGActionManager* m, SGNode* n, SGAction*) { m->removeAllActionsFromTarget(n); }},
      {"adds a second move", true, 0.125f,
       [](SGActionManager* m, SGNode* n, SGAction*) { m->addAction(SGMoveBy::create(0.125f, SGPoint(0, 64)), n, false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> runs[2];
    for (int quick = 0; quick < 2; ++quick) {
      SGNodeRGBA* n = node(false);
      SGMoveBy* move = quick ? SGMoveBy::create(0.25f, SGPoint(64, 0))
                             : static_cast<SGMoveBy*>(Generally<SGMoveBy>::create(0.25f, SGPoint(64, 0)));
      SGAction* call = SGSequence::create(SGDelayTime::create(c.callAt), SGCallFunc::create([&, n, move] {
        c.call(manager, n, move);
      }), nullptr);
      manager->addAction(c.callFirst ? call : move, n, false);
      manager->addAction(c.callFirst ? move : call, n, false);
      for (int frame = 0; frame < 24; ++frame) {
        if (frame == 16) manager->resumeTarget(n);
        manager->update(kStep);
        runs[quick].push_back(stateOf(n) + " running " + std::to_string(manager->numberOfRunningActionsInTarget(n)) +
                              (move->getTarget() ? " attached" : " stopped"));
      }
      manager->removeAllActionsFromTarget(n);
    }
    EXPECT_EQ(runs[1], runs[0]);
  }
}

// A node whose own setter calls back into the manager while a quick step is
// inside it: the step's action is stopped once the step is over, the later
// action of the target gets no step, and nothing outlives its owner.
TEST_F(ActionQuickStepTest, SetterThatChangesTheManagerInsideAQuickStep) {
  struct Case {
    const char* name;
    std::function<void(SGActionManager*, OwnSetters*)> fromTheSetter;
    unsigned runningAfter;
  };
  const std::vector<Case> cases = {
      {"removes every action", [](SGActionManager* m, OwnSetters* n) { m->removeAllActionsFromTarget(n); }, 0},
      {"removes every action of every node", [](SGActionManager* m, OwnSetters*) { m->removeAllActions(); }, 0},
      {"pauses the target", [](SGActionManager* m, OwnSetters* n) { m->pauseTarget(n); }, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OwnSetters* n = OwnSetters::create();
    SGMoveBy* move = SGMoveBy::create(1, SGPoint(64, 0));
    auto* later = Generally<SGRotateBy>::create(1.0f, 90.0f, 90.0f);
    const unsigned moveRefs = move->retainCount();
    manager->addAction(move, n, false);
    manager->addAction(later, n, false);
    bool fired = false;
    n->onSet = [&, n] {
      if (fired) return;
      fired = true;
      c.fromTheSetter(manager, n);
    };
    manager->update(kStep);
    EXPECT_EQ(later->updates, 0);
    EXPECT_EQ(manager->numberOfRunningActionsInTarget(n), c.runningAfter);
    if (c.runningAfter == 0) {
      EXPECT_EQ(move->getTarget(), nullptr);
      EXPECT_EQ(move->retainCount(), moveRefs);
    }
    manager->removeAllActions();
    EXPECT_EQ(move->retainCount(), moveRefs);
  }
}

// Many targets, most of them emptied outside a frame (their places are closed
// up once they are many) and some during one: every query and every step still
// finds the right target, in the right order, and the targets are let go.
TEST_F(ActionQuickStepTest, ManyTargetsComingAndGoing) {
  constexpr int kNodes = 96;
  std::vector<SGNode*> nodes;
  std::vector<unsigned> refs;
  for (int i = 0; i < kNodes; ++i) {
    SGNode* n = SGNode::create();
    refs.push_back(n->retainCount());
    nodes.push_back(n);
    SGAction* move = SGMoveBy::create(1, SGPoint(64, 0));
    move->setTag(i);
    manager->addAction(move, n, false);
    SGAction* wait = SGDelayTime::create(10);
    wait->setTag(1000 + i);
    manager->addAction(wait, n, i % 4 == 1);  // a known target keeps its state: unpaused
  }
  for (int i = 0; i < kNodes; ++i) {
    if (i % 3 != 0) manager->removeAllActionsFromTarget(nodes[i]);  // two thirds go, outside a frame
  }
  // During a frame: the first target's call-function empties every target from the 6th on that is left.
  manager->addAction(SGCallFunc::create([&] {
    for (int i = 6; i < kNodes; i += 3) manager->removeAllActionsFromTarget(nodes[i]);
  }), nodes[0], false);
  manager->pauseTarget(nodes[3]);
  advance(0.25f);
  for (int i = 0; i < kNodes; ++i) {
    SCOPED_TRACE(i);
    const bool kept = i == 0 || i == 3;
    EXPECT_EQ(manager->numberOfRunningActionsInTarget(nodes[i]), kept ? 2u : 0u);
    EXPECT_EQ(manager->getActionByTag(i, nodes[i]) != nullptr, kept);
    EXPECT_EQ(manager->getActionByTag(1000 + i, nodes[i]) != nullptr, kept);
    EXPECT_EQ(manager->isTargetPaused(nodes[i]), i == 3);
    EXPECT_EQ(nodes[i]->retainCount(), refs[i] + (kept ? 1 : 0));
    // The emptied ones never stepped: those emptied in the frame came after the first target.
    EXPECT_FLOAT_EQ(nodes[i]->getPositionX(), i == 0 ? 15 : 0);  // 16 frames, the first at time 0
  }
  // Targets given actions again (all but the paused one) step from there on.
  for (int i = 1; i < kNodes; i += 2) manager->addAction(SGMoveBy::create(0.25f, SGPoint(0, 32)), nodes[i], false);
  advance(0.25f);
  for (int i = 1; i < kNodes; i += 2) EXPECT_FLOAT_EQ(nodes[i]->getPositionY(), i == 3 ? 0 : 32.0f * 15 / 16) << i;
  manager->removeAllActions();
  for (int i = 0; i < kNodes; ++i) EXPECT_EQ(nodes[i]->retainCount(), refs[i]) << i;
}

}  // namespace
}  // namespace stage2d
