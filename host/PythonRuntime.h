// Starting and stopping the embedded CPython 2.7 interpreter.
//
// The interpreter runs with a search path the host chooses, without `site`, and
// with the extension modules the game relies on built in (they are listed in
// sys.builtin_module_names). Modules that the interpreter library does not carry
// itself are loaded from its lib-dynload folder and registered before start-up;
// a few more (_io, unicodedata, the CJK codecs) are registered too, but their
// library is loaded only when a script first imports them.
#pragma once

#include <string>
#include <vector>

namespace stage2d {
namespace host {

// The built-in extension modules, in the order they are registered.
const std::vector<std::string>& builtinExtensionModules();

// Starts the interpreter with sys.path set to exactly `sysPath` and sys.argv to
// ['']. False (with a log line) if it was already started or cannot start. Call on the rendering thread.
bool startInterpreter(const std::vector<std::string>& sysPath);

// Finalises the interpreter if it runs.
void stopInterpreter();

bool interpreterRunning();

}  // namespace host
}  // namespace stage2d
