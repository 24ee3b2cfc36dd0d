#include "data/StringUtils.h"

#include <cstring>

namespace stage2d {
namespace {

// Every trim() result lives here until the next call overwrites it.
char s_trimBuffer[CStringUtils::kTrimBufferSize];

}  // namespace

// Copies at most the first 254 bytes of `text` (stopping at a NUL) into the static
// buffer and trims the copy. The result is valid until the next call; a null text
// gives "". Not re-entrant: rendering thread only.
const char* CStringUtils::trim(const char* text, size_t length) {
  if (!text) length = 0;
  if (length > kTrimMaxInput) length = kTrimMaxInput;
  size_t n = 0;
  while (n < length && text[n] != '\0') ++n;
  if (n) memcpy(s_trimBuffer, text, n);
  s_trimBuffer[n] = '\0';
  return trim_it(s_trimBuffer, n);
}

// Skips the leading bytes that are not text, then cuts trailing spaces and NULs by
// writing a NUL after the last byte kept. Bytes from 0x80 up before the first text
// byte are lost; after it they stay. Returns a pointer into `text` (to its
// terminating NUL when nothing is left). `text` must have room for text[length].
char* CStringUtils::trim_it(char* text, size_t length) {
  size_t begin = 0, end = 0;
  trimBounds(text, length, &begin, &end);
  text[end] = '\0';
  return text + begin;
}

// Appends to `fields` the pieces of `line` between separator characters (any one
// character of `separators`). The rest after the last separator is the last field,
// possibly empty; no separator gives one field; adjacent separators an empty one.
void CStringUtils::split(const std::string& line, const std::string& separators,
                         std::vector<std::string>& fields) {
  size_t pos = 0;
  for (;;) {
    size_t next = separators.empty() ? std::string::npos : line.find_first_of(separators, pos);
    if (next == std::string::npos) {
      fields.push_back(line.substr(pos));
      return;
    }
    fields.push_back(line.substr(pos, next - pos));
    pos = next + 1;
  }
}

}  // namespace stage2d
