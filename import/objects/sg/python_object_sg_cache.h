// Caches, file utilities and the audio engine: singleton services whose
// methods are all static and act on the engine's one instance.
#pragma once

#include "binding/core/ClassBase.h"
#include "binding/core/ObjectRecord.h"
#include "binding/core/PySGObject.h"

namespace stage2d {
namespace binding {

// Adds only a name, a doc string and a method table; the record type and the CPySGObject base
// supply the rest.
struct CPyAnimationCache : PyClass<CPyAnimationCache, CPySGObjectRecord, CPySGObject> {
  static constexpr const char* __name__ = "sharedAnimationCache";
  static constexpr const char* __doc__ = "Python sharedAnimationCache Object";
  static PyMethodDef __methods__[];
};

// A separate type with its own table, so a method added here does not appear on the other caches.
struct CPySpriteFrameCache : PyClass<CPySpriteFrameCache, CPySGObjectRecord, CPySGObject> {
  static constexpr const char* __name__ = "sharedSpriteFrameCache";
  static constexpr const char* __doc__ = "Python sharedSpriteFrameCache Object";
  static PyMethodDef __methods__[];
};

// Entries in this table hide entries of the same name inherited from CPySGObject.
struct CPyTextureCache : PyClass<CPyTextureCache, CPySGObjectRecord, CPySGObject> {
  static constexpr const char* __name__ = "sharedTextureCache";
  static constexpr const char* __doc__ = "Python sharedTextureCache Object";
  static PyMethodDef __methods__[];
};

// Unlike the caches, this uses the plain record and names no CPySGObject base, so its objects must
// not be read as a CPySGObjectRecord.
struct CPyFileUtils : PyClass<CPyFileUtils, CPyPlainRecord> {
  static constexpr const char* __name__ = "sharedFileUtils";
  static constexpr const char* __doc__ = "Python sharedFileUtils Object";
  static PyMethodDef __methods__[];
};

// Plain record again: nothing comes from CPySGObject.
struct CPySimpleAudioEngine : PyClass<CPySimpleAudioEngine, CPyPlainRecord> {
  static constexpr const char* __name__ = "sharedSimpleAudioEngine";
  static constexpr const char* __doc__ = "Python sharedSimpleAudioEngine Object";
  static PyMethodDef __methods__[];
};

}  // namespace binding
}  // namespace stage2d
