// Layers: plain, colour and opacity, colour, gradient, multiplexer.
#pragma once

#include "binding/core/ClassBase.h"
#include "binding/core/LayerWrapper.h"
#include "binding/core/ObjectRecord.h"
#include "binding/core/PySGObject.h"
#include "engine/scene/SGLayer.h"
#include "import/objects/sg/python_object_sg_node.h"
#include "import/objects/sg/python_object_sg_delegates.h"
#include "import/objects/sg/python_object_sg_protocols.h"

namespace stage2d {
namespace binding {

// Declares the Python types for the layer family and, below them, the engine classes used when a
// script makes one. The names after CPyNodeRecord are base types: a gradient builds on a colour
// layer, which builds on the RGBA layer and then on the plain one, while the multiplexer builds on
// the plain layer directly. All five share the CPyNodeRecord object layout. Each has its own
// __new__, and only the colour, gradient and multiplex types add an __init__ for arguments.
struct CPyLayer : PyClass<CPyLayer, CPyNodeRecord, CPyNode, CPyTouchDelegate, CPyAccelerometerDelegate, CPyKeypadDelegate> {
  static constexpr const char* __name__ = "SGLayer";
  static constexpr const char* __doc__ = "Python SGLayer Object";
  static PyMethodDef __methods__[];
  static PyGetSetDef __getsets__[];
  static PyObject* __new__(PyTypeObject* type, PyObject* args, PyObject* kwds);
};

// It has no method or property table of its own; what it adds over CPyLayer comes from
// CPyRGBAProtocol in the base list.
struct CPyLayerRGBA : PyClass<CPyLayerRGBA, CPyNodeRecord, CPyLayer, CPyRGBAProtocol> {
  static constexpr const char* __name__ = "SGLayerRGBA";
  static constexpr const char* __doc__ = "Python SGLayerRGBA Object";
  static PyObject* __new__(PyTypeObject* type, PyObject* args, PyObject* kwds);
};

struct CPyLayerColor : PyClass<CPyLayerColor, CPyNodeRecord, CPyLayerRGBA, CPyBlendProtocol> {
  static constexpr const char* __name__ = "SGLayerColor";
  static constexpr const char* __doc__ = "Python SGLayerColor Object";
  static PyMethodDef __methods__[];
  static PyObject* __new__(PyTypeObject* type, PyObject* args, PyObject* kwds);
  // All three arguments are optional. The format accepts any object as the color, so its type is
  // not checked by the parse itself.
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);  // "|Off": color, width, height
};

struct CPyLayerGradient : PyClass<CPyLayerGradient, CPyNodeRecord, CPyLayerColor> {
  static constexpr const char* __name__ = "SGLayerGradient";
  static constexpr const char* __doc__ = "Python SGLayerGradient Object";
  static PyMethodDef __methods__[];
  static PyGetSetDef __getsets__[];
  static PyObject* __new__(PyTypeObject* type, PyObject* args, PyObject* kwds);
  // As three plain objects, start, end and v all pass the parse whatever their types.
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);  // "|OOO": start, end, v
};

struct CPyLayerMultiplex : PyClass<CPyLayerMultiplex, CPyNodeRecord, CPyLayer> {
  static constexpr const char* __name__ = "SGLayerMultiplex";
  static constexpr const char* __doc__ = "Python SGLayerMultiplex Object";
  static PyMethodDef __methods__[];
  static PyObject* __new__(PyTypeObject* type, PyObject* args, PyObject* kwds);
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);  // "|O": O, a sequence of layers
};

// The engine objects that scripts make for these types.
class __SGLayerWrapper : public TLayerWrapper<__SGLayerWrapper, SGLayer, CPyLayer> {};
// The three template arguments must agree: the class itself, the engine class it extends and the
// Python type that stands for it.
class __SGLayerRGBAWrapper : public TLayerWrapper<__SGLayerRGBAWrapper, SGLayerRGBA, CPyLayerRGBA> {};
class __SGLayerColorWrapper : public TLayerWrapper<__SGLayerColorWrapper, SGLayerColor, CPyLayerColor> {};
class __SGLayerGradientWrapper : public TLayerWrapper<__SGLayerGradientWrapper, SGLayerGradient, CPyLayerGradient> {};
class __SGLayerMultiplexWrapper
    : public TLayerWrapper<__SGLayerMultiplexWrapper, SGLayerMultiplex, CPyLayerMultiplex> {};

}  // namespace binding
}  // namespace stage2d
