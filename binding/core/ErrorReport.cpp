#include "binding/core/ErrorReport.h"

#include <Python.h>

#include "engine/platform/Log.h"

namespace stage2d {
namespace binding {
namespace {

constexpr const char* kTag = "python-host";
// "Python 运行环境没有初始化！" as the device logs it, in GBK.
constexpr const char* kNotInitialised =
    "Python \xd4\xcb\xd0\xd0\xbb\xb7\xbe\xb3\xc3\xbb\xd3\xd0\xb3\xf5\xca\xbc\xbb\xaf\xa3\xa1";

}  // namespace

void ReportPythonError() {
  if (!Py_IsInitialized()) {
    log::print(kTag, "%s", kNotInitialised);
    return;
  }
  if (!PyErr_Occurred()) return;
  PyObject *type = nullptr, *value = nullptr, *traceback = nullptr;
  PyErr_Fetch(&type, &value, &traceback);
  if (!value) {
    Py_XDECREF(type);
    Py_XDECREF(traceback);
    return;
  }
  PyErr_NormalizeException(&type, &value, &traceback);
  if (PyObject* text = PyObject_Str(value)) {
    log::print(kTag, "***** %s\n", PyString_AsString(text));
    Py_DECREF(text);
  } else {
    PyErr_Clear();
  }
  if (traceback) {
    log::print(kTag, "%s", "Traceback:");
    PyObject* module = PyImport_ImportModule("traceback");
    PyObject* format = module ? PyObject_GetAttrString(module, "format_exception") : nullptr;
    PyObject* lines = format ? PyObject_CallFunctionObjArgs(format, type, value, traceback, nullptr) : nullptr;
    if (lines && PyList_Check(lines)) {
      for (Py_ssize_t i = 0; i < PyList_GET_SIZE(lines); ++i) {
        const char* line = PyString_AsString(PyList_GET_ITEM(lines, i));
        if (line) log::print(kTag, "%s", line);
      }
    }
    PyErr_Clear();  // a missing module, function or list is not reported
    Py_XDECREF(lines);
    Py_XDECREF(format);
    Py_XDECREF(module);
  } else {
    log::print(kTag, "No traceback_obj");
  }
  Py_XDECREF(type);
  Py_XDECREF(value);
  Py_XDECREF(traceback);
}

void PrintPythonError() {
  if (!PyErr_Occurred()) return;
  PyObject *type = nullptr, *value = nullptr, *traceback = nullptr;
  PyErr_Fetch(&type, &value, &traceback);
  PyErr_NormalizeException(&type, &value, &traceback);
  if (type) {
    PySys_SetObject(const_cast<char*>("last_type"), type);
    PySys_SetObject(const_cast<char*>("last_value"), value ? value : Py_None);
    PySys_SetObject(const_cast<char*>("last_traceback"), traceback ? traceback : Py_None);
    PyErr_Display(type, value ? value : Py_None, traceback);
  }
  Py_XDECREF(type);
  Py_XDECREF(value);
  Py_XDECREF(traceback);
  PyErr_Clear();
}

}  // namespace binding
}  // namespace stage2d
