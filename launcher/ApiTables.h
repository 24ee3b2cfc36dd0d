// stage2d_desktop: a built-in module the launcher adds to the game's interpreter
// (never present on the device) that reads the binding's tables, for the API
// reference (scripts/make_api_docs.py):
//   type_tables(T)    ([(name, flags, doc), ...] of T's method table,
//                      [(name, readable, writable, doc), ...] of its property table,
//                      T's type flags)
//   function_flags(f) the table flags of a native function f, or None
#pragma once

namespace stage2d {
namespace launcher {

// Adds the module to the interpreter's built-in modules; call before the game starts.
bool addApiTablesModule();

}  // namespace launcher
}  // namespace stage2d
