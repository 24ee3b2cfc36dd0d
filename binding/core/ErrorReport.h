// The reporter of script errors: logs the pending Python error with its traceback
// and clears it.
#pragma once

namespace stage2d {
namespace binding {

// Logs "***** <str(value)>", then "Traceback:" and the formatted traceback (or
// "No traceback_obj"), and clears the error. An error without a value is cleared
// silently; nothing pending logs nothing.
void ReportPythonError();

}  // namespace binding
}  // namespace stage2d
