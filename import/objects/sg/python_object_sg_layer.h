// Layers: plain, colour and opacity, colour, gradient, multiplexer.
#pragma once

#include "binding/core/ClassBase.h"
#include "binding/core/ObjectRecord.h"
#include "binding/core/PySGObject.h"
#include "import/objects/sg/python_object_sg_node.h"
#include "import/objects/sg/python_object_sg_delegates.h"
#include "import/objects/sg/python_object_sg_protocols.h"

namespace stage2d {
namespace binding {

struct CPyLayer : PyClass<CPyLayer, CPyNodeRecord, CPyNode, CPyTouchDelegate, CPyAccelerometerDelegate, CPyKeypadDelegate> {
  static constexpr const char* __name__ = "SGLayer";
  static constexpr const char* __doc__ = "Python SGLayer Object";
};

struct CPyLayerRGBA : PyClass<CPyLayerRGBA, CPyNodeRecord, CPyLayer, CPyRGBAProtocol> {
  static constexpr const char* __name__ = "SGLayerRGBA";
  static constexpr const char* __doc__ = "Python SGLayerRGBA Object";
};

struct CPyLayerColor : PyClass<CPyLayerColor, CPyNodeRecord, CPyLayerRGBA, CPyBlendProtocol> {
  static constexpr const char* __name__ = "SGLayerColor";
  static constexpr const char* __doc__ = "Python SGLayerColor Object";
};

struct CPyLayerGradient : PyClass<CPyLayerGradient, CPyNodeRecord, CPyLayerColor> {
  static constexpr const char* __name__ = "SGLayerGradient";
  static constexpr const char* __doc__ = "Python SGLayerGradient Object";
};

struct CPyLayerMultiplex : PyClass<CPyLayerMultiplex, CPyNodeRecord, CPyLayer> {
  static constexpr const char* __name__ = "SGLayerMultiplex";
  static constexpr const char* __doc__ = "Python SGLayerMultiplex Object";
};

}  // namespace binding
}  // namespace stage2d
