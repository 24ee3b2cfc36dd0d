/*
 * Bends the timing of an interval action. An ease owns one inner action, takes over its duration
 * and forwards start, stop, reattach and progress to it, sending progress through the virtual
 * ease() on the way. The families add a rate, a period or a shared curve, and two macros then
 * stamp out the concrete kinds, which differ in curve and mirror. An ease needs a successful
 * initWithAction before it is started, stopped or updated, since those calls use the inner action
 * unchecked.
 */
#include "engine/actions/SGActionEase.h"

#include "engine/actions/SGTweenFunctions.h"
#include "engine/platform/Log.h"

namespace stage2d {
namespace {

// The inner action's reverse wrapped in the ease `Mirror` (made with `extra`),
// or null when the inner action has none.
template <class Mirror, class... Extra>
SGActionInterval* reverseWith(const SGActionInterval* inner, Extra... extra) {
  SGActionInterval* back = inner ? inner->reverse() : nullptr;
  // Unlike a copy() result, `back` is not released here: a reversed action is not owned by the
  // caller, and the mirror retains its own reference.
  return back ? Mirror::create(back, extra...) : nullptr;
}

// Fills a fresh ease with a copy of the inner action.
template <class Ease, class... Extra>
Ease* copyInto(Ease* ease, const SGActionInterval* inner, Extra... extra) {
  SGActionInterval* innerCopy = inner ? inner->copy() : nullptr;
  // With no inner copy this stops short of initWithAction, and finishCopy receives false.
  const bool ok = innerCopy && ease->initWithAction(innerCopy, extra...);
  // copy() handed over a reference and the ease has retained its own, so this one must go or the
  // inner copy would leak.
  SG_SAFE_RELEASE(innerCopy);
  return detail::finishCopy(ease, ok);
}

}  // namespace

// ---------------------------------------------------------------- SGActionEase

SGActionEase* SGActionEase::create(SGActionInterval* action) {
  auto* e = new SGActionEase();
  return detail::finishCreate(e, e->initWithAction(action));
}

// Contract: a null action is refused (false, logged); the duration is the inner action's.
bool SGActionEase::initWithAction(SGActionInterval* action) {
  if (!action) {
    log::print("actions", "an ease needs an interval action");
    return false;
  }
  // The duration is read once, here; a later change to the inner action's duration does not reach
  // the ease.
  initWithDuration(action->getDuration());
  // Retain comes before release: if the same action is passed in again, releasing first could
  // destroy it.
  action->retain();
  SG_SAFE_RELEASE(m_inner);
  m_inner = action;
  return true;
}

SGActionEase::~SGActionEase() { SG_SAFE_RELEASE(m_inner); }

SGActionEase* SGActionEase::copy() const { return copyInto(new SGActionEase(), m_inner); }

void SGActionEase::startWithTarget(SGNode* target) {
  SGActionInterval::startWithTarget(target);
  // Runs after the base call, because it reads the ease's own m_target.
  m_inner->startWithTarget(m_target);
}

void SGActionEase::stop() {
  m_inner->stop();
  SGActionInterval::stop();
}

// Both levels must move to the new node, or the inner action would go on changing the old one.
void SGActionEase::reattach(SGNode* target) {
  SGActionInterval::reattach(target);
  m_inner->reattach(target);
}

// The inner action is driven by progress alone, not by its own clock: a curve that squares t hands
// it 0.25 at t = 0.5.
void SGActionEase::update(float t) { m_inner->update(ease(t)); }

SGActionInterval* SGActionEase::reverse() const { return reverseWith<SGActionEase>(m_inner); }

// ---------------------------------------------------------------- families

SGEaseRateAction* SGEaseRateAction::create(SGActionInterval* action, float rate) {
  auto* e = new SGEaseRateAction();
  return detail::finishCreate(e, e->initWithAction(action, rate));
}

bool SGEaseRateAction::initWithAction(SGActionInterval* action, float rate) {
  m_rate = rate;
  return SGActionEase::initWithAction(action);
}

SGEaseRateAction* SGEaseRateAction::copy() const { return copyInto(new SGEaseRateAction(), m_inner, m_rate); }

// Rate 2 becomes 0.5. The result is the family class itself, whose inherited ease() returns t
// unchanged; only the kinds below bend the timing by the rate.
SGActionInterval* SGEaseRateAction::reverse() const { return reverseWith<SGEaseRateAction>(m_inner, 1 / m_rate); }

SGEaseElastic* SGEaseElastic::create(SGActionInterval* action, float period) {
  auto* e = new SGEaseElastic();
  return detail::finishCreate(e, e->initWithAction(action, period));
}

bool SGEaseElastic::initWithAction(SGActionInterval* action, float period) {
  m_period = period;
  return SGActionEase::initWithAction(action);
}

SGEaseElastic* SGEaseElastic::copy() const { return copyInto(new SGEaseElastic(), m_inner, m_period); }

SGEaseBounce* SGEaseBounce::create(SGActionInterval* action) {
  auto* e = new SGEaseBounce();
  return detail::finishCreate(e, e->initWithAction(action));
}

float SGEaseBounce::bounceTime(float t) const { return tween::bounceTime(t); }

SGEaseBounce* SGEaseBounce::copy() const { return copyInto(new SGEaseBounce(), m_inner); }

// ---------------------------------------------------------------- the kinds
// One block per kind: factory, copy, reverse (the mirror kind over the reversed
// inner action) and the curve.

#define SG_EASE_PLAIN(Name, Mirror, Curve)                                                        \
  Name* Name::create(SGActionInterval* action) {                                                  \
    auto* e = new Name();                                                                         \
    return detail::finishCreate(e, e->initWithAction(action));                                    \
  }                                                                                               \
  Name* Name::copy() const { return copyInto(new Name(), m_inner); }                                    \
  SGActionInterval* Name::reverse() const { return reverseWith<Mirror>(m_inner); }               \
  float Name::ease(float t) const { return Curve(t); }

// The form for kinds with a parameter. Field is read at call time, so a copy carries a rate or
// period changed through its setter. MirrorValue is expanded inside reverse(): SGEaseIn at rate 2
// mirrors to SGEaseIn at 0.5, SGEaseInOut keeps its rate, and elastic In and Out swap with the
// period unchanged.
#define SG_EASE_WITH(Name, Mirror, Curve, Field, MirrorValue)                                     \
  Name* Name::create(SGActionInterval* action, float value) {                                     \
    auto* e = new Name();                                                                         \
    return detail::finishCreate(e, e->initWithAction(action, value));                             \
  }                                                                                               \
  Name* Name::copy() const { return copyInto(new Name(), m_inner, Field); }                             \
  SGActionInterval* Name::reverse() const { return reverseWith<Mirror>(m_inner, MirrorValue); }  \
  float Name::ease(float t) const { return Curve(t, Field); }

// A rate ease reverses into the same kind with the inverse rate.
SG_EASE_WITH(SGEaseIn, SGEaseIn, tween::easeIn, m_rate, 1 / m_rate)
SG_EASE_WITH(SGEaseOut, SGEaseOut, tween::easeOut, m_rate, 1 / m_rate)
SG_EASE_WITH(SGEaseInOut, SGEaseInOut, tween::easeInOut, m_rate, m_rate)
SG_EASE_PLAIN(SGEaseExponentialIn, SGEaseExponentialOut, tween::exponentialIn)
SG_EASE_PLAIN(SGEaseExponentialOut, SGEaseExponentialIn, tween::exponentialOut)
SG_EASE_PLAIN(SGEaseExponentialInOut, SGEaseExponentialInOut, tween::exponentialInOut)
SG_EASE_PLAIN(SGEaseSineIn, SGEaseSineOut, tween::sineIn)
SG_EASE_PLAIN(SGEaseSineOut, SGEaseSineIn, tween::sineOut)
SG_EASE_PLAIN(SGEaseSineInOut, SGEaseSineInOut, tween::sineInOut)
SG_EASE_WITH(SGEaseElasticIn, SGEaseElasticOut, tween::elasticIn, m_period, m_period)
SG_EASE_WITH(SGEaseElasticOut, SGEaseElasticIn, tween::elasticOut, m_period, m_period)
SG_EASE_WITH(SGEaseElasticInOut, SGEaseElasticInOut, tween::elasticInOut, m_period, m_period)
SG_EASE_PLAIN(SGEaseBounceIn, SGEaseBounceOut, tween::bounceIn)
SG_EASE_PLAIN(SGEaseBounceOut, SGEaseBounceIn, tween::bounceOut)
SG_EASE_PLAIN(SGEaseBounceInOut, SGEaseBounceInOut, tween::bounceInOut)
SG_EASE_PLAIN(SGEaseBackIn, SGEaseBackOut, tween::backIn)
SG_EASE_PLAIN(SGEaseBackOut, SGEaseBackIn, tween::backOut)
SG_EASE_PLAIN(SGEaseBackInOut, SGEaseBackInOut, tween::backInOut)

#undef SG_EASE_PLAIN
#undef SG_EASE_WITH

}  // namespace stage2d
