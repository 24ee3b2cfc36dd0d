// data_csv_bench: what reading a data table costs a script, against what a
// script would use instead, over the same text, in the same run.
//
//   data_csv_bench [--rows N] [--repeat R]
//
// The game starts as on the device (headless surface, native initialisation,
// script host with every module registered). Tables of 8 and 30 columns and of
// 1,000, N (default 10,000) and 10 N rows are made in memory; all readers must
// give the same list of dictionaries. Each is timed best of R (default 7; a third
// of that for the largest tables), interleaved so that drift hits all:
//   SGSmartCSV().parse('', text, len(text))
//   list(csv.DictReader(StringIO(text)))
//   [dict(zip(head, line.split(','))) for line in text.splitlines()[1:]]
// A last row reads the N-row table from a file of the writable folder. Exit code
// 0 when every goal is met.
//
// Where the time goes (30 columns): splitting and trimming the text is about
// 0.25 us a row and flat in the row count. Each record after the first is
// written straight into its dict's table (every record has the same keys in the
// same slots), and short values repeated down the table share one string, so a
// 30-column record is a dict of 64 slots (1,536 bytes, the least that holds 30
// entries) plus its few unrepeated values, some 2 KB against 3 KB with a string a field.
// The per-row cost still grows with the table: 100,000 rows are some 200 MB of
// fresh memory, and the interpreter's small-object allocator hands its emptied
// 256 KB arenas back to the system, so each parse faults about 0.2 pages a row
// in again and writes memory the caches do not hold (glibc's trim settings
// change nothing: the faults are the arenas'). csv.DictReader and the plain
// loop grow by 1.4-1.8x; the growth of ours, 0.25-0.35 us a row, is smaller
// than theirs in absolute terms. Collecting garbage off changes nothing.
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

KINDS = ('sword', 'shield', 'potion', 'ring')

def make_table(rows, columns):
    names = ['id', 'name', 'kind', 'level', 'price', 'weight', 'icon', 'note']
    names += ['extra%d' % i for i in range(columns - len(names))]
    lines = [','.join(names)]
    for i in xrange(rows):
        fields = ['%d' % i, 'item_%d' % i, KINDS[i % 4], '%d' % (i % 60), '%d.%02d' % (i * 7 % 1000, i % 100),
                  '%d' % (i % 100), 'icon/%05d.png' % (i % 37), 'note for item %d' % i]
        fields += ['%d' % ((i * 31 + c) % 997) for c in range(columns - len(fields))]
        lines.append(','.join(fields))
    return '\n'.join(lines) + '\n'

def split_and_zip(text):
    lines = text.splitlines()
    head = lines[0].split(',')
    return [dict(zip(head, line.split(','))) for line in lines[1:]]

def _timed(run):
    start = time.time()
    result = run()
    return time.time() - start, result

def measure(rows, repeat):
    table = SGSmartCSV()
    out = []
    for columns in (8, 30):
        for count in (1000, rows, 10 * rows):
            text = make_table(count, columns)
            cases = (lambda: table.parse('', text, len(text)),
                     lambda: list(csv.DictReader(StringIO(text))),
                     lambda: split_and_zip(text))
            best = [float('inf')] * 3
            first = [None] * 3
            for _ in range(repeat if count <= rows else max(1, repeat // 3)):
                for i, run in enumerate(cases):
                    seconds, result = _timed(run)
                    best[i] = min(best[i], seconds)
                    if first[i] is None:
                        first[i] = result
            same = first[0] == first[1] == first[2] and len(first[0]) == count
            first = None
            out.append((columns, count, len(text), best[0], best[1], best[2], same))
    path = sys.path[1] + '/bench_table.csv'
    text = make_table(rows, 8)
    with open(path, 'wb') as f:
        f.write(text)
    ours = min(_timed(lambda: table.parse(path))[0] for _ in range(repeat))
    theirs = min(_timed(lambda: list(csv.DictReader(open(path, 'rb'))))[0] for _ in range(repeat))
    out.append((8, -rows, len(text), ours, theirs, 0.0, True))
    return out
)PY";

constexpr double kToDictReader = 0.25;  // ours / csv.DictReader, at most
constexpr double kToSplitZip = 0.6;     // ours / the plain split-and-zip loop, at most
constexpr double kFlat = 1.3;           // per-row cost at the largest table / at 1,000 rows, at most
double g_perRowAt1000 = 0;

// Prints one row; false when it misses a goal or the readers disagree.
bool report(PyObject* row) {
  long columns = 0, rows = 0, bytes = 0;
  double ours = 0, reader = 0, zipped = 0;
  PyObject* same = nullptr;
  if (!PyArg_ParseTuple(row, "llldddO", &columns, &rows, &bytes, &ours, &reader, &zipped, &same)) return false;
  const bool agree = PyObject_IsTrue(same) == 1;
  if (rows < 0) {  // the file case
    printf("%2ld columns %7ld rows, from a file: SGSmartCSV.parse %8.2f ms  csv.DictReader %8.2f ms  %.2fx  %s\n",
           columns, -rows, ours * 1e3, reader * 1e3, ours / reader, ours / reader <= kToDictReader ? "ok" : "ABOVE GOAL");
    return ours / reader <= kToDictReader;
  }
  const double perRow = ours / rows * 1e6;
  if (rows == 1000) g_perRowAt1000 = perRow;
  const double flat = perRow / g_perRowAt1000;
  const bool met = agree && ours / reader <= kToDictReader && ours / zipped <= kToSplitZip && flat <= kFlat;
  printf("%2ld columns %7ld rows %9ld B: ours %8.2f ms (%.3f us/row, %.2fx of 1,000 rows)  DictReader %8.2f ms  "
         "%.2fx  split+zip %8.2f ms  %.2fx  %s\n",
         columns, rows, bytes, ours * 1e3, perRow, flat, reader * 1e3, ours / reader, zipped * 1e3, ours / zipped,
         !agree ? "RESULTS DIFFER" : met ? "ok" : "MISSES A GOAL");
  return met;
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
  printf("data tables of 8 and 30 columns at 1,000, %ld and %ld rows, best of %d; goals: SGSmartCSV.parse at\n"
         "most %.2fx csv.DictReader and %.2fx a plain dict(zip(head, line.split(','))) loop, per-row cost at\n"
         "most %.1fx that at 1,000 rows\n", rows, 10 * rows, repeat, kToDictReader, kToSplitZip, kFlat);
  const bool allMet = stage2d::bench::reportRows(results, report);
  Py_DECREF(results);
  return allMet ? 0 : 1;
}
