// Reference counting for every engine object.
//
// An object starts with one reference, owned by whoever created it. autorelease()
// hands that reference to the current pool, which releases it when it is drained
// (the director drains it at the end of every frame). Objects are compared with
// isEqual (identity unless a class says otherwise) and copied with copy() where
// a class supports it.
//
// Weak links: a pointer to an object that does not own it can be registered with
// addWeakLink(&pointer); when the object is destroyed every registered pointer is
// set to null, so its holder sees the death instead of a dangling address.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace stage2d {

class SGObject {
 public:
  virtual ~SGObject();

  void retain();                       // one more reference
  void release();                      // one less; deletes the object at zero
  SGObject* autorelease();             // release later, when the current pool drains
  unsigned int retainCount() const { return m_refCount; }

  virtual bool isEqual(const SGObject* other) const { return this == other; }
  virtual SGObject* copy() const { return nullptr; }  // a new object with one reference, or null
  virtual void update(float dt) {}                   // the scheduler's per-frame call (scheduleUpdateForTarget)

  uint32_t objectId() const { return m_id; }      // unique per object for the process' life

  void addWeakLink(SGObject** link);              // *link becomes null when this object is destroyed
  void removeWeakLink(SGObject** link);           // forgets one registration of `link`

  static int liveObjects();                       // engine objects alive now (for leak tests)

 protected:
  SGObject();
  SGObject(const SGObject&) = delete;
  SGObject& operator=(const SGObject&) = delete;

 private:
  void clearWeakLinks();

  unsigned int m_refCount = 1;
  uint32_t m_id;
  std::vector<SGObject**>* m_weakLinks = nullptr;  // made on the first registration
};

// A stack of pools; autorelease() goes to the top one. The director owns the
// bottom pool and drains it once a frame.
class SGAutoreleasePool {
 public:
  SGAutoreleasePool();                   // pushes itself on the pool stack
  ~SGAutoreleasePool();                  // drains and pops itself

  void addObject(SGObject* object);
  void drain();                        // releases every object added so far, once per add
  bool contains(const SGObject* object) const;
  size_t size() const { return m_objects.size(); }

  static SGAutoreleasePool* current();   // the top pool; a process-wide default one if none was made

 private:
  std::vector<SGObject*> m_objects;
  bool m_draining = false;
};

// Helpers for the usual create() pattern: new, init, autorelease.
template <class T>
T* autoreleased(T* object) {
  if (object) object->autorelease();
  return object;
}
// `object` autoreleased when init(object) succeeds; released, and null, when it fails.
template <class T, class Init>
T* initialised(T* object, Init init) {
  if (!init(object)) {
    object->release();
    return nullptr;
  }
  return autoreleased(object);
}

#define SG_SAFE_RELEASE(p) do { if (p) { (p)->release(); } } while (0)
#define SG_SAFE_RELEASE_NULL(p) do { if (p) { (p)->release(); (p) = nullptr; } } while (0)
#define SG_SAFE_RETAIN(p) do { if (p) { (p)->retain(); } } while (0)

}  // namespace stage2d
