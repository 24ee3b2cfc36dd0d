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
};

struct CPyFiniteTimeAction : PyClass<CPyFiniteTimeAction, CPySGObjectRecord, CPyAction> {
  static constexpr const char* __name__ = "SGFiniteTimeAction";
  static constexpr const char* __doc__ = "Python SGFiniteTimeAction Action-Object";
};

struct CPySpeed : PyClass<CPySpeed, CPySGObjectRecord, CPyAction> {
  static constexpr const char* __name__ = "SGSpeed";
  static constexpr const char* __doc__ = "Python SGSpeed Action-Object";
};

struct CPyFollow : PyClass<CPyFollow, CPySGObjectRecord, CPyAction> {
  static constexpr const char* __name__ = "SGFollow";
  static constexpr const char* __doc__ = "Python SGFollow Action-Object";
};

struct CPyActionInterval : PyClass<CPyActionInterval, CPySGObjectRecord, CPyFiniteTimeAction> {
  static constexpr const char* __name__ = "SGActionInterval";
  static constexpr const char* __doc__ = "Python SGActionInterval Action-Object";
};

struct CPySequence : PyClass<CPySequence, CPySGObjectRecord, CPyActionInterval> {
  static constexpr const char* __name__ = "SGSequence";
  static constexpr const char* __doc__ = "Python SGSequence Action-Object";
};

struct CPyRepeat : PyClass<CPyRepeat, CPySGObjectRecord, CPyActionInterval> {
  static constexpr const char* __name__ = "SGRepeat";
  static constexpr const char* __doc__ = "Python SGRepeat Action-Object";
};

struct CPyRepeatForever : PyClass<CPyRepeatForever, CPySGObjectRecord, CPyActionInterval> {
  static constexpr const char* __name__ = "SGRepeatForever";
  static constexpr const char* __doc__ = "Python SGRepeatForever Action-Object";
};

struct CPySpawn : PyClass<CPySpawn, CPySGObjectRecord, CPyActionInterval> {
  static constexpr const char* __name__ = "SGSpawn";
  static constexpr const char* __doc__ = "Python SGSpawn Action-Object";
};

struct CPyRotateTo : PyClass<CPyRotateTo, CPySGObjectRecord, CPyActionInterval> {
  static constexpr const char* __name__ = "SGRotateTo";
  static constexpr const char* __doc__ = "Python SGRotateTo Action-Object";
};

struct CPyRotateBy : PyClass<CPyRotateBy, CPySGObjectRecord, CPyActionInterval> {
  static constexpr const char* __name__ = "SGRotateBy";
  static constexpr const char* __doc__ = "Python SGRotateBy Action-Object";
};

struct CPyMoveBy : PyClass<CPyMoveBy, CPySGObjectRecord, CPyActionInterval> {
  static constexpr const char* __name__ = "SGMoveBy";
  static constexpr const char* __doc__ = "Python SGMoveBy Action-Object";
};

struct CPyMoveTo : PyClass<CPyMoveTo, CPySGObjectRecord, CPyMoveBy> {
  static constexpr const char* __name__ = "SGMoveTo";
  static constexpr const char* __doc__ = "Python SGMoveTo Action-Object";
};

struct CPySkewTo : PyClass<CPySkewTo, CPySGObjectRecord, CPyActionInterval> {
  static constexpr const char* __name__ = "SGSkewTo";
  static constexpr const char* __doc__ = "Python SGSkewTo Action-Object";
};

struct CPySkewBy : PyClass<CPySkewBy, CPySGObjectRecord, CPySkewTo> {
  static constexpr const char* __name__ = "SGSkewBy";
  static constexpr const char* __doc__ = "Python SGSkewBy Action-Object";
};

struct CPyJumpBy : PyClass<CPyJumpBy, CPySGObjectRecord, CPyActionInterval> {
  static constexpr const char* __name__ = "SGJumpBy";
  static constexpr const char* __doc__ = "Python SGJumpBy Action-Object";
};

struct CPyJumpTo : PyClass<CPyJumpTo, CPySGObjectRecord, CPyJumpBy> {
  static constexpr const char* __name__ = "SGJumpTo";
  static constexpr const char* __doc__ = "Python SGJumpTo Action-Object";
};

struct CPyBezierBy : PyClass<CPyBezierBy, CPySGObjectRecord, CPyActionInterval> {
  static constexpr const char* __name__ = "SGBezierBy";
  static constexpr const char* __doc__ = "Python SGBezierBy Action-Object";
};

struct CPyBezierTo : PyClass<CPyBezierTo, CPySGObjectRecord, CPyBezierBy> {
  static constexpr const char* __name__ = "SGBezierTo";
  static constexpr const char* __doc__ = "Python SGBezierTo Action-Object";
};

struct CPyScaleTo : PyClass<CPyScaleTo, CPySGObjectRecord, CPyActionInterval> {
  static constexpr const char* __name__ = "SGScaleTo";
  static constexpr const char* __doc__ = "Python SGScaleTo Action-Object";
};

struct CPyScaleBy : PyClass<CPyScaleBy, CPySGObjectRecord, CPyScaleTo> {
  static constexpr const char* __name__ = "SGScaleBy";
  static constexpr const char* __doc__ = "Python SGScaleBy Action-Object";
};

struct CPyBlink : PyClass<CPyBlink, CPySGObjectRecord, CPyActionInterval> {
  static constexpr const char* __name__ = "SGBlink";
  static constexpr const char* __doc__ = "Python SGBlink Action-Object";
};

struct CPyFadeIn : PyClass<CPyFadeIn, CPySGObjectRecord, CPyActionInterval> {
  static constexpr const char* __name__ = "SGFadeIn";
  static constexpr const char* __doc__ = "Python SGFadeIn Action-Object";
};

struct CPyFadeOut : PyClass<CPyFadeOut, CPySGObjectRecord, CPyActionInterval> {
  static constexpr const char* __name__ = "SGFadeOut";
  static constexpr const char* __doc__ = "Python SGFadeOut Action-Object";
};

struct CPyFadeTo : PyClass<CPyFadeTo, CPySGObjectRecord, CPyActionInterval> {
  static constexpr const char* __name__ = "SGFadeTo";
  static constexpr const char* __doc__ = "Python SGFadeTo Action-Object";
};

struct CPyTintBy : PyClass<CPyTintBy, CPySGObjectRecord, CPyActionInterval> {
  static constexpr const char* __name__ = "SGTintBy";
  static constexpr const char* __doc__ = "Python SGTintBy Action-Object";
};

struct CPyTintTo : PyClass<CPyTintTo, CPySGObjectRecord, CPyActionInterval> {
  static constexpr const char* __name__ = "SGTintTo";
  static constexpr const char* __doc__ = "Python SGTintTo Action-Object";
};

struct CPyDelayTime : PyClass<CPyDelayTime, CPySGObjectRecord, CPyActionInterval> {
  static constexpr const char* __name__ = "SGDelayTime";
  static constexpr const char* __doc__ = "Python SGDelayTime Action-Object";
};

struct CPyReverseTime : PyClass<CPyReverseTime, CPySGObjectRecord, CPyActionInterval> {
  static constexpr const char* __name__ = "SGReverseTime";
  static constexpr const char* __doc__ = "Python SGReverseTime Action-Object";
};

struct CPyAnimate : PyClass<CPyAnimate, CPySGObjectRecord, CPyActionInterval> {
  static constexpr const char* __name__ = "SGAnimate";
  static constexpr const char* __doc__ = "Python SGAnimate Action-Object";
};

struct CPyTargetedAction : PyClass<CPyTargetedAction, CPySGObjectRecord, CPyActionInterval> {
  static constexpr const char* __name__ = "SGTargetedAction";
  static constexpr const char* __doc__ = "Python SGTargetedAction Action-Object";
};

struct CPyActionInstant : PyClass<CPyActionInstant, CPySGObjectRecord, CPyFiniteTimeAction> {
  static constexpr const char* __name__ = "SGActionInstant";
  static constexpr const char* __doc__ = "Python SGActionInstant Action-Object";
};

struct CPyShow : PyClass<CPyShow, CPySGObjectRecord, CPyActionInstant> {
  static constexpr const char* __name__ = "SGShow";
  static constexpr const char* __doc__ = "Python SGShow Action-Object";
};

struct CPyHide : PyClass<CPyHide, CPySGObjectRecord, CPyActionInstant> {
  static constexpr const char* __name__ = "SGHide";
  static constexpr const char* __doc__ = "Python SGHide Action-Object";
};

struct CPyToggleVisibility : PyClass<CPyToggleVisibility, CPySGObjectRecord, CPyActionInstant> {
  static constexpr const char* __name__ = "SGToggleVisibility";
  static constexpr const char* __doc__ = "Python SGToggleVisibility Action-Object";
};

struct CPyRemoveSelf : PyClass<CPyRemoveSelf, CPySGObjectRecord, CPyActionInstant> {
  static constexpr const char* __name__ = "SGRemoveSelf";
  static constexpr const char* __doc__ = "Python SGRemoveSelf Action-Object";
};

struct CPyFlipX : PyClass<CPyFlipX, CPySGObjectRecord, CPyActionInstant> {
  static constexpr const char* __name__ = "SGFlipX";
  static constexpr const char* __doc__ = "Python SGFlipX Action-Object";
};

struct CPyFlipY : PyClass<CPyFlipY, CPySGObjectRecord, CPyActionInstant> {
  static constexpr const char* __name__ = "SGFlipY";
  static constexpr const char* __doc__ = "Python SGFlipY Action-Object";
};

struct CPyPlace : PyClass<CPyPlace, CPySGObjectRecord, CPyActionInstant> {
  static constexpr const char* __name__ = "SGPlace";
  static constexpr const char* __doc__ = "Python SGPlace Action-Object";
};

}  // namespace binding
}  // namespace stage2d
