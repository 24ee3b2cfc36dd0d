// Font files for text rendering. A font name is either a path to a .ttf/.otf
// file (resolved through the file utilities like any asset) or a family name
// looked up as "<name>.ttf" in the system font folder; anything that cannot be
// found falls back to the default font (DejaVuSans.ttf of fonts-dejavu-core).
#pragma once

#include <string>

namespace stage2d {

class SGFont {
 public:
  static std::string pathForName(const char* fontName);     // an existing file, or the default font's path
  static std::string defaultFontPath();
  static void setDefaultFontPath(const std::string& path);  // an empty path restores the built-in default
  static unsigned defaultFontGeneration();                  // changes whenever the default font path is set
  static const char* systemFontFolder();

  static constexpr float kDefaultFontSize = 16.0f;          // used for a size of zero or less
};

}  // namespace stage2d
