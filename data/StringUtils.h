// Small text operations shared by the data tables: trimming into one static
// buffer and splitting a line at separator characters.
//
// A byte is "text" when it is a printable, non-space ASCII character (0x21..0x7E);
// controls, spaces, CR, LF and every byte from 0x80 to 0xFF are not.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace stage2d {

class CStringUtils {
 public:
  static constexpr size_t kTrimBufferSize = 255;              // the static buffer, NUL included
  static constexpr size_t kTrimMaxInput = kTrimBufferSize - 1; // bytes of input taken at most

  static const char* trim(const char* text, size_t length);     // trimmed copy in the static buffer
  static char* trim_it(char* text, size_t length);               // trims `text` in place
  static void trimBounds(const char* text, size_t length, size_t* begin,
                         size_t* end);                           // what trim_it keeps, as offsets
  static void split(const std::string& line, const std::string& separators,
                    std::vector<std::string>& fields);           // appends the pieces between separators

  static bool isText(unsigned char c) { return c > 0x20 && c < 0x7F; }
  static bool isSpace(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
};

}  // namespace stage2d
