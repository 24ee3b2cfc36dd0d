/*
 * Animates a node's rotation, position, skew and scale. In each action the init method stores what
 * was asked for, startWithTarget reads the node's state and works out the start and the
 * difference, and apply(t) writes the value for progress t, so apply relies on startWithTarget
 * having run. update and quickStep lead to the same apply, which keeps both ways of stepping
 * equal. SGMoveTo, SGJumpTo and SGBezierTo turn an absolute goal into an offset at start and build
 * on their "by" kinds; SGSkewBy and SGScaleBy build on their "to" kinds instead. The hops, the
 * curves and SGMoveBy add up with other movement of the node, while SGMoveTo overwrites it.
 */
#include "engine/actions/SGActionTransform.h"

#include <cmath>

#include "engine/platform/Log.h"
#include "engine/scene/SGNode.h"

namespace stage2d {
namespace {

// An angle brought into (-range, range) keeping its sign, as the "to" actions start from.
float normalise(float angle, float range) {
  // fmod takes its sign from the angle: with a range of 360, 450 becomes 90 and -450 becomes -90.
  // An exact multiple of the range becomes 0.
  return angle > 0 ? std::fmod(angle, range) : std::fmod(angle, -range);
}

// The shorter way from one angle (degrees) to another.
float shortestTurn(float from, float to) {
  // From 350 to 10 the difference is -340, which becomes 20, so the turn passes through 360
  // instead of going back. One correction is enough for differences of up to 540 either way, which
  // holds for a start within (-360, 360) and a goal within [-180, 180]. A half turn of exactly 180
  // keeps its direction.
  float diff = to - from;
  if (diff > 180) diff -= 360;
  if (diff < -180) diff += 360;
  return diff;
}

// The stacking rule of the moving "by" actions: whatever moved the node since
// the last update shifts this action's start by as much.
SGPoint stackedStart(SGNode* target, SGPoint& start, const SGPoint& previous) {
  // start is changed in place, so a shift found once stays in for the rest of the run. If this
  // action last wrote (10, 0) and the node now stands at (10, 5), something else moved it by (0,
  // 5) and start moves by (0, 5) too. The caller must store the position it writes as the next
  // previous, or its own movement would be counted as foreign and added again.
  start = start + (target->getPosition() - previous);
  return start;
}

sgBezierConfig offsetConfig(const sgBezierConfig& c, const SGPoint& by) {
  // All three points move together, which keeps the shape of the curve.
  return sgBezierConfig{c.endPosition + by, c.controlPoint_1 + by, c.controlPoint_2 + by};
}

}  // namespace

float sgBezierAt(float a, float b, float c, float d, float t) {
  // The weights of the four values add up to 1: t = 0 gives a, t = 1 gives d, and t = 0.5 weighs
  // them 1/8, 3/8, 3/8 and 1/8.
  const float u = 1 - t;
  return u * u * u * a + 3 * t * u * u * b + 3 * t * t * u * c + t * t * t * d;
}

// ---------------------------------------------------------------- SGRotateTo

SGRotateTo* SGRotateTo::create(float duration, float angle) { return create(duration, angle, angle); }

SGRotateTo* SGRotateTo::create(float duration, float angleX, float angleY) {
  auto* a = new SGRotateTo();
  return detail::finishCreate(a, a->initWithDuration(duration, angleX, angleY));
}

bool SGRotateTo::initWithDuration(float duration, float angleX, float angleY) {
  SGActionInterval::initWithDuration(duration);
  m_dstAngleX = angleX;
  m_dstAngleY = angleY;
  return true;
}

SGRotateTo* SGRotateTo::copy() const {
  auto* a = new SGRotateTo();
  // The copy gets the goal only; start and difference belong to a run and are worked out when the
  // copy is started. The other copy methods here follow the same rule.
  a->initWithDuration(m_duration, m_dstAngleX, m_dstAngleY);
  return a;
}

void SGRotateTo::startWithTarget(SGNode* target) {
  SGActionInterval::startWithTarget(target);
  if (!target) return;
  // A node at 370 starts from 10, so turning to 90 covers 80 degrees and not -280. The node ends
  // at start plus difference, which may differ from the requested number by a full turn: from 0 to
  // 270 it turns by -90 and ends at -90.
  m_startAngleX = normalise(target->getRotationX(), 360);
  m_startAngleY = normalise(target->getRotationY(), 360);
  m_diffAngleX = shortestTurn(m_startAngleX, m_dstAngleX);
  m_diffAngleY = shortestTurn(m_startAngleY, m_dstAngleY);
}

// Not virtual, so that quickStep can name it as a template argument and have it compiled into the
// step; update is the virtual way to the same code.
inline void SGRotateTo::apply(float t) {
  if (!m_target) return;
  m_target->setRotationX(m_startAngleX + m_diffAngleX * t);
  m_target->setRotationY(m_startAngleY + m_diffAngleY * t);
}

void SGRotateTo::update(float t) { apply(t); }

// quickStepOf compares the exact type, so a derived kind that inherits this method gets null and
// is stepped through step() and isDone().
SGAction::QuickStep SGRotateTo::quickStep() const { return quickStepOf<SGRotateTo, &SGRotateTo::apply>(this); }

// ---------------------------------------------------------------- SGRotateBy

SGRotateBy* SGRotateBy::create(float duration, float deltaAngle) { return create(duration, deltaAngle, deltaAngle); }

SGRotateBy* SGRotateBy::create(float duration, float deltaAngleX, float deltaAngleY) {
  auto* a = new SGRotateBy();
  return detail::finishCreate(a, a->initWithDuration(duration, deltaAngleX, deltaAngleY));
}

bool SGRotateBy::initWithDuration(float duration, float deltaAngleX, float deltaAngleY) {
  SGActionInterval::initWithDuration(duration);
  m_angleX = deltaAngleX;
  m_angleY = deltaAngleY;
  return true;
}

SGRotateBy* SGRotateBy::copy() const {
  auto* a = new SGRotateBy();
  a->initWithDuration(m_duration, m_angleX, m_angleY);
  return a;
}

void SGRotateBy::startWithTarget(SGNode* target) {
  SGActionInterval::startWithTarget(target);
  if (!target) return;
  // The angle is taken as it stands and the delta is not shortened: 350 turned by 720 goes round
  // twice and ends at 1070.
  m_startAngleX = target->getRotationX();
  m_startAngleY = target->getRotationY();
}

inline void SGRotateBy::apply(float t) {
  if (!m_target) return;
  m_target->setRotationX(m_startAngleX + m_angleX * t);
  m_target->setRotationY(m_startAngleY + m_angleY * t);
}

void SGRotateBy::update(float t) { apply(t); }

SGAction::QuickStep SGRotateBy::quickStep() const { return quickStepOf<SGRotateBy, &SGRotateBy::apply>(this); }

// A relative turn needs no knowledge of where it started, so negating the deltas is enough, and
// the reverse can be made before this action has ever run.
SGRotateBy* SGRotateBy::reverse() const { return create(m_duration, -m_angleX, -m_angleY); }

// ---------------------------------------------------------------- SGMoveBy / SGMoveTo

SGMoveBy* SGMoveBy::create(float duration, const SGPoint& delta) {
  auto* a = new SGMoveBy();
  return detail::finishCreate(a, a->initWithDuration(duration, delta));
}

bool SGMoveBy::initWithDuration(float duration, const SGPoint& delta) {
  SGActionInterval::initWithDuration(duration);
  m_positionDelta = delta;
  return true;
}

SGMoveBy* SGMoveBy::copy() const {
  auto* a = new SGMoveBy();
  a->initWithDuration(m_duration, m_positionDelta);
  return a;
}

void SGMoveBy::startWithTarget(SGNode* target) {
  SGActionInterval::startWithTarget(target);
  if (!target) return;
  // Both begin at the same point, so the first apply finds no foreign movement unless something
  // moves the node in between.
  m_previousPosition = m_startPosition = target->getPosition();
}

inline void SGMoveBy::apply(float t) {
  if (!m_target) return;
  // stackedStart compares the node's position with the last one written here, so it has to run
  // before setPosition. Two of these actions on one node, by (100, 0) and by (0, 50), together
  // move it by (100, 50).
  const SGPoint position = stackedStart(m_target, m_startPosition, m_previousPosition) + m_positionDelta * t;
  m_target->setPosition(position);
  // Stored after every write, as the next call measures foreign movement from here.
  m_previousPosition = position;
}

void SGMoveBy::update(float t) { apply(t); }

SGAction::QuickStep SGMoveBy::quickStep() const { return quickStepOf<SGMoveBy, &SGMoveBy::apply>(this); }

SGMoveBy* SGMoveBy::reverse() const { return create(m_duration, -m_positionDelta); }

SGMoveTo* SGMoveTo::create(float duration, const SGPoint& position) {
  auto* a = new SGMoveTo();
  return detail::finishCreate(a, a->initWithDuration(duration, position));
}

bool SGMoveTo::initWithDuration(float duration, const SGPoint& position) {
  SGActionInterval::initWithDuration(duration);
  m_endPosition = position;
  return true;
}

SGMoveTo* SGMoveTo::copy() const {
  auto* a = new SGMoveTo();
  a->initWithDuration(m_duration, m_endPosition);
  return a;
}

void SGMoveTo::startWithTarget(SGNode* target) {
  SGMoveBy::startWithTarget(target);
  if (!target) return;
  // The goal becomes an offset only now, since the start is not known earlier. Starting the action
  // again from another place works the offset out afresh.
  m_positionDelta = m_endPosition - target->getPosition();
}

inline void SGMoveTo::apply(float t) {
  // Hides SGMoveBy's apply and leaves out the stacking: the position depends on start and t alone,
  // so the action arrives at m_endPosition and movement by others is overwritten at the next
  // update.
  if (m_target) m_target->setPosition(m_startPosition + m_positionDelta * t);
}

// Needed although it reads like the inherited one: apply is not virtual, so SGMoveBy::update would
// call SGMoveBy's apply and bring the stacking back.
void SGMoveTo::update(float t) { apply(t); }

SGAction::QuickStep SGMoveTo::quickStep() const { return quickStepOf<SGMoveTo, &SGMoveTo::apply>(this); }

SGMoveTo* SGMoveTo::reverse() const {
  // The way back leads to the starting position, which is unknown until the action runs. Callers
  // must be ready for null.
  log::print("actions", "SGMoveTo has no reverse");
  return nullptr;
}

// ---------------------------------------------------------------- SGSkewTo / SGSkewBy

SGSkewTo* SGSkewTo::create(float duration, float skewX, float skewY) {
  auto* a = new SGSkewTo();
  return detail::finishCreate(a, a->initWithDuration(duration, skewX, skewY));
}

bool SGSkewTo::initWithDuration(float duration, float skewX, float skewY) {
  SGActionInterval::initWithDuration(duration);
  m_skewX = skewX;
  m_skewY = skewY;
  return true;
}

SGSkewTo* SGSkewTo::copy() const {
  auto* a = new SGSkewTo();
  a->initWithDuration(m_duration, m_skewX, m_skewY);
  return a;
}

void SGSkewTo::startWithTarget(SGNode* target) {
  SGActionInterval::startWithTarget(target);
  if (!target) return;
  // Skews are reduced by 180, not 360: a node at 190 starts from 10, and skewing it to 30 then
  // covers 20. The difference is still shortened by full turns of 360.
  m_startSkewX = normalise(target->getSkewX(), 180);
  m_startSkewY = normalise(target->getSkewY(), 180);
  m_deltaX = shortestTurn(m_startSkewX, m_skewX);
  m_deltaY = shortestTurn(m_startSkewY, m_skewY);
}

inline void SGSkewTo::apply(float t) {
  if (!m_target) return;
  m_target->setSkewX(m_startSkewX + m_deltaX * t);
  m_target->setSkewY(m_startSkewY + m_deltaY * t);
}

void SGSkewTo::update(float t) { apply(t); }

SGAction::QuickStep SGSkewTo::quickStep() const { return quickStepOf<SGSkewTo, &SGSkewTo::apply>(this); }

SGSkewBy* SGSkewBy::create(float duration, float deltaSkewX, float deltaSkewY) {
  auto* a = new SGSkewBy();
  return detail::finishCreate(a, a->initWithDuration(duration, deltaSkewX, deltaSkewY));
}

bool SGSkewBy::initWithDuration(float duration, float deltaSkewX, float deltaSkewY) {
  // In this class m_skewX and m_skewY hold the amounts to add, not the angles to reach;
  // startWithTarget below reads them that way.
  return SGSkewTo::initWithDuration(duration, deltaSkewX, deltaSkewY);
}

SGSkewBy* SGSkewBy::copy() const {
  auto* a = new SGSkewBy();
  a->initWithDuration(m_duration, m_skewX, m_skewY);
  return a;
}

// Unlike SkewTo, no normalising: a skew by 30 from 170 ends at 200.
void SGSkewBy::startWithTarget(SGNode* target) {
  // Calls the interval's start directly and passes over SGSkewTo's, which would normalise the
  // start and shorten the difference. The inherited apply then works with the values set here.
  SGActionInterval::startWithTarget(target);
  if (!target) return;
  m_startSkewX = target->getSkewX();
  m_startSkewY = target->getSkewY();
  m_deltaX = m_skewX;
  m_deltaY = m_skewY;
}

SGSkewBy* SGSkewBy::reverse() const { return create(m_duration, -m_skewX, -m_skewY); }

// SGSkewTo's quickStep would return null for this class, as its type differs. The effect itself is
// the inherited apply.
SGAction::QuickStep SGSkewBy::quickStep() const { return quickStepOf<SGSkewBy, &SGSkewBy::apply>(this); }

// ---------------------------------------------------------------- SGJumpBy / SGJumpTo

SGJumpBy* SGJumpBy::create(float duration, const SGPoint& delta, float height, unsigned int jumps) {
  auto* a = new SGJumpBy();
  return detail::finishCreate(a, a->initWithDuration(duration, delta, height, jumps));
}

bool SGJumpBy::initWithDuration(float duration, const SGPoint& delta, float height, unsigned int jumps) {
  SGActionInterval::initWithDuration(duration);
  m_delta = delta;
  m_height = height;
  m_jumps = jumps;
  return true;
}

SGJumpBy* SGJumpBy::copy() const {
  auto* a = new SGJumpBy();
  a->initWithDuration(m_duration, m_delta, m_height, m_jumps);
  return a;
}

void SGJumpBy::startWithTarget(SGNode* target) {
  SGActionInterval::startWithTarget(target);
  if (!target) return;
  m_previousPosition = m_startPosition = target->getPosition();
}

// Each hop is the parabola 4h·f(1-f) over its fraction f of the way.
inline void SGJumpBy::apply(float t) {
  if (!m_target) return;
  // frac is the progress within the current hop. With 2 jumps, t = 0.25 gives 0.5, the top of the
  // first hop, where y is the full height plus a quarter of m_delta.y. At t = 1 the product is a
  // whole number, so frac is 0 and the node lands exactly on the offset. With 0 jumps frac stays 0
  // and the path is a straight line.
  const float frac = std::fmod(t * m_jumps, 1.0f);
  const float y = m_height * 4 * frac * (1 - frac) + m_delta.y * t;
  const float x = m_delta.x * t;
  // x and y are offsets from the start, so other movement of the node carries the whole path
  // along.
  const SGPoint position = stackedStart(m_target, m_startPosition, m_previousPosition) + SGPoint(x, y);
  m_target->setPosition(position);
  m_previousPosition = position;
}

void SGJumpBy::update(float t) { apply(t); }

SGAction::QuickStep SGJumpBy::quickStep() const { return quickStepOf<SGJumpBy, &SGJumpBy::apply>(this); }

// Only the way is negated. The height keeps its sign, so the hops of the reverse rise in the same
// direction.
SGJumpBy* SGJumpBy::reverse() const { return create(m_duration, -m_delta, m_height, m_jumps); }

SGJumpTo* SGJumpTo::create(float duration, const SGPoint& position, float height, unsigned int jumps) {
  auto* a = new SGJumpTo();
  return detail::finishCreate(a, a->initWithDuration(duration, position, height, jumps));
}

bool SGJumpTo::initWithDuration(float duration, const SGPoint& position, float height, unsigned int jumps) {
  // The zero offset only fills the place until startWithTarget knows where the node stands.
  SGJumpBy::initWithDuration(duration, SGPointZero, height, jumps);
  m_endPosition = position;
  return true;
}

SGJumpTo* SGJumpTo::copy() const {
  auto* a = new SGJumpTo();
  // Hands on m_endPosition and not m_delta, which holds the offset of one particular run.
  a->initWithDuration(m_duration, m_endPosition, m_height, m_jumps);
  return a;
}

void SGJumpTo::startWithTarget(SGNode* target) {
  SGJumpBy::startWithTarget(target);
  // Uses the start that SGJumpBy has just stored: from (10, 0) to (110, 50) the offset is (100,
  // 50). The inherited apply still stacks, so if something else moves the node during the run, the
  // landing point shifts by as much.
  m_delta = m_endPosition - m_startPosition;
}

SGJumpTo* SGJumpTo::reverse() const {
  log::print("actions", "SGJumpTo has no reverse");
  return nullptr;
}

SGAction::QuickStep SGJumpTo::quickStep() const { return quickStepOf<SGJumpTo, &SGJumpTo::apply>(this); }

// ---------------------------------------------------------------- SGBezierBy / SGBezierTo

SGBezierBy* SGBezierBy::create(float duration, const sgBezierConfig& config) {
  auto* a = new SGBezierBy();
  return detail::finishCreate(a, a->initWithDuration(duration, config));
}

bool SGBezierBy::initWithDuration(float duration, const sgBezierConfig& config) {
  SGActionInterval::initWithDuration(duration);
  m_config = config;
  return true;
}

SGBezierBy* SGBezierBy::copy() const {
  auto* a = new SGBezierBy();
  a->initWithDuration(m_duration, m_config);
  return a;
}

void SGBezierBy::startWithTarget(SGNode* target) {
  SGActionInterval::startWithTarget(target);
  if (!target) return;
  m_previousPosition = m_startPosition = target->getPosition();
}

inline void SGBezierBy::apply(float t) {
  if (!m_target) return;
  const sgBezierConfig& c = m_config;
  // The curve is relative to the start, hence the 0 as its first value; the start position is
  // added below.
  const float x = sgBezierAt(0, c.controlPoint_1.x, c.controlPoint_2.x, c.endPosition.x, t);
  const float y = sgBezierAt(0, c.controlPoint_1.y, c.controlPoint_2.y, c.endPosition.y, t);
  const SGPoint position = stackedStart(m_target, m_startPosition, m_previousPosition) + SGPoint(x, y);
  m_target->setPosition(position);
  m_previousPosition = position;
}

void SGBezierBy::update(float t) { apply(t); }

SGAction::QuickStep SGBezierBy::quickStep() const { return quickStepOf<SGBezierBy, &SGBezierBy::apply>(this); }

// Seen from the end point, the curve runs back through the control points in
// the opposite order.
SGBezierBy* SGBezierBy::reverse() const {
  // With the end at (100, 0) and control points (20, 50) and (80, 50), back is (-100, 0) and the
  // reverse gets the control points (-20, 50) and (-80, 50). The initialiser lists the end point
  // first, then the control points.
  const SGPoint back = -m_config.endPosition;
  return create(m_duration, sgBezierConfig{back, m_config.controlPoint_2 + back, m_config.controlPoint_1 + back});
}

SGBezierTo* SGBezierTo::create(float duration, const sgBezierConfig& config) {
  auto* a = new SGBezierTo();
  return detail::finishCreate(a, a->initWithDuration(duration, config));
}

bool SGBezierTo::initWithDuration(float duration, const sgBezierConfig& config) {
  SGActionInterval::initWithDuration(duration);
  // The absolute points stay in m_toConfig. The inherited m_config, which apply reads, is filled
  // at each start, so a second run from another place does not build on offsets of the first.
  m_toConfig = config;
  return true;
}

SGBezierTo* SGBezierTo::copy() const {
  auto* a = new SGBezierTo();
  a->initWithDuration(m_duration, m_toConfig);
  return a;
}

void SGBezierTo::startWithTarget(SGNode* target) {
  SGBezierBy::startWithTarget(target);
  // Subtracting the start makes the points relative, as SGBezierBy expects: from (10, 10) an end
  // point of (110, 10) becomes (100, 0).
  m_config = offsetConfig(m_toConfig, -m_startPosition);
}

SGBezierTo* SGBezierTo::reverse() const {
  log::print("actions", "SGBezierTo has no reverse");
  return nullptr;
}

SGAction::QuickStep SGBezierTo::quickStep() const { return quickStepOf<SGBezierTo, &SGBezierTo::apply>(this); }

// ---------------------------------------------------------------- SGScaleTo / SGScaleBy

SGScaleTo* SGScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

SGScaleTo* SGScaleTo::create(float duration, float scaleX, float scaleY) {
  auto* a = new SGScaleTo();
  return detail::finishCreate(a, a->initWithDuration(duration, scaleX, scaleY));
}

bool SGScaleTo::initWithDuration(float duration, float scaleX, float scaleY) {
  SGActionInterval::initWithDuration(duration);
  m_endScaleX = scaleX;
  m_endScaleY = scaleY;
  return true;
}

SGScaleTo* SGScaleTo::copy() const {
  auto* a = new SGScaleTo();
  a->initWithDuration(m_duration, m_endScaleX, m_endScaleY);
  return a;
}

void SGScaleTo::startWithTarget(SGNode* target) {
  SGActionInterval::startWithTarget(target);
  if (!target) return;
  // Scales are interpolated by plain difference: from 1 to 3, t = 0.5 gives 2.
  m_startScaleX = target->getScaleX();
  m_startScaleY = target->getScaleY();
  m_deltaX = m_endScaleX - m_startScaleX;
  m_deltaY = m_endScaleY - m_startScaleY;
}

inline void SGScaleTo::apply(float t) {
  if (!m_target) return;
  m_target->setScaleX(m_startScaleX + m_deltaX * t);
  m_target->setScaleY(m_startScaleY + m_deltaY * t);
}

void SGScaleTo::update(float t) { apply(t); }

SGAction::QuickStep SGScaleTo::quickStep() const { return quickStepOf<SGScaleTo, &SGScaleTo::apply>(this); }

SGScaleBy* SGScaleBy::create(float duration, float scale) { return create(duration, scale, scale); }

SGScaleBy* SGScaleBy::create(float duration, float scaleX, float scaleY) {
  auto* a = new SGScaleBy();
  return detail::finishCreate(a, a->initWithDuration(duration, scaleX, scaleY));
}

SGScaleBy* SGScaleBy::copy() const {
  auto* a = new SGScaleBy();
  a->initWithDuration(m_duration, m_endScaleX, m_endScaleY);
  return a;
}

void SGScaleBy::startWithTarget(SGNode* target) {
  SGScaleTo::startWithTarget(target);
  // Here m_endScaleX and m_endScaleY are factors, so the differences SGScaleTo has just worked out
  // are wrong for this class and are replaced; this must come after the base call, which also
  // reads the start scales. A node at 2 scaled by 3 gets the difference 4 and ends at 6.
  m_deltaX = m_startScaleX * m_endScaleX - m_startScaleX;
  m_deltaY = m_startScaleY * m_endScaleY - m_startScaleY;
}

SGScaleBy* SGScaleBy::reverse() const {
  // One factor of 0 on either axis is enough to refuse: that scale has collapsed to 0, and no
  // factor brings it back.
  if (m_endScaleX == 0 || m_endScaleY == 0) {
    log::print("actions", "SGScaleBy by 0 has no reverse");
    return nullptr;
  }
  // Undoes a scale by multiplication: after a factor of 4 a node that began at 2 stands at 8, and
  // 0.25 takes it back to 2.
  return create(m_duration, 1 / m_endScaleX, 1 / m_endScaleY);
}

SGAction::QuickStep SGScaleBy::quickStep() const { return quickStepOf<SGScaleBy, &SGScaleBy::apply>(this); }

}  // namespace stage2d
