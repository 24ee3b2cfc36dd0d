// The scheduler: update order, timer timing at a fixed step, and changes made
// from inside callbacks.
#include <thread>

#include "core_test_support.h"
#include "engine/scene/SGScheduler.h"

namespace stage2d {
namespace {

using testing_support::EngineTest;

// Records its updates and timer calls into a shared trace.
class Probe : public SGObject {
 public:
  // The trace is borrowed, not owned: the vector must outlive the last call made on the probe.
  Probe(std::vector<std::string>* trace, std::string name) : m_trace(trace), m_name(std::move(name)) {}
  void update(float dt) override {
    m_trace->push_back(m_name);
    m_lastDt = dt;
    // The hook runs after the name and dt are recorded, so a hook that changes the schedule still
    // leaves this call in the trace.
    if (onUpdate) onUpdate();
  }
  void tick(float elapsed) {
    m_ticks.push_back(elapsed);
    m_trace->push_back(m_name + ".tick");
    if (onTick) onTick();
  }
  void other(float) { m_trace->push_back(m_name + ".other"); }

  std::vector<std::string>* m_trace;
  std::string m_name;
  std::vector<float> m_ticks;
  // Stays negative until the first update, which tells "never updated" apart from a step of 0.
  float m_lastDt = -1;
  std::function<void()> onUpdate, onTick;
};

class SchedulerTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    scheduler = SGScheduler::create();
  }
  // The reference from new goes to the autorelease pool, so tests must not release the result.
  // Scheduling the probe is what keeps it beyond the pool.
  Probe* probe(const std::string& name) {
    Probe* p = new Probe(&trace, name);
    p->autorelease();
    return p;
  }
  // Advances the fixture's scheduler by hand, n frames of dt seconds; no director loop is
  // involved.
  void run(int n, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < n; ++i) scheduler->update(dt);
  }
  SGScheduler* scheduler = nullptr;
  std::vector<std::string> trace;
};

TEST_F(SchedulerTest, UpdatesRunByPriorityThenArrivalThenTimers) {
  Probe* timer = probe("timer");
  // Scheduled before any update entry and still expected last, because timers run after all
  // updates. Interval 0 means a call in each frame.
  scheduler->scheduleSelector(schedule_selector(Probe::tick), timer, 0, false);
  const std::vector<std::pair<std::string, int>> entries = {
      {"p5", 5}, {"z1", 0}, {"n1", -1}, {"p1", 1}, {"z2", 0}, {"n9", -9}, {"p5b", 5}, {"sys", kSGPrioritySystem}};
  // Entries arrive out of order. Lower numbers run first, and equal ones keep their arrival order:
  // z1 before z2, p5 before p5b.
  for (const auto& e : entries) scheduler->scheduleUpdateForTarget(probe(e.first), e.second, false);
  run(1);
  const std::vector<std::string> expected = {"sys", "n9", "n1", "z1", "z2", "p1", "p5", "p5b", "timer.tick"};
  EXPECT_EQ(trace, expected);
}

TEST_F(SchedulerTest, TimersFollowIntervalRepeatAndDelay) {
  // 60 frames per second; the frame at which each call happens shows the timing.
  struct Case { float interval; unsigned repeat; float delay; std::vector<int> frames; };
  // Frames are seconds times 60. For interval 0.5 with delay 1.0 the first call comes at frame 60,
  // when the delay ends and not at 1.5 s, and the one repeat comes 30 frames later, at 90.
  const Case cases[] = {
      {0.0f, kSGRepeatForever, 0.0f, {1, 2, 3, 4, 5, 6}},
      {0.5f, kSGRepeatForever, 0.0f, {30, 60, 90}},
      {0.25f, 2, 0.0f, {15, 30, 45}},       // repeat 2: three calls in all
      {0.5f, 1, 1.0f, {60, 90}},            // after the delay, then once more
      {0.0f, 0, 0.5f, {30}},                // once, after half a second
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "interval " << c.interval << " repeat " << c.repeat << " delay " << c.delay);
    // A new scheduler and probe per case, so timers from an earlier case cannot fire into this
    // one.
    SGScheduler* s = SGScheduler::create();
    Probe* p = probe("p");
    std::vector<int> firedAt;
    int frameNo = 0;
    // frameNo is captured by reference and declared outside the loop below, so the hook reads the
    // frame that is running now.
    p->onTick = [&] { firedAt.push_back(frameNo); };
    s->scheduleSelector(schedule_selector(Probe::tick), p, c.interval, c.repeat, c.delay, false);
    // 100 frames reach past 90, the latest frame expected in the table.
    for (frameNo = 1; frameNo <= 100; ++frameNo) s->update(1.0f / 60.0f);
    // Endless timers fire more often than the table lists, so just the leading calls are compared.
    // The min keeps the range valid when fewer calls came than expected.
    std::vector<int> head(firedAt.begin(), firedAt.begin() + std::min(firedAt.size(), c.frames.size()));
    EXPECT_EQ(head, c.frames);
    if (c.repeat != kSGRepeatForever) {
      EXPECT_EQ(firedAt.size(), c.frames.size());
      EXPECT_FALSE(s->isScheduled(schedule_selector(Probe::tick), p)) << "a finished timer is unscheduled";
    }
  }
}

TEST_F(SchedulerTest, TimerPassesTheTimeItAccumulated) {
  Probe* p = probe("p");
  scheduler->scheduleSelector(schedule_selector(Probe::tick), p, 0.1f, false);
  run(3, 0.04f);  // 0.04, 0.08, 0.12 -> fires with 0.12
  ASSERT_EQ(p->m_ticks.size(), 1u);
  // The callback gets the whole accumulated time, not the 0.1 interval. The comparison has a
  // tolerance because 0.04f is summed in floating point.
  EXPECT_NEAR(p->m_ticks[0], 0.12f, 1e-5);
}

TEST_F(SchedulerTest, SchedulingASelectorAgainOnlyChangesItsInterval) {
  Probe* p = probe("p");
  scheduler->scheduleSelector(schedule_selector(Probe::tick), p, 1.0f, false);
  scheduler->scheduleSelector(schedule_selector(Probe::tick), p, 0.5f, false);
  run(60);
  // One second at 0.5 gives two calls. The old interval would give one, and two separate timers
  // would give three.
  EXPECT_EQ(p->m_ticks.size(), 2u);
  scheduler->scheduleUpdateForTarget(p, 0, false);
  scheduler->scheduleUpdateForTarget(p, 3, false);
  trace.clear();
  run(1);
  // The count matches whole strings, so a "p.tick" from the timer would not be taken for an
  // update.
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "p"), 1) << "one update entry per target";
  EXPECT_TRUE(logged("already has an update"));
}

TEST_F(SchedulerTest, ChangesFromInsideCallbacksAreSafe) {
  Probe* a = probe("a");
  Probe* b = probe("b");
  Probe* c = probe("c");
  Probe* late = probe("late");
  scheduler->scheduleUpdateForTarget(a, 0, false);
  scheduler->scheduleUpdateForTarget(b, 0, false);
  scheduler->scheduleSelector(schedule_selector(Probe::tick), c, 0, false);
  // Two selectors on one target: "c.other" would follow "c.tick" in the same frame if the removal
  // did not take effect at once.
  scheduler->scheduleSelector(schedule_selector(Probe::other), c, 0, false);
  // a removes b (not run this frame any more) and adds late (runs from the next frame);
  // c's timer removes itself and its sibling while it runs.
  a->onUpdate = [&] {
    scheduler->unscheduleUpdateForTarget(b);
    scheduler->scheduleUpdateForTarget(late, -5, false);
    a->onUpdate = nullptr;
  };
  c->onTick = [&] { scheduler->unscheduleAllForTarget(c); };
  run(1);
  EXPECT_EQ(trace, (std::vector<std::string>{"a", "c.tick"}));
  trace.clear();
  run(1);
  // late comes first now because -5 sorts before a's 0; b and both of c's timers stay gone.
  EXPECT_EQ(trace, (std::vector<std::string>{"late", "a"}));
}

TEST_F(SchedulerTest, TargetsAreHeldWhileScheduledAndFreedAfter) {
  const int live = SGObject::liveObjects();
  // Not autoreleased, so that after the release below the scheduler's references are the last ones
  // and the live count can be checked exactly.
  Probe* p = new Probe(&trace, "p");
  scheduler->scheduleUpdateForTarget(p, 0, false);
  scheduler->scheduleSelector(schedule_selector(Probe::tick), p, 0, false);
  p->release();  // the scheduler's references keep it
  run(1);
  EXPECT_EQ(trace.size(), 2u);
  p->onTick = [&] { scheduler->unscheduleAllForTarget(p); };  // the last reference goes from inside its own call
  run(1);
  // The object must be gone as soon as the run returns, although its own tick was still executing
  // when it was unscheduled.
  EXPECT_EQ(SGObject::liveObjects(), live);
}

TEST_F(SchedulerTest, PausedTargetsAndTimeScale) {
  Probe* p = probe("p");
  scheduler->scheduleUpdateForTarget(p, 0, false);
  scheduler->scheduleSelector(schedule_selector(Probe::tick), p, 0, false);
  scheduler->pauseTarget(p);
  EXPECT_TRUE(scheduler->isTargetPaused(p));
  run(3);
  EXPECT_TRUE(trace.empty());
  scheduler->resumeTarget(p);
  scheduler->setTimeScale(0.5f);
  run(1, 0.1f);
  EXPECT_FLOAT_EQ(p->m_lastDt, 0.05f);
  ASSERT_EQ(p->m_ticks.size(), 1u);
  // 0.1 s scaled by 0.5. The three paused frames added nothing to the timer, or the value would be
  // larger.
  EXPECT_FLOAT_EQ(p->m_ticks[0], 0.05f);

  // The returned set names the targets this call paused; handing it to resumeTargets undoes the
  // pause.
  SGSet* paused = scheduler->pauseAllTargetsWithMinPriority(kSGPriorityNonSystemMin);
  EXPECT_TRUE(scheduler->isTargetPaused(p));
  scheduler->resumeTargets(paused);
  EXPECT_FALSE(scheduler->isTargetPaused(p));
}

TEST_F(SchedulerTest, UnscheduleAllWithMinPriorityKeepsTheSystemEntries) {
  Probe* system = probe("system");
  Probe* user = probe("user");
  scheduler->scheduleUpdateForTarget(system, kSGPrioritySystem, false);
  // Even -100 counts as a user priority. The timer on the same target has no priority of its own
  // and is removed as well.
  scheduler->scheduleUpdateForTarget(user, -100, false);
  scheduler->scheduleSelector(schedule_selector(Probe::tick), user, 0, false);
  scheduler->unscheduleAllWithMinPriority(kSGPriorityNonSystemMin);
  run(1);
  EXPECT_EQ(trace, std::vector<std::string>{"system"});
}

TEST_F(SchedulerTest, HandRunTimerFiresOnlyWhenAdvanced) {
  Probe* p = probe("p");
  SGTimer* timer = SGTimer::timerWithTarget(p, schedule_selector(Probe::tick), 0.5f);
  EXPECT_FLOAT_EQ(timer->getInterval(), 0.5f);
  timer->update(0.3f);
  EXPECT_TRUE(p->m_ticks.empty());
  timer->update(0.3f);
  ASSERT_EQ(p->m_ticks.size(), 1u);
  EXPECT_FLOAT_EQ(p->m_ticks[0], 0.6f);
  timer->setInterval(2.0f);
  // 1.0 s would have fired under the old 0.5 interval, so silence here shows that the new interval
  // is in force.
  timer->update(1.0f);
  EXPECT_EQ(p->m_ticks.size(), 1u);
}

TEST_F(SchedulerTest, FunctionsFromOtherThreadsRunAtTheNextUpdate) {
  int ran = 0;
  std::thread worker([&] { scheduler->performFunctionInMainThread([&] { ++ran; }); });
  // Joining first guarantees that the function is queued and that reading ran does not race with
  // the worker.
  worker.join();
  EXPECT_EQ(ran, 0);
  run(1);
  EXPECT_EQ(ran, 1);
  // A second update must not run the function again: the queue is emptied when it is run.
  run(1);
  EXPECT_EQ(ran, 1);
}

}  // namespace
}  // namespace stage2d
