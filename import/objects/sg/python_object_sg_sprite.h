// Sprites, nine-slice sprites, sprite frames and animations.
#pragma once

#include "binding/core/ClassBase.h"
#include "binding/core/ObjectRecord.h"
#include "binding/core/PySGObject.h"
#include "import/objects/sg/python_object_sg_node.h"
#include "import/objects/sg/python_object_sg_protocols.h"

namespace stage2d {
namespace binding {

struct CPySprite : PyClass<CPySprite, CPyNodeRecord, CPyNodeRGBA, CPyTextureProtocol> {
  static constexpr const char* __name__ = "SGSprite";
  static constexpr const char* __doc__ = "Python SGSprite Object";
};

struct CPyScale9Sprite : PyClass<CPyScale9Sprite, CPyNodeRecord, CPyNodeRGBA> {
  static constexpr const char* __name__ = "SGScale9Sprite";
  static constexpr const char* __doc__ = "Python SGScale9Sprite Object";
};

struct CPySpriteFrame : PyClass<CPySpriteFrame, CPySGObjectRecord, CPySGObject> {
  static constexpr const char* __name__ = "SGSpriteFrame";
  static constexpr const char* __doc__ = "Python SGSpriteFrame Object";
};

struct CPyAnimation : PyClass<CPyAnimation, CPySGObjectRecord, CPySGObject> {
  static constexpr const char* __name__ = "SGAnimation";
  static constexpr const char* __doc__ = "Python SGAnimation Object";
};

}  // namespace binding
}  // namespace stage2d
