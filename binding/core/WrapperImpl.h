// The wrapper pattern, written once: an engine class E made by the binding for a
// Python object of type P (a "script-made" object). It holds one reference on
// its Python object, forwards the engine's callbacks to the Python methods of
// the same names, runs the timed update, and unlinks itself when destroyed.
//
//   TScriptLinked<W, E, P> the link only: made by create(), one reference on the Python object
//   TWrapper<W, E, P>      the link and the timed update (U)
//   TNodeWrapper<W, E, P>  nodes: also the lifecycle callbacks (L) and the user data (D)
// W is the wrapper class itself (for example __SGNodeWrapper).
#pragma once

#include <Python.h>

#include <cstdint>

#include "binding/core/ClassBase.h"
#include "binding/core/ObjectRecord.h"
#include "binding/core/Wrapper.h"
#include "engine/platform/Clock.h"

namespace stage2d {
namespace binding {

class CTimeUtils {
 public:
  // Milliseconds of the wall clock, wrapping modulo 2^32.
  static uint32_t GetTimestamp() { return static_cast<uint32_t>(Clock::timestampMs()); }
};

// Calls `object.name()` by ordinary attribute lookup and prints (then clears) an
// error it raises. Nothing when the interpreter is gone.
void callPythonMethod(PyObject* object, const char* name);
// Calls `callable(dt)` and prints (then clears) an error it raises.
void callPythonUpdate(PyObject* callable, float dt);
// The destruction of a script-made object, steps 1 to 3: the record no longer
// holds the engine object, the Python object and the update callable are released.
void unlinkPythonObject(PyObject** object, PyObject** updateCallable);

template <class W, class E, class P>
class TScriptLinked : public E, public IWrapper {
 public:
  // Allocates the object, runs the engine constructor and W's init; the object is
  // autoreleased, or destroyed (null returned) when init fails.
  static W* create() {
    auto* object = new W;
    if (!object->init()) {
      delete object;
      return nullptr;
    }
    object->autorelease();
    return object;
  }

  void setPyObject(PyObject* object) {
    Py_XINCREF(object);
    m_pyObject = object;
  }

  PyTypeObject* GetPythonType() override { return __CPyClassBase::GetTypeObject<P>(); }
  PyObject* GetPythonObject() override { return m_pyObject; }
  void freePythonObject() override { m_pyObject = nullptr; }

 protected:
  TScriptLinked() = default;
  PyObject* m_pyObject = nullptr;
};

template <class W, class E, class P>
class TWrapper : public TScriptLinked<W, E, P> {
 public:
  // Engine classes without a plain init() give their wrapper an init() of its own.
  bool init() {
    this->m_pyObject = nullptr;
    return E::init();
  }

  void setUpdateInterval(float seconds) override { m_updateInterval = seconds; }
  void setUpdateObject(PyObject* callable) override {
    Py_XDECREF(m_updateCallable);
    m_updateCallable = callable;
  }

  // The timed update: the update callable gets the frame's dt, at most once per interval.
  void update(float dt) override {
    uint32_t now = CTimeUtils::GetTimestamp();
    float elapsed = static_cast<float>(now - m_lastUpdate);
    if (elapsed < m_updateInterval * 1000.0f) return;
    m_lastUpdate = CTimeUtils::GetTimestamp();
    if (m_updateCallable && m_updateCallable != Py_None) callPythonUpdate(m_updateCallable, dt);
  }

  ~TWrapper() override { unlinkPythonObject(&this->m_pyObject, &m_updateCallable); }

 protected:
  TWrapper() { m_updateCallable = nullptr; }

  PyObject* m_updateCallable = nullptr;
  float m_updateInterval = 1.0f;
  uint32_t m_lastUpdate = 0;
};

template <class W, class E, class P>
class TNodeWrapper : public TWrapper<W, E, P> {
 public:
  void onEnter() override {
    E::onEnter();
    callPythonMethod(this->m_pyObject, "onEnter");
  }
  void onEnterTransitionDidFinish() override {
    E::onEnterTransitionDidFinish();
    callPythonMethod(this->m_pyObject, "onEnterTransitionDidFinish");
  }
  void onExitTransitionDidStart() override {
    E::onExitTransitionDidStart();
    callPythonMethod(this->m_pyObject, "onExitTransitionDidStart");
  }
  void onExit() override {
    E::onExit();
    callPythonMethod(this->m_pyObject, "onExit");
    this->unscheduleUpdate();
    this->stopAllActions();
  }

  ~TNodeWrapper() override {
    unlinkPythonObject(&this->m_pyObject, &this->m_updateCallable);
    // The node's user-data slot holds a Python object and one reference on it.
    if (Py_IsInitialized()) {
      Py_XDECREF(static_cast<PyObject*>(this->getUserData()));
    }
    this->setUserData(nullptr);
  }

 protected:
  TNodeWrapper() = default;
};

// __new__ of a script-overridable type: the instance, then its wrapper W made
// and linked to it (a failed wrapper leaves the instance holding nothing).
template <class W>
PyObject* newScriptMade(PyObject* self) {
  if (!self || self == Py_None) return self;
  if (W* wrapper = W::create()) {
    wrapper->setPyObject(self);
    setEngineObject(self, wrapper);
  }
  return self;
}

}  // namespace binding
}  // namespace stage2d
