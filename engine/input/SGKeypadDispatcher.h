// The device's back and menu keys, delivered to every registered keypad
// delegate (most recently added last). Delegates may be added or removed from
// inside a callback; the change takes effect after the current dispatch.
#pragma once

#include "engine/base/SGObject.h"
#include "engine/input/SGDelegateList.h"

namespace stage2d {

enum SGKeypadMSGType : int { kTypeBackClicked = 1, kTypeMenuClicked };

class SGKeypadDelegate {
 public:
  virtual ~SGKeypadDelegate() = default;
  virtual void keyBackClicked() {}
  virtual void keyMenuClicked() {}
};

class SGKeypadDispatcher : public SGObject {
 public:
  static SGKeypadDispatcher* create();

  void addDelegate(SGKeypadDelegate* delegate);      // retained when it is an SGObject; twice is ignored
  void removeDelegate(SGKeypadDelegate* delegate);
  bool hasDelegate(SGKeypadDelegate* delegate) const;
  bool dispatchKeypadMSG(SGKeypadMSGType type);       // false when nobody was there to receive it

 protected:
  SGKeypadDispatcher() = default;

 private:
  SGDelegateList<SGKeypadDelegate> m_delegates;
};

}  // namespace stage2d
