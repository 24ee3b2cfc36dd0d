/*
 * Moves a progress timer's percentage in a straight line from one value to another. SGProgressTo
 * reads its starting value from the timer when it is started, while SGProgressFromTo is given both
 * ends at creation and can therefore be reversed. Both look the timer up by dynamic_cast on every
 * use, so a node of another kind is passed over without an error.
 */
#include "engine/actions/SGActionProgressTimer.h"

#include "engine/scene/SGProgressTimer.h"

namespace stage2d {
namespace {

SGProgressTimer* timerOf(SGNode* node) { return dynamic_cast<SGProgressTimer*>(node); }

}  // namespace

// ---------------------------------------------------------------- SGProgressTo

SGProgressTo* SGProgressTo::create(float duration, float percent) {
  auto* a = new SGProgressTo();
  return detail::finishCreate(a, a->initWithDuration(duration, percent));
}

bool SGProgressTo::initWithDuration(float duration, float percent) {
  SGActionInterval::initWithDuration(duration);
  m_to = percent;
  return true;
}

SGProgressTo* SGProgressTo::copy() const {
  auto* a = new SGProgressTo();
  // Only the goal is handed on; the copy reads its own m_from when it is started.
  a->initWithDuration(m_duration, m_to);
  return a;
}

void SGProgressTo::startWithTarget(SGNode* target) {
  SGActionInterval::startWithTarget(target);
  if (SGProgressTimer* timer = timerOf(target)) m_from = timer->getPercentage();
  // Without this a timer at 100 sent to 100 would have a difference of 0 and stand still. The
  // comparison is exact: a timer at 99.5 goes on from 99.5.
  if (m_from == 100) m_from = 0;
}

void SGProgressTo::update(float t) {
  if (SGProgressTimer* timer = timerOf(m_target)) timer->setPercentage(m_from + (m_to - m_from) * t);
}

// ---------------------------------------------------------------- SGProgressFromTo

SGProgressFromTo* SGProgressFromTo::create(float duration, float fromPercentage, float toPercentage) {
  auto* a = new SGProgressFromTo();
  return detail::finishCreate(a, a->initWithDuration(duration, fromPercentage, toPercentage));
}

bool SGProgressFromTo::initWithDuration(float duration, float fromPercentage, float toPercentage) {
  SGActionInterval::initWithDuration(duration);
  m_from = fromPercentage;
  m_to = toPercentage;
  return true;
}

SGProgressFromTo* SGProgressFromTo::copy() const {
  auto* a = new SGProgressFromTo();
  a->initWithDuration(m_duration, m_from, m_to);
  return a;
}

void SGProgressFromTo::update(float t) {
  // From 20 to 80, t = 0.5 sets 50.
  if (SGProgressTimer* timer = timerOf(m_target)) timer->setPercentage(m_from + (m_to - m_from) * t);
}

SGProgressFromTo* SGProgressFromTo::reverse() const { return create(m_duration, m_to, m_from); }

}  // namespace stage2d
