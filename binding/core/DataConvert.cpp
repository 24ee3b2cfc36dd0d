/*
 * Moves engine collections across the Python boundary one element at a time. Going out, elements
 * become new Python objects through callbackObject; coming in, both builders walk the sequence
 * with forEachItem and pick out the engine pointers of SGObject items. They differ on an SGObject
 * that holds nothing: the array builder stops with an error set, the set builder goes on.
 */
#include "binding/core/DataConvert.h"

#include "binding/core/Handlers.h"
#include "binding/core/ObjectRecord.h"
#include "engine/base/SGArray.h"
#include "engine/base/SGSet.h"

namespace stage2d {
namespace binding {
namespace {

// Calls each(item) for the items of a sequence; false when it is not one.
template <class F>
bool forEachItem(PyObject* sequence, F each) {
  // The result tells only whether there was a sequence to walk: an early stop by the callback
  // still gives true, so a caller that can fail needs its own flag.
  if (!sequence || !PySequence_Check(sequence)) return false;
  PyObject* fast = PySequence_Fast(sequence, "");
  if (!fast) {
    PyErr_Clear();
    return false;
  }
  Py_ssize_t n = PySequence_Fast_GET_SIZE(fast);
  for (Py_ssize_t i = 0; i < n; ++i) {
    if (!each(PySequence_Fast_GET_ITEM(fast, i))) break;
  }
  // The items are borrowed from this list or tuple, so it must outlive the last call.
  Py_DECREF(fast);
  return true;
}

SGObject* heldObject(PyObject* item) { return reinterpret_cast<CPySGObjectRecord*>(item)->m_pObject; }

}  // namespace

PyObject* SGPyDataConvert::SGArrayToPyList(SGArray* array) {
  PyObject* list = PyList_New(0);
  if (!array) return list;
  for (unsigned int i = 0; i < array->count(); ++i) {
    SGObject* element = array->objectAtIndex(i);
    PyObject* item = nullptr;
    if (element) {
      item = callbackObject(element);
    } else {
      Py_INCREF(Py_None);
      item = Py_None;
    }
    PyList_Append(list, item);
    // PyList_Append took its own reference.
    Py_DECREF(item);
  }
  return list;
}

SGArray* SGPyDataConvert::SGArrayFromPyList(PyObject* sequence) {
  SGArray* array = SGArray::create();
  bool failed = false;
  forEachItem(sequence, [&](PyObject* item) {
    if (!isSGObject(item)) return true;
    if (!heldObject(item)) {
      PyErr_Format(PyExc_ValueError, "Value is NULL for type %s", "SGObject");
      failed = true;
      return false;
    }
    array->addObject(heldObject(item));
    return true;
  });
  return failed ? nullptr : array;
}

SGSet* SGPyDataConvert::SGSetFromPyList(PyObject* sequence) {
  SGSet* set = SGSet::create();
  forEachItem(sequence, [&](PyObject* item) {
    if (isSGObject(item) && heldObject(item)) set->addObject(heldObject(item));
    return true;
  });
  return set;
}

}  // namespace binding
}  // namespace stage2d
