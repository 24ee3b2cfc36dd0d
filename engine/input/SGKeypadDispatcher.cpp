#include "engine/input/SGKeypadDispatcher.h"

#include <algorithm>

namespace stage2d {
namespace {

void retainDelegate(SGKeypadDelegate* d) { SG_SAFE_RETAIN(dynamic_cast<SGObject*>(d)); }
void releaseDelegate(SGKeypadDelegate* d) { SG_SAFE_RELEASE(dynamic_cast<SGObject*>(d)); }

}  // namespace

SGKeypadDispatcher* SGKeypadDispatcher::create() { return autoreleased(new SGKeypadDispatcher()); }

SGKeypadDispatcher::~SGKeypadDispatcher() {
  for (SGKeypadDelegate* d : m_delegates) releaseDelegate(d);
  for (auto& p : m_pending) {
    if (p.first) releaseDelegate(p.second);
  }
}

bool SGKeypadDispatcher::hasDelegate(SGKeypadDelegate* delegate) const {
  for (auto it = m_pending.rbegin(); it != m_pending.rend(); ++it) {
    if (it->second == delegate) return it->first;
  }
  return std::find(m_delegates.begin(), m_delegates.end(), delegate) != m_delegates.end();
}

void SGKeypadDispatcher::addDelegate(SGKeypadDelegate* delegate) {
  if (!delegate || hasDelegate(delegate)) return;
  retainDelegate(delegate);
  if (m_locked) m_pending.emplace_back(true, delegate);
  else m_delegates.push_back(delegate);
}

void SGKeypadDispatcher::removeDelegate(SGKeypadDelegate* delegate) {
  if (!delegate || !hasDelegate(delegate)) return;
  if (m_locked) {
    m_pending.emplace_back(false, delegate);
    return;
  }
  m_delegates.erase(std::find(m_delegates.begin(), m_delegates.end(), delegate));
  releaseDelegate(delegate);
}

void SGKeypadDispatcher::applyPending() {
  // In the order they were asked for, so an add followed by a removal cancels out.
  std::vector<std::pair<bool, SGKeypadDelegate*>> pending;
  pending.swap(m_pending);
  for (auto& p : pending) {
    if (p.first) {
      m_delegates.push_back(p.second);  // its reference was taken by addDelegate
      continue;
    }
    auto it = std::find(m_delegates.begin(), m_delegates.end(), p.second);
    if (it != m_delegates.end()) {
      m_delegates.erase(it);
      releaseDelegate(p.second);
    }
  }
}

bool SGKeypadDispatcher::dispatchKeypadMSG(SGKeypadMSGType type) {
  if (m_locked) return false;  // a key handler cannot press another key
  m_locked = true;
  bool delivered = false;
  std::vector<SGKeypadDelegate*> delegates(m_delegates);
  for (SGKeypadDelegate* d : delegates) {
    if (!hasDelegate(d)) continue;  // removed by an earlier handler of this dispatch
    delivered = true;
    if (type == kTypeBackClicked) d->keyBackClicked();
    else if (type == kTypeMenuClicked) d->keyMenuClicked();
  }
  m_locked = false;
  applyPending();
  return delivered;
}

}  // namespace stage2d
