// Interval actions (a duration, progress from 0 to 1) and the composites that
// combine finite-time actions: sequence, spawn, repeat, repeat for ever, delay,
// reverse time and targeted action.
//
// Timing: step(dt) adds dt to the elapsed time (the first step after start adds
// nothing) and calls update(min(1, elapsed / duration)). A duration of 0 counts
// as FLT_EPSILON, so such an action reaches the end on its second step. The
// composites give each inner action exactly the stretch of time it owns: a
// repeat of a sequence fires every instant action of the sequence once per
// repetition, however large the steps.
#pragma once

#include <algorithm>
#include <cfloat>
#include <typeinfo>
#include <vector>

#include "engine/actions/SGAction.h"

namespace stage2d {

class SGArray;

class SGActionInterval : public SGFiniteTimeAction {
 public:
  static SGActionInterval* create(float duration);  // waits and changes nothing
  virtual bool initWithDuration(float duration);

  float getElapsed() const { return static_cast<float>(m_elapsed); }
  // A factor some actions (shakes, waves) apply to their amplitude; 1 by default.
  void setAmplitudeRate(float rate) { m_amplitudeRate = rate; }
  float getAmplitudeRate() const { return m_amplitudeRate; }

  SGActionInterval* copy() const override;
  bool isDone() const override { return m_elapsed >= m_duration; }
  void step(float dt) override;                   // update(advance(dt))
  void startWithTarget(SGNode* target) override;
  SGActionInterval* reverse() const override;     // null unless the kind has a reverse

 protected:
  SGActionInterval() = default;

  // The clock of step(): adds dt to the elapsed time (nothing on the first step
  // after start) and returns the progress, within [0, 1].
  float advance(float dt) {
    if (m_firstTick) {
      m_firstTick = false;
      m_elapsed = 0;
    } else {
      m_elapsed += dt;
    }
    const double progress = m_elapsed / std::max(m_duration, FLT_EPSILON);
    return static_cast<float>(std::max(0.0, std::min(1.0, progress)));
  }

  // The quick step of a kind K whose update(t) is `Effect` (a non-virtual member
  // defined where K's update is, so that it is compiled into the step) and whose
  // step() and isDone() are the interval's: one call for the clock, the effect
  // and the done check. Only an action that is exactly a K gets it; a kind
  // derived from K may change any of the three, and is stepped the general way
  // unless it gives a quick step of its own.
  template <class K, auto Effect>
  static QuickStep quickStepOf(const K* self) {
    return typeid(*self) == typeid(K) ? &stepAs<K, Effect> : nullptr;
  }
  template <class K, auto Effect>
  static bool stepAs(SGAction* action, float dt) {
    K* self = static_cast<K*>(action);
    (self->*Effect)(self->advance(dt));
    return self->K::isDone();
  }
  // Forwards update(t) to an inner action, firing an instant one only once per
  // start: instant actions have no time of their own, so every update would fire them.
  static void forwardUpdate(SGFiniteTimeAction* inner, float t, bool& instantFired);

  // Added up in double: frame steps such as 1/60 s, summed in float, fall short
  // of the duration they make together, and the action would end a frame late.
  double m_elapsed = 0;
  float m_amplitudeRate = 1.0f;
  bool m_firstTick = true;
};

// Two actions one after the other; longer chains are sequences of sequences.
class SGSequence : public SGActionInterval {
 public:
  static SGSequence* create(SGFiniteTimeAction* first, ...);   // null-terminated; null when empty
  static SGSequence* create(SGArray* actions);                // only finite-time actions; null when empty
  static SGSequence* create(const std::vector<SGFiniteTimeAction*>& actions);
  static SGSequence* createWithTwoActions(SGFiniteTimeAction* one, SGFiniteTimeAction* two);
  bool initWithTwoActions(SGFiniteTimeAction* one, SGFiniteTimeAction* two);  // both retained
  ~SGSequence() override;

  SGFiniteTimeAction* getActionOne() const { return m_actions[0]; }
  SGFiniteTimeAction* getActionTwo() const { return m_actions[1]; }

  SGSequence* copy() const override;
  void startWithTarget(SGNode* target) override;
  void stop() override;
  void reattach(SGNode* target) override;
  void update(float t) override;
  SGSequence* reverse() const override;           // the reversed actions, in reverse order

 protected:
  SGSequence() = default;
  SGFiniteTimeAction* m_actions[2] = {nullptr, nullptr};
  float m_split = 0;                              // the progress at which the second action starts
  int m_last = -1;                                // the action that ran last (-1: none yet)
};

// Runs a finite-time action `times` times.
class SGRepeat : public SGActionInterval {
 public:
  static SGRepeat* create(SGFiniteTimeAction* action, unsigned int times);
  bool initWithAction(SGFiniteTimeAction* action, unsigned int times);
  ~SGRepeat() override;

  SGFiniteTimeAction* getInnerAction() const { return m_innerAction; }
  void setInnerAction(SGFiniteTimeAction* action);  // retained; null ignored; the duration stays
  unsigned int getTimes() const { return m_times; }

  SGRepeat* copy() const override;
  void startWithTarget(SGNode* target) override;
  void stop() override;
  void reattach(SGNode* target) override;
  void update(float t) override;
  bool isDone() const override;                    // all repetitions finished
  SGRepeat* reverse() const override;

 protected:
  SGRepeat() = default;
  SGFiniteTimeAction* m_innerAction = nullptr;
  unsigned int m_times = 0;
  unsigned int m_total = 0;                        // repetitions finished since start
  bool m_innerInstant = false;
  bool m_instantFired = false;
};

// Runs an interval action again and again; never done. The time that overran
// one run starts the next, so the rhythm does not drift.
class SGRepeatForever : public SGActionInterval {
 public:
  static SGRepeatForever* create(SGActionInterval* action);
  bool initWithAction(SGActionInterval* action);
  ~SGRepeatForever() override;

  SGActionInterval* getInnerAction() const { return m_innerAction; }
  void setInnerAction(SGActionInterval* action);   // retained; null ignored

  SGRepeatForever* copy() const override;
  void startWithTarget(SGNode* target) override;
  void stop() override;
  void reattach(SGNode* target) override;
  void step(float dt) override;
  bool isDone() const override { return false; }
  SGRepeatForever* reverse() const override;

 protected:
  SGRepeatForever() = default;
  SGActionInterval* m_innerAction = nullptr;
};

// Two actions at the same time; the shorter one is followed by a delay so that
// both span the spawn's duration.
class SGSpawn : public SGActionInterval {
 public:
  static SGSpawn* create(SGFiniteTimeAction* first, ...);      // null-terminated; null when empty
  static SGSpawn* create(SGArray* actions);
  static SGSpawn* create(const std::vector<SGFiniteTimeAction*>& actions);
  static SGSpawn* createWithTwoActions(SGFiniteTimeAction* one, SGFiniteTimeAction* two);
  bool initWithTwoActions(SGFiniteTimeAction* one, SGFiniteTimeAction* two);
  ~SGSpawn() override;

  SGSpawn* copy() const override;
  void startWithTarget(SGNode* target) override;
  void stop() override;
  void reattach(SGNode* target) override;
  void update(float t) override;
  SGSpawn* reverse() const override;

 protected:
  SGSpawn() = default;
  SGFiniteTimeAction* m_one = nullptr;
  SGFiniteTimeAction* m_two = nullptr;
  bool m_fired[2] = {false, false};
};

class SGDelayTime : public SGActionInterval {
 public:
  static SGDelayTime* create(float duration);
  SGDelayTime* copy() const override;
  void update(float t) override {}
  SGDelayTime* reverse() const override;

 protected:
  SGDelayTime() = default;
};

// Runs an action backwards in time: update(t) is the inner action's update(1 - t).
// A sequence inside retraces its steps (its instant actions fire once each, when
// the run starts); a repeat inside jumps to its end and stays there, since each
// repetition starts from where the one before left the node.
class SGReverseTime : public SGActionInterval {
 public:
  static SGReverseTime* create(SGFiniteTimeAction* action);
  bool initWithAction(SGFiniteTimeAction* action);  // null refused
  ~SGReverseTime() override;

  SGReverseTime* copy() const override;
  void startWithTarget(SGNode* target) override;
  void stop() override;
  void reattach(SGNode* target) override;
  void update(float t) override;
  SGActionInterval* reverse() const override;       // the inner action again, forwards

 protected:
  SGReverseTime() = default;
  SGFiniteTimeAction* m_other = nullptr;
  bool m_instantFired = false;
};

// Runs an action on a fixed node instead of the node that runs this action.
class SGTargetedAction : public SGActionInterval {
 public:
  static SGTargetedAction* create(SGNode* target, SGFiniteTimeAction* action);
  bool initWithTarget(SGNode* target, SGFiniteTimeAction* action);  // both retained; nulls refused
  ~SGTargetedAction() override;

  SGNode* getForcedTarget() const { return m_forcedTarget; }
  void setForcedTarget(SGNode* target);             // retained; null ignored
  SGFiniteTimeAction* getAction() const { return m_action; }

  SGTargetedAction* copy() const override;
  void startWithTarget(SGNode* target) override;
  void stop() override;
  void reattach(SGNode* target) override;
  void update(float t) override;

 protected:
  SGTargetedAction() = default;
  SGNode* m_forcedTarget = nullptr;
  SGFiniteTimeAction* m_action = nullptr;
  bool m_instantFired = false;
};

}  // namespace stage2d
