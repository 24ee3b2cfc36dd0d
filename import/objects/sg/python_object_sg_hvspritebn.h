// The game's batched sprite nodes.
#pragma once

#include "binding/core/ClassBase.h"
#include "binding/core/ObjectRecord.h"
#include "binding/core/PySGObject.h"
#include "import/objects/sg/python_object_sg_batchnode.h"
#include "import/objects/sg/python_object_sg_sprite.h"

namespace stage2d {
namespace binding {

struct CPyHVSpriteBN : PyClass<CPyHVSpriteBN, CPyNodeRecord, CPySpriteBatchNode> {
  static constexpr const char* __name__ = "HVSpriteBN";
  static constexpr const char* __doc__ = "Python HVSpriteBN Object";
};

struct CPyHVBNSprParent : PyClass<CPyHVBNSprParent, CPyNodeRecord, CPySprite> {
  static constexpr const char* __name__ = "HVBNSprParent";
  static constexpr const char* __doc__ = "Python HVBNSprParent Object";
};

struct CPyHVBNSpr : PyClass<CPyHVBNSpr, CPyNodeRecord, CPySprite> {
  static constexpr const char* __name__ = "HVBNSpr";
  static constexpr const char* __doc__ = "Python HVBNSpr Object";
};

}  // namespace binding
}  // namespace stage2d
