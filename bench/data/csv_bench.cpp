// data_csv_bench: what reading a data table costs a script, against the
// interpreter's own csv.DictReader over the same text, in the same run.
//
//   data_csv_bench [--rows N] [--repeat R]
//
// The game starts as on the device (headless surface, native initialisation,
// script host with every module registered). A table of N rows (default 10,000)
// and 8 columns is made in memory; both readers must give the same list of
// dictionaries. Each side is timed best of R (default 7), the two interleaved so
// that drift hits both:
//   SGSmartCSV().parse('', text, len(text))
//   list(csv.DictReader(StringIO(text)))
// "ratio" is DictReader's time over ours (the goal: at least 3). A second row
// times the same table read from a file of the writable folder. Exit code 0 when
// every ratio meets the goal.
#include <Python.h>
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "engine/platform/Log.h"
#include "engine/platform/SGGLSurface.h"
#include "host/Entries.h"
#include "host/PythonImport.h"

namespace {

constexpr double kGoal = 3.0;

const char* kBenchScript = R"PY(
import csv
import sys
import time
from cStringIO import StringIO
from stage2d.extension import SGSmartCSV

COLUMNS = ['id', 'name', 'kind', 'level', 'price', 'weight', 'icon', 'note']

def make_table(rows):
    lines = [','.join(COLUMNS)]
    for i in xrange(rows):
        lines.append('%d,item_%d,%s,%d,%d.%02d,%d,icon/%05d.png,note for item %d' % (
            i, i, ('sword', 'shield', 'potion', 'ring')[i % 4], i % 60, i * 7 % 1000, i % 100,
            i % 37, i, i))
    return '\n'.join(lines) + '\n'

def _timed(run):
    start = time.time()
    result = run()
    return time.time() - start, result

def measure(rows, repeat):
    text = make_table(rows)
    path = sys.path[1] + '/bench_table.csv'
    with open(path, 'wb') as f:
        f.write(text)
    table = SGSmartCSV()
    cases = [
        ('from memory', lambda: table.parse('', text, len(text)),
         lambda: list(csv.DictReader(StringIO(text)))),
        ('from a file', lambda: table.parse(path),
         lambda: list(csv.DictReader(open(path, 'rb')))),
    ]
    out = []
    for name, ours, theirs in cases:
        best = [float('inf')] * 2
        first = [None] * 2
        for _ in range(repeat):
            for i, run in enumerate((ours, theirs)):
                seconds, result = _timed(run)
                best[i] = min(best[i], seconds)
                if first[i] is None:
                    first[i] = result
        same = first[0] == first[1] and len(first[0]) == rows
        out.append((name, len(text), best[0], best[1], same))
    return out
)PY";

struct Options {
  long rows = 10000;
  int repeat = 7;
};

bool parseOptions(int argc, char** argv, Options* options) {
  for (int i = 1; i < argc; ++i) {
    if (!strcmp(argv[i], "--rows") && i + 1 < argc) options->rows = atol(argv[++i]);
    else if (!strcmp(argv[i], "--repeat") && i + 1 < argc) options->repeat = atoi(argv[++i]);
    else return false;
  }
  return options->rows > 0 && options->repeat > 0;
}

// The game as the device starts it, then the script host.
bool startGame(std::unique_ptr<stage2d::SGGLSurface>* surface) {
  std::string error;
  *surface = stage2d::SGGLSurface::createHeadless(960, 640, &error);
  if (!*surface) {
    fprintf(stderr, "no headless surface: %s\n", error.c_str());
    return false;
  }
  char writable[] = "/tmp/stage2d-bench-XXXXXX";
  if (!mkdtemp(writable)) return false;
  std::string dir = std::string(writable) + "/";
  stage2d_set_paths(STAGE2D_BENCH_ASSETS, dir.c_str());
  stage2d_native_init(960, 640);
  stage2d::host::CPythonImport::GetInstance();
  return Py_IsInitialized();
}

// Prints one row; false when it misses the goal or the two readers disagree.
bool report(PyObject* row) {
  const char* name = nullptr;
  long bytes = 0;
  double ours = 0, theirs = 0;
  PyObject* same = nullptr;
  if (!PyArg_ParseTuple(row, "sldd|O", &name, &bytes, &ours, &theirs, &same)) return false;
  const bool agree = same && PyObject_IsTrue(same) == 1;
  const double ratio = ours > 0 ? theirs / ours : 0;
  printf("%-12s %8ld bytes  SGSmartCSV.parse %8.2f ms  csv.DictReader %8.2f ms  ratio %5.2f  %s\n", name, bytes,
         ours * 1e3, theirs * 1e3, ratio, !agree ? "RESULTS DIFFER" : ratio >= kGoal ? "ok" : "BELOW GOAL");
  return agree && ratio >= kGoal;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!parseOptions(argc, argv, &options)) {
    fprintf(stderr, "usage: data_csv_bench [--rows N] [--repeat R]\n");
    return 2;
  }
  std::unique_ptr<stage2d::SGGLSurface> surface;
  stage2d::log::setStderr(false);  // the start-up's messages are not the figures
  const bool started = startGame(&surface);
  stage2d::log::setStderr(true);
  if (!started) return 3;

  PyObject* main = PyImport_AddModule("__main__");
  PyObject* globals = PyModule_GetDict(main);
  PyObject* loaded = PyRun_String(kBenchScript, Py_file_input, globals, globals);
  PyObject* results = loaded ? PyObject_CallMethod(main, const_cast<char*>("measure"), const_cast<char*>("(li)"),
                                                   options.rows, options.repeat)
                             : nullptr;
  Py_XDECREF(loaded);
  if (!results) {
    PyErr_Print();
    return 3;
  }
  printf("data table, %ld rows x 8 columns, best of %d (goal: csv.DictReader / SGSmartCSV.parse >= %.0f)\n",
         options.rows, options.repeat, kGoal);
  bool allMet = true;
  for (Py_ssize_t i = 0; i < PyList_Size(results); ++i) allMet = report(PyList_GET_ITEM(results, i)) && allMet;
  Py_DECREF(results);
  fflush(stdout);
  return allMet ? 0 : 1;
}
