// actions_bench: what actions cost, each figure a ratio measured in the same run.
//
//   actions_bench [--frames N] [--repeat R]
//
// 1. Stepping: 10,000 nodes, each running one action (MoveBy and RotateBy in
//    turn), stepped by an action manager for N frames; against a bare C++ loop
//    over 10,000 structs that does the same arithmetic a frame (elapsed time,
//    progress, the move's stacking and position or the turn's two angles).
//    The figure is the time per action-step on both sides; goal: at most 3x.
// 2. From a script: `node.runAction(SGMoveBy(1.0, p))` against CPython's own
//    `box.append(slice(1.0, p))` (a type called with a float and an object, and
//    a method of a built-in called with it), in timeit-style loops, best of R;
//    "net" subtracts the empty loop from both. A figure to watch, without a goal.
// Exit code 0 when the stepping ratio meets its goal.
//
// Where the stepping time goes. Actions of the common kinds (moves, turns,
// scales, skews, jumps, curves, fades, tints) give the manager a quick step:
// one call does the clock, the effect (compiled into it) and the done check;
// the node's transform setters are compiled in too, behind a check that the
// node's class keeps them. The manager keeps its targets in one array, a
// target's first action in place. Per action-step, 10,000 actions, out of
// cache: the manager's loop and one empty call through the quick step cost
// about 2.0 ns (1.6x the bare loop on their own); with the clock (which reads
// and writes two cache lines of the action) 4.4 ns; with the effect on the node
// 5.5-6.3 ns, 4.1-4.8x the bare loop (5.8-6.2x before the quick steps). With
// 500 actions (all in cache) the whole step costs 4.9 ns, so memory is about a
// sixth. Tried and changing nothing measurable: prefetching the actions and
// nodes 8 to 32 targets ahead, the dirty flags beside the position, and
// dropping the manager's guard around each step. A prototype that stepped all
// actions of one kind in one loop (no call per action) reached 3.4-3.7x, but it
// reorders steps across targets and still misses the goal: what is left is
// reading and writing the action and the node, which the bare loop has in one
// 64-byte struct.
#include <Python.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "bench/common/BenchHost.h"
#include "engine/actions/SGActionManager.h"
#include "engine/actions/SGActionTransform.h"
#include "engine/base/SGObject.h"
#include "engine/scene/SGNode.h"

using namespace stage2d;

namespace {

constexpr int kActions = 10000;
constexpr double kStepGoal = 3.0;
constexpr float kDt = 1.0f / 60;

double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The bare side: what one move or turn keeps, and what a step does with it.
struct Mover {
  bool turns;
  double elapsed;
  float duration;
  float x, y, startX, startY, previousX, previousY, deltaX, deltaY;
  float rotationX, rotationY, startAngleX, startAngleY, angle;
};

void stepBare(std::vector<Mover>& movers, float dt) {
  for (Mover& m : movers) {
    m.elapsed += dt;
    const float t = static_cast<float>(std::min(1.0, std::max(0.0, m.elapsed / m.duration)));
    if (m.turns) {
      m.rotationX = m.startAngleX + m.angle * t;
      m.rotationY = m.startAngleY + m.angle * t;
    } else {
      m.startX += m.x - m.previousX;
      m.startY += m.y - m.previousY;
      m.x = m.previousX = m.startX + m.deltaX * t;
      m.y = m.previousY = m.startY + m.deltaY * t;
    }
  }
}

// Per action-step nanoseconds of the engine side and of the bare side, best of `repeat`.
void measureStepping(int frames, int repeat, double* engineNs, double* bareNs) {
  SGActionManager* manager = SGActionManager::create();
  manager->retain();
  std::vector<SGNode*> nodes;
  std::vector<Mover> movers;
  for (int i = 0; i < kActions; ++i) {
    SGNode* node = SGNode::create();
    node->retain();
    node->setPosition(SGPoint(i % 100, i / 100));
    nodes.push_back(node);
    const bool turns = i % 2 == 1;
    SGAction* action = turns ? static_cast<SGAction*>(SGRotateBy::create(1000.0f, 90))
                             : SGMoveBy::create(1000.0f, SGPoint(50, 25));
    manager->addAction(action, node, false);
    Mover m{};
    m.turns = turns;
    m.duration = 1000.0f;
    m.x = m.startX = m.previousX = static_cast<float>(i % 100);
    m.y = m.startY = m.previousY = static_cast<float>(i / 100);
    m.deltaX = 50;
    m.deltaY = 25;
    m.angle = 90;
    movers.push_back(m);
  }
  manager->update(kDt);  // every action's first step (time 0)
  *engineNs = *bareNs = 1e30;
  for (int r = 0; r < repeat; ++r) {
    auto start = std::chrono::steady_clock::now();
    for (int f = 0; f < frames; ++f) manager->update(kDt);
    *engineNs = std::min(*engineNs, secondsSince(start) * 1e9 / (frames * double(kActions)));
    start = std::chrono::steady_clock::now();
    for (int f = 0; f < frames; ++f) stepBare(movers, kDt);
    *bareNs = std::min(*bareNs, secondsSince(start) * 1e9 / (frames * double(kActions)));
  }
  // Both sides did the work: the first node moved as its struct did.
  if (std::abs(nodes[0]->getPositionX() - movers[0].x) > 1e-2f) {
    fprintf(stderr, "the two sides disagree: %f against %f\n", nodes[0]->getPositionX(), movers[0].x);
  }
  manager->removeAllActions();
  manager->release();
  for (SGNode* node : nodes) node->release();
  SGAutoreleasePool::current()->drain();
}

PyObject* drain_Callable(PyObject*, PyObject*) {
  SGAutoreleasePool::current()->drain();
  Py_RETURN_NONE;
}

PyMethodDef kDrain = {"drain", drain_Callable, METH_NOARGS, "drain(): the frame's autorelease pool drained"};

const char* kScript = R"PY(
import stage2d

def ours(n, node, p, box):
    run, Move = node.runAction, stage2d.SGMoveBy
    for _ in xrange(n):
        run(Move(1.0, p))

def theirs(n, node, p, box):
    add, make = box.append, slice
    for _ in xrange(n):
        add(make(1.0, p))

def empty(n, node, p, box):
    for _ in xrange(n):
        pass

def measure(loops, repeat):
    node = stage2d.SGNode()
    node.retain()
    p = stage2d.SGPoint(1, 2)
    best = [float('inf')] * 3
    for _ in range(repeat):
        for i, run in enumerate((ours, theirs, empty)):
            box = []
            best[i] = min(best[i], _seconds(run, loops, (node, p, box)))
            node.stopAllActions()
            drain()
    node.release()
    return [tuple(b / loops * 1e9 for b in best)]
)PY";

bool reportScript(PyObject* row) {
  double mine = 0, native = 0, none = 0;
  if (!PyArg_ParseTuple(row, "ddd", &mine, &native, &none)) return false;
  const double net = native - none > 0 ? (mine - none) / (native - none) : 0;
  printf("script  node.runAction(SGMoveBy(1.0, p)) %7.1f ns   box.append(slice(1.0, p)) %7.1f ns   "
         "ratio %5.2f  net %5.2f\n",
         mine, native, mine / native, net);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  long frames = 200;
  int repeat = 5;
  if (!bench::parseCountAndRepeat(argc, argv, "--frames", &frames, &repeat)) {
    fprintf(stderr, "usage: actions_bench [--frames N] [--repeat R]\n");
    return 2;
  }
  bench::BenchHost host;
  if (!host.start()) return 3;

  double engineNs = 0, bareNs = 0;
  measureStepping(static_cast<int>(frames), repeat, &engineNs, &bareNs);
  const double stepRatio = engineNs / bareNs;
  printf("actions, %d running, %ld frames, best of %d (goal: stepping <= %.1f)\n", kActions, frames, repeat,
         kStepGoal);
  printf("step    action manager %6.2f ns per action   bare loop %6.2f ns per struct   ratio %5.2f  %s\n", engineNs,
         bareNs, stepRatio, stepRatio <= kStepGoal ? "ok" : "ABOVE GOAL");

  PyObject* main = PyImport_AddModule("__main__");
  PyModule_AddObject(main, "drain", PyCFunction_New(&kDrain, nullptr));
  PyObject* rows = host.measure(kScript, 20000, repeat);
  if (!rows) return 3;
  const bool reported = bench::reportRows(rows, reportScript);
  Py_DECREF(rows);
  return reported && stepRatio <= kStepGoal ? 0 : 1;
}
