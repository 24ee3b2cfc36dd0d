#include "import/objects/sg/python_object_sg_node.h"

#include "binding/core/Conventions.h"
#include "binding/core/Handlers.h"
#include "engine/actions/SGAction.h"
#include "engine/base/SGArray.h"
#include "engine/platform/Log.h"

namespace stage2d {
namespace binding {
namespace {

constexpr const char* kNodeClass = "stage2d::SGNode";

SGNode* nodeOf(PyObject* self) { return engineObject<SGNode>(self); }

// No-op defaults that script subclasses override; they take any arguments.
PyObject* noOp_Callable(PyObject*, PyObject*) { Py_RETURN_NONE; }

// addChild(child, zOrder=-1, tag=-1): a negative z-order or tag keeps the child's own.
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

PyObject* removeFromParent_Callable(PyObject* self, PyObject*) {
  SGNode* node = nodeOf(self);
  if (!node) Py_RETURN_NONE;
  return guard(kNodeClass, [&] {
    node->removeFromParent();
    return pyNone();
  });
}

// runAction(action): any object whose engine object is an action; anything else does nothing.
PyObject* runAction_Callable(PyObject* self, PyObject* args) {
  PyObject* action = nullptr;
  if (!PyArg_ParseTuple(args, "O", &action)) return argsFailed();
  SGNode* node = nodeOf(self);
  SGAction* engineAction = bridgeIn<SGAction>(action);
  if (!node || !engineAction) Py_RETURN_NONE;
  return guard(kNodeClass, [&] {
    node->runAction(engineAction);
    return pyNone();
  });
}

PyObject* stopAllActions_Callable(PyObject* self, PyObject*) {
  SGNode* node = nodeOf(self);
  if (!node) Py_RETURN_NONE;
  return guard(kNodeClass, [&] {
    node->stopAllActions();
    return pyNone();
  });
}

PyObject* getChildByTag_Callable(PyObject* self, PyObject* args) {
  int tag = 0;
  if (!PyArg_ParseTuple(args, "i", &tag)) return argsFailed();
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

PyObject* unscheduleUpdate_Callable(PyObject* self, PyObject*) {
  SGNode* node = nodeOf(self);
  if (!node) Py_RETURN_NONE;
  return guard(kNodeClass, [&] {
    node->unscheduleUpdate();
    return pyNone();
  });
}

// schedule(name, interval): the named schedule, repeating for ever.
PyObject* schedule_Callable(PyObject* self, PyObject* args) {
  const char* name = nullptr;
  float interval = 0;
  if (!PyArg_ParseTuple(args, "sf", &name, &interval)) return argsFailed();
  if (!nodeOf(self) || !*name) Py_RETURN_NONE;
  return guard(kNodeClass, [&] {
    handlerTable(self)->add(self, name, interval, kSGRepeatForever, 0.0f);
    return pyNone();
  });
}

// scheduleOnce(name, delay): replaces a same-named schedule; the method runs once, after `delay`.
PyObject* scheduleOnce_Callable(PyObject* self, PyObject* args) {
  const char* name = nullptr;
  float delay = 0;
  if (!PyArg_ParseTuple(args, "sf", &name, &delay)) return argsFailed();
  if (!nodeOf(self) || !*name) Py_RETURN_NONE;
  return guard(kNodeClass, [&] {
    handlerTable(self)->add(self, name, 0.0f, 0, delay);
    return pyNone();
  });
}

PyObject* unschedule_Callable(PyObject* self, PyObject* args) {
  const char* name = nullptr;
  if (!PyArg_ParseTuple(args, "s", &name)) return argsFailed();
  if (!nodeOf(self)) Py_RETURN_NONE;
  auto* record = reinterpret_cast<CPyNodeRecord*>(self);
  if (record->m_pHandler) record->m_pHandler->remove(name);
  Py_RETURN_NONE;
}

PyObject* unscheduleAllSelectors_Callable(PyObject* self, PyObject*) {
  SGNode* node = nodeOf(self);
  if (!node) Py_RETURN_NONE;
  return guard(kNodeClass, [&] {
    node->unscheduleAllSelectors();
    return pyNone();
  });
}

}  // namespace

PyObject* nodeOut(SGNode* node) {
  PyTypeObject* type = __CPyClassBase::GetType<CPyNode>();
  PyObject* result = bridgeOut(type, node);
  Py_DECREF(type);
  return result;
}

PyMethodDef CPyNode::__methods__[] = {
    {"addChild", reinterpret_cast<PyCFunction>(addChild_Callable), METH_VARARGS | METH_KEYWORDS, ""},
    {"removeChild", reinterpret_cast<PyCFunction>(removeChild_Callable), METH_VARARGS | METH_KEYWORDS, ""},
    {"removeFromParent", removeFromParent_Callable, METH_VARARGS, ""},
    {"getChildByTag", getChildByTag_Callable, METH_VARARGS, ""},
    {"runAction", runAction_Callable, METH_VARARGS, ""},
    {"stopAllActions", stopAllActions_Callable, METH_VARARGS, ""},
    {"scheduleUpdate", scheduleUpdate_Callable, METH_VARARGS, ""},
    {"unscheduleUpdate", unscheduleUpdate_Callable, METH_VARARGS, ""},
    {"schedule", schedule_Callable, METH_VARARGS, ""},
    {"scheduleOnce", scheduleOnce_Callable, METH_VARARGS, ""},
    {"unschedule", unschedule_Callable, METH_VARARGS, ""},
    {"unscheduleAllSelectors", unscheduleAllSelectors_Callable, METH_VARARGS, ""},
    {"onEnter", noOp_Callable, METH_VARARGS, ""},
    {"onEnterTransitionDidFinish", noOp_Callable, METH_VARARGS, ""},
    {"onExit", noOp_Callable, METH_VARARGS, ""},
    {"onExitTransitionDidStart", noOp_Callable, METH_VARARGS, ""},
    {nullptr, nullptr, 0, nullptr},
};

PyGetSetDef CPyNode::__getsets__[] = {
    {const_cast<char*>("Children"), getter_Children, nullptr, nullptr, nullptr},
    {const_cast<char*>("UserData"), getter_UserData, setter_UserData, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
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
