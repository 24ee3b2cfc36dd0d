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

#include <cstdio>

#include "bench/common/BenchHost.h"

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
  long rows = 10000;
  int repeat = 7;
  if (!stage2d::bench::parseCountAndRepeat(argc, argv, "--rows", &rows, &repeat)) {
    fprintf(stderr, "usage: data_csv_bench [--rows N] [--repeat R]\n");
    return 2;
  }
  stage2d::bench::BenchHost host;
  if (!host.start()) return 3;
  PyObject* results = host.measure(kBenchScript, rows, repeat);
  if (!results) return 3;
  printf("data table, %ld rows x 8 columns, best of %d (goal: csv.DictReader / SGSmartCSV.parse >= %.0f)\n", rows,
         repeat, kGoal);
  const bool allMet = stage2d::bench::reportRows(results, report);
  Py_DECREF(results);
  return allMet ? 0 : 1;
}
