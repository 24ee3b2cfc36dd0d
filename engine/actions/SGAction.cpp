/*
 * Runs the base action's bookkeeping of targets, a wrapper that scales the time given to an inner
 * action, and an action that moves a layer against the position of a followed node. The wrapper
 * passes start, stop, reattach and step on to its inner action, so both always work on one target.
 * The follower derives its limits once, at initialization, and each step only subtracts, clamps
 * and sets a position. Both hold a reference to the object they depend on until they are destroyed
 * or given another.
 */
#include "engine/actions/SGAction.h"

#include <algorithm>

#include "engine/actions/SGActionInterval.h"
#include "engine/platform/Log.h"
#include "engine/scene/SGDirector.h"
#include "engine/scene/SGNode.h"

namespace stage2d {

// ---------------------------------------------------------------- SGAction

SGAction::~SGAction() = default;

SGAction* SGAction::create() { return detail::finishCreate(new SGAction(), true); }

SGAction* SGAction::copy() const {
  auto* action = new SGAction();
  action->m_tag = m_tag;
  return action;
}

bool SGAction::isDone() const { return true; }

void SGAction::startWithTarget(SGNode* target) {
  m_originalTarget = m_target = target;
}

void SGAction::stop() { m_target = nullptr; }

void SGAction::step(float) {}

void SGAction::update(float) {}

// ---------------------------------------------------------------- SGFiniteTimeAction

SGFiniteTimeAction* SGFiniteTimeAction::reverse() const {
  log::print("actions", "reverse() is not supported by this kind of action");
  return nullptr;
}

// ---------------------------------------------------------------- SGSpeed

SGSpeed* SGSpeed::create(SGActionInterval* action, float speed) {
  auto* s = new SGSpeed();
  return detail::finishCreate(s, s->initWithAction(action, speed));
}

// Contract: a null action is refused (false, logged); otherwise the action is
// retained in place of any previous one.
bool SGSpeed::initWithAction(SGActionInterval* action, float speed) {
  if (!action) {
    log::print("actions", "SGSpeed needs an inner action");
    return false;
  }
  setInnerAction(action);
  m_speed = speed;
  return true;
}

SGSpeed::~SGSpeed() { SG_SAFE_RELEASE(m_innerAction); }

void SGSpeed::setInnerAction(SGActionInterval* action) {
  // Null leaves the current action in place, so once set the inner action is never cleared.
  if (!action || action == m_innerAction) return;
  // Retained before the old one is released, in case the old action holds the last reference to
  // the new one.
  action->retain();
  SG_SAFE_RELEASE(m_innerAction);
  m_innerAction = action;
}

SGSpeed* SGSpeed::copy() const {
  auto* s = new SGSpeed();
  SGActionInterval* inner = m_innerAction ? m_innerAction->copy() : nullptr;
  bool ok = s->initWithAction(inner, m_speed);
  // The copied inner action arrives with one reference and initWithAction() adds another; dropping
  // the first leaves the new speed as sole owner. Without an inner action the init is refused and
  // the copy is null.
  SG_SAFE_RELEASE(inner);
  return detail::finishCopy(s, ok);
}

void SGSpeed::startWithTarget(SGNode* target) {
  SGAction::startWithTarget(target);
  if (m_innerAction) m_innerAction->startWithTarget(target);
}

void SGSpeed::stop() {
  // The inner action is stopped while this action still has its target.
  if (m_innerAction) m_innerAction->stop();
  SGAction::stop();
}

void SGSpeed::reattach(SGNode* target) {
  SGAction::reattach(target);
  if (m_innerAction) m_innerAction->reattach(target);
}

void SGSpeed::step(float dt) {
  // With a speed of 2, a frame of 0.1 s advances the inner action by 0.2 s, so a 4 s action ends
  // after 2 s.
  if (m_innerAction) m_innerAction->step(dt * m_speed);
}

// A speed with no inner action counts as done, so it cannot run forever.
bool SGSpeed::isDone() const { return !m_innerAction || m_innerAction->isDone(); }

// A speed is no interval action, so its reverse is a speed too: the inner
// action's reverse at the same rate. Null when the inner action has no reverse.
SGSpeed* SGSpeed::reverse() const {
  SGActionInterval* inner = m_innerAction ? m_innerAction->reverse() : nullptr;
  return inner ? create(inner, m_speed) : nullptr;
}

// ---------------------------------------------------------------- SGFollow

SGFollow* SGFollow::create(SGNode* followed) { return create(followed, SGRectZero); }

SGFollow* SGFollow::create(SGNode* followed, const SGRect& rect) {
  auto* f = new SGFollow();
  return detail::finishCreate(f, f->initWithTarget(followed, rect));
}

SGFollow::~SGFollow() { SG_SAFE_RELEASE(m_followedNode); }

bool SGFollow::initWithTarget(SGNode* followed, const SGRect& rect) {
  return initWithTarget(followed, rect, SGDirector::getInstance()->getWinSize());
}

// Contract: a null node is refused (false, logged). A zero rectangle means no
// bounds. When the world is narrower (or lower) than the screen, the layer is
// pinned at the middle of the range on that axis; when it is smaller on both,
// the layer never moves.
bool SGFollow::initWithTarget(SGNode* followed, const SGRect& rect, const SGSize& screenSize) {
  if (!followed) {
    log::print("actions", "SGFollow needs a node to follow");
    return false;
  }
  // Retaining first keeps the node alive when the same one is passed again and this action holds
  // its last reference.
  followed->retain();
  SG_SAFE_RELEASE(m_followedNode);
  m_followedNode = followed;
  m_worldRect = rect;
  m_boundarySet = !(rect == SGRectZero);
  m_boundaryFullyCovered = false;
  m_fullScreenSize = SGPoint(screenSize.width, screenSize.height);
  m_halfScreenSize = m_fullScreenSize * 0.5f;
  if (!m_boundarySet) return true;

  // The limits are layer positions, hence the negated world edges. A 960x640 world at the origin
  // on a 480x320 screen gives x from -480 to 0 and y from -320 to 0.
  m_leftBoundary = -((rect.origin.x + rect.size.width) - m_fullScreenSize.x);
  m_rightBoundary = -rect.origin.x;
  m_topBoundary = -rect.origin.y;
  m_bottomBoundary = -((rect.origin.y + rect.size.height) - m_fullScreenSize.y);
  // A 400-wide world on a 480-wide screen gives left 80 and right 0; both become 40, which centres
  // it. This also keeps each lower limit at or below its upper one, as std::clamp requires.
  if (m_rightBoundary < m_leftBoundary) m_rightBoundary = m_leftBoundary = (m_leftBoundary + m_rightBoundary) / 2;
  if (m_topBoundary < m_bottomBoundary) m_topBoundary = m_bottomBoundary = (m_topBoundary + m_bottomBoundary) / 2;
  if (m_topBoundary == m_bottomBoundary && m_leftBoundary == m_rightBoundary) m_boundaryFullyCovered = true;
  return true;
}

SGFollow* SGFollow::copy() const {
  auto* f = new SGFollow();
  // The stored screen size is passed on, so the copy keeps a custom view size instead of asking
  // the director.
  bool ok = f->initWithTarget(m_followedNode, m_worldRect,
                              SGSize(m_fullScreenSize.x, m_fullScreenSize.y));
  // Set again because setBoundarySet() may have changed the flag since the init, which derives it
  // from the rectangle alone.
  f->m_boundarySet = m_boundarySet;
  f->m_tag = m_tag;
  return detail::finishCopy(f, ok);
}

void SGFollow::step(float) {
  if (!m_target || !m_followedNode) return;
  // The layer moves opposite to the node: on a 480x320 screen a node at (100, 500) asks for (140,
  // -340), which the limits of a 960x640 world turn into (0, -320).
  const SGPoint wanted = m_halfScreenSize - m_followedNode->getPosition();
  if (!m_boundarySet) {
    m_target->setPosition(wanted);
    return;
  }
  if (m_boundaryFullyCovered) return;
  m_target->setPosition(SGPoint(std::clamp(wanted.x, m_leftBoundary, m_rightBoundary),
                                std::clamp(wanted.y, m_bottomBoundary, m_topBoundary)));
}

bool SGFollow::isDone() const { return !m_followedNode || !m_followedNode->isRunning(); }

}  // namespace stage2d
