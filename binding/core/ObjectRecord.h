// The engine-object record: every type derived from SGObject holds a pointer to
// the engine object it stands for, or none. A Python object does not own its
// engine object.
#pragma once

#include <Python.h>

#include <cstddef>
#include <cstdint>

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

// The references a script holds on engine objects: those it took with retain(),
// the one copy() hands over and a timer's. A script gives up (release() or
// autorelease()) only a reference it holds; the engine's own holders keep theirs.
void takeScriptReference(stage2d::SGObject* object);     // retains `object` for the script
bool scriptHoldsReference(const stage2d::SGObject* object);
void forgetScriptReference(const stage2d::SGObject* object);  // one less; the caller releases
// Objects the binding keeps for the rest of the run (listeners that nothing else
// owns): holdUntilTheEnd takes over one reference, released with the rest.
void holdUntilTheEnd(stage2d::SGObject* object);
// Gives up every script reference still held and every object held until the
// end; at the host's end, before the interpreter is finalised.
void releaseScriptReferences();

// The static type record of SGObject (set when the library loads).
extern PyTypeObject* const g_pSGObjectType;

// True when `object` is an SGObject or an instance of a type derived from it.
// Every binding call asks this first, so the subtype test is done here inline:
// the type itself, else its method resolution order.
inline bool isSGObject(PyObject* object) {
  PyTypeObject* base = g_pSGObjectType;
  if (!object || !base || !(base->tp_flags & Py_TPFLAGS_READY)) return false;
  PyTypeObject* type = Py_TYPE(object);
  if (type == base) return true;
  PyObject* mro = type->tp_mro;
  if (!mro) return PyType_IsSubtype(type, base) != 0;
  for (Py_ssize_t i = 1, n = PyTuple_GET_SIZE(mro); i < n; ++i) {
    if (PyTuple_GET_ITEM(mro, i) == reinterpret_cast<PyObject*>(base)) return true;
  }
  return false;
}

// dynamic_cast<T*>(object), remembered for the last engine class seen. Every
// binding call checks its engine object's kind, and a plain dynamic_cast costs
// more than the rest of a property read: it walks the class tree and compares
// type names. The key is the object's virtual-table pointer, which names its
// most-derived class and where the SGObject part sits in it, so the distance
// from there to the T part is the same for every object with that key. Only the
// engine thread calls into the binding, so one cache per T needs no lock.
template <class T>
class CastCache {
 public:
  static T* cast(stage2d::SGObject* object) {
    if (!object) return nullptr;
    const void* key = *reinterpret_cast<const void* const*>(object);
    if (key != s_key) remember(key, object);
    if (s_offset == kNoCast) return nullptr;
    return reinterpret_cast<T*>(reinterpret_cast<char*>(object) + s_offset);
  }

 private:
  static constexpr ptrdiff_t kNoCast = PTRDIFF_MIN;
  static void remember(const void* key, stage2d::SGObject* object) {
    T* result = dynamic_cast<T*>(object);
    s_offset = result ? reinterpret_cast<char*>(result) - reinterpret_cast<char*>(object) : kNoCast;
    s_key = key;
  }
  static inline const void* s_key = nullptr;
  static inline ptrdiff_t s_offset = kNoCast;
};

// The engine object of `self` viewed as E, or null (the no-engine-object rule).
template <class E>
E* engineObject(PyObject* self) {
  if (!self || !isSGObject(self)) return nullptr;
  return CastCache<E>::cast(reinterpret_cast<CPySGObjectRecord*>(self)->m_pObject);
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
