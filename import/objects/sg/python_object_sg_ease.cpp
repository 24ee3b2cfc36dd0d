// The eased actions for scripts: one constructor row per type, over an action
// object whose engine action is an interval action (anything else: nothing made).
#include "import/objects/sg/python_object_sg_ease.h"

#include "binding/core/ActionRows.h"
#include "binding/core/PropertyRows.h"
#include "engine/actions/SGActionEase.h"

namespace stage2d {
namespace binding {
namespace {

// None of the ease members has a guard of its own: a native exception is logged.
constexpr char kEaseClass[] = "stage2d::SGActionEase";
// These names are arrays and not pointers because they serve as template arguments of At below: a
// constexpr array with static storage is allowed there, a string literal is not.
constexpr char kRateClass[] = "stage2d::SGEaseRateAction";
constexpr char kElasticClass[] = "stage2d::SGEaseElastic";
constexpr char kBounceClass[] = "stage2d::SGEaseBounce";
using EaseCall = At<SGActionEase, kEaseClass, true>;
using RateCall = At<SGEaseRateAction, kRateClass, true>;
using ElasticCall = At<SGEaseElastic, kElasticClass, true>;
using BounceCall = At<SGEaseBounce, kBounceClass, true>;

using Inner = act::Object<SGActionInterval>;
using Period = act::FloatOr<300>;  // the elastic period when omitted: 0.3

// The three constructor shapes of the family, keyed by the engine factory.
template <auto Factory>
int plainEase(PyObject* self, PyObject* args, PyObject* kwds) {
  // The factory is a template argument, so each engine class gets its own instantiation with no
  // runtime lookup. The action may be given by position or as action=, and a second argument fails
  // in parsing.
  return ActionInit<Factory, Inner>::run(self, args, kwds, "O", {"action"});
}
// The format letters, the converters after Factory and the keyword names describe the same
// arguments in the same order, here two of each. A change to one list needs the same change in the
// others.
template <auto Factory>
int rateEase(PyObject* self, PyObject* args, PyObject* kwds) {
  return ActionInit<Factory, Inner, act::Float>::run(self, args, kwds, "Of", {"action", "rate"});
}
template <auto Factory>
int elasticEase(PyObject* self, PyObject* args, PyObject* kwds) {
  // Everything after the bar in the format may be left out, and Period then supplies its default.
  // The template number counts thousandths, so 300 stands for 300 / 1000 = 0.3.
  return ActionInit<Factory, Inner, Period>::run(self, args, kwds, "O|f", {"action", "period"});
}

}  // namespace

// A constructor differs from its neighbours only in the factory it names. A new ease class needs
// its own static create, because an inherited one would still compile here and build the parent's
// action.
int CPyActionEase::__init__(PyObject* s, PyObject* a, PyObject* k) { return plainEase<&SGActionEase::create>(s, a, k); }
// The rate has no default in this group, so leaving it out is an argument error.
int CPyEaseRateAction::__init__(PyObject* s, PyObject* a, PyObject* k) {
  return rateEase<&SGEaseRateAction::create>(s, a, k);
}
int CPyEaseIn::__init__(PyObject* s, PyObject* a, PyObject* k) { return rateEase<&SGEaseIn::create>(s, a, k); }
int CPyEaseOut::__init__(PyObject* s, PyObject* a, PyObject* k) { return rateEase<&SGEaseOut::create>(s, a, k); }
int CPyEaseInOut::__init__(PyObject* s, PyObject* a, PyObject* k) { return rateEase<&SGEaseInOut::create>(s, a, k); }
// The exponential and sine eases take no rate: their curve is settled by the factory alone, and
// they share the one-argument shape.
int CPyEaseExponentialIn::__init__(PyObject* s, PyObject* a, PyObject* k) {
  return plainEase<&SGEaseExponentialIn::create>(s, a, k);
}
int CPyEaseExponentialOut::__init__(PyObject* s, PyObject* a, PyObject* k) {
  return plainEase<&SGEaseExponentialOut::create>(s, a, k);
}
int CPyEaseExponentialInOut::__init__(PyObject* s, PyObject* a, PyObject* k) {
  return plainEase<&SGEaseExponentialInOut::create>(s, a, k);
}
int CPyEaseSineIn::__init__(PyObject* s, PyObject* a, PyObject* k) { return plainEase<&SGEaseSineIn::create>(s, a, k); }
int CPyEaseSineOut::__init__(PyObject* s, PyObject* a, PyObject* k) {
  return plainEase<&SGEaseSineOut::create>(s, a, k);
}
int CPyEaseSineInOut::__init__(PyObject* s, PyObject* a, PyObject* k) {
  return plainEase<&SGEaseSineInOut::create>(s, a, k);
}
// With the action alone the factory receives a period of 0.3; with a second argument of 0.5 it
// receives 0.5. The three variants below parse in the same way.
int CPyEaseElastic::__init__(PyObject* s, PyObject* a, PyObject* k) {
  return elasticEase<&SGEaseElastic::create>(s, a, k);
}
int CPyEaseElasticIn::__init__(PyObject* s, PyObject* a, PyObject* k) {
  return elasticEase<&SGEaseElasticIn::create>(s, a, k);
}
int CPyEaseElasticOut::__init__(PyObject* s, PyObject* a, PyObject* k) {
  return elasticEase<&SGEaseElasticOut::create>(s, a, k);
}
int CPyEaseElasticInOut::__init__(PyObject* s, PyObject* a, PyObject* k) {
  return elasticEase<&SGEaseElasticInOut::create>(s, a, k);
}
int CPyEaseBounce::__init__(PyObject* s, PyObject* a, PyObject* k) { return plainEase<&SGEaseBounce::create>(s, a, k); }
int CPyEaseBounceIn::__init__(PyObject* s, PyObject* a, PyObject* k) {
  return plainEase<&SGEaseBounceIn::create>(s, a, k);
}
int CPyEaseBounceOut::__init__(PyObject* s, PyObject* a, PyObject* k) {
  return plainEase<&SGEaseBounceOut::create>(s, a, k);
}
int CPyEaseBounceInOut::__init__(PyObject* s, PyObject* a, PyObject* k) {
  return plainEase<&SGEaseBounceInOut::create>(s, a, k);
}
// The back eases take only the action, so scripts cannot pass an overshoot amount.
int CPyEaseBackIn::__init__(PyObject* s, PyObject* a, PyObject* k) { return plainEase<&SGEaseBackIn::create>(s, a, k); }
int CPyEaseBackOut::__init__(PyObject* s, PyObject* a, PyObject* k) {
  return plainEase<&SGEaseBackOut::create>(s, a, k);
}
int CPyEaseBackInOut::__init__(PyObject* s, PyObject* a, PyObject* k) {
  return plainEase<&SGEaseBackInOut::create>(s, a, k);
}

// Scripts can read the inner action but not assign it; to ease a different action they construct a
// new object.
PyGetSetDef CPyActionEase::__getsets__[] = {
    readOnly<OptionalObjectProperty<EaseCall, CPyAction, SGActionInterval, &SGActionEase::getInnerAction>>(
        "InnerAction"),
    kEndOfProperties,
};

// Rate is paired with a setter, so it can still be changed after construction, unlike InnerAction.
PyGetSetDef CPyEaseRateAction::__getsets__[] = {
    property<Float<RateCall, &SGEaseRateAction::getRate, &SGEaseRateAction::setRate>>("Rate"),
    kEndOfProperties,
};

// An elastic action made without a period can be given one later through this property.
PyGetSetDef CPyEaseElastic::__getsets__[] = {
    property<Float<ElasticCall, &SGEaseElastic::getPeriod, &SGEaseElastic::setPeriod>>("Period"),
    kEndOfProperties,
};

// The first kind after the member pointer describes the result and the rest describe the
// parameters, so bounceTime takes one number and returns a float. It is a method and not a
// property because it needs that argument.
PyMethodDef CPyEaseBounce::__methods__[] = {
    method<CallFor<BounceCall, &SGEaseBounce::bounceTime, kind::Float, act::Float>>("bounceTime"),
    kEndOfMethods,
};

}  // namespace binding
}  // namespace stage2d
