#include "binding/core/CallbackTimes.h"

#include <Python.h>
#include <frameobject.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <utility>

namespace stage2d {
namespace binding {
namespace {

// A callable is its code object and, for a method, the class of its `self`:
// both are held while they are counted, so an address cannot be reused for
// another callable before the next take.
using Key = std::pair<PyObject*, PyObject*>;

struct Tally {
  double seconds = 0;
  unsigned calls = 0;
};

struct Timing {
  bool on = false;
  bool installed = false;        // the hook is on the rendering thread's interpreter state
  int depth = 0;                 // Python frames open on the rendering thread
  double started = 0;            // when the outermost one began
  Key current{nullptr, nullptr};
  double total = 0;
  std::map<Key, Tally> tallies;
};

Timing& timing() {
  static Timing* t = new Timing;  // outlives the interpreter's end
  return *t;
}

double now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The class of a method's `self`: the first argument when the code names it so.
PyObject* selfClass(PyFrameObject* frame) {
  PyCodeObject* code = frame->f_code;
  if (code->co_argcount < 1 || !PyTuple_Check(code->co_varnames) || PyTuple_GET_SIZE(code->co_varnames) < 1)
    return nullptr;
  PyObject* first = PyTuple_GET_ITEM(code->co_varnames, 0);
  if (!PyString_Check(first) || std::string(PyString_AS_STRING(first)) != "self") return nullptr;
  PyObject* self = frame->f_localsplus[0];
  return self ? reinterpret_cast<PyObject*>(Py_TYPE(self)) : nullptr;
}

// Only the outermost Python frame is timed: the time of what it calls is its own.
int profile(PyObject*, PyFrameObject* frame, int what, PyObject*) {
  Timing& t = timing();
  if (what == PyTrace_CALL) {
    if (t.depth++ == 0) {
      // Held from the call on: the call itself may drop the last other reference.
      t.current = Key(reinterpret_cast<PyObject*>(frame->f_code), selfClass(frame));
      Py_INCREF(t.current.first);
      Py_XINCREF(t.current.second);
      t.started = now();
    }
  } else if (what == PyTrace_RETURN && t.depth > 0 && --t.depth == 0) {
    const double spent = now() - t.started;
    t.total += spent;
    auto found = t.tallies.find(t.current);
    if (found == t.tallies.end()) {
      found = t.tallies.emplace(t.current, Tally()).first;  // the tally keeps the references
    } else {
      Py_DECREF(t.current.first);
      Py_XDECREF(t.current.second);
    }
    found->second.seconds += spent;
    ++found->second.calls;
  }
  return 0;
}

std::string nameOf(const Key& key) {
  PyCodeObject* code = reinterpret_cast<PyCodeObject*>(key.first);
  std::string name;
  if (key.second) name = std::string(reinterpret_cast<PyTypeObject*>(key.second)->tp_name) + ".";
  name += PyString_Check(code->co_name) ? PyString_AS_STRING(code->co_name) : "?";
  std::string file = PyString_Check(code->co_filename) ? PyString_AS_STRING(code->co_filename) : "?";
  const size_t slash = file.find_last_of('/');
  if (slash != std::string::npos) file = file.substr(slash + 1);
  return name + " (" + file + ":" + std::to_string(code->co_firstlineno) + ")";
}

// The interpreter starts after the logo: the hook goes in at the first take that finds it.
void install(Timing& t) {
  if (t.on && !t.installed && Py_IsInitialized() && PyThreadState_GET()) {
    PyEval_SetProfile(profile, nullptr);
    t.installed = true;
  }
}

void dropTallies(Timing& t) {
  if (!Py_IsInitialized()) {  // the interpreter's end freed what was held
    t.tallies.clear();
    t.total = 0;
    return;
  }
  for (auto& entry : t.tallies) {
    Py_DECREF(entry.first.first);
    Py_XDECREF(entry.first.second);
  }
  t.tallies.clear();
  t.total = 0;
}

}  // namespace

void setCallbackTiming(bool on) {
  Timing& t = timing();
  dropTallies(t);
  t.depth = 0;
  t.on = on;
  if (!on && t.installed && Py_IsInitialized() && PyThreadState_GET()) PyEval_SetProfile(nullptr, nullptr);
  t.installed = false;
  install(t);
}

bool isCallbackTiming() { return timing().on; }

double takeCallbackTimes(std::vector<CallbackCost>* costliest, size_t count) {
  Timing& t = timing();
  install(t);
  const double total = t.total;
  if (costliest) {
    costliest->clear();
    std::vector<std::pair<Key, Tally>> sorted(t.tallies.begin(), t.tallies.end());
    std::sort(sorted.begin(), sorted.end(),
              [](const std::pair<Key, Tally>& a, const std::pair<Key, Tally>& b) { return a.second.seconds > b.second.seconds; });
    for (size_t i = 0; i < sorted.size() && i < count; ++i)
      costliest->push_back(CallbackCost{nameOf(sorted[i].first), sorted[i].second.seconds, sorted[i].second.calls});
  }
  dropTallies(t);
  return total;
}

}  // namespace binding
}  // namespace stage2d
