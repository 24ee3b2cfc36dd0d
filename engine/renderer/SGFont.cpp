#include "engine/renderer/SGFont.h"

#include <sys/stat.h>

#include <atomic>
#include <mutex>
#include <strings.h>

#include "engine/platform/SGFileUtils.h"

namespace stage2d {

namespace {

constexpr const char* kBuiltinDefault = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
std::atomic<unsigned> g_defaultGeneration{0};

std::mutex& fontMutex() {
  static std::mutex m;
  return m;
}

std::string& defaultPath() {
  static std::string path = kBuiltinDefault;
  return path;
}

bool isFile(const std::string& path) {
  struct stat st;
  return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool hasFontExtension(const std::string& name) {
  if (name.size() < 4) return false;
  const char* ext = name.c_str() + name.size() - 4;
  return strcasecmp(ext, ".ttf") == 0 || strcasecmp(ext, ".otf") == 0 || strcasecmp(ext, ".ttc") == 0;
}

}  // namespace

const char* SGFont::systemFontFolder() { return "/usr/share/fonts/truetype/dejavu/"; }

std::string SGFont::defaultFontPath() {
  std::lock_guard<std::mutex> lock(fontMutex());
  return defaultPath();
}

void SGFont::setDefaultFontPath(const std::string& path) {
  std::lock_guard<std::mutex> lock(fontMutex());
  defaultPath() = path.empty() ? kBuiltinDefault : path;
  ++g_defaultGeneration;
}

unsigned SGFont::defaultFontGeneration() { return g_defaultGeneration.load(); }

// Null or empty names, and names that match no file, give the default font.
// A font file among the assets may lie inside the package: the result is then
// a package path, which only the file utilities can read.
std::string SGFont::pathForName(const char* fontName) {
  std::string name = fontName ? fontName : "";
  if (!name.empty()) {
    if (hasFontExtension(name)) {
      if (isFile(name)) return name;
      SGFileUtils* files = SGFileUtils::getInstance();
      std::string asset = files->fullPathForFilename(name.c_str());
      if (files->isFileExist(asset)) return asset;   // a file, or a member of the assets package
      std::string inFolder = std::string(systemFontFolder()) + name;
      if (isFile(inFolder)) return inFolder;
    } else {
      std::string inFolder = std::string(systemFontFolder()) + name + ".ttf";
      if (isFile(inFolder)) return inFolder;
    }
  }
  return defaultFontPath();
}

}  // namespace stage2d
