// An ordered array of engine objects. The array holds one reference on every
// object it contains (an object added twice is held twice). Indexes outside the
// array give null / do nothing and log, they never crash.
#pragma once

#include <functional>
#include <vector>

#include "engine/base/SGObject.h"

namespace stage2d {

constexpr unsigned int SG_INVALID_INDEX = 0xffffffffu;

class SGArray : public SGObject {
 public:
  typedef std::vector<SGObject*>::const_iterator const_iterator;

  // ---------------------------------------------------------------- creation
  static SGArray* create();                                 // empty, autoreleased
  static SGArray* createWithCapacity(unsigned int capacity);
  static SGArray* createWithObject(SGObject* object);
  static SGArray* createWithObjects(SGObject* object, ...);  // null-terminated list
  static SGArray* createWithArray(const SGArray* other);    // shallow: the same objects, retained again
  bool init();
  bool initWithCapacity(unsigned int capacity);
  ~SGArray() override;

  // ---------------------------------------------------------------- queries
  unsigned int count() const { return static_cast<unsigned int>(m_data.size()); }
  unsigned int capacity() const { return static_cast<unsigned int>(m_data.capacity()); }
  SGObject* objectAtIndex(unsigned int index) const;        // null when out of range
  SGObject* lastObject() const;                             // null when empty
  SGObject* randomObject() const;                           // null when empty
  unsigned int indexOfObject(const SGObject* object) const; // SG_INVALID_INDEX when absent
  bool containsObject(const SGObject* object) const;
  bool isEqualToArray(const SGArray* other) const;          // same length, pairwise isEqual

  // ---------------------------------------------------------------- changes
  void addObject(SGObject* object);                         // null is ignored
  void addObjectsFromArray(const SGArray* other);
  void insertObject(SGObject* object, unsigned int index);  // index == count() appends
  void replaceObjectAtIndex(unsigned int index, SGObject* object);
  void removeObject(SGObject* object, bool releaseObj = true); // the first occurrence
  void removeObjectAtIndex(unsigned int index, bool releaseObj = true);
  void removeObjectsInArray(const SGArray* other);
  void removeLastObject(bool releaseObj = true);
  void removeAllObjects();
  void fastRemoveObjectAtIndex(unsigned int index);         // swaps the last object in; order changes
  void exchangeObjectAtIndex(unsigned int a, unsigned int b);
  void reverseObjects();
  void reduceMemoryFootprint() { m_data.shrink_to_fit(); }

  // Stable sort with a "comes before" predicate (children: z-order, then arrival).
  void stableSort(const std::function<bool(const SGObject*, const SGObject*)>& less);

  // ---------------------------------------------------------------- iteration
  const_iterator begin() const { return m_data.begin(); }
  const_iterator end() const { return m_data.end(); }
  SGObject* const* data() const { return m_data.data(); }

  SGObject* copy() const override;                          // a new array with the same objects (one reference)
  bool isEqual(const SGObject* other) const override;

  SGArray() = default;                                      // owned by the caller (one reference)

 private:
  std::vector<SGObject*> m_data;
};

// Iterates an SGArray whose objects are all of type T (a dynamic check in debug use).
#define SGARRAY_FOREACH(__array__, __object__)                                                     \
  if ((__array__) && (__array__)->count() > 0)                                                     \
    for (auto __it = (__array__)->begin(); __it != (__array__)->end() && ((__object__) = *__it, true); ++__it)

}  // namespace stage2d
