/*
 * Opens a fixed-size GLFW window with a GLES 2 context and turns its callbacks into surface
 * events. createWindowSurface checks the size and runs init, which makes the window, installs the
 * callbacks and makes the context current. The callbacks find their object through the window's
 * user pointer, and pollEvents lets GLFW run them before it looks at the close flag.
 */
#include "launcher/WindowSurface.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

namespace stage2d {
namespace launcher {
namespace {

// A Unicode code point in UTF-8; empty for one that is not a character.
std::string utf8Of(unsigned int c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    // The lead byte holds the top bits and each later byte six more: U+00E9 becomes C3 A9.
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    // These are the halves of UTF-16 pairs and stand for no character alone, so the result stays
    // empty, as it does above 0x10FFFF.
    if (c >= 0xD800 && c <= 0xDFFF) return out;
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x110000) {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

class WindowSurface : public SGGLSurface {
 public:
  WindowSurface(int w, int h) : SGGLSurface(w, h) {}
  ~WindowSurface() override {
    if (m_window) glfwDestroyWindow(m_window);
    // This ends GLFW for the whole process, so a second window surface must not be alive at this
    // point. It also runs after a failed init, where GLFW accepts the call.
    glfwTerminate();
  }

  bool init(const char* title, std::string* error) {
    if (!glfwInit()) {
      *error = "cannot start GLFW (no display?)";
      return false;
    }
    // Hints apply to the next window created, so they must all come before glfwCreateWindow.
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_EGL_CONTEXT_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 2);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_DEPTH_BITS, 24);
    glfwWindowHint(GLFW_STENCIL_BITS, 8);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_FALSE);
    m_window = glfwCreateWindow(m_width, m_height, title ? title : "stage2d", nullptr, nullptr);
    if (!m_window) {
      *error = "cannot open a GLES 2 window";
      return false;
    }
    // Set before the callbacks are installed, since each of them reads its object from here.
    glfwSetWindowUserPointer(m_window, this);
    // A press or release happens where the cursor was when it happened: the cursor
    // callbacks before it in the same poll say where, glfwGetCursorPos only where
    // the cursor is now.
    glfwGetCursorPos(m_window, &m_x, &m_y);
    glfwSetMouseButtonCallback(m_window, [](GLFWwindow* w, int button, int action, int) {
      if (button != GLFW_MOUSE_BUTTON_LEFT) return;
      auto* self = static_cast<WindowSurface*>(glfwGetWindowUserPointer(w));
      // m_down is updated before the event goes out, and it is what turns later cursor moves into
      // TouchMove. The mouse acts as a single finger with id 0.
      self->m_down = action == GLFW_PRESS;
      self->emit({self->m_down ? SGSurfaceEvent::TouchDown : SGSurfaceEvent::TouchUp, 0, float(self->m_x),
                  float(self->m_y)});
    });
    glfwSetCursorPosCallback(m_window, [](GLFWwindow* w, double x, double y) {
      auto* self = static_cast<WindowSurface*>(glfwGetWindowUserPointer(w));
      self->m_x = x;
      self->m_y = y;
      // Without the button held, a move only updates the position that the next press will report.
      if (self->m_down) self->emit({SGSurfaceEvent::TouchMove, 0, float(x), float(y)});
    });
    glfwSetKeyCallback(m_window, [](GLFWwindow* w, int key, int, int action, int) {
      // GLFW_REPEAT is dropped along with releases, so a held key gives one event.
      if (action != GLFW_PRESS) return;
      auto* self = static_cast<WindowSurface*>(glfwGetWindowUserPointer(w));
      if (key == GLFW_KEY_ESCAPE) self->emit({SGSurfaceEvent::KeyBack});
      if (key == GLFW_KEY_BACKSPACE) self->emit({SGSurfaceEvent::Backspace});
      if (key == GLFW_KEY_M) self->emit({SGSurfaceEvent::KeyMenu});
    });
    glfwSetWindowIconifyCallback(m_window, [](GLFWwindow* w, int iconified) {
      auto* self = static_cast<WindowSurface*>(glfwGetWindowUserPointer(w));
      self->emit({iconified ? SGSurfaceEvent::Pause : SGSurfaceEvent::Resume});
    });
    glfwSetCharCallback(m_window, [](GLFWwindow* w, unsigned int codepoint) {
      auto* self = static_cast<WindowSurface*>(glfwGetWindowUserPointer(w));
      SGSurfaceEvent e{SGSurfaceEvent::Text};
      e.text = utf8Of(codepoint);
      // A code point without a UTF-8 form yields no event at all, not an empty Text.
      if (!e.text.empty()) self->emit(e);
    });
    return makeCurrent();
  }

  bool makeCurrent() override {
    glfwMakeContextCurrent(m_window);
    return true;
  }
  void swapBuffers() override { glfwSwapBuffers(m_window); }
  void pollEvents() override {
    glfwPollEvents();
    // The close flag stays set once raised, so each later poll emits Close again.
    if (glfwWindowShouldClose(m_window)) emit({SGSurfaceEvent::Close});
  }
  bool isWindow() const override { return true; }

 private:
  GLFWwindow* m_window = nullptr;
  bool m_down = false;
  double m_x = 0, m_y = 0;  // the cursor, as the last cursor event put it
};

}  // namespace

std::unique_ptr<SGGLSurface> createWindowSurface(int width, int height, const char* title, std::string* error) {
  if (width <= 0 || height <= 0) {
    *error = "surface size must be positive";
    return nullptr;
  }
  auto s = std::make_unique<WindowSurface>(width, height);
  // On failure s goes out of scope here, and its destructor undoes whatever init had reached.
  if (!s->init(title, error)) return nullptr;
  return s;
}

}  // namespace launcher
}  // namespace stage2d
