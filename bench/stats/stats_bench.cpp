// What the frame statistics' Python timing costs: a game-like update (attribute
// reads, arithmetic, a nested Python call and a property write on an engine
// node) called from native code, as the engine calls a scheduled update, with
// the callback timing off (no hook: what every run without --stats pays) and
// on, best of R runs each, in the same run.
#include <Python.h>

#include <cstdio>
#include <vector>

#include "bench/common/BenchHost.h"
#include "binding/core/CallbackTimes.h"

using namespace stage2d;

namespace {

const double kGoal = 2.0;  // timing on may at most double the cost of such a callback

const char* kScript = R"PY(
import time
import stage2d
from _stats_bench import call_from_native, set_timing

class Mover(object):
    def __init__(self):
        self.node = stage2d.SGNode()
        self.x, self.speed = 0.0, 3.0

    def clamp(self, x):
        return x if x < 900.0 else 0.0

    def update(self, dt):
        self.x = self.clamp(self.x + self.speed * dt * 60.0)
        self.node.Position = stage2d.SGPoint(self.x, 10.0)

def _best(update, calls, repeat, timed):
    """ns a call, and the calls the timing counted; switched on inside this frame,
    so that each update enters Python at the hook's outermost level, as a callback does."""
    best, counted = float('inf'), 0
    for _ in range(repeat):
        if timed:
            set_timing(True)
        start = time.time()
        call_from_native(update, calls)
        best = min(best, time.time() - start)
        if timed:
            counted = set_timing(False)
    return best / calls * 1e9, counted

def measure(calls, repeat):
    update = Mover().update
    off, _ = _best(update, calls, repeat, False)
    on, counted = _best(update, calls, repeat, True)
    return [(off, on, counted)]
)PY";

// call_from_native(f, n): f(1/60) n times, each call entering Python from here.
PyObject* callFromNative_Callable(PyObject*, PyObject* args) {
  PyObject* f = nullptr;
  long n = 0;
  if (!PyArg_ParseTuple(args, "Ol", &f, &n)) return nullptr;
  PyObject* dt = PyFloat_FromDouble(1.0 / 60.0);
  for (long i = 0; i < n; ++i) {
    PyObject* r = PyObject_CallFunctionObjArgs(f, dt, nullptr);
    Py_XDECREF(r);
    if (!r) break;
  }
  Py_DECREF(dt);
  if (PyErr_Occurred()) return nullptr;
  Py_RETURN_NONE;
}

// set_timing(on): the callback timing switched; the calls of the costliest callable it timed
// since it was switched on.
PyObject* setTiming_Callable(PyObject*, PyObject* args) {
  int on = 0;
  if (!PyArg_ParseTuple(args, "i", &on)) return nullptr;
  std::vector<binding::CallbackCost> costliest;
  binding::takeCallbackTimes(&costliest, 1);
  if (on) binding::setCallbackTiming(true);
  binding::takeCallbackTimes(nullptr, 0);  // installs the hook now
  if (!on) binding::setCallbackTiming(false);
  return PyInt_FromLong(costliest.empty() ? 0 : static_cast<long>(costliest[0].calls));
}

PyMethodDef kMethods[] = {
    {"call_from_native", callFromNative_Callable, METH_VARARGS, "call_from_native(f, n): f(1/60) n times"},
    {"set_timing", setTiming_Callable, METH_VARARGS, "set_timing(on): the costliest callable's calls so far"},
    {nullptr, nullptr, 0, nullptr},
};

void initStatsBench() { Py_InitModule("_stats_bench", kMethods); }

void header(long calls, int repeat) {
  printf("stats, a game-like update called %ld times from native code, best of %d (goal: timing on <= %.1f x off)\n",
         calls, repeat, kGoal);
}

bool report(PyObject* row) {
  double off = 0, on = 0;
  long timed = 0;
  if (!PyArg_ParseTuple(row, "ddl", &off, &on, &timed)) return false;
  const double ratio = on / off;
  printf("timing off %7.1f ns a call   on %7.1f ns a call   ratio %5.2f  %s   (%ld calls of update timed)\n", off, on,
         ratio, ratio <= kGoal ? "ok" : "ABOVE GOAL", timed);
  return ratio <= kGoal;
}

}  // namespace

int main(int argc, char** argv) {
  PyImport_AppendInittab(const_cast<char*>("_stats_bench"), initStatsBench);
  return bench::runScriptBench(argc, argv, "stats_bench", "--calls", 200000, 5, kScript, header, report);
}
