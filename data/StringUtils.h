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
  // The part of `text` that trim_it keeps: [*begin, *end), with *begin == *end when
  // nothing is left. Reads only the first `length` bytes and writes nothing, so the
  // table reader trims fields where they lie instead of copying them (inline: it
  // runs for every field of a table).
  static void trimBounds(const char* text, size_t length, size_t* begin, size_t* end) {
    size_t b = 0;
    while (b < length && !isText(static_cast<unsigned char>(text[b]))) ++b;
    size_t e = length;
    while (e > b && (text[e - 1] == '\0' || isSpace(static_cast<unsigned char>(text[e - 1])))) --e;
    *begin = b;
    *end = e;
  }
  static void split(const std::string& line, const std::string& separators,
                    std::vector<std::string>& fields);           // appends the pieces between separators

  static bool isText(unsigned char c) { return c > 0x20 && c < 0x7F; }
  static bool isSpace(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
};

}  // namespace stage2d
