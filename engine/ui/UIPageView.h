// The page view: a clipping layout showing one of its pages (layouts of its own
// size, side by side from left to right). A horizontal drag moves the pages
// with the touch; when it ends more than half the view's width away from the
// current page the next (dragged left) or previous (dragged right) page slides
// in, otherwise the current one slides back. A page turn, by touch or by
// scrollToPage, is reported when the slide ends on a page other than the one
// it started from.
#pragma once

#include <vector>

#include "engine/ui/UILayout.h"

namespace stage2d {
namespace extension {

enum PageViewEventType : int { PAGEVIEW_EVENT_TURNING = 0 };
typedef void (SGObject::*SEL_PageViewEvent)(SGObject* sender, PageViewEventType type);
#define pagevieweventselector(_SELECTOR) static_cast<stage2d::extension::SEL_PageViewEvent>(&_SELECTOR)

class UIPageView : public UILayout {
 public:
  static UIPageView* create();
  bool init() override;                                    // clipping and touch on
  ~UIPageView() override;
  std::string getDescription() const override { return "PageView"; }

  // ---------------------------------------------------------------- pages
  void addPage(UILayout* page);                            // a page with a parent, or this view's ancestor, is refused
  void insertPage(UILayout* page, int index);              // an index past the end appends
  void addWidgetToPage(UIWidget* widget, int pageIndex, bool forceCreate);  // a new page past the end when forced
  void removePage(UILayout* page);
  void removePageAtIndex(int index);
  void removeAllPages();
  UILayout* getPage(int index) const;                      // null for an index without a page
  const std::vector<UILayout*>& getPages() const { return m_pages; }
  int getCurPageIndex() const { return m_curPage; }

  // ---------------------------------------------------------------- turning
  void scrollToPage(int index);                            // slides there; out-of-range indexes do nothing
  float getTurnThreshold() const { return m_size.width / 2; }  // drag distance that turns a page
  bool isSliding() const { return m_sliding; }
  void addEventListenerPageView(SGObject* target, SEL_PageViewEvent selector);  // replaces the previous one
  SGObject* getPageViewEventTarget() const { return m_eventTarget; }

  void checkChildInfo(int handleState, UIWidget* sender, const SGPoint& touchPoint) override;
  void removeChild(SGNode* child, bool cleanup = true) override;
  void removeAllChildrenWithCleanup(bool cleanup) override { removeAllPages(); }
  void tick(float dt);                                     // moves on its own; scheduled while on the stage
  void visit() override;
  void onEnter() override;
  void onExit() override;

 protected:
  UIPageView() = default;
  void onSizeChanged() override;
  UIWidget* createCloneInstance() override { return UIPageView::create(); }
  void copyClonedWidgetChildren(UIWidget* model) override;

 private:
  void placePages();
  void slideTo(int index);

  std::vector<UILayout*> m_pages;                          // children, in page order
  int m_curPage = 0;
  float m_offset = 0;                                      // x of page 0's left edge
  bool m_dragging = false, m_sliding = false;
  float m_lastTouchX = 0;
  float m_slideFrom = 0, m_slideElapsed = 0;
  int m_slideTarget = 0, m_slideStartPage = 0;
  SGObject* m_eventTarget = nullptr;                       // not retained
  SEL_PageViewEvent m_eventSelector = nullptr;
};

}  // namespace extension
}  // namespace stage2d
