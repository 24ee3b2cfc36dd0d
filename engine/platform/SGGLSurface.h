// The GL surface the engine draws on: an OpenGL ES 2 context with RGBA8 colour,
// 24-bit depth and 8-bit stencil, either headless (an EGL pbuffer on Mesa's
// surfaceless platform: no display needed) or a desktop window, which only the
// launcher makes (the window system stays out of libgame.so).
// On the device the surface comes from the Java side; this is its desktop stand-in.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace stage2d {

// Input a window delivers, in surface pixels with the origin at the top left.
// Text is one typed character (UTF-8); Backspace is the key that deletes it;
// Pause and Resume are the window hidden (iconified) and shown again.
struct SGSurfaceEvent {
  enum Kind : int { TouchDown, TouchMove, TouchUp, KeyBack, KeyMenu, Close, Text, Backspace, Pause, Resume } kind;
  int id = 0;
  float x = 0, y = 0;
  std::string text;
};

class SGGLSurface {
 public:
  static std::unique_ptr<SGGLSurface> createHeadless(int width, int height, std::string* error = nullptr);
  virtual ~SGGLSurface() = default;

  virtual bool makeCurrent() = 0;               // make this surface's context current on this thread
  virtual void swapBuffers() = 0;               // present (no-op for a pbuffer)
  virtual void pollEvents() {}                  // window only: deliver input to the event handler
  virtual bool isWindow() const = 0;

  int width() const { return m_width; }
  int height() const { return m_height; }
  void setEventHandler(std::function<void(const SGSurfaceEvent&)> handler) { m_handler = std::move(handler); }

  std::vector<uint8_t> readPixels() const;      // RGBA8 of the current frame, top row first
  bool savePNG(const std::string& path) const;  // the current frame as a PNG file

 protected:
  SGGLSurface(int w, int h) : m_width(w), m_height(h) {}
  void emit(const SGSurfaceEvent& e) { if (m_handler) m_handler(e); }

  int m_width, m_height;
  std::function<void(const SGSurfaceEvent&)> m_handler;
};

// Writes RGBA8 pixels (top row first) as a PNG file; false with a log line on failure.
bool sgSavePNG(const std::string& path, int width, int height, const uint8_t* rgba);
// Reads a PNG file into RGBA8 pixels (top row first); false if it is not a readable PNG.
bool sgLoadPNG(const std::string& path, int* width, int* height, std::vector<uint8_t>* rgba);

}  // namespace stage2d
