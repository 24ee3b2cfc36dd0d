// Nodes and scenes.
#pragma once

#include "binding/core/ClassBase.h"
#include "binding/core/ObjectRecord.h"
#include "binding/core/PySGObject.h"
#include "binding/core/WrapperImpl.h"
#include "engine/scene/SGNode.h"
#include "engine/scene/SGScene.h"
#include "import/objects/sg/python_object_sg_protocols.h"

namespace stage2d {
namespace binding {

struct CPyNode : PyClass<CPyNode, CPyNodeRecord, CPySGObject> {
  static constexpr const char* __name__ = "SGNode";
  static constexpr const char* __doc__ = "Python Node Object";
  static PyMethodDef __methods__[];
  static PyGetSetDef __getsets__[];
  static PyObject* __new__(PyTypeObject* type, PyObject* args, PyObject* kwds);
};

struct CPyNodeRGBA : PyClass<CPyNodeRGBA, CPyNodeRecord, CPyNode, CPyRGBAProtocol> {
  static constexpr const char* __name__ = "SGNodeRGBA";
  static constexpr const char* __doc__ = "Python SGNodeRGBA Object";
  static PyObject* __new__(PyTypeObject* type, PyObject* args, PyObject* kwds);
};

struct CPyScene : PyClass<CPyScene, CPyNodeRecord, CPyNode> {
  static constexpr const char* __name__ = "SGScene";
  static constexpr const char* __doc__ = "Python SGScene Object";
  static PyObject* __new__(PyTypeObject* type, PyObject* args, PyObject* kwds);
};

// The engine objects that scripts make for these types.
class __SGNodeWrapper : public TNodeWrapper<__SGNodeWrapper, SGNode, CPyNode> {};
class __SGNodeRGBAWrapper : public TNodeWrapper<__SGNodeRGBAWrapper, SGNodeRGBA, CPyNodeRGBA> {};
class __SGSceneWrapper : public TNodeWrapper<__SGSceneWrapper, SGScene, CPyScene> {};

// A node object for `node` as the scene graph hands it out: a script-made node's
// own Python object, else a new SGNode object; None for no node.
PyObject* nodeOut(SGNode* node);

}  // namespace binding
}  // namespace stage2d
