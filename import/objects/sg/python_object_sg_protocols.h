// Protocol mix-ins: colour and opacity, blend function, texture, label text.
// They hold nothing of their own: their properties work on the engine object of
// the node they are mixed into, when that object implements the protocol, and
// read None (ignoring writes) otherwise.
#pragma once

#include "binding/core/ClassBase.h"
#include "binding/core/ObjectRecord.h"
#include "binding/core/PySGObject.h"

namespace stage2d {
namespace binding {

struct CPyRGBAProtocol : PyClass<CPyRGBAProtocol, CPyPlainRecord> {
  static constexpr const char* __name__ = "SGRGBAProtocol";
  static constexpr const char* __doc__ = "Python SGRGBAProtocol Object";
  static PyGetSetDef __getsets__[];
};

struct CPyBlendProtocol : PyClass<CPyBlendProtocol, CPyPlainRecord> {
  static constexpr const char* __name__ = "SGBlendProtocol";
  static constexpr const char* __doc__ = "Python SGBlendProtocol Object";
  static PyGetSetDef __getsets__[];
};

struct CPyTextureProtocol : PyClass<CPyTextureProtocol, CPyPlainRecord, CPyBlendProtocol> {
  static constexpr const char* __name__ = "SGTextureProtocol";
  static constexpr const char* __doc__ = "Python SGTextureProtocol Object";
  static PyGetSetDef __getsets__[];
};

struct CPyLabelProtocol : PyClass<CPyLabelProtocol, CPyPlainRecord> {
  static constexpr const char* __name__ = "SGLabelProtocol";
  static constexpr const char* __doc__ = "Python SGLabelProtocol Object";
  static PyGetSetDef __getsets__[];
};

}  // namespace binding
}  // namespace stage2d
