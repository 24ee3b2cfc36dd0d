// The scroll view: a clipping layout whose content lives in an inner container
// (a layout at least as large as the view) that touches drag along the scroll
// direction. A released drag keeps moving (inertia) and slows down; content
// dragged past an edge springs back when bouncing is on, and stops at the edge
// when it is off. Scrolls by call take a time (linear or attenuated) or jump.
//
// Inner positions: the inner container is anchored at its bottom left, so its
// y runs from viewHeight - innerHeight (the top of the content in view) to 0
// (the bottom in view); x from 0 (left edge in view) to viewWidth - innerWidth.
// A vertical percent counts from the top (0) to the bottom (100), a horizontal
// one from the left (0) to the right (100).
#pragma once

#include <vector>

#include "engine/ui/UILayout.h"

namespace stage2d {
namespace extension {

enum SCROLLVIEW_DIR : int {
  SCROLLVIEW_DIR_NONE = 0,
  SCROLLVIEW_DIR_VERTICAL = 1,
  SCROLLVIEW_DIR_HORIZONTAL = 2,
  SCROLLVIEW_DIR_BOTH = 3,
};

enum ScrollviewEventType : int {
  SCROLLVIEW_EVENT_SCROLL_TO_TOP = 0,
  SCROLLVIEW_EVENT_SCROLL_TO_BOTTOM,
  SCROLLVIEW_EVENT_SCROLL_TO_LEFT,
  SCROLLVIEW_EVENT_SCROLL_TO_RIGHT,
  SCROLLVIEW_EVENT_SCROLLING,
  SCROLLVIEW_EVENT_BOUNCE_TOP,
  SCROLLVIEW_EVENT_BOUNCE_BOTTOM,
  SCROLLVIEW_EVENT_BOUNCE_LEFT,
  SCROLLVIEW_EVENT_BOUNCE_RIGHT,
};
typedef void (SGObject::*SEL_ScrollViewEvent)(SGObject* sender, ScrollviewEventType type);
#define scrollvieweventselector(_SELECTOR) static_cast<stage2d::extension::SEL_ScrollViewEvent>(&_SELECTOR)

// True when `node` is `of` or one of its ancestors: adding it below `of` would close a loop.
inline bool isSelfOrAncestor(const SGNode* node, const SGNode* of) {
  for (const SGNode* n = of; n; n = n->getParent())
    if (n == node) return true;
  return false;
}

// The scroll view's content holder. With its parent's inner-chip flag set it
// draws only the children near the view along the scroll direction.
class UIScrollInnerContainer : public UILayout {
 public:
  static UIScrollInnerContainer* create();
  void visit() override;
  void removeChild(SGNode* child, bool cleanup = true) override;  // the scroll view hears of it first
  std::size_t getVisitedChildCount() const { return m_visitedCount; }  // children drawn in the last visit

 protected:
  UIScrollInnerContainer() = default;

 private:
  std::size_t m_visitedCount = 0;
};

class UIScrollView : public UILayout {
 public:
  static UIScrollView* create();
  bool init() override;                                    // vertical, clipping, inertia on, bounce off
  ~UIScrollView() override;
  std::string getDescription() const override { return "ScrollView"; }

  // ---------------------------------------------------------------- content
  void addChild(SGNode* child, int zOrder, int tag) override;  // widgets go to the inner container
  using UILayout::addChild;
  void removeChild(SGNode* child, bool cleanup = true) override;
  void removeAllChildrenWithCleanup(bool cleanup) override;
  UILayout* getInnerContainer() const { return m_inner; }
  void setInnerContainerSize(const SGSize& size);          // at least the view's size; keeps the top edge
  const SGSize& getInnerContainerSize() const;

  // ---------------------------------------------------------------- behaviour
  void setDirection(int direction);                        // SCROLLVIEW_DIR
  int getDirection() const { return m_direction; }
  void setBounceEnabled(bool enabled) { m_bounce = enabled; }
  bool isBounceEnabled() const { return m_bounce; }
  void setInertiaScrollEnabled(bool enabled) { m_inertia = enabled; }
  bool isInertiaScrollEnabled() const { return m_inertia; }
  virtual bool getInnerChip() const { return m_innerChip; }   // draw only children near the view
  virtual void setInnerChip(bool chip) { m_innerChip = chip; }

  // ---------------------------------------------------------------- scrolling
  void scrollChildren(float dx, float dy);                 // moves the content by a touch offset
  void scrollToCurPosX(float x) { scrollChildren(x, 0); }
  void scrollToCurPosY(float y) { scrollChildren(0, y); }
  void scrollToTop(float time, bool attenuated);
  void scrollToBottom(float time, bool attenuated);
  void scrollToLeft(float time, bool attenuated);
  void scrollToRight(float time, bool attenuated);
  void scrollToPercentVertical(float percent, float time, bool attenuated);
  void scrollToPercentHorizontal(float percent, float time, bool attenuated);
  void jumpToTop();
  void jumpToBottom();
  void jumpToPercentVertical(float percent);
  void jumpToPercentHorizontal(float percent);
  bool isScrolling() const { return m_auto.active || m_inertial; }  // moving on its own
  virtual void onInnerChildRemoved(SGNode* child) {}       // a child of the inner container is leaving
  void addEventListenerScrollView(SGObject* target, SEL_ScrollViewEvent selector);  // replaces the previous one
  SGObject* getScrollViewEventTarget() const { return m_eventTarget; }

  // ---------------------------------------------------------------- touches and frames
  // Touches on the view or anything inside it arrive here (the began, moved,
  // ended and cancelled reports that widgets send up their parents).
  void checkChildInfo(int handleState, UIWidget* sender, const SGPoint& touchPoint) override;
  void tick(float dt);                                     // moves on its own; scheduled while on the stage
  void onEnter() override;
  void onExit() override;

 protected:
  UIScrollView() = default;
  void onSizeChanged() override;
  UIWidget* createCloneInstance() override { return UIScrollView::create(); }
  void copySpecialProperties(UIWidget* model) override;
  void copyClonedWidgetChildren(UIWidget* model) override;
  virtual void handleTouch(int state, UIWidget* sender, const SGPoint& point);
  void sendScrollEvent(ScrollviewEventType type);
  SGPoint clampedInnerPosition(const SGPoint& p) const;
  void moveInnerTo(const SGPoint& p);                      // and reports reached edges and scrolling

  UIScrollInnerContainer* m_inner = nullptr;

 private:
  struct Sample {
    float time;
    SGPoint point;
  };
  struct AutoScroll {
    bool active = false, attenuated = false, bounce = false;
    SGPoint from, to;
    float duration = 0, elapsed = 0;
  };
  void startAutoScroll(const SGPoint& destination, float time, bool attenuated);
  void startBounceBack();
  void stopMoving();
  SGPoint alongDirection(const SGPoint& delta) const;

  int m_direction = SCROLLVIEW_DIR_VERTICAL;
  bool m_bounce = false, m_inertia = true, m_innerChip = true;
  bool m_dragging = false, m_inertial = false;
  SGPoint m_lastTouch, m_startTouch, m_velocity;
  std::vector<Sample> m_samples;                           // recent touch points, for the release speed
  float m_time = 0;                                        // since the view entered the stage
  AutoScroll m_auto;
  SGObject* m_eventTarget = nullptr;                       // not retained
  SEL_ScrollViewEvent m_eventSelector = nullptr;
};

}  // namespace extension
}  // namespace stage2d
