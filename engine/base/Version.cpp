/*
 * Supplies the engine's version text, a literal that callers must not free.
 */
#include "engine/base/Version.h"

namespace stage2d {

const char* engineVersion() { return "stage2d 0.1"; }

}  // namespace stage2d
