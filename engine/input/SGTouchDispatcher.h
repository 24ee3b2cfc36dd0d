// Delivers touches to delegates.
//
// Targeted delegates come first, in priority order (lower number first; equal
// priorities in the order they were added). Each one is offered every new touch
// in sgTouchBegan; a delegate that claims it receives that touch's moves, end or
// cancel. A swallowing delegate that claims a touch keeps it from every later
// targeted delegate and from the standard delegates. Standard delegates then get
// the touches nobody swallowed, as a set, in the same priority order.
//
// Delegates may be added or removed from inside a callback: the change takes
// effect once the current dispatch ends (a removed delegate gets no more calls
// in the current dispatch either).
#pragma once

#include <vector>

#include "engine/base/SGObject.h"

namespace stage2d {

class SGTouchDelegate;
class SGSet;
class SGEvent;
class SGTouch;

enum sgTouchType : int { SGTOUCHBEGAN, SGTOUCHMOVED, SGTOUCHENDED, SGTOUCHCANCELLED, SGTOUCHMAX };

class SGTouchDispatcher : public SGObject {
 public:
  static SGTouchDispatcher* create();
  ~SGTouchDispatcher() override;

  // A delegate is registered at most once; adding it again (either kind) is ignored.
  void addStandardDelegate(SGTouchDelegate* delegate, int priority);
  void addTargetedDelegate(SGTouchDelegate* delegate, int priority, bool swallowsTouches);
  void removeDelegate(SGTouchDelegate* delegate);
  void removeAllDelegates();
  void setPriority(int priority, SGTouchDelegate* delegate);
  bool hasDelegate(SGTouchDelegate* delegate) const;   // registered, or waiting to be

  bool isDispatchEvents() const { return m_dispatchEvents; }
  void setDispatchEvents(bool dispatch) { m_dispatchEvents = dispatch; }

  void touchesBegan(SGSet* touches, SGEvent* event);
  void touchesMoved(SGSet* touches, SGEvent* event);
  void touchesEnded(SGSet* touches, SGEvent* event);
  void touchesCancelled(SGSet* touches, SGEvent* event);

 protected:
  SGTouchDispatcher() = default;

 private:
  struct Handler {
    SGTouchDelegate* delegate = nullptr;
    SGObject* object = nullptr;          // the delegate as an SGObject, retained
    int priority = 0;
    bool targeted = false;
    bool swallows = false;
    std::vector<SGTouch*> claimed;       // targeted only; retained
  };
  struct Pending { bool add; Handler handler; };

  void touches(SGSet* touches, SGEvent* event, sgTouchType type);
  void insertHandler(Handler handler);
  void eraseHandler(SGTouchDelegate* delegate);
  void applyPending();
  bool isPendingRemoval(SGTouchDelegate* delegate) const;
  static void releaseHandler(Handler& handler);

  std::vector<Handler> m_targeted, m_standard;
  std::vector<Pending> m_pending;
  bool m_dispatchEvents = true;
  bool m_locked = false;
  bool m_clearAll = false;
};

}  // namespace stage2d
