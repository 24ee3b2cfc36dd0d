/*
 * Lets scripts build timers and call-function actions that carry Python callables into the engine.
 * For both types, __new__ pairs the Python object with an engine wrapper and __init__ fills that
 * wrapper in. A timer keeps its callable in its Python record, where Selector reads and replaces
 * it, while an action's callable and parameter go into a counted info block handed to the engine
 * action. Constructor arguments that do not parse are cleared rather than raised, so construction
 * still succeeds.
 */
#include "import/objects/sg/python_object_sg_callfunc.h"

#include "binding/core/Conventions.h"
#include "binding/core/Handlers.h"

namespace stage2d {
namespace binding {
namespace {

__SGCallFuncNDWrapper* callFuncAction(PyObject* self) { return engineObject<__SGCallFuncNDWrapper>(self); }
__SGTimerWrapper* timerOf(PyObject* self) { return engineObject<__SGTimerWrapper>(self); }

// ---------------------------------------------------------------- SGTimer
PyObject* getter_Selector(PyObject* self, void*) {
  PyObject* callable = reinterpret_cast<CPyTimerRecord*>(self)->m_pCallable;
  if (!callable) Py_RETURN_NONE;
  // The record keeps its own reference, and the getter must return a new one for the caller.
  Py_INCREF(callable);
  return callable;
}

int setter_Selector(PyObject* self, PyObject* value, void*) {
  // A null value means the script used del on the attribute; that too leaves the current callable
  // in place.
  if (!value || !PyCallable_Check(value)) return 0;  // anything else is ignored
  auto* record = reinterpret_cast<CPyTimerRecord*>(self);
  // Take the new reference before dropping the old one: if the same callable is assigned again,
  // its count goes 1, 2, 1 and never touches zero.
  Py_INCREF(value);
  Py_XDECREF(record->m_pCallable);
  record->m_pCallable = value;
  return 0;
}

PyObject* getter_Interval(PyObject* self, void*) {
  __SGTimerWrapper* timer = timerOf(self);
  if (!timer) Py_RETURN_NONE;
  return guard("stage2d::SGTimer", [&] { return PyFloat_FromDouble(timer->getInterval()); });
}

int setter_Interval(PyObject* self, PyObject* value, void*) {
  __SGTimerWrapper* timer = timerOf(self);
  if (!timer || !value) return 0;
  double seconds = PyFloat_AsDouble(value);
  // PyFloat_AsDouble returns -1.0 on failure, which is also a valid number, so only the error
  // state tells the two apart.
  if (PyErr_Occurred()) return setterFailed();
  return guardSetter("stage2d::SGTimer", [&] { timer->setInterval(static_cast<float>(seconds)); });
}

PyObject* update_Callable(PyObject* self, PyObject* args) {
  float dt = 0;
  if (!PyArg_ParseTuple(args, "f", &dt)) return argsFailed();
  __SGTimerWrapper* timer = timerOf(self);
  if (!timer) Py_RETURN_NONE;
  return guard("stage2d::SGTimer", [&] {
    timer->update(dt);
    return pyNone();
  });
}

}  // namespace

PyMethodDef CPyTimer::__methods__[] = {
    {"update", update_Callable, METH_VARARGS, ""},
    {nullptr, nullptr, 0, nullptr},
};

PyGetSetDef CPyTimer::__getsets__[] = {
    {const_cast<char*>("Selector"), getter_Selector, setter_Selector, nullptr, nullptr},
    {const_cast<char*>("Interval"), getter_Interval, setter_Interval, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

PyObject* CPyTimer::__new__(PyTypeObject* type, PyObject* args, PyObject* kwds) {
  return newScriptMade<__SGTimerWrapper>(PyClass::__new__(type, args, kwds));
}

// SGTimer(selector=None, fSeconds=0.0, nRepeat=0, fDelay=0.0)
int CPyTimer::__init__(PyObject* self, PyObject* args, PyObject* kwds) {
  static const char* keywords[] = {"selector", "fSeconds", "nRepeat", "fDelay", nullptr};
  PyObject* selector = nullptr;
  float seconds = 0.0f, delay = 0.0f;
  unsigned int repeat = 0;
  // All four arguments are optional. A parse failure returns before the selector is stored or the
  // timer is initialised.
  if (!PyArg_ParseTupleAndKeywords(args, kwds, "|OfIf", const_cast<char**>(keywords), &selector, &seconds, &repeat,
                                   &delay)) {
    PyErr_Clear();
    return 0;
  }
  // Goes through the setter so that a repeated __init__ releases the earlier callable.
  if (selector && PyCallable_Check(selector)) setter_Selector(self, selector, nullptr);
  __SGTimerWrapper* timer = timerOf(self);
  if (!timer) return 0;
  auto* record = reinterpret_cast<CPyTimerRecord*>(self);
  if (!record->m_retained) {  // once: the script gives it up with one release()
    record->m_retained = true;
    takeScriptReference(timer);
  }
  SEL_SCHEDULE callback = schedule_selector(__SGTimerWrapper::sel_callback);
  // The timer is its own target. Without a positive interval the short form is used and the other
  // numbers are dropped: SGTimer(f, 0, 3, 1.0) ignores the repeat of 3 and the delay of 1.0.
  if (seconds > 0) timer->initWithTarget(timer, callback, seconds, repeat, delay);
  else timer->initWithTarget(timer, callback);
  return 0;
}

// ---------------------------------------------------------------- SGCallFunc
PyObject* CPyCallFunc::__new__(PyTypeObject* type, PyObject* args, PyObject* kwds) {
  return newScriptMade<__SGCallFuncNDWrapper>(PyClass::__new__(type, args, kwds));
}

// SGCallFunc(func, param=None, has_self=None)
int CPyCallFunc::__init__(PyObject* self, PyObject* args, PyObject* kwds) {
  static const char* keywords[] = {"func", "param", "has_self", nullptr};
  PyObject *func = nullptr, *param = nullptr, *hasSelf = nullptr;
  __SGCallFuncNDWrapper* action = callFuncAction(self);
  if (!action) return 0;
  // A second __init__ replaces the callback; copies made before keep the old one.
  action->initCallback(nullptr);
  // The old callback is already gone here, so arguments that do not parse leave the action with
  // none.
  if (!PyArg_ParseTupleAndKeywords(args, kwds, "O|OO", const_cast<char**>(keywords), &func, &param, &hasSelf)) {
    PyErr_Clear();
    return 0;
  }
  if (!func || !PyCallable_Check(func)) return 0;  // the action runs without a callback
  auto* info = new __PY_CALLFUNC_CB_INFO;
  Py_INCREF(func);
  info->callable = func;
  // A given param wins over has_self, and an explicit None counts as given: SGCallFunc(f, None,
  // True) sets hasParam, while SGCallFunc(f, has_self=True) sets passNode.
  if (param) {
    Py_INCREF(param);
    info->param = param;
    info->hasParam = 1;
  } else {
    info->passNode = hasSelf == Py_True ? 1 : 0;  // the object True, not any true value
  }
  action->initCallback(info);
  info->release();  // the action holds it now
  return 0;
}

}  // namespace binding
}  // namespace stage2d
