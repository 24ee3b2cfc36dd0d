// The application behind the entry points. Until the script host drives the game,
// it shows a fixed test scene: a dark background with an orange block in the
// middle third, so that the whole path (entries, frames, read-back) can be checked.
#include "host/App.h"

#include <GLES2/gl2.h>

#include <string>

#include "engine/platform/Log.h"

namespace stage2d {
namespace host {
namespace {

struct AppState {
  bool started = false;
  bool paused = false;
  int width = 0, height = 0;
  long frames = 0;
  std::string assets, writable;
};

AppState& app() {
  static AppState s;
  return s;
}

void drawTestScene(int w, int h) {
  glViewport(0, 0, w, h);
  glDisable(GL_SCISSOR_TEST);
  glClearColor(30 / 255.f, 40 / 255.f, 60 / 255.f, 1.f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  glEnable(GL_SCISSOR_TEST);
  glScissor(w / 3, h / 3, w / 3, h / 3);
  glClearColor(1.f, 140 / 255.f, 0.f, 1.f);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
}

}  // namespace

void appSetPaths(const char* assetsDir, const char* writableDir) {
  app().assets = assetsDir ? assetsDir : "";
  app().writable = writableDir ? writableDir : "";
}

void appInit(int width, int height) {
  AppState& s = app();
  if (s.started) return;  // a second surface for a running process changes nothing
  s.started = true;
  s.width = width;
  s.height = height;
  log::print(log::kEngineTag, "surface %dx%d, GL renderer %s", width, height,
             reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
}

void appFrame() {
  AppState& s = app();
  if (!s.started || s.paused) return;
  drawTestScene(s.width, s.height);
  ++s.frames;
}

void appTouch(int kind, int id, float x, float y) {
  log::print(log::kEngineTag, "touch %d id %d at %.1f,%.1f", kind, id, x, y);
}

bool appKey(int keyCode) {
  log::print(log::kEngineTag, "key %d", keyCode);
  return false;
}

void appAccelerometer(float x, float y, float z, double) {
  log::print(log::kEngineTag, "acceleration %.3f %.3f %.3f", x, y, z);
}

void appPause() { app().paused = true; }
void appResume() { app().paused = false; }

}  // namespace host
}  // namespace stage2d
