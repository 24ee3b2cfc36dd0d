#include "engine/input/SGKeypadDispatcher.h"

namespace stage2d {

SGKeypadDispatcher* SGKeypadDispatcher::create() { return autoreleased(new SGKeypadDispatcher()); }

bool SGKeypadDispatcher::hasDelegate(SGKeypadDelegate* delegate) const { return m_delegates.has(delegate); }

void SGKeypadDispatcher::addDelegate(SGKeypadDelegate* delegate) { m_delegates.add(delegate); }

void SGKeypadDispatcher::removeDelegate(SGKeypadDelegate* delegate) { m_delegates.remove(delegate); }

bool SGKeypadDispatcher::dispatchKeypadMSG(SGKeypadMSGType type) {
  bool delivered = false;
  // A key handler cannot press another key: a dispatch inside a dispatch does nothing.
  m_delegates.dispatch([&](SGKeypadDelegate* d) {
    delivered = true;
    if (type == kTypeBackClicked) d->keyBackClicked();
    else if (type == kTypeMenuClicked) d->keyMenuClicked();
  });
  return delivered;
}

}  // namespace stage2d
