// Script callables carried by the engine: call-function actions, timers that
// scripts drive themselves, and the scheduler's time scale.
#pragma once

#include "binding/core/ClassBase.h"
#include "binding/core/ObjectRecord.h"
#include "binding/core/PySGObject.h"
#include "import/objects/sg/python_object_sg_action.h"

namespace stage2d {
namespace binding {

// An SGTimer also holds the callable it fires, and whether its first __init__
// took the script's reference on the engine timer.
struct CPyTimerRecord : CPySGObjectRecord {
  PyObject* m_pCallable;
  bool m_retained;
  static void initFields(CPyTimerRecord*) {}
  static void freeFields(CPyTimerRecord* self) { Py_CLEAR(self->m_pCallable); }
};

struct CPyTimer : PyClass<CPyTimer, CPyTimerRecord, CPySGObject> {
  static constexpr const char* __name__ = "SGTimer";
  static constexpr const char* __doc__ = "Python SGTimer Object";
  static PyMethodDef __methods__[];
  static PyGetSetDef __getsets__[];
  static PyObject* __new__(PyTypeObject* type, PyObject* args, PyObject* kwds);
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

// An SGCallFunc's callback record (callable, parameter, flags) belongs to its
// engine action and the action's copies, not to the Python object.
struct CPyCallFunc : PyClass<CPyCallFunc, CPySGObjectRecord, CPyActionInstant> {
  static constexpr const char* __name__ = "SGCallFunc";
  static constexpr const char* __doc__ = "Python SGCallFunc Action-Object";
  static PyObject* __new__(PyTypeObject* type, PyObject* args, PyObject* kwds);
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

}  // namespace binding
}  // namespace stage2d
