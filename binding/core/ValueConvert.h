// Conversions between engine values and value objects, for every binding that
// takes or returns points, sizes, rectangles, colours or vertex records. Each
// rule lives here once:
//  - an argument is a value when it is an object of the exact value type or of
//    a subclass of it; anything else (another value type, a tuple, None) counts
//    as absent, and the callee does what it does for an absent argument;
//  - a value goes out to a script as a new, independent copy (newValue).
#pragma once

#include <Python.h>

#include "binding/core/ValueTypes.h"

namespace stage2d {
namespace binding {

// The value held (or viewed) by `arg` when it is a T or an instance of a subclass
// of T; null for anything else, also for null and while T's type is not ready.
template <class T>
typename T::Value* mutableValueOf(PyObject* arg) {
  PyTypeObject* type = __CPyClassBase::GetTypeObject<T>();
  if (!arg || !(type->tp_flags & Py_TPFLAGS_READY) || !PyObject_TypeCheck(arg, type)) return nullptr;
  return reinterpret_cast<T*>(arg)->m_pValue;
}

template <class T>
const typename T::Value* valueOf(PyObject* arg) {
  return mutableValueOf<T>(arg);
}

// Copies the value of `arg` into *out when `arg` is a value of V's class; false
// (and *out untouched) when the argument counts as absent.
template <class V>
bool toValue(PyObject* arg, V* out) {
  const V* value = valueOf<ValueClassOf<V>>(arg);
  if (!value) return false;
  *out = *value;
  return true;
}

inline bool toPoint(PyObject* arg, SGPoint* out) { return toValue(arg, out); }
inline bool toSize(PyObject* arg, SGSize* out) { return toValue(arg, out); }
inline bool toRect(PyObject* arg, SGRect* out) { return toValue(arg, out); }
inline bool toColor3B(PyObject* arg, sgColor3B* out) { return toValue(arg, out); }
inline bool toColor4B(PyObject* arg, sgColor4B* out) { return toValue(arg, out); }
inline bool toColor4F(PyObject* arg, sgColor4F* out) { return toValue(arg, out); }
inline bool toBlendFunc(PyObject* arg, sgBlendFunc* out) { return toValue(arg, out); }
inline bool toTexParams(PyObject* arg, sgTexParams* out) { return toValue(arg, out); }

// A new independent copy of `value` as an object of its class (an engine
// getter's result). Null with MemoryError when it cannot be allocated.
template <class V>
PyObject* newValue(const V& value) {
  static_assert(isValueStruct<V>, "newValue: not one of the engine's value structures");
  return createValue<ValueClassOf<V>>(&value, true);
}

}  // namespace binding
}  // namespace stage2d
