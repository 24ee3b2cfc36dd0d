// Easing: an interval action run through a curve of its progress. The curves
// themselves are in SGTweenFunctions.h. An "in" ease starts slowly, "out" ends
// slowly, "in-out" does both; reversing an ease reverses the inner action and
// swaps "in" and "out", so the reverse retraces the same path in time.
#pragma once

#include "engine/actions/SGActionInterval.h"

namespace stage2d {

// The plain ease: the inner action's own timing.
class SGActionEase : public SGActionInterval {
 public:
  static SGActionEase* create(SGActionInterval* action);
  bool initWithAction(SGActionInterval* action);  // retained; null refused
  ~SGActionEase() override;

  SGActionInterval* getInnerAction() const { return m_inner; }

  SGActionEase* copy() const override;
  void startWithTarget(SGNode* target) override;
  void stop() override;
  void reattach(SGNode* target) override;
  void update(float t) override;
  SGActionInterval* reverse() const override;

 protected:
  SGActionEase() = default;
  virtual float ease(float t) const { return t; }
  SGActionInterval* m_inner = nullptr;
};

// Eases with a rate: the exponent of a power curve.
class SGEaseRateAction : public SGActionEase {
 public:
  static SGEaseRateAction* create(SGActionInterval* action, float rate);
  bool initWithAction(SGActionInterval* action, float rate);

  float getRate() const { return m_rate; }
  void setRate(float rate) { m_rate = rate; }

  SGEaseRateAction* copy() const override;
  SGActionInterval* reverse() const override;   // the reverse with the inverse rate

 protected:
  SGEaseRateAction() = default;
  float m_rate = 1;
};

// Eases with a period (elastic).
class SGEaseElastic : public SGActionEase {
 public:
  static SGEaseElastic* create(SGActionInterval* action, float period = 0.3f);
  bool initWithAction(SGActionInterval* action, float period = 0.3f);

  float getPeriod() const { return m_period; }
  void setPeriod(float period) { m_period = period; }

  SGEaseElastic* copy() const override;

 protected:
  SGEaseElastic() = default;
  float m_period = 0.3f;
};

// The bounce family shares the bouncing-ball curve.
class SGEaseBounce : public SGActionEase {
 public:
  static SGEaseBounce* create(SGActionInterval* action);
  float bounceTime(float t) const;

  SGEaseBounce* copy() const override;

 protected:
  SGEaseBounce() = default;
};

// Declares one ease kind: its factory, copy, reverse and curve.
#define SG_DECLARE_EASE(Name, Base, ...)                                 \
  class Name : public Base {                                             \
   public:                                                               \
    static Name* create(SGActionInterval* action __VA_ARGS__);           \
    Name* copy() const override;                                         \
    SGActionInterval* reverse() const override;                          \
                                                                         \
   protected:                                                            \
    Name() = default;                                                    \
    float ease(float t) const override;                                  \
  }

SG_DECLARE_EASE(SGEaseIn, SGEaseRateAction, , float rate);
SG_DECLARE_EASE(SGEaseOut, SGEaseRateAction, , float rate);
SG_DECLARE_EASE(SGEaseInOut, SGEaseRateAction, , float rate);
SG_DECLARE_EASE(SGEaseExponentialIn, SGActionEase);
SG_DECLARE_EASE(SGEaseExponentialOut, SGActionEase);
SG_DECLARE_EASE(SGEaseExponentialInOut, SGActionEase);
SG_DECLARE_EASE(SGEaseSineIn, SGActionEase);
SG_DECLARE_EASE(SGEaseSineOut, SGActionEase);
SG_DECLARE_EASE(SGEaseSineInOut, SGActionEase);
SG_DECLARE_EASE(SGEaseElasticIn, SGEaseElastic, , float period = 0.3f);
SG_DECLARE_EASE(SGEaseElasticOut, SGEaseElastic, , float period = 0.3f);
SG_DECLARE_EASE(SGEaseElasticInOut, SGEaseElastic, , float period = 0.3f);
SG_DECLARE_EASE(SGEaseBounceIn, SGEaseBounce);
SG_DECLARE_EASE(SGEaseBounceOut, SGEaseBounce);
SG_DECLARE_EASE(SGEaseBounceInOut, SGEaseBounce);
SG_DECLARE_EASE(SGEaseBackIn, SGActionEase);
SG_DECLARE_EASE(SGEaseBackOut, SGActionEase);
SG_DECLARE_EASE(SGEaseBackInOut, SGActionEase);

#undef SG_DECLARE_EASE

}  // namespace stage2d
