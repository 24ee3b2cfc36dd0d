#include "launcher/Options.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "host/Entries.h"

namespace stage2d {
namespace launcher {

const char* usageText() {
  return "usage: stage2d-run [options]\n"
         "Runs a game the way the device runs it: loads libgame.so, makes the GL surface and calls\n"
         "the entry points the Java side calls.\n"
         "  --assets DIR            the app package's assets (default: the demo's)\n"
         "  --writable DIR          the writable directory (default: a fresh folder under out/)\n"
         "  --size WxH              surface size in pixels (default 960x640)\n"
         "  --frames N              run N frames, then leave as the process leaves on the device\n"
         "  --fixed-dt SECONDS      fixed frame step (default: real time)\n"
         "  --screenshot FILE       write a PNG of the last frame\n"
         "  --screenshot-every K DIR  write DIR/frame_NNNNN.png after every K-th frame\n"
         "  --input FILE            replay input, one event a line, F the frame number (from 0)\n"
         "                          before which the event is delivered:\n"
         "                            F touch down|move|up|cancel ID X Y   (pixels, origin top left)\n"
         "                            F key back|menu\n"
         "                            F accel X Y Z\n"
         "                            F pause\n"
         "                            F resume\n"
         "  --log FILE              every log line goes to FILE too\n"
         "  --window                show a window (GLFW) instead of the headless surface\n"
         "  --jvm                   start a JVM with the project's Java classes, so the Java bridge\n"
         "                          reaches the platform classes\n"
         "  --help                  this text\n";
}

namespace {

bool needValue(int i, int argc, const std::string& flag, std::string* error) {
  if (i + 1 < argc) return true;
  *error = flag + " needs a value";
  return false;
}

bool parseLong(const std::string& s, long* out) {
  char* end = nullptr;
  long v = strtol(s.c_str(), &end, 10);
  if (s.empty() || *end) return false;
  *out = v;
  return true;
}

bool parseDouble(const std::string& s, double* out) {
  char* end = nullptr;
  double v = strtod(s.c_str(), &end);
  if (s.empty() || *end) return false;
  *out = v;
  return true;
}

}  // namespace

bool parseOptions(int argc, char** argv, const std::string& defaultAssets, Options* o, std::string* error) {
  o->assets = defaultAssets;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      o->help = true;
    } else if (a == "--assets") {
      if (!needValue(i, argc, a, error)) return false;
      o->assets = argv[++i];
    } else if (a == "--writable") {
      if (!needValue(i, argc, a, error)) return false;
      o->writable = argv[++i];
    } else if (a == "--size") {
      if (!needValue(i, argc, a, error)) return false;
      char tail = 0;
      if (sscanf(argv[++i], "%dx%d%c", &o->width, &o->height, &tail) != 2 || o->width <= 0 || o->height <= 0) {
        *error = std::string("--size wants WxH with positive numbers, not ") + argv[i];
        return false;
      }
    } else if (a == "--frames") {
      if (!needValue(i, argc, a, error)) return false;
      if (!parseLong(argv[++i], &o->frames) || o->frames < 0) {
        *error = std::string("--frames wants a number of frames, not ") + argv[i];
        return false;
      }
    } else if (a == "--fixed-dt") {
      if (!needValue(i, argc, a, error)) return false;
      if (!parseDouble(argv[++i], &o->fixedDt) || o->fixedDt <= 0) {
        *error = std::string("--fixed-dt wants a positive number of seconds, not ") + argv[i];
        return false;
      }
    } else if (a == "--screenshot") {
      if (!needValue(i, argc, a, error)) return false;
      o->screenshot = argv[++i];
    } else if (a == "--screenshot-every") {
      long k = 0;
      if (i + 2 >= argc || !parseLong(argv[i + 1], &k) || k <= 0) {
        *error = "--screenshot-every wants K (a positive number) and DIR";
        return false;
      }
      o->screenshotEvery = static_cast<int>(k);
      o->screenshotDir = argv[i + 2];
      i += 2;
    } else if (a == "--input") {
      if (!needValue(i, argc, a, error)) return false;
      o->inputFile = argv[++i];
    } else if (a == "--log") {
      if (!needValue(i, argc, a, error)) return false;
      o->logFile = argv[++i];
    } else if (a == "--window") {
      o->window = true;
    } else if (a == "--jvm") {
      o->jvm = true;
    } else {
      *error = "unknown option " + a;
      return false;
    }
  }
  return true;
}

bool readInputFile(const std::string& path, std::vector<InputEvent>* events, std::string* error) {
  std::ifstream in(path);
  if (!in) {
    *error = "cannot read the input file " + path;
    return false;
  }
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    size_t hash = line.find('#');
    if (hash != std::string::npos) line.erase(hash);
    std::istringstream ss(line);
    InputEvent e;
    std::string what;
    if (!(ss >> e.frame)) {
      if (line.find_first_not_of(" \t\r") == std::string::npos) continue;  // blank line
      *error = path + ":" + std::to_string(lineNo) + ": a line starts with its frame number";
      return false;
    }
    bool ok = static_cast<bool>(ss >> what) && e.frame >= 0;
    if (ok && what == "touch") {
      std::string phase;
      e.kind = InputEvent::Touch;
      ok = static_cast<bool>(ss >> phase >> e.id >> e.x >> e.y);
      if (phase == "down") e.touchKind = STAGE2D_TOUCH_DOWN;
      else if (phase == "move") e.touchKind = STAGE2D_TOUCH_MOVE;
      else if (phase == "up") e.touchKind = STAGE2D_TOUCH_UP;
      else if (phase == "cancel") e.touchKind = STAGE2D_TOUCH_CANCEL;
      else ok = false;
    } else if (ok && what == "key") {
      std::string key;
      e.kind = InputEvent::Key;
      ok = static_cast<bool>(ss >> key);
      if (key == "back") e.keyCode = STAGE2D_KEY_BACK;
      else if (key == "menu") e.keyCode = STAGE2D_KEY_MENU;
      else ok = false;
    } else if (ok && what == "accel") {
      e.kind = InputEvent::Accel;
      ok = static_cast<bool>(ss >> e.x >> e.y >> e.z);
    } else if (ok && what == "pause") {
      e.kind = InputEvent::Pause;
    } else if (ok && what == "resume") {
      e.kind = InputEvent::Resume;
    } else {
      ok = false;
    }
    std::string rest;
    if (!ok || (ss >> rest)) {
      *error = path + ":" + std::to_string(lineNo) + ": cannot read \"" + line + "\"";
      return false;
    }
    events->push_back(e);
  }
  return true;
}

}  // namespace launcher
}  // namespace stage2d
