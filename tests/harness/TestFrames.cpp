#include "tests/harness/TestFrames.h"

#include <Python.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>

#include "engine/platform/Clock.h"
#include "engine/platform/SGGLSurface.h"
#include "host/Entries.h"
#include "host/PythonImport.h"

namespace stage2d {
namespace testing {
namespace {
std::unique_ptr<SGGLSurface> g_surface;
std::string g_writable;  // the run's own writable folder
}

bool startFrames(int width, int height) {
  std::string error;
  g_surface = SGGLSurface::createHeadless(width, height, &error);
  if (!g_surface) return false;
  char writable[] = "/tmp/stage2d-pytest-XXXXXX";
  if (!mkdtemp(writable)) return false;
  g_writable = writable;
  std::string dir = g_writable + "/";
  stage2d_set_paths(STAGE2D_TEST_ASSETS, dir.c_str());
  stage2d_native_init(width, height);  // the director, the view and the logo scene, as on the device
  return true;
}

// The host starts the way the logo scene's end starts it; the game module is
// not loaded: the test is the game.
bool startScripts(const std::vector<std::string>& extraPaths) {
  host::CPythonImport::GetInstance();
  if (!Py_IsInitialized()) return false;
  PyObject* path = PySys_GetObject(const_cast<char*>("path"));  // borrowed
  for (const std::string& p : extraPaths) {
    PyObject* item = PyString_FromString(p.c_str());
    PyList_Append(path, item);
    Py_DECREF(item);
  }
  return true;
}

void stepFrame(double dt) {
  Clock::advance(dt);
  stage2d_render();
  if (g_surface) g_surface->swapBuffers();
}

bool savePNG(const std::string& path) { return g_surface && g_surface->savePNG(path); }

std::vector<unsigned char> readPixels(int* width, int* height) {
  *width = g_surface ? g_surface->width() : 0;
  *height = g_surface ? g_surface->height() : 0;
  if (!g_surface) return {};
  return g_surface->readPixels();
}

void stopScripts() {}  // the host finalises the interpreter when the process ends

// The surface lives until the process ends, as the host's clean-up may draw.
// The writable folder goes now: the host's clean-up needs only what the
// interpreter has already loaded.
void stopFrames() {
  std::error_code ignored;
  if (!g_writable.empty()) std::filesystem::remove_all(g_writable, ignored);
}

}  // namespace testing
}  // namespace stage2d
