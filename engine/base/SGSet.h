// A set of engine objects that keeps the order in which objects were added
// (touch sets are delivered in that order). Every member is held by one reference;
// adding a member again changes nothing.
#pragma once

#include <vector>

#include "engine/base/SGObject.h"

namespace stage2d {

class SGSet : public SGObject {
 public:
  typedef std::vector<SGObject*>::const_iterator const_iterator;

  static SGSet* create();                             // empty, autoreleased
  ~SGSet() override;

  unsigned int count() const { return static_cast<unsigned int>(m_members.size()); }
  bool containsObject(const SGObject* object) const;
  SGObject* anyObject() const;                        // the first member, or null when empty
  void addObject(SGObject* object);                   // null and members already in are ignored
  void removeObject(SGObject* object);
  void removeAllObjects();

  const_iterator begin() const { return m_members.begin(); }
  const_iterator end() const { return m_members.end(); }

  SGObject* copy() const override;                    // a new set with the same members (one reference)
  SGSet* mutableCopy() const { return static_cast<SGSet*>(copy()); }

  SGSet() = default;                                  // owned by the caller (one reference)

 private:
  std::vector<SGObject*> m_members;
};

}  // namespace stage2d
