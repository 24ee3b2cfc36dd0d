// The list view: a scroll view whose items (widgets, in the list's own order)
// are lined up top to bottom (vertical) or left to right (horizontal) with a
// margin between neighbours and a gravity across the line. The inner container
// grows to hold them. A touch that begins on an item selects it.
#pragma once

#include <vector>

#include "engine/ui/UIScrollView.h"

namespace stage2d {
namespace extension {

enum ListViewGravity : int {
  LISTVIEW_GRAVITY_LEFT = 0,
  LISTVIEW_GRAVITY_RIGHT,
  LISTVIEW_GRAVITY_CENTER_HORIZONTAL,
  LISTVIEW_GRAVITY_TOP,
  LISTVIEW_GRAVITY_BOTTOM,
  LISTVIEW_GRAVITY_CENTER_VERTICAL,
};

enum ListViewEventType : int { LISTVIEW_ONSELECTEDITEM_START = 0, LISTVIEW_ONSELECTEDITEM_END = 1 };
typedef void (SGObject::*SEL_ListViewEvent)(SGObject* sender, ListViewEventType type);
#define listvieweventselector(_SELECTOR) static_cast<stage2d::extension::SEL_ListViewEvent>(&_SELECTOR)

class UIListView : public UIScrollView {
 public:
  static UIListView* create();
  bool init() override;
  ~UIListView() override;
  std::string getDescription() const override { return "ListView"; }

  // ---------------------------------------------------------------- items
  void setItemModel(UIWidget* model);                      // retained; what default items copy
  UIWidget* getItemModel() const { return m_model; }
  void pushBackDefaultItem();
  void insertDefaultItem(int index);
  void pushBackCustomItem(UIWidget* item);
  void insertCustomItem(UIWidget* item, int index);        // an index past the end appends; the list or
                                                           // an ancestor of it is refused
  void removeLastItem();
  void removeItem(int index);                              // nothing for an index without an item
  void removeAllItems();
  UIWidget* getItem(int index) const;                      // null for an index without an item
  const std::vector<UIWidget*>& getItems() const { return m_items; }
  int getIndex(UIWidget* item) const;                      // -1 for a widget that is not an item
  int getCurSelectedIndex() const { return m_selected; }   // -1 until an item is touched

  // ---------------------------------------------------------------- arrangement
  void setItemsMargin(float margin);
  float getItemsMargin() const { return m_margin; }
  void setGravity(int gravity);                            // ListViewGravity
  int getGravity() const { return m_gravity; }
  void refreshView();                                      // lines the items up now
  void requestRefreshView() { m_refreshDirty = true; }
  void addEventListenerListView(SGObject* target, SEL_ListViewEvent selector);  // replaces the previous one
  SGObject* getListViewEventTarget() const { return m_listTarget; }

  void onInnerChildRemoved(SGNode* child) override;        // an item leaving the list
  void visit() override;
  void requestDoLayout() override;

 protected:
  UIListView() = default;
  void onSizeChanged() override;
  void handleTouch(int state, UIWidget* sender, const SGPoint& point) override;
  UIWidget* createCloneInstance() override { return UIListView::create(); }
  void copySpecialProperties(UIWidget* model) override;
  void copyClonedWidgetChildren(UIWidget* model) override;

 private:
  void sendListEvent(ListViewEventType type);

  std::vector<UIWidget*> m_items;                          // children of the inner container, in list order
  UIWidget* m_model = nullptr;
  float m_margin = 0;
  int m_gravity = LISTVIEW_GRAVITY_CENTER_HORIZONTAL;
  int m_selected = -1;
  bool m_refreshDirty = true;
  SGObject* m_listTarget = nullptr;                        // not retained
  SEL_ListViewEvent m_listSelector = nullptr;
};

}  // namespace extension
}  // namespace stage2d
