/*
 * Runs the frame loop and owns the scene stack, scheduler, input dispatchers and view. Scene calls
 * change the stack and note the coming scene in m_nextScene; the switch itself happens in
 * setNextScene, between the scheduler's update and the drawing of a frame. end() likewise only
 * raises a flag, and the next mainLoop tears the scenes down. Setting a view applies the default
 * GL state and projection, both of which work from the window size in points.
 */
#include "engine/scene/SGDirector.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/input/SGAccelerometer.h"
#include "engine/input/SGKeypadDispatcher.h"
#include "engine/input/SGTouchDispatcher.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Log.h"
#include "engine/platform/SGFileUtils.h"
#include "engine/renderer/SGGLStateCache.h"
#include "engine/renderer/SGTextureCache.h"
#include "engine/renderer/SGMatrixStack.h"
#include "engine/scene/SGGLView.h"
#include "engine/scene/SGScene.h"
#include "engine/scene/SGScheduler.h"
#include "engine/scene/SGDirectorStats.h"
#include "engine/scene/SGSpriteFrameCache.h"

#if __has_include("engine/actions/SGActionManager.h")
#include "engine/actions/SGActionManager.h"
// The action manager is optional: without its header the director is built with no member calls on
// it, and setActionManager does nothing.
#define SG_HAS_ACTION_MANAGER 1
#else
#define SG_HAS_ACTION_MANAGER 0
#endif

namespace stage2d {
namespace {

SGDirector* g_director = nullptr;

// The 3D projection looks with a 60 degree vertical field of view from the eye
// distance at which that view holds exactly the window height.
constexpr float kFieldOfViewDegrees = 60.0f;
// Half the height over the distance is the tangent of half the angle, so a height of 640 gives 640
// / (2 * tan 30°), about 554.3.
float eyeDistanceFor(float height) {
  return height / (2.0f * std::tan(kFieldOfViewDegrees * 0.5f * 3.14159265358979323846f / 180.0f));
}

}  // namespace

// ---------------------------------------------------------------- the instance

SGDirector* SGDirector::getInstance() {
  if (!g_director) {
    // The global is set before init runs, so a getInstance call made during init finds this object
    // instead of creating another.
    g_director = new SGDirector();
    g_director->init();
  }
  return g_director;
}

void SGDirector::destroyInstance() {
  if (!g_director) return;
  SGDirector* director = g_director;
  // The global stays set during the purge, because scenes that are exiting may still ask for the
  // director and would otherwise create a new one.
  director->purgeDirector();
  g_director = nullptr;
  director->release();
}

SGDirector::SGDirector() = default;

bool SGDirector::init() {
  // The array comes from new and is already owned; the parts below come from create() and need a
  // retain to outlive the autorelease pool.
  m_scenesStack = new SGArray();
  m_scheduler = SGScheduler::create();
  m_scheduler->retain();
#if SG_HAS_ACTION_MANAGER
  m_actionManager = SGActionManager::create();
  m_actionManager->retain();
  m_scheduler->scheduleUpdateForTarget(m_actionManager, kSGPrioritySystem, false);
#endif
  m_touchDispatcher = SGTouchDispatcher::create();
  m_touchDispatcher->retain();
  m_keypadDispatcher = SGKeypadDispatcher::create();
  m_keypadDispatcher->retain();
  m_accelerometer = SGAccelerometer::create();
  m_accelerometer->retain();
  return true;
}

SGDirector::~SGDirector() {
  SG_SAFE_RELEASE(m_runningScene);
  SG_SAFE_RELEASE(m_notificationNode);
  SG_SAFE_RELEASE(m_scenesStack);
  // The view may outlive the director through other references, so it must stop pointing at the
  // dispatcher that is released below.
  if (m_openGLView) m_openGLView->setTouchDelegate(nullptr);
  SG_SAFE_RELEASE(m_openGLView);
  // Done before the action manager is released, since init scheduled it as a target of this
  // scheduler.
  if (m_scheduler) m_scheduler->unscheduleAll();
#if SG_HAS_ACTION_MANAGER
  SG_SAFE_RELEASE(m_actionManager);
#endif
  SG_SAFE_RELEASE(m_scheduler);
  SG_SAFE_RELEASE(m_touchDispatcher);
  SG_SAFE_RELEASE(m_keypadDispatcher);
  SG_SAFE_RELEASE(m_accelerometer);
}

// ---------------------------------------------------------------- scenes

void SGDirector::runWithScene(SGScene* scene) {
  if (!scene) {
    SGLog("SGDirector::runWithScene: the scene is null");
    return;
  }
  // The stack is checked too, because a scene pushed earlier in the same frame is not yet
  // m_runningScene.
  if (m_runningScene || m_scenesStack->count() > 0) {
    SGLog("SGDirector::runWithScene: a scene is already running; use replaceScene");
    return;
  }
  pushScene(scene);
  startAnimation();
}

void SGDirector::pushScene(SGScene* scene) {
  if (!scene) return;
  // The covered scene stays on the stack and will return, so it is exited without cleanup.
  m_sendCleanupToScene = false;
  m_scenesStack->addObject(scene);
  m_nextScene = scene;
}

void SGDirector::replaceScene(SGScene* scene) {
  if (!scene) return;
  if (m_scenesStack->count() == 0) {
    runWithScene(scene);
    return;
  }
  // This scene is already waiting for the next switch, so a repeated call changes nothing.
  if (scene == m_nextScene) return;
  m_sendCleanupToScene = true;
  // Only the top entry is exchanged and the depth stays the same: A, B replaced by C gives A, C.
  m_scenesStack->replaceObjectAtIndex(m_scenesStack->count() - 1, scene);
  m_nextScene = scene;
}

void SGDirector::popScene() {
  if (m_scenesStack->count() == 0) return;
  m_scenesStack->removeLastObject();
  const unsigned int c = m_scenesStack->count();
  // Popping the last scene ends the director, as there is nothing left to show.
  if (c == 0) {
    end();
    return;
  }
  m_sendCleanupToScene = true;
  m_nextScene = static_cast<SGScene*>(m_scenesStack->objectAtIndex(c - 1));
}

void SGDirector::popToRootScene() { popToSceneStackLevel(1); }

// Keeps the lowest `level` scenes: with A, B, C on the stack, level 1 removes C and then B, and A
// comes next. A level of 3 or more changes nothing there, and 0 or less ends the director.
void SGDirector::popToSceneStackLevel(int level) {
  if (m_scenesStack->count() == 0) return;
  if (level <= 0) {
    end();
    return;
  }
  unsigned int c = m_scenesStack->count();
  if (static_cast<unsigned int>(level) >= c) return;
  // The scenes above the level go now; the running one among them is
  // exited here, so setNextScene must not exit it a second time.
  while (c > static_cast<unsigned int>(level)) {
    SGScene* top = static_cast<SGScene*>(m_scenesStack->lastObject());
    if (top->isRunning()) {
      top->onExitTransitionDidStart();
      top->onExit();
    }
    top->cleanup();
    m_scenesStack->removeLastObject();
    --c;
  }
  m_nextScene = static_cast<SGScene*>(m_scenesStack->lastObject());
  // The removed scenes were cleaned up in the loop, so setNextScene must not clean up the old
  // running scene again.
  m_sendCleanupToScene = false;
}

void SGDirector::setNextScene() {
  SGScene* next = m_nextScene;
  m_nextScene = nullptr;
  const bool nextIsTransition = next->isTransition();
  // With a transition coming in, the outgoing scene is neither exited nor cleaned up here, so it
  // can still be running while the transition plays.
  if (m_runningScene && !nextIsTransition) {
    if (m_runningScene->isRunning()) {
      m_runningScene->onExitTransitionDidStart();
      m_runningScene->onExit();
    }
    if (m_sendCleanupToScene) m_runningScene->cleanup();
  }
  // Retained before the old scene is released, which matters when both are the same object.
  next->retain();
  SG_SAFE_RELEASE(m_runningScene);
  m_runningScene = next;
  // A transition's incoming scene is running already; a scene that replaced a
  // transition before its end is not, and enters here.
  if (!m_runningScene->isRunning()) {
    m_runningScene->onEnter();
    m_runningScene->onEnterTransitionDidFinish();
  }
}

void SGDirector::setNotificationNode(SGNode* node) {
  SG_SAFE_RETAIN(node);
  SG_SAFE_RELEASE(m_notificationNode);
  m_notificationNode = node;
}

// Only leaves a mark, so it can be called from a scene's own callback: the scene is torn down at
// the start of the next mainLoop, not under the running code.
void SGDirector::end() { m_purgeDirectorInNextLoop = true; }

// Exits and cleans up the running scene, empties the stack and stops the loop. The director itself
// stays usable: with no scene left, runWithScene is accepted again and restarts the loop.
void SGDirector::purgeDirector() {
  if (m_runningScene) {
    if (m_runningScene->isRunning()) {
      m_runningScene->onExitTransitionDidStart();
      m_runningScene->onExit();
    }
    m_runningScene->cleanup();
    SG_SAFE_RELEASE_NULL(m_runningScene);
  }
  m_nextScene = nullptr;
  m_scenesStack->removeAllObjects();
  // Takes a minimum priority, unlike the destructor, which unschedules everything.
  m_scheduler->unscheduleAllWithMinPriority(kSGPriorityNonSystemMin);
  stopAnimation();
}

// ---------------------------------------------------------------- the loop

void SGDirector::mainLoop() {
  // The purge takes the place of a frame, so nothing is updated, drawn or swapped in that call.
  if (m_purgeDirectorInNextLoop) {
    m_purgeDirectorInNextLoop = false;
    purgeDirector();
  } else if (!m_invalid) {
    drawScene();
  }
  // Even a stopped director lets go of what the frame's code autoreleased.
  SGAutoreleasePool::current()->drain();
}

// Sets the seconds since the last frame, or 0 after a start or resume and while m_lastUpdate is
// negative. A clock that steps back, say from 10.00 to 9.98, gives 0 rather than a negative delta.
void SGDirector::calculateDeltaTime() {
  const double now = Clock::seconds();
  if (m_nextDeltaTimeZero || m_lastUpdate < 0) {
    m_deltaTime = 0;
    m_nextDeltaTimeZero = false;
  } else {
    m_deltaTime = static_cast<float>(std::max(0.0, now - m_lastUpdate));
  }
  // Updated on zero-delta frames too, so the next frame measures from here and not from before the
  // pause.
  m_lastUpdate = now;
}

void SGDirector::drawScene() {
  const double frameStart = Clock::seconds();
  using Wall = std::chrono::steady_clock;
  const Wall::time_point updateStart = Wall::now();
  calculateDeltaTime();
  // Pausing stops only the scheduler; scene switches and drawing go on.
  if (!m_paused) m_scheduler->update(m_deltaTime);
  // Comes after the update so that a scene chosen in a scheduled callback is entered and drawn in
  // the same frame. The time it takes counts towards m_updateSeconds.
  if (m_nextScene) setNextScene();
  const Wall::time_point drawStart = Wall::now();
  m_updateSeconds = std::chrono::duration<double>(drawStart - updateStart).count();

  glClearColor(m_clearColor.r, m_clearColor.g, m_clearColor.b, m_clearColor.a);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  sgResetGLDraws();
  sgGLMatrixMode(SG_GL_MODELVIEW);
  sgGLPushMatrix();
  if (m_runningScene) m_runningScene->visit();
  // Visited after the scene, so it is drawn later and does not depend on which scene is running.
  if (m_notificationNode) m_notificationNode->visit();
  // Read before showStats, so the draw calls of the statistics are left out of the number shown.
  m_drawCalls = sgGetGLDraws();
  if (m_displayStats) showStats();
  sgGLPopMatrix();
  m_drawSeconds = std::chrono::duration<double>(Wall::now() - drawStart).count();

  ++m_totalFrames;
  // The swap comes after m_drawSeconds is taken but before calculateMPF, so a wait in it shows up
  // only in the time per frame.
  if (m_openGLView) m_openGLView->swapBuffers();
  calculateMPF(frameStart);
}

void SGDirector::calculateMPF(double frameStart) {
  m_secondsPerFrame = static_cast<float>(Clock::seconds() - frameStart);
  ++m_framesSinceStats;
  m_accumDt += m_deltaTime;
  // Eight frames with a delta of 0.0625 seconds reach 0.5, and 8 / 0.5 shows 16 frames per second.
  // The test also keeps the division away from a sum of 0.
  if (m_accumDt >= 0.5f) {  // the frame rate shown is the mean of the last half second
    m_frameRate = m_framesSinceStats / m_accumDt;
    m_framesSinceStats = 0;
    m_accumDt = 0;
  }
}

void SGDirector::showStats() {
  SGSize size = getWinSize();
  sgDrawStats(size.width, size.height, m_frameRate, m_secondsPerFrame, m_drawCalls);
}

void SGDirector::startAnimation() {
  m_invalid = false;
  m_nextDeltaTimeZero = true;  // the time while stopped is not a frame's delta
}

void SGDirector::stopAnimation() { m_invalid = true; }

void SGDirector::setAnimationInterval(double interval) {
  // Written as a negation so that NaN is refused along with zero and negative values.
  if (!(interval > 0)) {
    SGLog("SGDirector::setAnimationInterval: %f refused", interval);
    return;
  }
  m_animationInterval = interval;
}

void SGDirector::pause() { m_paused = true; }

void SGDirector::resume() {
  // Without this, a resume while running would cost the scheduler the time of one ordinary frame.
  if (!m_paused) return;
  m_paused = false;
  m_nextDeltaTimeZero = true;  // the paused time is not handed to the scheduler
}

// ---------------------------------------------------------------- window and coordinates

void SGDirector::setOpenGLView(SGGLView* view) {
  if (view == m_openGLView) return;
  SG_SAFE_RETAIN(view);
  // The old view is detached before its release, so that it no longer passes touches to this
  // director's dispatcher if someone else keeps it.
  if (m_openGLView) m_openGLView->setTouchDelegate(nullptr);
  SG_SAFE_RELEASE(m_openGLView);
  m_openGLView = view;
  if (!view) return;
  view->setTouchDelegate(m_touchDispatcher);
  // Remembered for getWinSize, which returns this size once no view is set; clearing the view
  // leaves it unchanged.
  m_winSizeInPoints = getWinSize();
  setGLDefaultValues();
}

// The design resolution counts only when both of its sides are above zero; otherwise the frame
// size of the view is used.
SGSize SGDirector::getWinSize() const {
  if (!m_openGLView) return m_winSizeInPoints;
  SGSize design = m_openGLView->getDesignResolutionSize();
  return design.width > 0 && design.height > 0 ? design : m_openGLView->getFrameSize();
}

// A window of 480 by 320 points at a scale factor of 2 gives 960 by 640.
SGSize SGDirector::getWinSizeInPixels() const {
  SGSize s = getWinSize();
  return SGSize(s.width * m_contentScaleFactor, s.height * m_contentScaleFactor);
}

SGSize SGDirector::getVisibleSize() const { return m_openGLView ? m_openGLView->getVisibleSize() : getWinSize(); }

SGPoint SGDirector::getVisibleOrigin() const {
  return m_openGLView ? m_openGLView->getVisibleOrigin() : SGPointZero;
}

SGPoint SGDirector::convertToGL(const SGPoint& uiPoint) const {
  // Moves the origin from the top left to the bottom left: in a window 320 high, y = 20 becomes
  // 300. The same subtraction undoes it in convertToUI.
  return SGPoint(uiPoint.x, getWinSize().height - uiPoint.y);
}

SGPoint SGDirector::convertToUI(const SGPoint& glPoint) const {
  return SGPoint(glPoint.x, getWinSize().height - glPoint.y);
}

// Measured in pixels, so setProjection divides it by the content scale factor to get back to
// points.
float SGDirector::getZEye() const { return eyeDistanceFor(getWinSizeInPixels().height); }

void SGDirector::setContentScaleFactor(float scale) {
  if (!(scale > 0)) {
    SGLog("SGDirector::setContentScaleFactor: %f refused", scale);
    return;
  }
  if (scale == m_contentScaleFactor) return;
  m_contentScaleFactor = scale;
  // Applies the current projection again for the new scale; without a view this is left until
  // setOpenGLView does it.
  if (m_openGLView) setProjection(m_projection);
}

// ---------------------------------------------------------------- GL

void SGDirector::setViewport() {
  if (!m_openGLView) return;
  SGSize size = getWinSize();
  m_openGLView->setViewPortInPoints(0, 0, size.width, size.height);
}

void SGDirector::setProjection(sgDirectorProjection projection) {
  const SGSize size = getWinSize();
  setViewport();
  switch (projection) {
    case kSGDirectorProjection2D:
      sgGLMatrixMode(SG_GL_PROJECTION);
      // One unit is one point with the origin at the bottom left, and depths between -1024 and
      // 1024 are kept.
      sgGLLoadMatrix(sgMat4::orthographic(0, size.width, 0, size.height, -1024, 1024));
      sgGLMatrixMode(SG_GL_MODELVIEW);
      sgGLLoadIdentity();
      break;
    case kSGDirectorProjection3D: {
      const float zeye = getZEye() / m_contentScaleFactor;
      const float aspect = size.height > 0 ? size.width / size.height : 1.0f;
      sgGLMatrixMode(SG_GL_PROJECTION);
      // The eye looks at the window centre from zeye, and the far plane at twice that distance
      // leaves the z = 0 plane halfway. At a height of 320 points zeye is about 277, so the far
      // plane is at about 554.
      sgGLLoadMatrix(sgMat4::perspective(kFieldOfViewDegrees, aspect, 0.1f, zeye * 2));
      sgGLMatrixMode(SG_GL_MODELVIEW);
      sgGLLoadMatrix(sgMat4::lookAt(size.width / 2, size.height / 2, zeye, size.width / 2, size.height / 2, 0,
                                    0, 1, 0));
      break;
    }
    case kSGDirectorProjectionCustom:
      // The delegate has to load the matrices itself; without one they stay as they were.
      if (m_projectionDelegate) m_projectionDelegate->updateProjection();
      break;
    default:
      SGLog("SGDirector::setProjection: unknown projection %d", static_cast<int>(projection));
      // Leaves before the assignment below, so m_projection keeps the last known mode.
      return;
  }
  m_projection = projection;
}

void SGDirector::setAlphaBlending(bool on) {
  // GL_ONE for the source expects colours already multiplied by their alpha. Turning blending off
  // is done with a function that overwrites the target.
  if (on) sgGLBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  else sgGLBlendFunc(GL_ONE, GL_ZERO);
}

void SGDirector::setDepthTest(bool on) {
  if (on) {
    glClearDepthf(1.0f);
    glEnable(GL_DEPTH_TEST);
    // Equal depths pass, so of two nodes on the same plane the one drawn later still covers the
    // other.
    glDepthFunc(GL_LEQUAL);
  } else {
    glDisable(GL_DEPTH_TEST);
  }
}

void SGDirector::setGLDefaultValues() {
  setAlphaBlending(true);
  setDepthTest(false);
  setProjection(m_projection);
}

void SGDirector::addPurgeHandler(void (*handler)()) {
  // A handler is registered once however often it is added, and handlers run in the order they
  // were first added.
  if (handler && std::find(m_purgeHandlers.begin(), m_purgeHandlers.end(), handler) == m_purgeHandlers.end())
    m_purgeHandlers.push_back(handler);
}

void SGDirector::purgeCachedData() {
  // Frames first: they hold textures, which are only unused once the frames are gone.
  SGSpriteFrameCache::getInstance()->removeUnusedSpriteFrames();
  SGTextureCache::getInstance()->removeUnusedTextures();
  // A handler must not add a new handler, since growing the vector would invalidate this loop.
  for (auto handler : m_purgeHandlers) handler();
  SGFileUtils::getInstance()->purgeCachedEntries();
}

// ---------------------------------------------------------------- the parts it owns

void SGDirector::setScheduler(SGScheduler* scheduler) {
  // Null is ignored, because the frame loop and the purge use the scheduler without checking it.
  if (!scheduler || scheduler == m_scheduler) return;
  scheduler->retain();
  SG_SAFE_RELEASE(m_scheduler);
  m_scheduler = scheduler;
}

void SGDirector::setActionManager(SGActionManager* manager) {
#if SG_HAS_ACTION_MANAGER
  if (!manager || manager == m_actionManager) return;
  manager->retain();
  SG_SAFE_RELEASE(m_actionManager);
  m_actionManager = manager;
#else
  (void)manager;
#endif
}

}  // namespace stage2d
