#include "import/objects/sg/python_object_sg_director.h"

#include "binding/core/Conventions.h"
#include "engine/scene/SGScheduler.h"

namespace stage2d {
namespace binding {
namespace {

constexpr const char* kSchedulerClass = "stage2d::SGScheduler";

// TimeScale: 1.0 is normal speed.
PyObject* getter_TimeScale(PyObject* self, void*) {
  auto* scheduler = engineObject<SGScheduler>(self);
  if (!scheduler) Py_RETURN_NONE;
  return guard(kSchedulerClass, [&] { return PyFloat_FromDouble(scheduler->getTimeScale()); });
}

int setter_TimeScale(PyObject* self, PyObject* value, void*) {
  auto* scheduler = engineObject<SGScheduler>(self);
  if (!scheduler || !value) return 0;
  double scale = PyFloat_AsDouble(value);
  if (PyErr_Occurred()) return setterFailed();
  return guardSetter(kSchedulerClass, [&] { scheduler->setTimeScale(static_cast<float>(scale)); });
}

}  // namespace

PyGetSetDef CPyScheduler::__getsets__[] = {
    {const_cast<char*>("TimeScale"), getter_TimeScale, setter_TimeScale, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

}  // namespace binding
}  // namespace stage2d
