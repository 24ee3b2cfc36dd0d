// The root of the action library, and the actions that are neither instant nor
// interval: speed (runs an inner action faster or slower) and follow (keeps a
// node, usually a layer, centred on another node).
//
// Life of an action, driven by the action manager: startWithTarget(node), then
// step(dt) once a frame (the first step of an interval action counts as time 0),
// isDone() checked after each step, and stop() once it is done or removed.
// update(t) is the action's effect at progress t in [0, 1]; composites call it
// directly on the actions they contain.
//
// create() factories return autoreleased actions, or null when the arguments are
// refused (logged). copy() returns a fresh, unstarted action with one reference;
// reverse() returns an autoreleased action, or null (logged) for kinds that have
// no reverse.
#pragma once

#include "engine/base/SGObject.h"
#include "engine/base/SGTypes.h"

namespace stage2d {

class SGNode;
class SGActionInterval;

constexpr int kSGActionTagInvalid = -1;

class SGAction : public SGObject {
 public:
  static SGAction* create();                    // an action that does nothing and is always done
  ~SGAction() override;

  SGAction* copy() const override;
  virtual bool isDone() const;
  virtual void startWithTarget(SGNode* target);  // target and original target := target
  virtual void stop();                           // the target is forgotten; the original target stays
  // Gives a stopped action its target back without starting it again: it goes
  // on from the state it took at start (a sequence run backwards re-enters its
  // first action this way).
  virtual void reattach(SGNode* target) { m_target = target; }
  virtual void step(float dt);
  void update(float t) override;                 // the effect at progress t (not a scheduler tick)

  SGNode* getTarget() const { return m_target; }               // not retained
  void setTarget(SGNode* target) { m_target = target; }
  SGNode* getOriginalTarget() const { return m_originalTarget; }  // not retained
  void setOriginalTarget(SGNode* target) { m_originalTarget = target; }
  int getTag() const { return m_tag; }
  void setTag(int tag) { m_tag = tag; }

 protected:
  SGAction() = default;

  // One frame of the action as the manager takes it, in a single call: step(dt)
  // and then isDone(), returned. Kinds whose step is the interval clock and an
  // effect known at compile time give one (see SGActionInterval::quickStepOf);
  // the manager asks once, when the action is added, and steps the others
  // through step() and isDone().
  using QuickStep = bool (*)(SGAction* action, float dt);
  virtual QuickStep quickStep() const { return nullptr; }

  SGNode* m_originalTarget = nullptr;  // the node the action was started on; the manager's key
  SGNode* m_target = nullptr;          // the node the action changes (a targeted action may differ)
  int m_tag = kSGActionTagInvalid;

 private:
  friend class SGActionManager;
  bool m_running = false;              // held by an action manager: it runs on one target at a time
};

// An action with a known duration (instant actions have 0).
class SGFiniteTimeAction : public SGAction {
 public:
  float getDuration() const { return m_duration; }
  void setDuration(float duration) { m_duration = duration; }
  SGFiniteTimeAction* copy() const override = 0;
  virtual SGFiniteTimeAction* reverse() const;  // null unless the kind has a reverse

 protected:
  SGFiniteTimeAction() = default;
  float m_duration = 0;
};

// Steps an interval action with dt scaled by the speed factor. Done when the
// inner action is; a speed of 0 holds it still.
class SGSpeed : public SGAction {
 public:
  static SGSpeed* create(SGActionInterval* action, float speed);
  bool initWithAction(SGActionInterval* action, float speed);   // null action refused
  ~SGSpeed() override;

  float getSpeed() const { return m_speed; }
  void setSpeed(float speed) { m_speed = speed; }
  SGActionInterval* getInnerAction() const { return m_innerAction; }
  void setInnerAction(SGActionInterval* action);  // retained; null ignored

  SGSpeed* copy() const override;
  void startWithTarget(SGNode* target) override;
  void stop() override;
  void reattach(SGNode* target) override;
  void step(float dt) override;
  bool isDone() const override;
  SGSpeed* reverse() const;                       // the inner action's reverse at the same speed

 protected:
  SGSpeed() = default;
  float m_speed = 0;
  SGActionInterval* m_innerAction = nullptr;
};

// Moves its target (a layer) so that the followed node stays at the centre of
// the screen. With a non-zero rectangle the target stays within it: the layer
// never scrolls past the world's edges. Done when the followed node stops running.
class SGFollow : public SGAction {
 public:
  static SGFollow* create(SGNode* followed);                     // no bounds
  static SGFollow* create(SGNode* followed, const SGRect& rect);  // SGRectZero: no bounds
  // The screen size is the director's window size; the three-argument form is
  // for a view of a different size.
  bool initWithTarget(SGNode* followed, const SGRect& rect = SGRectZero);
  bool initWithTarget(SGNode* followed, const SGRect& rect, const SGSize& screenSize);
  ~SGFollow() override;

  bool isBoundarySet() const { return m_boundarySet; }
  void setBoundarySet(bool on) { m_boundarySet = on; }
  SGNode* getFollowedNode() const { return m_followedNode; }     // retained

  SGFollow* copy() const override;
  void step(float dt) override;
  bool isDone() const override;

 protected:
  SGFollow() = default;

  SGNode* m_followedNode = nullptr;
  SGRect m_worldRect;
  bool m_boundarySet = false;
  bool m_boundaryFullyCovered = false;  // the world is smaller than the screen: nothing moves
  SGPoint m_halfScreenSize, m_fullScreenSize;
  float m_leftBoundary = 0, m_rightBoundary = 0, m_topBoundary = 0, m_bottomBoundary = 0;
};

namespace detail {
// The tail of every create(): autoreleased on success, freed (and null) on failure.
template <class T>
T* finishCreate(T* object, bool ok) {
  if (!ok) {
    object->release();
    return nullptr;
  }
  object->autorelease();
  return object;
}
// The tail of every copy(): one reference on success, null on failure.
template <class T>
T* finishCopy(T* object, bool ok) {
  if (!ok) {
    object->release();
    return nullptr;
  }
  return object;
}
}  // namespace detail

}  // namespace stage2d
