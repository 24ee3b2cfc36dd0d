// IWrapper: the interface of every script-made engine object (an engine object
// the binding made for a Python object of a script-overridable type). It links
// the engine object to its Python object.
#pragma once

#include <Python.h>

namespace stage2d {
namespace binding {

class IWrapper {
 public:
  virtual ~IWrapper() = default;
  virtual PyTypeObject* GetPythonType() = 0;          // the binding type of the wrapper's engine class
  virtual PyObject* GetPythonObject() { return nullptr; }  // the linked object (borrowed), or none
  virtual void freePythonObject() {}                   // forget the object without releasing it
  virtual void setUpdateInterval(float seconds) {}     // interval of the timed update
  virtual void setUpdateObject(PyObject* callable) { Py_XDECREF(callable); }  // takes over the reference
};

}  // namespace binding
}  // namespace stage2d
