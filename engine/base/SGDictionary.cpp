/*
 * Keeps reference-counted values in two ordered maps, one for string keys and one for integer
 * keys, of which at most one is ever filled. Both setters pass through acceptKey before storeIn or
 * eraseFrom touches a map. Those two helpers do the retain and release for single entries. Lookups
 * and removals skip acceptKey: with the other kind of key they search an empty map and find
 * nothing.
 */
#include "engine/base/SGDictionary.h"

#include "engine/base/SGArray.h"
#include "engine/base/SGString.h"
#include "engine/platform/Log.h"

namespace stage2d {
namespace {

template <class Map, class Key>
void storeIn(Map& map, const Key& key, SGObject* object) {
  object->retain();  // before the old value goes: storing the same object again is safe
  auto it = map.find(key);
  if (it != map.end()) {
    SGObject* old = it->second;
    // The slot already holds the new value when the old one is released, so a destructor that
    // reads the dictionary never meets a dead pointer.
    it->second = object;
    old->release();
  } else {
    map.emplace(key, object);
  }
}

template <class Map, class Key>
void eraseFrom(Map& map, const Key& key) {
  auto it = map.find(key);
  if (it == map.end()) return;
  SGObject* old = it->second;
  // Erased before the release, because a destructor run by it may come back to this map.
  map.erase(it);
  old->release();
}

}  // namespace

SGDictionary* SGDictionary::create() { return autoreleased(new SGDictionary()); }

SGDictionary* SGDictionary::createWithDictionary(const SGDictionary* other) {
  if (!other) return create();
  // copy() returns an object with one reference, which goes to the pool here.
  return autoreleased(static_cast<SGDictionary*>(other->copy()));
}

SGDictionary::~SGDictionary() { removeAllObjects(); }

unsigned int SGDictionary::count() const {
  return static_cast<unsigned int>(m_keyType == kKeyInt ? m_intMap.size() : m_stringMap.size());
}

bool SGDictionary::acceptKey(KeyType type) {
  // The kind is fixed even when the call then stores nothing, as with a null object, and
  // removeAllObjects() does not reset it.
  if (m_keyType == kKeyNone) m_keyType = type;
  if (m_keyType == type) return true;
  SGLog("SGDictionary: mixing string and integer keys is refused");
  return false;
}

SGArray* SGDictionary::allKeys() const {
  SGArray* keys = SGArray::createWithCapacity(count());
  for (const auto& kv : m_stringMap) keys->addObject(SGString::create(kv.first));
  for (const auto& kv : m_intMap) keys->addObject(SGInteger::create(static_cast<int>(kv.first)));
  return keys;
}

SGObject* SGDictionary::objectForKey(const std::string& key) const {
  auto it = m_stringMap.find(key);
  return it == m_stringMap.end() ? nullptr : it->second;
}

SGObject* SGDictionary::objectForKey(intptr_t key) const {
  auto it = m_intMap.find(key);
  return it == m_intMap.end() ? nullptr : it->second;
}

const SGString* SGDictionary::valueForKey(const std::string& key) const {
  return dynamic_cast<const SGString*>(objectForKey(key));
}

void SGDictionary::setObject(SGObject* object, const std::string& key) {
  if (!acceptKey(kKeyString)) return;
  if (object) storeIn(m_stringMap, key, object);
  else eraseFrom(m_stringMap, key);
}

void SGDictionary::setObject(SGObject* object, intptr_t key) {
  if (!acceptKey(kKeyInt)) return;
  if (object) storeIn(m_intMap, key, object);
  else eraseFrom(m_intMap, key);
}

void SGDictionary::removeObjectForKey(const std::string& key) { eraseFrom(m_stringMap, key); }
void SGDictionary::removeObjectForKey(intptr_t key) { eraseFrom(m_intMap, key); }

void SGDictionary::removeAllObjects() {
  // The maps are emptied first, so destructors run by the releases see an empty dictionary and
  // cannot disturb these loops.
  std::map<std::string, SGObject*> strings;
  std::map<intptr_t, SGObject*> ints;
  strings.swap(m_stringMap);
  ints.swap(m_intMap);
  for (auto& kv : strings) kv.second->release();
  for (auto& kv : ints) kv.second->release();
}

void SGDictionary::forEachString(const std::function<void(const std::string&, SGObject*)>& visit) const {
  for (const auto& kv : m_stringMap) visit(kv.first, kv.second);
}

void SGDictionary::forEachInt(const std::function<void(intptr_t, SGObject*)>& visit) const {
  for (const auto& kv : m_intMap) visit(kv.first, kv.second);
}

SGObject* SGDictionary::copy() const {
  SGDictionary* dict = new SGDictionary();
  // storeIn bypasses acceptKey, so the kind is set by hand. Without it, a copy of three integer
  // entries would report count() 0.
  dict->m_keyType = m_keyType;
  for (const auto& kv : m_stringMap) storeIn(dict->m_stringMap, kv.first, kv.second);
  for (const auto& kv : m_intMap) storeIn(dict->m_intMap, kv.first, kv.second);
  return dict;
}

}  // namespace stage2d
