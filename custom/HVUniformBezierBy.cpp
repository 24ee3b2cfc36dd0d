#include "custom/HVUniformBezierBy.h"

#include <cmath>

#include "engine/scene/SGNode.h"

namespace stage2d {
namespace {

constexpr float kNewtonTolerance = 0.01f;
// Newton's method converges in a few steps on any curve with a speed; the cap
// only ends the search on a curve whose speed vanishes somewhere.
constexpr int kMaxNewtonSteps = 32;

// The derivative of one coordinate of B at u.
float derivative(float p1, float p2, float p3, float u) {
  const float v = 1 - u;
  return 3 * v * v * p1 - 6 * v * u * p1 + 6 * v * u * p2 - 3 * u * u * p2 + 3 * u * u * p3;
}

}  // namespace

HVUniformBezierBy* HVUniformBezierBy::create(float duration, const sgBezierConfig& config) {
  auto* a = new HVUniformBezierBy();
  return detail::finishCreate(a, a->initWithDuration(duration, config));
}

bool HVUniformBezierBy::initWithDuration(float duration, const sgBezierConfig& config) {
  if (!SGActionInterval::initWithDuration(duration)) return false;
  m_config = config;
  m_totalLength = lengthTo(1);
  return true;
}

SGPoint HVUniformBezierBy::pointAt(float u) const {
  return SGPoint(sgBezierAt(0, m_config.controlPoint_1.x, m_config.controlPoint_2.x, m_config.endPosition.x, u),
                 sgBezierAt(0, m_config.controlPoint_1.y, m_config.controlPoint_2.y, m_config.endPosition.y, u));
}

float HVUniformBezierBy::speedAt(float u) const {
  const sgBezierConfig& c = m_config;
  const float dx = derivative(c.controlPoint_1.x, c.controlPoint_2.x, c.endPosition.x, u);
  const float dy = derivative(c.controlPoint_1.y, c.controlPoint_2.y, c.endPosition.y, u);
  return std::sqrt(dx * dx + dy * dy);
}

// Contract: the composite Simpson rule on n = trunc(100x) intervals, n made
// even; x below 0.01 (n = 0) gives 0.
float HVUniformBezierBy::lengthTo(float x) const {
  int n = static_cast<int>(x * 100);
  if (n % 2 != 0) ++n;
  if (n <= 0) return 0;
  const float h = x / n;
  float odd = 0, even = 0;
  for (int k = 1; k < n; k += 2) odd += speedAt(k * h);
  for (int k = 2; k < n; k += 2) even += speedAt(k * h);
  return (speedAt(0) + speedAt(x) + 2 * even + 4 * odd) * h / 3;
}

HVUniformBezierBy* HVUniformBezierBy::copy() const {
  auto* a = new HVUniformBezierBy();
  return detail::finishCopy(a, a->initWithDuration(m_duration, m_config));
}

void HVUniformBezierBy::startWithTarget(SGNode* target) {
  SGActionInterval::startWithTarget(target);
  if (target) m_startPosition = target->getPosition();
}

// A curve without length (all points at the start) leaves the node at the
// start; where the speed is 0 Newton's step is undefined, and the search stops
// at the u it has.
void HVUniformBezierBy::update(float t) {
  if (!m_target) return;
  const float wanted = t * m_totalLength;
  float u = t;
  for (int i = 0; i < kMaxNewtonSteps; ++i) {
    const float speed = speedAt(u);
    if (!(speed > 0)) break;
    const float next = u - (lengthTo(u) - wanted) / speed;
    const bool settled = std::fabs(u - next) < kNewtonTolerance;
    u = next;
    if (settled) break;
  }
  m_target->setPosition(m_startPosition + pointAt(u));
}

HVUniformBezierBy* HVUniformBezierBy::reverse() const {
  sgBezierConfig back;
  back.endPosition = SGPoint(-m_config.endPosition.x, -m_config.endPosition.y);
  back.controlPoint_1 = m_config.controlPoint_2 - m_config.endPosition;
  back.controlPoint_2 = m_config.controlPoint_1 - m_config.endPosition;
  return create(m_duration, back);
}

}  // namespace stage2d
