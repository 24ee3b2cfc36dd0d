// Actions: the base kinds, interval and instant actions.
#pragma once

#include "binding/core/ClassBase.h"
#include "binding/core/ObjectRecord.h"
#include "binding/core/PySGObject.h"

namespace stage2d {
namespace binding {

struct CPyAction : PyClass<CPyAction, CPySGObjectRecord, CPySGObject> {
  static constexpr const char* __name__ = "SGAction";
  static constexpr const char* __doc__ = "Python SGAction Action-Object";
  static PyMethodDef __methods__[];
  static PyGetSetDef __getsets__[];
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

struct CPyFiniteTimeAction : PyClass<CPyFiniteTimeAction, CPySGObjectRecord, CPyAction> {
  static constexpr const char* __name__ = "SGFiniteTimeAction";
  static constexpr const char* __doc__ = "Python SGFiniteTimeAction Action-Object";
  static PyMethodDef __methods__[];
  static PyGetSetDef __getsets__[];
};

struct CPySpeed : PyClass<CPySpeed, CPySGObjectRecord, CPyAction> {
  static constexpr const char* __name__ = "SGSpeed";
  static constexpr const char* __doc__ = "Python SGSpeed Action-Object";
  static PyMethodDef __methods__[];
  static PyGetSetDef __getsets__[];
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

struct CPyFollow : PyClass<CPyFollow, CPySGObjectRecord, CPyAction> {
  static constexpr const char* __name__ = "SGFollow";
  static constexpr const char* __doc__ = "Python SGFollow Action-Object";
  static PyMethodDef __methods__[];
  static PyGetSetDef __getsets__[];
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

struct CPyActionInterval : PyClass<CPyActionInterval, CPySGObjectRecord, CPyFiniteTimeAction> {
  static constexpr const char* __name__ = "SGActionInterval";
  static constexpr const char* __doc__ = "Python SGActionInterval Action-Object";
  static PyMethodDef __methods__[];
  static PyGetSetDef __getsets__[];
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

struct CPySequence : PyClass<CPySequence, CPySGObjectRecord, CPyActionInterval> {
  static constexpr const char* __name__ = "SGSequence";
  static constexpr const char* __doc__ = "Python SGSequence Action-Object";
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

struct CPyRepeat : PyClass<CPyRepeat, CPySGObjectRecord, CPyActionInterval> {
  static constexpr const char* __name__ = "SGRepeat";
  static constexpr const char* __doc__ = "Python SGRepeat Action-Object";
  static PyGetSetDef __getsets__[];
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

struct CPyRepeatForever : PyClass<CPyRepeatForever, CPySGObjectRecord, CPyActionInterval> {
  static constexpr const char* __name__ = "SGRepeatForever";
  static constexpr const char* __doc__ = "Python SGRepeatForever Action-Object";
  static PyGetSetDef __getsets__[];
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

struct CPySpawn : PyClass<CPySpawn, CPySGObjectRecord, CPyActionInterval> {
  static constexpr const char* __name__ = "SGSpawn";
  static constexpr const char* __doc__ = "Python SGSpawn Action-Object";
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

struct CPyRotateTo : PyClass<CPyRotateTo, CPySGObjectRecord, CPyActionInterval> {
  static constexpr const char* __name__ = "SGRotateTo";
  static constexpr const char* __doc__ = "Python SGRotateTo Action-Object";
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

struct CPyRotateBy : PyClass<CPyRotateBy, CPySGObjectRecord, CPyActionInterval> {
  static constexpr const char* __name__ = "SGRotateBy";
  static constexpr const char* __doc__ = "Python SGRotateBy Action-Object";
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

struct CPyMoveBy : PyClass<CPyMoveBy, CPySGObjectRecord, CPyActionInterval> {
  static constexpr const char* __name__ = "SGMoveBy";
  static constexpr const char* __doc__ = "Python SGMoveBy Action-Object";
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

struct CPyMoveTo : PyClass<CPyMoveTo, CPySGObjectRecord, CPyMoveBy> {
  static constexpr const char* __name__ = "SGMoveTo";
  static constexpr const char* __doc__ = "Python SGMoveTo Action-Object";
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

struct CPySkewTo : PyClass<CPySkewTo, CPySGObjectRecord, CPyActionInterval> {
  static constexpr const char* __name__ = "SGSkewTo";
  static constexpr const char* __doc__ = "Python SGSkewTo Action-Object";
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

struct CPySkewBy : PyClass<CPySkewBy, CPySGObjectRecord, CPySkewTo> {
  static constexpr const char* __name__ = "SGSkewBy";
  static constexpr const char* __doc__ = "Python SGSkewBy Action-Object";
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

struct CPyJumpBy : PyClass<CPyJumpBy, CPySGObjectRecord, CPyActionInterval> {
  static constexpr const char* __name__ = "SGJumpBy";
  static constexpr const char* __doc__ = "Python SGJumpBy Action-Object";
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

struct CPyJumpTo : PyClass<CPyJumpTo, CPySGObjectRecord, CPyJumpBy> {
  static constexpr const char* __name__ = "SGJumpTo";
  static constexpr const char* __doc__ = "Python SGJumpTo Action-Object";
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

struct CPyBezierBy : PyClass<CPyBezierBy, CPySGObjectRecord, CPyActionInterval> {
  static constexpr const char* __name__ = "SGBezierBy";
  static constexpr const char* __doc__ = "Python SGBezierBy Action-Object";
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

struct CPyBezierTo : PyClass<CPyBezierTo, CPySGObjectRecord, CPyBezierBy> {
  static constexpr const char* __name__ = "SGBezierTo";
  static constexpr const char* __doc__ = "Python SGBezierTo Action-Object";
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

struct CPyScaleTo : PyClass<CPyScaleTo, CPySGObjectRecord, CPyActionInterval> {
  static constexpr const char* __name__ = "SGScaleTo";
  static constexpr const char* __doc__ = "Python SGScaleTo Action-Object";
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

struct CPyScaleBy : PyClass<CPyScaleBy, CPySGObjectRecord, CPyScaleTo> {
  static constexpr const char* __name__ = "SGScaleBy";
  static constexpr const char* __doc__ = "Python SGScaleBy Action-Object";
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

struct CPyBlink : PyClass<CPyBlink, CPySGObjectRecord, CPyActionInterval> {
  static constexpr const char* __name__ = "SGBlink";
  static constexpr const char* __doc__ = "Python SGBlink Action-Object";
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

struct CPyFadeIn : PyClass<CPyFadeIn, CPySGObjectRecord, CPyActionInterval> {
  static constexpr const char* __name__ = "SGFadeIn";
  static constexpr const char* __doc__ = "Python SGFadeIn Action-Object";
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

struct CPyFadeOut : PyClass<CPyFadeOut, CPySGObjectRecord, CPyActionInterval> {
  static constexpr const char* __name__ = "SGFadeOut";
  static constexpr const char* __doc__ = "Python SGFadeOut Action-Object";
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

struct CPyFadeTo : PyClass<CPyFadeTo, CPySGObjectRecord, CPyActionInterval> {
  static constexpr const char* __name__ = "SGFadeTo";
  static constexpr const char* __doc__ = "Python SGFadeTo Action-Object";
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

struct CPyTintBy : PyClass<CPyTintBy, CPySGObjectRecord, CPyActionInterval> {
  static constexpr const char* __name__ = "SGTintBy";
  static constexpr const char* __doc__ = "Python SGTintBy Action-Object";
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

struct CPyTintTo : PyClass<CPyTintTo, CPySGObjectRecord, CPyActionInterval> {
  static constexpr const char* __name__ = "SGTintTo";
  static constexpr const char* __doc__ = "Python SGTintTo Action-Object";
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

struct CPyDelayTime : PyClass<CPyDelayTime, CPySGObjectRecord, CPyActionInterval> {
  static constexpr const char* __name__ = "SGDelayTime";
  static constexpr const char* __doc__ = "Python SGDelayTime Action-Object";
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

struct CPyReverseTime : PyClass<CPyReverseTime, CPySGObjectRecord, CPyActionInterval> {
  static constexpr const char* __name__ = "SGReverseTime";
  static constexpr const char* __doc__ = "Python SGReverseTime Action-Object";
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

struct CPyAnimate : PyClass<CPyAnimate, CPySGObjectRecord, CPyActionInterval> {
  static constexpr const char* __name__ = "SGAnimate";
  static constexpr const char* __doc__ = "Python SGAnimate Action-Object";
  static PyGetSetDef __getsets__[];
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

struct CPyTargetedAction : PyClass<CPyTargetedAction, CPySGObjectRecord, CPyActionInterval> {
  static constexpr const char* __name__ = "SGTargetedAction";
  static constexpr const char* __doc__ = "Python SGTargetedAction Action-Object";
  static PyGetSetDef __getsets__[];
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

struct CPyActionInstant : PyClass<CPyActionInstant, CPySGObjectRecord, CPyFiniteTimeAction> {
  static constexpr const char* __name__ = "SGActionInstant";
  static constexpr const char* __doc__ = "Python SGActionInstant Action-Object";
};

struct CPyShow : PyClass<CPyShow, CPySGObjectRecord, CPyActionInstant> {
  static constexpr const char* __name__ = "SGShow";
  static constexpr const char* __doc__ = "Python SGShow Action-Object";
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

struct CPyHide : PyClass<CPyHide, CPySGObjectRecord, CPyActionInstant> {
  static constexpr const char* __name__ = "SGHide";
  static constexpr const char* __doc__ = "Python SGHide Action-Object";
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

struct CPyToggleVisibility : PyClass<CPyToggleVisibility, CPySGObjectRecord, CPyActionInstant> {
  static constexpr const char* __name__ = "SGToggleVisibility";
  static constexpr const char* __doc__ = "Python SGToggleVisibility Action-Object";
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

struct CPyRemoveSelf : PyClass<CPyRemoveSelf, CPySGObjectRecord, CPyActionInstant> {
  static constexpr const char* __name__ = "SGRemoveSelf";
  static constexpr const char* __doc__ = "Python SGRemoveSelf Action-Object";
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

struct CPyFlipX : PyClass<CPyFlipX, CPySGObjectRecord, CPyActionInstant> {
  static constexpr const char* __name__ = "SGFlipX";
  static constexpr const char* __doc__ = "Python SGFlipX Action-Object";
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

struct CPyFlipY : PyClass<CPyFlipY, CPySGObjectRecord, CPyActionInstant> {
  static constexpr const char* __name__ = "SGFlipY";
  static constexpr const char* __doc__ = "Python SGFlipY Action-Object";
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

struct CPyPlace : PyClass<CPyPlace, CPySGObjectRecord, CPyActionInstant> {
  static constexpr const char* __name__ = "SGPlace";
  static constexpr const char* __doc__ = "Python SGPlace Action-Object";
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

}  // namespace binding
}  // namespace stage2d
