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
  struct Element {
    SGObject* target;                // retained
    std::vector<SGAction*> actions;  // retained; a null slot is an action removed during update
    bool paused;
  };

  Element* find(const SGObject* target) const;
  Element* findOrAdd(SGNode* target, bool paused);
  static bool isEmpty(const Element* element);
  void removeActionAt(Element* element, size_t index, bool stopIt);
  void clearElement(Element* element);
  void stopRemoved(SGAction* action);
  void releaseRemoved(SGAction* action);
  void dropIfEmpty(SGObject* target);   // outside update only
  void dropElement(Element* element);
  void collect();                       // after update: compacts slots, drops empty elements
  void prefetchAhead(size_t t) const;   // memory hints for the targets after the t-th

  std::vector<Element*> m_elements;  // in the order targets got their first action
  std::unordered_map<const SGObject*, Element*> m_byTarget;
  bool m_updating = false;
  bool m_needsCollect = false;
  SGAction* m_stepping = nullptr;       // the action inside its step() now
  bool m_stopAfterStep = false;
  bool m_releaseAfterStep = false;
};

}  // namespace stage2d
