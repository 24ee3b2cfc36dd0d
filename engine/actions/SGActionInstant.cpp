/*
 * Applies one-shot effects to a node or calls back into other code. step() drops its time argument
 * and calls update(1), and each kind's update() ignores the progress it gets and applies the
 * effect outright. Nothing here remembers having fired, so whoever drives one of these through
 * update() must call it once per run. The create() functions fill in the fields, then pass
 * detail::finishCreate the object and whether setup succeeded; the copy() functions return a new
 * object without that call. The call-function kinds share update() and the retained target, and
 * differ in execute().
 */
#include "engine/actions/SGActionInstant.h"

#include "engine/platform/Log.h"
#include "engine/scene/SGNode.h"
#include "engine/scene/SGSprite.h"

namespace stage2d {

// ---------------------------------------------------------------- SGActionInstant

void SGActionInstant::step(float) { update(1); }

// Serves the kinds for which playing the effect again is the reverse, or which record nothing to
// go back to. copy() returns a reference the caller owns, so autorelease() hands it to the pool
// and the result needs no release from the caller.
SGFiniteTimeAction* SGActionInstant::reverse() const { return static_cast<SGFiniteTimeAction*>(copy()->autorelease()); }

// ---------------------------------------------------------------- visibility

SGShow* SGShow::create() { return detail::finishCreate(new SGShow(), true); }
SGShow* SGShow::copy() const { return new SGShow(); }
void SGShow::update(float) {
  if (m_target) m_target->setVisible(true);
}
SGFiniteTimeAction* SGShow::reverse() const { return SGHide::create(); }

SGHide* SGHide::create() { return detail::finishCreate(new SGHide(), true); }
SGHide* SGHide::copy() const { return new SGHide(); }
void SGHide::update(float) {
  if (m_target) m_target->setVisible(false);
}
SGFiniteTimeAction* SGHide::reverse() const { return SGShow::create(); }

SGToggleVisibility* SGToggleVisibility::create() { return detail::finishCreate(new SGToggleVisibility(), true); }
SGToggleVisibility* SGToggleVisibility::copy() const { return new SGToggleVisibility(); }
void SGToggleVisibility::update(float) {
  // The result depends on the current state, so a second call undoes the first: visible, hidden,
  // visible. This is also why the inherited reverse(), a plain copy, works as the inverse.
  if (m_target) m_target->setVisible(!m_target->isVisible());
}

// ---------------------------------------------------------------- SGRemoveSelf

SGRemoveSelf* SGRemoveSelf::create(bool isNeedCleanUp) {
  auto* a = new SGRemoveSelf();
  return detail::finishCreate(a, a->init(isNeedCleanUp));
}

bool SGRemoveSelf::init(bool isNeedCleanUp) {
  m_isNeedCleanUp = isNeedCleanUp;
  return true;
}

SGRemoveSelf* SGRemoveSelf::copy() const {
  auto* a = new SGRemoveSelf();
  a->init(m_isNeedCleanUp);
  return a;
}

// The action manager keeps the node alive until the step is over, so removing
// the last reference to it from here is safe.
void SGRemoveSelf::update(float) {
  if (m_target) m_target->removeFromParentAndCleanup(m_isNeedCleanUp);
}

// ---------------------------------------------------------------- flips

SGFlipX* SGFlipX::create(bool x) {
  auto* a = new SGFlipX();
  return detail::finishCreate(a, a->initWithFlipX(x));
}

bool SGFlipX::initWithFlipX(bool x) {
  m_flipX = x;
  return true;
}

SGFlipX* SGFlipX::copy() const {
  auto* a = new SGFlipX();
  a->initWithFlipX(m_flipX);
  return a;
}

void SGFlipX::update(float) {
  // The cast yields null for a null target as well as for a node that is not a sprite, so one test
  // covers both.
  if (auto* sprite = dynamic_cast<SGSprite*>(m_target)) sprite->setFlipX(m_flipX);
}

// Reverses the flag, not the sprite's history: the reverse of a flip to true sets false, even if
// the sprite was already flipped before the action ran.
SGFiniteTimeAction* SGFlipX::reverse() const { return create(!m_flipX); }

SGFlipY* SGFlipY::create(bool y) {
  auto* a = new SGFlipY();
  return detail::finishCreate(a, a->initWithFlipY(y));
}

bool SGFlipY::initWithFlipY(bool y) {
  m_flipY = y;
  return true;
}

SGFlipY* SGFlipY::copy() const {
  auto* a = new SGFlipY();
  a->initWithFlipY(m_flipY);
  return a;
}

void SGFlipY::update(float) {
  if (auto* sprite = dynamic_cast<SGSprite*>(m_target)) sprite->setFlipY(m_flipY);
}

SGFiniteTimeAction* SGFlipY::reverse() const { return create(!m_flipY); }

// ---------------------------------------------------------------- SGPlace

SGPlace* SGPlace::create(const SGPoint& position) {
  auto* a = new SGPlace();
  return detail::finishCreate(a, a->initWithPosition(position));
}

bool SGPlace::initWithPosition(const SGPoint& position) {
  m_position = position;
  return true;
}

SGPlace* SGPlace::copy() const {
  auto* a = new SGPlace();
  a->initWithPosition(m_position);
  return a;
}

// Overwrites the position without keeping the old one, so the inherited reverse() places the node
// at the same point again.
void SGPlace::update(float) {
  if (m_target) m_target->setPosition(m_position);
}

// ---------------------------------------------------------------- call-function actions

SGCallFunc* SGCallFunc::create(SGObject* target, SEL_CallFunc selector) {
  auto* a = new SGCallFunc();
  a->m_callFunc = selector;
  // A null selector short-circuits the test, so initWithTarget() is not run and nothing is logged
  // for it; a null target is logged there.
  return detail::finishCreate(a, selector && a->initWithTarget(target));
}

SGCallFunc* SGCallFunc::create(const std::function<void()>& function) {
  auto* a = new SGCallFunc();
  a->m_function = function;
  return detail::finishCreate(a, static_cast<bool>(function));
}

// Contract: a null target is refused (false, logged); a new target is retained
// in place of the old one.
bool SGCallFunc::initWithTarget(SGObject* target) {
  if (!target) {
    log::print("actions", "a call-function action needs a target");
    return false;
  }
  setTargetCallback(target);
  return true;
}

SGCallFunc::~SGCallFunc() { SG_SAFE_RELEASE(m_selectorTarget); }

// Null is accepted here, unlike in initWithTarget(), and leaves the action without a target. The
// new target is retained before the old one is released, because the old one may hold the last
// other reference to it.
void SGCallFunc::setTargetCallback(SGObject* target) {
  if (target == m_selectorTarget) return;
  SG_SAFE_RETAIN(target);
  SG_SAFE_RELEASE(m_selectorTarget);
  m_selectorTarget = target;
}

// The member-pointer calls below go through locals: GCC 12's sanitizer
// instrumentation mis-evaluates such a call made directly on data members.
void SGCallFunc::execute() {
  SGObject* target = m_selectorTarget;
  const SEL_CallFunc selector = m_callFunc;
  // The selector form wins when both are set. With a selector but no target the call falls through
  // to the function, and does nothing if that is empty too.
  if (selector && target) (target->*selector)();
  else if (m_function) m_function();
}

SGCallFunc* SGCallFunc::copy() const {
  auto* a = new SGCallFunc();
  a->m_callFunc = m_callFunc;
  a->m_function = m_function;
  // Goes through the setter so that the copy holds its own reference; both destructors release the
  // target.
  a->setTargetCallback(m_selectorTarget);
  return a;
}

void SGCallFunc::update(float) { execute(); }

SGCallFuncN* SGCallFuncN::create(SGObject* target, SEL_CallFuncN selector) {
  auto* a = new SGCallFuncN();
  a->m_callFuncN = selector;
  return detail::finishCreate(a, selector && a->initWithTarget(target));
}

SGCallFuncN* SGCallFuncN::create(const std::function<void(SGNode*)>& function) {
  auto* a = new SGCallFuncN();
  a->m_functionN = function;
  return detail::finishCreate(a, static_cast<bool>(function));
}

// The base class's m_callFunc and m_function are not copied, since this kind's execute() does not
// read them.
SGCallFuncN* SGCallFuncN::copy() const {
  auto* a = new SGCallFuncN();
  a->m_callFuncN = m_callFuncN;
  a->m_functionN = m_functionN;
  a->setTargetCallback(m_selectorTarget);
  return a;
}

void SGCallFuncN::execute() {
  SGObject* target = m_selectorTarget;
  const SEL_CallFuncN selector = m_callFuncN;
  SGNode* node = m_target;
  if (selector && target) (target->*selector)(node);
  else if (m_functionN) m_functionN(node);
}

SGCallFuncND* SGCallFuncND::create(SGObject* target, SEL_CallFuncND selector, void* data) {
  auto* a = new SGCallFuncND();
  a->m_callFuncND = selector;
  // Only the pointer is stored, and copies share it, so the data must outlive this action and its
  // copies.
  a->m_data = data;
  return detail::finishCreate(a, selector && a->initWithTarget(target));
}

SGCallFuncND* SGCallFuncND::copy() const {
  auto* a = new SGCallFuncND();
  a->m_callFuncND = m_callFuncND;
  a->m_data = m_data;
  a->setTargetCallback(m_selectorTarget);
  return a;
}

void SGCallFuncND::execute() {
  SGObject* target = m_selectorTarget;
  const SEL_CallFuncND selector = m_callFuncND;
  SGNode* node = m_target;
  void* data = m_data;
  if (selector && target) (target->*selector)(node, data);
}

SGCallFuncO* SGCallFuncO::create(SGObject* target, SEL_CallFuncO selector, SGObject* object) {
  auto* a = new SGCallFuncO();
  a->m_callFuncO = selector;
  // Set before the checks: if creation is then refused, the destructor still balances this retain.
  // A null object is allowed and reaches the selector as null.
  a->setObject(object);
  return detail::finishCreate(a, selector && a->initWithTarget(target));
}

SGCallFuncO::~SGCallFuncO() { SG_SAFE_RELEASE(m_object); }

void SGCallFuncO::setObject(SGObject* object) {
  if (object == m_object) return;
  SG_SAFE_RETAIN(object);
  SG_SAFE_RELEASE(m_object);
  m_object = object;
}

SGCallFuncO* SGCallFuncO::copy() const {
  auto* a = new SGCallFuncO();
  a->m_callFuncO = m_callFuncO;
  a->setObject(m_object);
  a->setTargetCallback(m_selectorTarget);
  return a;
}

void SGCallFuncO::execute() {
  SGObject* target = m_selectorTarget;
  const SEL_CallFuncO selector = m_callFuncO;
  SGObject* object = m_object;
  if (selector && target) (target->*selector)(object);
}

}  // namespace stage2d
