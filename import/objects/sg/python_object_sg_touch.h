// Touches and accelerometer readings.
#pragma once

#include "binding/core/ClassBase.h"
#include "binding/core/ObjectRecord.h"
#include "binding/core/PySGObject.h"

namespace stage2d {
namespace binding {

// An SGAcceleration is a live view of the engine's newest accelerometer reading.
struct CPyAccelerationRecord {
  PyObject_HEAD
  const void* m_pAcceleration;
  static void initFields(CPyAccelerationRecord*) {}
  static void freeFields(CPyAccelerationRecord*) {}
};

struct CPyTouch : PyClass<CPyTouch, CPySGObjectRecord, CPySGObject> {
  static constexpr const char* __name__ = "SGTouch";
  static constexpr const char* __doc__ = "Python SGTouch Object";
};

struct CPyAcceleration : PyClass<CPyAcceleration, CPyAccelerationRecord> {
  static constexpr const char* __name__ = "SGAcceleration";
  static constexpr const char* __doc__ = "Python SGAcceleration Object";
};

}  // namespace binding
}  // namespace stage2d
