#include "binding/core/WrapperImpl.h"

#include "binding/core/ErrorReport.h"

namespace stage2d {
namespace binding {

void callPythonMethod(PyObject* object, const char* name) {
  if (!object || !Py_IsInitialized()) return;
  PyObject* result = PyObject_CallMethod(object, const_cast<char*>(name), nullptr);
  Py_XDECREF(result);
  if (PyErr_Occurred()) PrintPythonError();
}

void callPythonUpdate(PyObject* callable, float dt) {
  if (!Py_IsInitialized()) return;
  PyObject* result = PyObject_CallFunction(callable, const_cast<char*>("f"), dt);
  Py_XDECREF(result);
  if (PyErr_Occurred()) PrintPythonError();
}

void unlinkPythonObject(PyObject** object, PyObject** updateCallable) {
  if (!Py_IsInitialized()) {  // at process end the interpreter may be gone first
    *object = nullptr;
    *updateCallable = nullptr;
    return;
  }
  if (PyObject* own = *object) {
    *object = nullptr;
    setEngineObject(own, nullptr);
    Py_DECREF(own);  // the Python object may die here
  }
  Py_CLEAR(*updateCallable);
}

}  // namespace binding
}  // namespace stage2d
