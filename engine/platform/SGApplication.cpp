/*
 * Tracks the latest constructed application and maps launch success to 0.
 */
#include "engine/platform/SGApplication.h"

namespace stage2d {
namespace {
SGApplication* g_shared = nullptr;
}

SGApplication::SGApplication() { g_shared = this; }

SGApplication::~SGApplication() {
  // A newer application may hold the pointer; it then stays.
  if (g_shared == this) g_shared = nullptr;
}

int SGApplication::run() { return applicationDidFinishLaunching() ? 0 : 1; }

SGApplication* SGApplication::sharedApplication() { return g_shared; }

}  // namespace stage2d
