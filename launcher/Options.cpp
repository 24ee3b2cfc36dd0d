/*
 * Turns the command line into an Options and an input script into a list of InputEvent sorted by
 * frame, and writes events back as script lines. parseOptions walks argv once, stops at the first
 * bad argument and checks combinations of options at the end. readInputFile strips the comment
 * from each line and passes the rest to readInputLine, which picks a reader from kEventKinds by
 * the line's word. inputLine goes the other way and shares the name tables with the readers, so
 * both directions use the same words. Failures return false with a message in *error.
 */
#include "launcher/Options.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "host/Entries.h"

namespace stage2d {
namespace launcher {

// The text repeats values kept elsewhere: the default size in Options, kMaxFixedDt and the numbers
// of ExitStatus. Nothing ties them together, so change both places at once.
const char* usageText() {
  return "usage: stage2d-run [options]\n"
         "Runs a game the way the device runs it: loads libgame.so, makes the GL surface and calls\n"
         "the entry points the Java side calls.\n"
         "  --assets DIR            the app package's assets (default: the demo's)\n"
         "  --writable DIR          the writable directory (default: a fresh folder under out/)\n"
         "  --size WxH              surface size in pixels (default 960x640; at most what the GL\n"
         "                          driver can make and draw on)\n"
         "  --frames N              run N frames, then leave as the process leaves on the device\n"
         "  --fixed-dt SECONDS      fixed frame step, above 0 and up to 3600 (default: real time)\n"
         "  --screenshot FILE       write a PNG of the last frame\n"
         "  --screenshot-every K DIR  write DIR/frame_NNNNN.png after every K-th frame\n"
         "  --input FILE            replay input, one event a line, F the frame number (from 0)\n"
         "                          before which the event is delivered:\n"
         "                            F touch down|move|up|cancel ID X Y   (pixels, origin top left)\n"
         "                            F key back|menu|backspace\n"
         "                            F text WORDS   (typed into the text field that has the keyboard)\n"
         "                            F accel X Y Z\n"
         "                            F pause\n"
         "                            F resume\n"
         "                          Frames count from the start of the run, the logo's 1.5 s (90\n"
         "                          frames at 60 per second) included; lines may come in any order.\n"
         "  --log FILE              every log line goes to FILE too\n"
         "  --log-level LEVEL       show only lines of LEVEL and above: debug, info, warn, error\n"
         "                          (default debug; the scripts' stderr counts as error)\n"
         "  --window                show a window (GLFW) instead of the headless surface, at the\n"
         "                          display's pace (--fixed-dt sets only the game's step); the mouse\n"
         "                          is a touch, Escape the back key, M the menu key, hiding the\n"
         "                          window pauses the game\n"
         "  --record FILE           with --window: write the session's mouse, keys and pauses to\n"
         "                          FILE as an --input file that replays it frame for frame\n"
         "  --scripts DIR           read the game's modules from DIR, a folder of .py files, instead\n"
         "                          of bin/game.ppk (desktop only)\n"
         "  --watch                 with --scripts: restart the game when a file under DIR changes\n"
         "  --fresh-writable        copy the assets' archives into the writable folder again (an\n"
         "                          archive already there is kept otherwise, as on the device)\n"
         "  --strict                exit with 5 if any script error was reported during the run\n"
         "  --stats                 draw frame statistics over the game: frames per second, the last\n"
         "                          120 frame times, draw calls, nodes, time in Python callbacks\n"
         "  --stats-file FILE       write one CSV row of frame statistics a frame to FILE\n"
         "  --jvm                   start a JVM with the project's Java classes, so the Java bridge\n"
         "                          reaches the platform classes\n"
         "  --help                  this text\n"
         "Exit status: 0 a normal run; 1 no GL surface, JVM or screenshot; 2 a bad command line or\n"
         "missing folder; 3 the module game cannot be imported; 4 game has no __GameMain__ or it\n"
         "raised; 5 (--strict) script errors were reported.\n";
}

namespace {

// Longer frame steps are not frames: the engine's float time loses them (1e308
// becomes infinite) and a step of hours is no step a game is written for.
const double kMaxFixedDt = 3600;

// Checks only that another argument exists, which makes the caller's following argv[++i] valid;
// what the argument looks like is not examined.
bool needValue(int i, int argc, const std::string& flag, std::string* error) {
  if (i + 1 < argc) return true;
  *error = flag + " needs a value";
  return false;
}

// A whole string of decimal digits (an optional '-' first) that fits a long.
enum class Number { Ok, NotANumber, TooLarge };
// The digits are checked first because strtol alone would accept leading blanks, a plus sign and
// trailing text: "12ab" would read as 12. An empty string and a lone "-" are NotANumber too. *out
// is written only for Ok.
Number parseLong(const std::string& s, long* out) {
  size_t digits = s.size() > 0 && s[0] == '-' ? 1 : 0;
  if (digits == s.size() || s.find_first_not_of("0123456789", digits) != std::string::npos) return Number::NotANumber;
  // strtol sets errno on overflow but never clears it, so an old ERANGE would otherwise make a
  // good number look too large.
  errno = 0;
  long v = strtol(s.c_str(), nullptr, 10);
  if (errno == ERANGE) return Number::TooLarge;
  *out = v;
  return Number::Ok;
}

// strtod also takes "nan", "inf" and overflowing text such as "1e999", so a caller that needs a
// finite value must check the range itself.
bool parseDouble(const std::string& s, double* out) {
  char* end = nullptr;
  double v = strtod(s.c_str(), &end);
  // For an empty string strtod stops at the terminating zero, just as after a complete number,
  // hence the separate test.
  if (s.empty() || *end) return false;
  *out = v;
  return true;
}

// "WxH" with two positive numbers that fit an int.
bool parseSize(const std::string& s, int* width, int* height, std::string* error) {
  // The split is at the first 'x': "960x640" gives 960 and 640, while "1x2x3" leaves "2x3" as the
  // height, which is not a number.
  size_t x = s.find('x');
  long w = 0, h = 0;
  Number nw = x == std::string::npos ? Number::NotANumber : parseLong(s.substr(0, x), &w);
  Number nh = x == std::string::npos ? Number::NotANumber : parseLong(s.substr(x + 1), &h);
  // The sign is looked at only for Ok, since w and h keep their initial 0 otherwise. A number that
  // overflows goes on to the next test, which has its own message.
  if (nw == Number::NotANumber || nh == Number::NotANumber || (nw == Number::Ok && w <= 0) ||
      (nh == Number::Ok && h <= 0)) {
    *error = "--size wants WxH with positive numbers, not " + quoteForMessage(s);
    return false;
  }
  // A long can hold more than an int, so the casts below need this limit.
  if (nw == Number::TooLarge || nh == Number::TooLarge || w > INT_MAX || h > INT_MAX) {
    *error = "--size " + quoteForMessage(s) + " is too large for a surface";
    return false;
  }
  *width = static_cast<int>(w);
  *height = static_cast<int>(h);
  return true;
}

// The index in names becomes the level that filterLog compares with, so the order must match
// LogLevel: "warn" gives 2.
bool parseLogLevel(const std::string& s, int* level) {
  const char* const names[] = {"debug", "info", "warn", "error"};
  for (int i = 0; i < 4; ++i)
    if (s == names[i]) {
      *level = i;
      return true;
    }
  return false;
}

}  // namespace

std::string quoteForMessage(const std::string& text) {
  const size_t kShown = 60;
  std::string out = "\"";
  // The limit counts bytes of the input, not characters of the output, where one byte can take up
  // to four. A text of 61 bytes shows its first 60 and ends in "(61 bytes)".
  for (size_t i = 0; i < text.size() && i < kShown; ++i) {
    // As a plain char, a byte above 0x7f could be negative and print as a long run of f digits;
    // unsigned, 0xc3 prints as \xc3.
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c >= 0x20 && c < 0x7f) {
      out += static_cast<char>(c);
    } else {
      char hex[8];
      snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    }
  }
  if (text.size() > kShown) out += "...\" (" + std::to_string(text.size()) + " bytes)";
  else out += "\"";
  return out;
}

bool checkSurfaceSize(int width, int height, const SurfaceLimits& limits, std::string* error) {
  // The product is taken in long long because two valid ints can overflow an int: 46341 x 46341 is
  // 2147488281, above 2147483647. A maxPixels of 0 turns this part of the test off.
  bool fits = width <= limits.maxWidth && height <= limits.maxHeight &&
              (limits.maxPixels <= 0 || static_cast<long long>(width) * height <= limits.maxPixels);
  if (fits) return true;
  *error = "--size " + std::to_string(width) + "x" + std::to_string(height) +
           " is larger than the GL driver's surfaces (at most " + std::to_string(limits.maxWidth) + "x" +
           std::to_string(limits.maxHeight);
  if (limits.maxPixels > 0) *error += ", " + std::to_string(limits.maxPixels) + " pixels";
  *error += ")";
  return false;
}

// Expects a freshly made Options, as only the assets are given a default here and every other
// field keeps its value unless its option appears. A repeated option overwrites the earlier value.
// On failure *o holds whatever was read before the bad argument.
bool parseOptions(int argc, char** argv, const std::string& defaultAssets, Options* o, std::string* error) {
  o->assets = defaultAssets;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      // The scan goes on after --help, so a bad argument later in the line still makes the call
      // fail.
      o->help = true;
    } else if (a == "--assets") {
      if (!needValue(i, argc, a, error)) return false;
      o->assets = argv[++i];
    } else if (a == "--writable") {
      if (!needValue(i, argc, a, error)) return false;
      o->writable = argv[++i];
    } else if (a == "--size") {
      if (!needValue(i, argc, a, error) || !parseSize(argv[++i], &o->width, &o->height, error)) return false;
    } else if (a == "--frames") {
      if (!needValue(i, argc, a, error)) return false;
      Number n = parseLong(argv[++i], &o->frames);
      // A negative count is refused, so the -1 that means no limit comes only from the default; 0
      // is accepted. On a parse failure frames is untouched and the first test alone decides.
      if (n != Number::Ok || o->frames < 0) {
        *error = n == Number::TooLarge ? "--frames " + quoteForMessage(argv[i]) + " is too large"
                                       : "--frames wants a number of frames, not " + quoteForMessage(argv[i]);
        return false;
      }
    } else if (a == "--fixed-dt") {
      if (!needValue(i, argc, a, error)) return false;
      // Written so that NaN fails it too.
      if (!parseDouble(argv[++i], &o->fixedDt) || !(o->fixedDt > 0 && o->fixedDt <= kMaxFixedDt)) {
        *error = "--fixed-dt wants a positive number of seconds up to " + std::to_string(int(kMaxFixedDt)) +
                 ", not " + quoteForMessage(argv[i]);
        return false;
      }
    } else if (a == "--screenshot") {
      if (!needValue(i, argc, a, error)) return false;
      o->screenshot = argv[++i];
    } else if (a == "--screenshot-every") {
      long k = 0;
      // Both K and DIR must be present before argv[i + 1] is read. The index moves past them only
      // at the end of the branch, by 2.
      if (i + 2 >= argc || parseLong(argv[i + 1], &k) != Number::Ok || k <= 0 || k > INT_MAX) {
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
    } else if (a == "--scripts") {
      if (!needValue(i, argc, a, error)) return false;
      o->scripts = argv[++i];
    } else if (a == "--watch") {
      o->watch = true;
    } else if (a == "--fresh-writable") {
      o->freshWritable = true;
    } else if (a == "--strict") {
      o->strict = true;
    } else if (a == "--record") {
      if (!needValue(i, argc, a, error)) return false;
      o->recordFile = argv[++i];
    } else if (a == "--stats") {
      o->stats = true;
    } else if (a == "--stats-file") {
      if (!needValue(i, argc, a, error)) return false;
      o->statsFile = argv[++i];
    } else if (a == "--log-level") {
      if (!needValue(i, argc, a, error)) return false;
      if (!parseLogLevel(argv[++i], &o->logLevel)) {
        *error = "--log-level wants debug, info, warn or error, not " + quoteForMessage(argv[i]);
        return false;
      }
    } else {
      *error = "unknown option " + quoteForMessage(a);
      return false;
    }
  }
  // Combinations are checked after the loop so that the order of options does not matter: --watch
  // may come before --scripts.
  if (o->watch && o->scripts.empty()) {
    *error = "--watch needs --scripts DIR (the folder it watches)";
    return false;
  }
  if (!o->recordFile.empty() && !o->window) {
    *error = "--record needs --window (it records a window session)";
    return false;
  }
  return true;
}

// ---------------------------------------------------------------- input lines
// A line is "F WORD ARGS...": the frame number, a word naming the kind of event and
// what that kind reads. A new kind is a reader and a row in kEventKinds.
namespace {

// One row of a table that maps a script word to its constant. A row with a null name ends the
// table; lookUp and nameOf run until they meet it, so it must stay last.
struct Named {
  const char* name;
  int value;
};

// On a miss *value is left alone and false is returned.
bool lookUp(const Named* table, const std::string& name, int* value) {
  for (; table->name; ++table)
    if (name == table->name) {
      *value = table->value;
      return true;
    }
  return false;
}

const Named kTouchPhases[] = {{"down", STAGE2D_TOUCH_DOWN}, {"move", STAGE2D_TOUCH_MOVE},
                              {"up", STAGE2D_TOUCH_UP},     {"cancel", STAGE2D_TOUCH_CANCEL},
                              {nullptr, 0}};
const Named kKeys[] = {{"back", STAGE2D_KEY_BACK}, {"menu", STAGE2D_KEY_MENU}, {nullptr, 0}};

bool readTouch(std::istringstream& ss, InputEvent* e) {
  std::string phase;
  e->kind = InputEvent::Touch;
  // The first field that cannot be read stops the rest of the chain, and the phase is looked up
  // only once all the numbers are in.
  return ss >> phase >> e->id >> e->x >> e->y && lookUp(kTouchPhases, phase, &e->touchKind);
}

bool readKey(std::istringstream& ss, InputEvent* e) {
  std::string key;
  e->kind = InputEvent::Key;
  if (!(ss >> key)) return false;
  // Backspace is an event kind of its own without a key code, so it is handled here instead of by
  // a row in kKeys.
  if (key != "backspace") return lookUp(kKeys, key, &e->keyCode);
  e->kind = InputEvent::Backspace;
  return true;
}

// The rest of the line, without the blanks around it; at least one character.
bool readText(std::istringstream& ss, InputEvent* e) {
  e->kind = InputEvent::Text;
  std::getline(ss, e->text);
  // The blank after the word "text" is still in the stream and is trimmed here, as is the carriage
  // return of a file with CRLF line ends.
  const size_t first = e->text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return false;
  // For " hi there\r" the first kept character is at 1 and the last at 8, so 8 characters remain:
  // "hi there".
  e->text = e->text.substr(first, e->text.find_last_not_of(" \t\r") - first + 1);
  return true;
}

bool readAccel(std::istringstream& ss, InputEvent* e) {
  e->kind = InputEvent::Accel;
  return static_cast<bool>(ss >> e->x >> e->y >> e->z);
}

bool readPause(std::istringstream&, InputEvent* e) {
  e->kind = InputEvent::Pause;
  return true;
}

bool readResume(std::istringstream&, InputEvent* e) {
  e->kind = InputEvent::Resume;
  return true;
}

// Ties the word of a line to its reader. A new kind also needs a case in inputLine, or its events
// are written as an empty string.
struct EventKind {
  const char* word;
  bool (*read)(std::istringstream&, InputEvent*);  // the rest of the line after the word
};
const EventKind kEventKinds[] = {{"touch", readTouch}, {"key", readKey},       {"accel", readAccel},
                                 {"pause", readPause}, {"resume", readResume}, {"text", readText}};

// One line without its comment: false with *error saying what is wrong; a blank line
// gives true with *blank set.
bool readInputLine(const std::string& line, InputEvent* e, bool* blank, std::string* error) {
  std::istringstream ss(line);
  // The frame is read as a word, not straight into a number, so that parseLong sees all of it:
  // "12ab" is refused instead of being taken as frame 12.
  std::string frame, word;
  *blank = !(ss >> frame);
  if (*blank) return true;
  switch (parseLong(frame, &e->frame)) {
    case Number::NotANumber:
      *error = "a line starts with its frame number, not " + quoteForMessage(frame);
      return false;
    case Number::TooLarge:
      *error = "the frame number " + quoteForMessage(frame) + " is too large";
      return false;
    case Number::Ok:
      break;
  }
  if (e->frame < 0) {
    *error = "frame numbers count from 0, not " + quoteForMessage(frame);
    return false;
  }
  // With nothing after the frame number the word stays empty, matches no row and ends in the error
  // below.
  ss >> word;
  for (const EventKind& kind : kEventKinds) {
    if (word != kind.word) continue;
    std::string rest;
    // Anything left after the reader is an error, so "5 pause now" is refused. Text passes because
    // readText has already consumed the whole line.
    if (kind.read(ss, e) && !(ss >> rest)) return true;
    break;
  }
  *error = "cannot read " + quoteForMessage(line);
  return false;
}

}  // namespace

bool readInputFile(const std::string& path, std::vector<InputEvent>* events, std::string* error) {
  struct stat st;
  // On Linux a folder can be opened like a file and fails only when read, so it is tested first to
  // give a clearer message.
  if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    *error = "the input file " + path + " is a folder";
    return false;
  }
  std::ifstream in(path);
  if (!in) {
    *error = "cannot read the input file " + path;
    return false;
  }
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    // Without a '#', find returns npos and substr keeps the whole line. The cut comes before any
    // parsing, so text events cannot contain a '#' either.
    std::string text = line.substr(0, line.find('#'));
    InputEvent e;
    bool blank = false;
    std::string why;
    if (!readInputLine(text, &e, &blank, &why)) {
      *error = path + ":" + std::to_string(lineNo) + ": " + why;
      return false;
    }
    // Events are added to what the vector already holds, and the sort below covers all of it. When
    // a later line fails, the events read so far stay in the vector, unsorted.
    if (!blank) events->push_back(e);
  }
  // getline stops in the same way at the end of the file and on a read error; only bad() tells
  // that the script was cut short.
  if (in.bad()) {
    *error = "cannot read the input file " + path;
    return false;
  }
  // The sort must be stable: a touch down and up on the same frame have to be delivered in the
  // order they were written.
  std::stable_sort(events->begin(), events->end(),
                   [](const InputEvent& a, const InputEvent& b) { return a.frame < b.frame; });
  return true;
}

namespace {

// The reverse of lookUp; a null result means that the table has no word for the value.
const char* nameOf(const Named* table, int value) {
  for (; table->name; ++table)
    if (table->value == value) return table->name;
  return nullptr;
}

// A number as a line holds it: the shortest text that reads back as the same float.
std::string numberText(float v) {
  char text[32];
  // Nine significant digits are enough to tell any two floats apart: 0.1f is written as
  // 0.100000001 and reads back as the same float.
  snprintf(text, sizeof text, "%.9g", static_cast<double>(v));
  return text;
}

}  // namespace

std::string inputLine(const InputEvent& e) {
  std::string line = std::to_string(e.frame) + " ";
  switch (e.kind) {
    case InputEvent::Touch: {
      const char* phase = nameOf(kTouchPhases, e.touchKind);
      // A phase without a word in the table cannot be written, so the caller gets an empty string
      // instead of a line that readTouch would refuse.
      if (!phase) return "";
      return line + "touch " + phase + " " + std::to_string(e.id) + " " + numberText(e.x) + " " + numberText(e.y);
    }
    case InputEvent::Key: {
      const char* key = nameOf(kKeys, e.keyCode);
      return key ? line + "key " + key : "";
    }
    case InputEvent::Backspace: return line + "key backspace";
    case InputEvent::Text: {
      const size_t first = e.text.find_first_not_of(" \t\r");
      // The text must survive readInputFile unchanged. Blanks at either end would be trimmed by
      // readText, a '#' would start a comment and a line end would split the event in two. An
      // empty text fails the first test, which also keeps size() - 1 from wrapping around.
      if (first == std::string::npos || first != 0 || e.text.find_last_not_of(" \t\r") != e.text.size() - 1 ||
          e.text.find_first_of("#\n") != std::string::npos)
        return "";
      return line + "text " + e.text;
    }
    case InputEvent::Accel:
      return line + "accel " + numberText(e.x) + " " + numberText(e.y) + " " + numberText(e.z);
    case InputEvent::Pause: return line + "pause";
    case InputEvent::Resume: return line + "resume";
  }
  // Reached only when kind holds a value that no case covers.
  return "";
}

}  // namespace launcher
}  // namespace stage2d
