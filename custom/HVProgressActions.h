// The engine's progress actions, extended so that they drive the percentage of
// whatever target shows progress: a progress timer (a float percentage) or a
// loading bar (an integer percent; values are truncated toward zero). Any other
// target is left alone without error.
#pragma once

#include "engine/actions/SGActionProgressTimer.h"

namespace stage2d {

// From the target's percentage at start to `to`; a target that shows 100 starts
// from 0, so the same fill runs anew. A target that shows no progress keeps the
// from value of the previous run (0 for a new action).
class HVProgressTo : public SGProgressTo {
 public:
  static HVProgressTo* create(float duration, float percent);

  HVProgressTo* copy() const override;
  void startWithTarget(SGNode* target) override;
  void update(float t) override;

 protected:
  HVProgressTo() = default;
};

class HVProgressFromTo : public SGProgressFromTo {
 public:
  static HVProgressFromTo* create(float duration, float fromPercentage, float toPercentage);

  HVProgressFromTo* copy() const override;
  void update(float t) override;
  HVProgressFromTo* reverse() const override;  // from and to swapped

 protected:
  HVProgressFromTo() = default;
};

}  // namespace stage2d
