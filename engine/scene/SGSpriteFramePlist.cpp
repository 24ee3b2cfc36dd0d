#include "engine/scene/SGSpriteFramePlist.h"

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/renderer/SGImage.h"

namespace stage2d {

namespace {

uint64_t readBigEndian(const uint8_t* p, unsigned width) {
  uint64_t v = 0;
  for (unsigned i = 0; i < width; ++i) v = (v << 8) | p[i];
  return v;
}

// libplist aborts the process when it hands out a key whose text holds a NUL,
// and the only way to one is binary UTF-16 text holding U+0000. So binary lists
// are searched for such text before they are parsed; a list whose object table
// cannot be walked is left for libplist to refuse.
bool binaryTextHoldsNul(const uint8_t* d, size_t n) {
  if (n < 8 + 32 || memcmp(d, "bplist00", 8) != 0) return false;
  const uint8_t* trailer = d + n - 32;
  unsigned offsetWidth = trailer[6];
  uint64_t objects = readBigEndian(trailer + 8, 8), table = readBigEndian(trailer + 24, 8);
  if (offsetWidth == 0 || offsetWidth > 8 || table > n || objects > (n - table) / offsetWidth) return false;
  for (uint64_t i = 0; i < objects; ++i) {
    uint64_t at = readBigEndian(d + table + i * offsetWidth, offsetWidth);
    if (at >= n || (d[at] >> 4) != 0x6) continue;   // not UTF-16 text
    uint64_t count = d[at] & 0x0f, start = at + 1;
    if (count == 0x0f) {                            // the count follows as an integer object
      if (start >= n || (d[start] >> 4) != 0x1) continue;
      unsigned width = 1u << (d[start] & 0x0f);
      if (width > 8 || width > n - start - 1) continue;
      count = readBigEndian(d + start + 1, width);
      start += 1 + width;
    }
    if (start > n || count > (n - start) / 2) continue;
    for (uint64_t c = 0; c < count; ++c)
      if (d[start + 2 * c] == 0 && d[start + 2 * c + 1] == 0) return true;
  }
  return false;
}

}  // namespace

SGPlistDocument::~SGPlistDocument() {
  if (m_root) plist_free(m_root);
}

bool SGPlistDocument::load(const std::string& fullPath) {
  if (m_root) plist_free(m_root);
  m_root = nullptr;
  std::vector<uint8_t> bytes;
  if (!sgReadWholeFile(fullPath, &bytes, false) || bytes.empty() || bytes.size() > 0x7fffffff) {
    SGLog("SGPlist: cannot read %s", fullPath.c_str());
    return false;
  }
  return loadFromMemory(bytes.data(), bytes.size(), fullPath.c_str());
}

bool SGPlistDocument::loadFromMemory(const uint8_t* data, size_t size, const char* name) {
  if (m_root) plist_free(m_root);
  m_root = nullptr;
  if (!data || size == 0 || size > 0x7fffffff) {
    SGLog("SGPlist: %s is empty or too large", name);
    return false;
  }
  if (binaryTextHoldsNul(data, size)) {
    SGLog("SGPlist: %s holds text with a NUL character", name);
    return false;
  }
  plist_from_memory(reinterpret_cast<const char*>(data), static_cast<uint32_t>(size), &m_root);
  if (!m_root || plist_get_node_type(m_root) != PLIST_DICT) {
    SGLog("SGPlist: %s is not a property list dictionary", name);
    if (m_root) plist_free(m_root);
    m_root = nullptr;
    return false;
  }
  return true;
}

plist_t sgPlistItem(plist_t dict, const char* key, plist_type type) {
  if (!dict || plist_get_node_type(dict) != PLIST_DICT) return nullptr;
  plist_t item = plist_dict_get_item(dict, key);
  return item && plist_get_node_type(item) == type ? item : nullptr;
}

// A string holding a NUL byte is no text: it counts as absent. (libplist's own
// copying getter aborts the process on one, so the bytes are read in place.)
std::string sgPlistString(plist_t node, const std::string& otherwise) {
  if (!node || plist_get_node_type(node) != PLIST_STRING) return otherwise;
  uint64_t length = 0;
  const char* value = plist_get_string_ptr(node, &length);
  if (!value || memchr(value, 0, length)) return otherwise;
  return std::string(value, length);
}

double sgPlistNumber(plist_t node, double otherwise) {
  if (!node) return otherwise;
  switch (plist_get_node_type(node)) {
    case PLIST_REAL: {
      double v = 0;
      plist_get_real_val(node, &v);
      return v;
    }
    case PLIST_UINT: {
      uint64_t v = 0;
      plist_get_uint_val(node, &v);
      return static_cast<double>(static_cast<int64_t>(v));   // the type also carries negative integers
    }
    case PLIST_STRING: {
      std::string s = sgPlistString(node);
      char* end = nullptr;
      double v = strtod(s.c_str(), &end);
      return end && end != s.c_str() ? v : otherwise;
    }
    default: return otherwise;
  }
}

bool sgPlistBool(plist_t node, bool otherwise) {
  if (!node) return otherwise;
  if (plist_get_node_type(node) == PLIST_BOOLEAN) {
    uint8_t v = 0;
    plist_get_bool_val(node, &v);
    return v != 0;
  }
  if (plist_get_node_type(node) == PLIST_UINT) return sgPlistNumber(node, 0) != 0;
  return otherwise;
}

namespace {

// Reads the numbers of a brace string in order, ignoring braces, commas and spaces.
// Geometry is kept in floats: "nan", "inf" and values beyond a float's range are refused.
bool numbers(const std::string& text, double* out, int count) {
  const char* p = text.c_str();
  int got = 0;
  while (*p && got < count) {
    if (*p == '{' || *p == '}' || *p == ',' || *p == ' ' || *p == '\t') {
      ++p;
      continue;
    }
    char* end = nullptr;
    double v = strtod(p, &end);
    if (end == p || !std::isfinite(v) || std::fabs(v) > FLT_MAX) return false;
    out[got++] = v;
    p = end;
  }
  if (got != count) return false;
  while (*p == '}' || *p == ' ') ++p;
  return *p == '\0';
}

}  // namespace

bool sgParsePoint(const std::string& text, SGPoint* out) {
  double v[2];
  if (!numbers(text, v, 2)) return false;
  *out = SGPoint(static_cast<float>(v[0]), static_cast<float>(v[1]));
  return true;
}

bool sgParseSize(const std::string& text, SGSize* out) {
  double v[2];
  if (!numbers(text, v, 2)) return false;
  *out = SGSize(static_cast<float>(v[0]), static_cast<float>(v[1]));
  return true;
}

bool sgParseRect(const std::string& text, SGRect* out) {
  double v[4];
  if (!numbers(text, v, 4)) return false;
  *out = SGRect(static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2]), static_cast<float>(v[3]));
  return true;
}

}  // namespace stage2d
