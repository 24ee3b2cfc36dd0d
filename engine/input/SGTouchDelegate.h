// What an object implements to receive touches from SGTouchDispatcher.
// Targeted delegates get one touch at a time (sgTouch...); sgTouchBegan's answer
// claims the touch, and only claimed touches are followed by moves, end or cancel.
// Standard delegates get every touch set (sgTouches...).
// A delegate registered with the dispatcher must also be an SGObject: the
// dispatcher holds a reference on it while it is registered.
#pragma once

namespace stage2d {

class SGTouch;
class SGEvent;
class SGSet;

class SGTouchDelegate {
 public:
  virtual ~SGTouchDelegate() = default;

  virtual bool sgTouchBegan(SGTouch* touch, SGEvent* event) { return false; }
  virtual void sgTouchMoved(SGTouch* touch, SGEvent* event) {}
  virtual void sgTouchEnded(SGTouch* touch, SGEvent* event) {}
  virtual void sgTouchCancelled(SGTouch* touch, SGEvent* event) {}

  virtual void sgTouchesBegan(SGSet* touches, SGEvent* event) {}
  virtual void sgTouchesMoved(SGSet* touches, SGEvent* event) {}
  virtual void sgTouchesEnded(SGSet* touches, SGEvent* event) {}
  virtual void sgTouchesCancelled(SGSet* touches, SGEvent* event) {}
};

}  // namespace stage2d
