// The action types for scripts: one constructor row per type (ActionRows.h),
// then the methods and properties of the base kinds and of the composites.
#include "import/objects/sg/python_object_sg_action.h"

#include "binding/core/ActionRows.h"
#include "binding/core/PropertyRows.h"
#include "engine/actions/SGActionAppearance.h"
#include "engine/actions/SGActionInstant.h"
#include "engine/actions/SGActionInterval.h"
#include "engine/actions/SGActionTransform.h"
#include "engine/actions/SGAnimate.h"
#include "engine/scene/SGAnimation.h"
#include "import/objects/sg/python_object_sg_node.h"
#include "import/objects/sg/python_object_sg_sprite.h"

namespace stage2d {
namespace binding {
namespace {

// ---------------------------------------------------------------- call sites
constexpr char kActionClass[] = "stage2d::SGAction";
constexpr char kFiniteClass[] = "stage2d::SGFiniteTimeAction";
constexpr char kIntervalClass[] = "stage2d::SGActionInterval";
constexpr char kSpeedClass[] = "stage2d::SGSpeed";
constexpr char kFollowClass[] = "stage2d::SGFollow";
constexpr char kRepeatClass[] = "stage2d::SGRepeat";
constexpr char kRepeatForeverClass[] = "stage2d::SGRepeatForever";
constexpr char kAnimateClass[] = "stage2d::SGAnimate";
constexpr char kTargetedClass[] = "stage2d::SGTargetedAction";

using ActionCall = At<SGAction, kActionClass>;
using ActionUnguarded = At<SGAction, kActionClass, true>;
using FiniteCall = At<SGFiniteTimeAction, kFiniteClass>;
using IntervalCall = At<SGActionInterval, kIntervalClass>;
using IntervalUnguarded = At<SGActionInterval, kIntervalClass, true>;
using SpeedCall = At<SGSpeed, kSpeedClass>;
using FollowCall = At<SGFollow, kFollowClass>;
using FollowUnguarded = At<SGFollow, kFollowClass, true>;
using RepeatCall = At<SGRepeat, kRepeatClass>;
using RepeatForeverCall = At<SGRepeatForever, kRepeatForeverClass>;
using AnimateCall = At<SGAnimate, kAnimateClass>;
using TargetedCall = At<SGTargetedAction, kTargetedClass>;

// ---------------------------------------------------------------- factories with rules of their own
// Angle and scale rule: a first value of 0 or more is the one-value form; below 0
// (also when omitted) the two-value form with the x and y values.
template <class E>
E* oneOrTwo(float duration, float one, float x, float y) {
  return one >= 0 ? E::create(duration, one) : E::create(duration, x, y);
}

template <class E>
E* ofList(SGArray* actions) {
  return E::create(actions);
}

SGFollow* follow(SGNode* node, SGRect rect) { return SGFollow::create(node, rect); }

using Results = kind::ObjectOf<CPyActionInterval, SGActionInterval>;
using FiniteResults = kind::ObjectOf<CPyFiniteTimeAction, SGFiniteTimeAction>;
constexpr auto kFollowInit = static_cast<bool (SGFollow::*)(SGNode*, const SGRect&)>(&SGFollow::initWithTarget);

}  // namespace

// ---------------------------------------------------------------- constructors
// Types that make no engine action (SGFiniteTimeAction, SGActionInstant) keep the
// default constructor, which ignores its arguments.
int CPyAction::__init__(PyObject* self, PyObject* args, PyObject* kwds) {
  return ActionInitIgnoringArgs<static_cast<SGAction* (*)()>(&SGAction::create)>::run(self, args, kwds);
}
int CPyActionInterval::__init__(PyObject* self, PyObject* args, PyObject* kwds) {
  return ActionInit<&SGActionInterval::create, act::Float>::run(self, args, kwds, "f", {"d"});
}
int CPySpeed::__init__(PyObject* self, PyObject* args, PyObject* kwds) {
  return ActionInit<&SGSpeed::create, act::Object<SGActionInterval>, act::Float>::run(self, args, kwds, "|Of",
                                                                                      {"action", "speed"});
}
int CPyFollow::__init__(PyObject* self, PyObject* args, PyObject* kwds) {
  return ActionInit<&follow, act::Object<SGNode>, act::RectOrZero>::run(self, args, kwds, "|OO", {"node", "rect"});
}
int CPySequence::__init__(PyObject* self, PyObject* args, PyObject* kwds) {
  return ActionInit<&ofList<SGSequence>, act::Actions>::run(self, args, kwds, "O", {"actions"});
}
int CPySpawn::__init__(PyObject* self, PyObject* args, PyObject* kwds) {
  return ActionInit<&ofList<SGSpawn>, act::Actions>::run(self, args, kwds, "O", {"actions"});
}
int CPyRepeat::__init__(PyObject* self, PyObject* args, PyObject* kwds) {
  return ActionInit<&SGRepeat::create, act::Object<SGFiniteTimeAction>, act::Unsigned>::run(self, args, kwds, "OI",
                                                                                            {"action", "times"});
}
int CPyRepeatForever::__init__(PyObject* self, PyObject* args, PyObject* kwds) {
  return ActionInit<&SGRepeatForever::create, act::Object<SGActionInterval>>::run(self, args, kwds, "O", {"action"});
}
int CPyRotateTo::__init__(PyObject* self, PyObject* args, PyObject* kwds) {
  return ActionInit<&oneOrTwo<SGRotateTo>, act::Float, act::FloatOr<-1000>, act::Float, act::Float>::run(
      self, args, kwds, "f|fff", {"fDuration", "fDeltaAngle", "fDeltaAngleX", "fDeltaAngleY"});
}
int CPyRotateBy::__init__(PyObject* self, PyObject* args, PyObject* kwds) {
  return ActionInit<&oneOrTwo<SGRotateBy>, act::Float, act::FloatOr<-1000>, act::Float, act::Float>::run(
      self, args, kwds, "f|fff", {"fDuration", "fDeltaAngle", "fDeltaAngleX", "fDeltaAngleY"});
}
int CPyMoveBy::__init__(PyObject* self, PyObject* args, PyObject* kwds) {
  return ActionInit<&SGMoveBy::create, act::Float, act::Point>::run(self, args, kwds, "fO",
                                                                    {"duration", "deltaPosition"});
}
int CPyMoveTo::__init__(PyObject* self, PyObject* args, PyObject* kwds) {
  return ActionInit<&SGMoveTo::create, act::Float, act::Point>::run(self, args, kwds, "fO",
                                                                    {"duration", "deltaPosition"});
}
int CPySkewTo::__init__(PyObject* self, PyObject* args, PyObject* kwds) {
  return ActionInit<&SGSkewTo::create, act::Float, act::Float, act::Float>::run(self, args, kwds, "fff",
                                                                                {"t", "sx", "sy"});
}
int CPySkewBy::__init__(PyObject* self, PyObject* args, PyObject* kwds) {
  return ActionInit<&SGSkewBy::create, act::Float, act::Float, act::Float>::run(self, args, kwds, "fff",
                                                                                {"t", "sx", "sy"});
}
int CPyJumpBy::__init__(PyObject* self, PyObject* args, PyObject* kwds) {
  return ActionInit<&SGJumpBy::create, act::Float, act::Point, act::Float, act::Unsigned>::run(
      self, args, kwds, "fOfI", {"duration", "position", "height", "jumps"});
}
int CPyJumpTo::__init__(PyObject* self, PyObject* args, PyObject* kwds) {
  return ActionInit<&SGJumpTo::create, act::Float, act::Point, act::Float, act::Unsigned>::run(
      self, args, kwds, "fOfI", {"duration", "position", "height", "jumps"});
}
int CPyBezierBy::__init__(PyObject* self, PyObject* args, PyObject* kwds) {
  return ActionInit<&SGBezierBy::create, act::Float, act::Bezier>::run(self, args, kwds, "fO", {"t", "BezierConfig"});
}
int CPyBezierTo::__init__(PyObject* self, PyObject* args, PyObject* kwds) {
  return ActionInit<&SGBezierTo::create, act::Float, act::Bezier>::run(self, args, kwds, "fO", {"t", "BezierConfig"});
}
int CPyScaleTo::__init__(PyObject* self, PyObject* args, PyObject* kwds) {
  return ActionInit<&oneOrTwo<SGScaleTo>, act::Float, act::FloatOr<-1000>, act::Float, act::Float>::run(
      self, args, kwds, "f|fff", {"duration", "s", "sx", "sy"});
}
int CPyScaleBy::__init__(PyObject* self, PyObject* args, PyObject* kwds) {
  return ActionInit<&oneOrTwo<SGScaleBy>, act::Float, act::FloatOr<-1000>, act::Float, act::Float>::run(
      self, args, kwds, "f|fff", {"duration", "s", "sx", "sy"});
}
int CPyBlink::__init__(PyObject* self, PyObject* args, PyObject* kwds) {
  return ActionInit<&SGBlink::create, act::Float, act::Unsigned>::run(self, args, kwds, "fI", {"duration", "uBlinks"});
}
int CPyFadeIn::__init__(PyObject* self, PyObject* args, PyObject* kwds) {
  return ActionInit<&SGFadeIn::create, act::Float>::run(self, args, kwds, "f", {"duration"});
}
int CPyFadeOut::__init__(PyObject* self, PyObject* args, PyObject* kwds) {
  return ActionInit<&SGFadeOut::create, act::Float>::run(self, args, kwds, "f", {"duration"});
}
int CPyFadeTo::__init__(PyObject* self, PyObject* args, PyObject* kwds) {
  return ActionInit<&SGFadeTo::create, act::Float, act::Low8>::run(self, args, kwds, "fI", {"duration", "opacity"});
}
int CPyTintTo::__init__(PyObject* self, PyObject* args, PyObject* kwds) {
  return ActionInit<&SGTintTo::create, act::Float, act::Low8, act::Low8, act::Low8>::run(self, args, kwds, "fIII",
                                                                                         {"duration", "r", "g", "b"});
}
int CPyTintBy::__init__(PyObject* self, PyObject* args, PyObject* kwds) {
  return ActionInit<&SGTintBy::create, act::Float, act::Signed16, act::Signed16, act::Signed16>::run(
      self, args, kwds, "fIII", {"duration", "r", "g", "b"});
}
int CPyDelayTime::__init__(PyObject* self, PyObject* args, PyObject* kwds) {
  return ActionInit<&SGDelayTime::create, act::Float>::run(self, args, kwds, "f", {"duration"});
}
int CPyReverseTime::__init__(PyObject* self, PyObject* args, PyObject* kwds) {
  return ActionInit<&SGReverseTime::create, act::Object<SGFiniteTimeAction>>::run(self, args, kwds, "O", {"action"});
}
int CPyAnimate::__init__(PyObject* self, PyObject* args, PyObject* kwds) {
  return ActionInit<&SGAnimate::create, act::Object<SGAnimation>>::run(self, args, kwds, "O", {"animation"});
}
int CPyTargetedAction::__init__(PyObject* self, PyObject* args, PyObject* kwds) {
  return ActionInit<&SGTargetedAction::create, act::Object<SGNode>, act::Object<SGFiniteTimeAction>>::run(
      self, args, kwds, "OO", {"target", "action"});
}
int CPyShow::__init__(PyObject* self, PyObject* args, PyObject* kwds) {
  return ActionInitIgnoringArgs<&SGShow::create>::run(self, args, kwds);
}
int CPyHide::__init__(PyObject* self, PyObject* args, PyObject* kwds) {
  return ActionInitIgnoringArgs<&SGHide::create>::run(self, args, kwds);
}
int CPyToggleVisibility::__init__(PyObject* self, PyObject* args, PyObject* kwds) {
  return ActionInitIgnoringArgs<&SGToggleVisibility::create>::run(self, args, kwds);
}
int CPyRemoveSelf::__init__(PyObject* self, PyObject* args, PyObject* kwds) {
  return ActionInit<&SGRemoveSelf::create, act::NotFalse>::run(self, args, kwds, "|O", {"isNeedCleanUp"});
}
int CPyFlipX::__init__(PyObject* self, PyObject* args, PyObject* kwds) {
  return ActionInit<&SGFlipX::create, act::NotFalse>::run(self, args, kwds, "O", {"x"});
}
int CPyFlipY::__init__(PyObject* self, PyObject* args, PyObject* kwds) {
  return ActionInit<&SGFlipY::create, act::NotFalse>::run(self, args, kwds, "O", {"x"});
}
int CPyPlace::__init__(PyObject* self, PyObject* args, PyObject* kwds) {
  return ActionInit<&SGPlace::create, act::Point>::run(self, args, kwds, "O", {"pos"});
}

// ---------------------------------------------------------------- methods and properties
PyMethodDef CPyAction::__methods__[] = {
    method<CallWith<ActionCall, &SGAction::startWithTarget, arg::Object<SGNode>>>("startWithTarget"),
    method<Call<ActionCall, &SGAction::stop>>("stop"),
    method<CallWith<ActionCall, &SGAction::step, act::Float>>("step"),
    method<CallWith<ActionCall, &SGAction::update, act::Float>>("update"),
    method<CallFor<ActionCall, &SGAction::isDone, kind::BoolIsTrue>>("isDone"),
    kEndOfMethods,
};

PyGetSetDef CPyAction::__getsets__[] = {
    readOnly<BoolIsTrue<ActionCall, &SGAction::isDone>>("Done"),
    property<Int<ActionCall, &SGAction::getTag, &SGAction::setTag>>("Tag"),
    property<OptionalObjectProperty<ActionUnguarded, CPyNode, SGNode, &SGAction::getTarget, &SGAction::setTarget>>(
        "Target"),
    property<OptionalObjectProperty<ActionUnguarded, CPyNode, SGNode, &SGAction::getOriginalTarget,
                                    &SGAction::setOriginalTarget>>("OriginalTarget"),
    kEndOfProperties,
};

PyMethodDef CPyFiniteTimeAction::__methods__[] = {
    method<CallFor<FiniteCall, &SGFiniteTimeAction::reverse, FiniteResults>>("reverse"),
    kEndOfMethods,
};

PyGetSetDef CPyFiniteTimeAction::__getsets__[] = {
    property<Float<FiniteCall, &SGFiniteTimeAction::getDuration, &SGFiniteTimeAction::setDuration>>("Duration"),
    kEndOfProperties,
};

PyMethodDef CPyActionInterval::__methods__[] = {
    method<CallFor<IntervalCall, &SGActionInterval::initWithDuration, kind::BoolIsTrue, act::Float>>(
        "initWithDuration"),
    method<CallFor<IntervalCall, &SGActionInterval::reverse, Results>>("reverse"),
    kEndOfMethods,
};

PyGetSetDef CPyActionInterval::__getsets__[] = {
    readOnly<Float<IntervalUnguarded, &SGActionInterval::getElapsed>>("Elapsed"),
    property<Float<IntervalCall, &SGActionInterval::getAmplitudeRate, &SGActionInterval::setAmplitudeRate>>(
        "AmplitudeRate"),
    kEndOfProperties,
};

PyMethodDef CPySpeed::__methods__[] = {
    method<CallFor<SpeedCall, &SGSpeed::initWithAction, kind::BoolIsTrue, act::Maybe<SGActionInterval>, act::Float>>(
        "initWithAction"),
    method<CallFor<SpeedCall, &SGSpeed::reverse, kind::ObjectOf<CPyActionInterval, SGAction>>>("reverse"),
    kEndOfMethods,
};

PyGetSetDef CPySpeed::__getsets__[] = {
    property<Float<SpeedCall, &SGSpeed::getSpeed, &SGSpeed::setSpeed>>("Speed"),
    property<OptionalObjectProperty<SpeedCall, CPyActionInterval, SGActionInterval, &SGSpeed::getInnerAction,
                                    &SGSpeed::setInnerAction>>("InnerAction"),
    kEndOfProperties,
};

PyMethodDef CPyFollow::__methods__[] = {
    method<CallFor<FollowCall, kFollowInit, kind::BoolIsTrue, act::Maybe<SGNode>, act::RectOrZero>>(
        "initWithTarget"),
    kEndOfMethods,
};

PyGetSetDef CPyFollow::__getsets__[] = {
    property<BoolIsTrue<FollowUnguarded, &SGFollow::isBoundarySet, &SGFollow::setBoundarySet>>("BoundarySet"),
    kEndOfProperties,
};

PyGetSetDef CPyRepeat::__getsets__[] = {
    property<OptionalObjectProperty<RepeatCall, CPyFiniteTimeAction, SGFiniteTimeAction, &SGRepeat::getInnerAction,
                                    &SGRepeat::setInnerAction>>("InnerAction"),
    kEndOfProperties,
};

PyGetSetDef CPyRepeatForever::__getsets__[] = {
    property<OptionalObjectProperty<RepeatForeverCall, CPyActionInterval, SGActionInterval,
                                    &SGRepeatForever::getInnerAction, &SGRepeatForever::setInnerAction>>(
        "InnerAction"),
    kEndOfProperties,
};

PyGetSetDef CPyAnimate::__getsets__[] = {
    property<OptionalObjectProperty<AnimateCall, CPyAnimation, SGAnimation, &SGAnimate::getAnimation,
                                    &SGAnimate::setAnimation>>("Animation"),
    kEndOfProperties,
};

PyGetSetDef CPyTargetedAction::__getsets__[] = {
    property<OptionalObjectProperty<TargetedCall, CPyNode, SGNode, &SGTargetedAction::getForcedTarget,
                                    &SGTargetedAction::setForcedTarget>>("ForcedTarget"),
    kEndOfProperties,
};

}  // namespace binding
}  // namespace stage2d
