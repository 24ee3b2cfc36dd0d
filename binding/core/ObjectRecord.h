// The engine-object record: every type derived from SGObject holds a pointer to
// the engine object it stands for, or none. A Python object does not own its
// engine object.
#pragma once

#include <Python.h>

#include "binding/core/ClassBase.h"
#include "engine/base/SGObject.h"

namespace stage2d {
namespace binding {

class IHandler;  // the named-handler table of node objects

// Every field's empty value is zero, so a record from the type's allocator
// (zero-filled) is empty whichever way the object is made.
struct CPySGObjectRecord {
  PyObject_HEAD
  stage2d::SGObject* m_pObject;

  static void initFields(CPySGObjectRecord*) {}
  static void freeFields(CPySGObjectRecord*) {}
};

// Node objects also carry their own named-handler table for named schedules,
// made on the first schedule and cleared when the object dies.
struct CPyNodeRecord : CPySGObjectRecord {
  IHandler* m_pHandler;

  static void initFields(CPyNodeRecord*) {}
  static void freeFields(CPyNodeRecord* self);  // clears the table when the object dies
};

// Links the record of `self` (an SGObject or derived) to `object` by a weak link:
// when the engine destroys the object, the record holds nothing, so a Python
// object never uses a dead engine object. Null unlinks.
void setEngineObject(PyObject* self, stage2d::SGObject* object);

// True when `object` is an SGObject or an instance of a type derived from it.
bool isSGObject(PyObject* object);

// The engine object of `self` viewed as E, or null (the no-engine-object rule).
template <class E>
E* engineObject(PyObject* self) {
  if (!self || !isSGObject(self)) return nullptr;
  return dynamic_cast<E*>(reinterpret_cast<CPySGObjectRecord*>(self)->m_pObject);
}

// The bridge-in rule for an argument: its engine object viewed as E, or null
// (absent) for anything that is not an SGObject holding an E.
template <class E>
E* bridgeIn(PyObject* argument) {
  return engineObject<E>(argument);
}

// A new Python object of `type` holding `object`, without calling the type's
// __new__ or __init__; every further field gets its empty value.
PyObject* create_object(PyTypeObject* type, stage2d::SGObject* object);

// The bridge-out rule: None for no object; a script-made object's own Python
// object; else a new object of `type` holding `object`.
PyObject* bridgeOut(PyTypeObject* type, stage2d::SGObject* object);

}  // namespace binding
}  // namespace stage2d
