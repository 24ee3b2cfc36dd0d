#include "engine/scene/SGSpriteFramePlist.h"

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/renderer/SGImage.h"

namespace stage2d {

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
  plist_from_memory(reinterpret_cast<const char*>(bytes.data()), static_cast<uint32_t>(bytes.size()), &m_root);
  if (!m_root || plist_get_node_type(m_root) != PLIST_DICT) {
    SGLog("SGPlist: %s is not a property list dictionary", fullPath.c_str());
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

std::string sgPlistString(plist_t node, const std::string& otherwise) {
  if (!node || plist_get_node_type(node) != PLIST_STRING) return otherwise;
  char* value = nullptr;
  plist_get_string_val(node, &value);
  std::string out = value ? value : otherwise;
  free(value);
  return out;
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
    if (end == p) return false;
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
