// binding_calls_bench: what a binding call costs a script, against CPython's own
// native call of the same shape, in the same interpreter and the same run.
//
//   binding_calls_bench [--loops N] [--repeat R]
//
// The game starts as on the device (headless surface, native initialisation,
// script host with every module registered); then each shape runs in a
// timeit-style loop (a local-variable loop of N calls, best of R, the two sides
// interleaved so that drift hits both):
//   float property read     node.PositionX           against complex.real
//   method, no arguments    node.sortAllChildren()   against str.upper()
//   method, int argument    node.getChildByTag(1)    against dict.get(1)
// "ratio" is the loop time against CPython's loop; "net" subtracts the empty loop
// from both, so it compares the calls alone, and it is what the goal judges (at
// most 1.5): the shared loop overhead would dilute the ratio towards 1.
// Exit code 0 when every net figure meets the goal.
#include <Python.h>

#include <cstdio>

#include "bench/common/BenchHost.h"

namespace {

constexpr double kGoal = 1.5;

const char* kBenchScript = R"PY(
import stage2d

SHAPES = [
    ('float property read', 'node.PositionX', 'c.real'),
    ('method, no arguments', 'node.sortAllChildren()', 's.upper()'),
    ('method, int argument', 'node.getChildByTag(1)', 'd.get(1)'),
]

def _loop(statement):
    return _timing_loop('node, c, s, d', statement)

def measure(loops, repeat):
    parent = stage2d.SGNode()
    parent.retain()
    child = stage2d.SGNode()
    parent.addChild(child, 0, 1)
    args = (parent, 1 + 2j, 'x', {1: child})
    empty = _loop('pass')
    results = []
    for name, ours, theirs in SHAPES:
        member = ours.split('.')[1].split('(')[0]
        if not hasattr(parent, member):
            results.append((name, ours, theirs, None, None, None))
            continue
        mine, native = _loop(ours), _loop(theirs)
        best = [float('inf')] * 3
        for _ in range(repeat):
            for i, run in enumerate((mine, native, empty)):
                best[i] = min(best[i], _seconds(run, loops, args))
        results.append((name, ours, theirs) + tuple(b / loops * 1e9 for b in best))
    parent.release()
    return results
)PY";

// Prints one row; false when the shape misses the goal.
bool report(PyObject* row) {
  const char *name, *ours, *theirs;
  PyObject *mine, *native, *empty;
  if (!PyArg_ParseTuple(row, "sssOOO", &name, &ours, &theirs, &mine, &native, &empty)) return false;
  if (mine == Py_None) {
    printf("%-22s %-24s not bound yet\n", name, ours);
    return false;
  }
  double m = PyFloat_AsDouble(mine), n = PyFloat_AsDouble(native), e = PyFloat_AsDouble(empty);
  double ratio = m / n;
  if (n - e <= 0) {  // CPython's call vanished in the loop's noise: nothing to judge against
    printf("%-22s %-24s %7.1f ns  %-12s %7.1f ns  ratio %5.2f  net n/a    NOT JUDGED\n", name, ours, m, theirs, n,
           ratio);
    return false;
  }
  double net = (m - e) / (n - e);
  printf("%-22s %-24s %7.1f ns  %-12s %7.1f ns  ratio %5.2f  net %5.2f  %s\n", name, ours, m, theirs, n, ratio, net,
         net <= kGoal ? "ok" : "ABOVE GOAL");
  return net <= kGoal;
}

void printHeader(long count, int repeat) {
  printf("binding calls, %ld calls per loop, best of %d (goal: net <= %.1f)\n", count, repeat, kGoal);
}

}  // namespace

int main(int argc, char** argv) {
  return stage2d::bench::runScriptBench(argc, argv, "binding_calls_bench", "--loops", 1000000, 7, kBenchScript, printHeader,
                                        report);
}
