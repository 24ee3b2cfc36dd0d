// The game's own layers and sprites: touch-forwarding scene layer, rolling and following layers, colliding sprite.
#pragma once

#include "binding/core/ClassBase.h"
#include "binding/core/ObjectRecord.h"
#include "binding/core/PySGObject.h"
#include "import/objects/sg/python_object_sg_layer.h"
#include "import/objects/sg/python_object_sg_sprite.h"

namespace stage2d {
namespace binding {

struct CPySceneTouch : PyClass<CPySceneTouch, CPyNodeRecord, CPyLayer> {
  static constexpr const char* __name__ = "SceneTouch";
  static constexpr const char* __doc__ = "Python SceneTouch Object";
};

struct CPyRoll : PyClass<CPyRoll, CPyNodeRecord, CPyLayer> {
  static constexpr const char* __name__ = "SGRoll";
  static constexpr const char* __doc__ = "Python SGRoll Object";
};

struct CPyFollowLayer : PyClass<CPyFollowLayer, CPyNodeRecord, CPyLayer> {
  static constexpr const char* __name__ = "SGFollowLayer";
  static constexpr const char* __doc__ = "Python SGFollowLayer Object";
};

struct CPySGCollideSprite : PyClass<CPySGCollideSprite, CPyNodeRecord, CPySprite> {
  static constexpr const char* __name__ = "SGCollideSprite";
  static constexpr const char* __doc__ = "Python SGCollideSprite Object";
};

}  // namespace binding
}  // namespace stage2d
