// The launcher's desktop window (GLFW): a GLES 2 context on an EGL window surface
// whose mouse, keys and iconify state come out as SGSurfaceEvents. It lives in the
// launcher so that libgame.so links no window-system library.
#pragma once

#include <memory>
#include <string>

#include "engine/platform/SGGLSurface.h"

namespace stage2d {
namespace launcher {

// A width x height window titled `title`, its context current; null with *error set
// when there is no display or no GLES 2 window.
std::unique_ptr<SGGLSurface> createWindowSurface(int width, int height, const char* title, std::string* error);

}  // namespace launcher
}  // namespace stage2d
