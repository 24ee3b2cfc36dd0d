/*
 * Exposes the rolling, following, touch-scene and colliding-sprite nodes to scripts, and carries
 * collisions back to them. Script calls enter through the method and property tables, whose
 * handlers fetch the engine object behind self, convert the arguments and pass them on. Hits
 * travel the other way: the engine calls onCollided on the wrapper, which calls the method of that
 * name on the Python object. Each __new__ creates the engine object together with its Python
 * object, so the handlers can find it before any __init__ has run.
 */
#include "import/objects/sg/python_object_sg_customlayer.h"

#include "binding/core/Conventions.h"
#include "binding/core/ErrorReport.h"
#include "binding/core/PropertyRows.h"
#include "binding/core/ValueConvert.h"
#include "engine/base/SGArray.h"
#include "import/objects/sg/python_object_sg_batchnode.h"

namespace stage2d {
namespace binding {

void __SGCollideSpriteObject::onCollided(SGNode* hit) {
  // An engine node can outlive the interpreter, and no Python call may be made after that.
  if (!m_pyObject || !hit || !Py_IsInitialized()) return;
  // A cast across to IWrapper: it gives null for a node that has no script side.
  auto* aware = dynamic_cast<IWrapper*>(hit);
  PyObject* other = aware ? aware->GetPythonObject() : nullptr;
  if (!other) return;   // a node the scripts did not make is not reported
  PyObject* self = m_pyObject;
  Py_INCREF(self);      // the callback may drop the script's last names for either
  Py_INCREF(other);
  PyObject* result = PyObject_CallMethod(self, const_cast<char*>("onCollided"), const_cast<char*>("(O)"), other);
  Py_XDECREF(result);
  // The caller is the engine, not Python, so an exception has nowhere to go and must be reported
  // here rather than left pending.
  if (PyErr_Occurred()) PrintPythonError();
  Py_DECREF(other);
  Py_DECREF(self);
}

namespace {

// Tells the Call template which engine class to fetch and which class name to use.
struct RollCall {
  using Engine = SGRoll;
  static constexpr const char* kClass = "SGRoll";
};
constexpr const char* kFollowClass = "SGFollowLayer";
constexpr const char* kCollideClass = "SGCollideSprite";

// setRollParam(direction, step, speed)
PyObject* setRollParam_Callable(PyObject* self, PyObject* args) {
  // The "I" format does no overflow check: a script's -1 arrives as 4294967295 and the cast to int
  // below turns it back into -1.
  unsigned int direction = 0;
  float step = 0, speed = 0;
  if (!PyArg_ParseTuple(args, "Iff", &direction, &step, &speed)) return argsFailed();
  auto* roll = engineObject<SGRoll>(self);
  if (!roll) Py_RETURN_NONE;
  return guard(RollCall::kClass, [&] {
    roll->setRollDirect(static_cast<int>(direction));
    roll->setRollParam(step, speed);
    return pyNone();
  });
}

// RollQueue = sequence: its node objects, in order; anything else is ignored.
int setter_RollQueue(PyObject* self, PyObject* value, void*) {
  auto* roll = engineObject<SGRoll>(self);
  if (!roll || !value || value == Py_None || !PySequence_Check(value)) return 0;
  // Gives a list or tuple whose items are borrowed, so it must stay alive until the loop has
  // finished.
  PyObject* items = PySequence_Fast(value, "");
  if (!items) return setterFailed();
  SGArray* nodes = SGArray::create();
  for (Py_ssize_t i = 0; i < PySequence_Fast_GET_SIZE(items); ++i) {
    // Skipped items leave no gap: [a, 3, b] gives a queue of a and b. A sequence without nodes
    // still replaces the queue, with an empty one.
    if (SGNode* node = bridgeIn<SGNode>(PySequence_Fast_GET_ITEM(items, i))) nodes->addObject(node);
  }
  Py_DECREF(items);
  return guardSetter(RollCall::kClass, [&] { roll->setRollQueue(nodes); });
}

// The follow layer's methods of one value argument of kind V; another kind is ignored.
template <class V, void (SGFollowLayer::*Set)(const V&)>
PyObject* followValue_Callable(PyObject* self, PyObject* args) {
  PyObject* arg = nullptr;
  if (!PyArg_ParseTuple(args, "O", &arg)) return argsFailed();
  auto* layer = engineObject<SGFollowLayer>(self);
  V value;
  // The value is used only after toValue has filled it; otherwise the script gets None and the
  // layer is unchanged.
  if (!layer || !toValue(arg, &value)) Py_RETURN_NONE;
  return guard(kFollowClass, [&] {
    (layer->*Set)(value);
    return pyNone();
  });
}

PyObject* setFollowTarget_Callable(PyObject* self, PyObject* args) {
  PyObject* arg = nullptr;
  if (!PyArg_ParseTuple(args, "O", &arg)) return argsFailed();
  auto* layer = engineObject<SGFollowLayer>(self);
  SGNode* node = bridgeIn<SGNode>(arg);
  // An argument that yields no node keeps the current target, so unlike FollowNode this method
  // cannot clear it.
  if (!layer || !node) Py_RETURN_NONE;
  return guard(kFollowClass, [&] {
    layer->setFollowTarget(node);
    return pyNone();
  });
}

// FollowNode = node: a node object sets it; None or a non-node clears it; a
// node object holding no node changes nothing.
int setter_FollowNode(PyObject* self, PyObject* value, void*) {
  auto* layer = engineObject<SGSceneTouch>(self);
  // Deleting the attribute gives a null value and changes nothing, whereas assigning None goes on
  // to clear the node.
  if (!layer || !value) return 0;
  PyTypeObject* nodeType = __CPyClassBase::GetTypeObject<CPyNode>();
  // The type must be ready before it can be compared against; until then no object can be an
  // instance of it.
  bool isNodeObject = (nodeType->tp_flags & Py_TPFLAGS_READY) && PyObject_TypeCheck(value, nodeType);
  if (!isNodeObject) {
    layer->setFollowNode(nullptr);
    return 0;
  }
  if (SGNode* node = bridgeIn<SGNode>(value)) layer->setFollowNode(node);
  return 0;
}

// setContainer(container, pointMode): point mode unless the False object itself.
PyObject* setContainer_Callable(PyObject* self, PyObject* args) {
  PyObject *container = nullptr, *pointMode = nullptr;
  if (!PyArg_ParseTuple(args, "OO", &container, &pointMode)) return argsFailed();
  auto* sprite = engineObject<SGCollideSprite>(self);
  SGNode* node = bridgeIn<SGNode>(container);
  if (!sprite || !node) Py_RETURN_NONE;
  return guard(kCollideClass, [&] {
    // Compares identity, not truth: setContainer(n, 0) turns point mode on, and only
    // setContainer(n, False) turns it off.
    sprite->setContainer(node, pointMode != Py_False);
    return pyNone();
  });
}

}  // namespace

PyMethodDef CPyRoll::__methods__[] = {
    method<Call<RollCall, &SGRoll::start>>("start"),
    method<Call<RollCall, &SGRoll::stop>>("stop"),
    method<Call<RollCall, &SGRoll::reset>>("reset"),
    method("setRollParam", setRollParam_Callable),
    kEndOfMethods,
};

// There is no getter, so scripts can assign the queue but not read it back.
PyGetSetDef CPyRoll::__getsets__[] = {
    property("RollQueue", nullptr, setter_RollQueue),
    kEndOfProperties,
};

PyMethodDef CPyFollowLayer::__methods__[] = {
    method("setCenter", followValue_Callable<SGPoint, &SGFollowLayer::setCenter>),
    method("setSize", followValue_Callable<SGSize, &SGFollowLayer::setSize>),
    method("setFollowTarget", setFollowTarget_Callable),
    kEndOfMethods,
};

PyGetSetDef CPySceneTouch::__getsets__[] = {
    property("FollowNode", nullptr, setter_FollowNode),
    kEndOfProperties,
};

// The empty onCollided is the default that a hit finds when a script class does not override it;
// without it, each such hit would report an AttributeError.
PyMethodDef CPySGCollideSprite::__methods__[] = {
    method("setContainer", setContainer_Callable),
    method("onCollided", noOp_Callable),
    kEndOfMethods,
};

PyObject* CPyRoll::__new__(PyTypeObject* type, PyObject* args, PyObject* kwds) {
  return newScriptMade<__SGRollObject>(PyClass::__new__(type, args, kwds));
}

PyObject* CPyFollowLayer::__new__(PyTypeObject* type, PyObject* args, PyObject* kwds) {
  return newScriptMade<__SGFollowLayerObject>(PyClass::__new__(type, args, kwds));
}

PyObject* CPySceneTouch::__new__(PyTypeObject* type, PyObject* args, PyObject* kwds) {
  return newScriptMade<__SGSceneTouchObject>(PyClass::__new__(type, args, kwds));
}

PyObject* CPySGCollideSprite::__new__(PyTypeObject* type, PyObject* args, PyObject* kwds) {
  return newScriptMade<__SGCollideSpriteObject>(PyClass::__new__(type, args, kwds));
}

// Takes the same arguments as a plain sprite, so the container has to be set separately through
// setContainer.
int CPySGCollideSprite::__init__(PyObject* self, PyObject* args, PyObject* kwds) {
  return initSpriteFromArguments(engineObject<SGCollideSprite>(self), args, kwds);
}

}  // namespace binding
}  // namespace stage2d
