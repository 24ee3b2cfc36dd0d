/*
 * Keeps members in a vector and finds them by address with a linear search, so isEqual plays no
 * part. A member is retained on entry and released on leaving.
 */
#include "engine/base/SGSet.h"

#include <algorithm>

namespace stage2d {

SGSet* SGSet::create() { return autoreleased(new SGSet()); }

SGSet::~SGSet() { removeAllObjects(); }

bool SGSet::containsObject(const SGObject* object) const {
  return std::find(m_members.begin(), m_members.end(), object) != m_members.end();
}

SGObject* SGSet::anyObject() const { return m_members.empty() ? nullptr : m_members.front(); }

void SGSet::addObject(SGObject* object) {
  if (!object || containsObject(object)) return;
  object->retain();
  m_members.push_back(object);
}

void SGSet::removeObject(SGObject* object) {
  auto it = std::find(m_members.begin(), m_members.end(), object);
  // Null is never a member, so it returns here before the release below.
  if (it == m_members.end()) return;
  m_members.erase(it);
  object->release();
}

void SGSet::removeAllObjects() {
  std::vector<SGObject*> old;
  // Emptied first, so destructors that call back find no members.
  old.swap(m_members);
  for (SGObject* o : old) o->release();
}

SGObject* SGSet::copy() const {
  SGSet* set = new SGSet();
  for (SGObject* o : m_members) set->addObject(o);
  return set;
}

}  // namespace stage2d
