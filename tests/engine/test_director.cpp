// The director: the scene stack and what replaced scenes go through, frame
// timing from the clock, pause and stop, coordinates and the view's policies.
#include "core_test_support.h"
#include "engine/actions/SGActionManager.h"
#include "engine/actions/SGActionTransform.h"
#include "engine/renderer/SGMatrixStack.h"
#include "engine/scene/SGGLView.h"
#include "engine/scene/SGScene.h"
#include "engine/scene/SGScheduler.h"

namespace stage2d {
namespace {

using testing_support::EngineTest;

// Drives the director frame by frame and checks what scenes, clocks, views and actions see of it.
// Scene changes are requests that take effect in a following frame, so the tests call frame()
// before they look at the result. That frame also drains the autorelease pool: a scene not yet
// handed to the director or retained would be freed by it. This class writes its stage callbacks
// to a shared trace and stores the deltas it gets, which lets a test compare the order of events
// and the elapsed times.
class TraceScene : public SGScene {
 public:
  static TraceScene* create(std::vector<std::string>* trace, const std::string& name) {
    auto* s = new TraceScene();
    s->m_trace = trace;
    s->m_name = name;
    s->init();
    return autoreleased(s);
  }
  void onEnter() override { SGScene::onEnter(); m_trace->push_back(m_name + ".enter"); }
  void onExit() override { SGScene::onExit(); m_trace->push_back(m_name + ".exit"); }
  void cleanup() override { SGScene::cleanup(); m_trace->push_back(m_name + ".cleanup"); }
  // Runs only after scheduleUpdate(), and stores the delta itself so that tests can check both how
  // many updates came and how long they were.
  void update(float dt) override { updates.push_back(dt); }
  void tick(float) { ++ticks; }
  std::vector<float> updates;
  int ticks = 0;

 private:
  std::vector<std::string>* m_trace = nullptr;
  std::string m_name;
};

class DirectorTest : public EngineTest {
 protected:
  SGDirector* director() { return SGDirector::getInstance(); }
  std::vector<std::string> trace;
};

TEST_F(DirectorTest, SceneChangesTakeEffectAtTheNextFrame) {
  TraceScene* a = TraceScene::create(&trace, "a");
  EXPECT_EQ(director()->getRunningScene(), nullptr);
  director()->runWithScene(a);
  EXPECT_EQ(director()->getRunningScene(), nullptr);
  frame();
  EXPECT_EQ(director()->getRunningScene(), a);
  TraceScene* b = TraceScene::create(&trace, "b");  // made after the frame: the frame's pool drain would free it
  director()->replaceScene(b);
  EXPECT_EQ(director()->getRunningScene(), a);
  frame();
  EXPECT_EQ(director()->getRunningScene(), b);
  // The old scene exits and is cleaned up before the new one enters, so the two are not on stage
  // together.
  EXPECT_EQ(trace, (std::vector<std::string>{"a.enter", "a.exit", "a.cleanup", "b.enter"}));
  EXPECT_EQ(director()->getSceneStackDepth(), 1u);
  director()->runWithScene(a);  // refused: a scene already runs
  EXPECT_TRUE(logged("already running"));
}

TEST_F(DirectorTest, ReplacedSceneIsCleanedUpAndReleased) {
  // Creates the director before the live objects are counted, so that what it allocates does not
  // look like a leak.
  director();
  const int live = SGObject::liveObjects();
  TraceScene* a = TraceScene::create(&trace, "a");
  a->scheduleUpdate();
  a->schedule(schedule_selector(TraceScene::tick));
  director()->runWithScene(a);
  frames(3);
  // Frame 1 brings the scene in after its tick, so of the three frames only 2 and 3 deliver an
  // update.
  EXPECT_EQ(a->updates.size(), 2u) << "the first frame enters the scene after the tick";
  a->retain();  // watch it after the director lets go
  director()->replaceScene(SGScene::create());
  frame();
  EXPECT_FALSE(a->isRunning());
  EXPECT_FALSE(director()->getScheduler()->hasUpdateForTarget(a));
  EXPECT_FALSE(a->isScheduled(schedule_selector(TraceScene::tick)));
  EXPECT_EQ(a->retainCount(), 1u) << "only our reference is left";
  a->release();
  // Replacing the replacement shows that it is freed as well. One scene more than at the start
  // remains, the one now running.
  director()->replaceScene(SGScene::create());
  frame();
  EXPECT_EQ(SGObject::liveObjects(), live + 1) << "only the running scene is left";
}

TEST_F(DirectorTest, PushedScenesAreSuspendedNotCleanedUp) {
  TraceScene* root = TraceScene::create(&trace, "root");
  TraceScene* top = TraceScene::create(&trace, "top");
  TraceScene* more = TraceScene::create(&trace, "more");
  for (SGScene* s : {root, top, more}) s->retain();  // they leave the stack and come back
  director()->runWithScene(root);
  frame();
  director()->pushScene(top);
  frame();
  director()->pushScene(more);
  frame();
  EXPECT_EQ(director()->getSceneStackDepth(), 3u);
  trace.clear();
  // Pushing "more" already made "top" exit, so "top" is just cleaned up now, while the running
  // "more" must exit first.
  director()->popToRootScene();
  frame();
  // Every scene above the root exits exactly once and is cleaned up; the root comes back.
  EXPECT_EQ(trace, (std::vector<std::string>{"more.exit", "more.cleanup", "top.cleanup", "root.enter"}));
  EXPECT_EQ(director()->getRunningScene(), root);
  trace.clear();
  director()->pushScene(top);
  frame();
  director()->popScene();
  frame();
  // A push makes the root exit without clean-up, and the pop lets it enter again. Clean-up is kept
  // for the scene that leaves the stack.
  EXPECT_EQ(trace, (std::vector<std::string>{"root.exit", "top.enter", "top.exit", "top.cleanup", "root.enter"}));
  for (SGScene* s : {root, top, more}) s->release();
}

TEST_F(DirectorTest, PoppingTheLastSceneOrEndingStopsEverything) {
  TraceScene* a = TraceScene::create(&trace, "a");
  director()->runWithScene(a);
  frame();
  // With no scene below, popping ends the animation. The frame count read afterwards must then
  // stay where it is, however many frames are asked for.
  director()->popScene();
  frame();
  EXPECT_EQ(director()->getRunningScene(), nullptr);
  EXPECT_FALSE(director()->isAnimating());
  EXPECT_EQ(trace, (std::vector<std::string>{"a.enter", "a.exit", "a.cleanup"}));
  const unsigned frames0 = director()->getTotalFrames();
  frames(3);
  EXPECT_EQ(director()->getTotalFrames(), frames0);
}

TEST_F(DirectorTest, DeltaTimeComesFromTheClock) {
  TraceScene* a = TraceScene::create(&trace, "a");
  director()->runWithScene(a);
  frame();
  // Scheduled after the first frame, so the list holds just the two timed frames that follow.
  a->scheduleUpdate();
  frame(0.02);
  frame(0.05);
  ASSERT_EQ(a->updates.size(), 2u);
  EXPECT_NEAR(a->updates[0], 0.02, 1e-6);
  EXPECT_NEAR(a->updates[1], 0.05, 1e-6);
  EXPECT_NEAR(director()->getDeltaTime(), 0.05, 1e-6);
  // The next delta is forced to 0 although half a second passes on the clock. This suits a long
  // load that should not make the game jump.
  director()->setNextDeltaTimeZero(true);
  frame(0.5);
  EXPECT_EQ(a->updates.back(), 0.0f);
}

TEST_F(DirectorTest, PausedOrStoppedTimeStandsStill) {
  TraceScene* a = TraceScene::create(&trace, "a");
  director()->runWithScene(a);
  frame();
  a->scheduleUpdate();
  director()->pause();
  frames(5);
  EXPECT_TRUE(a->updates.empty());
  // One frame before the pause and five during it make 6. Pausing holds back updates but not
  // frames.
  EXPECT_EQ(director()->getTotalFrames(), 6u) << "a paused director still draws";
  director()->resume();
  frame(0.25);
  ASSERT_EQ(a->updates.size(), 1u);
  EXPECT_EQ(a->updates[0], 0.0f) << "the paused time is not a delta";

  director()->stopAnimation();
  frames(5, 1.0);
  // The frame after resume() was the seventh. Stopping, unlike pausing, halts the frames too, so
  // five more calls add nothing.
  EXPECT_EQ(director()->getTotalFrames(), 7u);
  EXPECT_EQ(a->updates.size(), 1u);
  // The first frame after a start measures from that point and gives 0. The second gives the real
  // 0.1, which makes three updates in all.
  director()->startAnimation();
  frame(0.1);
  frame(0.1);
  ASSERT_EQ(a->updates.size(), 3u);
  EXPECT_EQ(a->updates[1], 0.0f) << "the stopped time is not a delta";
  EXPECT_NEAR(a->updates[2], 0.1, 1e-6);
}

TEST_F(DirectorTest, NotificationNodeIsHeldAndVisitedEveryFrame) {
  struct Counter : SGNode {
    void draw() override { ++draws; }
    int draws = 0;
  };
  Counter* n = new Counter();
  // Passes the first reference to the pool, which drains with the frames below. The node then
  // lives on the director's reference alone, hence the count of 1.
  n->autorelease();
  director()->setNotificationNode(n);
  EXPECT_EQ(director()->getNotificationNode(), n);
  frames(2);  // no scene runs: the notification node is drawn all the same
  EXPECT_EQ(n->draws, 2);
  EXPECT_EQ(n->retainCount(), 1u) << "the director's reference";
  director()->setNotificationNode(nullptr);
  EXPECT_EQ(director()->getNotificationNode(), nullptr);
}

TEST_F(DirectorTest, AnimationIntervalAndContentScaleRefuseNonsense) {
  director()->setAnimationInterval(1.0 / 30);
  // An interval of 0 is refused and the earlier one stays. The negative scale factor below is
  // likewise ignored, leaving the factor at 1.
  director()->setAnimationInterval(0);
  EXPECT_DOUBLE_EQ(director()->getAnimationInterval(), 1.0 / 30);
  director()->setContentScaleFactor(-1);
  EXPECT_EQ(director()->getContentScaleFactor(), 1.0f);
}

TEST_F(DirectorTest, CoordinatesFollowTheDesignResolution) {
  SGGLView* view = SGGLView::create();
  view->setFrameSize(960, 640);
  view->setDesignResolutionSize(480, 320, kResolutionShowAll);
  director()->setOpenGLView(view);
  EXPECT_EQ(director()->getWinSize(), SGSize(480, 320));
  director()->setContentScaleFactor(2);
  // The size in pixels is the design size times the content scale factor, 480 * 2 by 320 * 2. It
  // is not read from the frame size, which merely happens to match here.
  EXPECT_EQ(director()->getWinSizeInPixels(), SGSize(960, 640));
  // The two systems differ in the direction of y: 320 - 20 is 300, and the same subtraction leads
  // back. The x value is unchanged.
  EXPECT_EQ(director()->convertToGL(SGPoint(10, 20)), SGPoint(10, 300));
  EXPECT_EQ(director()->convertToUI(SGPoint(10, 300)), SGPoint(10, 20));
  EXPECT_EQ(SGScene::create()->getContentSize(), SGSize(480, 320));
}

TEST_F(DirectorTest, ResolutionPoliciesMapTheDesignOntoTheFrame) {
  // The axis scales are 1000 / 400 = 2.5 and 500 / 400 = 1.25. NoBorder takes the larger: the
  // design becomes 1000 high, 500 too much, so the viewport starts at -250 and 500 / 2.5 = 200
  // units stay visible from y 100. ShowAll takes the smaller and centres a 500 wide picture at x
  // 250.
  struct Case { ResolutionPolicy policy; SGSize design, visible; SGPoint origin; float scaleX, scaleY; SGRect viewport; };
  // Frame 1000x500 for a 400x400 design.
  const Case cases[] = {
      {kResolutionExactFit, {400, 400}, {400, 400}, {0, 0}, 2.5f, 1.25f, {0, 0, 1000, 500}},
      {kResolutionNoBorder, {400, 400}, {400, 200}, {0, 100}, 2.5f, 2.5f, {0, -250, 1000, 1000}},
      {kResolutionShowAll, {400, 400}, {400, 400}, {0, 0}, 1.25f, 1.25f, {250, 0, 500, 500}},
      {kResolutionFixedHeight, {800, 400}, {800, 400}, {0, 0}, 1.25f, 1.25f, {0, 0, 1000, 500}},
      {kResolutionFixedWidth, {400, 200}, {400, 200}, {0, 0}, 2.5f, 2.5f, {0, 0, 1000, 500}},
  };
  // The fixed policies keep one side of the design and recompute the other: FixedHeight widens it
  // to 1000 / 1.25 = 800, FixedWidth lowers it to 500 / 2.5 = 200. That is why the stored design
  // size can differ from the 400 by 400 passed in.
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.policy));
    SGGLView* view = SGGLView::create();
    view->setFrameSize(1000, 500);
    view->setDesignResolutionSize(400, 400, c.policy);
    EXPECT_EQ(view->getDesignResolutionSize(), c.design);
    EXPECT_EQ(view->getVisibleSize(), c.visible);
    EXPECT_EQ(view->getVisibleOrigin(), c.origin);
    EXPECT_FLOAT_EQ(view->getScaleX(), c.scaleX);
    EXPECT_FLOAT_EQ(view->getScaleY(), c.scaleY);
    EXPECT_EQ(view->getViewPortRect(), c.viewport);
  }
  SGGLView* view = SGGLView::create();
  view->setFrameSize(300, 200);  // without a design resolution the design is the frame, whatever its size
  view->setFrameSize(320, 240);
  EXPECT_EQ(view->getDesignResolutionSize(), SGSize(320, 240));
  EXPECT_EQ(view->getScaleX(), 1.0f);
  view = SGGLView::create();
  // A zero width and an unknown policy are both refused. This view has no frame size either, so
  // its design size stays zero.
  view->setDesignResolutionSize(0, 100, kResolutionShowAll);
  view->setDesignResolutionSize(100, 100, static_cast<ResolutionPolicy>(9));
  EXPECT_EQ(view->getDesignResolutionSize(), SGSizeZero);
  view->setViewName("main");
  EXPECT_STREQ(view->getViewName(), "main");
  view->setScissorInPoints(1, 2, 3, 4);
  EXPECT_TRUE(view->isScissorEnabled());
  EXPECT_EQ(view->getScissorRect(), SGRect(1, 2, 3, 4));
}

TEST_F(DirectorTest, SwapBuffersGoesThroughTheHook) {
  SGGLView* view = SGGLView::create();
  view->setFrameSize(100, 100);
  int swaps = 0;
  // The lambda refers to a local counter, so it must not be called once the test has returned.
  view->setSwapBuffersHook([&] { ++swaps; });
  director()->setOpenGLView(view);
  director()->runWithScene(SGScene::create());
  frames(3);
  // One swap belongs to each frame, the first included, in which the scene is still being brought
  // in.
  EXPECT_EQ(swaps, 3);
}

TEST_F(DirectorTest, ActionsRunOnlyWhileTheirNodeIsOnTheStage) {
  director()->runWithScene(SGScene::create());
  frame();
  SGNode* node = SGNode::create();
  node->retain();
  // The action is registered at once and counts as running, but it stays paused because the node
  // is not on the stage yet.
  node->runAction(SGMoveTo::create(1.0f, SGPoint(60, 0)));
  EXPECT_EQ(node->numberOfRunningActions(), 1u);
  frames(30);
  EXPECT_EQ(node->getPosition(), SGPointZero) << "off the stage its actions wait";
  director()->getRunningScene()->addChild(node);
  frames(31);  // the first step after entering starts the action at time 0
  // Of the 31 frames the first sets the start and 30 move the node. They cover about half of the
  // one second action, so x is near 30 on its way to 60.
  EXPECT_NEAR(node->getPositionX(), 30, 0.5);
  // Removal with clean-up also drops the unfinished action. The node itself survives through the
  // reference taken above.
  node->removeFromParentAndCleanup(true);
  EXPECT_EQ(node->numberOfRunningActions(), 0u);
  node->release();
}

TEST_F(DirectorTest, CustomProjectionAsksTheDelegate) {
  struct Flat : SGDirectorDelegate {
    void updateProjection() override {
      ++calls;
      sgGLMatrixMode(SG_GL_PROJECTION);
      sgGLLoadIdentity();
      // Returns to the modelview matrix, so that later matrix calls do not alter the projection by
      // accident.
      sgGLMatrixMode(SG_GL_MODELVIEW);
    }
    int calls = 0;
  } flat;
  // The delegate has to be in place before the custom projection is chosen, because that call asks
  // it right away, once.
  director()->setDelegate(&flat);
  director()->setProjection(kSGDirectorProjectionCustom);
  EXPECT_EQ(flat.calls, 1);
  EXPECT_EQ(director()->getProjection(), kSGDirectorProjectionCustom);
  // An unknown projection value is refused, and the custom one stays in force.
  director()->setProjection(static_cast<sgDirectorProjection>(7));
  EXPECT_EQ(director()->getProjection(), kSGDirectorProjectionCustom);
  // flat is a local object, so the director must let go of it before the test returns.
  director()->setDelegate(nullptr);
}

}  // namespace
}  // namespace stage2d
