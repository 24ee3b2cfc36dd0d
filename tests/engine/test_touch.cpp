// Input: touch dispatch (priority, claims, swallowing, changes during a
// dispatch), the view's conversion of device touches, layers registering
// themselves, keys and acceleration.
#include "core_test_support.h"
#include "engine/base/SGSet.h"
#include "engine/input/SGAccelerometer.h"
#include "engine/input/SGKeypadDispatcher.h"
#include "engine/input/SGTouch.h"
#include "engine/input/SGTouchDispatcher.h"
#include "engine/scene/SGGLView.h"
#include "engine/scene/SGLayer.h"
#include "engine/scene/SGScene.h"

namespace stage2d {
namespace {

using testing_support::EngineTest;

// A delegate that answers sgTouchBegan as told and records every call.
class Recorder : public SGObject, public SGTouchDelegate {
 public:
  // claims is the fixed answer to sgTouchBegan. The trace is borrowed and must outlive the
  // recorder.
  Recorder(std::vector<std::string>* trace, std::string name, bool claims)
      : m_trace(trace), m_name(std::move(name)), m_claims(claims) {}
  // The call is noted before the hook runs, and m_claims is returned whatever the hook changed, so
  // a delegate that removes itself here still answers with its claim.
  bool sgTouchBegan(SGTouch* t, SGEvent*) override { note("began", t); if (onBegan) onBegan(); return m_claims; }
  void sgTouchMoved(SGTouch* t, SGEvent*) override { note("moved", t); }
  void sgTouchEnded(SGTouch* t, SGEvent*) override { note("ended", t); }
  void sgTouchCancelled(SGTouch* t, SGEvent*) override { note("cancelled", t); }
  void sgTouchesBegan(SGSet* s, SGEvent*) override { noteSet("began", s); }
  void sgTouchesMoved(SGSet* s, SGEvent*) override { noteSet("moved", s); }
  void sgTouchesEnded(SGSet* s, SGEvent*) override { noteSet("ended", s); }
  void sgTouchesCancelled(SGSet* s, SGEvent*) override { noteSet("cancelled", s); }
  std::function<void()> onBegan;

 private:
  // Gives entries such as "late.began1": name, phase, touch id.
  void note(const char* what, SGTouch* t) { m_trace->push_back(m_name + "." + what + std::to_string(t->getID())); }
  // The "all-" prefix tells a standard delegate's set call from a targeted one. Ids are joined
  // without a separator, so a set of touches 1 and 2 would end in both digits; the tests here use
  // small ids to stay readable.
  void noteSet(const char* what, SGSet* s) {
    std::string ids;
    for (SGObject* o : *s) ids += std::to_string(static_cast<SGTouch*>(o)->getID());
    m_trace->push_back(m_name + ".all-" + what + ids);
  }
  std::vector<std::string>* m_trace;
  std::string m_name;
  bool m_claims;
};

class TouchTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Separate from the director's dispatcher. Tests that go through a view or a layer register
    // with the director's instead.
    dispatcher = SGTouchDispatcher::create();
  }
  // Returned autoreleased: registering it with a dispatcher is what keeps it, and the test must
  // not release it.
  Recorder* recorder(const std::string& name, bool claims) {
    auto* r = new Recorder(&trace, name, claims);
    r->autorelease();
    return r;
  }
  // Builds a set with one touch per id. The same SGTouch object is reused for an id throughout a
  // test, so began, moved and ended carry one identity, as a dispatcher following claimed touches
  // needs.
  SGSet* touches(std::initializer_list<int> ids) {
    SGSet* set = SGSet::create();
    for (int id : ids) {
      // A reference to the map slot: an unknown id inserts a null entry, and the assignment below
      // fills it in place.
      SGTouch*& t = m_touches[id];
      if (!t) {
        t = SGTouch::create();
        // The map keeps its own reference across calls; TearDown gives it back.
        t->retain();
      }
      t->setTouchInfo(id, 10.0f * id, 20.0f * id);
      set->addObject(t);
    }
    return set;
  }
  void TearDown() override {
    for (auto& kv : m_touches) kv.second->release();
    EngineTest::TearDown();
  }
  SGTouchDispatcher* dispatcher = nullptr;
  std::vector<std::string> trace;
  std::map<int, SGTouch*> m_touches;
};

TEST_F(TouchTest, TargetedDelegatesByPriorityThenStandardOnes) {
  // Added first and with priority 0, yet called after the targeted delegates at 5: priorities
  // order delegates within their own kind.
  dispatcher->addStandardDelegate(recorder("std", false), 0);
  dispatcher->addTargetedDelegate(recorder("late", true), 5, false);
  // Declines the touch, so it appears in the began trace but gets neither moved nor ended.
  dispatcher->addTargetedDelegate(recorder("first", false), -3, false);
  dispatcher->addTargetedDelegate(recorder("claim", true), 5, false);  // same priority: after "late"
  dispatcher->touchesBegan(touches({1}), nullptr);
  EXPECT_EQ(trace, (std::vector<std::string>{"first.began1", "late.began1", "claim.began1", "std.all-began1"}));
  trace.clear();
  dispatcher->touchesMoved(touches({1}), nullptr);
  dispatcher->touchesEnded(touches({1}), nullptr);
  // Only the claimers follow the touch; after the end nobody holds it any more.
  EXPECT_EQ(trace, (std::vector<std::string>{"late.moved1", "claim.moved1", "std.all-moved1", "late.ended1",
                                             "claim.ended1", "std.all-ended1"}));
  trace.clear();
  // The claims ended with the touch, so a further move of the same object reaches the standard
  // delegate alone.
  dispatcher->touchesMoved(touches({1}), nullptr);
  EXPECT_EQ(trace, std::vector<std::string>{"std.all-moved1"});
}

TEST_F(TouchTest, SwallowedTouchesGoNoFurther) {
  dispatcher->addTargetedDelegate(recorder("swallow", true), 0, true);
  dispatcher->addTargetedDelegate(recorder("below", true), 1, false);
  dispatcher->addStandardDelegate(recorder("std", false), 0);
  // The swallower claims every touch: nothing below sees any of them.
  dispatcher->touchesBegan(touches({1, 2}), nullptr);
  // The cancel goes to the swallower that claimed touch 2; touch 1 is still down and gets no call.
  dispatcher->touchesCancelled(touches({2}), nullptr);
  EXPECT_EQ(trace, (std::vector<std::string>{"swallow.began1", "swallow.began2", "swallow.cancelled2"}));
}

TEST_F(TouchTest, UnclaimedTouchesOfASwallowerPassOn) {
  Recorder* picky = recorder("picky", false);
  // Registered as swallowing, but it answers false: swallowing takes effect just for touches that
  // are claimed.
  dispatcher->addTargetedDelegate(picky, 0, true);
  dispatcher->addStandardDelegate(recorder("std", false), 0);
  dispatcher->touchesBegan(touches({3}), nullptr);
  EXPECT_EQ(trace, (std::vector<std::string>{"picky.began3", "std.all-began3"}));
}

TEST_F(TouchTest, DelegatesChangedDuringADispatchWaitForItsEnd) {
  Recorder* a = recorder("a", true);
  Recorder* b = recorder("b", true);
  Recorder* added = recorder("added", true);
  dispatcher->addTargetedDelegate(a, 0, false);
  dispatcher->addTargetedDelegate(b, 1, false);
  // Runs in the middle of the dispatch. b must not be called any more although its turn is still
  // to come, and added must wait for the next touch although -1 sorts before a.
  a->onBegan = [&] {
    dispatcher->removeDelegate(b);
    dispatcher->addTargetedDelegate(added, -1, false);
    dispatcher->removeDelegate(a);
    a->onBegan = nullptr;
  };
  dispatcher->touchesBegan(touches({1}), nullptr);
  EXPECT_EQ(trace, std::vector<std::string>{"a.began1"});
  // Once the dispatch has returned, the queued removals and the addition have been applied.
  EXPECT_FALSE(dispatcher->hasDelegate(a));
  EXPECT_TRUE(dispatcher->hasDelegate(added));
  trace.clear();
  dispatcher->touchesBegan(touches({2}), nullptr);
  EXPECT_EQ(trace, std::vector<std::string>{"added.began2"});
}

TEST_F(TouchTest, ADelegateThatRemovesItselfLeavesTheOthersTheirTouches) {
  Recorder* a = recorder("a", true);
  Recorder* b = recorder("b", true);
  dispatcher->addTargetedDelegate(a, 0, false);
  dispatcher->addTargetedDelegate(b, 1, false);
  // a leaves while it is being called. b must keep its place in the round and its claim, and a
  // gets no ended call although it answered true.
  a->onBegan = [&] {
    dispatcher->removeDelegate(a);
    a->onBegan = nullptr;
  };
  dispatcher->touchesBegan(touches({1}), nullptr);
  dispatcher->touchesEnded(touches({1}), nullptr);
  EXPECT_EQ(trace, (std::vector<std::string>{"a.began1", "b.began1", "b.ended1"}));
}

TEST_F(TouchTest, DispatcherHoldsItsDelegates) {
  // Holds one reference from new, with no pool involved, so the counts below are exact.
  auto* r = new Recorder(&trace, "r", true);
  dispatcher->addTargetedDelegate(r, 0, true);
  dispatcher->addStandardDelegate(r, 0);  // a second registration is ignored
  // One reference from new and one from the dispatcher. Had the second registration counted, there
  // would be three.
  EXPECT_EQ(r->retainCount(), 2u);
  r->release();
  dispatcher->touchesBegan(touches({1}), nullptr);
  EXPECT_EQ(trace, std::vector<std::string>{"r.began1"});
  // Taken after the dispatch, so the touch created for it is already in the baseline and the
  // removal accounts for the whole difference.
  const int live = SGObject::liveObjects();
  dispatcher->removeDelegate(r);
  EXPECT_EQ(SGObject::liveObjects(), live - 1);
}

TEST_F(TouchTest, TouchRemembersStartPreviousAndCurrentPoints) {
  SGDirector* director = SGDirector::getInstance();
  SGGLView* view = SGGLView::create();
  view->setFrameSize(320, 480);
  director->setOpenGLView(view);
  SGTouch* t = SGTouch::create();
  t->setTouchInfo(1, 10, 20);
  t->setTouchInfo(1, 15, 20);
  // After three positions the start stays at the first, the previous is the second and the current
  // is the third.
  t->setTouchInfo(1, 18, 26);
  EXPECT_EQ(t->getID(), 1);
  EXPECT_EQ(t->getStartLocationInView(), SGPoint(10, 20));
  EXPECT_EQ(t->getPreviousLocationInView(), SGPoint(15, 20));
  EXPECT_EQ(t->getLocationInView(), SGPoint(18, 26));
  // View points have y downwards from the top and locations have y upwards: 480 - 26 = 454, and
  // 480 - 20 = 460 for the start.
  EXPECT_EQ(t->getLocation(), SGPoint(18, 454));
  EXPECT_EQ(t->getStartLocation(), SGPoint(10, 460));
  // Also in upward y: 18 - 15 = 3 across, 454 - 460 = -6 down.
  EXPECT_EQ(t->getDelta(), SGPoint(3, -6));
}

TEST_F(TouchTest, ViewFollowsDeviceTouchesByTheirIds) {
  SGDirector* director = SGDirector::getInstance();
  SGGLView* view = SGGLView::create();
  view->setFrameSize(1000, 500);
  view->setDesignResolutionSize(400, 400, kResolutionShowAll);  // 1.25 px per point, 250 px bars left and right
  director->setOpenGLView(view);
  Recorder* r = recorder("r", true);
  // The view delivers to the dispatcher of the director it is set on, so the recorder registers
  // there and not with the fixture's own.
  director->getTouchDispatcher()->addTargetedDelegate(r, 0, true);
  const int ids[] = {7, 8};
  // The left and right edges of the picture: 400 points at 1.25 px are 500 px wide, starting after
  // the 250 px bar.
  const float xs[] = {250, 750};
  const float ys[] = {0, 500};
  view->handleTouchesBegin(2, ids, xs, ys);
  EXPECT_EQ(view->activeTouches(), 2u);
  view->handleTouchesBegin(1, ids, xs, ys);  // already down: ignored
  const float mx[] = {375}, my[] = {250};
  // A count of 1 takes just the first id, so touch 7 moves and touch 8 gets no call.
  view->handleTouchesMove(1, ids, mx, my);
  view->handleTouchesEnd(2, ids, xs, ys);
  view->handleTouchesEnd(1, ids, xs, ys);  // no longer down: ignored
  EXPECT_EQ(view->activeTouches(), 0u);
  EXPECT_EQ(trace, (std::vector<std::string>{"r.began7", "r.began8", "r.moved7", "r.ended7", "r.ended8"}));
}

TEST_F(TouchTest, ViewConvertsPointsThroughTheViewport) {
  SGDirector* director = SGDirector::getInstance();
  SGGLView* view = SGGLView::create();
  view->setFrameSize(1000, 500);
  view->setDesignResolutionSize(400, 400, kResolutionShowAll);
  director->setOpenGLView(view);
  // A standard delegate sees the touch objects themselves.
  struct Catcher : public SGObject, public SGTouchDelegate {
    // Copies the point during the call, so the check does not depend on the touch living on.
    void sgTouchesBegan(SGSet* s, SGEvent*) override { at = static_cast<SGTouch*>(s->anyObject())->getLocationInView(); }
    SGPoint at;
  };
  auto* c = new Catcher();
  director->getTouchDispatcher()->addStandardDelegate(c, 0);
  // The dispatcher now holds the one reference left; c stays usable below because it is still
  // registered.
  c->release();
  const int id[] = {1};
  const float x[] = {375}, y[] = {125};
  view->handleTouchesBegin(1, id, x, y);
  // x is (375 - 250) / 1.25 = 100 and y is 125 / 1.25 = 100. There are no bars above or below, and
  // y still runs downwards in view coordinates.
  EXPECT_EQ(c->at, SGPoint(100, 100));
  view->handleTouchesCancel(1, id, x, y);
}

TEST_F(TouchTest, ViewCapsLiveTouches) {
  SGGLView* view = SGGLView::create();
  view->setFrameSize(100, 100);
  // New ids go down and none is lifted, so the last three find no free place: they are dropped
  // with a log message.
  for (int i = 0; i < kSGMaxTouches + 3; ++i) {
    const int id[] = {i};
    const float p[] = {1};
    view->handleTouchesBegin(1, id, p, p);
  }
  EXPECT_EQ(view->activeTouches(), static_cast<unsigned>(kSGMaxTouches));
  EXPECT_TRUE(logged("touches at once"));
  // With a negative count the arrays must not be read; they are null here.
  view->handleTouchesBegin(-1, nullptr, nullptr, nullptr);
}

// A layer that records what reaches it.
class InputLayer : public SGLayer {
 public:
  // The trace is set before init, so it is in place for any callback from then on. The caller gets
  // an autoreleased layer.
  static InputLayer* create(std::vector<std::string>* trace) {
    auto* l = new InputLayer();
    l->m_trace = trace;
    l->init();
    return autoreleased(l);
  }
  bool sgTouchBegan(SGTouch* t, SGEvent*) override { m_trace->push_back("began" + std::to_string(t->getID())); return true; }
  // The number here is the size of the set, not an id: "all-began2" means two touches, while
  // "began3" above means the touch with id 3.
  void sgTouchesBegan(SGSet* s, SGEvent*) override { m_trace->push_back("all-began" + std::to_string(s->count())); }
  void keyBackClicked() override { m_trace->push_back("back"); }
  void keyMenuClicked() override { m_trace->push_back("menu"); }
  // Keeps the pointer, not a copy, which lets the test see later readings through it.
  void didAccelerate(SGAcceleration* a) override { m_trace->push_back("accel"); last = a; }
  SGAcceleration* last = nullptr;

 private:
  std::vector<std::string>* m_trace = nullptr;
};

TEST_F(TouchTest, LayersRegisterWhileOnTheStage) {
  SGDirector* director = SGDirector::getInstance();
  SGTouchDispatcher* touchDispatcher = director->getTouchDispatcher();
  SGScene* scene = SGScene::create();
  InputLayer* layer = InputLayer::create(&trace);
  // The three switches are just remembered while the layer is off the stage; registration happens
  // when it starts running.
  layer->setTouchEnabled(true);
  layer->setKeypadEnabled(true);
  layer->setAccelerometerEnabled(true);
  EXPECT_FALSE(touchDispatcher->hasDelegate(layer)) << "not before it runs";
  scene->addChild(layer);
  director->runWithScene(scene);
  frame();
  EXPECT_TRUE(touchDispatcher->hasDelegate(layer));
  touchDispatcher->touchesBegan(touches({1, 2}), nullptr);
  // Switching the mode on a running layer registers it anew as a targeted delegate, so the next
  // touch arrives singly and not as a set.
  layer->setTouchMode(kSGTouchesOneByOne);
  touchDispatcher->touchesBegan(touches({3}), nullptr);
  EXPECT_TRUE(director->getKeypadDispatcher()->dispatchKeypadMSG(kTypeBackClicked));
  director->getKeypadDispatcher()->dispatchKeypadMSG(kTypeMenuClicked);
  director->getAccelerometer()->update(0.1, 0.2, 0.3, 5.0);
  EXPECT_EQ(trace, (std::vector<std::string>{"all-began2", "began3", "back", "menu", "accel"}));
  // The reading handed out is the accelerometer's own record: it shows the latest values.
  director->getAccelerometer()->update(0.5, 0.6, 0.7, 6.0);
  ASSERT_NE(layer->last, nullptr);
  EXPECT_DOUBLE_EQ(layer->last->x, 0.5);
  EXPECT_DOUBLE_EQ(layer->last->timestamp, 6.0);

  // The scene's reference goes with the removal; this one keeps the layer for the rest of the
  // test.
  layer->retain();
  layer->removeFromParent();
  EXPECT_FALSE(touchDispatcher->hasDelegate(layer));
  EXPECT_FALSE(director->getKeypadDispatcher()->hasDelegate(layer));
  EXPECT_FALSE(director->getAccelerometer()->hasDelegate(layer));
  // False because no delegate is left to take the key.
  EXPECT_FALSE(director->getKeypadDispatcher()->dispatchKeypadMSG(kTypeBackClicked));
  // Switched off while off the stage, so entering the running scene again must not register it.
  layer->setTouchEnabled(false);
  scene->addChild(layer);
  EXPECT_FALSE(touchDispatcher->hasDelegate(layer)) << "touch is off";
  layer->setTouchEnabled(true);
  EXPECT_TRUE(touchDispatcher->hasDelegate(layer)) << "enabled while running registers at once";
  layer->release();
}

TEST_F(TouchTest, KeypadDelegateMayRemoveItselfWhileHandlingAKey) {
  SGKeypadDispatcher* keypad = SGKeypadDispatcher::create();
  struct SelfRemover : public SGObject, public SGKeypadDelegate {
    // Drops the dispatcher's reference from inside the dispatch. The test's own reference keeps
    // the object valid for the checks.
    void keyBackClicked() override { ++calls; keypad->removeDelegate(this); }
    SGKeypadDispatcher* keypad = nullptr;
    int calls = 0;
  };
  auto* d = new SelfRemover();
  d->keypad = keypad;
  keypad->addDelegate(d);
  // This pair cancels out. What remains is the reference from new and the one the dispatcher
  // holds.
  d->retain();
  d->release();
  keypad->dispatchKeypadMSG(kTypeBackClicked);
  // Finds no delegate any more, so calls stays at 1.
  keypad->dispatchKeypadMSG(kTypeBackClicked);
  EXPECT_EQ(d->calls, 1);
  EXPECT_EQ(d->retainCount(), 1u);
  d->release();
}

TEST_F(TouchTest, AccelerometerIntervalMustBePositive) {
  SGAccelerometer* a = SGAccelerometer::create();
  a->setAccelerometerInterval(0.1f);
  // A negative interval is ignored and the earlier 0.1 stays in force.
  a->setAccelerometerInterval(-1);
  EXPECT_FLOAT_EQ(a->getAccelerometerInterval(), 0.1f);
}

}  // namespace
}  // namespace stage2d
