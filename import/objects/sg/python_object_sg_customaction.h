// The game's own actions: progress and shakes.
#pragma once

#include "binding/core/ClassBase.h"
#include "binding/core/ObjectRecord.h"
#include "binding/core/PySGObject.h"
#include "import/objects/sg/python_object_sg_action.h"

namespace stage2d {
namespace binding {

// Declares only __init__ of its own; its methods and properties come through CPyActionInterval.
// The __name__ differs from the engine class it creates, HVProgressTo.
struct CPyProgressTo : PyClass<CPyProgressTo, CPySGObjectRecord, CPyActionInterval> {
  static constexpr const char* __name__ = "SGProgressTo";
  static constexpr const char* __doc__ = "Python SGProgressTo Action-Object";
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

// Takes a starting value as well as an end value, where SGProgressTo takes only the one called
// "per".
struct CPyProgressFromTo : PyClass<CPyProgressFromTo, CPySGObjectRecord, CPyActionInterval> {
  static constexpr const char* __name__ = "SGProgressFromTo";
  static constexpr const char* __doc__ = "Python SGProgressFromTo Action-Object";
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

// Adds no fields to the shared record, so any state of the shake must live in the engine action.
struct CPyShake : PyClass<CPyShake, CPySGObjectRecord, CPyActionInterval> {
  static constexpr const char* __name__ = "SGShake";
  static constexpr const char* __doc__ = "Python SGShake Action-Object";
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

// Derives from CPyActionInterval and not from CPyShake, so an isinstance test against SGShake does
// not match it.
struct CPyFallOffShake : PyClass<CPyFallOffShake, CPySGObjectRecord, CPyActionInterval> {
  static constexpr const char* __name__ = "SGFallOffShake";
  static constexpr const char* __doc__ = "Python SGFallOffShake Action-Object";
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

}  // namespace binding
}  // namespace stage2d
