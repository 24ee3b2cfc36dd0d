// The director, the OpenGL view and the scheduler.
//
// sharedDirector and sharedOpenGLView hold no state: every method is static and
// asks the engine's single director (SGDirector::getInstance()) or single view
// (SGGLView::getInstance()) again on each call, so `sharedDirector.f()` and
// `sharedDirector().f()` do the same.
#pragma once

#include "binding/core/ClassBase.h"
#include "binding/core/ObjectRecord.h"
#include "binding/core/PySGObject.h"

namespace stage2d {
namespace binding {

struct CPyDirector : PyClass<CPyDirector, CPyPlainRecord> {
  static constexpr const char* __name__ = "sharedDirector";
  static constexpr const char* __doc__ = "Python sharedDirector Object";
  static PyMethodDef __methods__[];
};

struct CPyEGLView : PyClass<CPyEGLView, CPyPlainRecord> {
  static constexpr const char* __name__ = "sharedOpenGLView";
  static constexpr const char* __doc__ = "Python sharedOpenGLView Object";
  static PyMethodDef __methods__[];
};

struct CPyScheduler : PyClass<CPyScheduler, CPySGObjectRecord, CPySGObject> {
  static constexpr const char* __name__ = "SGScheduler";
  static constexpr const char* __doc__ = "Python SGScheduler Object";
  static PyGetSetDef __getsets__[];
};

}  // namespace binding
}  // namespace stage2d
