// The exit statuses of stage2d-run, as --help lists them.
#pragma once

namespace stage2d {
namespace launcher {

enum ExitStatus {
  kExitOk = 0,             // a normal run
  kExitFailure = 1,        // no GL surface, no JVM, a screenshot that cannot be written
  kExitUsage = 2,          // a bad command line, a missing or unwritable folder
  kExitNoGameModule = 3,   // the module game cannot be imported
  kExitGameMainFailed = 4, // game has no callable __GameMain__, or it raised
  kExitScriptErrors = 5,   // --strict: script errors were reported during the run
};

}  // namespace launcher
}  // namespace stage2d
