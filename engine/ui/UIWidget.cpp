// [SECTION] layout parameters
// [SECTION] the touch root (dispatcher delegate of a root widget)
// [SECTION] widget: creation, size and position
// [SECTION] widget: flags and states
// [SECTION] widget: children and plain nodes
// [SECTION] widget: touches and hit testing
// [SECTION] widget: copies
#include "engine/ui/UIWidget.h"

#include <algorithm>

#include "engine/base/SGAffineTransform.h"
#include "engine/base/SGArray.h"
#include "engine/input/SGTouch.h"
#include "engine/input/SGTouchDelegate.h"
#include "engine/input/SGTouchDispatcher.h"
#include "engine/platform/Log.h"
#include "engine/scene/SGDirector.h"

namespace stage2d {
namespace extension {

// ---------------------------------------------------------------- [SECTION] layout parameters

UILayoutParameter* UILayoutParameter::createLinear(UILinearGravity gravity, const UIMargin& margin) {
  // The type given here later decides which of a widget's two slots setLayoutParameter fills.
  auto* p = new UILayoutParameter(LAYOUT_PARAMETER_LINEAR);
  p->gravity = gravity;
  p->margin = margin;
  p->autorelease();
  return p;
}

UILayoutParameter* UILayoutParameter::createRelative(UIRelativeAlign align, const UIMargin& margin,
                                                     const char* relativeName, const char* relativeToName) {
  auto* p = new UILayoutParameter(LAYOUT_PARAMETER_RELATIVE);
  p->align = align;
  p->margin = margin;
  // Null names become empty strings, because a std::string cannot be built from a null pointer.
  p->relativeName = relativeName ? relativeName : "";
  p->relativeToName = relativeToName ? relativeToName : "";
  p->autorelease();
  return p;
}

// ---------------------------------------------------------------- [SECTION] the touch root

namespace {

// Registered with the touch dispatcher for a root widget while it is on the
// stage. A new touch goes to the front-most widget under it that claims it; that
// widget (held) then gets the touch's moves and its end or cancel.
class UIWidgetTouchRoot : public SGObject, public SGTouchDelegate {
 public:
  explicit UIWidgetTouchRoot(UIWidget* root) : m_root(root) {}
  ~UIWidgetTouchRoot() override { releaseAll(); }
  void detach() {
    // The dispatcher may still hold this object after the widget is gone; with a null root it
    // refuses new touches.
    m_root = nullptr;
    releaseAll();
  }

  bool sgTouchBegan(SGTouch* touch, SGEvent*) override {
    if (!m_root) return false;
    UIWidget* target = UIWidget::findTouchTarget(m_root, touch->getLocation());
    if (!target) return false;
    // Retained before the call because a listener run by onTouchBegan may remove the widget. If
    // the touch is claimed, this reference passes to the claim and is released in finish or
    // releaseAll.
    target->retain();
    if (!target->onTouchBegan(touch)) {
      target->release();
      return false;
    }
    touch->retain();
    m_claims.push_back({touch, target});
    return true;
  }
  void sgTouchMoved(SGTouch* touch, SGEvent*) override {
    UIWidget* w = claimOf(touch);
    if (!w) return;
    w->retain();  // the listener may end the claim (its root destroyed) while the widget moves
    w->onTouchMoved(touch);
    w->release();
  }
  void sgTouchEnded(SGTouch* touch, SGEvent*) override { finish(touch, false); }
  void sgTouchCancelled(SGTouch* touch, SGEvent*) override { finish(touch, true); }

 private:
  struct Claim {
    SGTouch* touch;
    UIWidget* widget;
  };
  UIWidget* claimOf(SGTouch* touch) {
    for (auto& c : m_claims)
      if (c.touch == touch) return c.widget;
    return nullptr;
  }
  void finish(SGTouch* touch, bool cancelled) {
    for (size_t i = 0; i < m_claims.size(); ++i) {
      if (m_claims[i].touch != touch) continue;
      Claim c = m_claims[i];
      // The claim leaves the list before the callback, so a listener that destroys the root, and
      // with it the remaining claims, cannot release this one too. The local copy keeps both
      // references until the callback is done.
      m_claims.erase(m_claims.begin() + static_cast<long>(i));
      if (cancelled) c.widget->onTouchCancelled(touch);
      else c.widget->onTouchEnded(touch);
      c.widget->release();
      c.touch->release();
      return;
    }
  }
  void releaseAll() {
    std::vector<Claim> claims;
    // Works on a swapped-out list, since a release may destroy a widget and lead back into this
    // object.
    claims.swap(m_claims);
    for (auto& c : claims) {
      c.widget->release();
      c.touch->release();
    }
  }

  UIWidget* m_root;
  std::vector<Claim> m_claims;
};

}  // namespace

// ---------------------------------------------------------------- [SECTION] widget: creation, size and position

// Every change of the transform changes the tree's hit-test bounds.
UIWidget::UIWidget() { m_watchesTransform = true; }

void UIWidget::transformChanged() { invalidateHitBounds(); }

UIWidget* UIWidget::create() { return autoreleasedIfInit(new UIWidget()); }

bool UIWidget::init() {
  if (!SGNodeRGBA::init()) return false;
  setAnchorPoint(SGPoint(0.5f, 0.5f));
  setCascadeColorEnabled(true);
  setCascadeOpacityEnabled(true);
  setBright(true);
  return true;
}

UIWidget::~UIWidget() {
  if (m_touchRoot) {
    // Must precede the release: if the dispatcher still refers to the touch root, that object
    // lives on and would keep a pointer to this destroyed widget.
    static_cast<UIWidgetTouchRoot*>(m_touchRoot)->detach();
    m_touchRoot->release();
  }
  SG_SAFE_RELEASE(m_nodes);
  SG_SAFE_RELEASE(m_linearParameter);
  SG_SAFE_RELEASE(m_relativeParameter);
}

// The size a percent refers to: the parent widget's size, else the parent node's content size.
static bool parentSizeOf(const UIWidget* widget, UIWidget* parentWidget, SGSize* out) {
  SGNode* parent = widget->getParent();
  if (!parent) return false;
  if (parentWidget) *out = parentWidget->getSize();
  else *out = parent->getContentSize();
  return true;
}

// A parent without extent gives 0 instead of a division by zero.
static float ratio(float part, float whole) { return whole > 0 ? part / whole : 0.0f; }

void UIWidget::setSize(const SGSize& size) {
  // The given size is remembered even while the content decides m_size, so that
  // ignoreContentAdaptWithSize(false) can bring it back. In a parent 400 wide, a width of 100 also
  // records 0.25 as the percent.
  m_customSize = size;
  m_size = m_ignoreSize ? getContentRendererSize() : size;
  SGSize parentSize;
  if (parentSizeOf(this, parentWidget(), &parentSize))
    m_sizePercent = SGPoint(ratio(m_customSize.width, parentSize.width), ratio(m_customSize.height, parentSize.height));
  onSizeChanged();
}

void UIWidget::setSizePercent(const SGPoint& percent) {
  m_sizePercent = percent;
  SGSize parentSize;
  // Without a parent the percent is merely stored. When one is given through addChild, it takes
  // effect if the size type is SIZE_PERCENT; otherwise it is recomputed from the custom size.
  if (!parentSizeOf(this, parentWidget(), &parentSize)) return;
  m_customSize = SGSize(parentSize.width * percent.x, parentSize.height * percent.y);
  m_size = m_ignoreSize ? getContentRendererSize() : m_customSize;
  onSizeChanged();
}

void UIWidget::setPosition(const SGPoint& position) {
  SGSize parentSize;
  if (parentSizeOf(this, parentWidget(), &parentSize))
    m_positionPercent = SGPoint(ratio(position.x, parentSize.width), ratio(position.y, parentSize.height));
  SGNodeRGBA::setPosition(position);
}

void UIWidget::setPositionPercent(const SGPoint& percent) {
  m_positionPercent = percent;
  SGSize parentSize;
  if (parentSizeOf(this, parentWidget(), &parentSize))
    SGNodeRGBA::setPosition(SGPoint(parentSize.width * percent.x, parentSize.height * percent.y));
}

// Brings a widget in line with its parent's present size. The type says which value rules, and the
// other one is derived from it. When the parent grows from 400 to 600, a POSITION_PERCENT widget
// at 0.25 moves from x 100 to 150, while one placed absolutely at 100 stays and its percent drops
// to about 0.167.
void UIWidget::updateSizeAndPosition() {
  SGSize parentSize;
  if (!parentSizeOf(this, parentWidget(), &parentSize)) return;
  if (m_sizeType == SIZE_PERCENT) {
    m_customSize = SGSize(parentSize.width * m_sizePercent.x, parentSize.height * m_sizePercent.y);
    m_size = m_ignoreSize ? getContentRendererSize() : m_customSize;
    onSizeChanged();
  } else {
    m_sizePercent = SGPoint(ratio(m_customSize.width, parentSize.width), ratio(m_customSize.height, parentSize.height));
  }
  if (m_positionType == POSITION_PERCENT) {
    // Calls the base setter, because UIWidget::setPosition would recompute the percent, and under
    // a parent of zero size that would turn it into 0.
    SGNodeRGBA::setPosition(SGPoint(parentSize.width * m_positionPercent.x, parentSize.height * m_positionPercent.y));
  } else {
    m_positionPercent = SGPoint(ratio(m_position.x, parentSize.width), ratio(m_position.y, parentSize.height));
  }
}

void UIWidget::ignoreContentAdaptWithSize(bool ignore) {
  m_ignoreSize = ignore;
  m_size = ignore ? getContentRendererSize() : m_customSize;
  onSizeChanged();
}

// A widget that was never given a size takes its content's size, as one whose
// size follows its content does.
void UIWidget::updateContentSizeFromRenderer() {
  // A given size, nonzero in either dimension, stands as it is; onSizeChanged still runs so that
  // subclasses can place their changed renderer again.
  if (!m_ignoreSize && (m_customSize.width != 0 || m_customSize.height != 0)) {
    onSizeChanged();
    return;
  }
  // A nonzero content size stored here passes for a given size in the test above, so later content
  // changes leave it alone.
  if (!m_ignoreSize) m_customSize = getContentRendererSize();
  m_size = getContentRendererSize();
  onSizeChanged();
}

// The common end of size changes: passes the new m_size to the node, then asks the parent to lay
// out again and lets the children adapt. A child with SIZE_PERCENT comes through here in turn, so
// the change travels down the tree until it meets children of absolute size.
void UIWidget::onSizeChanged() {
  SGNodeRGBA::setContentSize(m_size);
  invalidateHitBounds();
  if (UIWidget* parent = parentWidget()) parent->requestDoLayout();
  for (UIWidget* child : getWidgetChildren()) child->updateSizeAndPosition();
}

SGPoint UIWidget::getWorldPosition() { return m_parent ? m_parent->convertToWorldSpace(m_position) : m_position; }
// The edges follow from position, anchor and unscaled size: x 100, anchor 0.5 and width 40 give
// left 80 and right 120.
float UIWidget::getLeftInParent() { return m_position.x - m_anchorPoint.x * m_size.width; }
float UIWidget::getBottomInParent() { return m_position.y - m_anchorPoint.y * m_size.height; }
float UIWidget::getRightInParent() { return getLeftInParent() + m_size.width; }
float UIWidget::getTopInParent() { return getBottomInParent() + m_size.height; }

// ---------------------------------------------------------------- [SECTION] widget: flags and states

void UIWidget::setEnabled(bool enabled) { m_enabled = enabled; }

void UIWidget::setBright(bool bright) {
  m_bright = bright;
  if (bright) {
    // Forgetting the style makes setBrightStyle see a change, so the normal look is applied even
    // when the style already was normal.
    m_brightStyle = BRIGHT_NONE;
    setBrightStyle(BRIGHT_NORMAL);
  } else {
    onPressStateChangedToDisabled();
  }
}

void UIWidget::setBrightStyle(BrightStyle style) {
  if (m_brightStyle == style) return;
  m_brightStyle = style;
  if (style == BRIGHT_NORMAL) onPressStateChangedToNormal();
  else if (style == BRIGHT_HIGHLIGHT) onPressStateChangedToPressed();
}

void UIWidget::setFocused(bool focused) {
  if (focused == m_focused) return;
  m_focused = focused;
  // Focus is tracked for a widget that is not bright too, as onTouchEnded needs it, but the look
  // stays the disabled one.
  if (m_bright) setBrightStyle(focused ? BRIGHT_HIGHLIGHT : BRIGHT_NORMAL);
  else onPressStateChangedToDisabled();
}

// ---------------------------------------------------------------- [SECTION] widget: children and plain nodes

namespace {
// The widget whose addChild is handing itself to the new child's setParent: the
// child then knows its parent is a widget, and tells it that it is one, without
// asking either's class at run time.
UIWidget* g_adopting = nullptr;
}  // namespace

// The base call reaches the child's setParent, which finds its parent in g_adopting and answers by
// filling m_adopted. Comparing m_adopted with the child then tells a widget from a plain node.
void UIWidget::addChild(SGNode* child, int zOrder, int tag) {
  m_adopted = nullptr;
  g_adopting = this;
  SGNodeRGBA::addChild(child, zOrder, tag);  // sets the parent before anything else can add a child
  // A plain node does not clear it in setParent, and a value left over could be taken up by a
  // later, unrelated setParent.
  g_adopting = nullptr;
  UIWidget* widget = child && m_adopted == child ? m_adopted : nullptr;
  // Code run while the child was being added may have moved it elsewhere already.
  if (!widget || widget->getParent() != this) return;
  m_widgetOrderDirty = true;
  invalidateHitBounds();
  // Percent values stored before there was a parent can be resolved now.
  widget->updateSizeAndPosition();
}

// Goes past UIWidget::addChild, so the renderer takes no part in the adoption, the percent layout
// or the hit bounds.
void UIWidget::addRenderer(SGNode* renderer, SGRGBAProtocol* rgba, int zOrder) {
  SGNodeRGBA::addChild(renderer, zOrder, -1);
  if (rgba) {
    // Gives a renderer that is added late the colour and opacity the widget already shows.
    rgba->updateDisplayedColor(getDisplayedColor());
    rgba->updateDisplayedOpacity(getDisplayedOpacity());
  }
}

// Children of one z-order draw in the order of the list (the sort keeps it).
void UIWidget::moveToFront(SGNode* child) {
  // Front means the start of the list: the child is drawn first, beneath its siblings of the same
  // z-order.
  const unsigned int at = m_children ? m_children->indexOfObject(child) : SG_INVALID_INDEX;
  if (at == SG_INVALID_INDEX || at == 0) return;
  // Inserted before the old entry is removed, so the array holds a reference throughout. The
  // insertion shifts the old entry by one: a child at 3 is then found at 0 and 4, and index 4
  // goes.
  m_children->insertObject(child, 0);
  m_children->removeObjectAtIndex(at + 1);
}

void UIWidget::removeChild(SGNode* child, bool cleanup) {
  // Done before the base call, after which the child may no longer exist.
  if (asWidget(child)) {
    m_widgetOrderDirty = true;
    invalidateHitBounds();
  }
  SGNodeRGBA::removeChild(child, cleanup);
}

void UIWidget::removeAllChildrenWithCleanup(bool cleanup) {
  // Copied, because removeChild marks the cached list for rebuilding. Renderers and nodes added
  // with addNode are not in it and stay.
  std::vector<UIWidget*> children = getWidgetChildren();
  for (UIWidget* child : children) removeChild(child, cleanup);
}

void UIWidget::reorderChild(SGNode* child, int zOrder) {
  SGNodeRGBA::reorderChild(child, zOrder);
  m_widgetOrderDirty = true;
}

// Rebuilds the cached list of widget children. Sorting first puts it in draw order, which
// findTarget relies on when it searches from the back; renderers and plain nodes are skipped.
void UIWidget::collectWidgetChildren() {
  SGNodeRGBA::sortAllChildren();
  m_widgetChildren.clear();
  if (m_children) {
    for (SGObject* o : *m_children)
      if (UIWidget* w = asWidget(o)) m_widgetChildren.push_back(w);
  }
  m_widgetOrderDirty = false;
}

UIWidget* UIWidget::getChildByName(const char* name) {
  if (!name) return nullptr;
  for (UIWidget* child : getWidgetChildren())
    if (child->getName() == name) return child;
  return nullptr;
}

UIWidget* UIWidget::getWidgetChildByTag(int tag) {
  for (UIWidget* child : getWidgetChildren())
    if (child->getTag() == tag) return child;
  return nullptr;
}

void UIWidget::addNode(SGNode* node) {
  // A node that already has a parent is refused. Accepted ones are also listed in m_nodes, which
  // lets removeAllNodes find them among the widget children and renderers.
  if (!node || node->getParent()) return;
  if (!m_nodes) {
    m_nodes = SGArray::create();
    m_nodes->retain();
  }
  m_nodes->addObject(node);
  SGNodeRGBA::addChild(node, node->getZOrder(), node->getTag());
}

void UIWidget::removeNode(SGNode* node) {
  if (!node || !m_nodes || !m_nodes->containsObject(node)) return;
  // Taken off the stage first, while m_nodes still holds a reference to it.
  SGNodeRGBA::removeChild(node, true);
  m_nodes->removeObject(node);
}

void UIWidget::removeNodeByTag(int tag) {
  if (!m_nodes) return;
  for (SGObject* o : *m_nodes) {
    auto* node = static_cast<SGNode*>(o);
    if (node->getTag() == tag) {
      removeNode(node);
      // Must stop here, since removeNode has changed the array being walked; of several nodes with
      // this tag, the first goes.
      return;
    }
  }
}

void UIWidget::removeAllNodes() {
  if (!m_nodes) return;
  while (m_nodes->count() > 0) removeNode(static_cast<SGNode*>(m_nodes->lastObject()));
}

void UIWidget::setLayoutParameter(UILayoutParameter* parameter) {
  if (!parameter) return;
  UILayoutParameter*& slot =
      parameter->getLayoutType() == LAYOUT_PARAMETER_LINEAR ? m_linearParameter : m_relativeParameter;
  // Retained before the old one is released, so setting the same parameter again does not destroy
  // it. The linear and the relative slot are separate, and a widget can hold one of each.
  parameter->retain();
  SG_SAFE_RELEASE(slot);
  slot = parameter;
}

UILayoutParameter* UIWidget::getLayoutParameter(LayoutParameterType type) const {
  if (type == LAYOUT_PARAMETER_LINEAR) return m_linearParameter;
  if (type == LAYOUT_PARAMETER_RELATIVE) return m_relativeParameter;
  return nullptr;
}

// ---------------------------------------------------------------- [SECTION] widget: touches and hit testing

void UIWidget::addTouchEventListener(SGObject* target, SEL_TouchEvent selector) {
  // There is one listener at a time; a null target or selector makes sendTouchEvent do nothing.
  m_touchTarget = target;
  m_touchSelector = selector;
}

void UIWidget::sendTouchEvent(TouchEventType type) {
  if (!m_touchTarget || !m_touchSelector) return;
  retain();  // the listener may remove this widget
  (m_touchTarget->*m_touchSelector)(this, type);
  release();
}

bool UIWidget::hitTestLocal(const SGPoint& p) const {
  return p.x >= 0 && p.y >= 0 && p.x <= m_size.width && p.y <= m_size.height;
}

bool UIWidget::hitTest(const SGPoint& worldPoint) { return hitTestLocal(convertToNodeSpace(worldPoint)); }

SGRect UIWidget::getTouchArea() const { return SGRect(0, 0, m_size.width, m_size.height); }

void UIWidget::invalidateHitBounds() {
  // Stops at the first widget whose bounds are already invalid. Computing a widget's bounds
  // computes its children's too, so above an invalid widget the bounds are invalid as well, and
  // repeated moves between two touches cost one step.
  for (UIWidget* w = this; w && w->m_hitBoundsValid; w = w->parentWidget()) w->m_hitBoundsValid = false;
}

// Unites the touch area with the children's boxes, brought into this widget's space. An own area
// of 100 by 100 and a child reaching from (80, 80) to (130, 120) give 130 by 120. Hidden and
// disabled children count too, which can just make the box larger; findTarget drops them later.
const SGRect& UIWidget::computeHitBounds() {
  SGRect r = getTouchArea();
  float x0 = r.getMinX(), y0 = r.getMinY(), x1 = r.getMaxX(), y1 = r.getMaxY();
  for (UIWidget* child : getWidgetChildren()) {
    const SGRect c = SGRectApplyAffineTransform(child->getHitBounds(), child->nodeToParentTransform());
    x0 = std::min(x0, c.getMinX());
    y0 = std::min(y0, c.getMinY());
    x1 = std::max(x1, c.getMaxX());
    y1 = std::max(y1, c.getMaxY());
  }
  m_hitBounds = SGRect(x0, y0, x1 - x0, y1 - y0);
  m_hitBoundsValid = true;
  return m_hitBounds;
}

// Walks up through plain nodes as well, so a clipping widget further up the tree still hides what
// lies outside it.
bool UIWidget::clippingParentAreaContainPoint(const SGPoint& worldPoint) {
  for (SGNode* p = m_parent; p; p = p->getParent()) {
    UIWidget* w = asWidget(p);
    if (w && w->isClippingEnabled() && !w->hitTest(worldPoint)) return false;
  }
  return true;
}

void UIWidget::checkChildInfo(int handleState, UIWidget* sender, const SGPoint& touchPoint) {
  // Passes the event upwards unchanged, with the touched widget as sender, so that an ancestor
  // which handles it learns of touches on its descendants.
  if (UIWidget* parent = parentWidget()) parent->checkChildInfo(handleState, sender, touchPoint);
}

bool UIWidget::onTouchBegan(SGTouch* touch) {
  m_touchStartPos = touch->getLocation();
  if (!(m_enabled && m_touchEnabled && isVisible() && hitTest(m_touchStartPos) &&
        clippingParentAreaContainPoint(m_touchStartPos)))
    return false;
  // The look changes first, then the ancestors are told, and the listener runs last, when it may
  // freely change the tree.
  setFocused(true);
  checkChildInfo(TOUCH_EVENT_BEGAN, this, m_touchStartPos);
  sendTouchEvent(TOUCH_EVENT_BEGAN);
  return true;
}

void UIWidget::onTouchMoved(SGTouch* touch) {
  m_touchMovePos = touch->getLocation();
  // Sliding off the widget drops the focus and sliding back regains it, so m_focused holds the
  // result of the latest move when the touch ends.
  setFocused(hitTest(m_touchMovePos));
  checkChildInfo(TOUCH_EVENT_MOVED, this, m_touchMovePos);
  sendTouchEvent(TOUCH_EVENT_MOVED);
}

// A touch that ends on the widget is a release; one that ends elsewhere cancels.
void UIWidget::onTouchEnded(SGTouch* touch) {
  m_touchEndPos = touch->getLocation();
  // Saved before the focus is cleared. It reflects the last began or moved event; the end location
  // itself is recorded but not hit tested.
  const bool inside = m_focused;
  setFocused(false);
  checkChildInfo(TOUCH_EVENT_ENDED, this, m_touchEndPos);
  sendTouchEvent(inside ? TOUCH_EVENT_ENDED : TOUCH_EVENT_CANCELED);
}

void UIWidget::onTouchCancelled(SGTouch* touch) {
  m_touchEndPos = touch->getLocation();
  setFocused(false);
  checkChildInfo(TOUCH_EVENT_CANCELED, this, m_touchEndPos);
  sendTouchEvent(TOUCH_EVENT_CANCELED);
}

// `parentPoint` is in the space of the widget's parent; each level turns it into
// its own space with its cached inverse transform, so one search costs one
// affine step per widget visited.
UIWidget* UIWidget::findTarget(UIWidget* widget, const SGPoint& parentPoint) {
  // Rules out the whole subtree, so children of a hidden or disabled widget get no touches.
  if (!widget->m_visible || !widget->m_enabled) return nullptr;
  const SGPoint local = SGPointApplyAffineTransform(parentPoint, widget->parentToNodeTransform());
  // Skips a subtree in one test when the point lies outside the box that covers it and its
  // descendants.
  if (!widget->getHitBounds().containsPoint(local)) return nullptr;
  const bool inside = widget->hitTestLocal(local);
  // Being outside the widget ends the search just when it clips; otherwise a child may stick out
  // of it and still be hit.
  if (!inside && widget->isClippingEnabled()) return nullptr;
  const std::vector<UIWidget*>& children = widget->getWidgetChildren();
  // Goes backwards through the draw order, so the child drawn last, on top, is asked first.
  for (size_t i = children.size(); i-- > 0;) {
    if (UIWidget* hit = findTarget(children[i], local)) return hit;
  }
  // A widget that is not touch enabled yields null, and the search goes on with the siblings drawn
  // beneath it.
  return inside && widget->m_touchEnabled ? widget : nullptr;
}

UIWidget* UIWidget::findTouchTarget(UIWidget* root, const SGPoint& worldPoint) {
  if (!root) return nullptr;
  // findTarget checks visibility from the root widget down, so the nodes above it are checked
  // here.
  for (SGNode* p = root->getParent(); p; p = p->getParent())
    if (!p->isVisible()) return nullptr;
  SGNode* parent = root->getParent();
  return findTarget(root, parent ? parent->convertToNodeSpace(worldPoint) : worldPoint);
}

// True for the topmost widget of a tree, unless a UITouchHost stands above it; such a widget does
// not register itself with the dispatcher in onEnter.
bool UIWidget::isInputRoot() const {
  if (parentWidget()) return false;
  for (SGNode* p = m_parent; p; p = p->getParent())
    if (dynamic_cast<UITouchHost*>(p)) return false;
  return true;
}

SGTouchDelegate* UIWidget::getTouchRouter() {
  if (!m_touchRoot) m_touchRoot = new UIWidgetTouchRoot(this);
  return static_cast<UIWidgetTouchRoot*>(m_touchRoot);
}

void UIWidget::setParent(SGNode* parent) {
  SGNodeRGBA::setParent(parent);
  m_parentSeen = parent;
  if (parent && parent == g_adopting) {
    m_parentWidget = g_adopting;
    g_adopting->m_adopted = this;
    // Cleared as soon as it is taken, so an addChild that starts from here on does not meet a
    // stale value.
    g_adopting = nullptr;
  } else {
    // Reached on removal, with a null parent, and for children added past UIWidget::addChild, such
    // as those of addNode.
    m_parentWidget = asWidget(parent);
  }
}

void UIWidget::onEnter() {
  SGNodeRGBA::onEnter();
  // Widgets further down are found through the root's search, so one delegate serves the whole
  // tree.
  if (!isInputRoot()) return;
  if (!m_touchRoot) m_touchRoot = new UIWidgetTouchRoot(this);
  SGDirector::getInstance()->getTouchDispatcher()->addTargetedDelegate(
      static_cast<UIWidgetTouchRoot*>(m_touchRoot), 0, true);
}

void UIWidget::onExit() {
  if (m_touchRoot) SGDirector::getInstance()->getTouchDispatcher()->removeDelegate(
      static_cast<UIWidgetTouchRoot*>(m_touchRoot));
  SGNodeRGBA::onExit();
}

// ---------------------------------------------------------------- [SECTION] widget: copies

UIWidget* UIWidget::clone() {
  UIWidget* copy = createCloneInstance();
  if (!copy) return nullptr;
  copy->copyProperties(this);
  // Comes after the properties, so that children sized in percent resolve against the copy's final
  // size. Plain nodes from addNode and the touch listener are not copied.
  copy->copyClonedWidgetChildren(this);
  return copy;
}

void UIWidget::copyClonedWidgetChildren(UIWidget* model) {
  for (UIWidget* child : model->getWidgetChildren()) {
    if (UIWidget* c = child->clone()) addChild(c);
  }
}

void UIWidget::copyProperties(UIWidget* model) {
  setEnabled(model->isEnabled());
  setVisible(model->isVisible());
  setBright(model->isBright());
  setTouchEnabled(model->isTouchEnabled());
  setTag(model->getTag());
  setName(model->getName().c_str());
  setSizeType(model->getSizeType());
  setPositionType(model->getPositionType());
  // Written directly, as the percent setters would also recompute sizes and positions. For the
  // same reason the position below goes through the base class, which leaves the copied percent
  // alone.
  m_sizePercent = model->m_sizePercent;
  m_positionPercent = model->m_positionPercent;
  m_ignoreSize = model->m_ignoreSize;
  setAnchorPoint(model->getAnchorPoint());
  SGNodeRGBA::setPosition(model->getPosition());
  setScaleX(model->getScaleX());
  setScaleY(model->getScaleY());
  setRotationX(model->getRotationX());
  setRotationY(model->getRotationY());
  setZOrder(model->getZOrder());
  setColor(model->getColor());
  setOpacity(model->getOpacity());
  setCascadeColorEnabled(model->isCascadeColorEnabled());
  setCascadeOpacityEnabled(model->isCascadeOpacityEnabled());
  // The parameter object is shared with the model, not duplicated, so a later change to it shows
  // in both; a null one is ignored.
  setLayoutParameter(model->m_linearParameter);
  setLayoutParameter(model->m_relativeParameter);
  copySpecialProperties(model);
  setFlipX(model->isFlipX());
  setFlipY(model->isFlipY());
  // Comes after copySpecialProperties, because a widget that follows its content takes m_size from
  // the renderer, which has the model's content by then.
  setSize(model->m_customSize);
}

}  // namespace extension
}  // namespace stage2d
