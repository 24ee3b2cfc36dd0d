#include "binding/core/ErrorReport.h"

#include <Python.h>
#include <frameobject.h>

#include <string>

#include "engine/platform/Clock.h"
#include "engine/platform/Log.h"

namespace stage2d {
namespace binding {
namespace {

constexpr const char* kTag = "python-host";
// "Python 运行环境没有初始化！" as the device logs it, in GBK.
constexpr const char* kNotInitialised =
    "Python \xd4\xcb\xd0\xd0\xbb\xb7\xbe\xb3\xc3\xbb\xd3\xd0\xb3\xf5\xca\xbc\xbb\xaf\xa3\xa1";

// The last error logged in full, and its repeats not logged yet. A callback that
// fails on every frame would otherwise bury the log under the same traceback.
struct Repeats {
  std::string key;     // "TYPE: MESSAGE @ FILE:LINE"; empty before the first error
  double since = 0;    // when the count started
  long count = 0;      // repeats since then
  long reported = 0;   // every error, repeats included
};
// Never destroyed: the host reports the last count during the process' exit.
Repeats& g_repeats = *new Repeats;
constexpr double kRepeatSeconds = 1.0;

std::string stringOf(PyObject* object) {
  PyObject* text = object ? PyObject_Str(object) : nullptr;
  std::string out = text && PyString_Check(text) ? PyString_AsString(text) : "";
  Py_XDECREF(text);
  PyErr_Clear();
  return out;
}

// What makes two errors the same: type, message and the innermost frame's line.
std::string errorKey(PyObject* type, PyObject* value, PyObject* traceback) {
  PyObject* name = PyExceptionClass_Check(type) ? PyObject_GetAttrString(type, "__name__") : nullptr;
  std::string key = (name ? stringOf(name) : stringOf(type)) + ": " + stringOf(value);
  Py_XDECREF(name);
  PyTracebackObject* tb = reinterpret_cast<PyTracebackObject*>(traceback);
  while (tb && tb->tb_next) tb = tb->tb_next;
  if (tb && tb->tb_frame && tb->tb_frame->f_code)
    key += " @ " + stringOf(tb->tb_frame->f_code->co_filename) + ":" + std::to_string(tb->tb_lineno);
  return key;
}

void logRepeats() {
  if (g_repeats.count == 0) return;
  log::printLevel(LogLevel::Error, kTag, "the same error %ld more time%s in %.1f s: %s", g_repeats.count,
                  g_repeats.count == 1 ? "" : "s", Clock::seconds() - g_repeats.since, g_repeats.key.c_str());
  g_repeats.count = 0;
}

// True when this error repeats the last one and is only counted; false when it is
// to be logged in full. The pending error is left as it is.
bool isRepeat(PyObject* type, PyObject* value, PyObject* traceback) {
  ++g_repeats.reported;
  const std::string key = errorKey(type, value, traceback);
  const double now = Clock::seconds();
  if (key == g_repeats.key) {
    ++g_repeats.count;
    if (now - g_repeats.since >= kRepeatSeconds) {
      logRepeats();
      g_repeats.since = now;
    }
    return true;
  }
  logRepeats();
  g_repeats.key = key;
  g_repeats.since = now;
  return false;
}

}  // namespace

void FlushRepeatedErrors() { logRepeats(); }

long ReportedErrorCount() { return g_repeats.reported; }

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
  if (isRepeat(type, value, traceback)) {
    Py_XDECREF(type);
    Py_XDECREF(value);
    Py_XDECREF(traceback);
    return;
  }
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
  if (type && !isRepeat(type, value, traceback)) {
    PySys_SetObject(const_cast<char*>("last_type"), type);
    PySys_SetObject(const_cast<char*>("last_value"), value ? value : Py_None);
    PySys_SetObject(const_cast<char*>("last_traceback"), traceback ? traceback : Py_None);
    // sys.excepthook prints it (the host's hook adds the source lines from inside
    // the archives); the interpreter's own printing when the hook fails or is gone.
    PyObject* hook = PySys_GetObject(const_cast<char*>("excepthook"));  // borrowed
    PyObject* result = hook ? PyObject_CallFunctionObjArgs(hook, type, value ? value : Py_None,
                                                           traceback ? traceback : Py_None, nullptr)
                            : nullptr;
    if (!result) {
      PyErr_Clear();
      PyErr_Display(type, value ? value : Py_None, traceback);
    }
    Py_XDECREF(result);
  }
  Py_XDECREF(type);
  Py_XDECREF(value);
  Py_XDECREF(traceback);
  PyErr_Clear();
}

}  // namespace binding
}  // namespace stage2d
