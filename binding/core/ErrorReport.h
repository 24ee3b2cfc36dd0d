// The reporter of script errors: logs the pending Python error with its traceback
// and clears it.
#pragma once

namespace stage2d {
namespace binding {

// Logs "***** <str(value)>", then "Traceback:" and the formatted traceback (or
// "No traceback_obj"), and clears the error. An error without a value is cleared
// silently; nothing pending logs nothing.
void ReportPythonError();

// Prints the pending error as the interpreter prints an uncaught one (traceback to
// sys.stderr, which the host sends to the log) and clears it. Unlike PyErr_Print,
// a SystemExit raised in a callback does not end the process: no script error
// stops the game.
void PrintPythonError();

// Both reporters above log an error that repeats the one before it (same type,
// message and innermost source line) once only: its repeats are counted and
// logged as one line a second while they go on, and when a different error comes
// or FlushRepeatedErrors() is called. Every error counts in ReportedErrorCount().
void FlushRepeatedErrors();
long ReportedErrorCount();

}  // namespace binding
}  // namespace stage2d
