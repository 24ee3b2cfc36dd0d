// The view: the frame (the surface, in pixels), the design resolution scripts
// lay their scenes out in (points), and how one maps onto the other.
//
//   kResolutionExactFit     stretch the design to the frame (aspect not kept)
//   kResolutionNoBorder     scale up until the frame is covered; the rest is cut off
//   kResolutionShowAll      scale until the whole design fits; bars where it does not fill
//   kResolutionFixedHeight  keep the design height; the width follows the frame's aspect
//   kResolutionFixedWidth   keep the design width; the height follows the frame's aspect
//
// Touches arrive in frame pixels with the origin top left, as the device gives
// them, and leave for the touch dispatcher in design points (still top left).
// The GL surface itself is the platform's; swapBuffers() goes through a hook it sets.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/base/SGObject.h"
#include "engine/base/SGTypes.h"

namespace stage2d {

class SGTouch;
class SGSet;
class SGTouchDispatcher;

enum ResolutionPolicy : int {
  kResolutionExactFit = 0,
  kResolutionNoBorder = 1,
  kResolutionShowAll = 2,
  kResolutionFixedHeight = 3,
  kResolutionFixedWidth = 4,
  kResolutionUnKnown = 5,
};

constexpr int kSGMaxTouches = 10;

class SGGLView : public SGObject {
 public:
  static SGGLView* getInstance();          // the process' view, made on first use
  static SGGLView* create();               // a separate view (tests)
  ~SGGLView() override;

  // ---------------------------------------------------------------- sizes
  void setFrameSize(float width, float height);   // pixels; re-applies the design resolution
  const SGSize& getFrameSize() const { return m_frameSize; }
  // Non-positive sizes or an unknown policy are refused (logged).
  void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
  const SGSize& getDesignResolutionSize() const { return m_designResolutionSize; }
  ResolutionPolicy getResolutionPolicy() const { return m_policy; }
  SGSize getVisibleSize() const;           // the part of the design that is on screen, points
  SGPoint getVisibleOrigin() const;
  float getScaleX() const { return m_scaleX; }    // pixels per point
  float getScaleY() const { return m_scaleY; }
  const SGRect& getViewPortRect() const { return m_viewPortRect; }  // pixels, where the design lands

  // ---------------------------------------------------------------- GL viewport and scissor
  void setViewPortInPoints(float x, float y, float w, float h);
  void setScissorInPoints(float x, float y, float w, float h);  // also switches the scissor test on
  bool isScissorEnabled() const;
  SGRect getScissorRect() const;           // points
  void setScissorEnabled(bool enabled);

  // ---------------------------------------------------------------- naming and the surface
  void setViewName(const char* name) { m_viewName = name ? name : ""; }
  const char* getViewName() const { return m_viewName.c_str(); }
  void setSwapBuffersHook(std::function<void()> hook) { m_swapHook = std::move(hook); }
  void swapBuffers();                      // nothing without a hook
  bool isOpenGLReady() const { return m_frameSize.width > 0 && m_frameSize.height > 0; }
  void end();                              // forgets touches and the hook

  // ---------------------------------------------------------------- touches
  // ids, xs and ys hold `num` entries; at most kSGMaxTouches touches are alive.
  void setTouchDelegate(SGTouchDispatcher* dispatcher) { m_touchDelegate = dispatcher; }  // not retained
  void handleTouchesBegin(int num, const int ids[], const float xs[], const float ys[]);
  void handleTouchesMove(int num, const int ids[], const float xs[], const float ys[]);
  void handleTouchesEnd(int num, const int ids[], const float xs[], const float ys[]);
  void handleTouchesCancel(int num, const int ids[], const float xs[], const float ys[]);
  unsigned int activeTouches() const { return static_cast<unsigned int>(m_touches.size()); }

 protected:
  SGGLView();

 private:
  void updateDesignResolution();
  SGPoint frameToDesign(float x, float y) const;
  void dispatchEndOrCancel(int num, const int ids[], const float xs[], const float ys[], bool cancel);

  SGSize m_frameSize, m_designResolutionSize;
  SGSize m_requestedDesignSize;            // as given; the fixed policies adjust one side of it
  bool m_designGiven = false;
  SGRect m_viewPortRect;
  SGRect m_scissorRect;                    // points
  bool m_scissorEnabled = false;
  float m_scaleX = 1, m_scaleY = 1;
  ResolutionPolicy m_policy = kResolutionUnKnown;
  std::string m_viewName;
  std::function<void()> m_swapHook;
  SGTouchDispatcher* m_touchDelegate = nullptr;
  std::map<int, SGTouch*> m_touches;       // device id -> touch (retained)
};

}  // namespace stage2d
