#include "engine/actions/SGActionManager.h"

#include <algorithm>

#include "engine/actions/SGAction.h"
#include "engine/base/SGSet.h"
#include "engine/platform/Log.h"
#include "engine/scene/SGNode.h"

namespace stage2d {

SGActionManager* SGActionManager::create() { return detail::finishCreate(new SGActionManager(), true); }

SGActionManager::~SGActionManager() {
  m_updating = false;
  removeAllActions();
}

// ---------------------------------------------------------------- bookkeeping

SGActionManager::Element* SGActionManager::find(const SGObject* target) const {
  auto it = m_byTarget.find(target);
  return it == m_byTarget.end() ? nullptr : it->second;
}

SGActionManager::Element* SGActionManager::findOrAdd(SGNode* target, bool paused) {
  if (Element* element = find(target)) return element;  // possibly emptied earlier in this frame
  auto* element = new Element{target, {}, paused};
  target->retain();
  m_elements.push_back(element);
  m_byTarget[target] = element;
  return element;
}

bool SGActionManager::isEmpty(const Element* element) {
  return std::none_of(element->actions.begin(), element->actions.end(), [](SGAction* a) { return a != nullptr; });
}

void SGActionManager::stopRemoved(SGAction* action) {
  if (action == m_stepping) m_stopAfterStep = true;  // inside its own step: stopped once the step returns
  else action->stop();
}

// The manager's reference on a removed action goes; the action stepping now
// keeps it until its step has returned.
void SGActionManager::releaseRemoved(SGAction* action) {
  action->m_running = false;
  if (action == m_stepping) m_releaseAfterStep = true;
  else action->release();
}

// Outside update the slot goes at once; inside it becomes null so that the
// indexes of the loop stay valid. The action's stop() may call back into the
// manager, so the target is held through it and its element looked up afresh;
// the releases come last, as they may free objects whose destructors call back too.
void SGActionManager::removeActionAt(Element* element, size_t index, bool stopIt) {
  SGAction* action = element->actions[index];
  if (!action) return;
  SGObject* target = element->target;
  target->retain();
  if (m_updating) {
    element->actions[index] = nullptr;
    m_needsCollect = true;
  } else {
    element->actions.erase(element->actions.begin() + static_cast<std::ptrdiff_t>(index));
  }
  if (stopIt) stopRemoved(action);
  dropIfEmpty(target);
  releaseRemoved(action);
  target->release();
}

void SGActionManager::clearElement(Element* element) {
  SGObject* target = element->target;
  target->retain();
  std::vector<SGAction*> actions;
  for (SGAction*& slot : element->actions) {
    if (slot) actions.push_back(slot);
    slot = nullptr;
  }
  if (m_updating) m_needsCollect = true;
  else element->actions.clear();
  for (SGAction* a : actions) stopRemoved(a);
  dropIfEmpty(target);
  for (SGAction* a : actions) releaseRemoved(a);
  target->release();
}

void SGActionManager::dropIfEmpty(SGObject* target) {
  if (m_updating) return;  // collect() does it after the frame
  Element* element = find(target);
  if (element && element->actions.empty()) dropElement(element);
}

void SGActionManager::dropElement(Element* element) {
  m_byTarget.erase(element->target);
  m_elements.erase(std::find(m_elements.begin(), m_elements.end(), element));
  SGObject* target = element->target;
  delete element;
  target->release();
}

void SGActionManager::collect() {
  m_needsCollect = false;
  std::vector<Element*> elements = m_elements;
  for (Element* element : elements) {
    auto& actions = element->actions;
    actions.erase(std::remove(actions.begin(), actions.end(), nullptr), actions.end());
    if (actions.empty()) dropElement(element);
  }
}

// ---------------------------------------------------------------- adding and removing

void SGActionManager::addAction(SGAction* action, SGNode* target, bool paused) {
  if (!action || !target) {
    log::print("actions", "addAction: the action and the target must not be null");
    return;
  }
  if (action->m_running) {
    log::print("actions", "addAction: the action is already running");
    return;
  }
  Element* element = findOrAdd(target, paused);
  action->retain();
  action->m_running = true;
  element->actions.push_back(action);
  action->startWithTarget(target);
}

void SGActionManager::removeAllActions() {
  std::vector<Element*> elements = m_elements;
  for (Element* element : elements) {
    if (std::find(m_elements.begin(), m_elements.end(), element) != m_elements.end()) clearElement(element);
  }
}

void SGActionManager::removeAllActionsFromTarget(SGObject* target) {
  if (Element* element = find(target)) clearElement(element);
}

void SGActionManager::removeAction(SGAction* action) {
  if (!action) return;
  Element* element = find(action->getOriginalTarget());
  if (!element) return;
  auto it = std::find(element->actions.begin(), element->actions.end(), action);
  if (it != element->actions.end()) removeActionAt(element, static_cast<size_t>(it - element->actions.begin()), true);
}

void SGActionManager::removeActionByTag(int tag, SGObject* target) {
  Element* element = find(target);
  if (!element) return;
  for (size_t i = 0; i < element->actions.size(); ++i) {
    if (element->actions[i] && element->actions[i]->getTag() == tag) {
      removeActionAt(element, i, true);
      return;
    }
  }
}

// ---------------------------------------------------------------- queries

SGAction* SGActionManager::getActionByTag(int tag, SGObject* target) const {
  if (Element* element = find(target)) {
    for (SGAction* a : element->actions)
      if (a && a->getTag() == tag) return a;
  }
  return nullptr;
}

unsigned int SGActionManager::numberOfRunningActionsInTarget(SGObject* target) const {
  Element* element = find(target);
  if (!element) return 0;
  return static_cast<unsigned int>(
      std::count_if(element->actions.begin(), element->actions.end(), [](SGAction* a) { return a != nullptr; }));
}

// ---------------------------------------------------------------- pausing

void SGActionManager::pauseTarget(SGObject* target) {
  if (Element* element = find(target)) element->paused = true;
}

void SGActionManager::resumeTarget(SGObject* target) {
  if (Element* element = find(target)) element->paused = false;
}

bool SGActionManager::isTargetPaused(SGObject* target) const {
  Element* element = find(target);
  return element && element->paused;
}

SGSet* SGActionManager::pauseAllRunningActions() {
  SGSet* paused = SGSet::create();
  for (Element* element : m_elements) {
    if (!element->paused && !isEmpty(element)) {
      element->paused = true;
      paused->addObject(element->target);
    }
  }
  return paused;
}

void SGActionManager::resumeTargets(SGSet* targets) {
  if (!targets) return;
  for (SGObject* target : *targets) resumeTarget(target);
}

// ---------------------------------------------------------------- the frame

// Stepping thousands of targets chases pointers (the element, its action list,
// each action, its node) through memory the caches no longer hold. Asking for
// the memory of the next targets ahead of time, one link further each target
// back, lets those loads overlap with the work of this step. Hints only: they
// change nothing, and only elements that exist are looked at.
void SGActionManager::prefetchAhead(size_t t) const {
  const size_t n = m_elements.size();
  if (t + 12 < n) __builtin_prefetch(m_elements[t + 12]);
  if (t + 8 < n) __builtin_prefetch(m_elements[t + 8]->actions.data());
  if (t + 4 < n) {
    const Element* next = m_elements[t + 4];
    __builtin_prefetch(next->target);
    if (!next->actions.empty()) {
      const char* action = reinterpret_cast<const char*>(next->actions.front());
      __builtin_prefetch(action);
      __builtin_prefetch(action + 64);
    }
  }
}

// Targets added during the frame wait for the next one; actions added to a
// target during the frame are stepped in it. The element and the action being
// stepped stay alive through the step (the element is only deleted by collect,
// the action is held by one more reference).
void SGActionManager::update(float dt) {
  if (m_updating) return;  // a step that drives the manager by hand: not twice at once
  m_updating = true;
  const size_t targets = m_elements.size();
  for (size_t t = 0; t < targets && t < m_elements.size(); ++t) {
    prefetchAhead(t);
    Element* element = m_elements[t];
    for (size_t i = 0; i < element->actions.size(); ++i) {
      if (element->paused) break;  // paused by an action earlier in this frame
      SGAction* action = element->actions[i];
      if (!action) continue;
      m_stepping = action;
      m_stopAfterStep = m_releaseAfterStep = false;
      action->step(dt);
      m_stepping = nullptr;
      const bool stillThere = i < element->actions.size() && element->actions[i] == action;
      if (!stillThere) {
        if (m_stopAfterStep) action->stop();  // removed during its own step
        if (m_releaseAfterStep) action->release();
      } else if (action->isDone()) {
        action->stop();
        if (element->actions[i] == action) removeActionAt(element, i, false);
      }
    }
  }
  m_updating = false;
  if (m_needsCollect) collect();
}

}  // namespace stage2d
