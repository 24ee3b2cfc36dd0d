// The wrapper pattern for layers: on top of a node wrapper (lifecycle, timed
// update, user data), the touch (T), accelerometer (A) and key (K) callbacks go
// to the Python methods of the same names. Each callback first does the engine
// layer's own work, then calls the script, if the wrapper still has its Python
// object; an error the script raises is printed and cleared.
//
//   TLayerWrapper<W, E, P>   E an engine layer class, P its binding class
#pragma once

#include <Python.h>

#include "binding/core/WrapperImpl.h"
#include "engine/input/SGAccelerometer.h"
#include "engine/input/SGTouch.h"

namespace stage2d {
class SGSet;

namespace binding {

// sgTouchBegan(touch) on the script: its answer claims the touch. None leaves
// the engine's own answer; True claims; anything else, or an error, does not.
bool claimTouch(PyObject* object, SGTouch* touch, bool engineAnswer);
// object.name(touch) with an SGTouch for the engine touch; the result is ignored.
void forwardTouch(PyObject* object, const char* name, SGTouch* touch);
// object.name(touches): one list of SGTouch objects, in the order of the set.
void forwardTouches(PyObject* object, const char* name, SGSet* touches);
// object.didAccelerate(acceleration): an SGAcceleration viewing the engine's reading.
void forwardAcceleration(PyObject* object, SGAcceleration* acceleration);

template <class W, class E, class P>
class TLayerWrapper : public TNodeWrapper<W, E, P> {
 public:
  bool sgTouchBegan(SGTouch* touch, SGEvent* event) override {
    return claimTouch(this->m_pyObject, touch, E::sgTouchBegan(touch, event));
  }
  void sgTouchMoved(SGTouch* touch, SGEvent* event) override {
    E::sgTouchMoved(touch, event);
    forwardTouch(this->m_pyObject, "sgTouchMoved", touch);
  }
  void sgTouchEnded(SGTouch* touch, SGEvent* event) override {
    E::sgTouchEnded(touch, event);
    forwardTouch(this->m_pyObject, "sgTouchEnded", touch);
  }
  void sgTouchCancelled(SGTouch* touch, SGEvent* event) override {
    E::sgTouchCancelled(touch, event);
    forwardTouch(this->m_pyObject, "sgTouchCancelled", touch);
  }

  void sgTouchesBegan(SGSet* touches, SGEvent* event) override {
    E::sgTouchesBegan(touches, event);
    forwardTouches(this->m_pyObject, "sgTouchesBegan", touches);
  }
  void sgTouchesMoved(SGSet* touches, SGEvent* event) override {
    E::sgTouchesMoved(touches, event);
    forwardTouches(this->m_pyObject, "sgTouchesMoved", touches);
  }
  void sgTouchesEnded(SGSet* touches, SGEvent* event) override {
    E::sgTouchesEnded(touches, event);
    forwardTouches(this->m_pyObject, "sgTouchesEnded", touches);
  }
  void sgTouchesCancelled(SGSet* touches, SGEvent* event) override {
    E::sgTouchesCancelled(touches, event);
    forwardTouches(this->m_pyObject, "sgTouchesCancelled", touches);
  }

  void didAccelerate(SGAcceleration* acceleration) override {
    E::didAccelerate(acceleration);
    forwardAcceleration(this->m_pyObject, acceleration);
  }

  void keyBackClicked() override {
    E::keyBackClicked();
    callPythonMethod(this->m_pyObject, "keyBackClicked");
  }
  void keyMenuClicked() override {
    E::keyMenuClicked();
    callPythonMethod(this->m_pyObject, "keyMenuClicked");
  }

 protected:
  TLayerWrapper() = default;
};

}  // namespace binding
}  // namespace stage2d
