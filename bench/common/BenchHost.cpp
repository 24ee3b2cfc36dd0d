#include "bench/common/BenchHost.h"

#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/platform/Log.h"
#include "host/Entries.h"
#include "host/PythonImport.h"

namespace stage2d {
namespace bench {

namespace {

constexpr int kWidth = 960;
constexpr int kHeight = 640;

}  // namespace

bool parseCountAndRepeat(int argc, char** argv, const char* countFlag, long* count, int* repeat) {
  for (int i = 1; i < argc; ++i) {
    if (!strcmp(argv[i], countFlag) && i + 1 < argc) *count = atol(argv[++i]);
    else if (!strcmp(argv[i], "--repeat") && i + 1 < argc) *repeat = atoi(argv[++i]);
    else return false;
  }
  return *count > 0 && *repeat > 0;
}

// Each run gets its own writable folder, so runs never see each other's files.
// The interpreter is finalised later, when the process ends, from what it has
// already loaded.
BenchHost::~BenchHost() {
  std::error_code ignored;
  if (!writable_.empty()) std::filesystem::remove_all(writable_, ignored);
}

bool BenchHost::start() {
  log::setStderr(false);  // the start-up's messages are not the figures
  std::string error;
  surface_ = SGGLSurface::createHeadless(kWidth, kHeight, &error);
  bool started = false;
  char writable[] = "/tmp/stage2d-bench-XXXXXX";
  if (!surface_) {
    fprintf(stderr, "no headless surface: %s\n", error.c_str());
  } else if (mkdtemp(writable)) {
    writable_ = writable;
    std::string dir = writable_ + "/";
    stage2d_set_paths(STAGE2D_BENCH_ASSETS, dir.c_str());
    stage2d_native_init(kWidth, kHeight);
    host::CPythonImport::GetInstance();
    started = Py_IsInitialized();
  }
  log::setStderr(true);
  return started;
}

namespace {

// What every benchmark script may use: the seconds one timed loop takes, and a
// loop of n runs of one statement over the given parameters, made as a function
// of its own so that the loop itself is all the interpreter runs besides it.
const char* kPrelude = R"PY(
import time

def _seconds(run, n, args):
    start = time.time()
    run(n, *args)
    return time.time() - start

def _timing_loop(params, statement):
    source = ('def run(n, %s):\n'
              '    for _ in xrange(n):\n'
              '        %s\n' % (params, statement))
    space = {}
    exec source in space
    return space['run']
)PY";

}  // namespace

PyObject* BenchHost::measure(const char* script, long count, int repeat) {
  PyObject* main = PyImport_AddModule("__main__");
  PyObject* globals = PyModule_GetDict(main);
  PyObject* prelude = PyRun_String(kPrelude, Py_file_input, globals, globals);
  PyObject* loaded = prelude ? PyRun_String(script, Py_file_input, globals, globals) : nullptr;
  Py_XDECREF(prelude);
  PyObject* rows = loaded ? PyObject_CallMethod(main, const_cast<char*>("measure"), const_cast<char*>("(li)"), count,
                                                repeat)
                          : nullptr;
  Py_XDECREF(loaded);
  if (!rows) PyErr_Print();
  return rows;
}

bool reportRows(PyObject* rows, bool (*report)(PyObject* row)) {
  bool allMet = true;
  for (Py_ssize_t i = 0; i < PyList_Size(rows); ++i) allMet = report(PyList_GET_ITEM(rows, i)) && allMet;
  fflush(stdout);
  return allMet;
}

int runScriptBench(int argc, char** argv, const char* name, const char* countFlag, long count, int repeat,
                   const char* script, void (*header)(long count, int repeat), bool (*report)(PyObject* row)) {
  if (!parseCountAndRepeat(argc, argv, countFlag, &count, &repeat)) {
    fprintf(stderr, "usage: %s [%s N] [--repeat R]\n", name, countFlag);
    return 2;
  }
  BenchHost host;
  if (!host.start()) return 3;
  PyObject* rows = host.measure(script, count, repeat);
  if (!rows) return 3;
  header(count, repeat);
  const bool allMet = reportRows(rows, report);
  Py_DECREF(rows);
  return allMet ? 0 : 1;
}

}  // namespace bench
}  // namespace stage2d
