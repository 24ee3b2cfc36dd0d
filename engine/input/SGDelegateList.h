// The delegates of a dispatcher, safe to change from inside a dispatch: while a
// dispatch runs, additions and removals wait and are applied, in the order they
// were asked for, when it ends. A delegate that is also an engine object is
// retained while it is in the list.
#pragma once

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/base/SGObject.h"

namespace stage2d {

template <class D>
class SGDelegateList {
 public:
  ~SGDelegateList() {
    for (D* d : m_delegates) releaseDelegate(d);
    for (auto& p : m_pending) {
      if (p.first) releaseDelegate(p.second);
    }
  }

  // Whether `delegate` is (or, once the dispatch ends, will be) in the list.
  bool has(D* delegate) const {
    for (auto it = m_pending.rbegin(); it != m_pending.rend(); ++it) {
      if (it->second == delegate) return it->first;
    }
    return std::find(m_delegates.begin(), m_delegates.end(), delegate) != m_delegates.end();
  }

  void add(D* delegate) {  // null and delegates already in are ignored
    if (!delegate || has(delegate)) return;
    retainDelegate(delegate);
    if (m_dispatching) m_pending.emplace_back(true, delegate);
    else m_delegates.push_back(delegate);
  }

  void remove(D* delegate) {
    if (!delegate || !has(delegate)) return;
    if (m_dispatching) {
      m_pending.emplace_back(false, delegate);
      return;
    }
    m_delegates.erase(std::find(m_delegates.begin(), m_delegates.end(), delegate));
    releaseDelegate(delegate);
  }

  bool dispatching() const { return m_dispatching; }

  // Calls each(delegate) for every delegate still in the list, in order; false
  // (and nothing called) when a dispatch is already running.
  template <class F>
  bool dispatch(F each) {
    if (m_dispatching) return false;
    m_dispatching = true;
    std::vector<D*> delegates(m_delegates);
    for (D* d : delegates) {
      if (has(d)) each(d);  // skips those an earlier call of this dispatch removed
    }
    m_dispatching = false;
    applyPending();
    return true;
  }

  size_t size() const { return m_delegates.size(); }

 private:
  static void retainDelegate(D* d) { SG_SAFE_RETAIN(dynamic_cast<SGObject*>(d)); }
  static void releaseDelegate(D* d) { SG_SAFE_RELEASE(dynamic_cast<SGObject*>(d)); }

  void applyPending() {
    std::vector<std::pair<bool, D*>> pending;
    pending.swap(m_pending);
    for (auto& p : pending) {
      if (p.first) {
        m_delegates.push_back(p.second);  // its reference was taken by add()
        continue;
      }
      auto it = std::find(m_delegates.begin(), m_delegates.end(), p.second);
      if (it != m_delegates.end()) {
        m_delegates.erase(it);
        releaseDelegate(p.second);
      }
    }
  }

  std::vector<D*> m_delegates;
  std::vector<std::pair<bool, D*>> m_pending;  // (add?, delegate)
  bool m_dispatching = false;
};

}  // namespace stage2d
