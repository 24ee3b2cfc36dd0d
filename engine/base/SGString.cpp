/*
 * Implements the value objects: text with its parsing and formatting, and the number classes,
 * whose shared methods come from one macro. The create functions return autoreleased objects,
 * while copy() returns one the caller must release.
 */
#include "engine/base/SGString.h"

#include <strings.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace stage2d {

SGString* SGString::create(const std::string& text) { return autoreleased(new SGString(text)); }

SGString* SGString::createWithFormat(const char* format, ...) {
  if (!format) return create("");
  va_list args;
  va_start(args, format);
  va_list copy;
  va_copy(copy, args);
  // The first pass only measures. It uses up its argument list, hence the copy; the second pass
  // reads the original. "%d" with 123 needs 3, so the buffer takes 4 with the terminator. An error
  // or an empty result gives "".
  int needed = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string text;
  if (needed > 0) {
    std::vector<char> buffer(static_cast<size_t>(needed) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    text.assign(buffer.data(), static_cast<size_t>(needed));
  }
  va_end(args);
  return create(text);
}

SGString* SGString::createWithData(const unsigned char* data, unsigned long length) {
  if (!data) return create("");
  // Takes exactly length bytes, zero bytes included; compare() stops at the first zero byte,
  // isEqual() does not.
  return create(std::string(reinterpret_cast<const char*>(data), length));
}

int SGString::compare(const char* other) const {
  if (!other) return 1;
  return std::strcmp(m_text.c_str(), other);
}

// Parsing stops at the first character that does not fit: "12px" gives 12.
int SGString::intValue() const { return std::atoi(m_text.c_str()); }
unsigned int SGString::uintValue() const { return static_cast<unsigned int>(std::strtoul(m_text.c_str(), nullptr, 10)); }
float SGString::floatValue() const { return std::strtof(m_text.c_str(), nullptr); }
double SGString::doubleValue() const { return std::strtod(m_text.c_str(), nullptr); }

bool SGString::boolValue() const {
  // Only these exact texts are false, so "0.0" and "no" are true.
  return !(m_text.empty() || m_text == "0" || strcasecmp(m_text.c_str(), "false") == 0);
}

bool SGString::isEqual(const SGObject* other) const {
  auto* s = dynamic_cast<const SGString*>(other);
  return s && s->m_text == m_text;
}

SGObject* SGString::copy() const { return new SGString(m_text); }

// The number objects compare by value with their own kind only.
#define SG_VALUE_OBJECT(Class, Type)                                                         \
  Class* Class::create(Type value) { return autoreleased(new Class(value)); }             \
  bool Class::isEqual(const SGObject* other) const {                                      \
    auto* o = dynamic_cast<const Class*>(other);                                          \
    return o && o->m_value == m_value;                                                    \
  }                                                                                       \
  SGObject* Class::copy() const { return new Class(m_value); }

// The dynamic_cast keeps the kinds apart: SGInteger 1 does not equal SGFloat 1.
SG_VALUE_OBJECT(SGInteger, int)
SG_VALUE_OBJECT(SGFloat, float)
SG_VALUE_OBJECT(SGDouble, double)
SG_VALUE_OBJECT(SGBool, bool)

#undef SG_VALUE_OBJECT

}  // namespace stage2d
