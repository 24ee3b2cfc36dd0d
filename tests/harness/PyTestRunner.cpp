// stage2d-pytest: runs one Python test file inside the embedded interpreter.
//
//   stage2d-pytest TEST.py [--path DIR]... [--size WxH] [--fixed-dt SECONDS]
//
// The game starts as on the device (surface, native initialisation, logo scene),
// then the script host starts as the logo scene's end starts it (archives copied
// to a fresh writable folder, interpreter, every module registered, sys.path of
// system archive, writable folder, game archive), and the test's folder and each
// --path are added to sys.path. The test file is loaded as a module and its unittest cases are run;
// the exit code is 0 only when all of them pass. Tests drive the game from top
// level with the built-in module `stage2d_test`:
//   step(n=1)        run n frames with the fixed time step (default 1/60 s)
//   log_lines()      [(tag, text), ...] of every log message since the last clear
//   clear_log()
//   fixed_dt()       the time step in seconds
//   timestamp_ms()   the engine clock's wall-clock milliseconds (moves only with frames)
//   engine_objects() engine objects alive now
//   stage()          the running scene (nodes added to it are on the stage)
//   children_list(node), array_from_list(seq)   the list conversions of the binding
//   scheduler()      the director's scheduler
//   touch(kind, id, x, y), key_down(code), accelerometer(x, y, z, t)   device input
//   load_module(name)           the host's load(name), as it loads the game
//   report_without_value(type)  an error without a value, reported by the host
//   screenshot(path)  the last frame as a PNG file; True when written
//   pixel(x, y)       (r, g, b, a) of the last frame, pixels from the top left
//   draw_calls()      the draw calls of the last frame, as the director counted them
#include <Python.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/SGObject.h"
#include "binding/core/DataConvert.h"
#include "engine/base/SGArray.h"
#include "engine/scene/SGDirector.h"
#include "engine/scene/SGScheduler.h"
#include "import/objects/sg/python_object_sg_director.h"
#include "import/objects/sg/python_object_sg_node.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Log.h"
#include "host/Entries.h"
#include "host/PythonImport.h"
#include "tests/harness/TestFrames.h"
#include "tests/harness/UnitTestRun.h"

namespace {

std::mutex g_logMutex;
std::vector<std::pair<std::string, std::string>> g_log;
double g_fixedDt = 1.0 / 60.0;

PyObject* step_Callable(PyObject*, PyObject* args) {
  int n = 1;
  if (!PyArg_ParseTuple(args, "|i", &n)) return nullptr;
  for (int i = 0; i < n; ++i) stage2d::testing::stepFrame(g_fixedDt);
  Py_RETURN_NONE;
}

PyObject* logLines_Callable(PyObject*, PyObject*) {
  std::lock_guard<std::mutex> lock(g_logMutex);
  PyObject* list = PyList_New(0);
  for (auto& line : g_log) {
    PyObject* item = Py_BuildValue("(s#s#)", line.first.data(), (Py_ssize_t)line.first.size(), line.second.data(),
                                   (Py_ssize_t)line.second.size());
    PyList_Append(list, item);
    Py_DECREF(item);
  }
  return list;
}

PyObject* clearLog_Callable(PyObject*, PyObject*) {
  std::lock_guard<std::mutex> lock(g_logMutex);
  g_log.clear();
  Py_RETURN_NONE;
}

PyObject* fixedDt_Callable(PyObject*, PyObject*) { return PyFloat_FromDouble(g_fixedDt); }

PyObject* timestampMs_Callable(PyObject*, PyObject*) {
  return PyLong_FromLongLong(stage2d::Clock::timestampMs());
}

PyObject* loadModule_Callable(PyObject*, PyObject* args) {
  const char* name = nullptr;
  if (!PyArg_ParseTuple(args, "s", &name)) return nullptr;
  return PyBool_FromLong(stage2d::host::CPythonImport::GetInstance()->load(name));
}

PyObject* reportWithoutValue_Callable(PyObject*, PyObject* args) {
  PyObject* type = nullptr;
  if (!PyArg_ParseTuple(args, "O", &type)) return nullptr;
  PyErr_SetNone(type);
  stage2d::host::CPythonImport::ReportPythonError();
  return PyBool_FromLong(PyErr_Occurred() == nullptr);
}

// The running scene, as a node object: tests put their nodes on the stage with it.
PyObject* stage_Callable(PyObject*, PyObject*) {
  return stage2d::binding::nodeOut(stage2d::SGDirector::getInstance()->getRunningScene());
}

// The node's children through the list conversion (not the Children property's rule).
PyObject* childrenList_Callable(PyObject*, PyObject* args) {
  PyObject* node = nullptr;
  if (!PyArg_ParseTuple(args, "O", &node)) return nullptr;
  auto* engineNode = stage2d::binding::engineObject<stage2d::SGNode>(node);
  return stage2d::binding::SGPyDataConvert::SGArrayToPyList(engineNode ? engineNode->getChildren() : nullptr);
}

// The length of the engine array made from a list, or None when the conversion failed.
PyObject* arrayFromList_Callable(PyObject*, PyObject* args) {
  PyObject* list = nullptr;
  if (!PyArg_ParseTuple(args, "O", &list)) return nullptr;
  stage2d::SGArray* array = stage2d::binding::SGPyDataConvert::SGArrayFromPyList(list);
  if (!array) return nullptr;  // the ValueError
  return PyInt_FromLong(array->count());
}

// The director's scheduler as an SGScheduler object (the type no module exports).
PyObject* scheduler_Callable(PyObject*, PyObject*) {
  PyTypeObject* type = stage2d::binding::__CPyClassBase::GetType<stage2d::binding::CPyScheduler>();
  PyObject* result = stage2d::binding::create_object(type, stage2d::SGDirector::getInstance()->getScheduler());
  Py_DECREF(type);
  return result;
}

// The device's input, through the library's own entry points (as the launcher feeds it).
PyObject* touch_Callable(PyObject*, PyObject* args) {
  int kind = 0, id = 0;
  float x = 0, y = 0;
  if (!PyArg_ParseTuple(args, "iiff", &kind, &id, &x, &y)) return nullptr;
  stage2d_touch(kind, id, x, y);
  Py_RETURN_NONE;
}

PyObject* keyDown_Callable(PyObject*, PyObject* args) {
  int code = 0;
  if (!PyArg_ParseTuple(args, "i", &code)) return nullptr;
  return PyInt_FromLong(stage2d_key_down(code));
}

PyObject* accelerometer_Callable(PyObject*, PyObject* args) {
  float x = 0, y = 0, z = 0;
  double timestamp = 0;
  if (!PyArg_ParseTuple(args, "fffd", &x, &y, &z, &timestamp)) return nullptr;
  stage2d_accelerometer(x, y, z, timestamp);
  Py_RETURN_NONE;
}

PyObject* engineObjects_Callable(PyObject*, PyObject*) { return PyInt_FromLong(stage2d::SGObject::liveObjects()); }

PyObject* screenshot_Callable(PyObject*, PyObject* args) {
  const char* path = nullptr;
  if (!PyArg_ParseTuple(args, "s", &path)) return nullptr;
  return PyBool_FromLong(stage2d::testing::savePNG(path));
}

PyObject* pixel_Callable(PyObject*, PyObject* args) {
  int x = 0, y = 0;
  if (!PyArg_ParseTuple(args, "ii", &x, &y)) return nullptr;
  int width = 0, height = 0;
  std::vector<unsigned char> rgba = stage2d::testing::readPixels(&width, &height);
  if (x < 0 || y < 0 || x >= width || y >= height) {
    PyErr_SetString(PyExc_IndexError, "pixel outside the surface");
    return nullptr;
  }
  const unsigned char* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
  return Py_BuildValue("(iiii)", p[0], p[1], p[2], p[3]);
}

PyObject* drawCalls_Callable(PyObject*, PyObject*) {
  return PyInt_FromLong(stage2d::SGDirector::getInstance()->getDrawCallsOfLastFrame());
}

PyMethodDef kTestMethods[] = {
    {"step", step_Callable, METH_VARARGS, "step(n=1): run n frames with the fixed time step"},
    {"log_lines", logLines_Callable, METH_NOARGS, "log_lines(): [(tag, text), ...] since the last clear"},
    {"clear_log", clearLog_Callable, METH_NOARGS, "clear_log(): forget the captured log lines"},
    {"fixed_dt", fixedDt_Callable, METH_NOARGS, "fixed_dt(): the frame time step in seconds"},
    {"timestamp_ms", timestampMs_Callable, METH_NOARGS, "timestamp_ms(): the engine clock's wall-clock milliseconds"},
    {"stage", stage_Callable, METH_NOARGS, "stage(): the running scene"},
    {"children_list", childrenList_Callable, METH_VARARGS, "children_list(node): the children as SGArrayToPyList gives them"},
    {"array_from_list", arrayFromList_Callable, METH_VARARGS, "array_from_list(seq): the length of SGArrayFromPyList(seq)"},
    {"scheduler", scheduler_Callable, METH_NOARGS, "scheduler(): the director's scheduler"},
    {"touch", touch_Callable, METH_VARARGS, "touch(kind, id, x, y): a device touch (0 down, 1 move, 2 up, 3 cancel), pixels from the top left"},
    {"key_down", keyDown_Callable, METH_VARARGS, "key_down(code): a device key (4 back, 82 menu); 1 when the game took it"},
    {"accelerometer", accelerometer_Callable, METH_VARARGS, "accelerometer(x, y, z, timestamp): a device reading"},
    {"engine_objects", engineObjects_Callable, METH_NOARGS, "engine_objects(): engine objects alive now"},
    {"load_module", loadModule_Callable, METH_VARARGS, "load_module(name): the host's load(name), as for the game"},
    {"report_without_value", reportWithoutValue_Callable, METH_VARARGS,
     "report_without_value(type): raise `type` without a value in C and report it; True when cleared"},
    {"screenshot", screenshot_Callable, METH_VARARGS, "screenshot(path): the last frame as a PNG file; True when written"},
    {"pixel", pixel_Callable, METH_VARARGS, "pixel(x, y): (r, g, b, a) of the last frame, pixels from the top left"},
    {"draw_calls", drawCalls_Callable, METH_NOARGS, "draw_calls(): the draw calls of the last frame"},
    {nullptr, nullptr, 0, nullptr},
};

void initTestModule() { Py_InitModule3("stage2d_test", kTestMethods, "Frame stepping and log capture for tests"); }

int usage() {
  fprintf(stderr, "usage: stage2d-pytest TEST.py [--path DIR]... [--size WxH] [--fixed-dt SECONDS]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage();
  std::string testFile = argv[1];
  std::vector<std::string> extraPaths;
  int width = 960, height = 640;
  for (int i = 2; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--path" && i + 1 < argc) extraPaths.push_back(argv[++i]);
    else if (a == "--size" && i + 1 < argc && sscanf(argv[++i], "%dx%d", &width, &height) == 2) {}
    else if (a == "--fixed-dt" && i + 1 < argc) g_fixedDt = atof(argv[++i]);
    else return usage();
  }

  int sink = stage2d::log::addSink([](stage2d::LogLevel, const std::string& tag, const std::string& text) {
    std::lock_guard<std::mutex> lock(g_logMutex);
    g_log.emplace_back(tag, text);
  });
  stage2d::Clock::setManual(true);
  if (!stage2d::testing::startFrames(width, height)) return 3;

  PyImport_AppendInittab(const_cast<char*>("stage2d_test"), initTestModule);
  std::vector<std::string> sysPath = {stage2d::testing::folderOf(testFile)};
  sysPath.insert(sysPath.end(), extraPaths.begin(), extraPaths.end());
  if (!stage2d::testing::startScripts(sysPath)) return 3;

  int code = stage2d::testing::runUnitTestFile(testFile);
  stage2d::testing::stopScripts();
  stage2d::testing::stopFrames();
  // The host logs while the process ends, after this file's statics are gone.
  stage2d::log::removeSink(sink);
  return code;
}
