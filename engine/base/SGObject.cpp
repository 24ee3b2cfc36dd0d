#include "engine/base/SGObject.h"

#include <algorithm>
#include <atomic>
#include <cassert>

namespace stage2d {
namespace {

std::atomic<int> g_live{0};
std::atomic<uint32_t> g_nextId{1};

std::vector<SGAutoreleasePool*>& poolStack() {
  static std::vector<SGAutoreleasePool*> stack;
  return stack;
}

}  // namespace

SGObject::SGObject() : m_id(g_nextId++) { ++g_live; }

SGObject::~SGObject() { --g_live; }

void SGObject::retain() {
  assert(m_refCount > 0 && "retain() on an object that was already freed");
  ++m_refCount;
}

void SGObject::release() {
  assert(m_refCount > 0 && "release() on an object that was already freed: one release too many");
  if (--m_refCount == 0) delete this;
}

SGObject* SGObject::autorelease() {
  SGAutoreleasePool::current()->addObject(this);
  return this;
}

int SGObject::liveObjects() { return g_live.load(); }

SGAutoreleasePool::SGAutoreleasePool() {
  m_objects.reserve(150);
  poolStack().push_back(this);
}

SGAutoreleasePool::~SGAutoreleasePool() {
  drain();
  auto& stack = poolStack();
  auto it = std::find(stack.begin(), stack.end(), this);
  if (it != stack.end()) stack.erase(it);
}

void SGAutoreleasePool::addObject(SGObject* object) { m_objects.push_back(object); }

void SGAutoreleasePool::drain() {
  // Releasing may autorelease new objects into this pool; those wait for the next drain.
  m_draining = true;
  std::vector<SGObject*> objects;
  objects.swap(m_objects);
  for (SGObject* obj : objects) obj->release();
  m_draining = false;
}

bool SGAutoreleasePool::contains(const SGObject* object) const {
  return std::find(m_objects.begin(), m_objects.end(), object) != m_objects.end();
}

SGAutoreleasePool* SGAutoreleasePool::current() {
  auto& stack = poolStack();
  if (stack.empty()) {
    static SGAutoreleasePool* base = new SGAutoreleasePool;  // the process' bottom pool
    (void)base;
  }
  return stack.back();
}

}  // namespace stage2d
