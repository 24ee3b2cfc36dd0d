/*
 * Builds timed actions out of other actions and spreads progress among them. The outermost
 * action's step() turns time into progress once; composites then hand it down through update(), so
 * their parts are not stepped themselves. SGRepeatForever differs: it steps its inner action,
 * because it has no end to measure progress against. startWithTarget() must come before update(),
 * as it resets the clock, split, counters and fired flags that update() reads. Composites retain
 * their parts, pass stop() and reattach() on to them, and copy them deeply, so a copy shares no
 * running state with its source.
 */
#include "engine/actions/SGActionInterval.h"

#include <algorithm>
#include <cfloat>
#include <cstdarg>

#include "engine/actions/SGActionInstant.h"
#include "engine/base/SGArray.h"
#include "engine/platform/Log.h"
#include "engine/scene/SGNode.h"

namespace stage2d {
namespace {

// Instant actions must be told apart because their update() applies the effect at whatever
// progress it is given; forwarding every frame to one would repeat the effect.
bool isInstant(const SGFiniteTimeAction* action) {
  return dynamic_cast<const SGActionInstant*>(action) != nullptr;
}

// Zero durations are stored as FLT_EPSILON; for sharing out time they are zero,
// so that a chain of instant actions fires whole on its first step.
float timeShare(const SGFiniteTimeAction* action) {
  const float d = action->getDuration();
  return d <= FLT_EPSILON ? 0.0f : d;
}

// The filler a one-action sequence ends with.
class SGNothing : public SGActionInstant {
 public:
  static SGNothing* create() { return detail::finishCreate(new SGNothing(), true); }
  SGNothing* copy() const override { return new SGNothing(); }
  void update(float) override {}
};

// Releases a copy once the object made from it has retained it.
template <class T>
struct CopyHolder {
  // Owns the single reference the copy came with. Setting it to null disarms the release, which is
  // how SGReverseTime::reverse() passes its copy on.
  T* object;
  explicit CopyHolder(T* o) : object(o) {}
  ~CopyHolder() { SG_SAFE_RELEASE(object); }
  CopyHolder(const CopyHolder&) = delete;
  CopyHolder& operator=(const CopyHolder&) = delete;
};

// Null passes through, so a composite without its part ends in the init function's refusal rather
// than in a call on null.
template <class T>
T* copyOf(const T* action) {
  return action ? static_cast<T*>(action->copy()) : nullptr;
}

// Folds a list into pairs, left to right: ((a b) c) d. `pair` makes one composite of two.
template <class Composite, class Pair>
Composite* foldActions(const std::vector<SGFiniteTimeAction*>& actions, const char* kind, Pair pair) {
  if (actions.empty()) {
    log::print("actions", "%s needs at least one action", kind);
    return nullptr;
  }
  for (SGFiniteTimeAction* a : actions) {
    if (!a) {
      log::print("actions", "%s was given a null action", kind);
      return nullptr;
    }
  }
  // The filler keeps the result a composite even for one action. A sequence of a single 2 s action
  // gets the split 2 / 2 = 1, so the filler is reached only at progress 1.
  if (actions.size() == 1) return pair(actions[0], SGNothing::create());
  SGFiniteTimeAction* prev = actions[0];
  Composite* result = nullptr;
  // Each round wraps the previous composite as the first part of the next. Durations 1, 2 and 3
  // give an inner pair of 3 s inside an outer one of 6 s. If a pair cannot be made, the loop ends
  // and the null is returned.
  for (size_t i = 1; i < actions.size() && prev; ++i) {
    result = pair(prev, actions[i]);
    prev = result;
  }
  return result;
}

// The list ends at the first null, so callers of the variadic create() must finish with one. A
// null in the middle cuts the list short without a message; a null first argument gives an empty
// list, which foldActions() refuses.
std::vector<SGFiniteTimeAction*> collect(SGFiniteTimeAction* first, va_list args) {
  std::vector<SGFiniteTimeAction*> list;
  for (SGFiniteTimeAction* a = first; a; a = va_arg(args, SGFiniteTimeAction*)) list.push_back(a);
  return list;
}

// Every member must be a finite-time action; anything else empties the list (logged).
std::vector<SGFiniteTimeAction*> fromArray(SGArray* array, const char* kind) {
  std::vector<SGFiniteTimeAction*> list;
  // A null array counts as an empty one, and foldActions() then logs and refuses it.
  if (!array) return list;
  for (SGObject* o : *array) {
    auto* a = dynamic_cast<SGFiniteTimeAction*>(o);
    if (!a) {
      log::print("actions", "%s: the array holds something that is not a finite-time action", kind);
      return {};
    }
    list.push_back(a);
  }
  return list;
}

// Retain comes before release, so storing the action already in the slot does not destroy it
// midway. The action must not be null; the init functions check that first.
void retainInto(SGFiniteTimeAction*& slot, SGFiniteTimeAction* action) {
  action->retain();
  SG_SAFE_RELEASE(slot);
  slot = action;
}

}  // namespace

// ---------------------------------------------------------------- SGActionInterval

SGActionInterval* SGActionInterval::create(float duration) {
  auto* a = new SGActionInterval();
  return detail::finishCreate(a, a->initWithDuration(duration));
}

// Contract: any duration is taken; 0 is stored as FLT_EPSILON so that the
// progress is always defined.
bool SGActionInterval::initWithDuration(float duration) {
  m_duration = duration == 0 ? FLT_EPSILON : duration;
  m_elapsed = 0;
  m_firstTick = true;
  return true;
}

// Carries over the duration but not the elapsed time, so the copy begins at its start. A stored
// FLT_EPSILON is not 0 and passes through unchanged.
SGActionInterval* SGActionInterval::copy() const {
  auto* a = new SGActionInterval();
  a->initWithDuration(m_duration);
  return a;
}

void SGActionInterval::step(float dt) { update(advance(dt)); }

// Resets the clock so that one object can run many times; the repeats restart their inner action
// this way for each round.
void SGActionInterval::startWithTarget(SGNode* target) {
  SGFiniteTimeAction::startWithTarget(target);
  m_elapsed = 0;
  m_firstTick = true;
}

// The answer for kinds that have no reverse of their own. Callers must expect null: the sequence,
// spawn and repeats test for it and return null in turn.
SGActionInterval* SGActionInterval::reverse() const {
  log::print("actions", "reverse() is not supported by this kind of action");
  return nullptr;
}

// The flag belongs to the caller, which clears it whenever a new run begins. With progress 0.2,
// 0.6 and 1.0, an instant inner action receives only the 0.2 call, while any other kind receives
// all three.
void SGActionInterval::forwardUpdate(SGFiniteTimeAction* inner, float t, bool& instantFired) {
  if (isInstant(inner)) {
    if (instantFired) return;
    instantFired = true;
  }
  inner->update(t);
}

// ---------------------------------------------------------------- SGSequence

SGSequence* SGSequence::create(SGFiniteTimeAction* first, ...) {
  va_list args;
  va_start(args, first);
  std::vector<SGFiniteTimeAction*> list = collect(first, args);
  va_end(args);
  return create(list);
}

SGSequence* SGSequence::create(SGArray* actions) { return create(fromArray(actions, "SGSequence")); }

SGSequence* SGSequence::create(const std::vector<SGFiniteTimeAction*>& actions) {
  return foldActions<SGSequence>(actions, "SGSequence", &SGSequence::createWithTwoActions);
}

SGSequence* SGSequence::createWithTwoActions(SGFiniteTimeAction* one, SGFiniteTimeAction* two) {
  auto* s = new SGSequence();
  return detail::finishCreate(s, s->initWithTwoActions(one, two));
}

SGSequence::~SGSequence() {
  SG_SAFE_RELEASE(m_actions[0]);
  SG_SAFE_RELEASE(m_actions[1]);
}

// Contract: both actions are needed (false, logged, otherwise); the duration is the sum.
bool SGSequence::initWithTwoActions(SGFiniteTimeAction* one, SGFiniteTimeAction* two) {
  if (!one || !two) {
    log::print("actions", "SGSequence needs two actions");
    return false;
  }
  initWithDuration(one->getDuration() + two->getDuration());
  retainInto(m_actions[0], one);
  retainInto(m_actions[1], two);
  return true;
}

SGSequence* SGSequence::copy() const {
  // The new sequence retains both copies during init; the holders then drop the references that
  // copyOf() returned, leaving the sequence as their owner.
  CopyHolder<SGFiniteTimeAction> one(copyOf(m_actions[0])), two(copyOf(m_actions[1]));
  auto* s = new SGSequence();
  return detail::finishCopy(s, s->initWithTwoActions(one.object, two.object));
}

void SGSequence::startWithTarget(SGNode* target) {
  SGActionInterval::startWithTarget(target);
  // The split is the first action's share of the total time: parts of 1 s and 3 s give 1 / 4 =
  // 0.25. If neither takes time it is 0, so the first update already lands in the second part and
  // fires both.
  const float first = timeShare(m_actions[0]), total = first + timeShare(m_actions[1]);
  m_split = total > 0 ? first / total : 0.0f;
  // -1 means that neither part has been started in this run.
  m_last = -1;
}

void SGSequence::stop() {
  // Only the part in progress needs stopping; update() stopped the other when it left it, or never
  // started it.
  if (m_last != -1) m_actions[m_last]->stop();
  SGActionInterval::stop();
}

// Progress below the split belongs to the first action, the rest to the second.
// Crossing the split (either way: a reversed sequence runs backwards) finishes
// the action being left at its end, so no effect is skipped however large the step.
void SGSequence::update(float t) {
  int found;
  float newT;
  if (t < m_split) {
    found = 0;
    // Rescales to the part's own 0 to 1 range. With a split of 0.25, t = 0.1 gives the first
    // action 0.1 / 0.25 = 0.4.
    newT = m_split != 0 ? t / m_split : 1;
  } else {
    found = 1;
    // With a split of 0.25, t = 0.625 gives the second action 0.375 / 0.75 = 0.5. A split of 1
    // leaves the second no time, and the division would be by zero, so it goes straight to its
    // end.
    newT = m_split == 1 ? 1 : (t - m_split) / (1 - m_split);
  }

  if (found == 1) {
    // The first action has not run yet, either because this step jumped over it or because it
    // takes no time. It gets a whole run here, start and stop included, so that the second begins
    // from its end state.
    if (m_last == -1) {
      m_actions[0]->startWithTarget(m_target);
      m_actions[0]->update(1.0f);
      m_actions[0]->stop();
    } else if (m_last == 0) {
      m_actions[0]->update(1.0f);
      m_actions[0]->stop();
    }
  } else if (m_last == 1) {
    // Backwards into the first action: the second is wound back to its start,
    // the first goes on from the state it took when it started.
    if (!isInstant(m_actions[1])) m_actions[1]->update(0);
    m_actions[1]->stop();
    m_actions[0]->reattach(m_target);
    // Marks the first action as already running, so the code below does not start it again. A
    // fresh start would take the node's present state as its beginning, and an instant action
    // would fire a second time.
    m_last = 0;
  }

  // An instant action is always "done": it fired when its part began.
  if (found == m_last && m_actions[found]->isDone()) return;
  // Starting is put off until the part is entered, so the second action sees the node as the first
  // one left it.
  if (found != m_last) m_actions[found]->startWithTarget(m_target);
  m_actions[found]->update(newT);
  m_last = found;
}

void SGSequence::reattach(SGNode* target) {
  SGActionInterval::reattach(target);
  // Only the current part is told; a part entered later takes m_target when it starts or is wound
  // back to.
  if (m_last != -1) m_actions[m_last]->reattach(target);
}

// Reverses each part and swaps their order: a then b becomes reversed b, then reversed a. If
// either has no reverse, neither has the sequence.
SGSequence* SGSequence::reverse() const {
  SGFiniteTimeAction* two = m_actions[1]->reverse();
  SGFiniteTimeAction* one = m_actions[0]->reverse();
  if (!one || !two) return nullptr;
  return createWithTwoActions(two, one);
}

// ---------------------------------------------------------------- SGRepeat

SGRepeat* SGRepeat::create(SGFiniteTimeAction* action, unsigned int times) {
  auto* r = new SGRepeat();
  return detail::finishCreate(r, r->initWithAction(action, times));
}

SGRepeat::~SGRepeat() { SG_SAFE_RELEASE(m_innerAction); }

// Contract: a null action is refused (false, logged); 0 times is a repeat that is done at once.
bool SGRepeat::initWithAction(SGFiniteTimeAction* action, unsigned int times) {
  if (!action) {
    log::print("actions", "SGRepeat needs an action");
    return false;
  }
  initWithDuration(action->getDuration() * times);
  m_times = times;
  setInnerAction(action);
  return true;
}

// Null or the same action changes nothing. The new action is not started here; startWithTarget()
// does that.
void SGRepeat::setInnerAction(SGFiniteTimeAction* action) {
  if (!action || action == m_innerAction) return;
  retainInto(m_innerAction, action);
  m_innerInstant = isInstant(action);
}

SGRepeat* SGRepeat::copy() const {
  CopyHolder<SGFiniteTimeAction> inner(copyOf(m_innerAction));
  auto* r = new SGRepeat();
  return detail::finishCopy(r, r->initWithAction(inner.object, m_times));
}

// m_total counts finished repetitions, and m_instantFired tells whether an instant inner action
// has fired in the current one. Both start afresh with each run.
void SGRepeat::startWithTarget(SGNode* target) {
  m_total = 0;
  m_instantFired = false;
  SGActionInterval::startWithTarget(target);
  m_innerAction->startWithTarget(target);
}

void SGRepeat::stop() {
  m_innerAction->stop();
  SGActionInterval::stop();
}

// Repetition k owns the progress [k/times, (k+1)/times). Each repetition the
// step went past is finished (update(1), stop) and the next one started, so a
// sequence inside fires its instant actions exactly once per repetition.
void SGRepeat::reattach(SGNode* target) {
  SGActionInterval::reattach(target);
  m_innerAction->reattach(target);
}

void SGRepeat::update(float t) {
  if (!m_innerAction || m_total >= m_times) return;
  // Progress measured in repetitions. With 3 times and t = 0.5 it is 1.5: the loop finishes
  // repetition 0 and starts the next, and the line after the loop gives that one 1.5 - 1 = 0.5.
  const float progress = t * static_cast<float>(m_times);
  while (m_total < m_times && progress >= static_cast<float>(m_total + 1)) {
    // An instant action that fired earlier in this repetition is not fired again by this closing
    // update; one the step jumped over fires here.
    forwardUpdate(m_innerAction, 1.0f, m_instantFired);
    m_innerAction->stop();
    ++m_total;
    m_instantFired = false;
    // No restart after the last repetition, so at t = 1 the inner action stays stopped in its end
    // state.
    if (m_total < m_times) m_innerAction->startWithTarget(m_target);
  }
  if (m_total < m_times) forwardUpdate(m_innerAction, progress - static_cast<float>(m_total), m_instantFired);
}

// Judged by finished repetitions rather than elapsed time, so 0 times is done before any update.
bool SGRepeat::isDone() const { return m_total >= m_times; }

SGRepeat* SGRepeat::reverse() const {
  SGFiniteTimeAction* inner = m_innerAction->reverse();
  return inner ? create(inner, m_times) : nullptr;
}

// ---------------------------------------------------------------- SGRepeatForever

namespace {
// A tiny inner duration would otherwise restart thousands of times in one step.
constexpr int kMaxRestartsPerStep = 100;
}  // namespace

SGRepeatForever* SGRepeatForever::create(SGActionInterval* action) {
  auto* r = new SGRepeatForever();
  return detail::finishCreate(r, r->initWithAction(action));
}

SGRepeatForever::~SGRepeatForever() { SG_SAFE_RELEASE(m_innerAction); }

// Contract: a null action is refused (false, logged).
bool SGRepeatForever::initWithAction(SGActionInterval* action) {
  if (!action) {
    log::print("actions", "SGRepeatForever needs an action");
    return false;
  }
  setInnerAction(action);
  return true;
}

void SGRepeatForever::setInnerAction(SGActionInterval* action) {
  if (!action || action == m_innerAction) return;
  action->retain();
  SG_SAFE_RELEASE(m_innerAction);
  m_innerAction = action;
}

SGRepeatForever* SGRepeatForever::copy() const {
  CopyHolder<SGActionInterval> inner(copyOf(m_innerAction));
  auto* r = new SGRepeatForever();
  return detail::finishCopy(r, r->initWithAction(inner.object));
}

void SGRepeatForever::startWithTarget(SGNode* target) {
  SGActionInterval::startWithTarget(target);
  m_innerAction->startWithTarget(target);
}

void SGRepeatForever::stop() {
  m_innerAction->stop();
  SGActionInterval::stop();
}

void SGRepeatForever::reattach(SGNode* target) {
  SGActionInterval::reattach(target);
  m_innerAction->reattach(target);
}

// Hands time on rather than progress, so the inner action keeps its own clock and this action's
// update() is not involved.
void SGRepeatForever::step(float dt) {
  m_innerAction->step(dt);
  for (int n = 0; n < kMaxRestartsPerStep && m_innerAction->isDone(); ++n) {
    // Time the step ran past the end is carried into the next round, so the loop does not drift.
    // An inner action of 1 s with 1.25 s elapsed passes on 0.25 s. The floor of 0 keeps the
    // carried time from being negative.
    const float overrun = std::max(0.0f, m_innerAction->getElapsed() - m_innerAction->getDuration());
    m_innerAction->stop();
    m_innerAction->startWithTarget(m_target);
    // The restart set the first-tick flag again; a step of zero goes first so that the overrun
    // arrives as an ordinary later step.
    m_innerAction->step(0.0f);
    m_innerAction->step(overrun);
  }
}

SGRepeatForever* SGRepeatForever::reverse() const {
  SGActionInterval* inner = m_innerAction->reverse();
  return inner ? create(inner) : nullptr;
}

// ---------------------------------------------------------------- SGSpawn

SGSpawn* SGSpawn::create(SGFiniteTimeAction* first, ...) {
  va_list args;
  va_start(args, first);
  std::vector<SGFiniteTimeAction*> list = collect(first, args);
  va_end(args);
  return create(list);
}

SGSpawn* SGSpawn::create(SGArray* actions) { return create(fromArray(actions, "SGSpawn")); }

SGSpawn* SGSpawn::create(const std::vector<SGFiniteTimeAction*>& actions) {
  return foldActions<SGSpawn>(actions, "SGSpawn", &SGSpawn::createWithTwoActions);
}

SGSpawn* SGSpawn::createWithTwoActions(SGFiniteTimeAction* one, SGFiniteTimeAction* two) {
  auto* s = new SGSpawn();
  return detail::finishCreate(s, s->initWithTwoActions(one, two));
}

SGSpawn::~SGSpawn() {
  SG_SAFE_RELEASE(m_one);
  SG_SAFE_RELEASE(m_two);
}

// Contract: both actions are needed (false, logged, otherwise); the duration is the longer one's.
bool SGSpawn::initWithTwoActions(SGFiniteTimeAction* one, SGFiniteTimeAction* two) {
  if (!one || !two) {
    log::print("actions", "SGSpawn needs two actions");
    return false;
  }
  const float d1 = one->getDuration(), d2 = two->getDuration();
  initWithDuration(std::max(d1, d2));
  // The shorter action is followed by a delay, so both parts last equally long and one progress
  // value means the same moment in both. With 2 s and 5 s, the first becomes a 5 s sequence ending
  // in a 3 s delay.
  if (d1 > d2) two = SGSequence::createWithTwoActions(two, SGDelayTime::create(d1 - d2));
  else if (d2 > d1) one = SGSequence::createWithTwoActions(one, SGDelayTime::create(d2 - d1));
  retainInto(m_one, one);
  retainInto(m_two, two);
  return true;
}

SGSpawn* SGSpawn::copy() const {
  CopyHolder<SGFiniteTimeAction> one(copyOf(m_one)), two(copyOf(m_two));
  auto* s = new SGSpawn();
  return detail::finishCopy(s, s->initWithTwoActions(one.object, two.object));
}

void SGSpawn::startWithTarget(SGNode* target) {
  SGActionInterval::startWithTarget(target);
  // One flag for each part, as either may be an instant action that must fire once per run.
  m_fired[0] = m_fired[1] = false;
  m_one->startWithTarget(target);
  m_two->startWithTarget(target);
}

void SGSpawn::stop() {
  m_one->stop();
  m_two->stop();
  SGActionInterval::stop();
}

void SGSpawn::reattach(SGNode* target) {
  SGActionInterval::reattach(target);
  m_one->reattach(target);
  m_two->reattach(target);
}

void SGSpawn::update(float t) {
  forwardUpdate(m_one, t, m_fired[0]);
  forwardUpdate(m_two, t, m_fired[1]);
}

// A padded part is a sequence, so its reverse puts the delay first. An action of 2 s in a 5 s
// spawn then waits 3 s before playing backwards, which mirrors the original timing.
SGSpawn* SGSpawn::reverse() const {
  SGFiniteTimeAction* one = m_one->reverse();
  SGFiniteTimeAction* two = m_two->reverse();
  if (!one || !two) return nullptr;
  return createWithTwoActions(one, two);
}

// ---------------------------------------------------------------- SGDelayTime

SGDelayTime* SGDelayTime::create(float duration) {
  auto* d = new SGDelayTime();
  return detail::finishCreate(d, d->initWithDuration(duration));
}

SGDelayTime* SGDelayTime::copy() const {
  auto* d = new SGDelayTime();
  d->initWithDuration(m_duration);
  return d;
}

// Waiting has no direction, so the reverse is simply another delay of the same length.
SGDelayTime* SGDelayTime::reverse() const { return create(m_duration); }

// ---------------------------------------------------------------- SGReverseTime

SGReverseTime* SGReverseTime::create(SGFiniteTimeAction* action) {
  auto* r = new SGReverseTime();
  return detail::finishCreate(r, r->initWithAction(action));
}

SGReverseTime::~SGReverseTime() { SG_SAFE_RELEASE(m_other); }

// Contract: a null action is refused (false, logged); the duration is the action's.
bool SGReverseTime::initWithAction(SGFiniteTimeAction* action) {
  if (!action) {
    log::print("actions", "SGReverseTime needs an action");
    return false;
  }
  initWithDuration(action->getDuration());
  retainInto(m_other, action);
  return true;
}

SGReverseTime* SGReverseTime::copy() const {
  CopyHolder<SGFiniteTimeAction> other(copyOf(m_other));
  auto* r = new SGReverseTime();
  return detail::finishCopy(r, r->initWithAction(other.object));
}

// The inner action is started in the ordinary way and then driven from its end, so it records its
// starting state before the first backward update.
void SGReverseTime::startWithTarget(SGNode* target) {
  SGActionInterval::startWithTarget(target);
  m_instantFired = false;
  m_other->startWithTarget(target);
}

void SGReverseTime::stop() {
  m_other->stop();
  SGActionInterval::stop();
}

void SGReverseTime::reattach(SGNode* target) {
  SGActionInterval::reattach(target);
  m_other->reattach(target);
}

// Progress is mirrored: 0 becomes 1 and 0.25 becomes 0.75. An instant inner action fires on the
// first update, whatever the value.
void SGReverseTime::update(float t) { forwardUpdate(m_other, 1 - t, m_instantFired); }

// Reversing twice gives the original direction, so a copy of the inner action is enough and no
// second wrapper is built.
SGActionInterval* SGReverseTime::reverse() const {
  CopyHolder<SGFiniteTimeAction> other(copyOf(m_other));
  if (auto* interval = dynamic_cast<SGActionInterval*>(other.object)) {
    interval->autorelease();
    // The pool now has the copy's reference, so the holder must let go of it or it would be
    // released twice.
    other.object = nullptr;
    return interval;
  }
  // The return type asks for an interval action, so any other kind is wrapped in a one-action
  // sequence. The sequence retains the copy before the holder releases it.
  return SGSequence::create(std::vector<SGFiniteTimeAction*>{other.object});
}

// ---------------------------------------------------------------- SGTargetedAction

SGTargetedAction* SGTargetedAction::create(SGNode* target, SGFiniteTimeAction* action) {
  auto* t = new SGTargetedAction();
  return detail::finishCreate(t, t->initWithTarget(target, action));
}

SGTargetedAction::~SGTargetedAction() {
  SG_SAFE_RELEASE(m_forcedTarget);
  SG_SAFE_RELEASE(m_action);
}

// Contract: the node and the action are both needed (false, logged, otherwise).
bool SGTargetedAction::initWithTarget(SGNode* target, SGFiniteTimeAction* action) {
  if (!target || !action) {
    log::print("actions", "SGTargetedAction needs a node and an action");
    return false;
  }
  initWithDuration(action->getDuration());
  setForcedTarget(target);
  retainInto(m_action, action);
  return true;
}

// Null is ignored, so a target once set stays set. A change during a run reaches the inner action
// only at its next start or reattach().
void SGTargetedAction::setForcedTarget(SGNode* target) {
  if (!target || target == m_forcedTarget) return;
  target->retain();
  SG_SAFE_RELEASE(m_forcedTarget);
  m_forcedTarget = target;
}

SGTargetedAction* SGTargetedAction::copy() const {
  CopyHolder<SGFiniteTimeAction> action(copyOf(m_action));
  auto* t = new SGTargetedAction();
  return detail::finishCopy(t, t->initWithTarget(m_forcedTarget, action.object));
}

// The two levels get different nodes: this action records the node it was run on, while the inner
// one works on the forced target.
void SGTargetedAction::startWithTarget(SGNode* target) {
  SGActionInterval::startWithTarget(target);
  m_instantFired = false;
  m_action->startWithTarget(m_forcedTarget);
}

void SGTargetedAction::stop() {
  m_action->stop();
  SGActionInterval::stop();
}

void SGTargetedAction::reattach(SGNode* target) {
  SGActionInterval::reattach(target);
  // The forced target is passed, not the argument, so that moving this action to another node does
  // not redirect the inner one.
  m_action->reattach(m_forcedTarget);
}

void SGTargetedAction::update(float t) { forwardUpdate(m_action, t, m_instantFired); }

}  // namespace stage2d
