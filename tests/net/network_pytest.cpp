// net_network_pytest: runs one Python test file in the embedded interpreter
// with the engine modules registered and the test-only built-in module
// `_sock_test`:
//   frames(n=1)          n engine frames of 1/60 s (manual clock, director loop)
//   add_to_scene(node)   adds an engine node to the running scene
//   remove(node)         removes it from its parent (the pool drains next frame)
//   log_lines()          engine log lines since the last call
//   network_type()       the SGNetwork type to test
//
//   net_network_pytest TEST.py
#include <Python.h>

#include <cstdio>
#include <string>
#include <vector>

#include "binding/core/Module.h"
#include "binding/core/ObjectRecord.h"
#include "binding/core/PythonImportImpl.h"
#include "engine/base/SGObject.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Log.h"
#include "engine/scene/SGDirector.h"
#include "engine/scene/SGScene.h"
#include "host/PythonRuntime.h"
#include "tests/harness/UnitTestRun.h"

namespace {

using namespace stage2d;

std::vector<std::string> g_log;

PyObject* frames_Callable(PyObject*, PyObject* args) {
  int n = 1;
  if (!PyArg_ParseTuple(args, "|i", &n)) return nullptr;
  for (int i = 0; i < n; ++i) {
    Clock::advance(1.0 / 60.0);
    SGDirector::getInstance()->mainLoop();
  }
  Py_RETURN_NONE;
}

PyObject* add_to_scene_Callable(PyObject*, PyObject* args) {
  PyObject* object;
  if (!PyArg_ParseTuple(args, "O", &object)) return nullptr;
  SGNode* node = binding::bridgeIn<SGNode>(object);
  SGScene* scene = SGDirector::getInstance()->getRunningScene();
  if (!node || !scene) return PyBool_FromLong(0);
  scene->addChild(node);
  return PyBool_FromLong(1);
}

PyObject* remove_Callable(PyObject*, PyObject* args) {
  PyObject* object;
  if (!PyArg_ParseTuple(args, "O", &object)) return nullptr;
  if (SGNode* node = binding::bridgeIn<SGNode>(object)) node->removeFromParent();
  Py_RETURN_NONE;
}

PyObject* log_lines_Callable(PyObject*, PyObject*) {
  PyObject* list = PyList_New(0);
  for (const std::string& line : g_log) {
    PyObject* item = PyString_FromString(line.c_str());
    PyList_Append(list, item);
    Py_DECREF(item);
  }
  g_log.clear();
  return list;
}

PyObject* network_type_Callable(PyObject*, PyObject*) {
  PyObject* extension = PyImport_ImportModule("stage2d.extension");
  if (!extension) return nullptr;
  PyObject* type = PyObject_GetAttrString(extension, "SGNetwork");
  Py_DECREF(extension);
  return type;
}

PyMethodDef kMethods[] = {
    {"frames", frames_Callable, METH_VARARGS, "frames(n=1)"},
    {"add_to_scene", add_to_scene_Callable, METH_VARARGS, "add_to_scene(node) -> bool"},
    {"remove", remove_Callable, METH_VARARGS, "remove(node)"},
    {"log_lines", log_lines_Callable, METH_NOARGS, "log_lines() -> list of str"},
    {"network_type", network_type_Callable, METH_NOARGS, "network_type() -> the SGNetwork type"},
    {nullptr, nullptr, 0, nullptr},
};

void initSockTest() { Py_InitModule3("_sock_test", kMethods, "The network object's test hooks"); }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: net_network_pytest TEST.py\n");
    return 2;
  }
  std::string testFile = argv[1];
  Clock::setManual(true);
  log::addSink([](LogLevel, const std::string&, const std::string& text) { g_log.push_back(text); });
  PyImport_AppendInittab(const_cast<char*>("_sock_test"), initSockTest);
  if (!host::startInterpreter({STAGE2D_TEST_SYSTEM_PPK, stage2d::testing::folderOf(testFile)})) return 3;
  binding::CPythonImportImpl::GetInstance()->RegisterObjects();
  binding::CPythonImportImpl::GetInstance()->RegisterExtensionObjects();

  SGAutoreleasePool pool;
  SGDirector::getInstance()->runWithScene(SGScene::create());
  SGDirector::getInstance()->mainLoop();

  int code = stage2d::testing::runUnitTestFile(testFile);
  return code;
}
