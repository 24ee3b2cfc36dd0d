#include "import/objects/sg/python_object_sg_delegates.h"

#include <vector>

#include "binding/core/Conventions.h"
#include "binding/core/DataConvert.h"
#include "engine/base/SGSet.h"
#include "engine/input/SGTouch.h"
#include "engine/input/SGTouchDelegate.h"
#include "engine/platform/Log.h"
#include "import/objects/sg/python_object_sg_touch.h"

namespace stage2d {
namespace binding {
namespace {

constexpr const char* kInjectMethod = "SGTouchDelegate touch injection";

// The default callbacks: script subclasses override them; they take any arguments.
PyObject* callback_Callable(PyObject*, PyObject*, PyObject*) { Py_RETURN_NONE; }

#define SG_DEFAULT_CALLBACK(name) \
  { name, reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(callback_Callable)), METH_VARARGS | METH_KEYWORDS, "" }

// The engine touch delegate the object holds (a layer's engine layer), or null.
SGTouchDelegate* touchDelegateOf(PyObject* self) { return engineObject<SGTouchDelegate>(self); }

// _sgTouchBegan(touch): the delegate's answer; False when either side is missing.
PyObject* _sgTouchBegan_Callable(PyObject* self, PyObject* args) {
  PyObject* arg = nullptr;
  if (!PyArg_ParseTuple(args, "O", &arg)) return argsFailed(Py_False);
  SGTouchDelegate* delegate = touchDelegateOf(self);
  SGTouch* touch = touchIn(arg);
  if (!delegate || !touch) return pyBool(false);
  return unguarded(kInjectMethod, Py_False, [&] { return pyBool(delegate->sgTouchBegan(touch, nullptr)); });
}

// _sgTouchMoved / _sgTouchEnded / _sgTouchCancelled(touch)
template <void (SGTouchDelegate::*Handler)(SGTouch*, SGEvent*)>
PyObject* injectTouch_Callable(PyObject* self, PyObject* args) {
  PyObject* arg = nullptr;
  if (!PyArg_ParseTuple(args, "O", &arg)) return argsFailed();
  SGTouchDelegate* delegate = touchDelegateOf(self);
  SGTouch* touch = touchIn(arg);
  if (!delegate || !touch) Py_RETURN_NONE;
  return unguarded(kInjectMethod, Py_None, [&] {
    (delegate->*Handler)(touch, nullptr);
    return pyNone();
  });
}

// The touches of a sequence as an engine touch set; items that are not touches
// are left out, so a delegate only ever sees touches in it.
SGSet* touchSetOf(PyObject* sequence) {
  SGSet* set = SGPyDataConvert::SGSetFromPyList(sequence);
  std::vector<SGObject*> others;
  for (SGObject* member : *set) {
    if (!dynamic_cast<SGTouch*>(member)) others.push_back(member);
  }
  for (SGObject* member : others) set->removeObject(member);
  return set;
}

// _sgTouchesBegan / Moved / Ended / Cancelled(touches): a non-sequence does nothing.
template <void (SGTouchDelegate::*Handler)(SGSet*, SGEvent*)>
PyObject* injectTouches_Callable(PyObject* self, PyObject* args) {
  PyObject* arg = nullptr;
  if (!PyArg_ParseTuple(args, "O", &arg)) return argsFailed();
  SGTouchDelegate* delegate = touchDelegateOf(self);
  if (!delegate || !PySequence_Check(arg)) Py_RETURN_NONE;
  return unguarded(kInjectMethod, Py_None, [&] {
    (delegate->*Handler)(touchSetOf(arg), nullptr);
    return pyNone();
  });
}

}  // namespace

void logNativeException(const char* method) { log::print(log::kEngineTag, "%s: native exception", method); }

PyMethodDef CPyTouchDelegate::__methods__[] = {
    SG_DEFAULT_CALLBACK("sgTouchBegan"),
    SG_DEFAULT_CALLBACK("sgTouchMoved"),
    SG_DEFAULT_CALLBACK("sgTouchEnded"),
    SG_DEFAULT_CALLBACK("sgTouchCancelled"),
    SG_DEFAULT_CALLBACK("sgTouchesBegan"),
    SG_DEFAULT_CALLBACK("sgTouchesMoved"),
    SG_DEFAULT_CALLBACK("sgTouchesEnded"),
    SG_DEFAULT_CALLBACK("sgTouchesCancelled"),
    {"_sgTouchBegan", _sgTouchBegan_Callable, METH_VARARGS, ""},
    {"_sgTouchMoved", injectTouch_Callable<&SGTouchDelegate::sgTouchMoved>, METH_VARARGS, ""},
    {"_sgTouchEnded", injectTouch_Callable<&SGTouchDelegate::sgTouchEnded>, METH_VARARGS, ""},
    {"_sgTouchCancelled", injectTouch_Callable<&SGTouchDelegate::sgTouchCancelled>, METH_VARARGS, ""},
    {"_sgTouchesBegan", injectTouches_Callable<&SGTouchDelegate::sgTouchesBegan>, METH_VARARGS, ""},
    {"_sgTouchesMoved", injectTouches_Callable<&SGTouchDelegate::sgTouchesMoved>, METH_VARARGS, ""},
    {"_sgTouchesEnded", injectTouches_Callable<&SGTouchDelegate::sgTouchesEnded>, METH_VARARGS, ""},
    {"_sgTouchesCancelled", injectTouches_Callable<&SGTouchDelegate::sgTouchesCancelled>, METH_VARARGS, ""},
    {nullptr, nullptr, 0, nullptr},
};

PyMethodDef CPyAccelerometerDelegate::__methods__[] = {
    SG_DEFAULT_CALLBACK("didAccelerate"),
    {nullptr, nullptr, 0, nullptr},
};

// keyPressed is never called by the engine; scripts may call it themselves.
PyMethodDef CPyKeypadDelegate::__methods__[] = {
    SG_DEFAULT_CALLBACK("keyBackClicked"),
    SG_DEFAULT_CALLBACK("keyMenuClicked"),
    SG_DEFAULT_CALLBACK("keyPressed"),
    {nullptr, nullptr, 0, nullptr},
};

}  // namespace binding
}  // namespace stage2d
