// Runs the actions of every node. The director makes one and schedules its
// update(dt) at the system priority, so actions step before any other update.
//
// Per target: its actions in the order they were added (each retained), and a
// paused flag. The target itself is retained while it has actions, so a node
// cannot vanish under an action that is stepping it.
//
// update(dt) steps every action of every unpaused target, then stops and
// removes the ones that are done. Anything may happen from inside a step (a
// call-function action removing actions, adding actions, removing its node
// from the scene, stopping every action of every node): removed actions get no
// further step in that frame, actions added to a target during the frame are
// stepped in it too (their first step counts as time 0), and the bookkeeping
// is tidied up once the frame's steps are over.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/base/SGObject.h"

namespace stage2d {

class SGAction;
class SGNode;
class SGSet;

class SGActionManager : public SGObject {
 public:
  static SGActionManager* create();
  ~SGActionManager() override;

  // ---------------------------------------------------------------- adding and removing
  // Adds and starts the action on the target. A new target starts paused or
  // not as asked; a known one keeps its state. Null arguments and an action
  // already running (on any target: it has one state) are refused (logged).
  void addAction(SGAction* action, SGNode* target, bool paused);
  // Removed actions are stopped (an action removed from inside its own step
  // once that step is over); they get no further step.
  void removeAllActions();
  void removeAllActionsFromTarget(SGObject* target);
  void removeAction(SGAction* action);                    // by the action's original target
  void removeActionByTag(int tag, SGObject* target);      // the first with the tag

  // ---------------------------------------------------------------- queries
  SGAction* getActionByTag(int tag, SGObject* target) const;  // the first with the tag, or null
  unsigned int numberOfRunningActionsInTarget(SGObject* target) const;

  // ---------------------------------------------------------------- pausing
  void pauseTarget(SGObject* target);
  void resumeTarget(SGObject* target);
  bool isTargetPaused(SGObject* target) const;            // false for a target without actions
  SGSet* pauseAllRunningActions();                        // the targets it paused (autoreleased)
  void resumeTargets(SGSet* targets);

  void update(float dt) override;

 protected:
  SGActionManager() = default;

 private:
  // One action of a target, with its quick step (see SGAction::quickStep), asked
  // once when the action is added; null: step() and isDone().
  struct Slot {
    SGAction* action = nullptr;                  // retained; null: removed during update, dropped afterwards
    bool (*quick)(SGAction* action, float dt) = nullptr;
  };
  // A target's actions in order. Most targets run one action at a time, so the
  // first is kept in place and only the others in a vector of their own.
  class Slots {
   public:
    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    Slot& operator[](size_t i) { return i == 0 ? m_first : m_rest[i - 1]; }
    const Slot& operator[](size_t i) const { return i == 0 ? m_first : m_rest[i - 1]; }
    void push_back(const Slot& slot);
    void erase(size_t i);
    void clear();
    void eraseEmpty();                           // the null slots go, the others keep their order
    size_t indexOf(const SGAction* action) const;  // size() when absent

   private:
    Slot m_first;
    uint32_t m_size = 0;
    std::vector<Slot> m_rest;
  };
  struct Element {
    SGObject* target = nullptr;                  // retained; null: dropped, a hole until the holes are closed up
    Slots actions;
    uint32_t serial = 0;                         // tells a target's element from a later one of the same target
    bool paused = false;
  };
  static constexpr size_t kAbsent = static_cast<size_t>(-1);

  size_t find(const SGObject* target) const;     // the index of the target's element, or kAbsent
  size_t findOrAdd(SGNode* target, bool paused);
  static bool isEmpty(const Element& element);
  void removeActionAt(size_t element, size_t index, bool stopIt);
  void clearElement(size_t element);
  void stopRemoved(SGAction* action);
  void releaseRemoved(SGAction* action);
  void dropIfEmpty(SGObject* target);   // outside update only
  void dropElement(size_t element);     // outside update only; the target is released last
  void collect();                       // after update: compacts slots, drops empty elements
  void compactIfSparse();               // outside update: the holes go once they are many

  // In the order targets got their first action. Elements are only added while
  // update steps (so indexes hold through a step, pointers and references do
  // not: a step may add a target); a dropped element leaves a hole, and holes
  // are closed up together once there are many of them.
  std::vector<Element> m_elements;
  std::unordered_map<const SGObject*, size_t> m_byTarget;  // the index in m_elements
  size_t m_holes = 0;
  uint32_t m_serials = 0;
  bool m_updating = false;
  bool m_needsCollect = false;
  SGAction* m_stepping = nullptr;       // the action inside its step() now
  bool m_stopAfterStep = false;
  bool m_releaseAfterStep = false;
};

}  // namespace stage2d
