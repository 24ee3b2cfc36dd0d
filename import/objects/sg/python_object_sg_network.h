// The network object.
#pragma once

#include "binding/core/ClassBase.h"
#include "binding/core/ObjectRecord.h"
#include "binding/core/PySGObject.h"
#include "import/objects/sg/python_object_sg_layer.h"

namespace stage2d {
namespace binding {

struct CPyNetwork : PyClass<CPyNetwork, CPyNodeRecord, CPyLayer> {
  static constexpr const char* __name__ = "SGNetwork";
  static constexpr const char* __doc__ = "Python SGNetwork Object";
};

}  // namespace binding
}  // namespace stage2d
