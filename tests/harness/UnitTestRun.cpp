#include "tests/harness/UnitTestRun.h"

#include <Python.h>

#include <cstdio>

namespace stage2d {
namespace testing {

int runUnitTestFile(const std::string& testFile) {
  PyObject* globals = PyModule_GetDict(PyImport_AddModule("__main__"));
  PyObject* file = PyString_FromString(testFile.c_str());
  PyDict_SetItemString(globals, "_test_file", file);
  Py_DECREF(file);
  const char* runner =
      "import imp, unittest, sys\n"
      "_m = imp.load_source('test_under_run', _test_file)\n"
      "_suite = unittest.defaultTestLoader.loadTestsFromModule(_m)\n"
      "_r = unittest.TextTestRunner(stream=sys.__stderr__, verbosity=2).run(_suite)\n"
      "_ok = _r.wasSuccessful() and _r.testsRun > 0\n";
  PyObject* result = PyRun_String(runner, Py_file_input, globals, globals);
  int code = 1;
  if (!result && PyErr_ExceptionMatches(PyExc_SystemExit)) {
    // The interpreter's own report of SystemExit ends the process on the spot,
    // past this harness's clean-up and whatever the exit status says: a file
    // that exits (unittest.main() at module level) has run none of its tests.
    PyErr_Clear();
    fprintf(stderr, "%s exited while being loaded or run: no test result\n", testFile.c_str());
  } else if (!result) {
    PyErr_Print();
  } else {
    Py_DECREF(result);
    PyObject* ok = PyDict_GetItemString(globals, "_ok");
    code = (ok && PyObject_IsTrue(ok)) ? 0 : 1;
  }
  fflush(stderr);
  return code;
}

std::string folderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

}  // namespace testing
}  // namespace stage2d
