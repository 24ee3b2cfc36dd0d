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
  if (Element* element = find(target)) {
    element->dead = false;  // emptied earlier in this frame, and back in use
    return element;
  }
  auto* element = new Element{target, {}, paused, false};
  target->retain();
  m_elements.push_back(element);
  m_byTarget[target] = element;
  return element;
}

// Outside update the slot goes at once; inside it becomes null so that the
// indexes of the loop stay valid. The release comes last: it may free objects
// whose destructors call back into the manager.
void SGActionManager::removeActionAt(Element* element, size_t index) {
  SGAction* action = element->actions[index];
  if (!action) return;
  if (m_updating) {
    element->actions[index] = nullptr;
    m_needsCollect = true;
  } else {
    element->actions.erase(element->actions.begin() + static_cast<std::ptrdiff_t>(index));
  }
  const bool empty = std::none_of(element->actions.begin(), element->actions.end(),
                                  [](SGAction* a) { return a != nullptr; });
  if (empty) {
    if (m_updating) element->dead = true;
    else dropElement(element);
  }
  action->release();
}

void SGActionManager::clearElement(Element* element) {
  std::vector<SGAction*> actions;
  if (m_updating) {
    for (SGAction*& slot : element->actions) {
      if (slot) actions.push_back(slot);
      slot = nullptr;
    }
    element->dead = true;
    m_needsCollect = true;
  } else {
    actions.swap(element->actions);
    dropElement(element);
  }
  for (SGAction* a : actions)
    if (a) a->release();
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
  Element* element = find(target);
  if (element && std::find(element->actions.begin(), element->actions.end(), action) != element->actions.end()) {
    log::print("actions", "addAction: the action is already running on this target");
    return;
  }
  element = findOrAdd(target, paused);
  action->retain();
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
  if (it != element->actions.end()) removeActionAt(element, static_cast<size_t>(it - element->actions.begin()));
}

void SGActionManager::removeActionByTag(int tag, SGObject* target) {
  Element* element = find(target);
  if (!element) return;
  for (size_t i = 0; i < element->actions.size(); ++i) {
    if (element->actions[i] && element->actions[i]->getTag() == tag) {
      removeActionAt(element, i);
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
    if (!element->paused && !element->dead) {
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

// Targets added during the frame wait for the next one; actions added to a
// target during the frame are stepped in it. The element and the action being
// stepped stay alive through the step (the element is only deleted by collect,
// the action is held by one more reference).
void SGActionManager::update(float dt) {
  if (m_updating) return;  // a step that drives the manager by hand: not twice at once
  m_updating = true;
  const size_t targets = m_elements.size();
  for (size_t t = 0; t < targets && t < m_elements.size(); ++t) {
    Element* element = m_elements[t];
    for (size_t i = 0; i < element->actions.size(); ++i) {
      if (element->paused) break;  // paused by an action earlier in this frame
      SGAction* action = element->actions[i];
      if (!action) continue;
      action->retain();
      action->step(dt);
      // Still in its slot: nobody removed it during its step.
      if (i < element->actions.size() && element->actions[i] == action && action->isDone()) {
        action->stop();
        if (element->actions[i] == action) removeActionAt(element, i);
      }
      action->release();
    }
  }
  m_updating = false;
  if (m_needsCollect) collect();
}

}  // namespace stage2d
