#include "import/objects/sg/python_object_sg_hvspritebn.h"

#include "binding/core/Conventions.h"
#include "binding/core/PropertyRows.h"
#include "binding/core/ValueConvert.h"
#include "engine/platform/Log.h"
#include "engine/scene/SGSpriteFrameCache.h"
#include "import/objects/sg/python_object_sg_texture.h"

namespace stage2d {
namespace binding {

namespace {

constexpr const char* kParentCastFailure = "Failed to cast internal object to type HVBNSprParent*";
constexpr unsigned int kParentBatchCapacity = 30;

bool given(PyObject* arg) { return arg && arg != Py_None; }

// The guard of the parent's methods, whose message has no space before the star.
template <class F>
PyObject* parentGuard(F&& call) {
  try {
    return call();
  } catch (...) {
    PyErr_SetString(PyExc_ValueError, kParentCastFailure);
    return nullptr;
  }
}

// True when the sprite arguments make the constructor stop without initialising:
// a rectangle, texture or frame of the wrong type where its case is taken.
bool endsEarly(const char* fileName, PyObject* rect, PyObject* texture, PyObject* frame) {
  SGRect r;
  if (*fileName) return given(rect) && !toRect(rect, &r);
  if (given(texture)) return !textureIn(texture) || (given(rect) && !toRect(rect, &r));
  if (given(frame)) {
    PyTypeObject* type = __CPyClassBase::GetTypeObject<CPySpriteFrame>();
    return !(type->tp_flags & Py_TPFLAGS_READY) || !PyObject_TypeCheck(frame, type);
  }
  return false;
}

// The frame-name case of the sprite arguments (no file, texture or frame given)
// with a name the cache lacks: the ValueError, holding the whole name however
// long. True when it was raised.
bool frameNameMissing(const char* fileName, PyObject* texture, PyObject* frame, const char* frameName) {
  if (*fileName || given(texture) || given(frame) || !*frameName) return false;
  if (SGSpriteFrameCache::getInstance()->spriteFrameByName(frameName)) return false;
  PyErr_Format(PyExc_ValueError, "initWithSpriteFrameName: %s not found", frameName);
  return true;
}

// addChild(child, zOrder=-1, tag=-1): a negative z-order or tag keeps the child's own.
PyObject* addChild_Callable(PyObject* self, PyObject* args, PyObject* kwds) {
  static const char* keywords[] = {"child", "zOrder", "tag", nullptr};
  PyObject* child = nullptr;
  int zOrder = -1, tag = -1;
  if (!PyArg_ParseTupleAndKeywords(args, kwds, "O|ii", const_cast<char**>(keywords), &child, &zOrder, &tag))
    return argsFailed();
  auto* parent = engineObject<HVBNSprParent>(self);
  SGNode* node = bridgeIn<SGNode>(child);
  if (!parent || !node) Py_RETURN_NONE;
  return parentGuard([&] {
    parent->addChild(node, zOrder < 0 ? node->getZOrder() : zOrder, tag < 0 ? node->getTag() : tag);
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
  auto* parent = engineObject<HVBNSprParent>(self);
  SGNode* node = bridgeIn<SGNode>(child);
  if (!parent || !node) Py_RETURN_NONE;
  return parentGuard([&] {
    parent->removeChild(node, cleanup != 0);
    return pyNone();
  });
}

// A new HVSpriteBN object on every call; it does not own the parent's batch.
PyObject* getHVSpriteBN_Callable(PyObject* self, PyObject*) {
  auto* parent = engineObject<HVBNSprParent>(self);
  if (!parent) Py_RETURN_NONE;
  return CPySGObject::create<CPyHVSpriteBN>(parent->getBatch());
}

}  // namespace

PyMethodDef CPyHVBNSprParent::__methods__[] = {
    method("getHVSpriteBN", getHVSpriteBN_Callable),
    methodWithKeywords("addChild", addChild_Callable),
    methodWithKeywords("removeChild", removeChild_Callable),
    kEndOfMethods,
};

PyObject* CPyHVSpriteBN::__new__(PyTypeObject* type, PyObject* args, PyObject* kwds) {
  return newScriptMade<__HVSpriteBNWrapper>(PyClass::__new__(type, args, kwds));
}

int CPyHVSpriteBN::__init__(PyObject* self, PyObject* args, PyObject* kwds) {
  return initBatchFromArguments(engineObject<HVSpriteBN>(self), args, kwds);
}

PyObject* CPyHVBNSpr::__new__(PyTypeObject* type, PyObject* args, PyObject* kwds) {
  return newScriptMade<__HVBNSprWrapper>(PyClass::__new__(type, args, kwds));
}

int CPyHVBNSpr::__init__(PyObject* self, PyObject* args, PyObject* kwds) {
  static const char* keywords[] = {"fileName", "rect", "texture", "spriteFrame", "spriteFrameName", "rotated", nullptr};
  const char *fileName = "", *frameName = "";
  PyObject *rect = nullptr, *texture = nullptr, *frame = nullptr;
  unsigned char rotated = 0;
  if (!PyArg_ParseTupleAndKeywords(args, kwds, "|sOOOsb", const_cast<char**>(keywords), &fileName, &rect, &texture,
                                   &frame, &frameName, &rotated)) {
    SGLog("Failed to create HVBNSpr");
    return setterFailed();
  }
  if (frameNameMissing(fileName, texture, frame, frameName)) return -1;
  return initSpriteFromArguments(engineObject<HVBNSpr>(self), args, kwds);
}

PyObject* CPyHVBNSprParent::__new__(PyTypeObject* type, PyObject* args, PyObject* kwds) {
  return newScriptMade<__HVBNSprParentWrapper>(PyClass::__new__(type, args, kwds));
}

// The sprite part as HVBNSpr's; then a non-empty `batchnode` gives the batch
// that image with room for 30 quads, unless the sprite part stopped early.
int CPyHVBNSprParent::__init__(PyObject* self, PyObject* args, PyObject* kwds) {
  static const char* keywords[] = {"fileName",        "rect",    "texture",   "spriteFrame",
                                   "spriteFrameName", "rotated", "batchnode", nullptr};
  const char *fileName = "", *frameName = "", *batchFile = "";
  PyObject *rect = nullptr, *texture = nullptr, *frame = nullptr;
  unsigned char rotated = 0;
  if (!PyArg_ParseTupleAndKeywords(args, kwds, "|sOOOsbs", const_cast<char**>(keywords), &fileName, &rect, &texture,
                                   &frame, &frameName, &rotated, &batchFile)) {
    SGLog("Failed to create HVBNSprParent");
    return setterFailed();
  }
  if (frameNameMissing(fileName, texture, frame, frameName)) return -1;
  auto* parent = engineObject<HVBNSprParent>(self);
  // The sprite's own arguments, without the batch's.
  PyObject* spriteArgs = PyTuple_GetSlice(args, 0, 6);
  PyObject* spriteKwds = kwds ? PyDict_Copy(kwds) : nullptr;
  if (!spriteArgs || (kwds && !spriteKwds)) {
    Py_XDECREF(spriteArgs);
    return -1;
  }
  if (spriteKwds && PyDict_GetItemString(spriteKwds, "batchnode")) PyDict_DelItemString(spriteKwds, "batchnode");
  int result = initSpriteFromArguments(parent, spriteArgs, spriteKwds);
  Py_DECREF(spriteArgs);
  Py_XDECREF(spriteKwds);
  if (result < 0 || !parent || !*batchFile || endsEarly(fileName, rect, texture, frame)) return result;
  return constructorResult(parentGuard([&] { return pyBool(parent->initBatchWithFile(batchFile, kParentBatchCapacity)); }));
}

}  // namespace binding
}  // namespace stage2d
