// Touches and accelerometer readings.
#pragma once

#include "binding/core/ClassBase.h"
#include "binding/core/ObjectRecord.h"
#include "binding/core/PySGObject.h"

namespace stage2d {
struct SGAcceleration;
class SGTouch;

namespace binding {

// An SGAcceleration is a live view of an engine reading (the accelerometer keeps
// its reading in place), or of nothing when a script constructs one itself.
struct CPyAccelerationRecord {
  PyObject_HEAD
  stage2d::SGAcceleration* m_pAcceleration;
  static void initFields(CPyAccelerationRecord*) {}
  static void freeFields(CPyAccelerationRecord*) {}
};

// A touch that a script constructs holds its own engine touch (one reference,
// dropped with the Python object; the engine may keep it longer, for example in
// a touch set). Touches the engine hands out hold no reference of their own.
struct CPyTouchRecord : CPySGObjectRecord {
  stage2d::SGTouch* m_pOwnTouch;
  static void initFields(CPyTouchRecord*) {}
  static void freeFields(CPyTouchRecord* self);
};

struct CPyTouch : PyClass<CPyTouch, CPyTouchRecord, CPySGObject> {
  static constexpr const char* __name__ = "SGTouch";
  static constexpr const char* __doc__ = "Python SGTouch Object";
  static PyMethodDef __methods__[];
  static PyGetSetDef __getsets__[];
  static PyObject* __new__(PyTypeObject* type, PyObject* args, PyObject* kwds);

  // A touch object for `touch` as callbacks hand it over (None for no touch).
  static PyObject* create(stage2d::SGTouch* touch);
};

struct CPyAcceleration : PyClass<CPyAcceleration, CPyAccelerationRecord> {
  static constexpr const char* __name__ = "SGAcceleration";
  static constexpr const char* __doc__ = "Python SGAcceleration Object";
  static PyGetSetDef __getsets__[];

  // A new SGAcceleration viewing `reading` (the type is made ready first, since
  // no module exports it). Null with the interpreter's error if allocation fails.
  static PyObject* create(stage2d::SGAcceleration* reading);
};

// The engine touch of `arg` when it is an SGTouch (or a subclass) holding one, else null.
stage2d::SGTouch* touchIn(PyObject* arg);

}  // namespace binding
}  // namespace stage2d
