// The game as the device starts it, for benchmarks that time script code: a
// headless surface, a fresh writable folder, native initialisation and the script
// host with every module registered. The benchmark's own timing loops are a
// Python script whose measure(count, repeat) returns one row per case; it runs
// after a prelude that gives it _seconds(run, n, args) (the seconds run(n, *args)
// takes) and _timing_loop(params, statement) (a run(n, params...) function
// running the statement n times).
#pragma once

#include <Python.h>

#include <memory>
#include <string>

#include "engine/platform/SGGLSurface.h"

namespace stage2d {
namespace bench {

// "--<countFlag> N" and "--repeat R" in any order, each optional; false on any
// other argument or when a value is not positive.
bool parseCountAndRepeat(int argc, char** argv, const char* countFlag, long* count, int* repeat);

class BenchHost {
 public:
  ~BenchHost();                                                // removes the writable folder
  bool start();                                                // the game up; its start-up log kept off stderr
  PyObject* measure(const char* script, long count, int repeat);  // rows of script's measure(), or null (printed)

 private:
  std::unique_ptr<SGGLSurface> surface_;
  std::string writable_;
};

// Prints every row with report; true when each one met its goal.
bool reportRows(PyObject* rows, bool (*report)(PyObject* row));

// The whole main() of a benchmark whose figures a script measures: "[countFlag N]
// [--repeat R]" (defaults count and repeat), the game started, the script's
// measure(N, R) rows, header(N, R) printed, then every row through report.
// Exit code 0 when every row met its goal, 1 when one did not, 2 for a bad
// command line, 3 when the game or the script failed.
int runScriptBench(int argc, char** argv, const char* name, const char* countFlag, long count, int repeat,
                   const char* script, void (*header)(long count, int repeat), bool (*report)(PyObject* row));

}  // namespace bench
}  // namespace stage2d
