/*
 * Shows one page at a time from a row of pages, each as wide as the view, with page i placed at
 * m_offset + i * width. Dragging changes m_offset directly; letting go, or scrollToPage(), starts
 * a slide that tick() carries on until m_curPage takes the target and a turn is reported. Since
 * tick() is scheduled from onEnter() to onExit(), slides advance only in that span. m_pages must
 * match the page children, so insertPage() and removeChild() update both.
 */
#include "engine/ui/UIPageView.h"

#include "engine/base/SGSelectors.h"

#include <algorithm>

#include "engine/ui/UIScrollView.h"

namespace stage2d {
namespace extension {

namespace {
constexpr float kSlideTime = 0.25f;  // seconds for a page to slide into place
}

UIPageView* UIPageView::create() { return autoreleasedIfInit(new UIPageView()); }

bool UIPageView::init() {
  if (!UILayout::init()) return false;
  // Neighbouring pages lie just outside the view's bounds, and clipping hides them.
  setClippingEnabled(true);
  setTouchEnabled(true);
  return true;
}

UIPageView::~UIPageView() = default;

void UIPageView::addPage(UILayout* page) { insertPage(page, static_cast<int>(m_pages.size())); }

void UIPageView::insertPage(UILayout* page, int index) {
  if (!page || page->getParent() || isSelfOrAncestor(page, this)) return;
  index = std::max(0, std::min(index, static_cast<int>(m_pages.size())));
  page->setSize(m_size);
  UILayout::addChild(page, page->getZOrder(), page->getTag());
  if (page->getParent() != this) return;
  m_pages.insert(m_pages.begin() + index, page);
  // A page put at or before the current one pushes it along: with page 1 current, inserting at 0
  // or 1 makes it page 2, so the same page stays in view. The very first page keeps index 0.
  if (m_pages.size() > 1 && index <= m_curPage) ++m_curPage;
  // A running slide or drag owns the offset; otherwise it is derived from the page, so page 2 at
  // width 300 gives -600.
  if (!m_sliding && !m_dragging) m_offset = -m_curPage * m_size.width;
  placePages();
}

void UIPageView::addWidgetToPage(UIWidget* widget, int pageIndex, bool forceCreate) {
  if (!widget || widget->getParent() || isSelfOrAncestor(widget, this)) return;
  if (UILayout* page = getPage(pageIndex)) {
    page->addChild(widget);
    return;
  }
  if (!forceCreate) return;
  // The new page goes at the end whatever pageIndex was: asking for page 7 of a view with 2 pages
  // creates page 2.
  UILayout* page = UILayout::create();
  page->addChild(widget);
  addPage(page);
}

void UIPageView::removePage(UILayout* page) {
  if (page && page->getParent() == this) removeChild(page, true);
}

void UIPageView::removePageAtIndex(int index) { removePage(getPage(index)); }

void UIPageView::removeAllPages() {
  // Iterates over a copy because removeChild() erases from m_pages.
  const std::vector<UILayout*> pages = m_pages;
  for (UILayout* page : pages) removeChild(page, true);
}

// Keeps the page list in step however a page leaves; the current page stays
// the one shown where it can.
void UIPageView::removeChild(SGNode* child, bool cleanup) {
  auto it = std::find(m_pages.begin(), m_pages.end(), child);
  if (it != m_pages.end()) {
    const int index = static_cast<int>(it - m_pages.begin());
    m_pages.erase(it);
    // With page 2 of three current, removing page 0 or page 2 itself makes it 1. Removing the only
    // page leaves 0.
    if (index < m_curPage || m_curPage >= static_cast<int>(m_pages.size())) m_curPage = std::max(0, m_curPage - 1);
    m_sliding = false;
    m_offset = -m_curPage * m_size.width;
  }
  UILayout::removeChild(child, cleanup);
  placePages();
}

UILayout* UIPageView::getPage(int index) const {
  if (index < 0 || index >= static_cast<int>(m_pages.size())) return nullptr;
  return m_pages[static_cast<size_t>(index)];
}

void UIPageView::addEventListenerPageView(SGObject* target, SEL_PageViewEvent selector) {
  m_eventTarget = target;
  m_eventSelector = selector;
}

void UIPageView::onSizeChanged() {
  UILayout::onSizeChanged();
  for (UILayout* page : m_pages) page->setSize(m_size);
  if (!m_sliding && !m_dragging) m_offset = -m_curPage * m_size.width;
  placePages();
}

void UIPageView::placePages() {
  for (size_t i = 0; i < m_pages.size(); ++i)
    m_pages[i]->setPosition(SGPoint(m_offset + static_cast<float>(i) * m_size.width, 0));
}

void UIPageView::visit() {
  doLayout();  // a layout type of the script's first, then the pages where they belong
  placePages();
  UILayout::visit();
}

void UIPageView::scrollToPage(int index) {
  if (index < 0 || index >= static_cast<int>(m_pages.size())) return;
  slideTo(index);
}

void UIPageView::slideTo(int index) {
  // A slide redirected midway keeps its first start page, so going from 0 towards 1 and back to 0
  // reports no turn.
  m_slideStartPage = m_sliding ? m_slideStartPage : m_curPage;
  m_slideTarget = index;
  m_slideFrom = m_offset;
  m_slideElapsed = 0;
  m_sliding = true;
}

void UIPageView::tick(float dt) {
  if (!m_sliding || m_dragging) return;
  m_slideElapsed += dt;
  // Capped at 1 so that a long frame lands exactly on the page. At width 300, 0.1 s into a slide
  // from page 0 to 1, f is 0.4 and the offset -120.
  const float f = std::min(1.0f, m_slideElapsed / kSlideTime);
  const float to = -m_slideTarget * m_size.width;
  m_offset = m_slideFrom + (to - m_slideFrom) * f;
  placePages();
  if (f < 1) return;
  // The state is settled before the listener is called, so it sees the new page and a slide it
  // starts is not overwritten.
  m_sliding = false;
  m_curPage = m_slideTarget;
  if (m_curPage != m_slideStartPage && m_eventTarget && m_eventSelector) {
    retain();  // the listener may remove this view
    (m_eventTarget->*m_eventSelector)(this, PAGEVIEW_EVENT_TURNING);
    release();
  }
}

void UIPageView::checkChildInfo(int handleState, UIWidget* sender, const SGPoint& touchPoint) {
  switch (handleState) {
    case TOUCH_EVENT_BEGAN:
      if (m_sliding) {  // caught mid-slide: the drag starts from where the pages are
        m_sliding = false;
        m_curPage = m_slideTarget;
      }
      m_slideStartPage = m_curPage;
      m_dragging = true;
      m_lastTouchX = touchPoint.x;
      break;
    case TOUCH_EVENT_MOVED:
      if (!m_dragging) break;
      // Adds the step since the last event, so a drag that catches a slide continues without a
      // jump.
      m_offset += touchPoint.x - m_lastTouchX;
      m_lastTouchX = touchPoint.x;
      placePages();
      break;
    // Any state other than began or moved ends the drag, a cancelled touch included.
    default: {
      if (!m_dragging) break;
      m_dragging = false;
      // On page 1 at width 300, an offset of -420 gives moved = -120, which turns to page 2 if the
      // threshold is below 120. Short drags, and drags past the first or last page, slide back.
      const float moved = m_offset + m_curPage * m_size.width;  // > 0: dragged right
      int target = m_curPage;
      if (moved < -getTurnThreshold() && m_curPage + 1 < static_cast<int>(m_pages.size())) ++target;
      else if (moved > getTurnThreshold() && m_curPage > 0) --target;
      const int start = m_slideStartPage;
      slideTo(target);
      // slideTo() has just set this from m_curPage; the page noted when the touch began is put
      // back for tick() to compare with.
      m_slideStartPage = start;
      break;
    }
  }
  if (sender != this) sendTouchEvent(static_cast<TouchEventType>(handleState));
  UILayout::checkChildInfo(handleState, sender, touchPoint);
}

void UIPageView::onEnter() {
  UILayout::onEnter();
  schedule(schedule_selector(UIPageView::tick));
}

void UIPageView::onExit() {
  unschedule(schedule_selector(UIPageView::tick));
  // A drag left set would make tick() return early after the view enters again. An unfinished
  // slide is kept and goes on then.
  m_dragging = false;
  UILayout::onExit();
}

void UIPageView::copyClonedWidgetChildren(UIWidget* model) {
  auto* view = dynamic_cast<UIPageView*>(model);
  if (!view) return;
  for (UILayout* page : view->m_pages) {
    // addPage() keeps the model's order and gives each copy this view's size.
    if (auto* copy = dynamic_cast<UILayout*>(page->clone())) addPage(copy);
  }
}

}  // namespace extension
}  // namespace stage2d
