// Reading the property lists of sprite sheets and animations (XML or binary,
// through libplist), and the "{x,y}" / "{w,h}" / "{{x,y},{w,h}}" strings they
// hold geometry in. Lookups of a missing key or of the wrong type give null.
#pragma once

#include <plist/plist.h>

#include <string>

#include "engine/base/SGTypes.h"

namespace stage2d {

class SGPlistDocument {
 public:
  SGPlistDocument() = default;
  ~SGPlistDocument();
  SGPlistDocument(const SGPlistDocument&) = delete;
  SGPlistDocument& operator=(const SGPlistDocument&) = delete;

  bool load(const std::string& fullPath);   // false (logged) when unreadable or not a dictionary
  bool loadFromMemory(const uint8_t* data, size_t size, const char* name);  // the same for bytes; name for the log
  plist_t root() const { return m_root; }

 private:
  plist_t m_root = nullptr;
};

plist_t sgPlistItem(plist_t dict, const char* key, plist_type type);  // null: absent, or not of that type
std::string sgPlistString(plist_t node, const std::string& otherwise = "");
double sgPlistNumber(plist_t node, double otherwise);   // a real, an integer, or a numeric string
bool sgPlistBool(plist_t node, bool otherwise);         // a boolean or an integer

bool sgParsePoint(const std::string& text, SGPoint* out);   // "{x,y}"
bool sgParseSize(const std::string& text, SGSize* out);     // "{w,h}"
bool sgParseRect(const std::string& text, SGRect* out);     // "{{x,y},{w,h}}"

}  // namespace stage2d
