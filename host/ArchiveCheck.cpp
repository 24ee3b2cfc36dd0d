// stage2d-ppk-check: imports modules from a script archive inside the host's
// interpreter (the same built-in modules and start-up as the game gets).
//
//   stage2d-ppk-check ARCHIVE MODULE [MODULE ...]
//
// Exits 0 when every module imports; else 1, after one line on stderr for each
// module that does not: "cannot import NAME: TYPE: MESSAGE".
#include <Python.h>

#include <cstdio>
#include <string>

#include "host/PythonRuntime.h"

namespace {

// "TYPE: MESSAGE" of the pending error, which is cleared.
std::string pendingError() {
  PyObject *type = nullptr, *value = nullptr, *traceback = nullptr;
  PyErr_Fetch(&type, &value, &traceback);
  PyErr_NormalizeException(&type, &value, &traceback);
  std::string text = "unknown error";
  if (type) {
    PyObject* name = PyObject_GetAttrString(type, "__name__");
    PyObject* message = value ? PyObject_Str(value) : nullptr;
    text = std::string(name && PyString_Check(name) ? PyString_AsString(name) : "?") + ": " +
           (message && PyString_Check(message) ? PyString_AsString(message) : "");
    Py_XDECREF(name);
    Py_XDECREF(message);
  }
  Py_XDECREF(type);
  Py_XDECREF(value);
  Py_XDECREF(traceback);
  PyErr_Clear();
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s ARCHIVE MODULE [MODULE ...]\n", argv[0]);
    return 2;
  }
  if (!stage2d::host::startInterpreter({argv[1]})) {
    std::fprintf(stderr, "cannot start the interpreter\n");
    return 1;
  }
  int failures = 0;
  for (int i = 2; i < argc; ++i) {
    PyObject* module = PyImport_ImportModule(argv[i]);
    if (module) {
      Py_DECREF(module);
      continue;
    }
    std::fprintf(stderr, "cannot import %s: %s\n", argv[i], pendingError().c_str());
    ++failures;
  }
  stage2d::host::stopInterpreter();
  return failures ? 1 : 0;
}
