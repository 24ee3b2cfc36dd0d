// The widget toolkit's base: a node with a size and position that may follow
// its parent's size (absolute or percent), brightness and press states, touch
// handling with one touch listener, layout parameters for the layout
// containers, plain engine nodes beside the child widgets, and cloning.
//
// Touches reach widgets through their tree's root: a widget whose parent is not
// a widget (and that has no UITouchHost above it) registers with the director's
// touch dispatcher while it is on the stage, finds the front-most widget under a
// new touch (UIWidget::findTouchTarget) and hands it that touch's began, moved,
// ended and cancelled callbacks.
#pragma once

#include <string>
#include <type_traits>
#include <vector>

#include "engine/base/SGTypes.h"
#include "engine/scene/SGNode.h"

namespace stage2d {

class SGTouch;
class SGTouchDelegate;

namespace extension {

enum BrightStyle : int { BRIGHT_NONE = -1, BRIGHT_NORMAL = 0, BRIGHT_HIGHLIGHT = 1 };
enum WidgetType : int { WidgetTypeWidget = 0, WidgetTypeContainer = 1 };
enum TextureResType : int { UI_TEX_TYPE_LOCAL = 0, UI_TEX_TYPE_PLIST = 1 };
enum TouchEventType : int { TOUCH_EVENT_BEGAN = 0, TOUCH_EVENT_MOVED = 1, TOUCH_EVENT_ENDED = 2, TOUCH_EVENT_CANCELED = 3 };
enum SizeType : int { SIZE_ABSOLUTE = 0, SIZE_PERCENT = 1 };
enum PositionType : int { POSITION_ABSOLUTE = 0, POSITION_PERCENT = 1 };

class UIWidget;
typedef void (SGObject::*SEL_TouchEvent)(SGObject* sender, TouchEventType type);
#define toucheventselector(_SELECTOR) static_cast<stage2d::extension::SEL_TouchEvent>(&_SELECTOR)

// ---------------------------------------------------------------- layout parameters
struct UIMargin {
  float left = 0, top = 0, right = 0, bottom = 0;
  UIMargin() = default;
  UIMargin(float l, float t, float r, float b) : left(l), top(t), right(r), bottom(b) {}
};

enum LayoutParameterType : int { LAYOUT_PARAMETER_NONE = 0, LAYOUT_PARAMETER_LINEAR = 1, LAYOUT_PARAMETER_RELATIVE = 2 };

enum UILinearGravity : int {
  LINEAR_GRAVITY_NONE = 0,
  LINEAR_GRAVITY_LEFT,
  LINEAR_GRAVITY_TOP,
  LINEAR_GRAVITY_RIGHT,
  LINEAR_GRAVITY_BOTTOM,
  LINEAR_GRAVITY_CENTER_VERTICAL,
  LINEAR_GRAVITY_CENTER_HORIZONTAL,
};

enum UIRelativeAlign : int {
  RELATIVE_ALIGN_NONE = 0,
  RELATIVE_ALIGN_PARENT_TOP_LEFT,
  RELATIVE_ALIGN_PARENT_TOP_CENTER_HORIZONTAL,
  RELATIVE_ALIGN_PARENT_TOP_RIGHT,
  RELATIVE_ALIGN_PARENT_LEFT_CENTER_VERTICAL,
  RELATIVE_CENTER_IN_PARENT,
  RELATIVE_ALIGN_PARENT_RIGHT_CENTER_VERTICAL,
  RELATIVE_ALIGN_PARENT_LEFT_BOTTOM,
  RELATIVE_ALIGN_PARENT_BOTTOM_CENTER_HORIZONTAL,
  RELATIVE_ALIGN_PARENT_RIGHT_BOTTOM,
  RELATIVE_LOCATION_ABOVE_LEFTALIGN,
  RELATIVE_LOCATION_ABOVE_CENTER,
  RELATIVE_LOCATION_ABOVE_RIGHTALIGN,
  RELATIVE_LOCATION_LEFT_OF_TOPALIGN,
  RELATIVE_LOCATION_LEFT_OF_CENTER,
  RELATIVE_LOCATION_LEFT_OF_BOTTOMALIGN,
  RELATIVE_LOCATION_RIGHT_OF_TOPALIGN,
  RELATIVE_LOCATION_RIGHT_OF_CENTER,
  RELATIVE_LOCATION_RIGHT_OF_BOTTOMALIGN,
  RELATIVE_LOCATION_BELOW_LEFTALIGN,
  RELATIVE_LOCATION_BELOW_CENTER,
  RELATIVE_LOCATION_BELOW_RIGHTALIGN,
};

// How a child sits in a linear or relative layout. A widget keeps one of each kind.
class UILayoutParameter : public SGObject {
 public:
  static UILayoutParameter* createLinear(UILinearGravity gravity, const UIMargin& margin = UIMargin());
  static UILayoutParameter* createRelative(UIRelativeAlign align, const UIMargin& margin = UIMargin(),
                                           const char* relativeName = "", const char* relativeToName = "");
  LayoutParameterType getLayoutType() const { return m_type; }
  UIMargin margin;
  UILinearGravity gravity = LINEAR_GRAVITY_NONE;   // linear
  UIRelativeAlign align = RELATIVE_ALIGN_NONE;     // relative
  std::string relativeName;                        // this child's name among its siblings (relative)
  std::string relativeToName;                      // the sibling the LOCATION_ aligns refer to

 private:
  explicit UILayoutParameter(LayoutParameterType type) : m_type(type) {}
  LayoutParameterType m_type;
};

// A node above widget roots that delivers their touches itself: roots below it do
// not register with the touch dispatcher.
class UITouchHost {
 public:
  virtual ~UITouchHost() = default;
};

class UIWidget : public SGNodeRGBA {
 public:
  static UIWidget* create();
  bool init() override;
  ~UIWidget() override;
  virtual std::string getDescription() const { return "Widget"; }
  std::string description() const override { return getDescription(); }
  WidgetType getWidgetType() const { return m_widgetType; }

  // ---------------------------------------------------------------- size and position
  virtual void setSize(const SGSize& size);                 // the widget's size (= content size)
  const SGSize& getSize() const { return m_size; }
  void setContentSize(const SGSize& size) override { setSize(size); }
  void setSizePercent(const SGPoint& percent);              // of the parent's size, 0..1 per axis
  const SGPoint& getSizePercent() const { return m_sizePercent; }
  void setSizeType(SizeType type) { m_sizeType = type; }
  SizeType getSizeType() const { return m_sizeType; }
  void setPosition(const SGPoint& position) override;       // absolute: the percent follows
  using SGNode::setPosition;
  void setPositionPercent(const SGPoint& percent);          // of the parent's size, 0..1 per axis
  const SGPoint& getPositionPercent() const { return m_positionPercent; }
  void setPositionType(PositionType type) { m_positionType = type; }
  PositionType getPositionType() const { return m_positionType; }
  virtual void ignoreContentAdaptWithSize(bool ignore);     // true: the size follows the content
  bool isIgnoreContentAdaptWithSize() const { return m_ignoreSize; }
  void updateSizeAndPosition();                             // percent size and position from the parent
  SGPoint getWorldPosition();
  float getLeftInParent();                                  // edges in the parent's space
  float getBottomInParent();
  float getRightInParent();
  float getTopInParent();

  // ---------------------------------------------------------------- flags and states
  virtual void setEnabled(bool enabled);                    // a disabled widget takes no touches
  bool isEnabled() const { return m_enabled; }
  virtual void setTouchEnabled(bool enabled) { m_touchEnabled = enabled; }
  bool isTouchEnabled() const { return m_touchEnabled; }
  void setBright(bool bright);                              // false: the disabled look
  bool isBright() const { return m_bright; }
  void setBrightStyle(BrightStyle style);                   // normal or highlighted (pressed) look
  BrightStyle getBrightStyle() const { return m_brightStyle; }
  void setFocused(bool focused);                            // pressed look while a touch holds it
  bool isFocused() const { return m_focused; }
  virtual void setFlipX(bool flip) { m_flipX = flip; }
  virtual bool isFlipX() const { return m_flipX; }
  virtual void setFlipY(bool flip) { m_flipY = flip; }
  virtual bool isFlipY() const { return m_flipY; }
  void setName(const char* name) { m_name = name ? name : ""; }
  const std::string& getName() const { return m_name; }

  // ---------------------------------------------------------------- child widgets and plain nodes
  void addChild(SGNode* child) override { addChild(child, child ? child->getZOrder() : 0); }
  void addChild(SGNode* child, int zOrder) override { addChild(child, zOrder, child ? child->getTag() : -1); }
  void addChild(SGNode* child, int zOrder, int tag) override;
  void removeChild(SGNode* child, bool cleanup = true) override;
  void removeAllChildrenWithCleanup(bool cleanup) override;  // child widgets only; renderers stay
  void reorderChild(SGNode* child, int zOrder) override;
  const std::vector<UIWidget*>& getWidgetChildren() {       // in drawing order (back to front)
    if (m_widgetOrderDirty) collectWidgetChildren();
    return m_widgetChildren;
  }
  UIWidget* getChildByName(const char* name);               // a direct child widget
  UIWidget* getWidgetChildByTag(int tag);
  void addNode(SGNode* node);                               // a plain node, drawn with the widget
  void removeNode(SGNode* node);
  void removeNodeByTag(int tag);
  void removeAllNodes();
  SGArray* getNodes() const { return m_nodes; }
  void setLayoutParameter(UILayoutParameter* parameter);    // retained, one per kind
  UILayoutParameter* getLayoutParameter(LayoutParameterType type) const;

  // ---------------------------------------------------------------- touches
  void addTouchEventListener(SGObject* target, SEL_TouchEvent selector);  // replaces the previous one
  SGObject* getTouchEventTarget() const { return m_touchTarget; }
  virtual bool hitTest(const SGPoint& worldPoint);          // inside the widget's rectangle
  virtual bool hitTestLocal(const SGPoint& localPoint) const;  // inside, in the widget's own space
  virtual SGRect getTouchArea() const;                      // what hitTestLocal can hit, in its own space
  // The rectangle, in the widget's own space, that holds the touch areas of the
  // widget and of every widget below it. Kept until a widget of the subtree moves,
  // turns, scales, resizes, or gains or loses a child (through the setters above);
  // findTouchTarget passes over a subtree whose bounds miss the point.
  const SGRect& getHitBounds() { return m_hitBoundsValid ? m_hitBounds : computeHitBounds(); }
  bool clippingParentAreaContainPoint(const SGPoint& worldPoint);
  virtual void checkChildInfo(int handleState, UIWidget* sender, const SGPoint& touchPoint);  // to the parent
  virtual bool onTouchBegan(SGTouch* touch);                // claims the touch when it hits the widget
  virtual void onTouchMoved(SGTouch* touch);
  virtual void onTouchEnded(SGTouch* touch);
  virtual void onTouchCancelled(SGTouch* touch);
  const SGPoint& getTouchStartPos() const { return m_touchStartPos; }
  const SGPoint& getTouchMovePos() const { return m_touchMovePos; }
  const SGPoint& getTouchEndPos() const { return m_touchEndPos; }
  // The front-most enabled, touch-enabled widget of `root`'s tree under the world
  // point; invisible or disabled widgets and the parts of a tree outside a
  // clipping layout's area are passed over. Null when none.
  static UIWidget* findTouchTarget(UIWidget* root, const SGPoint& worldPoint);
  // The touch routing of this widget's tree as a targeted touch delegate, for a
  // UITouchHost that hands the touches it receives to the tree itself.
  SGTouchDelegate* getTouchRouter();

  // ---------------------------------------------------------------- copies
  UIWidget* clone();                                        // a new widget (autoreleased) with the same look and children

  // ---------------------------------------------------------------- node
  void onEnter() override;
  void onExit() override;
  void setParent(SGNode* parent) override;
  virtual bool isClippingEnabled() const { return false; }
  virtual void requestDoLayout() {}                         // containers arrange their children again

 protected:
  UIWidget();
  virtual UIWidget* createCloneInstance() { return UIWidget::create(); }
  virtual void copySpecialProperties(UIWidget* model) {}
  virtual void copyClonedWidgetChildren(UIWidget* model);
  void copyProperties(UIWidget* model);
  virtual void onSizeChanged();                             // renderers and children follow
  virtual const SGSize& getContentRendererSize() const { return m_size; }  // the content's own size
  void updateContentSizeFromRenderer();                     // when the size follows the content
  virtual void onPressStateChangedToNormal() {}
  virtual void onPressStateChangedToPressed() {}
  virtual void onPressStateChangedToDisabled() {}
  // A drawing child that is not a widget, shown in the widget's colour and opacity.
  template <class Renderer>
  void addRenderer(Renderer* renderer, int zOrder) {
    if constexpr (std::is_base_of_v<SGRGBAProtocol, Renderer>) addRenderer(renderer, static_cast<SGRGBAProtocol*>(renderer), zOrder);
    else addRenderer(renderer, dynamic_cast<SGRGBAProtocol*>(renderer), zOrder);
  }
  void addRenderer(SGNode* renderer, SGRGBAProtocol* rgba, int zOrder);
  // A renderer a widget makes only once it is needed, after its init: it goes
  // before the children and nodes added since, where it would be had init made it.
  template <class Renderer>
  void addLateRenderer(Renderer* renderer, int zOrder) {
    addRenderer(renderer, zOrder);
    moveToFront(renderer);
  }
  void moveToFront(SGNode* child);
  void sendTouchEvent(TouchEventType type);
  void invalidateHitBounds();                               // this widget's and its ancestors' bounds
  void transformChanged() override;                         // the hit-test bounds change with it
  virtual bool isInputRoot() const;
  // The parent as a widget, or null; found once for each parent it is given.
  UIWidget* parentWidget() const;

  SGSize m_size, m_customSize;
  SGPoint m_sizePercent, m_positionPercent;
  SizeType m_sizeType = SIZE_ABSOLUTE;
  PositionType m_positionType = POSITION_ABSOLUTE;
  bool m_ignoreSize = false;
  bool m_enabled = true, m_touchEnabled = false, m_bright = true, m_focused = false;
  bool m_flipX = false, m_flipY = false;
  BrightStyle m_brightStyle = BRIGHT_NONE;
  WidgetType m_widgetType = WidgetTypeWidget;
  std::string m_name;
  SGPoint m_touchStartPos, m_touchMovePos, m_touchEndPos;
  SGObject* m_touchTarget = nullptr;                        // not retained: the listener's owner keeps it
  SEL_TouchEvent m_touchSelector = nullptr;
  SGArray* m_nodes = nullptr;
  UILayoutParameter* m_linearParameter = nullptr;
  UILayoutParameter* m_relativeParameter = nullptr;
  std::vector<UIWidget*> m_widgetChildren;                  // drawing order; rebuilt when dirty
  bool m_widgetOrderDirty = false;
  SGObject* m_touchRoot = nullptr;                          // the dispatcher delegate of a root widget
  // Hit-test bounds: valid only while the bounds of every widget below are, so an
  // invalidation climbs only up to the first ancestor already invalid.
  SGRect m_hitBounds;
  bool m_hitBoundsValid = false;
  // The parent setParent was last given and what it is as a widget. A parent
  // that goes away sets the pointer to null itself, without setParent: a parent
  // that is not the one seen is looked up again.
  SGNode* m_parentSeen = nullptr;
  UIWidget* m_parentWidget = nullptr;
  UIWidget* m_adopted = nullptr;                            // the widget child addChild gave this parent to

 private:
  void collectWidgetChildren();
  const SGRect& computeHitBounds();
  static UIWidget* findTarget(UIWidget* widget, const SGPoint& parentPoint);
};

// `object` initialised and autoreleased; null (the object deleted) when init fails.
template <class T>
T* autoreleasedIfInit(T* object) {
  if (!object->init()) {
    delete object;
    return nullptr;
  }
  object->autorelease();
  return object;
}

// The widget as a UIWidget, or null.
inline UIWidget* asWidget(SGObject* object) { return dynamic_cast<UIWidget*>(object); }

inline UIWidget* UIWidget::parentWidget() const {
  return m_parent == m_parentSeen ? m_parentWidget : asWidget(m_parent);
}

}  // namespace extension
}  // namespace stage2d
