/*
 * Maps a design area in points onto a frame in pixels and carries device touches the opposite way.
 * Setting the frame or the design size recomputes two scales and a centred viewport rectangle; the
 * viewport, scissor and touch conversions all read these, so they agree with each other. Touches
 * live in a map by device id from begin until end or cancel, and each batch reaches the delegate
 * as one set. The scissor state is also remembered here, so that it can be answered without a GL
 * context.
 */
#include "engine/scene/SGGLView.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>

#include "engine/base/SGSet.h"
#include "engine/input/SGTouch.h"
#include "engine/input/SGTouchDispatcher.h"
#include "engine/platform/Log.h"
#include "engine/scene/SGDirector.h"

namespace stage2d {
namespace {

// Not set by create(). The destructor clears it when the shared view dies, so the next
// getInstance() builds a new one rather than returning a dangling pointer.
SGGLView* g_view = nullptr;

// Relies on glGetString giving null when no context is current.
bool contextIsCurrent() { return glGetString(GL_VERSION) != nullptr; }

}  // namespace

SGGLView* SGGLView::getInstance() {
  if (!g_view) g_view = new SGGLView();
  return g_view;
}

SGGLView* SGGLView::create() { return autoreleased(new SGGLView()); }

SGGLView::SGGLView() = default;

SGGLView::~SGGLView() {
  for (auto& kv : m_touches) kv.second->release();
  if (g_view == this) g_view = nullptr;
}

// ---------------------------------------------------------------- sizes

void SGGLView::setFrameSize(float width, float height) {
  // Written as a negated comparison so that NaN is refused along with zero and negative sizes.
  if (!(width > 0) || !(height > 0)) {
    SGLog("SGGLView::setFrameSize: %gx%g refused", width, height);
    return;
  }
  m_frameSize = SGSize(width, height);
  if (!m_designGiven) {  // no design resolution of its own: one point per pixel, following the frame
    m_requestedDesignSize = m_frameSize;
    m_policy = kResolutionShowAll;
  }
  updateDesignResolution();
}

void SGGLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
  if (!(width > 0) || !(height > 0) || policy < kResolutionExactFit || policy >= kResolutionUnKnown) {
    SGLog("SGGLView::setDesignResolutionSize: %gx%g with policy %d refused", width, height,
          static_cast<int>(policy));
    return;
  }
  m_requestedDesignSize = SGSize(width, height);
  m_policy = policy;
  m_designGiven = true;
  updateDesignResolution();
}

void SGGLView::updateDesignResolution() {
  // Starts from the size as requested every time, because the fixed policies overwrite one side
  // below. Starting from the adjusted size would carry one frame's aspect over into the next.
  m_designResolutionSize = m_requestedDesignSize;
  // A design size may be given before the frame is known; the scales then keep their old values
  // until setFrameSize() comes back here.
  if (m_frameSize.width <= 0 || m_designResolutionSize.width <= 0) return;
  m_scaleX = m_frameSize.width / m_designResolutionSize.width;
  m_scaleY = m_frameSize.height / m_designResolutionSize.height;
  // Take a 480x320 design on a 1136x640 frame: the raw scales are about 2.367 and 2. No border
  // uses 2.367 for both axes, show all uses 2, fixed height uses 2 and widens the design to 568,
  // and fixed width uses 2.367 and lowers the height to 271.
  switch (m_policy) {
    case kResolutionNoBorder:
      m_scaleX = m_scaleY = std::max(m_scaleX, m_scaleY);
      break;
    case kResolutionShowAll:
      m_scaleX = m_scaleY = std::min(m_scaleX, m_scaleY);
      break;
    case kResolutionFixedHeight:
      m_scaleX = m_scaleY;
      m_designResolutionSize.width = std::ceil(m_frameSize.width / m_scaleX);
      break;
    case kResolutionFixedWidth:
      m_scaleY = m_scaleX;
      m_designResolutionSize.height = std::ceil(m_frameSize.height / m_scaleY);
      break;
    default:  // exact fit: each axis keeps its own scale
      break;
  }
  const float w = m_designResolutionSize.width * m_scaleX, h = m_designResolutionSize.height * m_scaleY;
  // Centres the scaled design. In the same example show all gives 960x640 at x 88, a bar on each
  // side, while no border gives a height of about 757 and a negative y near -59, which pushes the
  // excess off both edges.
  m_viewPortRect = SGRect((m_frameSize.width - w) / 2, (m_frameSize.height - h) / 2, w, h);

  SGDirector* director = SGDirector::getInstance();
  // Only the view the director draws with may touch GL state; another view just updates its own
  // numbers.
  if (director->getOpenGLView() == this) director->setGLDefaultValues();
}

SGSize SGGLView::getVisibleSize() const {
  if (m_policy == kResolutionNoBorder && m_scaleX > 0 && m_scaleY > 0)
    return SGSize(m_frameSize.width / m_scaleX, m_frameSize.height / m_scaleY);
  return m_designResolutionSize;
}

// Only no border cuts the design, half of the excess on each side. With 480x320 on 1136x640 about
// 270 of the 320 points show, so the origin is near (0, 24.8).
SGPoint SGGLView::getVisibleOrigin() const {
  if (m_policy == kResolutionNoBorder && m_scaleX > 0 && m_scaleY > 0) {
    return SGPoint((m_designResolutionSize.width - m_frameSize.width / m_scaleX) / 2,
                   (m_designResolutionSize.height - m_frameSize.height / m_scaleY) / 2);
  }
  return SGPointZero;
}

// ---------------------------------------------------------------- GL viewport and scissor

void SGGLView::setViewPortInPoints(float x, float y, float w, float h) {
  glViewport(static_cast<GLint>(std::lround(x * m_scaleX + m_viewPortRect.origin.x)),
             static_cast<GLint>(std::lround(y * m_scaleY + m_viewPortRect.origin.y)),
             static_cast<GLsizei>(std::lround(w * m_scaleX)), static_cast<GLsizei>(std::lround(h * m_scaleY)));
}

void SGGLView::setScissorInPoints(float x, float y, float w, float h) {
  // Kept in points as given, for getScissorRect() to return when there is no context.
  m_scissorRect = SGRect(x, y, w, h);
  m_scissorEnabled = true;
  glEnable(GL_SCISSOR_TEST);
  glScissor(static_cast<GLint>(std::lround(x * m_scaleX + m_viewPortRect.origin.x)),
            static_cast<GLint>(std::lround(y * m_scaleY + m_viewPortRect.origin.y)),
            static_cast<GLsizei>(std::lround(w * m_scaleX)), static_cast<GLsizei>(std::lround(h * m_scaleY)));
}

void SGGLView::setScissorEnabled(bool enabled) {
  m_scissorEnabled = enabled;
  if (enabled) glEnable(GL_SCISSOR_TEST);
  else glDisable(GL_SCISSOR_TEST);
}

// With a context, GL itself is asked: clipping code may switch the test behind
// the view's back. Without one, what the view last set is all there is.
bool SGGLView::isScissorEnabled() const {
  if (!contextIsCurrent()) return m_scissorEnabled;
  return glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
}

// Inverts the mapping of setScissorInPoints(). The box was rounded to whole pixels, so the result
// can differ by a fraction of a point from what was set.
SGRect SGGLView::getScissorRect() const {
  if (!contextIsCurrent()) return m_scissorRect;
  GLint box[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_SCISSOR_BOX, box);
  const float sx = m_scaleX > 0 ? m_scaleX : 1, sy = m_scaleY > 0 ? m_scaleY : 1;
  return SGRect((box[0] - m_viewPortRect.origin.x) / sx, (box[1] - m_viewPortRect.origin.y) / sy, box[2] / sx,
                box[3] / sy);
}

// ---------------------------------------------------------------- the surface

void SGGLView::swapBuffers() {
  if (m_swapHook) m_swapHook();
}

// Drops live touches without telling the delegate. A later move or end for one of those ids finds
// no entry and is ignored.
void SGGLView::end() {
  for (auto& kv : m_touches) kv.second->release();
  m_touches.clear();
  m_swapHook = nullptr;
}

// ---------------------------------------------------------------- touches

SGPoint SGGLView::frameToDesign(float x, float y) const {
  // Works with a top-left origin too, because the viewport is centred and its top and bottom
  // margins are equal. With a scale of 2 and a margin of 88, pixel x 188 becomes point 50; a touch
  // on the left bar comes out negative.
  const float sx = m_scaleX > 0 ? m_scaleX : 1, sy = m_scaleY > 0 ? m_scaleY : 1;
  return SGPoint((x - m_viewPortRect.origin.x) / sx, (y - m_viewPortRect.origin.y) / sy);
}

void SGGLView::handleTouchesBegin(int num, const int ids[], const float xs[], const float ys[]) {
  if (num <= 0 || !ids || !xs || !ys) return;
  SGSet* set = SGSet::create();
  for (int i = 0; i < num; ++i) {
    if (m_touches.count(ids[i])) continue;  // already down: the device repeated itself
    if (m_touches.size() >= static_cast<size_t>(kSGMaxTouches)) {
      SGLog("SGGLView: more than %d touches at once; touch %d ignored", kSGMaxTouches, ids[i]);
      continue;
    }
    SGTouch* touch = new SGTouch();
    const SGPoint p = frameToDesign(xs[i], ys[i]);
    touch->setTouchInfo(ids[i], p.x, p.y);
    // The map takes over the reference from new; it is given back on end or cancel, in end() or in
    // the destructor.
    m_touches[ids[i]] = touch;
    set->addObject(touch);
  }
  if (set->count() > 0 && m_touchDelegate) m_touchDelegate->touchesBegan(set, nullptr);
}

void SGGLView::handleTouchesMove(int num, const int ids[], const float xs[], const float ys[]) {
  if (num <= 0 || !ids || !xs || !ys) return;
  SGSet* set = SGSet::create();
  for (int i = 0; i < num; ++i) {
    auto it = m_touches.find(ids[i]);
    if (it == m_touches.end()) continue;  // a move for a touch we never saw begin
    const SGPoint p = frameToDesign(xs[i], ys[i]);
    // The object made at begin is updated in place, so the delegate meets the same touch through
    // the whole gesture.
    it->second->setTouchInfo(ids[i], p.x, p.y);
    set->addObject(it->second);
  }
  if (set->count() > 0 && m_touchDelegate) m_touchDelegate->touchesMoved(set, nullptr);
}

void SGGLView::dispatchEndOrCancel(int num, const int ids[], const float xs[], const float ys[], bool cancel) {
  if (num <= 0 || !ids || !xs || !ys) return;
  SGSet* set = SGSet::create();
  for (int i = 0; i < num; ++i) {
    auto it = m_touches.find(ids[i]);
    if (it == m_touches.end()) continue;
    SGTouch* touch = it->second;
    const SGPoint p = frameToDesign(xs[i], ys[i]);
    touch->setTouchInfo(ids[i], p.x, p.y);
    set->addObject(touch);
    // The entry goes before the delegate is called, so during the callback the touch no longer
    // counts as active and its id is free for a new begin.
    m_touches.erase(it);
    touch->release();  // the set holds it through the dispatch
  }
  // Tested only after the loop, so ended touches leave the map even when no delegate is set.
  if (set->count() == 0 || !m_touchDelegate) return;
  if (cancel) m_touchDelegate->touchesCancelled(set, nullptr);
  else m_touchDelegate->touchesEnded(set, nullptr);
}

void SGGLView::handleTouchesEnd(int num, const int ids[], const float xs[], const float ys[]) {
  dispatchEndOrCancel(num, ids, xs, ys, false);
}

void SGGLView::handleTouchesCancel(int num, const int ids[], const float xs[], const float ys[]) {
  dispatchEndOrCancel(num, ids, xs, ys, true);
}

}  // namespace stage2d
