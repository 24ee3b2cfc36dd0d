/*
 * Joins a window-sized root layout to the layer's touch callbacks and the widget searches. The
 * layer does no hit testing itself: each touch goes to the root's touch router, whose answer to
 * the began call is the layer's own.
 */
#include "engine/ui/UILayer.h"

#include "engine/input/SGTouchDelegate.h"
#include "engine/scene/SGDirector.h"
#include "engine/ui/UIHelper.h"
#include "engine/ui/UIScrollView.h"

namespace stage2d {
namespace extension {

UILayer* UILayer::create() { return autoreleasedIfInit(new UILayer()); }

bool UILayer::init() {
  if (!SGLayer::init()) return false;
  m_root = UILayout::create();
  // Held besides the reference the parent takes, so m_root stays valid until the destructor even
  // if the root is removed from the layer.
  m_root->retain();
  m_root->setSize(SGDirector::getInstance()->getWinSize());
  addChild(m_root);
  setTouchMode(kSGTouchesOneByOne);
  setTouchEnabled(true);
  return true;
}

UILayer::~UILayer() { SG_SAFE_RELEASE(m_root); }

bool UILayer::addWidget(UIWidget* widget) {
  // Adding a widget that already holds the root would close a loop in the tree.
  if (!widget || widget->getParent() || isSelfOrAncestor(widget, m_root)) return false;
  m_root->addChild(widget);
  // addChild() reports nothing, so the parent shows whether the widget was taken.
  return widget->getParent() == m_root;
}

void UILayer::removeWidget(UIWidget* widget) {
  if (widget && widget->getParent() == m_root) m_root->removeChild(widget, true);
}

UIWidget* UILayer::getWidgetByTag(int tag) { return UIHelper::seekWidgetByTag(m_root, tag); }
UIWidget* UILayer::getWidgetByName(const char* name) { return UIHelper::seekWidgetByName(m_root, name); }
void UILayer::clear() { m_root->removeAllChildrenWithCleanup(true); }

bool UILayer::sgTouchBegan(SGTouch* touch, SGEvent* event) {
  return m_root->getTouchRouter()->sgTouchBegan(touch, event);
}
void UILayer::sgTouchMoved(SGTouch* touch, SGEvent* event) { m_root->getTouchRouter()->sgTouchMoved(touch, event); }
void UILayer::sgTouchEnded(SGTouch* touch, SGEvent* event) { m_root->getTouchRouter()->sgTouchEnded(touch, event); }
void UILayer::sgTouchCancelled(SGTouch* touch, SGEvent* event) {
  m_root->getTouchRouter()->sgTouchCancelled(touch, event);
}

}  // namespace extension
}  // namespace stage2d
