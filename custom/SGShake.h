// Shakes: the node jitters around the position it had when the action started,
// by random offsets within a rectangle of the given half-widths (the strengths),
// and is put back there when the action stops. SGShake's amplitude grows with
// the progress; SGFallOffShake's decays to nothing by the end.
//
// The offsets come from the C library's lrand48 sequence, which the actions
// never seed: r = lrand48() / 2^31 in [0, 1), and the offset for strength s is
// r * 2s - s, in [-s, s); x is drawn before y.
#pragma once

#include "engine/actions/SGActionInterval.h"

namespace stage2d {

class SGShake : public SGActionInterval {
 public:
  static SGShake* create(float duration, float strength);                         // the same on both axes
  static SGShake* createWithStrength(float duration, float strengthX, float strengthY);
  using SGActionInterval::initWithDuration;
  bool initWithDuration(float duration, float strengthX, float strengthY);

  float getStrengthX() const { return m_strengthX; }
  float getStrengthY() const { return m_strengthY; }

  SGShake* copy() const override;
  void startWithTarget(SGNode* target) override;  // remembers the target's position
  void update(float t) override;                  // offset scaled by t
  void stop() override;                           // the target back at its position at start

 protected:
  SGShake() = default;
  void shakeBy(float amplitude);                  // the target at start + one random offset times amplitude

  float m_initialX = 0, m_initialY = 0;
  float m_strengthX = 0, m_strengthY = 0;
};

class SGFallOffShake : public SGShake {
 public:
  static SGFallOffShake* create(float duration, float strength);
  static SGFallOffShake* createWithStrength(float duration, float strengthX, float strengthY);

  SGFallOffShake* copy() const override;
  // Offset scaled by (duration - elapsed) / duration, the action's own elapsed
  // time, not t; 0 once the time is up.
  void update(float t) override;

 protected:
  SGFallOffShake() = default;
};

}  // namespace stage2d
