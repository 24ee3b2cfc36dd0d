// Script callables carried by the engine: call-function actions, timers that
// scripts drive themselves, and the scheduler's time scale.
#pragma once

#include "binding/core/ClassBase.h"
#include "binding/core/ObjectRecord.h"
#include "binding/core/PySGObject.h"
#include "import/objects/sg/python_object_sg_action.h"

namespace stage2d {
namespace binding {

struct __PY_CALLFUNC_CB_INFO;

// An SGCallFunc also points at its callback record (callable, parameter, flags).
struct CPyCallFuncRecord : CPySGObjectRecord {
  __PY_CALLFUNC_CB_INFO* m_pInfo;
  static void initFields(CPyCallFuncRecord*) {}
  static void freeFields(CPyCallFuncRecord* self);  // releases the callable and the parameter
};

// An SGTimer also holds the callable it fires.
struct CPyTimerRecord : CPySGObjectRecord {
  PyObject* m_pCallable;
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

struct CPyCallFunc : PyClass<CPyCallFunc, CPyCallFuncRecord, CPyActionInstant> {
  static constexpr const char* __name__ = "SGCallFunc";
  static constexpr const char* __doc__ = "Python SGCallFunc Action-Object";
  static PyObject* __new__(PyTypeObject* type, PyObject* args, PyObject* kwds);
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

}  // namespace binding
}  // namespace stage2d
