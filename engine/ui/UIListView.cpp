/*
 * Keeps a vector of items in list order beside the inner container's children and turns that order
 * into positions. Insertions end in insertCustomItem(), while removals reach the vector through
 * onInnerChildRemoved(). Changes to items, margin, gravity or size only set m_refreshDirty, and
 * visit() then runs a single refreshView() before drawing, so a batch of changes costs one pass.
 * Touches go to the scroll view first and then set the selection reported to the listener.
 */
#include "engine/ui/UIListView.h"

#include <algorithm>

namespace stage2d {
namespace extension {

UIListView* UIListView::create() { return autoreleasedIfInit(new UIListView()); }

bool UIListView::init() {
  if (!UIScrollView::init()) return false;
  setDirection(SCROLLVIEW_DIR_VERTICAL);
  return true;
}

UIListView::~UIListView() { SG_SAFE_RELEASE(m_model); }

void UIListView::setItemModel(UIWidget* model) {
  if (!model) return;
  // Retained before the old model is released, so setting the same model again cannot free it in
  // between. Null leaves the present model in place.
  model->retain();
  SG_SAFE_RELEASE(m_model);
  m_model = model;
}

void UIListView::pushBackDefaultItem() { insertDefaultItem(static_cast<int>(m_items.size())); }

void UIListView::insertDefaultItem(int index) {
  if (!m_model) return;
  // A copy goes in, so the model stays free of a parent and can serve for the next item too.
  if (UIWidget* item = m_model->clone()) insertCustomItem(item, index);
}

void UIListView::pushBackCustomItem(UIWidget* item) { insertCustomItem(item, static_cast<int>(m_items.size())); }

// A widget that already has a parent (an item of this list among them) is refused.
void UIListView::insertCustomItem(UIWidget* item, int index) {
  if (!item || item->getParent() || isSelfOrAncestor(item, this)) return;
  const int count = static_cast<int>(m_items.size());
  // With 3 items, index -2 becomes 0 and 9 becomes 3, which appends.
  index = std::max(0, std::min(index, count));
  m_inner->addChild(item);
  // Checks that the container really took the widget; m_items holds plain pointers and must list
  // only its children.
  if (item->getParent() != m_inner) return;
  m_items.insert(m_items.begin() + index, item);
  m_refreshDirty = true;
}

// On an empty list the index is -1, for which getItem() gives null and nothing happens.
void UIListView::removeLastItem() { removeItem(static_cast<int>(m_items.size()) - 1); }

void UIListView::removeItem(int index) {
  // m_items is not touched here: onInnerChildRemoved() erases the entry and corrects the
  // selection.
  if (UIWidget* item = getItem(index)) removeChild(item, true);
}

void UIListView::removeAllItems() { removeAllChildrenWithCleanup(true); }

// However an item leaves the inner container (by the list, the scroll view or
// its own removeFromParent), it leaves the list.
void UIListView::onInnerChildRemoved(SGNode* child) {
  auto it = std::find(m_items.begin(), m_items.end(), child);
  if (it == m_items.end()) return;
  const int index = static_cast<int>(it - m_items.begin());
  m_items.erase(it);
  // With item 3 selected, removing item 1 moves the selection to 2, removing item 3 clears it to
  // -1, and removing item 5 leaves it alone.
  if (m_selected == index) m_selected = -1;
  else if (m_selected > index) --m_selected;
  m_refreshDirty = true;
}

UIWidget* UIListView::getItem(int index) const {
  if (index < 0 || index >= static_cast<int>(m_items.size())) return nullptr;
  return m_items[static_cast<size_t>(index)];
}

int UIListView::getIndex(UIWidget* item) const {
  auto it = std::find(m_items.begin(), m_items.end(), item);
  return it == m_items.end() ? -1 : static_cast<int>(it - m_items.begin());
}

void UIListView::setItemsMargin(float margin) {
  m_margin = margin;
  m_refreshDirty = true;
}

void UIListView::setGravity(int gravity) {
  // All six values are accepted in either direction. One meant for the other direction falls to
  // the last branch in refreshView(): centred in a vertical list, top in a horizontal one.
  if (gravity < LISTVIEW_GRAVITY_LEFT || gravity > LISTVIEW_GRAVITY_CENTER_VERTICAL) return;
  m_gravity = gravity;
  m_refreshDirty = true;
}

void UIListView::requestDoLayout() {
  UIScrollView::requestDoLayout();
  m_refreshDirty = true;
}

void UIListView::onSizeChanged() {
  UIScrollView::onSizeChanged();
  m_refreshDirty = true;
}

void UIListView::visit() {
  if (m_refreshDirty) refreshView();
  UIScrollView::visit();
}

// Vertical: the first item's top at the inner container's top, each next one a
// margin below the previous one's bottom; horizontal: from the left edge on.
void UIListView::refreshView() {
  m_refreshDirty = false;
  const bool horizontal = getDirection() == SCROLLVIEW_DIR_HORIZONTAL;
  float length = 0;
  for (UIWidget* item : m_items) length += horizontal ? item->getSize().width : item->getSize().height;
  // Margins lie only between items: three of height 40 with margin 10 need 140. The test also
  // keeps the unsigned size() - 1 from wrapping on an empty list.
  if (m_items.size() > 1) length += m_margin * static_cast<float>(m_items.size() - 1);
  setInnerContainerSize(horizontal ? SGSize(length, m_size.height) : SGSize(m_size.width, length));
  // Read back, so that placement follows the size the container reports and not the length asked
  // for.
  const SGSize inner = getInnerContainerSize();
  float cursor = horizontal ? 0 : inner.height;
  for (size_t i = 0; i < m_items.size(); ++i) {
    UIWidget* item = m_items[i];
    const float w = item->getSize().width, h = item->getSize().height;
    const float ax = item->getAnchorPoint().x, ay = item->getAnchorPoint().y;
    if (i > 0) cursor += horizontal ? m_margin : -m_margin;
    float x, y;
    if (horizontal) {
      x = cursor + ax * w;
      cursor += w;
      if (m_gravity == LISTVIEW_GRAVITY_BOTTOM) y = ay * h;
      else if (m_gravity == LISTVIEW_GRAVITY_CENTER_VERTICAL) y = inner.height / 2 - (0.5f - ay) * h;
      else y = inner.height - (1 - ay) * h;  // top
    } else {
      // The cursor is the item's top edge and y grows upwards. With inner height 140, items of 40,
      // anchor 0.5 and margin 10, the first gets y = 120 and leaves the cursor at 100; the second
      // starts at 90 and gets y = 70.
      y = cursor - (1 - ay) * h;
      cursor -= h;
      // For inner width 200, item width 40 and anchor 0, x is 0 at the left, 160 at the right and
      // 80 in the centre.
      if (m_gravity == LISTVIEW_GRAVITY_LEFT) x = ax * w;
      else if (m_gravity == LISTVIEW_GRAVITY_RIGHT) x = inner.width - (1 - ax) * w;
      else x = inner.width / 2 - (0.5f - ax) * w;  // centred across
    }
    item->setPosition(SGPoint(x, y));
  }
  m_refreshDirty = false;  // the inner container's new size asked for another pass: this one is it
}

void UIListView::addEventListenerListView(SGObject* target, SEL_ListViewEvent selector) {
  m_listTarget = target;
  m_listSelector = selector;
}

void UIListView::sendListEvent(ListViewEventType type) {
  if (!m_listTarget || !m_listSelector) return;
  // Holds the list alive through the call, since the listener may drop the last other reference to
  // it.
  retain();
  (m_listTarget->*m_listSelector)(this, type);
  release();
}

// The item a touch began on (the sender or the item it lies in) becomes the
// selected one; its start and end are reported.
void UIListView::handleTouch(int state, UIWidget* sender, const SGPoint& point) {
  UIScrollView::handleTouch(state, sender, point);
  if (state == TOUCH_EVENT_BEGAN) {
    // Climbs from the sender to the direct child of the inner container, so a touch on a button
    // inside an item selects that item. If none is found, the earlier selection stays.
    for (SGNode* n = sender; n && n != this; n = n->getParent()) {
      const int index = n->getParent() == m_inner ? getIndex(asWidget(n)) : -1;
      if (index < 0) continue;
      m_selected = index;
      sendListEvent(LISTVIEW_ONSELECTEDITEM_START);
      return;
    }
  } else if (state == TOUCH_EVENT_ENDED && m_selected >= 0 && sender != this && sender != m_inner) {
    sendListEvent(LISTVIEW_ONSELECTEDITEM_END);
  }
}

void UIListView::copySpecialProperties(UIWidget* model) {
  UIScrollView::copySpecialProperties(model);
  auto* list = dynamic_cast<UIListView*>(model);
  if (!list) return;
  // The copy shares the item model with its source, each holding its own reference.
  setItemModel(list->m_model);
  m_margin = list->m_margin;
  m_gravity = list->m_gravity;
}

void UIListView::copyClonedWidgetChildren(UIWidget* model) {
  auto* list = dynamic_cast<UIListView*>(model);
  if (!list) return;
  for (UIWidget* item : list->m_items) {
    // Going through pushBackCustomItem() fills the copy's m_items in the same order as the
    // source's.
    if (UIWidget* c = item->clone()) pushBackCustomItem(c);
  }
}

}  // namespace extension
}  // namespace stage2d
