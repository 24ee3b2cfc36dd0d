/*
 * Creates an offscreen OpenGL ES 2 surface through EGL, reads its frame back as pixels, and moves
 * RGBA8 images to and from PNG files. createHeadless() builds the object and init() takes it
 * through display, config, pbuffer and context, ending with that context current on the calling
 * thread. readPixels() and savePNG() read from whatever context is current, so makeCurrent() has
 * to come first if another one was bound meanwhile. The two PNG functions need no GL and work on
 * tightly packed rows.
 */
#include "engine/platform/SGGLSurface.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#include <png.h>

#include <cstdio>
#include <cstring>

#include "engine/platform/Log.h"

namespace stage2d {
namespace {

void setError(std::string* error, const std::string& text) {
  if (error) *error = text;
  log::printLevel(LogLevel::Error, log::kEngineTag, "GL surface: %s", text.c_str());
}

// ---------------------------------------------------------------- headless
class HeadlessSurface : public SGGLSurface {
 public:
  HeadlessSurface(int w, int h) : SGGLSurface(w, h) {}
  ~HeadlessSurface() override {
    // init() can stop at any step, so each handle is tested before it is released. The context is
    // unbound first because EGL defers the destruction of a context or surface that is still
    // current.
    if (m_display == EGL_NO_DISPLAY) return;
    eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (m_context != EGL_NO_CONTEXT) eglDestroyContext(m_display, m_context);
    if (m_surface != EGL_NO_SURFACE) eglDestroySurface(m_display, m_surface);
    eglTerminate(m_display);
  }

  bool init(std::string* error) {
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    // The surfaceless platform needs no display server. When the entry point is missing or gives
    // no display, the default display is tried instead.
    if (getPlatformDisplay)
      m_display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (m_display == EGL_NO_DISPLAY) m_display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (m_display == EGL_NO_DISPLAY || !eglInitialize(m_display, nullptr, nullptr)) {
      setError(error, "no EGL display (is Mesa's libegl-mesa0 installed?)");
      // With no display set the destructor returns at once, so it does not terminate a display
      // that failed to initialise.
      m_display = EGL_NO_DISPLAY;
      return false;
    }
    const EGLint configAttribs[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
                                    EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
                                    EGL_DEPTH_SIZE, 24, EGL_STENCIL_SIZE, 8, EGL_NONE};
    EGLConfig config;
    EGLint count = 0;
    // EGL reports success even when nothing matches, so the count is tested too. The channel,
    // depth and stencil sizes asked for are minimums.
    if (!eglChooseConfig(m_display, configAttribs, &config, 1, &count) || count < 1) {
      setError(error, "no EGL config with RGBA8, depth 24, stencil 8 and GLES 2");
      return false;
    }
    const EGLint surfaceAttribs[] = {EGL_WIDTH, m_width, EGL_HEIGHT, m_height, EGL_NONE};
    m_surface = eglCreatePbufferSurface(m_display, config, surfaceAttribs);
    if (m_surface == EGL_NO_SURFACE) {
      setError(error, "cannot create an EGL pbuffer surface");
      return false;
    }
    eglBindAPI(EGL_OPENGL_ES_API);
    const EGLint contextAttribs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    m_context = eglCreateContext(m_display, config, EGL_NO_CONTEXT, contextAttribs);
    if (m_context == EGL_NO_CONTEXT) {
      setError(error, "cannot create a GLES 2 context");
      return false;
    }
    return makeCurrent();
  }

  bool makeCurrent() override { return eglMakeCurrent(m_display, m_surface, m_surface, m_context) == EGL_TRUE; }
  // A pbuffer has nothing to present; glFinish() waits until the drawing is complete.
  void swapBuffers() override { glFinish(); }
  bool isWindow() const override { return false; }

 private:
  EGLDisplay m_display = EGL_NO_DISPLAY;
  EGLSurface m_surface = EGL_NO_SURFACE;
  EGLContext m_context = EGL_NO_CONTEXT;
};

}  // namespace

std::unique_ptr<SGGLSurface> SGGLSurface::createHeadless(int width, int height, std::string* error) {
  if (width <= 0 || height <= 0) {
    setError(error, "surface size must be positive");
    return nullptr;
  }
  auto s = std::make_unique<HeadlessSurface>(width, height);
  if (!s->init(error)) return nullptr;
  return s;
}

std::vector<uint8_t> SGGLSurface::readPixels() const {
  std::vector<uint8_t> pixels(size_t(m_width) * m_height * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, m_width, m_height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // GL's rows run bottom-up; images run top-down.
  const size_t row = size_t(m_width) * 4;
  std::vector<uint8_t> tmp(row);
  // Rows are swapped in pairs from the outside in: with height 5, row 0 goes with 4 and 1 with 3,
  // while the middle row 2 stays put.
  for (int y = 0; y < m_height / 2; ++y) {
    uint8_t* a = pixels.data() + row * y;
    uint8_t* b = pixels.data() + row * (m_height - 1 - y);
    memcpy(tmp.data(), a, row);
    memcpy(a, b, row);
    memcpy(b, tmp.data(), row);
  }
  return pixels;
}

// What the screen shows: the frame's colours, opaque. (Its alpha is whatever the
// blending left behind, 191 where half-transparent things were drawn over
// opaque ones, and means nothing on a screen.)
bool SGGLSurface::savePNG(const std::string& path) const {
  std::vector<uint8_t> pixels = readPixels();
  for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
  return sgSavePNG(path, m_width, m_height, pixels.data());
}

bool sgSavePNG(const std::string& path, int width, int height, const uint8_t* rgba) {
  png_image image;
  memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGBA;
  if (!png_image_write_to_file(&image, path.c_str(), 0, rgba, 0, nullptr)) {
    log::printLevel(LogLevel::Error, log::kEngineTag, "cannot write PNG %s: %s", path.c_str(), image.message);
    return false;
  }
  return true;
}

bool sgLoadPNG(const std::string& path, int* width, int* height, std::vector<uint8_t>* rgba) {
  png_image image;
  memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_RGBA;
  // The format is set before this because the size depends on it: a 3 by 2 image in RGBA needs 3 *
  // 2 * 4 = 24 bytes. If the read then fails, the vector keeps this size, while width and height
  // are untouched.
  rgba->resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgba->data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  *width = static_cast<int>(image.width);
  *height = static_cast<int>(image.height);
  return true;
}

}  // namespace stage2d
