// stage2d-run: the desktop launcher. It plays the part of the device's Java side:
// makes the GL surface, calls libgame.so's entry points in the order the Java side
// calls them, and drives frames, touches and keys (see --help).
#include <EGL/egl.h>
#include <GLES2/gl2.h>
#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/Clock.h"
#include "engine/platform/Log.h"
#include "engine/platform/SGGLSurface.h"
#include "engine/ui/UITextInput.h"
#include "host/Entries.h"
#include "launcher/ApiTables.h"
#include "launcher/Desktop.h"
#include "launcher/ExitStatus.h"
#include "launcher/InstallLayout.h"
#include "launcher/Options.h"
#include "launcher/Recorder.h"
#include "launcher/Stats.h"
#include "launcher/Watch.h"
#include "launcher/WindowSurface.h"

using namespace stage2d;
using namespace stage2d::launcher;

namespace {

bool isDirectory(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool makeDirs(const std::string& path) {
  std::string part;
  for (size_t i = 0; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == '/') {
      if (!part.empty() && !isDirectory(part) && mkdir(part.c_str(), 0775) != 0) return false;
    }
    if (i < path.size()) part += path[i];
  }
  return true;
}

std::string freshWritableDir() {
  char stamp[64];
  time_t now = time(nullptr);
  strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", localtime(&now));
  return std::string("out/writable-") + stamp + "-" + std::to_string(getpid());
}

// Natives of the Java stand-ins that call into the library. On the device the runtime
// finds them by their exported names in the library the app loaded; this JVM did not
// load it, so they are registered here. A class that is not on the class path is
// left out, as the device leaves out a platform the app does not ship.
struct JavaNative {
  const char* className;
  const char* method;
  const char* signature;
  const char* symbol;
};
const JavaNative kJavaNatives[] = {
    {"com/halvor/mobile/platform/QzInterFace", "onLoginResult", "(Ljava/lang/String;ILjava/lang/String;)V",
     "Java_com_halvor_mobile_platform_QzInterFace_onLoginResult"},
    {"com/halvor/mobile/sdk/Platform", "onResult", "(ILjava/lang/String;)V", "Java_com_halvor_mobile_sdk_Platform_onResult"},
};

bool registerJavaNatives(JNIEnv* env) {
  for (const JavaNative& n : kJavaNatives) {
    jclass cls = env->FindClass(n.className);
    if (!cls) {
      env->ExceptionClear();
      continue;
    }
    void* entry = dlsym(RTLD_DEFAULT, n.symbol);
    JNINativeMethod method{const_cast<char*>(n.method), const_cast<char*>(n.signature), entry};
    bool ok = entry && env->RegisterNatives(cls, &method, 1) == JNI_OK;
    env->DeleteLocalRef(cls);
    if (!ok) {
      env->ExceptionClear();
      fprintf(stderr, "stage2d-run: cannot register the native %s.%s\n", n.className, n.method);
      return false;
    }
  }
  return true;
}

// Starts a JVM with the project's Java classes and hands it to the library, as the
// device's runtime does when it loads the library.
bool startJvm() {
  void* lib = dlopen(STAGE2D_JVM_LIBRARY, RTLD_NOW | RTLD_GLOBAL);
  if (!lib) {
    fprintf(stderr, "stage2d-run: cannot load the JVM (%s): %s\n", STAGE2D_JVM_LIBRARY, dlerror());
    return false;
  }
  using CreateVm = jint (*)(JavaVM**, void**, void*);
  auto create = reinterpret_cast<CreateVm>(dlsym(lib, "JNI_CreateJavaVM"));
  if (!create) return false;
  std::string classPath = std::string("-Djava.class.path=") + launcher::besideExecutableList(STAGE2D_JAVA_CLASSES);
  JavaVMOption options[2];
  options[0].optionString = &classPath[0];
  options[1].optionString = const_cast<char*>("-Xrs");  // leave the process' signals to the game
  JavaVMInitArgs args;
  args.version = JNI_VERSION_1_6;
  args.nOptions = 2;
  args.options = options;
  args.ignoreUnrecognized = JNI_FALSE;
  JavaVM* vm = nullptr;
  JNIEnv* env = nullptr;
  if (create(&vm, reinterpret_cast<void**>(&env), &args) != JNI_OK) {
    fprintf(stderr, "stage2d-run: the JVM did not start\n");
    return false;
  }
  JNI_OnLoad(vm, nullptr);
  return registerJavaNatives(env);
}

// GL's limits in the current context: the largest viewport and renderbuffer.
void readGLLimits(SurfaceLimits* limits) {
  GLint viewport[2] = {0, 0}, renderbuffer = 0;
  glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
  limits->maxWidth = std::min(viewport[0], renderbuffer);
  limits->maxHeight = std::min(viewport[1], renderbuffer);
}

// The largest headless surface the driver supports: a 1x1 probe surface's EGL
// pbuffer limits and the GL limits of its context.
bool headlessLimits(SurfaceLimits* limits, std::string* error) {
  std::unique_ptr<SGGLSurface> probe = SGGLSurface::createHeadless(1, 1, error);
  if (!probe) return false;
  EGLDisplay display = eglGetCurrentDisplay();
  EGLint configId = 0, count = 0, width = 0, height = 0, pixels = 0;
  EGLConfig config;
  eglQueryContext(display, eglGetCurrentContext(), EGL_CONFIG_ID, &configId);
  const EGLint byId[] = {EGL_CONFIG_ID, configId, EGL_NONE};
  if (!eglChooseConfig(display, byId, &config, 1, &count) || count < 1 ||
      !eglGetConfigAttrib(display, config, EGL_MAX_PBUFFER_WIDTH, &width) ||
      !eglGetConfigAttrib(display, config, EGL_MAX_PBUFFER_HEIGHT, &height) ||
      !eglGetConfigAttrib(display, config, EGL_MAX_PBUFFER_PIXELS, &pixels)) {
    *error = "the EGL driver does not say how large a surface may be";
    return false;
  }
  readGLLimits(limits);
  limits->maxWidth = std::min(limits->maxWidth, static_cast<int>(width));
  limits->maxHeight = std::min(limits->maxHeight, static_cast<int>(height));
  limits->maxPixels = pixels;
  return true;
}

void deliver(const InputEvent& e) {
  switch (e.kind) {
    case InputEvent::Touch: stage2d_touch(e.touchKind, e.id, e.x, e.y); break;
    case InputEvent::Key: stage2d_key_down(e.keyCode); break;
    case InputEvent::Accel: stage2d_accelerometer(e.x, e.y, e.z, Clock::seconds()); break;
    case InputEvent::Pause: stage2d_pause(); break;
    case InputEvent::Resume: stage2d_resume(); break;
    case InputEvent::Text: extension::UITextInput::insertText(e.text.c_str()); break;
    case InputEvent::Backspace: extension::UITextInput::deleteBackward(); break;
  }
}

// What a window's input does: the event the device would get, which is also the
// recorded line. False for input the game does not get (the menu key while a text
// field has the keyboard: the typed "m" comes as text).
bool fromWindow(const SGSurfaceEvent& e, InputEvent* in) {
  switch (e.kind) {
    case SGSurfaceEvent::TouchDown:
    case SGSurfaceEvent::TouchMove:
    case SGSurfaceEvent::TouchUp:
      in->kind = InputEvent::Touch;
      in->touchKind = e.kind == SGSurfaceEvent::TouchDown ? STAGE2D_TOUCH_DOWN
                      : e.kind == SGSurfaceEvent::TouchMove ? STAGE2D_TOUCH_MOVE
                                                            : STAGE2D_TOUCH_UP;
      in->id = e.id;
      in->x = e.x;
      in->y = e.y;
      return true;
    case SGSurfaceEvent::KeyBack: in->kind = InputEvent::Key; in->keyCode = STAGE2D_KEY_BACK; return true;
    case SGSurfaceEvent::KeyMenu:
      in->kind = InputEvent::Key;
      in->keyCode = STAGE2D_KEY_MENU;
      return !extension::UITextInput::current();
    // Backspace deletes in the text field that has the keyboard; else it is the back key.
    case SGSurfaceEvent::Backspace:
      in->kind = extension::UITextInput::current() ? InputEvent::Backspace : InputEvent::Key;
      in->keyCode = STAGE2D_KEY_BACK;
      return true;
    case SGSurfaceEvent::Text: in->kind = InputEvent::Text; in->text = e.text; return true;
    case SGSurfaceEvent::Pause: in->kind = InputEvent::Pause; return true;
    case SGSurfaceEvent::Resume: in->kind = InputEvent::Resume; return true;
    case SGSurfaceEvent::Close: return false;
  }
  return false;
}

std::string absolutePath(const std::string& path) {
  char resolved[PATH_MAX];
  return realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

// The exit status of a run that got through its frames.
int endStatus(const Options& opt) {
  switch (stage2d_game_status()) {
    case STAGE2D_GAME_IMPORT_FAILED:
      log::printLevel(LogLevel::Error, log::kEngineTag,
                      "stage2d-run: the module game cannot be imported (the error is above): exit status %d",
                      kExitNoGameModule);
      return kExitNoGameModule;
    case STAGE2D_GAME_MAIN_FAILED:
      log::printLevel(LogLevel::Error, log::kEngineTag,
                      "stage2d-run: the module game has no callable __GameMain__, or it raised: exit status %d",
                      kExitGameMainFailed);
      return kExitGameMainFailed;
    default: break;
  }
  const long errors = stage2d_script_error_count();
  if (opt.strict && errors > 0) {
    log::printLevel(LogLevel::Error, log::kEngineTag, "stage2d-run: --strict: %ld script error%s reported: exit status %d",
                    errors, errors == 1 ? "" : "s", kExitScriptErrors);
    return kExitScriptErrors;
  }
  return kExitOk;
}

std::string frameFile(const std::string& dir, long frame) {
  char name[32];
  snprintf(name, sizeof name, "/frame_%05ld.png", frame);
  return dir + name;
}

}  // namespace

int main(int argc, char** argv) {
  Options opt;
  std::string error;
  if (!parseOptions(argc, argv, launcher::besideExecutable(STAGE2D_DEFAULT_ASSETS), &opt, &error)) {
    fprintf(stderr, "stage2d-run: %s\n%s", error.c_str(), usageText());
    return kExitUsage;
  }
  if (opt.help) {
    fputs(usageText(), stdout);
    return kExitOk;
  }
  if (!isDirectory(opt.assets)) {
    fprintf(stderr, "stage2d-run: the assets folder %s does not exist (give one with --assets DIR)\n",
            opt.assets.c_str());
    return kExitUsage;
  }
  if (!opt.scripts.empty() && !isDirectory(opt.scripts)) {
    fprintf(stderr, "stage2d-run: the scripts folder %s does not exist\n", opt.scripts.c_str());
    return kExitUsage;
  }
  std::vector<InputEvent> events;
  if (!opt.inputFile.empty() && !readInputFile(opt.inputFile, &events, &error)) {
    fprintf(stderr, "stage2d-run: %s\n", error.c_str());
    return kExitUsage;
  }
  if (opt.writable.empty()) opt.writable = freshWritableDir();
  if (!makeDirs(opt.writable)) {
    fprintf(stderr, "stage2d-run: cannot create the writable folder %s\n", opt.writable.c_str());
    return kExitUsage;
  }
  if (opt.screenshotEvery > 0 && !makeDirs(opt.screenshotDir)) {
    fprintf(stderr, "stage2d-run: cannot create the screenshot folder %s\n", opt.screenshotDir.c_str());
    return kExitUsage;
  }
  const bool logOpen = opt.logLevel > 0 ? filterLog(opt.logLevel, opt.logFile)
                                        : opt.logFile.empty() || log::openFile(opt.logFile);
  if (!logOpen) {
    fprintf(stderr, "stage2d-run: cannot write the log file %s\n", opt.logFile.c_str());
    return kExitUsage;
  }
  FolderWatch watch;
  if (opt.watch && !watch.start(opt.scripts, &error)) {
    fprintf(stderr, "stage2d-run: %s\n", error.c_str());
    return kExitFailure;
  }
  Recorder recorder;
  if (!opt.recordFile.empty() && !recorder.open(opt.recordFile, opt, &error)) {
    fprintf(stderr, "stage2d-run: %s\n", error.c_str());
    return kExitUsage;
  }
  FrameStats stats;
  if ((opt.stats || !opt.statsFile.empty()) && !stats.start(opt.statsFile, opt.stats, &error)) {
    fprintf(stderr, "stage2d-run: %s\n", error.c_str());
    return kExitUsage;
  }

  // Beyond the driver's limits its drawing does not fail cleanly: it crashes. A
  // headless size is checked before its surface is made, a window's against the GL
  // limits of its own context, before its first frame.
  SurfaceLimits limits;
  if (!opt.window && !headlessLimits(&limits, &error)) {
    fprintf(stderr, "stage2d-run: no GL surface: %s\n", error.c_str());
    return kExitFailure;
  }
  if (!opt.window && !checkSurfaceSize(opt.width, opt.height, limits, &error)) {
    fprintf(stderr, "stage2d-run: %s\n", error.c_str());
    return kExitUsage;
  }
  std::unique_ptr<SGGLSurface> surface = opt.window ? createWindowSurface(opt.width, opt.height, "stage2d", &error)
                                                    : SGGLSurface::createHeadless(opt.width, opt.height, &error);
  if (!surface) {
    fprintf(stderr, "stage2d-run: no GL surface: %s\n", error.c_str());
    return kExitFailure;
  }
  if (opt.window) readGLLimits(&limits);
  if (opt.window && !checkSurfaceSize(opt.width, opt.height, limits, &error)) {
    fprintf(stderr, "stage2d-run: %s\n", error.c_str());
    return kExitUsage;
  }
  bool closed = false;
  long frame = 0;
  // Window input is delivered as it comes, after frame `frame` was drawn: before
  // frame + 1, where an input file puts it.
  surface->setEventHandler([&](const SGSurfaceEvent& e) {
    if (e.kind == SGSurfaceEvent::Close) closed = true;
    InputEvent in;
    in.frame = frame + 1;
    if (!fromWindow(e, &in)) return;
    if (in.kind == InputEvent::Backspace && !extension::UITextInput::deleteBackward()) {
      in.kind = InputEvent::Key;
      deliver(in);
    } else if (in.kind != InputEvent::Backspace) {
      deliver(in);
    }
    recorder.add(in);
  });

  if (opt.fixedDt > 0) Clock::setManual(true);
  if (opt.jvm && !startJvm()) return kExitFailure;

  std::string writable = opt.writable;
  if (writable.back() != '/') writable += '/';
  checkWritableArchives(opt.assets, writable, !opt.scripts.empty(), opt.freshWritable);
  stage2d_set_paths(opt.assets.c_str(), writable.c_str());
  if (!opt.scripts.empty()) stage2d_set_script_folder(absolutePath(opt.scripts).c_str());
  addApiTablesModule();
  const bool builtinLogos = supplyBuiltinLogos(opt.assets, launcher::besideExecutable(STAGE2D_BUILTIN_LOGOS));
  stage2d_native_init(opt.width, opt.height);
  if (builtinLogos) endBuiltinLogos();

  // A window runs at the display's pace; --fixed-dt only sets the game's time step.
  const bool paced = opt.fixedDt <= 0 || opt.window;
  const auto interval = std::chrono::duration<double>(1.0 / 60.0);
  auto next = std::chrono::steady_clock::now();
  size_t nextEvent = 0;
  bool waitingForChange = false;
  for (; opt.frames < 0 || frame < opt.frames; ++frame) {
    while (nextEvent < events.size() && events[nextEvent].frame <= frame) deliver(events[nextEvent++]);
    if (opt.fixedDt > 0) Clock::advance(opt.fixedDt);
    if (paced) {
      next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(interval);
      std::this_thread::sleep_until(next);
    }
    stats.beginFrame();
    stage2d_render();
    stats.drawOverlay(opt.width, opt.height);
    surface->swapBuffers();
    stats.endFrame(frame);
    if (opt.screenshotEvery > 0 && (frame + 1) % opt.screenshotEvery == 0)
      surface->savePNG(frameFile(opt.screenshotDir, frame + 1));
    surface->pollEvents();
    if (closed) break;
    const int status = stage2d_game_status();
    if (status == STAGE2D_GAME_IMPORT_FAILED || status == STAGE2D_GAME_MAIN_FAILED) {
      if (!opt.watch) {
        ++frame;
        break;
      }
      if (!waitingForChange) log::print(log::kEngineTag, "stage2d-run: the game did not start: waiting for a change");
      waitingForChange = true;
    }
    if (opt.watch) {
      const std::string changed = watch.changed();
      if (!changed.empty()) {
        log::print(log::kEngineTag, "stage2d-run: %s changed: restarting", changed.c_str());
        execv("/proc/self/exe", argv);
        log::printLevel(LogLevel::Error, log::kEngineTag, "stage2d-run: cannot restart: %s", strerror(errno));
      }
    }
  }
  recorder.finish(frame);
  stats.finish();
  if (!opt.screenshot.empty() && !surface->savePNG(opt.screenshot)) return kExitFailure;
  log::print(log::kEngineTag, "stage2d-run: %ld frames", frame);
  // Leave as the process leaves on the device: a normal exit, so the library's
  // clean-up (the script host's finalisation among it) runs.
  return endStatus(opt);
}
