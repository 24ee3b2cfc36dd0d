// [SECTION] inner container: drawing only what is near the view
// [SECTION] scroll view: creation and content
// [SECTION] scroll view: positions, scrolls by call
// [SECTION] scroll view: touches, inertia and bouncing
#include "engine/ui/UIScrollView.h"

#include "engine/base/SGSelectors.h"

#include <algorithm>
#include <cmath>

#include "engine/base/SGAffineTransform.h"
#include "engine/renderer/SGMatrixStack.h"

namespace stage2d {
namespace extension {

namespace {
constexpr float kSampleWindow = 0.1f;     // seconds of touch points the release speed is taken over
constexpr float kDeceleration = 2400.0f;  // points per second per second, while gliding
constexpr float kMinGlideSpeed = 30.0f;   // slower releases do not glide
constexpr float kBounceTime = 0.3f;       // seconds to spring back to an edge
constexpr float kChildCancelDistance = 7.0f;  // a drag this long takes the touch from a pressed child
float lengthOf(const SGPoint& p) { return std::sqrt(p.x * p.x + p.y * p.y); }
}  // namespace

// ---------------------------------------------------------------- [SECTION] inner container

UIScrollInnerContainer* UIScrollInnerContainer::create() { return autoreleasedIfInit(new UIScrollInnerContainer()); }

// Children near the view: their position, in the scroll view's own space,
// within one and a half of their own size outside the view's extent along each
// scroll direction. Comparisons in double precision, strict.
void UIScrollInnerContainer::visit() {
  // Reset before the early returns, so a container that is disabled, clipping or invisible reports
  // no drawn children.
  m_visitedCount = 0;
  if (!isEnabled()) return;
  if (isClippingEnabled()) {
    UILayout::visit();
    return;
  }
  if (!m_visible) return;
  // Pushed only after the last early return, so the pop at the end always matches it.
  sgGLPushMatrix();
  transform();
  // Under a parent that is not a scroll view the cast gives null, chip stays false and every child
  // is drawn.
  auto* view = dynamic_cast<UIScrollView*>(m_parent);
  const bool chip = view && view->getInnerChip();
  if (m_children && m_children->count() > 0) {
    sortAllChildren();
    draw();
    const SGAffineTransform toView = nodeToParentTransform();
    const double w = chip ? view->getSize().width : 0, h = chip ? view->getSize().height : 0;
    const int direction = chip ? view->getDirection() : SCROLLVIEW_DIR_NONE;
    for (unsigned int i = 0; i < m_children->count(); ++i) {
      auto* child = static_cast<SGNode*>(m_children->objectAtIndex(i));
      if (chip) {
        const SGPoint p = SGPointApplyAffineTransform(child->getPosition(), toView);
        const SGSize& c = child->getContentSize();
        const double x = p.x, y = p.y, cw = c.width, ch = c.height;
        // With a view 400 wide and a child 100 wide, x must lie between -150 and 550. The bounds
        // themselves fail, so a child exactly at 550 is skipped.
        const bool inX = -1.5 * cw < x && x < w + 1.5 * cw;
        const bool inY = -1.5 * ch < y && y < h + 1.5 * ch;
        bool near = false;
        if (direction == SCROLLVIEW_DIR_HORIZONTAL) near = inX;
        else if (direction == SCROLLVIEW_DIR_VERTICAL) near = inY;
        else if (direction == SCROLLVIEW_DIR_BOTH) near = inX && inY;
        if (!near) continue;
      }
      // Keeps the child alive through its own visit, even if code run there takes it out of the
      // container.
      child->retain();
      child->visit();
      child->release();
      ++m_visitedCount;
    }
  } else {
    draw();
  }
  setOrderOfArrival(0);
  sgGLPopMatrix();
}

// Only a real child of this container is reported, and while it is still attached, so
// onInnerChildRemoved can read its parent and position. The removal itself goes to UILayout in
// every case.
void UIScrollInnerContainer::removeChild(SGNode* child, bool cleanup) {
  if (auto* view = dynamic_cast<UIScrollView*>(m_parent); view && child && child->getParent() == this)
    view->onInnerChildRemoved(child);
  UILayout::removeChild(child, cleanup);
}

// ---------------------------------------------------------------- [SECTION] scroll view: creation and content

UIScrollView* UIScrollView::create() { return autoreleasedIfInit(new UIScrollView()); }

bool UIScrollView::init() {
  if (!UILayout::init()) return false;
  m_inner = UIScrollInnerContainer::create();
  // Calls the base class directly because the override sends children into the inner container.
  // m_inner is a plain pointer: the container lives as a child of the view.
  UILayout::addChild(m_inner, 1, -1);
  setClippingEnabled(true);
  setTouchEnabled(true);
  return true;
}

UIScrollView::~UIScrollView() = default;

// Everything but the inner container itself is passed on to that container. The view itself and
// its ancestors are refused silently.
void UIScrollView::addChild(SGNode* child, int zOrder, int tag) {
  if (child && m_inner && child != m_inner && isSelfOrAncestor(child, this)) return;  // would close a loop
  // m_inner is still null while UILayout::init runs, so a child added that early would go on the
  // view.
  if (!m_inner || child == m_inner) UILayout::addChild(child, zOrder, tag);
  else m_inner->addChild(child, zOrder, tag);
}

// Goes by the child's actual parent: content leaves through the container, which reports it to
// onInnerChildRemoved, and other children leave through UILayout.
void UIScrollView::removeChild(SGNode* child, bool cleanup) {
  if (child && m_inner && child->getParent() == m_inner) m_inner->removeChild(child, cleanup);
  else UILayout::removeChild(child, cleanup);
}

// Empties the container but keeps it on the view, so content can be added again afterwards.
void UIScrollView::removeAllChildrenWithCleanup(bool cleanup) {
  if (m_inner) m_inner->removeAllChildrenWithCleanup(cleanup);
}

const SGSize& UIScrollView::getInnerContainerSize() const { return m_inner->getSize(); }

// Works from the old top edge, read before the resize. In a view 100 high, a container 300 high at
// y -50 has its top at 250; grown to 400 it moves to y -150 and the top stays at 250. Shrunk to
// 120 it would need y 130, which the clamp turns into 0.
void UIScrollView::setInnerContainerSize(const SGSize& size) {
  const SGSize old = m_inner->getSize();
  const SGSize fitted(std::max(size.width, m_size.width), std::max(size.height, m_size.height));
  const float top = m_inner->getPosition().y + old.height;
  // A container that never had a size has no top edge worth keeping, so it starts with the top of
  // the content in view.
  const bool wasUnset = old.width == 0 && old.height == 0;
  if (wasUnset || fitted != old) m_inner->setSize(fitted);  // a new size asks the view for a new layout
  const float y = wasUnset ? m_size.height - fitted.height : top - fitted.height;
  const SGPoint p = clampedInnerPosition(SGPoint(m_inner->getPosition().x, y));
  if (p != m_inner->getPosition()) m_inner->setPosition(p);
}

void UIScrollView::onSizeChanged() {
  UILayout::onSizeChanged();
  // Passing the container's own size again raises it to the view's new size where it is smaller
  // and clamps its position to the new range. The test covers size changes before init has made
  // the container.
  if (m_inner) setInnerContainerSize(m_inner->getSize());
}

// A value outside the enum leaves the current direction as it was.
void UIScrollView::setDirection(int direction) {
  if (direction < SCROLLVIEW_DIR_NONE || direction > SCROLLVIEW_DIR_BOTH) return;
  m_direction = direction;
}

// A null target or selector turns the reports off. Since the target is not retained, it has to be
// cleared before that object goes away.
void UIScrollView::addEventListenerScrollView(SGObject* target, SEL_ScrollViewEvent selector) {
  m_eventTarget = target;
  m_eventSelector = selector;
}

void UIScrollView::sendScrollEvent(ScrollviewEventType type) {
  if (!m_eventTarget || !m_eventSelector) return;
  retain();  // the listener may remove this view
  (m_eventTarget->*m_eventSelector)(this, type);
  release();
}

// The model's container size is fitted to this view's own size. The listener, the scroll position
// and any running scroll are not copied here.
void UIScrollView::copySpecialProperties(UIWidget* model) {
  UILayout::copySpecialProperties(model);
  auto* view = dynamic_cast<UIScrollView*>(model);
  if (!view) return;
  setDirection(view->m_direction);
  m_bounce = view->m_bounce;
  m_inertia = view->m_inertia;
  m_innerChip = view->m_innerChip;
  setInnerContainerSize(view->getInnerContainerSize());
}

// Clones the content of the model's container but not the container, since init has already given
// this view one. A child whose clone is null is left out.
void UIScrollView::copyClonedWidgetChildren(UIWidget* model) {
  auto* view = dynamic_cast<UIScrollView*>(model);
  if (!view) return;
  for (UIWidget* child : view->m_inner->getWidgetChildren()) {
    if (UIWidget* c = child->clone()) addChild(c);
  }
}

void UIScrollView::onEnter() {
  UILayout::onEnter();
  schedule(schedule_selector(UIScrollView::tick));
}

void UIScrollView::onExit() {
  unschedule(schedule_selector(UIScrollView::tick));
  stopMoving();
  // tick moves nothing while this is set, so a drag cut off by leaving the stage must not survive
  // until the view enters again.
  m_dragging = false;
  UILayout::onExit();
}

// ---------------------------------------------------------------- [SECTION] scroll view: positions, scrolls by call

SGPoint UIScrollView::clampedInnerPosition(const SGPoint& p) const {
  const SGSize& inner = m_inner->getSize();
  // The outer min keeps the range valid when the container is smaller than the view: the lower
  // bound becomes 0 and the content is pinned there. With a view 100 high and a container 300
  // high, y is held between -200 and 0.
  const float minX = std::min(0.0f, m_size.width - inner.width), minY = std::min(0.0f, m_size.height - inner.height);
  return SGPoint(std::max(minX, std::min(0.0f, p.x)), std::max(minY, std::min(0.0f, p.y)));
}

// Filters drags and release speeds only. Scrolls by call do not pass through here, so they work in
// any direction setting.
SGPoint UIScrollView::alongDirection(const SGPoint& d) const {
  switch (m_direction) {
    case SCROLLVIEW_DIR_VERTICAL: return SGPoint(0, d.y);
    case SCROLLVIEW_DIR_HORIZONTAL: return SGPoint(d.x, 0);
    case SCROLLVIEW_DIR_BOTH: return d;
    default: return SGPointZero;
  }
}

// Reports an edge when the content arrives at it, and every move as scrolling.
void UIScrollView::moveInnerTo(const SGPoint& p) {
  const SGPoint old = m_inner->getPosition();
  // No move, no event: repeated calls with the same position stay silent.
  if (old.x == p.x && old.y == p.y) return;
  m_inner->setPosition(p);
  const SGSize& inner = m_inner->getSize();
  const float minX = m_size.width - inner.width, minY = m_size.height - inner.height;
  sendScrollEvent(SCROLLVIEW_EVENT_SCROLLING);
  // Old and new positions are compared so that an edge is reported once, on arrival. With minY at
  // -200, a move from -190 to -205 reports the top, and going on to -220 reports only scrolling.
  if (p.y <= minY && old.y > minY) sendScrollEvent(SCROLLVIEW_EVENT_SCROLL_TO_TOP);
  if (p.y >= 0 && old.y < 0) sendScrollEvent(SCROLLVIEW_EVENT_SCROLL_TO_BOTTOM);
  if (p.x >= 0 && old.x < 0) sendScrollEvent(SCROLLVIEW_EVENT_SCROLL_TO_LEFT);
  if (p.x <= minX && old.x > minX) sendScrollEvent(SCROLLVIEW_EVENT_SCROLL_TO_RIGHT);
}

// With bouncing the content may be dragged past an edge (springing back when
// let go); without it stops at the edge.
void UIScrollView::scrollChildren(float dx, float dy) {
  const SGPoint d = alongDirection(SGPoint(dx, dy));
  if (d.x == 0 && d.y == 0) return;
  const SGPoint p = m_inner->getPosition() + d;
  moveInnerTo(m_bounce ? p : clampedInnerPosition(p));
}

// Replaces whatever motion is running. The destination is clamped first, so a percent above 100
// ends at the edge.
void UIScrollView::startAutoScroll(const SGPoint& destination, float time, bool attenuated) {
  stopMoving();
  const SGPoint to = clampedInnerPosition(destination);
  // Zero, negative and NaN times all jump at once. This also guarantees tick a positive duration
  // to divide by.
  if (!(time > 0)) {
    moveInnerTo(to);
    return;
  }
  m_auto.active = true;
  m_auto.attenuated = attenuated;
  m_auto.bounce = false;
  m_auto.from = m_inner->getPosition();
  m_auto.to = to;
  m_auto.duration = time;
  m_auto.elapsed = 0;
}

// Leaves the content where it stands, even past an edge, and sends no event.
void UIScrollView::stopMoving() {
  m_auto.active = false;
  m_inertial = false;
  m_velocity = SGPointZero;
}

void UIScrollView::scrollToTop(float time, bool attenuated) {
  startAutoScroll(SGPoint(m_inner->getPosition().x, m_size.height - m_inner->getSize().height), time, attenuated);
}
void UIScrollView::scrollToBottom(float time, bool attenuated) {
  startAutoScroll(SGPoint(m_inner->getPosition().x, 0), time, attenuated);
}
void UIScrollView::scrollToLeft(float time, bool attenuated) {
  startAutoScroll(SGPoint(0, m_inner->getPosition().y), time, attenuated);
}
void UIScrollView::scrollToRight(float time, bool attenuated) {
  startAutoScroll(SGPoint(m_size.width - m_inner->getSize().width, m_inner->getPosition().y), time, attenuated);
}
void UIScrollView::scrollToPercentVertical(float percent, float time, bool attenuated) {
  const float minY = m_size.height - m_inner->getSize().height;
  // With a view 100 high and a container 300 high, minY is -200, so 25 percent gives y -150.
  startAutoScroll(SGPoint(m_inner->getPosition().x, minY * (1 - percent / 100.0f)), time, attenuated);
}
void UIScrollView::scrollToPercentHorizontal(float percent, float time, bool attenuated) {
  const float minX = m_size.width - m_inner->getSize().width;
  // x already starts at 0 on the left, so the percent is not reversed as in the vertical case:
  // with minX -200, 25 percent gives x -50.
  startAutoScroll(SGPoint(minX * percent / 100.0f, m_inner->getPosition().y), time, attenuated);
}
// With no time given, the move and its events happen before the jump returns.
void UIScrollView::jumpToTop() { scrollToTop(0, false); }
void UIScrollView::jumpToBottom() { scrollToBottom(0, false); }
void UIScrollView::jumpToPercentVertical(float percent) { scrollToPercentVertical(percent, 0, false); }
void UIScrollView::jumpToPercentHorizontal(float percent) { scrollToPercentHorizontal(percent, 0, false); }

// ---------------------------------------------------------------- [SECTION] scroll view: touches, inertia and bouncing

void UIScrollView::checkChildInfo(int handleState, UIWidget* sender, const SGPoint& touchPoint) {
  // The content moves first, so a listener told of the touch already finds it in its new place.
  handleTouch(handleState, sender, touchPoint);
  // The view's own touches reach its listener through UIWidget; those that
  // started on its content are reported to it here.
  if (sender != this) sendTouchEvent(static_cast<TouchEventType>(handleState));
  UILayout::checkChildInfo(handleState, sender, touchPoint);
}

void UIScrollView::handleTouch(int state, UIWidget* sender, const SGPoint& point) {
  switch (state) {
    case TOUCH_EVENT_BEGAN:
      // A touch catches content that is gliding, scrolling by call or springing back.
      stopMoving();
      m_dragging = true;
      m_startTouch = m_lastTouch = point;
      m_samples.clear();
      m_samples.push_back({m_time, point});
      break;
    case TOUCH_EVENT_MOVED: {
      if (!m_dragging) return;
      const SGPoint d = point - m_lastTouch;
      m_lastTouch = point;
      scrollChildren(d.x, d.y);
      // Old points are then dropped while the second one is already outside the window, which
      // leaves the first just old enough to span it. With points at 0, 0.05 and 0.12 and the time
      // now 0.16, the one at 0 goes and the one at 0.05 stays.
      m_samples.push_back({m_time, point});
      while (m_samples.size() > 2 && m_time - m_samples[1].time >= kSampleWindow) m_samples.erase(m_samples.begin());
      // Measured straight from where the touch began, in any direction, so a sideways drag in a
      // vertical view counts too.
      if (sender != this && sender != m_inner && lengthOf(point - m_startTouch) > kChildCancelDistance)
        sender->setFocused(false);
      break;
    }
    default: {  // ended or cancelled
      if (!m_dragging) return;
      m_dragging = false;
      // Never empty here: m_dragging is set only by a began touch, which also stores the first
      // point.
      const Sample& first = m_samples.front();
      // Runs to the moment of release, not to the last move, so holding still first lowers the
      // speed: 50 points covered in 0.1 seconds, then held until 0.5, give 100 points per second.
      const float span = m_time - first.time;
      m_velocity = span > 0 ? alongDirection((m_lastTouch - first.point) * (1.0f / span)) : SGPointZero;
      m_inertial = m_inertia && lengthOf(m_velocity) >= kMinGlideSpeed;
      if (!m_inertial) startBounceBack();
      break;
    }
  }
}

void UIScrollView::startBounceBack() {
  const SGPoint p = m_inner->getPosition(), to = clampedInnerPosition(p);
  // Content within its range needs no return, so callers need not check first.
  if (p.x == to.x && p.y == to.y) return;
  // A positive y leaves a gap below the content: from y 30 the target is 0 and the bottom bounce
  // is reported.
  if (to.y < p.y) sendScrollEvent(SCROLLVIEW_EVENT_BOUNCE_BOTTOM);
  if (to.y > p.y) sendScrollEvent(SCROLLVIEW_EVENT_BOUNCE_TOP);
  if (to.x < p.x) sendScrollEvent(SCROLLVIEW_EVENT_BOUNCE_LEFT);
  if (to.x > p.x) sendScrollEvent(SCROLLVIEW_EVENT_BOUNCE_RIGHT);
  startAutoScroll(to, kBounceTime, true);
  m_auto.bounce = true;
}

void UIScrollView::tick(float dt) {
  // Advances during a drag as well, because the touch samples are stamped with it.
  m_time += dt;
  if (m_dragging) return;
  if (m_auto.active) {
    m_auto.elapsed += dt;
    float f = std::min(1.0f, m_auto.elapsed / m_auto.duration);
    // Fast at first, then easing out: at half the time 1 - 0.5 cubed = 0.875 of the way is done.
    if (m_auto.attenuated) f = 1 - (1 - f) * (1 - f) * (1 - f);
    // Cleared before the last move, so a scroll that a listener starts from that move's events is
    // not switched off again.
    if (f >= 1) m_auto.active = false;
    moveInnerTo(m_auto.from + (m_auto.to - m_auto.from) * f);
    return;
  }
  if (!m_inertial) return;
  const float speed = lengthOf(m_velocity);
  const float slower = speed - kDeceleration * dt;
  if (slower <= 0) {
    m_inertial = false;
    startBounceBack();
    return;
  }
  // Scales both axes alike, which keeps the direction. At 600 points per second a frame of 1/60
  // second takes off 40, so the factor is 560/600.
  m_velocity = m_velocity * (slower / speed);
  const SGPoint next = m_inner->getPosition() + m_velocity * dt, inside = clampedInnerPosition(next);
  const bool outside = next.x != inside.x || next.y != inside.y;
  if (!outside) {
    moveInnerTo(next);
    return;
  }
  // At an edge the glide ends: past it and back with bouncing, on it without.
  m_inertial = false;
  if (m_bounce) {
    // The overshoot has to be applied first, since startBounceBack measures from the container's
    // position and would find nothing to undo.
    moveInnerTo(next);
    startBounceBack();
  } else {
    moveInnerTo(inside);
  }
}

}  // namespace extension
}  // namespace stage2d
