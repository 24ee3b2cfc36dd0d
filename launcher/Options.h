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
  std::string scripts;              // a folder of loose .py files instead of game.ppk
  bool watch = false;               // restart when a file under `scripts` changes
  bool freshWritable = false;       // copy the assets' archives into the writable folder again
  bool strict = false;              // a reported script error makes the exit status non-zero
  int logLevel = 0;                 // LogLevel: the lowest level shown
  std::string recordFile;           // the window session's input, written as an input file
  bool stats = false;               // draw the frame statistics over the game
  std::string statsFile;            // one CSV row of frame statistics a frame
};

// The largest surface the GL driver makes and draws on whole (maxPixels 0: no
// limit of its own).
struct SurfaceLimits {
  int maxWidth = 0, maxHeight = 0;
  long long maxPixels = 0;
};

// Parses argv; false with *error set for a bad command line.
bool parseOptions(int argc, char** argv, const std::string& defaultAssets, Options* out, std::string* error);
// Reads an input script, its events sorted by frame (lines of one frame keep their
// order); false with *error naming the line that does not parse.
bool readInputFile(const std::string& path, std::vector<InputEvent>* events, std::string* error);
// The input line that readInputFile reads back as `e` (its frame included), without
// a line end; "" for an event no line can hold (text that is blank or holds a '#'
// or a line end).
std::string inputLine(const InputEvent& e);
// False with *error naming the limit when a width x height surface goes beyond it.
bool checkSurfaceSize(int width, int height, const SurfaceLimits& limits, std::string* error);
// Text from outside quoted for an error line: cut to a few dozen characters, and
// quotes, backslashes and bytes that are not printable ASCII escaped.
std::string quoteForMessage(const std::string& text);
const char* usageText();

}  // namespace launcher
}  // namespace stage2d
