#include "import/objects/sg/python_object_sg_node.h"

#include "binding/core/Conventions.h"
#include "binding/core/Handlers.h"
#include "binding/core/PropertyRows.h"
#include "binding/core/ValueConvert.h"
#include "engine/actions/SGAction.h"
#include "engine/actions/SGActionManager.h"
#include "engine/base/SGArray.h"
#include "engine/input/SGTouch.h"
#include "engine/platform/Log.h"
#include "engine/scene/SGScheduler.h"
#include "import/objects/sg/python_object_sg_action.h"
#include "import/objects/sg/python_object_sg_touch.h"

namespace stage2d {
namespace binding {
namespace {

constexpr const char* kNodeClass = "stage2d::SGNode";

struct NodeCall {
  using Engine = SGNode;
  static constexpr const char* kClass = kNodeClass;
};

SGNode* nodeOf(PyObject* self) { return engineObject<SGNode>(self); }

// The properties that have no engine counterpart here: they read None and ignore writes.
PyObject* getter_None(PyObject*, void*) { Py_RETURN_NONE; }
int setter_Ignored(PyObject*, PyObject*, void*) { return 0; }

// A new object of the binding class C every time, holding `object` (nothing when null).
template <class C>
PyObject* newObject(stage2d::SGObject* object) {
  PyTypeObject* type = __CPyClassBase::GetType<C>();
  PyObject* result = create_object(type, object);
  Py_DECREF(type);
  return result;
}

// True when `node` is `ancestor` or lies below it: adding `ancestor` to `node`
// would close a loop in the tree (drawing it would never end).
bool isWithin(SGNode* node, SGNode* ancestor) {
  for (SGNode* n = node; n; n = n->getParent()) {
    if (n == ancestor) return true;
  }
  return false;
}

// addChild(child, zOrder=-1, tag=-1): a negative z-order or tag keeps the child's own.
// A child that is this node or one of its ancestors is refused (logged).
PyObject* addChild_Callable(PyObject* self, PyObject* args, PyObject* kwds) {
  static const char* keywords[] = {"child", "zOrder", "tag", nullptr};
  PyObject* child = nullptr;
  int zOrder = -1, tag = -1;
  if (!PyArg_ParseTupleAndKeywords(args, kwds, "O|ii", const_cast<char**>(keywords), &child, &zOrder, &tag))
    return argsFailed();
  SGNode* node = nodeOf(self);
  SGNode* childNode = bridgeIn<SGNode>(child);
  if (!node || !childNode) Py_RETURN_NONE;
  return guard(kNodeClass, [&] {
    if (isWithin(node, childNode)) {
      SGLog("SGNode.addChild: the child is the node itself or one of its ancestors; refused");
      return pyNone();
    }
    if (tag < 0) tag = childNode->getTag();
    if (zOrder < 0) zOrder = childNode->getZOrder();
    node->addChild(childNode, zOrder, tag);
    return pyNone();
  });
}

// removeChild(child, cleanup=False)
PyObject* removeChild_Callable(PyObject* self, PyObject* args, PyObject* kwds) {
  static const char* keywords[] = {"child", "cleanup", nullptr};
  PyObject* child = nullptr;
  unsigned char cleanup = 0;
  if (!PyArg_ParseTupleAndKeywords(args, kwds, "O|b", const_cast<char**>(keywords), &child, &cleanup))
    return argsFailed();
  SGNode* node = nodeOf(self);
  SGNode* childNode = bridgeIn<SGNode>(child);
  if (!node || !childNode) Py_RETURN_NONE;
  return guard(kNodeClass, [&] {
    node->removeChild(childNode, cleanup != 0);
    return pyNone();
  });
}

PyObject* getChildByTag_Callable(PyObject* self, PyObject* args) {
  int tag = 0;
  if (!parseIntArg(args, &tag)) return argsFailed();
  SGNode* node = nodeOf(self);
  if (!node) Py_RETURN_NONE;
  return guard(kNodeClass, [&] { return nodeOut(node->getChildByTag(tag)); });
}

// Children: a snapshot tuple, script-made children as their own Python objects.
PyObject* getter_Children(PyObject* self, void*) {
  SGNode* node = nodeOf(self);
  if (!node) Py_RETURN_NONE;
  return guard(kNodeClass, [&]() -> PyObject* {
    SGArray* children = node->getChildren();
    PyObject* list = PyList_New(0);
    if (children) {
      for (unsigned int i = 0; i < children->count(); ++i) {
        auto* child = dynamic_cast<SGNode*>(children->objectAtIndex(i));
        if (!child) continue;
        PyObject* item = nodeOut(child);
        PyList_Append(list, item);
        Py_DECREF(item);
      }
    }
    PyObject* tuple = PyList_AsTuple(list);
    Py_DECREF(list);
    return tuple;
  });
}

// UserData: the node's user-data slot holds a Python object and one reference on it.
PyObject* getter_UserData(PyObject* self, void*) {
  SGNode* node = nodeOf(self);
  if (!node) Py_RETURN_NONE;
  PyObject* data = static_cast<PyObject*>(node->getUserData());
  if (!data) Py_RETURN_NONE;
  Py_INCREF(data);
  return data;
}

int setter_UserData(PyObject* self, PyObject* value, void*) {
  SGNode* node = nodeOf(self);
  if (!node || !value) return 0;  // deleting the attribute does nothing
  Py_INCREF(value);               // the new reference first: storing the same object is safe
  PyObject* old = static_cast<PyObject*>(node->getUserData());
  node->setUserData(value);
  Py_XDECREF(old);
  return 0;
}

// scheduleUpdate(interval=0.2): the timed update of a script-made node.
PyObject* scheduleUpdate_Callable(PyObject* self, PyObject* args) {
  float interval = 0.2f;
  if (!PyArg_ParseTuple(args, "|f", &interval)) return argsFailed();
  SGNode* node = nodeOf(self);
  if (!node) Py_RETURN_NONE;
  if (auto* wrapper = dynamic_cast<IWrapper*>(node)) {
    wrapper->setUpdateInterval(interval);
    if (PyObject_HasAttrString(self, "update")) {
      log::print(log::kEngineTag, "scheduleUpdate");
      wrapper->setUpdateObject(PyObject_GetAttrString(self, "update"));
    }
  }
  return guard(kNodeClass, [&] {
    node->scheduleUpdate();
    return pyNone();
  });
}

// A schedule of the script method `name`, replacing a same-named one; an empty name does nothing.
PyObject* addSchedule(PyObject* self, PyObject* args, bool once) {
  const char* name = nullptr;
  float seconds = 0;
  if (!PyArg_ParseTuple(args, "sf", &name, &seconds)) return argsFailed();
  if (!nodeOf(self) || !*name) Py_RETURN_NONE;
  return guard(kNodeClass, [&] {
    if (once) handlerTable(self)->add(self, name, 0.0f, 0, seconds);
    else handlerTable(self)->add(self, name, seconds, kSGRepeatForever, 0.0f);
    return pyNone();
  });
}

// schedule(name, interval): the named schedule, repeating for ever.
PyObject* schedule_Callable(PyObject* self, PyObject* args) { return addSchedule(self, args, false); }

// scheduleOnce(name, delay): the method runs once, after `delay`.
PyObject* scheduleOnce_Callable(PyObject* self, PyObject* args) { return addSchedule(self, args, true); }

// unschedule(name): the table is the Python object's own, so this works whether
// or not the engine node still lives.
PyObject* unschedule_Callable(PyObject* self, PyObject* args) {
  const char* name = nullptr;
  if (!PyArg_ParseTuple(args, "s", &name)) return argsFailed();
  if (!isSGObject(self)) Py_RETURN_NONE;
  auto* record = reinterpret_cast<CPyNodeRecord*>(self);
  if (record->m_pHandler) record->m_pHandler->remove(name);
  Py_RETURN_NONE;
}

// removeChildByTag(tag, cleanup=False): the first child with the tag.
PyObject* removeChildByTag_Callable(PyObject* self, PyObject* args, PyObject* kwds) {
  static const char* keywords[] = {"tag", "cleanup", nullptr};
  int tag = 0;
  unsigned char cleanup = 0;
  if (!PyArg_ParseTupleAndKeywords(args, kwds, "i|b", const_cast<char**>(keywords), &tag, &cleanup))
    return argsFailed();
  SGNode* node = nodeOf(self);
  if (!node) Py_RETURN_NONE;
  return guard(kNodeClass, [&] {
    node->removeChildByTag(tag, cleanup != 0);
    return pyNone();
  });
}

// getActionByTag(tag): a new SGAction object for the running action, or None.
PyObject* getActionByTag_Callable(PyObject* self, PyObject* args) {
  int tag = 0;
  if (!PyArg_ParseTuple(args, "i", &tag)) return argsFailed();
  SGNode* node = nodeOf(self);
  if (!node) Py_RETURN_NONE;
  return guard(kNodeClass, [&]() -> PyObject* {
    SGAction* action = node->getActionByTag(tag);
    if (!action) Py_RETURN_NONE;
    return newObject<CPyAction>(action);
  });
}

// The four coordinate conversions: an SGPoint in, a new SGPoint out; anything else gives None.
template <SGPoint (SGNode::*Convert)(const SGPoint&)>
PyObject* convertPoint_Callable(PyObject* self, PyObject* args) {
  PyObject* arg = nullptr;
  if (!PyArg_ParseTuple(args, "O", &arg)) return argsFailed();
  SGNode* node = nodeOf(self);
  SGPoint point;
  if (!node || !toPoint(arg, &point)) Py_RETURN_NONE;
  return guard(kNodeClass, [&] { return newValue((node->*Convert)(point)); });
}

// The touch's location in node space: an SGTouch in, a new SGPoint out; anything else gives None.
template <SGPoint (SGNode::*Convert)(SGTouch*)>
PyObject* convertTouch_Callable(PyObject* self, PyObject* args) {
  PyObject* arg = nullptr;
  if (!PyArg_ParseTuple(args, "O", &arg)) return argsFailed();
  SGNode* node = nodeOf(self);
  SGTouch* touch = touchIn(arg);
  if (!node || !touch) Py_RETURN_NONE;
  return guard(kNodeClass, [&] { return newValue((node->*Convert)(touch)); });
}

// Parent: a node object. The write sets the parent pointer only, and only to a
// node that has this one among its children: the pointer is not a reference,
// so one to any other node could outlive that node, and a node with a parent
// is refused by every other addChild. Anything else is ignored (logged).
PyObject* getter_Parent(PyObject* self, void*) {
  SGNode* node = nodeOf(self);
  if (!node) Py_RETURN_NONE;
  return guard(kNodeClass, [&] { return nodeOut(node->getParent()); });
}

int setter_Parent(PyObject* self, PyObject* value, void*) {
  SGNode* node = nodeOf(self);
  SGNode* parent = bridgeIn<SGNode>(value);
  if (!node || !parent) return 0;
  return guardSetter(kNodeClass, [&] {
    SGArray* children = parent->getChildren();
    if (children && children->containsObject(node)) node->setParent(parent);
    else SGLog("SGNode.Parent: the node is not a child of the new parent; ignored");
  });
}

// UserObject and Scheduler read a new SGObject every time, holding nothing when
// the engine has none there; a write needs an object holding an engine object of
// the slot's kind (the node retains it), anything else is ignored. ActionManager
// reads None.
template <class E>
struct PlainObjectOf {
  using Value = E*;
  static PyObject* toPython(stage2d::SGObject* object) { return newObject<CPySGObject>(object); }
  static bool fromPython(PyObject* o, Value* out) {
    *out = bridgeIn<E>(o);
    return *out != nullptr;
  }
};

template <class E, auto Get, auto Set>
using PlainObject = PropertyRow<NodeCall, PlainObjectOf<E>, Get, Set>;

constexpr auto kSetPosition = static_cast<void (SGNode::*)(const SGPoint&)>(&SGNode::setPosition);

}  // namespace

PyObject* nodeOut(SGNode* node) {
  PyTypeObject* type = __CPyClassBase::GetType<CPyNode>();
  PyObject* result = bridgeOut(type, node);
  Py_DECREF(type);
  return result;
}

PyMethodDef CPyNode::__methods__[] = {
    // the scene graph
    methodWithKeywords("addChild", addChild_Callable),
    methodWithKeywords("removeChild", removeChild_Callable),
    methodWithKeywords("removeChildByTag", removeChildByTag_Callable),
    method<Call<NodeCall, &SGNode::removeFromParent>>("removeFromParent"),
    method<CallWith<NodeCall, &SGNode::removeFromParentAndCleanup, arg::IsTrue>>("removeFromParentAndCleanup"),
    method<Call<NodeCall, &SGNode::removeAllChildren>>("removeAllChildren"),
    method<CallWith<NodeCall, &SGNode::removeAllChildrenWithCleanup, arg::IsTrue>>("removeAllChildrenWithCleanup"),
    method<CallWith<NodeCall, &SGNode::reorderChild, arg::Object<SGNode>, arg::Int>>("reorderChild"),
    method<Call<NodeCall, &SGNode::sortAllChildren>>("sortAllChildren"),
    method("getChildByTag", getChildByTag_Callable),
    method<Call<NodeCall, &SGNode::cleanup>>("cleanup"),
    method<Call<NodeCall, &SGNode::draw>>("draw"),
    method<Call<NodeCall, &SGNode::visit>>("visit"),
    method<Call<NodeCall, &SGNode::transform>>("transform"),
    method<Call<NodeCall, &SGNode::transformAncestors>>("transformAncestors"),
    method<Call<NodeCall, &SGNode::updateTransform>>("updateTransform"),
    // actions and scheduling
    method<CallWith<NodeCall, &SGNode::runAction, arg::Object<SGAction>>>("runAction"),
    method<CallWith<NodeCall, &SGNode::stopAction, arg::Object<SGAction>>>("stopAction"),
    method<Call<NodeCall, &SGNode::stopAllActions>>("stopAllActions"),
    method<CallWith<NodeCall, &SGNode::stopActionByTag, arg::Int>>("stopActionByTag"),
    method("getActionByTag", getActionByTag_Callable),
    method("scheduleUpdate", scheduleUpdate_Callable),
    method<CallWith<NodeCall, &SGNode::scheduleUpdateWithPriority, arg::Int>>("scheduleUpdateWithPriority"),
    method<Call<NodeCall, &SGNode::unscheduleUpdate>>("unscheduleUpdate"),
    method("schedule", schedule_Callable),
    method("scheduleOnce", scheduleOnce_Callable),
    method("unschedule", unschedule_Callable),
    method<Call<NodeCall, &SGNode::unscheduleAllSelectors>>("unscheduleAllSelectors"),
    method<Call<NodeCall, &SGNode::pauseSchedulerAndActions>>("pauseSchedulerAndActions"),
    method<Call<NodeCall, &SGNode::resumeSchedulerAndActions>>("resumeSchedulerAndActions"),
    // coordinates
    method("convertToNodeSpace", convertPoint_Callable<&SGNode::convertToNodeSpace>),
    method("convertToWorldSpace", convertPoint_Callable<&SGNode::convertToWorldSpace>),
    method("convertToNodeSpaceAR", convertPoint_Callable<&SGNode::convertToNodeSpaceAR>),
    method("convertToWorldSpaceAR", convertPoint_Callable<&SGNode::convertToWorldSpaceAR>),
    method("convertTouchToNodeSpace", convertTouch_Callable<&SGNode::convertTouchToNodeSpace>),
    method("convertTouchToNodeSpaceAR", convertTouch_Callable<&SGNode::convertTouchToNodeSpaceAR>),
    // defaults that script subclasses override (the engine's own work is done by then)
    noOpMethod("onEnter"),
    noOpMethod("onEnterTransitionDidFinish"),
    noOpMethod("onExit"),
    noOpMethod("onExitTransitionDidStart"),
    // no counterpart for scripts
    noOpMethod("isScheduled"),
    noOpMethod("nodeToParentTransform"),
    noOpMethod("parentToNodeTransform"),
    noOpMethod("nodeToWorldTransform"),
    noOpMethod("worldToNodeTransform"),
    noOpMethod("setAdditionalTransform"),
    kEndOfMethods,
};

PyGetSetDef CPyNode::__getsets__[] = {
    property<Int<NodeCall, &SGNode::getZOrder, &SGNode::setZOrder>>("ZOrder"),
    property<Float<NodeCall, &SGNode::getVertexZ, &SGNode::setVertexZ>>("VertexZ"),
    property<Float<NodeCall, &SGNode::getScaleX, &SGNode::setScaleX>>("ScaleX"),
    property<Float<NodeCall, &SGNode::getScaleY, &SGNode::setScaleY>>("ScaleY"),
    property<Float<NodeCall, &SGNode::getScale, &SGNode::setScale>>("Scale"),
    property<Point<NodeCall, &SGNode::getPosition, kSetPosition>>("Position"),
    property<Float<NodeCall, &SGNode::getPositionX, &SGNode::setPositionX>>("PositionX"),
    property<Float<NodeCall, &SGNode::getPositionY, &SGNode::setPositionY>>("PositionY"),
    property<Float<NodeCall, &SGNode::getSkewX, &SGNode::setSkewX>>("SkewX"),
    property<Float<NodeCall, &SGNode::getSkewY, &SGNode::setSkewY>>("SkewY"),
    property<Point<NodeCall, &SGNode::getAnchorPoint, &SGNode::setAnchorPoint>>("AnchorPoint"),
    property<Size<NodeCall, &SGNode::getContentSize, &SGNode::setContentSize>>("ContentSize"),
    property<BoolIsTrue<NodeCall, &SGNode::isVisible, &SGNode::setVisible>>("Visible"),
    property<Float<NodeCall, &SGNode::getRotation, &SGNode::setRotation>>("Rotation"),
    property<Float<NodeCall, &SGNode::getRotationX, &SGNode::setRotationX>>("RotationX"),
    property<Float<NodeCall, &SGNode::getRotationY, &SGNode::setRotationY>>("RotationY"),
    property<Unsigned<NodeCall, &SGNode::getOrderOfArrival, &SGNode::setOrderOfArrival>>("OrderOfArrival"),
    property<Unsigned<NodeCall, &SGNode::getGLServerState, &SGNode::setGLServerState>>("GLServerState"),
    property<BoolIsTrue<NodeCall, &SGNode::isIgnoreAnchorPointForPosition, &SGNode::ignoreAnchorPointForPosition>>(
        "ignoreAnchorPointForPosition"),
    property("Parent", getter_Parent, setter_Parent),
    property("Grid", getter_None, setter_Ignored),
    property<Int<NodeCall, &SGNode::getTag, &SGNode::setTag>>("Tag"),
    property("UserData", getter_UserData, setter_UserData),
    property<PlainObject<stage2d::SGObject, &SGNode::getUserObject, &SGNode::setUserObject>>("UserObject"),
    property("ShaderProgram", getter_None, setter_Ignored),
    property("ActionManager", getter_None, &PlainObject<SGActionManager, nullptr, &SGNode::setActionManager>::setter_),
    property<PlainObject<SGScheduler, &SGNode::getScheduler, &SGNode::setScheduler>>("Scheduler"),
    readOnly<String<NodeCall, &SGNode::description>>("description"),
    readOnly<Point<NodeCall, &SGNode::getAnchorPointInPoints>>("AnchorPointInPoints"),
    property("Children", getter_Children, nullptr),
    readOnly<Unsigned<NodeCall, &SGNode::getChildrenCount>>("ChildrenCount"),
    property("Camera", getter_None, nullptr),
    readOnly<BoolIsTrue<NodeCall, &SGNode::isRunning>>("isRunning"),
    readOnly<Unsigned<NodeCall, &SGNode::numberOfRunningActions>>("numberOfRunningActions"),
    readOnly<Rect<NodeCall, &SGNode::boundingBox>>("boundingBox"),
    kEndOfProperties,
};

PyObject* CPyNode::__new__(PyTypeObject* type, PyObject* args, PyObject* kwds) {
  return newScriptMade<__SGNodeWrapper>(PyClass::__new__(type, args, kwds));
}

PyObject* CPyNodeRGBA::__new__(PyTypeObject* type, PyObject* args, PyObject* kwds) {
  return newScriptMade<__SGNodeRGBAWrapper>(PyClass::__new__(type, args, kwds));
}

PyObject* CPyScene::__new__(PyTypeObject* type, PyObject* args, PyObject* kwds) {
  return newScriptMade<__SGSceneWrapper>(PyClass::__new__(type, args, kwds));
}

}  // namespace binding
}  // namespace stage2d
