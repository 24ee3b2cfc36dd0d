// SGObject, the root of the engine-object types, and CPointer, an opaque handle
// to engine-owned memory.
#pragma once

#include <Python.h>

#include <cstdint>

#include "binding/core/ClassBase.h"
#include "binding/core/ObjectRecord.h"

namespace stage2d {
namespace binding {

struct CPySGObject : PyClass<CPySGObject, CPySGObjectRecord> {
  static constexpr const char* __name__ = "SGObject";
  static constexpr const char* __doc__ = "Python SGObject Object";
  static PyMethodDef __methods__[];

  // A new object of T's type holding `object` (the bridge-out rule for T).
  template <class T>
  static PyObject* create(stage2d::SGObject* object) {
    PyTypeObject* type = __CPyClassBase::GetType<T>();
    PyObject* result = object ? bridgeOut(type, object) : create_object(type, nullptr);
    Py_DECREF(type);
    return result;
  }
};

struct CPyPointerRecord {
  PyObject_HEAD
  uintptr_t ptr;
  uint32_t size;
  static void initFields(CPyPointerRecord*) {}
  static void freeFields(CPyPointerRecord*) {}
};

struct CPyPointer : PyClass<CPyPointer, CPyPointerRecord> {
  static constexpr const char* __name__ = "CPointer";
  static constexpr const char* __doc__ = "Python CPointer Object";
  static PyGetSetDef __getsets__[];
};

}  // namespace binding
}  // namespace stage2d
