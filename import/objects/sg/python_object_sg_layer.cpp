#include "import/objects/sg/python_object_sg_layer.h"

#include "binding/core/Conventions.h"
#include "binding/core/PropertyRows.h"
#include "binding/core/ValueConvert.h"
#include "engine/base/SGArray.h"
#include "engine/base/SGSet.h"
#include "import/objects/sg/python_object_sg_touch.h"

namespace stage2d {
namespace binding {

// ---------------------------------------------------------------- callbacks into scripts

namespace {

// Calls object.name(arg) and gives its result, or null after printing (and
// clearing) the error it raised. The object is held during the call, so a
// script that drops its last name for the layer inside the callback is safe.
PyObject* callWith(PyObject* object, const char* name, PyObject* arg) {
  Py_INCREF(object);
  PyObject* result = PyObject_CallMethod(object, const_cast<char*>(name), const_cast<char*>("(O)"), arg);
  if (!result && PyErr_Occurred()) PyErr_Print();
  Py_DECREF(object);
  return result;
}

// Calls object.name(arg) and drops the result; `arg` is consumed (may be null).
void callAndForget(PyObject* object, const char* name, PyObject* arg) {
  if (!arg) {  // the argument could not be made: nothing to call with
    if (PyErr_Occurred()) PyErr_Print();
    return;
  }
  PyObject* result = callWith(object, name, arg);  // not inside Py_XDECREF: a macro evaluates twice
  Py_XDECREF(result);
  Py_DECREF(arg);
}

}  // namespace

bool claimTouch(PyObject* object, SGTouch* touch, bool engineAnswer) {
  if (!object || !Py_IsInitialized()) return engineAnswer;
  PyObject* touchObject = CPyTouch::create(touch);
  if (!touchObject) {
    if (PyErr_Occurred()) PyErr_Print();
    return false;
  }
  PyObject* answer = callWith(object, "sgTouchBegan", touchObject);
  Py_DECREF(touchObject);
  if (!answer) return false;  // the script raised: not claimed
  bool claimed = answer == Py_None ? engineAnswer : answer == Py_True;
  Py_DECREF(answer);
  return claimed;
}

void forwardTouch(PyObject* object, const char* name, SGTouch* touch) {
  if (!object || !Py_IsInitialized()) return;
  callAndForget(object, name, CPyTouch::create(touch));
}

void forwardTouches(PyObject* object, const char* name, SGSet* touches) {
  if (!object || !Py_IsInitialized()) return;
  PyObject* list = PyList_New(0);
  if (list && touches) {
    for (stage2d::SGObject* member : *touches) {
      auto* touch = dynamic_cast<SGTouch*>(member);
      if (!touch) continue;
      PyObject* item = CPyTouch::create(touch);
      if (!item) {
        Py_CLEAR(list);
        break;
      }
      PyList_Append(list, item);
      Py_DECREF(item);
    }
  }
  callAndForget(object, name, list);
}

void forwardAcceleration(PyObject* object, SGAcceleration* acceleration) {
  if (!object || !Py_IsInitialized()) return;
  callAndForget(object, "didAccelerate", CPyAcceleration::create(acceleration));
}

// ---------------------------------------------------------------- bindings

namespace {

struct LayerCall {
  using Engine = SGLayer;
  static constexpr const char* kClass = "stage2d::SGLayer";
};
struct LayerColorCall {
  using Engine = SGLayerColor;
  static constexpr const char* kClass = "stage2d::SGLayerColor";
};
struct LayerGradientCall {
  using Engine = SGLayerGradient;
  static constexpr const char* kClass = "stage2d::SGLayerGradient";
};
constexpr const char* kMultiplexClass = "stage2d::SGLayerMultiplex";

// changeWidth(w), changeHeight(h) ("f") and changeWidthAndHeight(w, h) ("ff"), for
// the colour layer and, with its own guard text, the gradient layer.
template <class Site, void (SGLayerColor::*Change)(float)>
PyObject* changeSide_Callable(PyObject* self, PyObject* args) {
  float size = 0;
  if (!PyArg_ParseTuple(args, "f", &size)) return argsFailed();
  auto* layer = engineObject<typename Site::Engine>(self);
  if (!layer) Py_RETURN_NONE;
  return guard(Site::kClass, [&] {
    (layer->*Change)(size);
    return pyNone();
  });
}

template <class Site>
PyObject* changeWidthAndHeight_Callable(PyObject* self, PyObject* args) {
  float width = 0, height = 0;
  if (!PyArg_ParseTuple(args, "ff", &width, &height)) return argsFailed();
  auto* layer = engineObject<typename Site::Engine>(self);
  if (!layer) Py_RETURN_NONE;
  return guard(Site::kClass, [&] {
    layer->changeWidthAndHeight(width, height);
    return pyNone();
  });
}

// The colour layer's initialisation: with both sizes zero or more, colour and
// size; otherwise the colour alone (the window size). False for a non-colour.
PyObject* initColorLayer(SGLayerColor* layer, PyObject* color, float width, float height) {
  sgColor4B rgba;
  if (!toColor4B(color, &rgba)) return pyBool(false);
  return guard(LayerColorCall::kClass, [&] {
    bool ok = (width >= 0 && height >= 0) ? layer->initWithColor(rgba, width, height) : layer->initWithColor(rgba);
    return pyBool(ok);
  });
}

// initWithColor(color, width=-1.0, height=-1.0)
PyObject* initWithColor_Callable(PyObject* self, PyObject* args, PyObject* kwds) {
  static const char* keywords[] = {"color", "width", "height", nullptr};
  PyObject* color = nullptr;
  float width = -1.0f, height = -1.0f;
  if (!PyArg_ParseTupleAndKeywords(args, kwds, "O|ff", const_cast<char**>(keywords), &color, &width, &height))
    return argsFailed();
  auto* layer = engineObject<SGLayerColor>(self);
  if (!layer) Py_RETURN_NONE;
  return initColorLayer(layer, color, width, height);
}

// The gradient's initialisation: both colours must be sgColor4B (else False);
// an SGPoint `v` gives the direction, anything else keeps the default one.
PyObject* initGradientLayer(SGLayerGradient* layer, PyObject* start, PyObject* end, PyObject* v) {
  sgColor4B from, to;
  if (!toColor4B(start, &from) || !toColor4B(end, &to)) return pyBool(false);
  SGPoint vector;
  bool hasVector = toPoint(v, &vector);
  return guard(LayerGradientCall::kClass, [&] {
    return pyBool(hasVector ? layer->initWithColor(from, to, vector) : layer->initWithColor(from, to));
  });
}

// initWithColor(start, end, v=None) of the gradient
PyObject* initWithColorGradient_Callable(PyObject* self, PyObject* args, PyObject* kwds) {
  static const char* keywords[] = {"start", "end", "v", nullptr};
  PyObject *start = nullptr, *end = nullptr, *v = nullptr;
  if (!PyArg_ParseTupleAndKeywords(args, kwds, "|OOO", const_cast<char**>(keywords), &start, &end, &v))
    return argsFailed();
  auto* layer = engineObject<SGLayerGradient>(self);
  if (!layer) Py_RETURN_NONE;
  return initGradientLayer(layer, start, end, v);
}

// The multiplexer's layers from a sequence: the engine layers of its items, in
// order; items that are not layer objects are left out. False for a non-sequence.
PyObject* initMultiplex(SGLayerMultiplex* multiplex, PyObject* layers) {
  if (!layers || !PySequence_Check(layers)) return pyBool(false);
  PyObject* items = PySequence_Fast(layers, "");
  if (!items) return argsFailed(Py_False);
  SGArray* array = SGArray::create();
  for (Py_ssize_t i = 0; i < PySequence_Fast_GET_SIZE(items); ++i) {
    if (auto* layer = bridgeIn<SGLayer>(PySequence_Fast_GET_ITEM(items, i))) array->addObject(layer);
  }
  Py_DECREF(items);
  return guard(kMultiplexClass, [&] {
    multiplex->initWithArray(array);
    return pyBool(true);
  });
}

PyObject* initWithLayers_Callable(PyObject* self, PyObject* args) {
  PyObject* layers = nullptr;
  if (!PyArg_ParseTuple(args, "O", &layers)) return argsFailed();
  auto* multiplex = engineObject<SGLayerMultiplex>(self);
  if (!multiplex) Py_RETURN_NONE;
  return initMultiplex(multiplex, layers);
}

// addLayer(layer): a non-layer is ignored.
PyObject* addLayer_Callable(PyObject* self, PyObject* args) {
  PyObject* arg = nullptr;
  if (!PyArg_ParseTuple(args, "O", &arg)) return argsFailed();
  auto* multiplex = engineObject<SGLayerMultiplex>(self);
  auto* layer = bridgeIn<SGLayer>(arg);
  if (!multiplex || !layer) Py_RETURN_NONE;
  return guard(kMultiplexClass, [&] {
    multiplex->addLayer(layer);
    return pyNone();
  });
}

// switchTo(n) and switchToAndReleaseMe(n): an index out of range changes nothing.
template <void (SGLayerMultiplex::*Switch)(unsigned int)>
PyObject* switchLayer_Callable(PyObject* self, PyObject* args) {
  unsigned int n = 0;
  if (!PyArg_ParseTuple(args, "I", &n)) return argsFailed();
  auto* multiplex = engineObject<SGLayerMultiplex>(self);
  if (!multiplex) Py_RETURN_NONE;
  return guard(kMultiplexClass, [&] {
    (multiplex->*Switch)(n);
    return pyNone();
  });
}

// A constructor's initialisation result is dropped: a wrong argument simply
// leaves the engine's default initialisation, and raises nothing.
int initResult(PyObject* result) {
  if (!result) return -1;  // the guard's ValueError
  Py_DECREF(result);
  return 0;
}

}  // namespace

PyMethodDef CPyLayer::__methods__[] = {
    method<Call<LayerCall, &SGLayer::registerWithTouchDispatcher>>("registerWithTouchDispatcher"),
    kEndOfMethods,
};

PyGetSetDef CPyLayer::__getsets__[] = {
    property<BoolIsTrue<LayerCall, &SGLayer::isTouchEnabled, &SGLayer::setTouchEnabled>>("TouchEnabled"),
    property<Int<LayerCall, &SGLayer::getTouchMode, &SGLayer::setTouchMode>>("TouchMode"),
    property<Int<LayerCall, &SGLayer::getTouchPriority, &SGLayer::setTouchPriority>>("TouchPriority"),
    property<BoolIsTrue<LayerCall, &SGLayer::isAccelerometerEnabled, &SGLayer::setAccelerometerEnabled>>(
        "AccelerometerEnabled"),
    writeOnly<Float<LayerCall, nullptr, &SGLayer::setAccelerometerInterval>>("AccelerometerInterval"),
    property<BoolIsTrue<LayerCall, &SGLayer::isKeypadEnabled, &SGLayer::setKeypadEnabled>>("KeypadEnabled"),
    kEndOfProperties,
};

PyMethodDef CPyLayerColor::__methods__[] = {
    methodWithKeywords("initWithColor", initWithColor_Callable),
    method("changeWidth", changeSide_Callable<LayerColorCall, &SGLayerColor::changeWidth>),
    method("changeHeight", changeSide_Callable<LayerColorCall, &SGLayerColor::changeHeight>),
    method("changeWidthAndHeight", changeWidthAndHeight_Callable<LayerColorCall>),
    kEndOfMethods,
};

PyMethodDef CPyLayerGradient::__methods__[] = {
    methodWithKeywords("initWithColor", initWithColorGradient_Callable),
    method("changeWidth", changeSide_Callable<LayerGradientCall, &SGLayerColor::changeWidth>),
    method("changeHeight", changeSide_Callable<LayerGradientCall, &SGLayerColor::changeHeight>),
    method("changeWidthAndHeight", changeWidthAndHeight_Callable<LayerGradientCall>),
    kEndOfMethods,
};

PyGetSetDef CPyLayerGradient::__getsets__[] = {
    property<Color3B<LayerGradientCall, &SGLayerGradient::getStartColor, &SGLayerGradient::setStartColor>>(
        "StartColor"),
    property<Color3B<LayerGradientCall, &SGLayerGradient::getEndColor, &SGLayerGradient::setEndColor>>("EndColor"),
    property<Opacity<LayerGradientCall, &SGLayerGradient::getStartOpacity, &SGLayerGradient::setStartOpacity>>(
        "StartOpacity"),
    property<Opacity<LayerGradientCall, &SGLayerGradient::getEndOpacity, &SGLayerGradient::setEndOpacity>>(
        "EndOpacity"),
    property<Point<LayerGradientCall, &SGLayerGradient::getVector, &SGLayerGradient::setVector>>("Vector"),
    property<BoolIsTrue<LayerGradientCall, &SGLayerGradient::isCompressedInterpolation,
                        &SGLayerGradient::setCompressedInterpolation>>("CompressedInterpolation"),
    kEndOfProperties,
};

PyMethodDef CPyLayerMultiplex::__methods__[] = {
    method("initWithLayers", initWithLayers_Callable),
    method("addLayer", addLayer_Callable),
    method("switchTo", switchLayer_Callable<&SGLayerMultiplex::switchTo>),
    method("switchToAndReleaseMe", switchLayer_Callable<&SGLayerMultiplex::switchToAndReleaseMe>),
    kEndOfMethods,
};

// ---------------------------------------------------------------- constructors
// __new__ makes the engine object (for script subclasses too); the three
// constructors with arguments initialise it in __init__, so a subclass that
// defines its own __init__ passes them on by calling the base's.

PyObject* CPyLayer::__new__(PyTypeObject* type, PyObject* args, PyObject* kwds) {
  return newScriptMade<__SGLayerWrapper>(PyClass::__new__(type, args, kwds));
}

PyObject* CPyLayerRGBA::__new__(PyTypeObject* type, PyObject* args, PyObject* kwds) {
  return newScriptMade<__SGLayerRGBAWrapper>(PyClass::__new__(type, args, kwds));
}

PyObject* CPyLayerColor::__new__(PyTypeObject* type, PyObject* args, PyObject* kwds) {
  return newScriptMade<__SGLayerColorWrapper>(PyClass::__new__(type, args, kwds));
}

// SGLayerColor(color=None, width=-1.0, height=-1.0)
int CPyLayerColor::__init__(PyObject* self, PyObject* args, PyObject* kwds) {
  static const char* keywords[] = {"color", "width", "height", nullptr};
  PyObject* color = nullptr;
  float width = -1.0f, height = -1.0f;
  if (!PyArg_ParseTupleAndKeywords(args, kwds, "|Off", const_cast<char**>(keywords), &color, &width, &height))
    return setterFailed();
  auto* layer = engineObject<SGLayerColor>(self);
  if (!layer || !color) return 0;
  return initResult(initColorLayer(layer, color, width, height));
}

PyObject* CPyLayerGradient::__new__(PyTypeObject* type, PyObject* args, PyObject* kwds) {
  return newScriptMade<__SGLayerGradientWrapper>(PyClass::__new__(type, args, kwds));
}

// SGLayerGradient(start=None, end=None, v=None)
int CPyLayerGradient::__init__(PyObject* self, PyObject* args, PyObject* kwds) {
  static const char* keywords[] = {"start", "end", "v", nullptr};
  PyObject *start = nullptr, *end = nullptr, *v = nullptr;
  if (!PyArg_ParseTupleAndKeywords(args, kwds, "|OOO", const_cast<char**>(keywords), &start, &end, &v))
    return setterFailed();
  auto* layer = engineObject<SGLayerGradient>(self);
  if (!layer) return 0;
  return initResult(initGradientLayer(layer, start, end, v));
}

PyObject* CPyLayerMultiplex::__new__(PyTypeObject* type, PyObject* args, PyObject* kwds) {
  return newScriptMade<__SGLayerMultiplexWrapper>(PyClass::__new__(type, args, kwds));
}

// SGLayerMultiplex(O=None): a sequence of layers; anything else does nothing.
int CPyLayerMultiplex::__init__(PyObject* self, PyObject* args, PyObject* kwds) {
  static const char* keywords[] = {"O", nullptr};
  PyObject* layers = nullptr;
  if (!PyArg_ParseTupleAndKeywords(args, kwds, "|O", const_cast<char**>(keywords), &layers)) return setterFailed();
  auto* multiplex = engineObject<SGLayerMultiplex>(self);
  if (!multiplex || !layers) return 0;
  return initResult(initMultiplex(multiplex, layers));
}

}  // namespace binding
}  // namespace stage2d
