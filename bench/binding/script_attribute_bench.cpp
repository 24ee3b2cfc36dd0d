// script_attribute_bench: what game code pays for attributes of script classes
// derived from engine classes, against the same work on plain Python classes, in
// the same interpreter and the same run.
//
//   script_attribute_bench [--loops N] [--repeat R]
//
// Each case is a timeit-style loop (N reads or calls through a local variable,
// best of R, the two sides interleaved so that drift hits both):
//   self.score on a script subclass of SGLayer   against a plain Python class
//   self.score on a script subclass of SGNode    against a plain Python class
//   node.PositionX (a binding property)          against complex.real
//   obj.getChildByTag(1), varargs, on a script subclass of SGLayer
//                                                against obj.get(1) on a dict subclass
// "ratio" is the loop time against the other side's (goal: at most 1.2 where a
// goal is given); "net" subtracts the empty loop from both.
// Exit code 0 when every case with a goal meets it.
#include <Python.h>

#include <cstdio>

#include "bench/common/BenchHost.h"

namespace {

const char* kBenchScript = R"PY(
import stage2d

class ScriptLayer(stage2d.SGLayer):
    def __init__(self):
        self.score = 1

class ScriptNode(stage2d.SGNode):
    def __init__(self):
        self.score = 1

class Plain(object):
    def __init__(self):
        self.score = 1

class PlainDict(dict):
    pass

CASES = [
    # name, ours, theirs, goal (0: none)
    ('attribute, SGLayer subclass', 'layer.score', 'plain.score', 1.2),
    ('attribute, SGNode subclass', 'node.score', 'plain.score', 1.2),
    ('binding property', 'node.PositionX', 'c.real', 1.2),
    ('varargs method, subclass', 'layer.getChildByTag(1)', 'pd.get(1)', 0),
]

def _loop(statement):
    return _timing_loop('layer, node, plain, c, pd', statement)

def measure(loops, repeat):
    layer, node, plain = ScriptLayer(), ScriptNode(), Plain()
    layer.addChild(stage2d.SGNode(), 0, 1)
    pd = PlainDict({1: 'x'})
    args = (layer, node, plain, 1 + 2j, pd)
    empty = _loop('pass')
    results = []
    for name, ours, theirs, goal in CASES:
        mine, native = _loop(ours), _loop(theirs)
        best = [float('inf')] * 3
        for _ in range(repeat):
            for i, run in enumerate((mine, native, empty)):
                best[i] = min(best[i], _seconds(run, loops, args))
        results.append((name, ours, theirs, goal) + tuple(b / loops * 1e9 for b in best))
    return results
)PY";

// Prints one row; false when the case has a goal and misses it.
bool report(PyObject* row) {
  const char *name, *ours, *theirs;
  double goal, mine, native, empty;
  if (!PyArg_ParseTuple(row, "sssdddd", &name, &ours, &theirs, &goal, &mine, &native, &empty)) return false;
  const double ratio = mine / native;
  const double net = (native - empty) > 0 ? (mine - empty) / (native - empty) : 0;
  const bool met = goal == 0 || ratio <= goal;
  printf("%-30s %-24s %6.1f ns  %-12s %6.1f ns  ratio %5.2f  net %5.2f  %s\n", name, ours, mine, theirs, native,
         ratio, net, goal == 0 ? "(no goal)" : met ? "ok" : "ABOVE GOAL");
  return met;
}

void printHeader(long count, int repeat) {
  printf("attributes of script classes, %ld per loop, best of %d (goal: ratio <= 1.2)\n", count, repeat);
}

}  // namespace

int main(int argc, char** argv) {
  return stage2d::bench::runScriptBench(argc, argv, "script_attribute_bench", "--loops", 1000000, 7, kBenchScript, printHeader,
                                        report);
}
