// A dictionary of engine objects under string keys or integer keys. A dictionary
// uses one kind of key for its life: the first key decides, and an operation
// with the other kind is refused (logged, nothing changes). Every value is held
// by one reference; replacing a value releases the old one.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "engine/base/SGObject.h"

namespace stage2d {

class SGArray;
class SGString;

class SGDictionary : public SGObject {
 public:
  enum KeyType : int { kKeyNone, kKeyString, kKeyInt };

  static SGDictionary* create();                         // empty, autoreleased
  static SGDictionary* createWithDictionary(const SGDictionary* other);  // shallow copy
  ~SGDictionary() override;

  unsigned int count() const;
  KeyType keyType() const { return m_keyType; }
  SGArray* allKeys() const;                              // autoreleased SGString or SGInteger keys, in key order

  SGObject* objectForKey(const std::string& key) const;  // null when absent
  SGObject* objectForKey(intptr_t key) const;
  const SGString* valueForKey(const std::string& key) const;  // the value when it is an SGString, else null

  void setObject(SGObject* object, const std::string& key);   // null removes the key
  void setObject(SGObject* object, intptr_t key);
  void removeObjectForKey(const std::string& key);
  void removeObjectForKey(intptr_t key);
  void removeAllObjects();

  // Visits every entry in key order; the callback must not change the dictionary.
  void forEachString(const std::function<void(const std::string&, SGObject*)>& visit) const;
  void forEachInt(const std::function<void(intptr_t, SGObject*)>& visit) const;

  SGObject* copy() const override;

 protected:
  SGDictionary() = default;

 private:
  bool acceptKey(KeyType type);
  KeyType m_keyType = kKeyNone;
  std::map<std::string, SGObject*> m_stringMap;
  std::map<intptr_t, SGObject*> m_intMap;
};

}  // namespace stage2d
