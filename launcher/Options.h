// The command line of stage2d-run.
#pragma once

#include <string>
#include <vector>

namespace stage2d {
namespace launcher {

struct InputEvent {
  long frame = 0;
  enum Kind { Touch, Key, Accel, Pause, Resume, Text, Backspace } kind = Touch;
  int touchKind = 0;  // Stage2dTouchKind
  int id = 0;
  float x = 0, y = 0, z = 0;
  int keyCode = 0;
  std::string text;   // Text: typed into the text field that has the keyboard
};

struct Options {
  std::string assets;               // the app package's assets
  std::string writable;             // the writable directory ("" = a fresh folder under out/)
  int width = 960, height = 640;
  long frames = -1;                 // -1: until the window closes (or for ever, headless)
  double fixedDt = 0;               // 0: real time
  std::string screenshot;
  int screenshotEvery = 0;
  std::string screenshotDir;
  std::string inputFile;
  std::string logFile;
  bool window = false;
  bool jvm = false;
  bool help = false;
};

// The largest surface the GL driver makes and draws on whole (maxPixels 0: no
// limit of its own).
struct SurfaceLimits {
  int maxWidth = 0, maxHeight = 0;
  long long maxPixels = 0;
};

// Parses argv; false with *error set for a bad command line.
bool parseOptions(int argc, char** argv, const std::string& defaultAssets, Options* out, std::string* error);
// Reads an input script; false with *error naming the line that does not parse.
bool readInputFile(const std::string& path, std::vector<InputEvent>* events, std::string* error);
// False with *error naming the limit when a width x height surface goes beyond it.
bool checkSurfaceSize(int width, int height, const SurfaceLimits& limits, std::string* error);
// Text from outside quoted for an error line: cut to a few dozen characters, and
// quotes, backslashes and bytes that are not printable ASCII escaped.
std::string quoteForMessage(const std::string& text);
const char* usageText();

}  // namespace launcher
}  // namespace stage2d
