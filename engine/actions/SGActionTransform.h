// Interval actions on a node's transform: rotation, position (straight, jumping,
// along a cubic Bezier curve), skew and scale.
//
// "To" actions read the node's state when they start and end exactly at the
// destination. "By" actions add their delta to the state at start. The moving
// "by" actions stack: when something else moves the node while they run (two
// moves in a spawn), they carry on from where the node is instead of jumping back.
//
// Each kind keeps the plain initWithDuration(duration) reachable beside its own.
#pragma once

#include "engine/actions/SGActionInterval.h"

namespace stage2d {

// Rotation in degrees, clockwise. RotateTo takes the shorter way round.
class SGRotateTo : public SGActionInterval {
 public:
  static SGRotateTo* create(float duration, float angle);                 // both axes
  static SGRotateTo* create(float duration, float angleX, float angleY);
  using SGActionInterval::initWithDuration;
  bool initWithDuration(float duration, float angleX, float angleY);

  SGRotateTo* copy() const override;
  void startWithTarget(SGNode* target) override;
  void update(float t) override;

 protected:
  SGRotateTo() = default;
  QuickStep quickStep() const override;
  inline void apply(float t);  // update(t): defined beside it and compiled into the quick step
  float m_dstAngleX = 0, m_startAngleX = 0, m_diffAngleX = 0;
  float m_dstAngleY = 0, m_startAngleY = 0, m_diffAngleY = 0;
};

class SGRotateBy : public SGActionInterval {
 public:
  static SGRotateBy* create(float duration, float deltaAngle);
  static SGRotateBy* create(float duration, float deltaAngleX, float deltaAngleY);
  using SGActionInterval::initWithDuration;
  bool initWithDuration(float duration, float deltaAngleX, float deltaAngleY);

  SGRotateBy* copy() const override;
  void startWithTarget(SGNode* target) override;
  void update(float t) override;
  SGRotateBy* reverse() const override;

 protected:
  SGRotateBy() = default;
  QuickStep quickStep() const override;
  inline void apply(float t);  // update(t): defined beside it and compiled into the quick step
  float m_angleX = 0, m_startAngleX = 0;
  float m_angleY = 0, m_startAngleY = 0;
};

class SGMoveBy : public SGActionInterval {
 public:
  static SGMoveBy* create(float duration, const SGPoint& delta);
  using SGActionInterval::initWithDuration;
  bool initWithDuration(float duration, const SGPoint& delta);

  SGMoveBy* copy() const override;
  void startWithTarget(SGNode* target) override;
  void update(float t) override;
  SGMoveBy* reverse() const override;

 protected:
  SGMoveBy() = default;
  QuickStep quickStep() const override;
  inline void apply(float t);  // update(t): defined beside it and compiled into the quick step
  SGPoint m_positionDelta;
  SGPoint m_startPosition;
  SGPoint m_previousPosition;  // where this action left the node last frame
};

class SGMoveTo : public SGMoveBy {
 public:
  static SGMoveTo* create(float duration, const SGPoint& position);
  using SGActionInterval::initWithDuration;
  bool initWithDuration(float duration, const SGPoint& position);

  SGMoveTo* copy() const override;
  void startWithTarget(SGNode* target) override;
  void update(float t) override;              // plain interpolation: ends at the destination
  SGMoveTo* reverse() const override;         // none

 protected:
  SGMoveTo() = default;
  QuickStep quickStep() const override;
  inline void apply(float t);  // update(t): defined beside it and compiled into the quick step
  SGPoint m_endPosition;
};

// Skew angles in degrees. SkewTo takes the shorter way round.
class SGSkewTo : public SGActionInterval {
 public:
  static SGSkewTo* create(float duration, float skewX, float skewY);
  using SGActionInterval::initWithDuration;
  bool initWithDuration(float duration, float skewX, float skewY);

  SGSkewTo* copy() const override;
  void startWithTarget(SGNode* target) override;
  void update(float t) override;

 protected:
  SGSkewTo() = default;
  QuickStep quickStep() const override;
  inline void apply(float t);  // update(t): defined beside it and compiled into the quick step
  float m_skewX = 0, m_skewY = 0;  // the destination (SkewBy: the delta)
  float m_startSkewX = 0, m_startSkewY = 0;
  float m_deltaX = 0, m_deltaY = 0;
};

class SGSkewBy : public SGSkewTo {
 public:
  static SGSkewBy* create(float duration, float deltaSkewX, float deltaSkewY);
  using SGActionInterval::initWithDuration;
  bool initWithDuration(float duration, float deltaSkewX, float deltaSkewY);

  SGSkewBy* copy() const override;
  void startWithTarget(SGNode* target) override;
  SGSkewBy* reverse() const override;

 protected:
  SGSkewBy() = default;
  QuickStep quickStep() const override;
};

// Parabolic hops of the given height while moving by the delta; `jumps` hops in all.
class SGJumpBy : public SGActionInterval {
 public:
  static SGJumpBy* create(float duration, const SGPoint& delta, float height, unsigned int jumps);
  using SGActionInterval::initWithDuration;
  bool initWithDuration(float duration, const SGPoint& delta, float height, unsigned int jumps);

  SGJumpBy* copy() const override;
  void startWithTarget(SGNode* target) override;
  void update(float t) override;
  SGJumpBy* reverse() const override;

 protected:
  SGJumpBy() = default;
  QuickStep quickStep() const override;
  inline void apply(float t);  // update(t): defined beside it and compiled into the quick step
  SGPoint m_startPosition, m_previousPosition;
  SGPoint m_delta;
  float m_height = 0;
  unsigned int m_jumps = 0;
};

class SGJumpTo : public SGJumpBy {
 public:
  static SGJumpTo* create(float duration, const SGPoint& position, float height, unsigned int jumps);
  using SGActionInterval::initWithDuration;
  bool initWithDuration(float duration, const SGPoint& position, float height, unsigned int jumps);

  SGJumpTo* copy() const override;
  void startWithTarget(SGNode* target) override;
  SGJumpTo* reverse() const override;         // none

 protected:
  SGJumpTo() = default;
  QuickStep quickStep() const override;
  SGPoint m_endPosition;
};

// A cubic Bezier curve from the node's position: end point and two control points.
struct sgBezierConfig {
  SGPoint endPosition;
  SGPoint controlPoint_1;
  SGPoint controlPoint_2;
};

// The Bezier polynomial with the four coordinates a (start), b, c (controls), d (end).
float sgBezierAt(float a, float b, float c, float d, float t);

class SGBezierBy : public SGActionInterval {
 public:
  static SGBezierBy* create(float duration, const sgBezierConfig& config);  // points relative to the start
  using SGActionInterval::initWithDuration;
  bool initWithDuration(float duration, const sgBezierConfig& config);

  SGBezierBy* copy() const override;
  void startWithTarget(SGNode* target) override;
  void update(float t) override;
  SGBezierBy* reverse() const override;       // the same curve, back to the start

 protected:
  SGBezierBy() = default;
  QuickStep quickStep() const override;
  inline void apply(float t);  // update(t): defined beside it and compiled into the quick step
  sgBezierConfig m_config;
  SGPoint m_startPosition, m_previousPosition;
};

class SGBezierTo : public SGBezierBy {
 public:
  static SGBezierTo* create(float duration, const sgBezierConfig& config);  // points in the parent's space
  using SGActionInterval::initWithDuration;
  bool initWithDuration(float duration, const sgBezierConfig& config);

  SGBezierTo* copy() const override;
  void startWithTarget(SGNode* target) override;
  SGBezierTo* reverse() const override;       // none

 protected:
  SGBezierTo() = default;
  QuickStep quickStep() const override;
  sgBezierConfig m_toConfig;
};

class SGScaleTo : public SGActionInterval {
 public:
  static SGScaleTo* create(float duration, float scale);
  static SGScaleTo* create(float duration, float scaleX, float scaleY);
  using SGActionInterval::initWithDuration;
  bool initWithDuration(float duration, float scaleX, float scaleY);

  SGScaleTo* copy() const override;
  void startWithTarget(SGNode* target) override;
  void update(float t) override;

 protected:
  SGScaleTo() = default;
  QuickStep quickStep() const override;
  inline void apply(float t);  // update(t): defined beside it and compiled into the quick step
  float m_endScaleX = 1, m_endScaleY = 1;  // the destination (ScaleBy: the factors)
  float m_startScaleX = 1, m_startScaleY = 1;
  float m_deltaX = 0, m_deltaY = 0;
};

// Multiplies the scale at start by the factors.
class SGScaleBy : public SGScaleTo {
 public:
  static SGScaleBy* create(float duration, float scale);
  static SGScaleBy* create(float duration, float scaleX, float scaleY);

  SGScaleBy* copy() const override;
  void startWithTarget(SGNode* target) override;
  SGScaleBy* reverse() const override;        // the inverse factors; none for a factor of 0

 protected:
  SGScaleBy() = default;
  QuickStep quickStep() const override;
};

}  // namespace stage2d
