// Helpers shared by the data utilities' Python functions (internal).
#pragma once

#include <Python.h>

namespace stage2d {
namespace data {

// Owns one reference; releases it when it goes out of scope.
class PyRef {
 public:
  explicit PyRef(PyObject* object = nullptr) : m_object(object) {}
  ~PyRef() { Py_XDECREF(m_object); }
  PyRef(const PyRef&) = delete;
  PyRef& operator=(const PyRef&) = delete;

  PyObject* get() const { return m_object; }
  PyObject* release() { PyObject* o = m_object; m_object = nullptr; return o; }
  explicit operator bool() const { return m_object != nullptr; }

 private:
  PyObject* m_object;
};

// Arguments that do not parse: the call returns its failure value. The parser's
// TypeError is cleared, so it cannot surface later in unrelated code.
inline PyObject* argumentFailure(PyObject* value) {
  PyErr_Clear();
  Py_INCREF(value);
  return value;
}

// A METH_KEYWORDS function as the table's PyCFunction (the interpreter calls it
// with the keyword dictionary).
inline PyCFunction keywordMethod(PyObject* (*function)(PyObject*, PyObject*, PyObject*)) {
  return reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(function));
}

inline PyObject* newNone() { Py_RETURN_NONE; }
inline PyObject* newBool(bool value) { return PyBool_FromLong(value ? 1 : 0); }

}  // namespace data
}  // namespace stage2d
