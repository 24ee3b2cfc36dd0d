// Images, textures and texture atlases.
//
// SGTexture2D() and SGImage() made by a script own an engine object of their
// own (the record's room): __new__ makes it and the Python object holds one
// reference on it, dropped when the Python object dies. An engine object that
// still uses the texture then (a sprite showing it, the cache) keeps it alive,
// so nothing is ever left pointing at freed memory. Objects handed out by the
// engine (bridge-out) leave the room empty.
#pragma once

#include "binding/core/ClassBase.h"
#include "binding/core/ObjectRecord.h"
#include "binding/core/PySGObject.h"

namespace stage2d {
class SGImage;
class SGTexture2D;

namespace binding {

// The record of the two types that own an engine object made by their constructor.
struct CPyOwningRecord : CPySGObjectRecord {
  stage2d::SGObject* m_pOwned;  // one reference, or null

  static void initFields(CPyOwningRecord*) {}
  static void freeFields(CPyOwningRecord* self);  // unlinks, then drops the reference
};

struct CPyImage : PyClass<CPyImage, CPyOwningRecord, CPySGObject> {
  static constexpr const char* __name__ = "SGImage";
  static constexpr const char* __doc__ = "Python SGImage Object";
  static PyMethodDef __methods__[];
  static PyGetSetDef __getsets__[];
  static PyObject* __new__(PyTypeObject* type, PyObject* args, PyObject* kwds);
};

struct CPyTexture2D : PyClass<CPyTexture2D, CPyOwningRecord, CPySGObject> {
  static constexpr const char* __name__ = "SGTexture2D";
  static constexpr const char* __doc__ = "Python SGTexture2D Object";
  static PyMethodDef __methods__[];
  static PyGetSetDef __getsets__[];
  static PyObject* __new__(PyTypeObject* type, PyObject* args, PyObject* kwds);
};

struct CPyTextureAtlas : PyClass<CPyTextureAtlas, CPySGObjectRecord, CPySGObject> {
  static constexpr const char* __name__ = "SGTextureAtlas";
  static constexpr const char* __doc__ = "Python SGTextureAtlas Object";
  // Bound with the batch nodes (python_object_sg_batchnode.cpp).
  static PyMethodDef __methods__[];
  static PyGetSetDef __getsets__[];
  static PyObject* __new__(PyTypeObject* type, PyObject* args, PyObject* kwds);
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);  // (capacity, file="", texture=None)
};

// The bridge-in rule for texture and image arguments: the engine object, or null.
SGTexture2D* textureIn(PyObject* argument);
SGImage* imageIn(PyObject* argument);
// A new SGTexture2D object for `texture` (None for none).
PyObject* textureOut(SGTexture2D* texture);

}  // namespace binding
}  // namespace stage2d
