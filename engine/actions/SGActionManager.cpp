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

// ---------------------------------------------------------------- a target's slots

void SGActionManager::Slots::push_back(const Slot& slot) {
  if (m_size == 0) m_first = slot;
  else m_rest.push_back(slot);
  ++m_size;
}

void SGActionManager::Slots::erase(size_t i) {
  if (i == 0) {
    if (!m_rest.empty()) {
      m_first = m_rest.front();
      m_rest.erase(m_rest.begin());
    } else {
      m_first = Slot();
    }
  } else {
    m_rest.erase(m_rest.begin() + static_cast<std::ptrdiff_t>(i - 1));
  }
  --m_size;
}

void SGActionManager::Slots::clear() {
  m_first = Slot();
  m_rest.clear();
  m_size = 0;
}

void SGActionManager::Slots::eraseEmpty() {
  size_t kept = 0;
  for (size_t i = 0; i < m_size; ++i) {
    const Slot slot = (*this)[i];
    if (slot.action) (*this)[kept++] = slot;
  }
  m_rest.resize(kept > 1 ? kept - 1 : 0);
  if (kept == 0) m_first = Slot();
  m_size = static_cast<uint32_t>(kept);
}

size_t SGActionManager::Slots::indexOf(const SGAction* action) const {
  for (size_t i = 0; i < m_size; ++i)
    if ((*this)[i].action == action) return i;
  return m_size;
}

// ---------------------------------------------------------------- bookkeeping

size_t SGActionManager::find(const SGObject* target) const {
  auto it = m_byTarget.find(target);
  return it == m_byTarget.end() ? kAbsent : it->second;
}

size_t SGActionManager::findOrAdd(SGNode* target, bool paused) {
  const size_t found = find(target);
  if (found != kAbsent) return found;  // possibly emptied earlier in this frame
  target->retain();
  Element element;
  element.target = target;
  element.serial = ++m_serials;
  element.paused = paused;
  m_elements.push_back(std::move(element));
  m_byTarget[target] = m_elements.size() - 1;
  return m_elements.size() - 1;
}

bool SGActionManager::isEmpty(const Element& element) {
  for (size_t i = 0; i < element.actions.size(); ++i)
    if (element.actions[i].action) return false;
  return true;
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
void SGActionManager::removeActionAt(size_t e, size_t index, bool stopIt) {
  Element& element = m_elements[e];
  SGAction* action = element.actions[index].action;
  if (!action) return;
  SGObject* target = element.target;
  target->retain();
  if (m_updating) {
    element.actions[index] = Slot();
    m_needsCollect = true;
  } else {
    element.actions.erase(index);
  }
  if (stopIt) stopRemoved(action);
  dropIfEmpty(target);
  releaseRemoved(action);
  target->release();
}

void SGActionManager::clearElement(size_t e) {
  Element& element = m_elements[e];
  SGObject* target = element.target;
  target->retain();
  std::vector<SGAction*> actions;
  for (size_t i = 0; i < element.actions.size(); ++i) {
    if (element.actions[i].action) actions.push_back(element.actions[i].action);
    element.actions[i] = Slot();
  }
  if (m_updating) m_needsCollect = true;
  else element.actions.clear();
  for (SGAction* a : actions) stopRemoved(a);
  dropIfEmpty(target);
  for (SGAction* a : actions) releaseRemoved(a);
  target->release();
}

void SGActionManager::dropIfEmpty(SGObject* target) {
  if (m_updating) return;  // collect() does it after the frame
  const size_t e = find(target);
  if (e != kAbsent && m_elements[e].actions.empty()) dropElement(e);
}

void SGActionManager::dropElement(size_t e) {
  SGObject* target = m_elements[e].target;
  m_byTarget.erase(target);
  m_elements[e] = Element();
  ++m_holes;
  compactIfSparse();
  target->release();
}

void SGActionManager::compactIfSparse() {
  if (m_updating || m_holes < 16 || m_holes * 4 < m_elements.size()) return;
  size_t kept = 0;
  for (size_t i = 0; i < m_elements.size(); ++i) {
    if (!m_elements[i].target) continue;
    if (kept != i) {
      m_elements[kept] = std::move(m_elements[i]);
      m_byTarget.find(m_elements[kept].target)->second = kept;
    }
    ++kept;
  }
  m_elements.resize(kept);
  m_holes = 0;
}

// The slots removed during the frame go, and the targets left without actions;
// those are released once the elements are in order again, as their
// destructors may call back into the manager.
void SGActionManager::collect() {
  m_needsCollect = false;
  std::vector<SGObject*> dropped;
  for (Element& element : m_elements) {
    if (!element.target) continue;
    element.actions.eraseEmpty();
    if (!element.actions.empty()) continue;
    m_byTarget.erase(element.target);
    dropped.push_back(element.target);
    element = Element();
    ++m_holes;
  }
  compactIfSparse();
  for (SGObject* target : dropped) target->release();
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
  const size_t e = findOrAdd(target, paused);
  action->retain();
  action->m_running = true;
  m_elements[e].actions.push_back(Slot{action, action->quickStep()});
  action->startWithTarget(target);
}

// Element by element as they were when the call came: an element made during
// the call (a target given new actions by a stop()) keeps its actions.
void SGActionManager::removeAllActions() {
  std::vector<std::pair<SGObject*, uint32_t>> elements;
  for (const Element& element : m_elements)
    if (element.target) elements.emplace_back(element.target, element.serial);
  for (const auto& [target, serial] : elements) {
    const size_t e = find(target);
    if (e != kAbsent && m_elements[e].serial == serial) clearElement(e);
  }
}

void SGActionManager::removeAllActionsFromTarget(SGObject* target) {
  const size_t e = find(target);
  if (e != kAbsent) clearElement(e);
}

void SGActionManager::removeAction(SGAction* action) {
  if (!action) return;
  const size_t e = find(action->getOriginalTarget());
  if (e == kAbsent) return;
  const size_t i = m_elements[e].actions.indexOf(action);
  if (i < m_elements[e].actions.size()) removeActionAt(e, i, true);
}

void SGActionManager::removeActionByTag(int tag, SGObject* target) {
  const size_t e = find(target);
  if (e == kAbsent) return;
  const Slots& actions = m_elements[e].actions;
  for (size_t i = 0; i < actions.size(); ++i) {
    if (actions[i].action && actions[i].action->getTag() == tag) {
      removeActionAt(e, i, true);
      return;
    }
  }
}

// ---------------------------------------------------------------- queries

SGAction* SGActionManager::getActionByTag(int tag, SGObject* target) const {
  const size_t e = find(target);
  if (e == kAbsent) return nullptr;
  const Slots& actions = m_elements[e].actions;
  for (size_t i = 0; i < actions.size(); ++i)
    if (actions[i].action && actions[i].action->getTag() == tag) return actions[i].action;
  return nullptr;
}

unsigned int SGActionManager::numberOfRunningActionsInTarget(SGObject* target) const {
  const size_t e = find(target);
  if (e == kAbsent) return 0;
  const Slots& actions = m_elements[e].actions;
  unsigned int n = 0;
  for (size_t i = 0; i < actions.size(); ++i) n += actions[i].action != nullptr;
  return n;
}

// ---------------------------------------------------------------- pausing

void SGActionManager::pauseTarget(SGObject* target) {
  const size_t e = find(target);
  if (e != kAbsent) m_elements[e].paused = true;
}

void SGActionManager::resumeTarget(SGObject* target) {
  const size_t e = find(target);
  if (e != kAbsent) m_elements[e].paused = false;
}

bool SGActionManager::isTargetPaused(SGObject* target) const {
  const size_t e = find(target);
  return e != kAbsent && m_elements[e].paused;
}

SGSet* SGActionManager::pauseAllRunningActions() {
  SGSet* paused = SGSet::create();
  for (Element& element : m_elements) {
    if (element.target && !element.paused && !isEmpty(element)) {
      element.paused = true;
      paused->addObject(element.target);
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
// target during the frame are stepped in it. Elements are only added during
// the frame, so the loop's indexes hold, but the element is looked up afresh
// after anything that may have added one. The action being stepped stays alive
// through its step (removed from inside it, it is released once it returns).
// An action with a quick step is stepped and checked in that one call, with
// the same bookkeeping around it as any other.
void SGActionManager::update(float dt) {
  if (m_updating) return;  // a step that drives the manager by hand: not twice at once
  m_updating = true;
  const size_t targets = m_elements.size();
  for (size_t t = 0; t < targets; ++t) {
    for (size_t i = 0;; ++i) {
      const Element& element = m_elements[t];
      if (element.paused || i >= element.actions.size()) break;  // paused by an action earlier in this frame
      const Slot slot = element.actions[i];
      SGAction* action = slot.action;
      if (!action) continue;
      m_stepping = action;
      m_stopAfterStep = m_releaseAfterStep = false;
      bool done = false;
      if (slot.quick) done = slot.quick(action, dt);
      else action->step(dt);
      m_stepping = nullptr;
      const Slots& after = m_elements[t].actions;
      if (i >= after.size() || after[i].action != action) {  // removed during its own step
        if (m_stopAfterStep) action->stop();
        if (m_releaseAfterStep) action->release();
      } else if (slot.quick ? done : action->isDone()) {
        action->stop();
        const Slots& now = m_elements[t].actions;
        if (now[i].action == action) removeActionAt(t, i, false);
      }
    }
  }
  m_updating = false;
  if (m_needsCollect) collect();
}

}  // namespace stage2d
