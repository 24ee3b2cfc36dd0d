/*
 * Lets Python scripts read engine touches and read or write accelerometer readings. Each accessor
 * fetches the engine pointer kept in the Python record and yields None, or ignores the write, when
 * there is none. Points come back as new values, while a reading is accessed in place through a
 * member pointer. Script-made touches own an engine touch that freeFields gives back; engine
 * touches enter through create, and touchIn leads the other way, from a Python argument to the
 * engine touch.
 */
#include "import/objects/sg/python_object_sg_touch.h"

#include "binding/core/Conventions.h"
#include "binding/core/ValueConvert.h"
#include "engine/input/SGAccelerometer.h"
#include "engine/input/SGTouch.h"

namespace stage2d {
namespace binding {
namespace {

constexpr const char* kTouchClass = "stage2d::SGTouch";

// ---------------------------------------------------------------- SGTouch

// A point property of the touch: a new SGPoint from the engine getter.
template <SGPoint (SGTouch::*Getter)() const>
PyObject* getter_Point(PyObject* self, void*) {
  SGTouch* touch = engineObject<SGTouch>(self);
  if (!touch) Py_RETURN_NONE;
  // The engine getter is a template argument, so each point row of the property table gets a plain
  // function of the type PyGetSetDef expects.
  return guard(kTouchClass, [&] { return newValue((touch->*Getter)()); });
}

PyObject* getter_ID(PyObject* self, void*) {
  SGTouch* touch = engineObject<SGTouch>(self);
  if (!touch) Py_RETURN_NONE;
  return guard(kTouchClass, [&] { return PyInt_FromLong(touch->getID()); });
}

// setTouchInfo(id, x, y): (x, y) in screen coordinates becomes the current point,
// the current one the previous; the first call also sets the start point.
PyObject* setTouchInfo_Callable(PyObject* self, PyObject* args) {
  int id = 0;
  float x = 0, y = 0;
  // Parsing comes before the object check, so bad arguments take the argsFailed path even on a
  // touch without an engine object.
  if (!PyArg_ParseTuple(args, "iff", &id, &x, &y)) return argsFailed();
  SGTouch* touch = engineObject<SGTouch>(self);
  if (!touch) Py_RETURN_NONE;
  return guard(kTouchClass, [&] {
    touch->setTouchInfo(id, x, y);
    return pyNone();
  });
}

// ---------------------------------------------------------------- SGAcceleration

// A reading's field: a float, None when the object views no reading.
template <double SGAcceleration::*Field>
PyObject* getter_Reading(PyObject* self, void*) {
  SGAcceleration* reading = reinterpret_cast<CPyAccelerationRecord*>(self)->m_pAcceleration;
  if (!reading) Py_RETURN_NONE;
  return PyFloat_FromDouble(reading->*Field);
}

// Writes go to the engine's record itself; without a record, or for a value that
// is not a number, the write is ignored.
template <double SGAcceleration::*Field>
int setter_Reading(PyObject* self, PyObject* value, void*) {
  SGAcceleration* reading = reinterpret_cast<CPyAccelerationRecord*>(self)->m_pAcceleration;
  // A null value means the script deletes the attribute, as in del reading.x; that succeeds and
  // changes nothing.
  if (!reading || !value) return 0;
  double v = PyFloat_AsDouble(value);
  // PyFloat_AsDouble returns -1.0 on failure, which is also a valid reading, so only the error
  // flag tells the two apart.
  if (PyErr_Occurred()) return setterFailed();
  reading->*Field = v;
  return 0;
}

}  // namespace

void CPyTouchRecord::freeFields(CPyTouchRecord* self) {
  // The link is cleared first, while the touch is still alive, because the release below may
  // destroy it.
  setEngineObject(reinterpret_cast<PyObject*>(self), nullptr);
  if (self->m_pOwnTouch) self->m_pOwnTouch->release();
  self->m_pOwnTouch = nullptr;
}

PyObject* CPyTouch::__new__(PyTypeObject* type, PyObject* args, PyObject* kwds) {
  PyObject* self = PyClass::__new__(type, args, kwds);
  // Null and None are passed on as they are: neither is a CPyTouchRecord, so the writes below
  // would hit foreign memory.
  if (!self || self == Py_None) return self;
  auto* record = reinterpret_cast<CPyTouchRecord*>(self);
  record->m_pOwnTouch = new SGTouch();  // its one reference belongs to the Python object
  // The accessors look the touch up through this link; m_pOwnTouch only remembers what to release.
  setEngineObject(self, record->m_pOwnTouch);
  return self;
}

PyObject* CPyTouch::create(SGTouch* touch) {
  PyTypeObject* type = __CPyClassBase::GetType<CPyTouch>();
  PyObject* result = bridgeOut(type, touch);
  Py_DECREF(type);
  return result;
}

SGTouch* touchIn(PyObject* arg) {
  PyTypeObject* type = __CPyClassBase::GetTypeObject<CPyTouch>();
  // Until the type is ready, no argument counts as a touch; the readiness test must precede
  // PyObject_TypeCheck, which relies on a finished type.
  if (!arg || !(type->tp_flags & Py_TPFLAGS_READY) || !PyObject_TypeCheck(arg, type)) return nullptr;
  return engineObject<SGTouch>(arg);
}

PyMethodDef CPyTouch::__methods__[] = {
    {"setTouchInfo", setTouchInfo_Callable, METH_VARARGS, ""},
    {nullptr, nullptr, 0, nullptr},
};

// The null setters make these properties read-only for scripts.
PyGetSetDef CPyTouch::__getsets__[] = {
    {const_cast<char*>("Location"), getter_Point<&SGTouch::getLocation>, nullptr, nullptr, nullptr},
    {const_cast<char*>("PreviousLocation"), getter_Point<&SGTouch::getPreviousLocation>, nullptr, nullptr, nullptr},
    {const_cast<char*>("StartLocation"), getter_Point<&SGTouch::getStartLocation>, nullptr, nullptr, nullptr},
    {const_cast<char*>("Delta"), getter_Point<&SGTouch::getDelta>, nullptr, nullptr, nullptr},
    {const_cast<char*>("LocationInView"), getter_Point<&SGTouch::getLocationInView>, nullptr, nullptr, nullptr},
    {const_cast<char*>("PreviousLocationInView"), getter_Point<&SGTouch::getPreviousLocationInView>, nullptr, nullptr,
     nullptr},
    {const_cast<char*>("StartLocationInView"), getter_Point<&SGTouch::getStartLocationInView>, nullptr, nullptr,
     nullptr},
    {const_cast<char*>("ID"), getter_ID, nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

PyGetSetDef CPyAcceleration::__getsets__[] = {
    {const_cast<char*>("x"), getter_Reading<&SGAcceleration::x>, setter_Reading<&SGAcceleration::x>, nullptr, nullptr},
    {const_cast<char*>("y"), getter_Reading<&SGAcceleration::y>, setter_Reading<&SGAcceleration::y>, nullptr, nullptr},
    {const_cast<char*>("z"), getter_Reading<&SGAcceleration::z>, setter_Reading<&SGAcceleration::z>, nullptr, nullptr},
    {const_cast<char*>("timestamp"), getter_Reading<&SGAcceleration::timestamp>,
     setter_Reading<&SGAcceleration::timestamp>, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

PyObject* CPyAcceleration::create(SGAcceleration* reading) {
  PyTypeObject* type = __CPyClassBase::GetType<CPyAcceleration>();
  PyObject* self = type->tp_alloc(type, 0);
  // For a heap type the new object holds its own type reference, so the one from GetType can go at
  // once, even when allocation failed.
  Py_DECREF(type);
  if (!self) return nullptr;
  // Only the pointer is kept, so the reading must outlive this object.
  reinterpret_cast<CPyAccelerationRecord*>(self)->m_pAcceleration = reading;
  return self;
}

}  // namespace binding
}  // namespace stage2d
