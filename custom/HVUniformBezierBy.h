// A relative cubic Bezier movement at uniform speed along the curve: the curve
// starts at the node's position at start, and the node covers equal lengths of
// it in equal times (the curve is parametrised by arc length). For native use;
// scripts have the engine's SGBezierBy.
//
// With P1, P2 the control points and P3 the end, all relative to the start:
//   B(u)  = 3u(1-u)^2 P1 + 3u^2(1-u) P2 + u^3 P3
//   s(u)  = |B'(u)|, the speed along the curve
//   L(x)  = the length from 0 to x by Simpson's rule on n = trunc(100x) (made
//           even) intervals; 0 when n is 0
// update(t) finds u with L(u) = t * L(1) by Newton's method (stop once a step
// moves u by less than 0.01) and puts the node at start + B(u).
#pragma once

#include "engine/actions/SGActionTransform.h"

namespace stage2d {

class HVUniformBezierBy : public SGActionInterval {
 public:
  static HVUniformBezierBy* create(float duration, const sgBezierConfig& config);
  using SGActionInterval::initWithDuration;
  bool initWithDuration(float duration, const sgBezierConfig& config);  // computes the length L(1)

  float getTotalLength() const { return m_totalLength; }
  SGPoint pointAt(float u) const;   // B(u)
  float speedAt(float u) const;     // s(u)
  float lengthTo(float x) const;    // L(x)

  HVUniformBezierBy* copy() const override;
  void startWithTarget(SGNode* target) override;
  void update(float t) override;
  // end' = -end, control 1' = control 2 - end, control 2' = control 1 - end:
  // the same curve, back to the start.
  HVUniformBezierBy* reverse() const override;

 protected:
  HVUniformBezierBy() = default;

  sgBezierConfig m_config;
  SGPoint m_startPosition;
  float m_totalLength = 0;
};

}  // namespace stage2d
