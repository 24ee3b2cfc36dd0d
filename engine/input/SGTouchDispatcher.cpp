/*
 * Routes each touch set first to targeted delegates, one touch at a time, and then hands the
 * touches nobody swallowed to the standard delegates as a set. A targeted delegate that claims a
 * touch at its beginning is remembered in its handler, and later phases reach it through that
 * claim. While a dispatch runs, m_locked keeps both handler lists unchanged: additions and
 * removals queue in m_pending, a full clear sets m_clearAll, and applyPending() carries them out
 * once the lock is off.
 */
#include "engine/input/SGTouchDispatcher.h"

#include <algorithm>

#include "engine/base/SGSet.h"
#include "engine/input/SGTouch.h"
#include "engine/input/SGTouchDelegate.h"
#include "engine/platform/Log.h"

namespace stage2d {

SGTouchDispatcher* SGTouchDispatcher::create() { return autoreleased(new SGTouchDispatcher()); }

SGTouchDispatcher::~SGTouchDispatcher() {
  for (Handler& h : m_targeted) releaseHandler(h);
  for (Handler& h : m_standard) releaseHandler(h);
  for (Pending& p : m_pending) releaseHandler(p.handler);
}

// Gives back the references a handler owns: one for each claimed touch and one on the delegate's
// object. Handlers are copied and moved as plain values without retaining, so this must run once
// per registration, on the copy that leaves the lists.
void SGTouchDispatcher::releaseHandler(Handler& handler) {
  for (SGTouch* t : handler.claimed) t->release();
  handler.claimed.clear();
  SG_SAFE_RELEASE_NULL(handler.object);
}

// ---------------------------------------------------------------- registration

void SGTouchDispatcher::addStandardDelegate(SGTouchDelegate* delegate, int priority) {
  if (!delegate || hasDelegate(delegate)) return;
  Handler h;
  h.delegate = delegate;
  h.priority = priority;
  // The delegate interface has no reference count of its own, so the object behind it is found by
  // a cast and kept for the matching release.
  h.object = dynamic_cast<SGObject*>(delegate);
  SG_SAFE_RETAIN(h.object);
  if (m_locked) m_pending.push_back({true, h});
  else insertHandler(h);
}

void SGTouchDispatcher::addTargetedDelegate(SGTouchDelegate* delegate, int priority, bool swallowsTouches) {
  if (!delegate || hasDelegate(delegate)) return;
  Handler h;
  h.delegate = delegate;
  h.priority = priority;
  h.targeted = true;
  h.swallows = swallowsTouches;
  h.object = dynamic_cast<SGObject*>(delegate);
  SG_SAFE_RETAIN(h.object);
  if (m_locked) m_pending.push_back({true, h});
  else insertHandler(h);
}

void SGTouchDispatcher::insertHandler(Handler handler) {
  // After every handler of the same priority: equal priorities keep their arrival order.
  auto& list = handler.targeted ? m_targeted : m_standard;
  // Lower numbers are served first. With priorities -1, 0, 0, 5 in the list, a new 0 goes in at
  // index 3, just before the 5.
  auto pos = std::upper_bound(list.begin(), list.end(), handler,
                              [](const Handler& a, const Handler& b) { return a.priority < b.priority; });
  list.insert(pos, std::move(handler));
}

void SGTouchDispatcher::eraseHandler(SGTouchDelegate* delegate) {
  for (auto* list : {&m_targeted, &m_standard}) {
    for (auto it = list->begin(); it != list->end(); ++it) {
      if (it->delegate == delegate) {
        Handler h = std::move(*it);
        list->erase(it);
        releaseHandler(h);  // last: it may destroy the delegate
        return;
      }
    }
  }
}

void SGTouchDispatcher::removeDelegate(SGTouchDelegate* delegate) {
  if (!delegate) return;
  if (!m_locked) {
    eraseHandler(delegate);
    return;
  }
  // An add still waiting is simply dropped; a registered one goes after the dispatch.
  for (auto it = m_pending.begin(); it != m_pending.end(); ++it) {
    if (it->add && it->handler.delegate == delegate) {
      Handler h = std::move(it->handler);
      m_pending.erase(it);
      releaseHandler(h);
      return;
    }
  }
  // A removal entry only names the delegate and takes no reference; the registered handler keeps
  // its own until eraseHandler() runs.
  Handler h;
  h.delegate = delegate;
  m_pending.push_back({false, h});
}

void SGTouchDispatcher::removeAllDelegates() {
  if (m_locked) {
    // Requests queued so far are overridden by the clear, so they are dropped and their references
    // returned. Additions made later in the same dispatch queue up behind the flag and survive it.
    m_clearAll = true;
    for (Pending& p : m_pending) releaseHandler(p.handler);
    m_pending.clear();
    return;
  }
  // The lists are emptied before anything is released, since a release may destroy a delegate
  // whose destructor calls back into the dispatcher and would otherwise change a list being
  // walked.
  std::vector<Handler> targeted, standard;
  targeted.swap(m_targeted);
  standard.swap(m_standard);
  for (Handler& h : targeted) releaseHandler(h);
  for (Handler& h : standard) releaseHandler(h);
}

void SGTouchDispatcher::setPriority(int priority, SGTouchDelegate* delegate) {
  for (auto* list : {&m_targeted, &m_standard}) {
    for (auto it = list->begin(); it != list->end(); ++it) {
      if (it->delegate != delegate) continue;
      if (m_locked) {
        SGLog("SGTouchDispatcher: a priority cannot change during a dispatch");
        return;
      }
      // Moved out and inserted again to keep the list sorted; the reference and the claimed
      // touches travel along, so touches in progress continue. Among equals of the new priority it
      // now comes last.
      Handler h = std::move(*it);
      list->erase(it);
      h.priority = priority;
      insertHandler(std::move(h));
      return;
    }
  }
}

// Asks whether a handler still in the lists must be skipped for the rest of this dispatch. Unlike
// hasDelegate(), it ignores later additions: a delegate removed and added again in one dispatch
// gets no more calls until the next one.
bool SGTouchDispatcher::isPendingRemoval(SGTouchDelegate* delegate) const {
  if (m_clearAll) return true;
  for (const Pending& p : m_pending) {
    if (!p.add && p.handler.delegate == delegate) return true;
  }
  return false;
}

bool SGTouchDispatcher::hasDelegate(SGTouchDelegate* delegate) const {
  for (auto it = m_pending.rbegin(); it != m_pending.rend(); ++it) {  // the latest request wins
    if (it->handler.delegate == delegate) return it->add;
  }
  for (const auto* list : {&m_targeted, &m_standard}) {
    for (const Handler& h : *list) {
      // Being listed counts for nothing once a clear is waiting; only an addition queued after the
      // clear, found by the loop above, makes the answer true.
      if (h.delegate == delegate) return !m_clearAll;
    }
  }
  return false;
}

void SGTouchDispatcher::applyPending() {
  // The clear goes before the queue because the queued entries were requested after it. The flag
  // is reset first, and m_locked must already be false, or removeAllDelegates() would merely
  // postpone the clear again and discard the queue.
  if (m_clearAll) {
    m_clearAll = false;
    removeAllDelegates();
  }
  std::vector<Pending> pending;
  // Taken into a local list because erasing a handler may destroy its delegate, and code run from
  // there may call the dispatcher again.
  pending.swap(m_pending);
  for (Pending& p : pending) {
    if (p.add) insertHandler(std::move(p.handler));
    else eraseHandler(p.handler.delegate);
  }
}

// ---------------------------------------------------------------- dispatch

void SGTouchDispatcher::touches(SGSet* touches, SGEvent* event, sgTouchType type) {
  if (!m_dispatchEvents || !touches || touches->count() == 0) return;
  if (m_locked) {
    SGLog("SGTouchDispatcher: touches delivered from inside a touch callback are dropped");
    return;
  }
  m_locked = true;
  // The set may lose members as targeted delegates swallow them; work on a copy.
  SGSet* remaining = touches->mutableCopy();

  // Targeted delegates: touch by touch. The handler vectors only change in
  // applyPending(), so references into them stay valid across callbacks.
  std::vector<SGObject*> touchList(touches->begin(), touches->end());
  for (SGObject* obj : touchList) {
    SGTouch* touch = dynamic_cast<SGTouch*>(obj);
    if (!touch) continue;
    for (size_t i = 0; i < m_targeted.size(); ++i) {
      Handler& h = m_targeted[i];
      if (isPendingRemoval(h.delegate)) continue;
      bool claimed = false;
      if (type == SGTOUCHBEGAN) {
        claimed = h.delegate->sgTouchBegan(touch, event);
        // One claim holds one reference on the touch, so a touch reported as begun twice is not
        // recorded or retained a second time.
        if (claimed && std::find(h.claimed.begin(), h.claimed.end(), touch) == h.claimed.end()) {
          touch->retain();
          h.claimed.push_back(touch);
        }
      } else {
        auto it = std::find(h.claimed.begin(), h.claimed.end(), touch);
        if (it != h.claimed.end()) {
          claimed = true;
          if (type == SGTOUCHMOVED) {
            h.delegate->sgTouchMoved(touch, event);
          } else {
            // Forget the claim first: the callback may add or remove delegates.
            h.claimed.erase(it);
            if (type == SGTOUCHENDED) h.delegate->sgTouchEnded(touch, event);
            else h.delegate->sgTouchCancelled(touch, event);
            // The claim's reference is given back only after the callback, which keeps the touch
            // valid while the delegate uses it.
            touch->release();
          }
        }
      }
      // If touches A and B begin and a swallowing delegate claims A, later targeted delegates
      // never see A and the standard ones receive a set holding just B. A claim without swallowing
      // lets A travel on to everyone.
      if (claimed && h.swallows) {
        remaining->removeObject(touch);
        break;
      }
    }
  }

  // Standard delegates: the whole set of touches nobody swallowed.
  if (remaining->count() > 0) {
    for (size_t i = 0; i < m_standard.size(); ++i) {
      SGTouchDelegate* d = m_standard[i].delegate;
      if (isPendingRemoval(d)) continue;
      switch (type) {
        case SGTOUCHBEGAN: d->sgTouchesBegan(remaining, event); break;
        case SGTOUCHMOVED: d->sgTouchesMoved(remaining, event); break;
        case SGTOUCHENDED: d->sgTouchesEnded(remaining, event); break;
        case SGTOUCHCANCELLED: d->sgTouchesCancelled(remaining, event); break;
        default: break;
      }
    }
  }
  remaining->release();
  // Unlocked before the queue is applied, so that the changes act on the lists directly instead of
  // being queued again.
  m_locked = false;
  applyPending();
}

void SGTouchDispatcher::touchesBegan(SGSet* t, SGEvent* e) { touches(t, e, SGTOUCHBEGAN); }
void SGTouchDispatcher::touchesMoved(SGSet* t, SGEvent* e) { touches(t, e, SGTOUCHMOVED); }
void SGTouchDispatcher::touchesEnded(SGSet* t, SGEvent* e) { touches(t, e, SGTOUCHENDED); }
void SGTouchDispatcher::touchesCancelled(SGSet* t, SGEvent* e) { touches(t, e, SGTOUCHCANCELLED); }

}  // namespace stage2d
