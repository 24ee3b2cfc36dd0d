// The touch group: a layer holding one root widget (a layout the size of the
// window) that scripts add their widget trees to. The layer takes the touches
// one by one and hands each to the front-most widget of the tree under it; a
// touch that no widget takes is not claimed.
#pragma once

#include "engine/scene/SGLayer.h"
#include "engine/ui/UILayout.h"

namespace stage2d {
namespace extension {

class UILayer : public SGLayer, public UITouchHost {
 public:
  static UILayer* create();
  bool init() override;                                    // touches on, one by one
  ~UILayer() override;

  bool addWidget(UIWidget* widget);                        // to the root; false for a widget with a parent
                                                           // or one that holds this layer
  void removeWidget(UIWidget* widget);                     // one of the root's children
  UIWidget* getWidgetByTag(int tag);                       // anywhere in the tree; null when none
  UIWidget* getWidgetByName(const char* name);
  UILayout* getRootWidget() const { return m_root; }
  void clear();                                            // removes every widget from the root

  bool sgTouchBegan(SGTouch* touch, SGEvent* event) override;  // whether a widget takes it
  void sgTouchMoved(SGTouch* touch, SGEvent* event) override;
  void sgTouchEnded(SGTouch* touch, SGEvent* event) override;
  void sgTouchCancelled(SGTouch* touch, SGEvent* event) override;

 protected:
  UILayer() = default;

 private:
  UILayout* m_root = nullptr;                              // a child; retained as well
};

}  // namespace extension
}  // namespace stage2d
