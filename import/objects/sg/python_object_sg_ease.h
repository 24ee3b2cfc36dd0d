// Eased actions.
#pragma once

#include "binding/core/ClassBase.h"
#include "binding/core/ObjectRecord.h"
#include "binding/core/PySGObject.h"
#include "import/objects/sg/python_object_sg_action.h"

namespace stage2d {
namespace binding {

// Root of the eased actions: each class below names it as the base in its third PyClass argument,
// directly or through an intermediate class. They all use CPySGObjectRecord, so none adds instance
// fields; one that needs some must use a record extending it, as CPyHttpRequestRecord does,
// because CPython requires a subclass layout to extend its base's.
struct CPyActionEase : PyClass<CPyActionEase, CPySGObjectRecord, CPyActionInterval> {
  static constexpr const char* __name__ = "SGActionEase";
  static constexpr const char* __doc__ = "Python SGActionEase Action-Object";
  // The bound is left out, so the table's size is unknown to users of this header; readers stop at
  // the entry with a null name, which the definition must keep last.
  static PyGetSetDef __getsets__[];
  // CPython calls this after __new__, and a script can call it again on the same object; it
  // answers 0, or -1 with an exception set. kwds is null when the call has no keywords.
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

// An extra level between the root and In, Out and InOut: properties in its table reach those three
// by Python inheritance, while the exponential, sine and back classes derive from the root and
// don't get them.
struct CPyEaseRateAction : PyClass<CPyEaseRateAction, CPySGObjectRecord, CPyActionEase> {
  static constexpr const char* __name__ = "SGEaseRateAction";
  static constexpr const char* __doc__ = "Python SGEaseRateAction Action-Object";
  static PyGetSetDef __getsets__[];
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

// With no table of its own, it takes its properties from its bases; isinstance holds for both
// SGEaseRateAction and SGActionEase.
struct CPyEaseIn : PyClass<CPyEaseIn, CPySGObjectRecord, CPyEaseRateAction> {
  static constexpr const char* __name__ = "SGEaseIn";
  static constexpr const char* __doc__ = "Python SGEaseIn Action-Object";
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

struct CPyEaseOut : PyClass<CPyEaseOut, CPySGObjectRecord, CPyEaseRateAction> {
  static constexpr const char* __name__ = "SGEaseOut";
  static constexpr const char* __doc__ = "Python SGEaseOut Action-Object";
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

struct CPyEaseInOut : PyClass<CPyEaseInOut, CPySGObjectRecord, CPyEaseRateAction> {
  static constexpr const char* __name__ = "SGEaseInOut";
  static constexpr const char* __doc__ = "Python SGEaseInOut Action-Object";
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

struct CPyEaseExponentialIn : PyClass<CPyEaseExponentialIn, CPySGObjectRecord, CPyActionEase> {
  static constexpr const char* __name__ = "SGEaseExponentialIn";
  static constexpr const char* __doc__ = "Python SGEaseExponentialIn Action-Object";
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

struct CPyEaseExponentialOut : PyClass<CPyEaseExponentialOut, CPySGObjectRecord, CPyActionEase> {
  static constexpr const char* __name__ = "SGEaseExponentialOut";
  static constexpr const char* __doc__ = "Python SGEaseExponentialOut Action-Object";
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

struct CPyEaseExponentialInOut : PyClass<CPyEaseExponentialInOut, CPySGObjectRecord, CPyActionEase> {
  static constexpr const char* __name__ = "SGEaseExponentialInOut";
  static constexpr const char* __doc__ = "Python SGEaseExponentialInOut Action-Object";
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

// The struct passes its own name as the first argument so that shared PyClass code can reach these
// static members at compile time; a copied struct that kept the old name there would bind to the
// wrong class.
struct CPyEaseSineIn : PyClass<CPyEaseSineIn, CPySGObjectRecord, CPyActionEase> {
  static constexpr const char* __name__ = "SGEaseSineIn";
  static constexpr const char* __doc__ = "Python SGEaseSineIn Action-Object";
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

struct CPyEaseSineOut : PyClass<CPyEaseSineOut, CPySGObjectRecord, CPyActionEase> {
  static constexpr const char* __name__ = "SGEaseSineOut";
  static constexpr const char* __doc__ = "Python SGEaseSineOut Action-Object";
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

struct CPyEaseSineInOut : PyClass<CPyEaseSineInOut, CPySGObjectRecord, CPyActionEase> {
  static constexpr const char* __name__ = "SGEaseSineInOut";
  static constexpr const char* __doc__ = "Python SGEaseSineInOut Action-Object";
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

// Plays the part for the elastic actions that the rate level plays above: the property table sits
// here once, and an entry changed in it shows up in all three variants.
struct CPyEaseElastic : PyClass<CPyEaseElastic, CPySGObjectRecord, CPyActionEase> {
  static constexpr const char* __name__ = "SGEaseElastic";
  static constexpr const char* __doc__ = "Python SGEaseElastic Action-Object";
  static PyGetSetDef __getsets__[];
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

struct CPyEaseElasticIn : PyClass<CPyEaseElasticIn, CPySGObjectRecord, CPyEaseElastic> {
  static constexpr const char* __name__ = "SGEaseElasticIn";
  static constexpr const char* __doc__ = "Python SGEaseElasticIn Action-Object";
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

struct CPyEaseElasticOut : PyClass<CPyEaseElasticOut, CPySGObjectRecord, CPyEaseElastic> {
  static constexpr const char* __name__ = "SGEaseElasticOut";
  static constexpr const char* __doc__ = "Python SGEaseElasticOut Action-Object";
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

// Attribute lookup goes from here to SGEaseElastic and then SGActionEase, so a property name
// repeated in the elastic table would shadow the root's.
struct CPyEaseElasticInOut : PyClass<CPyEaseElasticInOut, CPySGObjectRecord, CPyEaseElastic> {
  static constexpr const char* __name__ = "SGEaseElasticInOut";
  static constexpr const char* __doc__ = "Python SGEaseElasticInOut Action-Object";
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

// Unlike the rate and elastic levels, this one adds methods and not properties; its In, Out and
// InOut classes inherit them.
struct CPyEaseBounce : PyClass<CPyEaseBounce, CPySGObjectRecord, CPyActionEase> {
  static constexpr const char* __name__ = "SGEaseBounce";
  static constexpr const char* __doc__ = "Python SGEaseBounce Action-Object";
  // An unsized table as well, ended by an entry with a null name; a method placed after that entry
  // would never reach scripts.
  static PyMethodDef __methods__[];
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

struct CPyEaseBounceIn : PyClass<CPyEaseBounceIn, CPySGObjectRecord, CPyEaseBounce> {
  static constexpr const char* __name__ = "SGEaseBounceIn";
  static constexpr const char* __doc__ = "Python SGEaseBounceIn Action-Object";
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

struct CPyEaseBounceOut : PyClass<CPyEaseBounceOut, CPySGObjectRecord, CPyEaseBounce> {
  static constexpr const char* __name__ = "SGEaseBounceOut";
  static constexpr const char* __doc__ = "Python SGEaseBounceOut Action-Object";
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

struct CPyEaseBounceInOut : PyClass<CPyEaseBounceInOut, CPySGObjectRecord, CPyEaseBounce> {
  static constexpr const char* __name__ = "SGEaseBounceInOut";
  static constexpr const char* __doc__ = "Python SGEaseBounceInOut Action-Object";
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

// The back variants have no level of their own below the root, so anything common to the three is
// either repeated in each or put on SGActionEase, where every eased action gets it.
struct CPyEaseBackIn : PyClass<CPyEaseBackIn, CPySGObjectRecord, CPyActionEase> {
  static constexpr const char* __name__ = "SGEaseBackIn";
  static constexpr const char* __doc__ = "Python SGEaseBackIn Action-Object";
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

struct CPyEaseBackOut : PyClass<CPyEaseBackOut, CPySGObjectRecord, CPyActionEase> {
  static constexpr const char* __name__ = "SGEaseBackOut";
  static constexpr const char* __doc__ = "Python SGEaseBackOut Action-Object";
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

struct CPyEaseBackInOut : PyClass<CPyEaseBackInOut, CPySGObjectRecord, CPyActionEase> {
  static constexpr const char* __name__ = "SGEaseBackInOut";
  static constexpr const char* __doc__ = "Python SGEaseBackInOut Action-Object";
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

}  // namespace binding
}  // namespace stage2d
