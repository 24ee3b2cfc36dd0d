#include "tests/harness/TestFrames.h"

#include <memory>

#include "engine/platform/Clock.h"
#include "engine/platform/SGGLSurface.h"
#include "host/PythonRuntime.h"

namespace stage2d {
namespace testing {
namespace {
std::unique_ptr<SGGLSurface> g_surface;
}

bool startFrames(int width, int height) {
  std::string error;
  g_surface = SGGLSurface::createHeadless(width, height, &error);
  return g_surface != nullptr;
}

bool startScripts(const std::vector<std::string>& sysPath) { return host::startInterpreter(sysPath); }

void stepFrame(double dt) {
  Clock::advance(dt);
  if (g_surface) g_surface->swapBuffers();
}

void stopScripts() { host::stopInterpreter(); }

void stopFrames() { g_surface.reset(); }

}  // namespace testing
}  // namespace stage2d
