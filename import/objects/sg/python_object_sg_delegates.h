// Input delegate mix-ins: touches, acceleration, keypad.
#pragma once

#include "binding/core/ClassBase.h"
#include "binding/core/ObjectRecord.h"
#include "binding/core/PySGObject.h"

namespace stage2d {
namespace binding {

struct CPyTouchDelegate : PyClass<CPyTouchDelegate, CPyPlainRecord> {
  static constexpr const char* __name__ = "SGTouchDelegate";
  static constexpr const char* __doc__ = "Python SGTouchDelegate Object";
};

struct CPyAccelerometerDelegate : PyClass<CPyAccelerometerDelegate, CPyPlainRecord> {
  static constexpr const char* __name__ = "SGAccelerometerDelegate";
  static constexpr const char* __doc__ = "Python SGAccelerometerDelegate Object";
};

struct CPyKeypadDelegate : PyClass<CPyKeypadDelegate, CPyPlainRecord> {
  static constexpr const char* __name__ = "SGKeypadDelegate";
  static constexpr const char* __doc__ = "Python SGKeypadDelegate Object";
};

}  // namespace binding
}  // namespace stage2d
