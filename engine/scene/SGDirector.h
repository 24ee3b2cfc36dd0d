// The director: one per process. It runs the scene stack and the frame loop
// (display-link style: mainLoop() once per display refresh), owns the scheduler,
// the action manager and the input dispatchers, and knows the window.
//
// One frame of mainLoop():
//   1. delta time from Clock::seconds() (zero after setNextDeltaTimeZero, and
//      for the first frame after start or resume);
//   2. scheduler tick with that delta, unless paused (the action manager is one
//      of its update targets, at the system priority);
//   3. a scene change asked for since the last frame takes effect;
//   4. clear, visit the running scene, then the notification node, then the
//      statistics overlay while display stats is on; swap buffers;
//   5. the autorelease pool is drained.
// Stopped (stopAnimation) the loop does nothing at all.
#pragma once

#include <vector>

#include "engine/base/SGArray.h"
#include "engine/base/SGObject.h"
#include "engine/base/SGTypes.h"

namespace stage2d {

class SGScene;
class SGNode;
class SGScheduler;
class SGActionManager;
class SGTouchDispatcher;
class SGKeypadDispatcher;
class SGAccelerometer;
class SGGLView;

enum sgDirectorProjection : int {
  kSGDirectorProjection2D = 0,
  kSGDirectorProjection3D = 1,
  kSGDirectorProjectionCustom = 2,
  kSGDirectorProjectionDefault = kSGDirectorProjection3D,
};

// Sets the projection when the director's projection is kSGDirectorProjectionCustom.
class SGDirectorDelegate {
 public:
  virtual ~SGDirectorDelegate() = default;
  virtual void updateProjection() = 0;
};

class SGDirector : public SGObject {
 public:
  static SGDirector* getInstance();
  static void destroyInstance();           // tests: a fresh director next time

  // ---------------------------------------------------------------- scenes
  void runWithScene(SGScene* scene);       // the first scene; refused while one runs
  void pushScene(SGScene* scene);          // the running scene stays on the stack, suspended
  void popScene();                         // popping the last scene ends the director
  void popToRootScene();
  void popToSceneStackLevel(int level);    // level 0 ends, 1 is the root
  void replaceScene(SGScene* scene);       // the replaced scene gets onExit and cleanup
  SGScene* getRunningScene() const { return m_runningScene; }
  SGScene* getNextScene() const { return m_nextScene; }   // asked for, taking effect at the next frame's change
  unsigned int getSceneStackDepth() const { return m_scenesStack->count(); }
  bool isSendCleanupToScene() const { return m_sendCleanupToScene; }
  void setNotificationNode(SGNode* node);  // retained; visited after the scene every frame
  SGNode* getNotificationNode() const { return m_notificationNode; }
  void end();                              // at the next frame: every scene exits and is cleaned up

  // ---------------------------------------------------------------- the loop
  void mainLoop();
  void drawScene();                        // steps 1 to 4 of a frame
  void startAnimation();
  void stopAnimation();
  bool isAnimating() const { return !m_invalid; }
  void setAnimationInterval(double interval);
  double getAnimationInterval() const { return m_animationInterval; }
  void pause();                            // scheduler and actions stand still; drawing goes on
  void resume();
  bool isPaused() const { return m_paused; }
  float getDeltaTime() const { return m_deltaTime; }
  void setNextDeltaTimeZero(bool zero) { m_nextDeltaTimeZero = zero; }
  bool isNextDeltaTimeZero() const { return m_nextDeltaTimeZero; }
  float getSecondsPerFrame() const { return m_secondsPerFrame; }
  unsigned int getTotalFrames() const { return m_totalFrames; }
  float getFrameRate() const { return m_frameRate; }
  unsigned int getDrawCallsOfLastFrame() const { return m_drawCalls; }
  // Wall-clock seconds of the last frame's update (scheduler, scene change) and
  // draw (the scene's visit), whatever clock the game's time runs on.
  double getUpdateSecondsOfLastFrame() const { return m_updateSeconds; }
  double getDrawSecondsOfLastFrame() const { return m_drawSeconds; }

  // ---------------------------------------------------------------- window and coordinates
  void setOpenGLView(SGGLView* view);      // retained; sizes and touches come from it
  SGGLView* getOpenGLView() const { return m_openGLView; }
  SGSize getWinSize() const;              // the design resolution (the frame size without one)
  SGSize getWinSizeInPixels() const;
  SGSize getVisibleSize() const;
  SGPoint getVisibleOrigin() const;
  SGPoint convertToGL(const SGPoint& uiPoint) const;   // top-left origin to bottom-left
  SGPoint convertToUI(const SGPoint& glPoint) const;
  float getZEye() const;
  float getContentScaleFactor() const { return m_contentScaleFactor; }
  void setContentScaleFactor(float scale);             // non-positive is refused

  // ---------------------------------------------------------------- GL
  void setProjection(sgDirectorProjection projection);
  sgDirectorProjection getProjection() const { return m_projection; }
  void setDelegate(SGDirectorDelegate* delegate) { m_projectionDelegate = delegate; }
  SGDirectorDelegate* getDelegate() const { return m_projectionDelegate; }
  void setAlphaBlending(bool on);
  void setDepthTest(bool on);
  void setGLDefaultValues();
  void setViewport();
  void setDisplayStats(bool on) { m_displayStats = on; }
  bool isDisplayStats() const { return m_displayStats; }
  void setClearColor(const sgColor4F& color) { m_clearColor = color; }
  void purgeCachedData();                  // sprite frames, textures and file lookups nothing uses
  void addPurgeHandler(void (*handler)());   // further caches (fonts ...) join the purge here

  // ---------------------------------------------------------------- the parts it owns
  SGScheduler* getScheduler() const { return m_scheduler; }
  void setScheduler(SGScheduler* scheduler);           // retained; null refused
  SGActionManager* getActionManager() const { return m_actionManager; }
  void setActionManager(SGActionManager* manager);     // retained
  SGTouchDispatcher* getTouchDispatcher() const { return m_touchDispatcher; }
  SGKeypadDispatcher* getKeypadDispatcher() const { return m_keypadDispatcher; }
  SGAccelerometer* getAccelerometer() const { return m_accelerometer; }

 protected:
  SGDirector();
  ~SGDirector() override;
  bool init();

 private:
  void calculateDeltaTime();
  void setNextScene();
  void purgeDirector();
  void showStats();
  void calculateMPF(double frameStart);

  SGScheduler* m_scheduler = nullptr;
  SGActionManager* m_actionManager = nullptr;
  SGTouchDispatcher* m_touchDispatcher = nullptr;
  SGKeypadDispatcher* m_keypadDispatcher = nullptr;
  SGAccelerometer* m_accelerometer = nullptr;
  SGGLView* m_openGLView = nullptr;

  SGScene* m_runningScene = nullptr;       // retained
  SGScene* m_nextScene = nullptr;          // not retained (the stack holds it)
  SGArray* m_scenesStack = nullptr;
  SGNode* m_notificationNode = nullptr;
  bool m_sendCleanupToScene = false;
  bool m_purgeDirectorInNextLoop = false;

  double m_animationInterval = 1.0 / 60.0;
  double m_lastUpdate = -1;                // Clock seconds of the last frame; -1: none yet
  float m_deltaTime = 0;
  bool m_nextDeltaTimeZero = false;
  bool m_paused = false;
  bool m_invalid = false;
  unsigned int m_totalFrames = 0, m_framesSinceStats = 0, m_drawCalls = 0;
  float m_secondsPerFrame = 0, m_frameRate = 0, m_accumDt = 0;
  double m_updateSeconds = 0, m_drawSeconds = 0;

  SGSize m_winSizeInPoints;
  float m_contentScaleFactor = 1.0f;
  sgDirectorProjection m_projection = kSGDirectorProjectionDefault;
  SGDirectorDelegate* m_projectionDelegate = nullptr;
  bool m_displayStats = false;
  sgColor4F m_clearColor{0, 0, 0, 1};
  std::vector<void (*)()> m_purgeHandlers;
};

}  // namespace stage2d
