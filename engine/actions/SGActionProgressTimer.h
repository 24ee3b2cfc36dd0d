// Interval actions on a progress timer's percentage. Other targets are left alone.
//
// Each kind keeps the plain initWithDuration(duration) reachable beside its own.
#pragma once

#include "engine/actions/SGActionInterval.h"

namespace stage2d {

// From the timer's percentage at start to the given one. A timer that stands
// at 100 starts from 0, so that running the same fill again fills it anew.
class SGProgressTo : public SGActionInterval {
 public:
  static SGProgressTo* create(float duration, float percent);
  using SGActionInterval::initWithDuration;
  bool initWithDuration(float duration, float percent);

  SGProgressTo* copy() const override;
  void startWithTarget(SGNode* target) override;
  void update(float t) override;

 protected:
  SGProgressTo() = default;
  float m_to = 0;
  float m_from = 0;
};

class SGProgressFromTo : public SGActionInterval {
 public:
  static SGProgressFromTo* create(float duration, float fromPercentage, float toPercentage);
  using SGActionInterval::initWithDuration;
  bool initWithDuration(float duration, float fromPercentage, float toPercentage);

  SGProgressFromTo* copy() const override;
  void update(float t) override;
  SGProgressFromTo* reverse() const override;  // from and to swapped

 protected:
  SGProgressFromTo() = default;
  float m_to = 0;
  float m_from = 0;
};

}  // namespace stage2d
