// Protocol mix-ins: colour and opacity, blend function, texture, label text.
#pragma once

#include "binding/core/ClassBase.h"
#include "binding/core/ObjectRecord.h"
#include "binding/core/PySGObject.h"

namespace stage2d {
namespace binding {

struct CPyRGBAProtocol : PyClass<CPyRGBAProtocol, CPyPlainRecord> {
  static constexpr const char* __name__ = "SGRGBAProtocol";
  static constexpr const char* __doc__ = "Python SGRGBAProtocol Object";
};

struct CPyBlendProtocol : PyClass<CPyBlendProtocol, CPyPlainRecord> {
  static constexpr const char* __name__ = "SGBlendProtocol";
  static constexpr const char* __doc__ = "Python SGBlendProtocol Object";
};

struct CPyTextureProtocol : PyClass<CPyTextureProtocol, CPyPlainRecord, CPyBlendProtocol> {
  static constexpr const char* __name__ = "SGTextureProtocol";
  static constexpr const char* __doc__ = "Python SGTextureProtocol Object";
};

struct CPyLabelProtocol : PyClass<CPyLabelProtocol, CPyPlainRecord> {
  static constexpr const char* __name__ = "SGLabelProtocol";
  static constexpr const char* __doc__ = "Python SGLabelProtocol Object";
};

}  // namespace binding
}  // namespace stage2d
