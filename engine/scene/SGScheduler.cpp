/*
 * Calls targets back frame by frame: update() runs the queued functions, then the per-frame
 * updates by rising priority, then the interval timers, and sweeps up last. Callbacks may
 * unschedule while this runs, because removal only marks an entry or empties a slot;
 * collectGarbage() does the erasing and releasing once m_updating is false. Two indexes lead from
 * a target to its update entry and to its position in m_timerTargets, and must change along with
 * them. Only the function queue is locked, so everything else belongs on the thread that calls
 * update().
 */
#include "engine/scene/SGScheduler.h"

#include <algorithm>

#include "engine/base/SGSet.h"
#include "engine/platform/Log.h"

namespace stage2d {
namespace {

// Float steps (1/60 s) add up to slightly less than the interval they should
// reach; a timer that is this close counts as due.
constexpr float kTimerEpsilon = 1e-5f;

}  // namespace

// ---------------------------------------------------------------- SGTimer

SGTimer* SGTimer::timerWithTarget(SGObject* target, SEL_SCHEDULE selector) {
  SGTimer* timer = new SGTimer();
  timer->initWithTarget(target, selector);
  return autoreleased(timer);
}

SGTimer* SGTimer::timerWithTarget(SGObject* target, SEL_SCHEDULE selector, float seconds) {
  SGTimer* timer = new SGTimer();
  timer->initWithTarget(target, selector, seconds, kSGRepeatForever, 0.0f);
  return autoreleased(timer);
}

bool SGTimer::initWithTarget(SGObject* target, SEL_SCHEDULE selector) {
  // An interval of 0 is reached at every step, so the selector fires on each update with that
  // step's dt.
  return initWithTarget(target, selector, 0.0f, kSGRepeatForever, 0.0f);
}

bool SGTimer::initWithTarget(SGObject* target, SEL_SCHEDULE selector, float seconds, unsigned int repeat,
                             float delay) {
  m_target = target;
  m_selector = selector;
  // A negative value marks a timer that has not been stepped yet; the first update() starts it
  // from 0 and counts its dt in full.
  m_elapsed = -1;
  m_interval = seconds;
  m_delay = delay;
  m_useDelay = delay > 0.0f;
  m_repeat = repeat;
  m_runForever = repeat == kSGRepeatForever;
  m_timesExecuted = 0;
  m_done = false;
  return true;
}

void SGTimer::fire(float elapsed) {
  ++m_timesExecuted;
  // `repeat` counts the calls after the first: with 2 the third call makes m_timesExecuted 3 and
  // ends the timer. The flag is set before the callback, and runTimers() reads it afterwards.
  if (!m_runForever && m_timesExecuted > m_repeat) m_done = true;
  if (m_target && m_selector) (m_target->*m_selector)(elapsed);
}

void SGTimer::update(float dt) {
  if (m_done) return;
  if (m_elapsed < 0) m_elapsed = 0;
  m_elapsed += dt;
  if (m_useDelay) {
    // The first call comes after the delay alone, not after delay plus interval. With a delay of 1
    // and an interval of 0.5, a call at 1.2 keeps 0.2, so the next one is due 0.3 later.
    if (m_elapsed + kTimerEpsilon < m_delay) return;
    const float elapsed = m_elapsed;
    m_elapsed -= m_delay;
    if (m_elapsed < 0 || m_elapsed >= m_interval) m_elapsed = 0;
    m_useDelay = false;
    fire(elapsed);
    return;
  }
  if (m_elapsed + kTimerEpsilon < m_interval) return;
  const float elapsed = m_elapsed;
  // Keep the remainder so the timer does not drift, but never queue up a burst
  // of calls after a long frame.
  m_elapsed -= m_interval;
  // With an interval of 0.5, an elapsed time of 0.6 fires once and keeps 0.1, while 1.3 would
  // leave 0.8 and starts again from 0. A call let through early by the epsilon leaves a negative
  // rest, which also becomes 0.
  if (m_elapsed < 0 || m_elapsed >= m_interval) m_elapsed = 0;
  fire(elapsed);
}

// ---------------------------------------------------------------- SGScheduler: set-up

SGScheduler* SGScheduler::create() { return autoreleased(new SGScheduler()); }

SGScheduler::~SGScheduler() {
  // With the flag clear, whatever the targets' destructors unschedule while they are released is
  // swept at once.
  m_updating = false;
  unscheduleAll();
  collectGarbage();
}

// update() runs the three lists in this order, so keeping each one sorted is enough to keep the
// whole sequence sorted.
std::list<SGScheduler::UpdateEntry>& SGScheduler::listFor(int priority) {
  if (priority < 0) return m_negative;
  return priority == 0 ? m_zero : m_positive;
}

SGScheduler::UpdateEntry* SGScheduler::findUpdate(const SGObject* target) {
  auto it = m_updateIndex.find(target);
  return it == m_updateIndex.end() ? nullptr : it->second;
}

const SGScheduler::UpdateEntry* SGScheduler::findUpdate(const SGObject* target) const {
  return const_cast<SGScheduler*>(this)->findUpdate(target);
}

// The result points into a vector: adding another target may move it, so it must not be kept
// across a callback or a new entry. That is why the index stores positions.
SGScheduler::TimerTarget* SGScheduler::findTimers(const SGObject* target) {
  auto it = m_timerIndex.find(target);
  return it == m_timerIndex.end() ? nullptr : &m_timerTargets[it->second];
}

const SGScheduler::TimerTarget* SGScheduler::findTimers(const SGObject* target) const {
  return const_cast<SGScheduler*>(this)->findTimers(target);
}

// ---------------------------------------------------------------- selectors

void SGScheduler::scheduleSelector(SEL_SCHEDULE selector, SGObject* target, float interval, bool paused) {
  scheduleSelector(selector, target, interval, kSGRepeatForever, 0.0f, paused);
}

void SGScheduler::scheduleSelector(SEL_SCHEDULE selector, SGObject* target, float interval, unsigned int repeat,
                                   float delay, bool paused) {
  if (!selector || !target) {
    SGLog("SGScheduler: scheduleSelector needs a target and a selector");
    return;
  }
  TimerTarget* entry = findTimers(target);
  // Pausing belongs to the target, not to the single timer: for a target that already has an entry
  // the `paused` argument has no effect.
  if (!entry) {
    target->retain();
    m_timerTargets.push_back(TimerTarget{target, {}, paused});
    m_timerIndex[target] = m_timerTargets.size() - 1;
    entry = &m_timerTargets.back();
  }
  for (SGTimer* timer : entry->timers) {
    if (timer && timer->getSelector() == selector) {
      // Scheduling the same selector again changes only the interval; the repeat count, the delay
      // and the time already elapsed stay.
      timer->setInterval(interval);
      return;
    }
  }
  SGTimer* timer = new SGTimer();
  timer->initWithTarget(target, selector, interval, repeat, delay);
  entry->timers.push_back(timer);
}

void SGScheduler::unscheduleSelector(SEL_SCHEDULE selector, SGObject* target) {
  TimerTarget* entry = findTimers(target);
  if (!entry || !selector) return;
  for (SGTimer*& timer : entry->timers) {
    if (timer && timer->getSelector() == selector) {
      // Released once the frame is over: it may be the timer firing right now.
      m_deadTimers.push_back(timer);
      // The slot is emptied, not erased, because runTimers() may be walking this vector by
      // position.
      timer = nullptr;
      break;
    }
  }
  if (!m_updating) collectGarbage();
}

bool SGScheduler::isScheduled(SEL_SCHEDULE selector, SGObject* target) const {
  const TimerTarget* entry = findTimers(target);
  if (!entry) return false;
  for (const SGTimer* timer : entry->timers) {
    if (timer && timer->getSelector() == selector) return true;
  }
  return false;
}

// ---------------------------------------------------------------- per-frame updates

void SGScheduler::scheduleUpdateForTarget(SGObject* target, int priority, bool paused) {
  if (!target) return;
  if (findUpdate(target)) {
    SGLog("SGScheduler: the target already has an update; scheduling it again is ignored");
    return;
  }
  target->retain();
  auto& list = listFor(priority);
  // Goes in before the first entry of a higher priority, so targets of equal priority run in the
  // order they were scheduled.
  auto pos = std::find_if(list.begin(), list.end(), [&](const UpdateEntry& e) { return e.priority > priority; });
  // The last field marks an entry added during a frame; runUpdates() skips it until the sweep
  // clears the mark.
  auto added = list.insert(pos, UpdateEntry{target, priority, paused, false, m_updating});
  // Nodes of a std::list keep their address while others come and go, so the index may hold a
  // pointer.
  m_updateIndex[target] = &*added;
}

void SGScheduler::unscheduleUpdateForTarget(const SGObject* target) {
  if (UpdateEntry* e = findUpdate(target)) {
    // runUpdates() may be standing on this entry, so it is only marked. Leaving the index at once
    // lets the target be scheduled again within the same frame, as a second entry.
    e->removed = true;
    m_updateIndex.erase(target);
  }
  if (!m_updating) collectGarbage();
}

bool SGScheduler::hasUpdateForTarget(const SGObject* target) const { return findUpdate(target) != nullptr; }

void SGScheduler::unscheduleAllForTarget(SGObject* target) {
  if (!target) return;
  if (TimerTarget* entry = findTimers(target)) {
    for (SGTimer*& timer : entry->timers) {
      if (timer) m_deadTimers.push_back(timer);
      timer = nullptr;
    }
  }
  // Its sweep also clears the timers emptied above. Outside a frame this may release the last
  // reference to the target, so nothing may use it afterwards.
  unscheduleUpdateForTarget(target);
}

void SGScheduler::unscheduleAll() { unscheduleAllWithMinPriority(kSGPrioritySystem); }

void SGScheduler::unscheduleAllWithMinPriority(int minPriority) {
  // Timers have no priority and are dropped for every target; `minPriority` only filters the
  // per-frame updates. With a minimum of 0, an update of priority -5 stays.
  for (TimerTarget& entry : m_timerTargets) {
    for (SGTimer*& timer : entry.timers) {
      if (timer) m_deadTimers.push_back(timer);
      timer = nullptr;
    }
  }
  for (auto* list : {&m_negative, &m_zero, &m_positive}) {
    for (UpdateEntry& e : *list) {
      if (e.removed || e.priority < minPriority) continue;
      e.removed = true;
      m_updateIndex.erase(e.target);
    }
  }
  if (!m_updating) collectGarbage();
}

// ---------------------------------------------------------------- pausing

void SGScheduler::pauseTarget(SGObject* target) {
  if (TimerTarget* entry = findTimers(target)) entry->paused = true;
  if (UpdateEntry* e = findUpdate(target)) e->paused = true;
}

void SGScheduler::resumeTarget(SGObject* target) {
  if (TimerTarget* entry = findTimers(target)) entry->paused = false;
  if (UpdateEntry* e = findUpdate(target)) e->paused = false;
}

bool SGScheduler::isTargetPaused(SGObject* target) const {
  // pauseTarget() and resumeTarget() set both flags; where they differ, the one for the timers
  // decides. An unknown target counts as not paused.
  if (const TimerTarget* entry = findTimers(target)) return entry->paused;
  if (const UpdateEntry* e = findUpdate(target)) return e->paused;
  return false;
}

SGSet* SGScheduler::pauseAllTargets() { return pauseAllTargetsWithMinPriority(kSGPrioritySystem); }

SGSet* SGScheduler::pauseAllTargetsWithMinPriority(int minPriority) {
  SGSet* paused = SGSet::create();
  for (TimerTarget& entry : m_timerTargets) {
    // Targets that were already paused stay out of the set, so passing it to resumeTargets() does
    // not wake them.
    if (entry.paused) continue;
    entry.paused = true;
    paused->addObject(entry.target);
  }
  for (auto* list : {&m_negative, &m_zero, &m_positive}) {
    for (UpdateEntry& e : *list) {
      if (e.removed || e.paused || e.priority < minPriority) continue;
      e.paused = true;
      paused->addObject(e.target);
    }
  }
  return paused;
}

void SGScheduler::resumeTargets(SGSet* targets) {
  if (!targets) return;
  for (SGObject* target : *targets) resumeTarget(target);
}

// ---------------------------------------------------------------- other threads

void SGScheduler::performFunctionInMainThread(std::function<void()> function) {
  // Calling an empty std::function throws, so it is turned away before it reaches the queue.
  if (!function) return;
  std::lock_guard<std::mutex> lock(m_functionsMutex);
  m_functions.push_back(std::move(function));
}

void SGScheduler::runPendingFunctions() {
  std::vector<std::function<void()>> functions;
  {
    std::lock_guard<std::mutex> lock(m_functionsMutex);
    // The queue is taken over under the lock and run without it: a function may then queue another
    // without deadlock, and that one waits for the next frame.
    functions.swap(m_functions);
  }
  for (auto& f : functions) f();
}

// ---------------------------------------------------------------- the frame

void SGScheduler::runUpdates(std::list<UpdateEntry>& list, float dt) {
  for (UpdateEntry& e : list) {
    if (!e.removed && !e.paused && !e.fresh) e.target->update(dt);
  }
}

void SGScheduler::runTimers(float dt) {
  // Targets and timers added by a callback wait for the next frame: only the
  // ones present now are visited. Removal only empties slots (collectGarbage compacts).
  const size_t targetCount = m_timerTargets.size();
  for (size_t t = 0; t < targetCount; ++t) {
    // Entries are looked up by position each time, since a callback that schedules a new target
    // may move the whole vector.
    if (m_timerTargets[t].paused) continue;
    const size_t timerCount = m_timerTargets[t].timers.size();
    for (size_t i = 0; i < timerCount; ++i) {
      SGTimer* timer = m_timerTargets[t].timers[i];
      if (!timer) continue;
      timer->update(dt);
      // Fetched again after the callback, which may have moved the vectors or emptied this slot.
      SGTimer*& slot = m_timerTargets[t].timers[i];
      if (timer->isDone() && slot == timer) {  // its callback may have unscheduled it already
        m_deadTimers.push_back(timer);
        slot = nullptr;
      }
      if (m_timerTargets[t].paused) break;  // paused by its own callback
    }
  }
}

void SGScheduler::update(float dt) {
  // Set before the queued functions run, so per-frame updates they schedule wait a frame. Timers
  // carry no such mark: those added before runTimers() takes its count get this frame's dt.
  m_updating = true;
  runPendingFunctions();
  // Scaled after the queued functions, so a new time scale set by one of them applies to this
  // frame. A scale of 2 turns a step of 1/60 into 1/30.
  if (m_timeScale != 1.0f) dt *= m_timeScale;
  runUpdates(m_negative, dt);
  runUpdates(m_zero, dt);
  runUpdates(m_positive, dt);
  runTimers(dt);
  m_updating = false;
  collectGarbage();
}

void SGScheduler::collectGarbage() {
  std::vector<SGObject*> released;
  for (auto* list : {&m_negative, &m_zero, &m_positive}) {
    for (auto it = list->begin(); it != list->end();) {
      it->fresh = false;
      if (it->removed) {
        // The index is left alone: the target was taken out when the entry was marked, and may
        // already lead to a newer entry.
        released.push_back(it->target);
        it = list->erase(it);
      } else {
        ++it;
      }
    }
  }
  // Compact the timer targets in one pass, keeping their order.
  size_t kept = 0;
  for (size_t i = 0; i < m_timerTargets.size(); ++i) {
    TimerTarget& t = m_timerTargets[i];
    t.timers.erase(std::remove(t.timers.begin(), t.timers.end(), nullptr), t.timers.end());
    if (t.timers.empty()) {
      released.push_back(t.target);
      m_timerIndex.erase(t.target);
      continue;
    }
    // With three targets of which the second has no timers left, the third moves from position 2
    // to 1 and its index entry must follow.
    if (kept != i) {
      m_timerTargets[kept] = std::move(t);
      m_timerIndex[m_timerTargets[kept].target] = kept;
    }
    ++kept;
  }
  m_timerTargets.resize(kept);
  std::vector<SGTimer*> deadTimers;
  // Taken into a local first, because a destructor run below may come back into this function and
  // would otherwise release the same timers again.
  deadTimers.swap(m_deadTimers);
  // Releasing may destroy targets whose destructors unschedule again; the
  // structures are consistent by now, so that is safe.
  for (SGTimer* timer : deadTimers) timer->release();
  for (SGObject* target : released) target->release();
}

}  // namespace stage2d
