// Sprite batch nodes and atlas nodes.
#pragma once

#include "binding/core/ClassBase.h"
#include "binding/core/ObjectRecord.h"
#include "binding/core/PySGObject.h"
#include "import/objects/sg/python_object_sg_node.h"
#include "import/objects/sg/python_object_sg_protocols.h"

namespace stage2d {
namespace binding {

struct CPySpriteBatchNode : PyClass<CPySpriteBatchNode, CPyNodeRecord, CPyNode, CPyTextureProtocol> {
  static constexpr const char* __name__ = "SGSpriteBatchNode";
  static constexpr const char* __doc__ = "Python SGSprite Object";
};

struct CPyAtlasNode : PyClass<CPyAtlasNode, CPyNodeRecord, CPyNodeRGBA, CPyTextureProtocol> {
  static constexpr const char* __name__ = "SGAtlasNode";
  static constexpr const char* __doc__ = "Python SGAtlasNode Object";
};

}  // namespace binding
}  // namespace stage2d
