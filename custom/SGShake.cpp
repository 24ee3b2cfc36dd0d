/*
 * Jitters a node about a fixed point. startWithTarget() records the node's position, each update()
 * chooses an amplitude and hands it to shakeBy(), which places the node relative to that record,
 * and stop() puts it back. The fall-off variant shares this path and differs in the amplitude it
 * passes.
 */
#include "custom/SGShake.h"

#include <algorithm>
#include <cfloat>
#include <cstdlib>

#include "engine/scene/SGNode.h"

namespace stage2d {
namespace {

// One offset for strength s: r * 2s - s with r = lrand48() / 2^31, in [-s, s).
// Worked in double, where r stays below 1.
float randomOffset(float strength) {
  const double r = static_cast<double>(lrand48()) / 2147483648.0;
  return static_cast<float>(r * 2.0 * strength - strength);
}

// The tail shared by the factories: autoreleased, or null when init refused.
template <class T>
T* made(T* action, float duration, float strengthX, float strengthY) {
  return detail::finishCreate(action, action->initWithDuration(duration, strengthX, strengthY));
}

}  // namespace

// ---------------------------------------------------------------- SGShake

SGShake* SGShake::create(float duration, float strength) { return createWithStrength(duration, strength, strength); }

SGShake* SGShake::createWithStrength(float duration, float strengthX, float strengthY) {
  return made(new SGShake(), duration, strengthX, strengthY);
}

bool SGShake::initWithDuration(float duration, float strengthX, float strengthY) {
  if (!SGActionInterval::initWithDuration(duration)) return false;
  m_strengthX = strengthX;
  m_strengthY = strengthY;
  return true;
}

SGShake* SGShake::copy() const {
  auto* a = new SGShake();
  // Only the settings are carried over; the copy records its own start position when it is
  // started.
  return detail::finishCopy(a, a->initWithDuration(m_duration, m_strengthX, m_strengthY));
}

void SGShake::startWithTarget(SGNode* target) {
  SGActionInterval::startWithTarget(target);
  if (!target) return;
  m_initialX = target->getPositionX();
  m_initialY = target->getPositionY();
}

void SGShake::shakeBy(float amplitude) {
  if (!m_target) return;
  // Two statements fix the order of the draws, which is unspecified between arguments of one call.
  // Strength 10 with r = 0.75 gives 5, so amplitude 0.5 moves the node by 2.5.
  const float dx = randomOffset(m_strengthX) * amplitude;
  const float dy = randomOffset(m_strengthY) * amplitude;
  // Adding to the recorded start, not the current position, keeps offsets from accumulating into a
  // drift.
  m_target->setPosition(SGPoint(m_initialX + dx, m_initialY + dy));
}

void SGShake::update(float t) { shakeBy(t); }

void SGShake::stop() {
  // Restored ahead of the base stop() because this needs m_target.
  if (m_target) m_target->setPosition(SGPoint(m_initialX, m_initialY));
  SGActionInterval::stop();
}

// ---------------------------------------------------------------- SGFallOffShake

SGFallOffShake* SGFallOffShake::create(float duration, float strength) {
  return createWithStrength(duration, strength, strength);
}

SGFallOffShake* SGFallOffShake::createWithStrength(float duration, float strengthX, float strengthY) {
  return made(new SGFallOffShake(), duration, strengthX, strengthY);
}

SGFallOffShake* SGFallOffShake::copy() const {
  auto* a = new SGFallOffShake();
  return detail::finishCopy(a, a->initWithDuration(m_duration, m_strengthX, m_strengthY));
}

void SGFallOffShake::update(float) {
  const float duration = std::max(m_duration, FLT_EPSILON);  // a script may have set any duration
  // Duration 2 with 0.5 elapsed gives 0.75; the outer max stops an overrun from turning the
  // amplitude negative.
  shakeBy(std::max(0.0f, (duration - getElapsed()) / duration));
}

}  // namespace stage2d
