// The scheduler: per-frame updates of objects and timers that call selectors.
//
// Each frame (update(dt), dt already scaled by the time scale) runs, in order:
//   1. per-object updates with a negative priority, lowest number first,
//   2. those with priority zero,
//   3. those with a positive priority, lowest number first
//      (equal priorities in the order they were scheduled),
//   4. the selector timers, target by target in the order targets were first scheduled.
// Paused targets are skipped. Scheduling and unscheduling from inside any
// callback is safe: an entry removed during the frame gets no further call in
// it, an entry added during the frame starts with the next frame.
// The action manager updates at kSGPrioritySystem, before everything else.
#pragma once

#include <climits>
#include <functional>
#include <list>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "engine/base/SGObject.h"
#include "engine/base/SGSelectors.h"

namespace stage2d {

class SGSet;

constexpr int kSGPrioritySystem = INT_MIN;
constexpr int kSGPriorityNonSystemMin = INT_MIN + 1;
constexpr unsigned int kSGRepeatForever = UINT_MAX - 1;

// Calls a selector on its target every `interval` seconds (0: every update),
// first after `delay`, `repeat` more times after the first call (kSGRepeatForever:
// for ever). Driven by its scheduler, or by hand through update(dt).
class SGTimer : public SGObject {
 public:
  static SGTimer* timerWithTarget(SGObject* target, SEL_SCHEDULE selector);
  static SGTimer* timerWithTarget(SGObject* target, SEL_SCHEDULE selector, float seconds);
  bool initWithTarget(SGObject* target, SEL_SCHEDULE selector);   // every update, for ever
  bool initWithTarget(SGObject* target, SEL_SCHEDULE selector, float seconds, unsigned int repeat, float delay);

  void update(float dt) override;       // accumulates dt; fires the selector with the elapsed time
  float getInterval() const { return m_interval; }
  void setInterval(float interval) { m_interval = interval; }
  SEL_SCHEDULE getSelector() const { return m_selector; }
  SGObject* getTarget() const { return m_target; }  // not retained
  bool isDone() const { return m_done; }            // all repeats fired

  SGTimer() = default;

 private:
  void fire(float elapsed);
  SGObject* m_target = nullptr;
  SEL_SCHEDULE m_selector = nullptr;
  float m_elapsed = -1;                 // -1: not started
  float m_interval = 0, m_delay = 0;
  unsigned int m_repeat = kSGRepeatForever, m_timesExecuted = 0;
  bool m_runForever = true, m_useDelay = false, m_done = false;
};

class SGScheduler : public SGObject {
 public:
  static SGScheduler* create();
  ~SGScheduler() override;

  // ---------------------------------------------------------------- time
  float getTimeScale() const { return m_timeScale; }
  void setTimeScale(float scale) { m_timeScale = scale; }   // 1 normal, 0.5 slow motion, 2 fast
  void update(float dt) override;                           // one frame; the director calls it

  // ---------------------------------------------------------------- selectors
  // A selector already scheduled for the target only gets its interval updated.
  void scheduleSelector(SEL_SCHEDULE selector, SGObject* target, float interval, unsigned int repeat,
                        float delay, bool paused);
  void scheduleSelector(SEL_SCHEDULE selector, SGObject* target, float interval, bool paused);
  void unscheduleSelector(SEL_SCHEDULE selector, SGObject* target);
  bool isScheduled(SEL_SCHEDULE selector, SGObject* target) const;

  // ---------------------------------------------------------------- per-frame updates
  // target->update(dt) every frame. A target has at most one update entry:
  // scheduling it again is ignored (logged).
  void scheduleUpdateForTarget(SGObject* target, int priority, bool paused);
  void unscheduleUpdateForTarget(const SGObject* target);
  bool hasUpdateForTarget(const SGObject* target) const;

  void unscheduleAllForTarget(SGObject* target);            // its timers and its update
  void unscheduleAll();                                     // everything, the system entries too
  void unscheduleAllWithMinPriority(int minPriority);       // updates below minPriority stay

  // ---------------------------------------------------------------- pausing
  void pauseTarget(SGObject* target);
  void resumeTarget(SGObject* target);
  bool isTargetPaused(SGObject* target) const;
  SGSet* pauseAllTargets();                                 // the targets it paused (autoreleased)
  SGSet* pauseAllTargetsWithMinPriority(int minPriority);
  void resumeTargets(SGSet* targets);

  // ---------------------------------------------------------------- other threads
  // Queues a function to run on the engine thread at the start of the next update.
  // The one call of this class that may be made from any thread.
  void performFunctionInMainThread(std::function<void()> function);

 protected:
  SGScheduler() = default;

 private:
  struct UpdateEntry {
    SGObject* target;                   // retained
    int priority;
    bool paused;
    bool removed;                       // unscheduled; dropped by collectGarbage
    bool fresh;                         // added during this frame's update: not run yet
  };
  struct TimerTarget {
    SGObject* target;                   // retained
    std::vector<SGTimer*> timers;       // retained
    bool paused;
  };

  std::list<UpdateEntry>& listFor(int priority);
  UpdateEntry* findUpdate(const SGObject* target);
  const UpdateEntry* findUpdate(const SGObject* target) const;
  TimerTarget* findTimers(const SGObject* target);
  const TimerTarget* findTimers(const SGObject* target) const;
  void runUpdates(std::list<UpdateEntry>& list, float dt);
  void runTimers(float dt);
  void collectGarbage();
  void runPendingFunctions();

  std::list<UpdateEntry> m_negative, m_zero, m_positive;
  std::vector<TimerTarget> m_timerTargets;  // a null timer slot is an unscheduled timer
  // Lookups by target, so entering or leaving a big scene stays linear.
  std::unordered_map<const SGObject*, UpdateEntry*> m_updateIndex;   // live (not removed) entries
  std::unordered_map<const SGObject*, size_t> m_timerIndex;          // index into m_timerTargets
  std::vector<SGTimer*> m_deadTimers;        // released after the frame
  bool m_updating = false;
  float m_timeScale = 1.0f;
  std::mutex m_functionsMutex;
  std::vector<std::function<void()>> m_functions;
};

}  // namespace stage2d
