/*
 * Keeps the scene tree and carries enter, exit, cleanup and drawing from parent to children.
 * Attribute changes mark the transform dirty, and nodeToParentTransform rebuilds the cached matrix
 * when it is next asked for, as visit does before drawing. Adding or reordering children marks the
 * list dirty, and sortAllChildren orders it at the next visit. m_running links the parts: it
 * decides whether an added child enters at once and whether new timers and actions start paused. A
 * parent holds its children through m_children, while m_parent is a plain back pointer that must
 * be cleared when they part.
 */
#include "engine/scene/SGNode.h"

#include <cmath>
#include <cstdio>

#include "engine/input/SGTouch.h"
#include "engine/platform/Log.h"
#include "engine/renderer/SGGLProgram.h"
#include "engine/renderer/SGMatrixStack.h"
#include "engine/scene/SGDirector.h"
#include "engine/scene/SGScheduler.h"

// The action manager lives with the actions; until it is built, nodes run no actions.
#if __has_include("engine/actions/SGActionManager.h")
#include "engine/actions/SGAction.h"
#include "engine/actions/SGActionManager.h"
#define SG_HAS_ACTION_MANAGER 1
#else
#define SG_HAS_ACTION_MANAGER 0
#endif

namespace stage2d {
namespace {
#if SG_HAS_ACTION_MANAGER
SGObject* asObject(SGActionManager* manager) { return manager; }
#else
// Without the manager's header the compiler does not know that the class derives from SGObject, so
// the pointer cannot be converted; null lets the retain and release macros do nothing.
SGObject* asObject(SGActionManager*) { return nullptr; }  // there is none to hold
#endif
}  // namespace
}  // namespace stage2d

namespace stage2d {
namespace {

constexpr float kDegreesToRadians = 3.14159265358979323846f / 180.0f;

// Order of arrival: a global counter, so equal z-orders keep the order in which
// children were added (or last reordered).
unsigned int g_globalOrderOfArrival = 1;

// Lower z comes first, then earlier arrival. Children with (z, arrival) of (0, 5), (0, 7) and (-1,
// 9) sort to 9, 5, 7.
bool comesBefore(const SGObject* a, const SGObject* b) {
  auto* na = static_cast<const SGNode*>(a);
  auto* nb = static_cast<const SGNode*>(b);
  if (na->getZOrder() != nb->getZOrder()) return na->getZOrder() < nb->getZOrder();
  return na->getOrderOfArrival() < nb->getOrderOfArrival();
}

template <class F>
void forEachChild(SGArray* children, F f) {
  if (!children) return;
  // A callback may change the children: walk a snapshot, each child kept alive meanwhile.
  SGArray* snapshot = static_cast<SGArray*>(children->copy());
  for (SGObject* o : *snapshot) f(static_cast<SGNode*>(o));
  snapshot->release();
}

}  // namespace

// ---------------------------------------------------------------- life cycle

SGNode::SGNode()
    : m_additionalTransform(SGAffineTransformIdentity),
      m_transform(SGAffineTransformIdentity),
      m_inverse(SGAffineTransformIdentity) {
  // The director supplies the defaults, and the node holds a reference to each until it is
  // replaced or the node dies. Either may be null, hence the checks before each use further down.
  SGDirector* director = SGDirector::getInstance();
  m_scheduler = director->getScheduler();
  SG_SAFE_RETAIN(m_scheduler);
  m_actionManager = director->getActionManager();
  SG_SAFE_RETAIN(asObject(m_actionManager));
}

SGNode* SGNode::create() {
  SGNode* node = new SGNode();
  if (!node->init()) {
    node->release();
    return nullptr;
  }
  return autoreleased(node);
}

bool SGNode::init() { return true; }

SGNode::~SGNode() {
  SG_SAFE_RELEASE(m_userObject);
  SG_SAFE_RELEASE(m_shaderProgram);
  if (m_children) {
    // A child may outlive its parent when something else still holds it, so its back pointer is
    // cleared before the list lets go. No exit or cleanup callbacks run from here.
    for (SGObject* o : *m_children) static_cast<SGNode*>(o)->m_parent = nullptr;
    m_children->release();
  }
  SG_SAFE_RELEASE(asObject(m_actionManager));
  SG_SAFE_RELEASE(m_scheduler);
}

std::string SGNode::description() const {
  char text[64];
  std::snprintf(text, sizeof(text), "<SGNode | Tag = %d>", m_tag);
  return text;
}

// ---------------------------------------------------------------- attributes

void SGNode::setRotation(float degrees) {
  m_rotationX = m_rotationY = degrees;
  markTransformDirty();
}

float SGNode::getRotation() const {
  if (m_rotationX != m_rotationY) SGLog("SGNode: getRotation with different X and Y rotations; X is returned");
  return m_rotationX;
}

void SGNode::setScale(float scale) {
  m_scaleX = m_scaleY = scale;
  markTransformDirty();
}

float SGNode::getScale() const {
  if (m_scaleX != m_scaleY) SGLog("SGNode: getScale with different X and Y scales; X is returned");
  return m_scaleX;
}

void SGNode::setAnchorPoint(const SGPoint& anchor) {
  if (anchor == m_anchorPoint) return;
  m_anchorPoint = anchor;
  // Cached in points for the transform: anchor (0.5, 0.5) on a 200 x 100 node gives (100, 50).
  // setContentSize has to redo the same product.
  m_anchorPointInPoints = SGPoint(m_contentSize.width * anchor.x, m_contentSize.height * anchor.y);
  markTransformDirty();
}

void SGNode::ignoreAnchorPointForPosition(bool ignore) {
  if (ignore == m_ignoreAnchorPointForPosition) return;
  m_ignoreAnchorPointForPosition = ignore;
  markTransformDirty();
}

void SGNode::setContentSize(const SGSize& size) {
  if (size == m_contentSize) return;
  m_contentSize = size;
  m_anchorPointInPoints = SGPoint(size.width * m_anchorPoint.x, size.height * m_anchorPoint.y);
  markTransformDirty();
}

void SGNode::setAdditionalTransform(const SGAffineTransform& transform) {
  m_additionalTransform = transform;
  // nodeToParentTransform reads this flag without clearing it, so the additional transform is
  // applied again at each rebuild.
  m_additionalTransformDirty = true;
  markTransformDirty();
}

void SGNode::setZOrder(int z) {
  setZOrderRaw(z);
  // reorderChild also hands out a new arrival number, so setting even the same z moves the node in
  // front of its siblings with that z.
  if (m_parent) m_parent->reorderChild(this, z);
}

void SGNode::setUserObject(SGObject* object) {
  SG_SAFE_RETAIN(object);  // first: setting the same object again is safe
  SG_SAFE_RELEASE(m_userObject);
  m_userObject = object;
}

void SGNode::setShaderProgram(SGGLProgram* program) {
  SG_SAFE_RETAIN(program);
  SG_SAFE_RELEASE(m_shaderProgram);
  m_shaderProgram = program;
}

// ---------------------------------------------------------------- the tree

void SGNode::childrenAlloc() { m_children = new SGArray(); }

void SGNode::addChild(SGNode* child) {
  // Keeps the z-order and tag the child already has. A null child is ignored silently here, but
  // logged by the three-argument form.
  if (child) addChild(child, child->m_zOrder, child->m_tag);
}

void SGNode::addChild(SGNode* child, int zOrder) {
  if (child) addChild(child, zOrder, child->m_tag);
}

void SGNode::addChild(SGNode* child, int zOrder, int tag) {
  if (!child) {
    SGLog("SGNode::addChild: the child is null");
    return;
  }
  // A child must be removed from its old parent first; it is never moved over implicitly.
  if (child->m_parent) {
    SGLog("SGNode::addChild: the child already has a parent; refused");
    return;
  }
  if (child == this) {
    SGLog("SGNode::addChild: a node cannot be its own child");
    return;
  }
  if (!m_children) childrenAlloc();
  insertChild(child, zOrder);
  child->m_tag = tag;
  child->setParent(this);
  // The number may be set after the insertion because sorting waits until the next visit.
  child->setOrderOfArrival(g_globalOrderOfArrival++);
  // On a running parent the child has missed the enter calls, so it gets both now. Otherwise the
  // parent's own onEnter reaches it later.
  if (m_running) {
    child->onEnter();
    child->onEnterTransitionDidFinish();
  }
}

void SGNode::insertChild(SGNode* child, int z) {
  m_reorderChildDirty = true;
  m_children->addObject(child);
  // The raw setter is used because setZOrder would go through the parent's reorderChild.
  child->setZOrderRaw(z);
}

void SGNode::removeChild(SGNode* child, bool cleanup) {
  // A node that is not a direct child is ignored, so removing twice does no harm.
  if (!child || !m_children || !m_children->containsObject(child)) return;
  detachChild(child, cleanup);
}

void SGNode::removeChildByTag(int tag, bool cleanup) {
  if (SGNode* child = getChildByTag(tag)) removeChild(child, cleanup);
  else SGLog("SGNode::removeChildByTag: no child with tag %d", tag);
}

void SGNode::detachChild(SGNode* child, bool doCleanup) {
  child->retain();  // its exit callbacks may drop the last other reference
  // The exit callbacks and cleanup run while the child still has its parent and its place in the
  // list, so they can still reach both.
  if (m_running) {
    child->onExitTransitionDidStart();
    child->onExit();
  }
  if (doCleanup) child->cleanup();
  child->setParent(nullptr);
  if (m_children) m_children->removeObject(child);
  child->release();
}

void SGNode::removeAllChildrenWithCleanup(bool cleanup) {
  if (!m_children || m_children->count() == 0) return;
  SGArray* children = m_children;
  m_children = new SGArray();  // callbacks that add children during the removal add to the new list
  for (SGObject* o : *children) {
    SGNode* child = static_cast<SGNode*>(o);
    if (m_running) {
      child->onExitTransitionDidStart();
      child->onExit();
    }
    if (cleanup) child->cleanup();
    // The old list still holds the children at this point; the back pointer has to be cleared
    // before its release, which may free them or leave them alive elsewhere.
    child->setParent(nullptr);
  }
  children->release();
}

void SGNode::removeFromParentAndCleanup(bool cleanup) {
  if (m_parent) m_parent->removeChild(this, cleanup);
}

void SGNode::reorderChild(SGNode* child, int zOrder) {
  if (!child || !m_children || !m_children->containsObject(child)) return;
  m_reorderChildDirty = true;
  // The child goes last among equals: with A, B, C at z 0 and arrivals 1, 2, 3, reordering A to 0
  // gives it 4 and the order B, C, A.
  child->setOrderOfArrival(g_globalOrderOfArrival++);
  child->setZOrderRaw(zOrder);
}

void SGNode::sortAllChildren() {
  // The work is put off to this point, so many additions between two frames cost one sort.
  if (!m_reorderChildDirty || !m_children) return;
  m_children->stableSort(comesBefore);
  m_reorderChildDirty = false;
}

SGNode* SGNode::getChildByTag(int tag) const {
  if (!m_children) return nullptr;
  // Looks at direct children only and returns the first match. With duplicate tags the result
  // follows the list order, which a sort may change.
  for (SGObject* o : *m_children) {
    SGNode* child = static_cast<SGNode*>(o);
    if (child->m_tag == tag) return child;
  }
  return nullptr;
}

// ---------------------------------------------------------------- life on the stage

void SGNode::onEnter() {
  // Set before the children enter: a child added by one of their callbacks then enters through
  // addChild, and the snapshot does not hold it, so it does not enter twice.
  m_running = true;
  forEachChild(m_children, [](SGNode* c) { c->onEnter(); });
  resumeSchedulerAndActions();
}

void SGNode::onEnterTransitionDidFinish() {
  forEachChild(m_children, [](SGNode* c) { c->onEnterTransitionDidFinish(); });
}

void SGNode::onExitTransitionDidStart() {
  forEachChild(m_children, [](SGNode* c) { c->onExitTransitionDidStart(); });
}

void SGNode::onExit() {
  pauseSchedulerAndActions();
  // Cleared before the children exit, so a child added by one of their callbacks is not entered on
  // a node that is leaving. Timers and actions are paused, not removed; removing them is cleanup's
  // job.
  m_running = false;
  forEachChild(m_children, [](SGNode* c) { c->onExit(); });
}

// The action manager and the scheduler retain their targets: when they hold the
// last references, stopping and unscheduling would delete this node half way.
void SGNode::cleanup() {
  retain();
  stopAllActions();
  unscheduleAllSelectors();
  // Goes down the subtree but leaves the tree itself intact; detaching is up to the caller.
  forEachChild(m_children, [](SGNode* c) { c->cleanup(); });
  release();
}

// ---------------------------------------------------------------- drawing

void SGNode::visit() {
  // A hidden node hides its whole subtree. The return comes before the push, so the matrix stack
  // stays balanced.
  if (!m_visible) return;
  sgGLPushMatrix();
  transform();
  if (m_children && m_children->count() > 0) {
    sortAllChildren();
    // By index and re-read each time, each child held while it draws: drawing
    // code may change the list or drop a child.
    auto visitChild = [](SGNode* child) {
      child->retain();
      child->visit();
      child->release();
    };
    unsigned int i = 0;
    for (; i < m_children->count(); ++i) {  // children behind this node
      SGNode* child = static_cast<SGNode*>(m_children->objectAtIndex(i));
      // The list is sorted, so the first child with z 0 or more ends this part and i stays on it.
      // With z-orders -2, -1, 0, 3, two children draw, then this node, then the other two.
      if (child->m_zOrder >= 0) break;
      visitChild(child);
    }
    draw();
    for (; i < m_children->count(); ++i) visitChild(static_cast<SGNode*>(m_children->objectAtIndex(i)));
  } else {
    draw();
  }
  sgGLPopMatrix();
}

void SGNode::transform() {
  sgMat4 m;
  SGAffineToGL(nodeToParentTransform(), m.m);
  // Element 14 is the z translation in OpenGL's column-major layout; the 2D affine transform
  // carries no depth of its own.
  m.m[14] = m_vertexZ;
  sgGLMultMatrix(m);
}

void SGNode::transformAncestors() {
  if (!m_parent) return;
  // Recursion goes up first, so the matrices are multiplied from the root down. This node's own
  // transform is left for the caller to add.
  m_parent->transformAncestors();
  m_parent->transform();
}

void SGNode::updateTransform() {
  forEachChild(m_children, [](SGNode* c) { c->updateTransform(); });
}

// ---------------------------------------------------------------- transforms and spaces

SGAffineTransform SGNode::nodeToParentTransform() {
  if (!m_transformDirty) return m_transform;
  float x = m_position.x, y = m_position.y;
  if (m_ignoreAnchorPointForPosition) {
    // Cancels the anchor offset folded in below. At position (10, 20) with anchor (100, 50), x
    // goes to 110 and back to 10 when unscaled, so the corner sits at the position while turning
    // still pivots on the anchor.
    x += m_anchorPointInPoints.x;
    y += m_anchorPointInPoints.y;
  }
  // Rotation is clockwise in degrees; X rotation turns the y axis, Y rotation the x axis.
  float cx = 1, sx = 0, cy = 1, sy = 0;
  if (m_rotationX != 0 || m_rotationY != 0) {
    // Negated because positive angles turn counter-clockwise in the mathematics: for 90 degrees
    // the x axis (1, 0) ends up at (0, -1), a clockwise turn with y pointing up.
    const float rx = -m_rotationX * kDegreesToRadians, ry = -m_rotationY * kDegreesToRadians;
    cx = std::cos(rx);
    sx = std::sin(rx);
    cy = std::cos(ry);
    sy = std::sin(ry);
  }
  const bool skewed = m_skewX != 0 || m_skewY != 0;
  const SGPoint& ap = m_anchorPointInPoints;
  if (!skewed && !ap.isZero()) {
    // The anchor point is moved to the position: fold -anchor, scaled and rotated, into the translation.
    x += cy * -ap.x * m_scaleX + -sx * -ap.y * m_scaleY;
    // For example, anchor (100, 50), scale 2, no rotation and position (10, 20) give a translation
    // of (-190, -80), which puts the anchor point exactly on the position.
    y += sy * -ap.x * m_scaleX + cx * -ap.y * m_scaleY;
  }
  m_transform = SGAffineTransformMake(cy * m_scaleX, sy * m_scaleX, -sx * m_scaleY, cx * m_scaleY, x, y);
  if (skewed) {
    const SGAffineTransform skew = SGAffineTransformMake(1.0f, std::tan(m_skewY * kDegreesToRadians),
                                                         std::tan(m_skewX * kDegreesToRadians), 1.0f, 0, 0);
    // Skew acts on the node's coordinates before scale and rotation. The anchor was not folded in
    // above for this case, so it is subtracted in front of the skew and the node shears about its
    // anchor.
    m_transform = SGAffineTransformConcat(skew, m_transform);
    if (!ap.isZero()) m_transform = SGAffineTransformTranslate(m_transform, -ap.x, -ap.y);
  }
  // Applied after the node's own transform, so it works in the parent's coordinates.
  if (m_additionalTransformDirty) m_transform = SGAffineTransformConcat(m_transform, m_additionalTransform);
  m_transformDirty = false;
  return m_transform;
}

SGAffineTransform SGNode::parentToNodeTransform() {
  // The inverse needs its own flag because nodeToParentTransform clears m_transformDirty: the
  // forward matrix may be fresh while the inverse is still old.
  if (m_inverseDirty || m_transformDirty) {
    m_inverse = SGAffineTransformInvert(nodeToParentTransform());
    m_inverseDirty = false;
  }
  return m_inverse;
}

SGAffineTransform SGNode::nodeToWorldTransform() {
  SGAffineTransform t = nodeToParentTransform();
  // Each ancestor is applied after the ones below it, up to the root. The product is not cached,
  // since an ancestor may change without this node being marked dirty.
  for (SGNode* p = m_parent; p; p = p->m_parent) t = SGAffineTransformConcat(t, p->nodeToParentTransform());
  return t;
}

// Walks up the tree and inverts on each call; fetch it once when converting many points.
SGAffineTransform SGNode::worldToNodeTransform() { return SGAffineTransformInvert(nodeToWorldTransform()); }

SGPoint SGNode::convertToNodeSpace(const SGPoint& worldPoint) {
  return SGPointApplyAffineTransform(worldPoint, worldToNodeTransform());
}

SGPoint SGNode::convertToWorldSpace(const SGPoint& nodePoint) {
  return SGPointApplyAffineTransform(nodePoint, nodeToWorldTransform());
}

SGPoint SGNode::convertToNodeSpaceAR(const SGPoint& worldPoint) {
  // Measures from the anchor instead of the lower left corner: on a 200 x 100 node with a centred
  // anchor, node point (120, 60) becomes (20, 10).
  return convertToNodeSpace(worldPoint) - m_anchorPointInPoints;
}

SGPoint SGNode::convertToWorldSpaceAR(const SGPoint& nodePoint) {
  return convertToWorldSpace(nodePoint + m_anchorPointInPoints);
}

SGPoint SGNode::convertTouchToNodeSpace(SGTouch* touch) {
  if (!touch) return SGPointZero;
  return convertToNodeSpace(touch->getLocation());
}

SGPoint SGNode::convertTouchToNodeSpaceAR(SGTouch* touch) {
  if (!touch) return SGPointZero;
  return convertToNodeSpaceAR(touch->getLocation());
}

// The size through its getter, after the transform: a node that sets itself out
// lazily (a widget's text) is up to date for both.
SGRect SGNode::boundingBox() {
  const SGAffineTransform transform = nodeToParentTransform();
  const SGSize& size = getContentSize();
  // The result is in the parent's coordinates and covers the node's own content size, not its
  // children.
  return SGRectApplyAffineTransform(SGRect(0, 0, size.width, size.height), transform);
}

// ---------------------------------------------------------------- actions

void SGNode::setActionManager(SGActionManager* manager) {
  if (manager == m_actionManager) return;
  // Has to run while m_actionManager is still the old one, or that manager would keep running this
  // node's actions. They are stopped, not moved to the new manager.
  stopAllActions();
  SG_SAFE_RETAIN(asObject(manager));
  SG_SAFE_RELEASE(asObject(m_actionManager));
  m_actionManager = manager;
}

#if SG_HAS_ACTION_MANAGER

SGAction* SGNode::runAction(SGAction* action) {
  if (!action || !m_actionManager) {
    SGLog("SGNode::runAction: %s", action ? "no action manager" : "the action is null");
    return action;
  }
  // Off the stage the action is added paused, and onEnter resumes it.
  m_actionManager->addAction(action, this, !m_running);
  return action;
}

void SGNode::stopAllActions() {
  if (m_actionManager) m_actionManager->removeAllActionsFromTarget(this);
}

void SGNode::stopAction(SGAction* action) {
  if (m_actionManager && action) m_actionManager->removeAction(action);
}

void SGNode::stopActionByTag(int tag) {
  if (m_actionManager) m_actionManager->removeActionByTag(tag, this);
}

SGAction* SGNode::getActionByTag(int tag) {
  return m_actionManager ? m_actionManager->getActionByTag(tag, this) : nullptr;
}

unsigned int SGNode::numberOfRunningActions() {
  return m_actionManager ? m_actionManager->numberOfRunningActionsInTarget(this) : 0;
}

#else

SGAction* SGNode::runAction(SGAction* action) {
  // The action is handed back untouched, so callers that use the return value work in both builds,
  // but it will not run.
  SGLog("SGNode::runAction: this build has no action manager");
  return action;
}
void SGNode::stopAllActions() {}
void SGNode::stopAction(SGAction*) {}
void SGNode::stopActionByTag(int) {}
SGAction* SGNode::getActionByTag(int) { return nullptr; }
unsigned int SGNode::numberOfRunningActions() { return 0; }

#endif

// ---------------------------------------------------------------- scheduling

void SGNode::setScheduler(SGScheduler* scheduler) {
  if (scheduler == m_scheduler) return;
  // Timers stay with the old scheduler unless removed before the swap; callers have to schedule
  // them again on the new one.
  unscheduleAllSelectors();
  SG_SAFE_RETAIN(scheduler);
  SG_SAFE_RELEASE(m_scheduler);
  m_scheduler = scheduler;
}

bool SGNode::isScheduled(SEL_SCHEDULE selector) {
  return m_scheduler && m_scheduler->isScheduled(selector, this);
}

void SGNode::scheduleUpdateWithPriority(int priority) {
  // Scheduling before the node enters is fine: the update starts paused and onEnter resumes it.
  if (m_scheduler) m_scheduler->scheduleUpdateForTarget(this, priority, !m_running);
}

void SGNode::unscheduleUpdate() {
  if (m_scheduler) m_scheduler->unscheduleUpdateForTarget(this);
}

void SGNode::schedule(SEL_SCHEDULE selector) { schedule(selector, 0.0f, kSGRepeatForever, 0.0f); }

void SGNode::schedule(SEL_SCHEDULE selector, float interval) {
  schedule(selector, interval, kSGRepeatForever, 0.0f);
}

void SGNode::schedule(SEL_SCHEDULE selector, float interval, unsigned int repeat, float delay) {
  // The shorter overloads and scheduleOnce end up here, so this one check covers them. A refused
  // call leaves existing timers as they were.
  if (!selector || interval < 0) {
    SGLog("SGNode::schedule: %s", selector ? "negative interval refused" : "the selector is null");
    return;
  }
  if (m_scheduler) m_scheduler->scheduleSelector(selector, this, interval, repeat, delay, !m_running);
}

// Passes a repeat of 0 where the plain forms pass kSGRepeatForever, and leaves the waiting to the
// delay.
void SGNode::scheduleOnce(SEL_SCHEDULE selector, float delay) { schedule(selector, 0.0f, 0, delay); }

void SGNode::unschedule(SEL_SCHEDULE selector) {
  if (m_scheduler && selector) m_scheduler->unscheduleSelector(selector, this);
}

void SGNode::unscheduleAllSelectors() {
  if (m_scheduler) m_scheduler->unscheduleAllForTarget(this);
}

void SGNode::resumeSchedulerAndActions() {
  if (m_scheduler) m_scheduler->resumeTarget(this);
#if SG_HAS_ACTION_MANAGER
  if (m_actionManager) m_actionManager->resumeTarget(this);
#endif
}

void SGNode::pauseSchedulerAndActions() {
  // onExit uses this, so timers survive leaving the stage and go on at the next onEnter unless
  // cleanup has removed them.
  if (m_scheduler) m_scheduler->pauseTarget(this);
#if SG_HAS_ACTION_MANAGER
  if (m_actionManager) m_actionManager->pauseTarget(this);
#endif
}

// ---------------------------------------------------------------- SGNodeRGBA

SGNodeRGBA* SGNodeRGBA::create() {
  SGNodeRGBA* node = new SGNodeRGBA();
  if (!node->init()) {
    node->release();
    return nullptr;
  }
  return autoreleased(node);
}

void sgCascadeColorToChildren(SGNode* node, const sgColor3B& displayedColor) {
  if (!node || !node->getChildren()) return;
  for (SGObject* o : *node->getChildren()) {
    // Children without the colour protocol are skipped, and so is what lies below them. This walks
    // the live list, not a snapshot, so updateDisplayedColor must not add or remove children of
    // this node.
    if (auto* rgba = dynamic_cast<SGRGBAProtocol*>(o)) rgba->updateDisplayedColor(displayedColor);
  }
}

void sgCascadeOpacityToChildren(SGNode* node, uint8_t displayedOpacity) {
  if (!node || !node->getChildren()) return;
  for (SGObject* o : *node->getChildren()) {
    // Follows the same path as the colour cascade. The value passed is the displayed opacity, so a
    // child can combine its own with what its ancestors already contributed.
    if (auto* rgba = dynamic_cast<SGRGBAProtocol*>(o)) rgba->updateDisplayedOpacity(displayedOpacity);
  }
}

}  // namespace stage2d
