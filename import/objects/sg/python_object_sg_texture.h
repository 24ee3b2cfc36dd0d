// Images, textures and texture atlases.
#pragma once

#include "binding/core/ClassBase.h"
#include "binding/core/ObjectRecord.h"
#include "binding/core/PySGObject.h"

namespace stage2d {
namespace binding {

struct CPyImage : PyClass<CPyImage, CPySGObjectRecord, CPySGObject> {
  static constexpr const char* __name__ = "SGImage";
  static constexpr const char* __doc__ = "Python SGImage Object";
};

struct CPyTexture2D : PyClass<CPyTexture2D, CPySGObjectRecord, CPySGObject> {
  static constexpr const char* __name__ = "SGTexture2D";
  static constexpr const char* __doc__ = "Python SGTexture2D Object";
};

struct CPyTextureAtlas : PyClass<CPyTextureAtlas, CPySGObjectRecord, CPySGObject> {
  static constexpr const char* __name__ = "SGTextureAtlas";
  static constexpr const char* __doc__ = "Python SGTextureAtlas Object";
};

}  // namespace binding
}  // namespace stage2d
