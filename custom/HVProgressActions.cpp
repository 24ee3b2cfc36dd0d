/*
 * Animates a progress display by interpolating linearly between two percentages. Both actions go
 * through shared helpers that pick the kind of target by dynamic cast at each call. HVProgressTo
 * reads its start value in startWithTarget, which must therefore run before update, while
 * HVProgressFromTo gets both ends at creation.
 */
#include "custom/HVProgressActions.h"

#include "engine/scene/SGProgressTimer.h"
#include "engine/ui/UIWidgets.h"

namespace stage2d {
namespace {

using extension::UILoadingBar;

// The target's progress in percent; false for a target that shows none.
bool readProgress(SGNode* target, float* percent) {
  // A null target fails both casts and ends at false, with *percent untouched.
  if (auto* timer = dynamic_cast<SGProgressTimer*>(target)) {
    *percent = timer->getPercentage();
    return true;
  }
  if (auto* bar = dynamic_cast<UILoadingBar*>(target)) {
    *percent = static_cast<float>(bar->getPercent());
    return true;
  }
  return false;
}

// A loading bar takes whole percents: the value truncated toward zero (40.9 gives 40).
void writeProgress(SGNode* target, float percent) {
  if (auto* timer = dynamic_cast<SGProgressTimer*>(target)) timer->setPercentage(percent);
  else if (auto* bar = dynamic_cast<UILoadingBar*>(target)) bar->setPercent(static_cast<int>(percent));
}

}  // namespace

// ---------------------------------------------------------------- HVProgressTo

HVProgressTo* HVProgressTo::create(float duration, float percent) {
  auto* a = new HVProgressTo();
  return detail::finishCreate(a, a->initWithDuration(duration, percent));
}

HVProgressTo* HVProgressTo::copy() const {
  auto* a = new HVProgressTo();
  // The start value is not carried over, since the copy reads its own from its target when it
  // starts.
  return detail::finishCopy(a, a->initWithDuration(m_duration, m_to));
}

void HVProgressTo::startWithTarget(SGNode* target) {
  SGActionInterval::startWithTarget(target);  // not the engine's own reading of the timer
  readProgress(target, &m_from);
  // Without this, a full target sent to 100 would move from 100 to 100 and show no change.
  if (m_from == 100) m_from = 0;
}

// From 20 to 80, t = 0.25 writes 35.
void HVProgressTo::update(float t) { writeProgress(m_target, m_from + (m_to - m_from) * t); }

// ---------------------------------------------------------------- HVProgressFromTo

HVProgressFromTo* HVProgressFromTo::create(float duration, float fromPercentage, float toPercentage) {
  auto* a = new HVProgressFromTo();
  return detail::finishCreate(a, a->initWithDuration(duration, fromPercentage, toPercentage));
}

HVProgressFromTo* HVProgressFromTo::copy() const {
  auto* a = new HVProgressFromTo();
  return detail::finishCopy(a, a->initWithDuration(m_duration, m_from, m_to));
}

void HVProgressFromTo::update(float t) { writeProgress(m_target, m_from + (m_to - m_from) * t); }

HVProgressFromTo* HVProgressFromTo::reverse() const { return create(m_duration, m_to, m_from); }

}  // namespace stage2d
