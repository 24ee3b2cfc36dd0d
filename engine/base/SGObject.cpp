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

// The process' bottom pool, made when something is autoreleased before any pool
// exists. A global the compiler must keep, so the pool stays reachable to the end.
SGAutoreleasePool* g_bottomPool = nullptr;

SGObject::SGObject() : m_id(g_nextId++) { ++g_live; }

SGObject::~SGObject() {
  clearWeakLinks();
  --g_live;
}

void SGObject::clearWeakLinks() {
  if (!m_weakLinks) return;
  std::vector<SGObject**>* links = m_weakLinks;
  m_weakLinks = nullptr;
  for (SGObject** link : *links) *link = nullptr;
  delete links;
}

void SGObject::addWeakLink(SGObject** link) {
  if (!link) return;
  if (!m_weakLinks) m_weakLinks = new std::vector<SGObject**>;
  m_weakLinks->push_back(link);
}

void SGObject::removeWeakLink(SGObject** link) {
  if (!m_weakLinks) return;
  auto it = std::find(m_weakLinks->begin(), m_weakLinks->end(), link);
  if (it != m_weakLinks->end()) m_weakLinks->erase(it);
}

void SGObject::retain() {
  assert(m_refCount > 0 && "retain() on an object that was already freed");
  ++m_refCount;
}

void SGObject::release() {
  assert(m_refCount > 0 && "release() on an object that was already freed: one release too many");
  if (--m_refCount == 0) {
    clearWeakLinks();  // before any destructor runs: holders see the death at once
    delete this;
  }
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
  if (stack.empty()) g_bottomPool = new SGAutoreleasePool;  // the process' bottom pool
  return stack.back();
}

}  // namespace stage2d
