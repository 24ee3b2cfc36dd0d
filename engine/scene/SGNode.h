// The scene-graph node and the small protocols other nodes mix in.
//
// A node has a transform (position, rotation, scale, skew, anchor point), a
// content size, children ordered by z-order and then by order of arrival, a tag,
// user data, a retained user object, and runs actions and schedules through the
// director's action manager and scheduler. A node is "running" between its
// onEnter and onExit: only running nodes have their schedules and actions live.
#pragma once

#include <cstdint>
#include <string>

#include "engine/base/SGAffineTransform.h"
#include "engine/base/SGArray.h"
#include "engine/base/SGObject.h"
#include "engine/base/SGSelectors.h"
#include "engine/base/SGTypes.h"

namespace stage2d {

class SGAction;
class SGActionManager;
class SGScheduler;
class SGTexture2D;
class SGTouch;
class SGGLProgram;

constexpr int kSGNodeTagInvalid = -1;

class SGNode : public SGObject {
 public:
  static SGNode* create();
  virtual bool init();
  ~SGNode() override;
  virtual std::string description() const;     // "<SGNode | Tag = 3>"

  // ---------------------------------------------------------------- transform attributes
  // The setters that actions call every frame are defined here, so that an
  // action's step can have them compiled in behind a check that the node's
  // class keeps them (a node that keeps state made from its transform hears of
  // every change through transformChanged() instead of overriding them).
  virtual void setPosition(const SGPoint& position) {
    m_position = position;
    markTransformDirty();
  }
  virtual const SGPoint& getPosition() const { return m_position; }
  void setPosition(float x, float y) { setPosition(SGPoint(x, y)); }
  void setPositionX(float x) { setPosition(SGPoint(x, m_position.y)); }
  void setPositionY(float y) { setPosition(SGPoint(m_position.x, y)); }
  float getPositionX() const { return m_position.x; }
  float getPositionY() const { return m_position.y; }
  virtual void setRotation(float degrees);      // both axes, clockwise
  virtual float getRotation() const;            // rotation X (logged when X and Y differ)
  virtual void setRotationX(float degrees) {
    m_rotationX = degrees;
    markTransformDirty();
  }
  virtual float getRotationX() const { return m_rotationX; }
  virtual void setRotationY(float degrees) {
    m_rotationY = degrees;
    markTransformDirty();
  }
  virtual float getRotationY() const { return m_rotationY; }
  virtual void setScale(float scale);           // both axes
  virtual float getScale() const;               // scale X (logged when X and Y differ)
  virtual void setScaleX(float scale) {
    m_scaleX = scale;
    markTransformDirty();
  }
  virtual float getScaleX() const { return m_scaleX; }
  virtual void setScaleY(float scale) {
    m_scaleY = scale;
    markTransformDirty();
  }
  virtual float getScaleY() const { return m_scaleY; }
  virtual void setSkewX(float degrees) {
    m_skewX = degrees;
    markTransformDirty();
  }
  virtual float getSkewX() const { return m_skewX; }
  virtual void setSkewY(float degrees) {
    m_skewY = degrees;
    markTransformDirty();
  }
  virtual float getSkewY() const { return m_skewY; }
  virtual void setAnchorPoint(const SGPoint& anchor);   // normalised: (0,0) bottom left, (1,1) top right
  virtual const SGPoint& getAnchorPoint() const { return m_anchorPoint; }
  virtual const SGPoint& getAnchorPointInPoints() const { return m_anchorPointInPoints; }
  virtual void ignoreAnchorPointForPosition(bool ignore);  // position names the bottom-left corner
  virtual bool isIgnoreAnchorPointForPosition() const { return m_ignoreAnchorPointForPosition; }
  virtual void setContentSize(const SGSize& size);
  virtual const SGSize& getContentSize() const { return m_contentSize; }
  virtual void setVertexZ(float z) { m_vertexZ = z; }
  virtual float getVertexZ() const { return m_vertexZ; }
  virtual void setAdditionalTransform(const SGAffineTransform& transform);  // applied after the node's own

  // ---------------------------------------------------------------- other attributes
  virtual void setVisible(bool visible) { m_visible = visible; }
  virtual bool isVisible() const { return m_visible; }
  virtual void setZOrder(int z);                // also reorders the node in its parent
  virtual int getZOrder() const { return m_zOrder; }
  void setTag(int tag) { m_tag = tag; }
  int getTag() const { return m_tag; }
  void setUserData(void* data) { m_userData = data; }   // not owned
  void* getUserData() const { return m_userData; }
  void setUserObject(SGObject* object);                 // retained
  SGObject* getUserObject() const { return m_userObject; }
  void setShaderProgram(SGGLProgram* program);          // retained
  SGGLProgram* getShaderProgram() const { return m_shaderProgram; }
  void setGLServerState(unsigned int state) { m_glServerState = state; }
  unsigned int getGLServerState() const { return m_glServerState; }
  void setOrderOfArrival(unsigned int order) { m_orderOfArrival = order; }
  unsigned int getOrderOfArrival() const { return m_orderOfArrival; }
  bool isRunning() const { return m_running; }
  bool isReorderChildDirty() const { return m_reorderChildDirty; }   // children wait for a re-sort

  // ---------------------------------------------------------------- the tree
  virtual void addChild(SGNode* child);                 // with the child's own z-order and tag
  virtual void addChild(SGNode* child, int zOrder);
  virtual void addChild(SGNode* child, int zOrder, int tag);  // a child with a parent already is refused
  virtual void removeChild(SGNode* child, bool cleanup = true);
  virtual void removeChildByTag(int tag, bool cleanup = true);
  virtual void removeAllChildren() { removeAllChildrenWithCleanup(true); }
  virtual void removeAllChildrenWithCleanup(bool cleanup);
  virtual void removeFromParent() { removeFromParentAndCleanup(true); }
  virtual void removeFromParentAndCleanup(bool cleanup);
  virtual void reorderChild(SGNode* child, int zOrder);
  virtual void sortAllChildren();                       // z-order, then order of arrival
  SGArray* getChildren() const { return m_children; }   // null until the first child
  unsigned int getChildrenCount() const { return m_children ? m_children->count() : 0; }
  SGNode* getChildByTag(int tag) const;                 // the first child with the tag, or null
  virtual void setParent(SGNode* parent) { m_parent = parent; }  // the pointer only
  SGNode* getParent() const { return m_parent; }

  // ---------------------------------------------------------------- life on the stage
  virtual void onEnter();                       // running from here on, then the children enter
  virtual void onEnterTransitionDidFinish();
  virtual void onExit();
  virtual void onExitTransitionDidStart();
  virtual void cleanup();                       // stops actions and schedules, recursively

  // ---------------------------------------------------------------- drawing
  virtual void draw() {}                        // the node's own drawing, in its own space
  virtual void visit();                         // push, transform, children below 0, draw, the rest, pop
  void transform();                             // multiplies the model-view by the node's transform
  void transformAncestors();
  virtual void updateTransform();               // batch nodes: recompute quads; default recurses

  // ---------------------------------------------------------------- transforms and spaces
  virtual SGAffineTransform nodeToParentTransform();
  virtual SGAffineTransform parentToNodeTransform();
  virtual SGAffineTransform nodeToWorldTransform();
  virtual SGAffineTransform worldToNodeTransform();
  SGPoint convertToNodeSpace(const SGPoint& worldPoint);
  SGPoint convertToWorldSpace(const SGPoint& nodePoint);
  SGPoint convertToNodeSpaceAR(const SGPoint& worldPoint);  // relative to the anchor point
  SGPoint convertToWorldSpaceAR(const SGPoint& nodePoint);
  SGPoint convertTouchToNodeSpace(SGTouch* touch);
  SGPoint convertTouchToNodeSpaceAR(SGTouch* touch);
  SGRect boundingBox();                         // content rectangle in the parent's space

  // ---------------------------------------------------------------- actions
  void setActionManager(SGActionManager* manager);  // retained; the director's by default
  SGActionManager* getActionManager() const { return m_actionManager; }
  SGAction* runAction(SGAction* action);        // returns the action; null is refused
  void stopAllActions();
  void stopAction(SGAction* action);
  void stopActionByTag(int tag);
  SGAction* getActionByTag(int tag);
  unsigned int numberOfRunningActions();

  // ---------------------------------------------------------------- scheduling
  void setScheduler(SGScheduler* scheduler);    // retained; the director's by default
  SGScheduler* getScheduler() const { return m_scheduler; }
  bool isScheduled(SEL_SCHEDULE selector);
  void scheduleUpdate() { scheduleUpdateWithPriority(0); }  // update(dt) every frame
  void scheduleUpdateWithPriority(int priority);
  void unscheduleUpdate();
  void schedule(SEL_SCHEDULE selector);         // every frame
  void schedule(SEL_SCHEDULE selector, float interval);
  void schedule(SEL_SCHEDULE selector, float interval, unsigned int repeat, float delay);
  void scheduleOnce(SEL_SCHEDULE selector, float delay);
  void unschedule(SEL_SCHEDULE selector);
  void unscheduleAllSelectors();                // timers and the per-frame update
  void resumeSchedulerAndActions();
  void pauseSchedulerAndActions();
  void update(float dt) override {}

 protected:
  SGNode();
  void childrenAlloc();
  void insertChild(SGNode* child, int z);
  void detachChild(SGNode* child, bool doCleanup);
  void setZOrderRaw(int z) { m_zOrder = z; }
  void markTransformDirty() {
    m_transformDirty = m_inverseDirty = true;
    if (m_watchesTransform) transformChanged();
  }
  // Called after every change of the transform while m_watchesTransform is set,
  // for a node that keeps something made from it (a batched sprite's quad, a
  // widget's hit bounds). Nodes that keep nothing pay one flag test, and the
  // setters stay the ones an action's step has compiled in.
  virtual void transformChanged() {}

  // transform
  float m_rotationX = 0, m_rotationY = 0;
  float m_scaleX = 1, m_scaleY = 1;
  float m_vertexZ = 0;
  SGPoint m_position;
  float m_skewX = 0, m_skewY = 0;
  SGPoint m_anchorPointInPoints, m_anchorPoint;
  SGSize m_contentSize;
  SGAffineTransform m_additionalTransform;
  SGAffineTransform m_transform, m_inverse;
  bool m_additionalTransformDirty = false, m_transformDirty = true, m_inverseDirty = true;
  bool m_watchesTransform = false;
  bool m_ignoreAnchorPointForPosition = false;

  // tree and state
  int m_zOrder = 0;
  SGArray* m_children = nullptr;
  SGNode* m_parent = nullptr;
  int m_tag = kSGNodeTagInvalid;
  void* m_userData = nullptr;
  SGObject* m_userObject = nullptr;
  SGGLProgram* m_shaderProgram = nullptr;
  unsigned int m_glServerState = 0;
  unsigned int m_orderOfArrival = 0;
  SGScheduler* m_scheduler = nullptr;
  SGActionManager* m_actionManager = nullptr;
  bool m_running = false, m_visible = true, m_reorderChildDirty = false;
};

// ---------------------------------------------------------------- protocols

// Colour and opacity. "Displayed" values are the node's own combined with its
// parent's when cascading is on; they are what drawing uses.
class SGRGBAProtocol {
 public:
  virtual ~SGRGBAProtocol() = default;
  virtual void setColor(const sgColor3B& color) = 0;
  virtual const sgColor3B& getColor() const = 0;
  virtual const sgColor3B& getDisplayedColor() const = 0;
  virtual uint8_t getOpacity() const = 0;
  virtual uint8_t getDisplayedOpacity() const = 0;
  virtual void setOpacity(uint8_t opacity) = 0;
  virtual void setOpacityModifyRGB(bool modify) = 0;   // premultiplied textures: colour scaled by opacity
  virtual bool isOpacityModifyRGB() const = 0;
  virtual bool isCascadeColorEnabled() const = 0;
  virtual void setCascadeColorEnabled(bool enabled) = 0;
  virtual void updateDisplayedColor(const sgColor3B& parentColor) = 0;
  virtual bool isCascadeOpacityEnabled() const = 0;
  virtual void setCascadeOpacityEnabled(bool enabled) = 0;
  virtual void updateDisplayedOpacity(uint8_t parentOpacity) = 0;
};

class SGBlendProtocol {
 public:
  virtual ~SGBlendProtocol() = default;
  virtual void setBlendFunc(sgBlendFunc blendFunc) = 0;
  virtual sgBlendFunc getBlendFunc() const = 0;
};

class SGTextureProtocol : public SGBlendProtocol {
 public:
  virtual SGTexture2D* getTexture() const = 0;
  virtual void setTexture(SGTexture2D* texture) = 0;
};

class SGLabelProtocol {
 public:
  virtual ~SGLabelProtocol() = default;
  virtual void setString(const char* text) = 0;
  virtual const char* getString() const = 0;
};

// The default blend functions: premultiplied alpha, and straight alpha.
inline sgBlendFunc sgBlendFuncPremultiplied() { return sgBlendFunc{1 /*GL_ONE*/, 0x0303 /*GL_ONE_MINUS_SRC_ALPHA*/}; }
inline sgBlendFunc sgBlendFuncStraight() { return sgBlendFunc{0x0302 /*GL_SRC_ALPHA*/, 0x0303}; }
inline sgBlendFunc sgBlendFuncDisable() { return sgBlendFunc{1 /*GL_ONE*/, 0 /*GL_ZERO*/}; }

// Shared by every RGBA class: pass a displayed colour or opacity on to the
// node's children that have the RGBA protocol.
void sgCascadeColorToChildren(SGNode* node, const sgColor3B& displayedColor);
void sgCascadeOpacityToChildren(SGNode* node, uint8_t displayedOpacity);

// The colour-and-opacity protocol and its state, given to a node class `Base`
// (SGNode or one of its kind). Cascading to RGBA children is off until enabled;
// a colour or opacity set while it is on is at once combined with the parent's.
template <class Base>
class SGRGBANodeOf : public Base, public SGRGBAProtocol {
 public:
  bool init() override;

  void setColor(const sgColor3B& color) override;
  const sgColor3B& getColor() const override { return m_realColor; }
  const sgColor3B& getDisplayedColor() const override { return m_displayedColor; }
  uint8_t getOpacity() const override { return m_realOpacity; }
  uint8_t getDisplayedOpacity() const override { return m_displayedOpacity; }
  void setOpacity(uint8_t opacity) override;
  void setOpacityModifyRGB(bool modify) override { m_opacityModifyRGB = modify; }
  bool isOpacityModifyRGB() const override { return m_opacityModifyRGB; }
  bool isCascadeColorEnabled() const override { return m_cascadeColorEnabled; }
  void setCascadeColorEnabled(bool enabled) override { m_cascadeColorEnabled = enabled; }
  void updateDisplayedColor(const sgColor3B& parentColor) override;
  bool isCascadeOpacityEnabled() const override { return m_cascadeOpacityEnabled; }
  void setCascadeOpacityEnabled(bool enabled) override { m_cascadeOpacityEnabled = enabled; }
  void updateDisplayedOpacity(uint8_t parentOpacity) override;

 protected:
  SGRGBANodeOf() = default;

  uint8_t m_displayedOpacity = 255, m_realOpacity = 255;
  sgColor3B m_displayedColor = sgWHITE, m_realColor = sgWHITE;
  bool m_cascadeColorEnabled = false, m_cascadeOpacityEnabled = false, m_opacityModifyRGB = false;
};

// A node with colour and opacity, cascading to its RGBA children when enabled.
class SGNodeRGBA : public SGRGBANodeOf<SGNode> {
 public:
  static SGNodeRGBA* create();

 protected:
  SGNodeRGBA() = default;
};

// ---------------------------------------------------------------- SGRGBANodeOf

template <class Base>
bool SGRGBANodeOf<Base>::init() {
  if (!Base::init()) return false;
  m_displayedOpacity = m_realOpacity = 255;
  m_displayedColor = m_realColor = sgWHITE;
  m_cascadeOpacityEnabled = m_cascadeColorEnabled = false;
  return true;
}

template <class Base>
void SGRGBANodeOf<Base>::setOpacity(uint8_t opacity) {
  m_displayedOpacity = m_realOpacity = opacity;
  if (m_cascadeOpacityEnabled) {
    auto* parent = dynamic_cast<SGRGBAProtocol*>(this->getParent());
    updateDisplayedOpacity(parent && parent->isCascadeOpacityEnabled() ? parent->getDisplayedOpacity() : 255);
  }
}

template <class Base>
void SGRGBANodeOf<Base>::updateDisplayedOpacity(uint8_t parentOpacity) {
  m_displayedOpacity = static_cast<uint8_t>(m_realOpacity * parentOpacity / 255);
  if (m_cascadeOpacityEnabled) sgCascadeOpacityToChildren(this, m_displayedOpacity);
}

template <class Base>
void SGRGBANodeOf<Base>::setColor(const sgColor3B& color) {
  m_displayedColor = m_realColor = color;
  if (m_cascadeColorEnabled) {
    auto* parent = dynamic_cast<SGRGBAProtocol*>(this->getParent());
    updateDisplayedColor(parent && parent->isCascadeColorEnabled() ? parent->getDisplayedColor() : sgWHITE);
  }
}

template <class Base>
void SGRGBANodeOf<Base>::updateDisplayedColor(const sgColor3B& parentColor) {
  m_displayedColor.r = static_cast<uint8_t>(m_realColor.r * parentColor.r / 255);
  m_displayedColor.g = static_cast<uint8_t>(m_realColor.g * parentColor.g / 255);
  m_displayedColor.b = static_cast<uint8_t>(m_realColor.b * parentColor.b / 255);
  if (m_cascadeColorEnabled) sgCascadeColorToChildren(this, m_displayedColor);
}

}  // namespace stage2d
