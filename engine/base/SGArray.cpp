/*
 * Keeps an ordered vector of object pointers and pairs each stored entry with one reference,
 * retained on entry and normally released on removal. Null is turned away wherever objects come
 * in, which lets comparison and release use entries without checking them. Since a release can run
 * a destructor that reaches back into the array, removals take the entry out of the vector first
 * and release it last. Lookups hand out the stored pointer without retaining it.
 */
#include "engine/base/SGArray.h"

#include <algorithm>
#include <cstdarg>
#include <cstdlib>

#include "engine/platform/Log.h"

namespace stage2d {

SGArray* SGArray::create() { return createWithCapacity(0); }

SGArray* SGArray::createWithCapacity(unsigned int capacity) {
  SGArray* array = new SGArray();
  array->initWithCapacity(capacity);
  return autoreleased(array);
}

SGArray* SGArray::createWithObject(SGObject* object) {
  SGArray* array = create();
  array->addObject(object);
  return array;
}

// The first null ends the list, so a null first argument gives an empty array.
SGArray* SGArray::createWithObjects(SGObject* object, ...) {
  SGArray* array = create();
  va_list args;
  va_start(args, object);
  for (SGObject* o = object; o; o = va_arg(args, SGObject*)) array->addObject(o);
  va_end(args);
  return array;
}

SGArray* SGArray::createWithArray(const SGArray* other) {
  SGArray* array = create();
  array->addObjectsFromArray(other);
  return array;
}

bool SGArray::init() { return initWithCapacity(0); }

// Also works on an array already in use: its objects are released first. The reserve has to come
// after that, because removeAllObjects gives up the old storage.
bool SGArray::initWithCapacity(unsigned int capacity) {
  removeAllObjects();
  m_data.reserve(capacity);
  return true;
}

SGArray::~SGArray() { removeAllObjects(); }

SGObject* SGArray::objectAtIndex(unsigned int index) const {
  if (index >= m_data.size()) {
    SGLog("SGArray: index %u out of range (count %u)", index, count());
    return nullptr;
  }
  return m_data[index];
}

SGObject* SGArray::lastObject() const { return m_data.empty() ? nullptr : m_data.back(); }

SGObject* SGArray::randomObject() const {
  if (m_data.empty()) return nullptr;
  return m_data[static_cast<size_t>(std::rand()) % m_data.size()];
}

// Linear search by pointer identity, not isEqual; with duplicates the first index is returned.
// Removal by object relies on this.
unsigned int SGArray::indexOfObject(const SGObject* object) const {
  auto it = std::find(m_data.begin(), m_data.end(), object);
  return it == m_data.end() ? SG_INVALID_INDEX : static_cast<unsigned int>(it - m_data.begin());
}

bool SGArray::containsObject(const SGObject* object) const { return indexOfObject(object) != SG_INVALID_INDEX; }

// Compares by position through isEqual, so distinct but equal objects match and nested arrays are
// compared by their contents.
bool SGArray::isEqualToArray(const SGArray* other) const {
  if (!other || other->count() != count()) return false;
  for (size_t i = 0; i < m_data.size(); ++i) {
    if (!m_data[i]->isEqual(other->m_data[i])) return false;
  }
  return true;
}

void SGArray::addObject(SGObject* object) {
  if (!object) return;
  object->retain();
  m_data.push_back(object);
}

void SGArray::addObjectsFromArray(const SGArray* other) {
  if (!other || other == this) {
    if (other == this) {  // appending an array to itself doubles it
      // Iterating m_data itself would break here, as addObject may reallocate it and would keep
      // extending it. The snapshot turns [A, B] into [A, B, A, B].
      std::vector<SGObject*> copy = m_data;
      for (SGObject* o : copy) addObject(o);
    }
    return;
  }
  m_data.reserve(m_data.size() + other->m_data.size());
  for (SGObject* o : other->m_data) addObject(o);
}

void SGArray::insertObject(SGObject* object, unsigned int index) {
  if (!object) return;
  if (index > m_data.size()) {
    SGLog("SGArray: insert index %u out of range (count %u)", index, count());
    return;
  }
  object->retain();
  m_data.insert(m_data.begin() + index, object);
}

// A null object or an index out of range changes nothing and is not logged.
void SGArray::replaceObjectAtIndex(unsigned int index, SGObject* object) {
  if (!object || index >= m_data.size()) return;
  object->retain();  // before the release: replacing an object with itself is safe
  SGObject* old = m_data[index];
  m_data[index] = object;
  old->release();
}

void SGArray::removeObject(SGObject* object, bool releaseObj) {
  unsigned int index = indexOfObject(object);
  if (index != SG_INVALID_INDEX) removeObjectAtIndex(index, releaseObj);
}

// With releaseObj false the entry goes but its reference stays alive, and the caller becomes
// responsible for releasing it.
void SGArray::removeObjectAtIndex(unsigned int index, bool releaseObj) {
  if (index >= m_data.size()) {
    SGLog("SGArray: remove index %u out of range (count %u)", index, count());
    return;
  }
  SGObject* object = m_data[index];
  m_data.erase(m_data.begin() + index);
  if (releaseObj) object->release();
}

// Each entry of the other array removes one occurrence at most: [A, A, B] minus [A] leaves [A, B].
void SGArray::removeObjectsInArray(const SGArray* other) {
  if (!other) return;
  std::vector<SGObject*> victims(other->m_data);  // other may be this array
  for (SGObject* o : victims) removeObject(o);
}

void SGArray::removeLastObject(bool releaseObj) {
  if (!m_data.empty()) removeObjectAtIndex(count() - 1, releaseObj);
}

void SGArray::removeAllObjects() {
  // Releasing may destroy objects whose destructors touch this array: empty it first.
  std::vector<SGObject*> old;
  // The swap hands over the reserved storage too, so capacity does not survive this call.
  old.swap(m_data);
  for (SGObject* o : old) o->release();
}

// Constant time instead of shifting the tail: removing index 1 from [A, B, C, D] gives [A, D, C].
// If the index is the last one, the assignment is a harmless self-copy before the pop.
void SGArray::fastRemoveObjectAtIndex(unsigned int index) {
  if (index >= m_data.size()) return;
  SGObject* object = m_data[index];
  m_data[index] = m_data.back();
  m_data.pop_back();
  object->release();
}

void SGArray::exchangeObjectAtIndex(unsigned int a, unsigned int b) {
  if (a >= m_data.size() || b >= m_data.size()) return;
  std::swap(m_data[a], m_data[b]);
}

void SGArray::reverseObjects() { std::reverse(m_data.begin(), m_data.end()); }

// The predicate must be a strict ordering, false for equal objects; those then keep their current
// relative order. Only pointers move, so no reference counts change.
void SGArray::stableSort(const std::function<bool(const SGObject*, const SGObject*)>& less) {
  std::stable_sort(m_data.begin(), m_data.end(), less);
}

// Shallow copy, not autoreleased: the caller owns the new array's reference, while the contained
// objects are shared and retained once more.
SGObject* SGArray::copy() const {
  SGArray* array = new SGArray();
  array->addObjectsFromArray(this);
  return array;
}

bool SGArray::isEqual(const SGObject* other) const {
  if (other == this) return true;
  // The cast yields null for a null argument or an object that is not an array, and both compare
  // unequal.
  auto* array = dynamic_cast<const SGArray*>(other);
  return array && isEqualToArray(array);
}

}  // namespace stage2d
