// Input delegate mix-ins: touches, acceleration, keypad. Their callback methods
// are the names the engine's layers call on a script's layer, so the defaults
// here do nothing; SGTouchDelegate also feeds touches to the engine delegate an
// object holds (for a layer: its engine layer, and so its script callbacks).
#pragma once

#include "binding/core/ClassBase.h"
#include "binding/core/ObjectRecord.h"
#include "binding/core/PySGObject.h"

namespace stage2d {
namespace binding {

struct CPyTouchDelegate : PyClass<CPyTouchDelegate, CPyPlainRecord> {
  static constexpr const char* __name__ = "SGTouchDelegate";
  static constexpr const char* __doc__ = "Python SGTouchDelegate Object";
  static PyMethodDef __methods__[];
};

struct CPyAccelerometerDelegate : PyClass<CPyAccelerometerDelegate, CPyPlainRecord> {
  static constexpr const char* __name__ = "SGAccelerometerDelegate";
  static constexpr const char* __doc__ = "Python SGAccelerometerDelegate Object";
  static PyMethodDef __methods__[];
};

struct CPyKeypadDelegate : PyClass<CPyKeypadDelegate, CPyPlainRecord> {
  static constexpr const char* __name__ = "SGKeypadDelegate";
  static constexpr const char* __doc__ = "Python SGKeypadDelegate Object";
  static PyMethodDef __methods__[];
};

void logNativeException(const char* method);

// Runs an engine call that has no guard of its own. The interpreter must never
// see a native exception: one is logged ("<method>: native exception") and
// `failure` (a new reference) is returned, with no Python error set.
template <class F>
PyObject* unguarded(const char* method, PyObject* failure, F&& call) {
  try {
    return call();
  } catch (...) {
    logNativeException(method);
    Py_INCREF(failure);
    return failure;
  }
}

}  // namespace binding
}  // namespace stage2d
