// The game's batched sprite nodes and the wrappers scripts make for them.
#pragma once

#include "binding/core/ClassBase.h"
#include "binding/core/ObjectRecord.h"
#include "binding/core/PySGObject.h"
#include "custom/HVBatchedSprites.h"
#include "import/objects/sg/python_object_sg_batchnode.h"
#include "import/objects/sg/python_object_sg_sprite.h"

namespace stage2d {
namespace binding {

struct CPyHVSpriteBN : PyClass<CPyHVSpriteBN, CPyNodeRecord, CPySpriteBatchNode> {
  static constexpr const char* __name__ = "HVSpriteBN";
  static constexpr const char* __doc__ = "Python HVSpriteBN Object";
  // Creates the __HVSpriteBNWrapper before __init__ runs, so __init__ can fetch it with
  // engineObject, and a script subclass has one even if it never calls the base's __init__.
  static PyObject* __new__(PyTypeObject* type, PyObject* args, PyObject* kwds);
  // HVSpriteBN(fileImage="", texture=None, capacity=29)
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

struct CPyHVBNSprParent : PyClass<CPyHVBNSprParent, CPyNodeRecord, CPySprite> {
  static constexpr const char* __name__ = "HVBNSprParent";
  static constexpr const char* __doc__ = "Python HVBNSprParent Object";
  static PyMethodDef __methods__[];
  static PyObject* __new__(PyTypeObject* type, PyObject* args, PyObject* kwds);
  // the SGSprite arguments, then batchnode="" (an image file for the batch)
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

struct CPyHVBNSpr : PyClass<CPyHVBNSpr, CPyNodeRecord, CPySprite> {
  static constexpr const char* __name__ = "HVBNSpr";
  static constexpr const char* __doc__ = "Python HVBNSpr Object";
  static PyObject* __new__(PyTypeObject* type, PyObject* args, PyObject* kwds);
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);  // the SGSprite arguments
};

// These are the engine classes that the __new__ methods hand to newScriptMade. Each names itself,
// its engine class and its Python class, and the three have to stay matched.
class __HVSpriteBNWrapper : public TBatchNodeWrapper<__HVSpriteBNWrapper, HVSpriteBN, CPyHVSpriteBN> {};
class __HVBNSprWrapper : public TSpriteWrapper<__HVBNSprWrapper, HVBNSpr, CPyHVBNSpr> {};
class __HVBNSprParentWrapper : public TSpriteWrapper<__HVBNSprParentWrapper, HVBNSprParent, CPyHVBNSprParent> {};

}  // namespace binding
}  // namespace stage2d
