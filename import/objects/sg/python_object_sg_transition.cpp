/*
 * Exposes the engine's scene transitions to Python scripts. Construction has two steps: __new__
 * creates the Python object and passes it to newScriptMade with the matching wrapper type, then
 * __init__ parses the arguments and initialises the engine transition found through that object.
 * Four shared helpers do the parsing, one for each kind of argument list. An unsuitable scene
 * leaves the transition uninitialised without an error, whereas a native exception during
 * initialisation becomes a Python error. The action methods look the engine object up by type and
 * give None when it is of another kind.
 */
#include "import/objects/sg/python_object_sg_transition.h"

#include "binding/core/Conventions.h"
#include "binding/core/PropertyRows.h"
#include "binding/core/ValueConvert.h"
#include "engine/actions/SGActionInterval.h"
#include "import/objects/sg/python_object_sg_action.h"

namespace stage2d {
namespace binding {
namespace {

// Describes a call site for the Call and callAt templates: Engine is the class whose methods are
// called, kClass the class text that goes with the guard.
struct TransitionCall {
  using Engine = SGTransitionScene;
  static constexpr const char* kClass = "stage2d::SGTransitionScene";
};
struct MoveInCall {
  using Engine = SGTransitionMoveInL;
  static constexpr const char* kClass = "stage2d::SGTransitionMoveInL";
};
// Kept apart from MoveInCall so that the slide types carry their own class text, although both use
// the same callable templates.
struct SlideInCall {
  using Engine = SGTransitionSlideInL;
  static constexpr const char* kClass = "stage2d::SGTransitionSlideInL";
};

// An action handed to the script: an SGActionInterval object by the bridge-out rule, None for none.
struct ActionOut {
  // The type passed to the bridge is CPyActionInterval whatever the action's concrete class is.
  // GetType returns a reference that must be dropped after the bridge call, on success and on
  // failure alike.
  static PyObject* toPython(SGActionInterval* action) {
    PyTypeObject* type = __CPyClassBase::GetType<CPyActionInterval>();
    PyObject* result = bridgeOut(type, action);
    Py_DECREF(type);
    return result;
  }
};

// The incoming scene of a constructor: an SGScene object (or subclass instance)
// whose engine object is a scene; null for anything else.
SGScene* incomingScene(PyObject* arg) {
  PyTypeObject* sceneType = __CPyClassBase::GetTypeObject<CPyScene>();
  // The order matters: a null argument must not reach PyObject_TypeCheck, and neither must a scene
  // type that has not been made ready. GetTypeObject is used here without a matching Py_DECREF,
  // unlike GetType in ActionOut.
  if (!arg || !(sceneType->tp_flags & Py_TPFLAGS_READY) || !PyObject_TypeCheck(arg, sceneType)) return nullptr;
  // The Python type alone is not enough: the engine object behind the argument must also be a
  // scene, so null is still possible here.
  return bridgeIn<SGScene>(arg);
}

// The engine transition's initialisation under the constructor's guard: a
// native exception becomes the ValueError naming `typeName`; a refused
// initialisation leaves the transition as it was, without an error.
template <class F>
int initUnderGuard(const char* typeName, F&& init) {
  // A C++ exception must not travel through the interpreter's C frames, so everything is caught
  // here.
  try {
    init();
    return 0;
  } catch (...) {
    // The Python error has to be set before -1 is returned, because the interpreter expects an
    // exception to go with a failed __init__.
    raiseCastFailure(typeName);
    return -1;
  }
}

// (t, scene): the duration and the incoming scene.
int initPlain(PyObject* self, PyObject* args, PyObject* kwds, const char* typeName) {
  // The names must stay in the order of the format string and end with null. The const_cast below
  // is needed because the Python 2 API takes char** without const.
  static const char* keywords[] = {"t", "scene", nullptr};
  float t = 0;
  PyObject* sceneArg = nullptr;
  // Both arguments are required. setterFailed is used rather than argsFailed because __init__
  // returns an int, not an object.
  if (!PyArg_ParseTupleAndKeywords(args, kwds, "fO", const_cast<char**>(keywords), &t, &sceneArg)) return setterFailed();
  // The lookup goes to the common base class, which lets this one helper serve every transition
  // type that takes just a duration and a scene.
  auto* transition = engineObject<SGTransitionScene>(self);
  SGScene* scene = incomingScene(sceneArg);
  // The constructor still succeeds here. SGTransitionFadeUp(1.0, None), for example, parses well
  // because "O" accepts any object, then incomingScene gives null and the script gets a transition
  // on which initWithDuration was never called.
  if (!transition || !scene) return 0;
  return initUnderGuard(typeName, [&] { transition->initWithDuration(t, scene); });
}

// (t, scene, orientation): required for the oriented base, with a per-type default for the flips.
int initOriented(PyObject* self, PyObject* args, PyObject* kwds, const char* format, int orientation,
                 const char* typeName) {
  // The same three names serve both formats, "fOi" and "fO|i"; only the format decides whether the
  // orientation may be left out.
  static const char* keywords[] = {"t", "scene", "orientation", nullptr};
  float t = 0;
  PyObject* sceneArg = nullptr;
  // The orientation parameter doubles as the default: PyArg_ParseTupleAndKeywords leaves the
  // variable of an absent optional argument untouched. SGTransitionFlipY(0.5, scene) thus keeps
  // the kSGTransitionOrientationUpOver its __init__ passed in, while a third argument overwrites
  // it.
  if (!PyArg_ParseTupleAndKeywords(args, kwds, format, const_cast<char**>(keywords), &t, &sceneArg, &orientation))
    return setterFailed();
  auto* transition = engineObject<SGTransitionSceneOriented>(self);
  SGScene* scene = incomingScene(sceneArg);
  if (!transition || !scene) return 0;
  return initUnderGuard(typeName, [&] {
    transition->initWithDuration(t, scene, static_cast<sgTransitionOrientation>(orientation));
  });
}

// (t, scene, color=black): a colour that is not an sgColor3B leaves the transition uninitialised.
int initFade(PyObject* self, PyObject* args, PyObject* kwds) {
  static const char* keywords[] = {"t", "scene", "color", nullptr};
  float t = 0;
  // colorArg must start as null, since a null after parsing is the only sign that the script gave
  // no colour.
  PyObject *sceneArg = nullptr, *colorArg = nullptr;
  if (!PyArg_ParseTupleAndKeywords(args, kwds, "fO|O", const_cast<char**>(keywords), &t, &sceneArg, &colorArg))
    return setterFailed();
  auto* transition = engineObject<SGTransitionFade>(self);
  SGScene* scene = incomingScene(sceneArg);
  sgColor3B color = sgBLACK;
  // toColor3B runs only when a colour was given, so leaving it out keeps sgBLACK. An explicit
  // color=None counts as given, because Py_None is not a null pointer, and goes through the
  // conversion.
  if (!transition || !scene || (colorArg && !toColor3B(colorArg, &color))) return 0;
  return initUnderGuard("SGTransitionFade", [&] { transition->initWithDuration(t, scene, color); });
}

// (t, scene, backwards): only the True object turns backwards.
int initPageTurn(PyObject* self, PyObject* args, PyObject* kwds) {
  static const char* keywords[] = {"t", "scene", "backwards", nullptr};
  float t = 0;
  PyObject *sceneArg = nullptr, *backwards = nullptr;
  // All three arguments are required, and "O" takes any object for backwards without converting or
  // rejecting it.
  if (!PyArg_ParseTupleAndKeywords(args, kwds, "fOO", const_cast<char**>(keywords), &t, &sceneArg, &backwards))
    return setterFailed();
  auto* transition = engineObject<SGTransitionPageTurn>(self);
  SGScene* scene = incomingScene(sceneArg);
  if (!transition || !scene) return 0;
  // This compares object identity, not truth: backwards=True gives true, while backwards=1 or a
  // non-empty string gives false and the page turns forwards.
  return initUnderGuard("SGTransitionPageTurn", [&] { transition->initWithDuration(t, scene, backwards == Py_True); });
}

// easeActionWithAction(action): the eased action, or None for another argument
// or a transition that does not ease.
PyObject* easeActionWithAction_Callable(PyObject* self, PyObject* args) {
  PyObject* arg = nullptr;
  if (!PyArg_ParseTuple(args, "O", &arg)) return argsFailed();
  // SGTransitionEaseScene is looked up directly, not through SGTransitionScene, so a null result
  // covers both an object without an engine object and a transition without easing.
  auto* transition = engineObject<SGTransitionEaseScene>(self);
  auto* action = bridgeIn<SGActionInterval>(arg);
  if (!transition || !action) Py_RETURN_NONE;
  try {
    return ActionOut::toPython(transition->easeActionWithAction(action));
  } catch (...) {
    // Unlike the constructors, which raise, this method logs a native exception and carries on
    // with None, so the script sees no error.
    SGLog("SGTransitionEaseScene.easeActionWithAction: native exception");
    Py_RETURN_NONE;
  }
}

// action() and initScenes() of the moving kinds. SGTransitionSlideInT and
// SGTransitionSlideInB come under SGTransitionMoveInL for scripts while their
// engine objects slide: the methods serve both, with the move-in's guard text.
template <class Site>
PyObject* action_Callable(PyObject* self, PyObject*) {
  // The site's own engine type is tried first. The pointer exists only inside the if, and the
  // lambda captures it by reference, which works because callAt gets the lambda while the pointer
  // is in scope.
  if (auto* move = engineObject<typename Site::Engine>(self)) {
    return callAt<Site>([&] { return ActionOut::toPython(move->action()); });
  }
  // With MoveInCall this second lookup catches the sliding engine objects. With SlideInCall it
  // asks for the same type as the first one, so it adds nothing there.
  if (auto* slide = engineObject<SGTransitionSlideInL>(self)) {
    return callAt<Site>([&] { return ActionOut::toPython(slide->action()); });
  }
  Py_RETURN_NONE;
}

// Follows the same two lookups as action_Callable, so a kind added to one of them needs adding to
// the other.
template <class Site>
PyObject* initScenes_Callable(PyObject* self, PyObject*) {
  if (auto* move = engineObject<typename Site::Engine>(self)) {
    return callAt<Site>([&] {
      move->initScenes();
      // A guarded body has to return a Python object; initScenes has no result to hand over, so
      // the script gets None.
      return pyNone();
    });
  }
  if (auto* slide = engineObject<SGTransitionSlideInL>(self)) {
    return callAt<Site>([&] {
      slide->initScenes();
      return pyNone();
    });
  }
  // Reached when the object holds neither kind of engine transition. The script gets the same None
  // as after a completed call, so the return value does not tell the two apart.
  Py_RETURN_NONE;
}

// actionWithSize(size): the grid action for an SGSize of whole cells, or None.
template <class E>
PyObject* actionWithSize_Callable(PyObject* self, PyObject* args) {
  PyObject* arg = nullptr;
  if (!PyArg_ParseTuple(args, "O", &arg)) return argsFailed();
  // E is the concrete transition class, so that actionWithSize can be called on it directly; the
  // method table of each type picks the matching instance.
  auto* transition = engineObject<E>(self);
  SGSize size;
  if (!transition || !toSize(arg, &size)) Py_RETURN_NONE;
  // The range is tested in the positive form and then negated, so that a NaN, for which every
  // comparison is false, is refused too. A size of 0.5 by 4 fails on the width and gives None. The
  // check must come before the casts below, because converting a float outside the range of int is
  // undefined.
  if (!(size.width >= 1 && size.height >= 1 && size.width <= SGGridBase::kMaxCells &&
        size.height <= SGGridBase::kMaxCells))
    Py_RETURN_NONE;
  try {
    // The casts drop the fraction: 12.7 by 9.2 becomes a grid of 12 by 9, provided both are within
    // kMaxCells. As each side is at least 1 before the cast, no side can become 0.
    const sgGridSize grid(static_cast<int>(size.width), static_cast<int>(size.height));
    return ActionOut::toPython(transition->actionWithSize(grid));
  } catch (...) {
    // The text names no class because this template serves more than one transition type.
    SGLog("actionWithSize: native exception");
    Py_RETURN_NONE;
  }
}

}  // namespace

// Script types derived from this one get the method by Python inheritance, and it checks the
// engine object itself on each call.
PyMethodDef CPyTransitionEaseScene::__methods__[] = {
    method("easeActionWithAction", easeActionWithAction_Callable),
    kEndOfMethods,
};

// These two need no handwritten function: Call builds one from the member pointer, with
// TransitionCall supplying the class. Each table must end with kEndOfMethods, since the
// interpreter reads rows until it meets the terminator.
PyMethodDef CPyTransitionScene::__methods__[] = {
    method<Call<TransitionCall, &SGTransitionScene::finish>>("finish"),
    method<Call<TransitionCall, &SGTransitionScene::hideOutShowIn>>("hideOutShowIn"),
    kEndOfMethods,
};

// Besides the move-in types, these instances also serve the sliding types that scripts see below
// SGTransitionMoveInL.
PyMethodDef CPyTransitionMoveInL::__methods__[] = {
    method("action", action_Callable<MoveInCall>),
    method("initScenes", initScenes_Callable<MoveInCall>),
    kEndOfMethods,
};

PyMethodDef CPyTransitionSlideInL::__methods__[] = {
    method("action", action_Callable<SlideInCall>),
    method("initScenes", initScenes_Callable<SlideInCall>),
    kEndOfMethods,
};

// The template argument has to be a class with its own actionWithSize taking a grid size, as the
// callable invokes it on that class.
PyMethodDef CPyTransitionFadeTR::__methods__[] = {
    method("actionWithSize", actionWithSize_Callable<SGTransitionFadeTR>),
    kEndOfMethods,
};

PyMethodDef CPyTransitionPageTurn::__methods__[] = {
    method("actionWithSize", actionWithSize_Callable<SGTransitionPageTurn>),
    kEndOfMethods,
};

// ---------------------------------------------------------------- constructors
// __new__ makes the type's wrapper and links it (for script subclasses too);
// __init__ initialises the engine transition with the constructor's arguments.

PyObject* CPyTransitionScene::__new__(PyTypeObject* type, PyObject* args, PyObject* kwds) {
  // The result of PyClass::__new__ is passed on unchecked, so newScriptMade is the one that meets
  // a failed creation. The same pattern repeats in every __new__ below; only the wrapper type
  // differs, and it must belong to the type being made, because __init__ looks the engine object
  // up by class.
  return newScriptMade<__SGTransitionSceneWrapper>(PyClass::__new__(type, args, kwds));
}
// The type name given here shows up only when the engine's initialisation throws; parse errors and
// unsuitable scenes never use it.
int CPyTransitionScene::__init__(PyObject* self, PyObject* args, PyObject* kwds) { return initPlain(self, args, kwds, "SGTransitionScene"); }

PyObject* CPyTransitionSceneOriented::__new__(PyTypeObject* type, PyObject* args, PyObject* kwds) {
  return newScriptMade<__SGTransitionSceneOrientedWrapper>(PyClass::__new__(type, args, kwds));
}
// The format "fOi" makes the orientation mandatory, so the 0 is just a starting value that a
// successful parse overwrites. The name carries the namespace here, unlike in the other
// constructors.
int CPyTransitionSceneOriented::__init__(PyObject* self, PyObject* args, PyObject* kwds) { return initOriented(self, args, kwds, "fOi", 0, "stage2d::SGTransitionSceneOriented"); }

PyObject* CPyTransitionRotoZoom::__new__(PyTypeObject* type, PyObject* args, PyObject* kwds) {
  return newScriptMade<__SGTransitionRotoZoomWrapper>(PyClass::__new__(type, args, kwds));
}
int CPyTransitionRotoZoom::__init__(PyObject* self, PyObject* args, PyObject* kwds) { return initPlain(self, args, kwds, "SGTransitionRotoZoom"); }

PyObject* CPyTransitionJumpZoom::__new__(PyTypeObject* type, PyObject* args, PyObject* kwds) {
  return newScriptMade<__SGTransitionJumpZoomWrapper>(PyClass::__new__(type, args, kwds));
}
int CPyTransitionJumpZoom::__init__(PyObject* self, PyObject* args, PyObject* kwds) { return initPlain(self, args, kwds, "SGTransitionJumpZoom"); }

PyObject* CPyTransitionMoveInL::__new__(PyTypeObject* type, PyObject* args, PyObject* kwds) {
  return newScriptMade<__SGTransitionMoveInLWrapper>(PyClass::__new__(type, args, kwds));
}
// The direction of the move is not an argument. It lies in the wrapper class chosen by __new__, so
// the four move-in types share the same initialisation.
int CPyTransitionMoveInL::__init__(PyObject* self, PyObject* args, PyObject* kwds) { return initPlain(self, args, kwds, "SGTransitionMoveInL"); }

PyObject* CPyTransitionMoveInR::__new__(PyTypeObject* type, PyObject* args, PyObject* kwds) {
  return newScriptMade<__SGTransitionMoveInRWrapper>(PyClass::__new__(type, args, kwds));
}
int CPyTransitionMoveInR::__init__(PyObject* self, PyObject* args, PyObject* kwds) { return initPlain(self, args, kwds, "SGTransitionMoveInR"); }

PyObject* CPyTransitionMoveInT::__new__(PyTypeObject* type, PyObject* args, PyObject* kwds) {
  return newScriptMade<__SGTransitionMoveInTWrapper>(PyClass::__new__(type, args, kwds));
}
int CPyTransitionMoveInT::__init__(PyObject* self, PyObject* args, PyObject* kwds) { return initPlain(self, args, kwds, "SGTransitionMoveInT"); }

PyObject* CPyTransitionMoveInB::__new__(PyTypeObject* type, PyObject* args, PyObject* kwds) {
  return newScriptMade<__SGTransitionMoveInBWrapper>(PyClass::__new__(type, args, kwds));
}
int CPyTransitionMoveInB::__init__(PyObject* self, PyObject* args, PyObject* kwds) { return initPlain(self, args, kwds, "SGTransitionMoveInB"); }

PyObject* CPyTransitionSlideInL::__new__(PyTypeObject* type, PyObject* args, PyObject* kwds) {
  return newScriptMade<__SGTransitionSlideInLWrapper>(PyClass::__new__(type, args, kwds));
}
int CPyTransitionSlideInL::__init__(PyObject* self, PyObject* args, PyObject* kwds) { return initPlain(self, args, kwds, "SGTransitionSlideInL"); }

PyObject* CPyTransitionSlideInR::__new__(PyTypeObject* type, PyObject* args, PyObject* kwds) {
  return newScriptMade<__SGTransitionSlideInRWrapper>(PyClass::__new__(type, args, kwds));
}
int CPyTransitionSlideInR::__init__(PyObject* self, PyObject* args, PyObject* kwds) { return initPlain(self, args, kwds, "SGTransitionSlideInR"); }

// For scripts this type sits below SGTransitionMoveInL, but the engine object made here slides.
// Its action() and initScenes() therefore get their result from the second lookup of the
// MoveInCall callables.
PyObject* CPyTransitionSlideInT::__new__(PyTypeObject* type, PyObject* args, PyObject* kwds) {
  return newScriptMade<__SGTransitionSlideInTWrapper>(PyClass::__new__(type, args, kwds));
}
int CPyTransitionSlideInT::__init__(PyObject* self, PyObject* args, PyObject* kwds) { return initPlain(self, args, kwds, "SGTransitionSlideInT"); }

PyObject* CPyTransitionSlideInB::__new__(PyTypeObject* type, PyObject* args, PyObject* kwds) {
  return newScriptMade<__SGTransitionSlideInBWrapper>(PyClass::__new__(type, args, kwds));
}
// As with the other slides, initPlain reaches the engine object through SGTransitionScene, so it
// does not matter that the Python base and the engine base differ.
int CPyTransitionSlideInB::__init__(PyObject* self, PyObject* args, PyObject* kwds) { return initPlain(self, args, kwds, "SGTransitionSlideInB"); }

PyObject* CPyTransitionShrinkGrow::__new__(PyTypeObject* type, PyObject* args, PyObject* kwds) {
  return newScriptMade<__SGTransitionShrinkGrowWrapper>(PyClass::__new__(type, args, kwds));
}
int CPyTransitionShrinkGrow::__init__(PyObject* self, PyObject* args, PyObject* kwds) { return initPlain(self, args, kwds, "SGTransitionShrinkGrow"); }

PyObject* CPyTransitionFlipX::__new__(PyTypeObject* type, PyObject* args, PyObject* kwds) {
  return newScriptMade<__SGTransitionFlipXWrapper>(PyClass::__new__(type, args, kwds));
}
// The bar in "fO|i" makes the orientation optional, and the constant is what applies without it.
// Changing the constant changes every script call that gives only a duration and a scene.
int CPyTransitionFlipX::__init__(PyObject* self, PyObject* args, PyObject* kwds) { return initOriented(self, args, kwds, "fO|i", kSGTransitionOrientationRightOver, "SGTransitionFlipX"); }

PyObject* CPyTransitionFlipY::__new__(PyTypeObject* type, PyObject* args, PyObject* kwds) {
  return newScriptMade<__SGTransitionFlipYWrapper>(PyClass::__new__(type, args, kwds));
}
// The default differs from that of FlipX: flips about Y start from UpOver, flips about X and the
// angular ones from RightOver.
int CPyTransitionFlipY::__init__(PyObject* self, PyObject* args, PyObject* kwds) { return initOriented(self, args, kwds, "fO|i", kSGTransitionOrientationUpOver, "SGTransitionFlipY"); }

PyObject* CPyTransitionFlipAngular::__new__(PyTypeObject* type, PyObject* args, PyObject* kwds) {
  return newScriptMade<__SGTransitionFlipAngularWrapper>(PyClass::__new__(type, args, kwds));
}
int CPyTransitionFlipAngular::__init__(PyObject* self, PyObject* args, PyObject* kwds) { return initOriented(self, args, kwds, "fO|i", kSGTransitionOrientationRightOver, "SGTransitionFlipAngular"); }

PyObject* CPyTransitionZoomFlipX::__new__(PyTypeObject* type, PyObject* args, PyObject* kwds) {
  return newScriptMade<__SGTransitionZoomFlipXWrapper>(PyClass::__new__(type, args, kwds));
}
int CPyTransitionZoomFlipX::__init__(PyObject* self, PyObject* args, PyObject* kwds) { return initOriented(self, args, kwds, "fO|i", kSGTransitionOrientationRightOver, "SGTransitionZoomFlipX"); }

PyObject* CPyTransitionZoomFlipY::__new__(PyTypeObject* type, PyObject* args, PyObject* kwds) {
  return newScriptMade<__SGTransitionZoomFlipYWrapper>(PyClass::__new__(type, args, kwds));
}
// Keeps the same default as the plain FlipY, so a script can switch between the two types without
// passing an orientation.
int CPyTransitionZoomFlipY::__init__(PyObject* self, PyObject* args, PyObject* kwds) { return initOriented(self, args, kwds, "fO|i", kSGTransitionOrientationUpOver, "SGTransitionZoomFlipY"); }

PyObject* CPyTransitionZoomFlipAngular::__new__(PyTypeObject* type, PyObject* args, PyObject* kwds) {
  return newScriptMade<__SGTransitionZoomFlipAngularWrapper>(PyClass::__new__(type, args, kwds));
}
int CPyTransitionZoomFlipAngular::__init__(PyObject* self, PyObject* args, PyObject* kwds) { return initOriented(self, args, kwds, "fO|i", kSGTransitionOrientationRightOver, "SGTransitionZoomFlipAngular"); }

PyObject* CPyTransitionFade::__new__(PyTypeObject* type, PyObject* args, PyObject* kwds) {
  return newScriptMade<__SGTransitionFadeWrapper>(PyClass::__new__(type, args, kwds));
}
// This type has a helper of its own because of the optional colour, which initPlain would refuse
// as a surplus argument.
int CPyTransitionFade::__init__(PyObject* self, PyObject* args, PyObject* kwds) { return initFade(self, args, kwds); }

PyObject* CPyTransitionCrossFade::__new__(PyTypeObject* type, PyObject* args, PyObject* kwds) {
  return newScriptMade<__SGTransitionCrossFadeWrapper>(PyClass::__new__(type, args, kwds));
}
// No colour is accepted here: a third argument fails in the "fO" parse, before any engine call.
int CPyTransitionCrossFade::__init__(PyObject* self, PyObject* args, PyObject* kwds) { return initPlain(self, args, kwds, "SGTransitionCrossFade"); }

PyObject* CPyTransitionTurnOffTiles::__new__(PyTypeObject* type, PyObject* args, PyObject* kwds) {
  return newScriptMade<__SGTransitionTurnOffTilesWrapper>(PyClass::__new__(type, args, kwds));
}
int CPyTransitionTurnOffTiles::__init__(PyObject* self, PyObject* args, PyObject* kwds) { return initPlain(self, args, kwds, "SGTransitionTurnOffTiles"); }

PyObject* CPyTransitionSplitCols::__new__(PyTypeObject* type, PyObject* args, PyObject* kwds) {
  return newScriptMade<__SGTransitionSplitColsWrapper>(PyClass::__new__(type, args, kwds));
}
int CPyTransitionSplitCols::__init__(PyObject* self, PyObject* args, PyObject* kwds) { return initPlain(self, args, kwds, "SGTransitionSplitCols"); }

PyObject* CPyTransitionSplitRows::__new__(PyTypeObject* type, PyObject* args, PyObject* kwds) {
  return newScriptMade<__SGTransitionSplitRowsWrapper>(PyClass::__new__(type, args, kwds));
}
int CPyTransitionSplitRows::__init__(PyObject* self, PyObject* args, PyObject* kwds) { return initPlain(self, args, kwds, "SGTransitionSplitRows"); }

PyObject* CPyTransitionFadeTR::__new__(PyTypeObject* type, PyObject* args, PyObject* kwds) {
  return newScriptMade<__SGTransitionFadeTRWrapper>(PyClass::__new__(type, args, kwds));
}
// The grid size is not a constructor argument; a script that wants the action for a given grid
// calls actionWithSize.
int CPyTransitionFadeTR::__init__(PyObject* self, PyObject* args, PyObject* kwds) { return initPlain(self, args, kwds, "SGTransitionFadeTR"); }

PyObject* CPyTransitionFadeBL::__new__(PyTypeObject* type, PyObject* args, PyObject* kwds) {
  return newScriptMade<__SGTransitionFadeBLWrapper>(PyClass::__new__(type, args, kwds));
}
int CPyTransitionFadeBL::__init__(PyObject* self, PyObject* args, PyObject* kwds) { return initPlain(self, args, kwds, "SGTransitionFadeBL"); }

PyObject* CPyTransitionFadeUp::__new__(PyTypeObject* type, PyObject* args, PyObject* kwds) {
  return newScriptMade<__SGTransitionFadeUpWrapper>(PyClass::__new__(type, args, kwds));
}
int CPyTransitionFadeUp::__init__(PyObject* self, PyObject* args, PyObject* kwds) { return initPlain(self, args, kwds, "SGTransitionFadeUp"); }

PyObject* CPyTransitionFadeDown::__new__(PyTypeObject* type, PyObject* args, PyObject* kwds) {
  return newScriptMade<__SGTransitionFadeDownWrapper>(PyClass::__new__(type, args, kwds));
}
int CPyTransitionFadeDown::__init__(PyObject* self, PyObject* args, PyObject* kwds) { return initPlain(self, args, kwds, "SGTransitionFadeDown"); }

PyObject* CPyTransitionPageTurn::__new__(PyTypeObject* type, PyObject* args, PyObject* kwds) {
  return newScriptMade<__SGTransitionPageTurnWrapper>(PyClass::__new__(type, args, kwds));
}
// The only type here whose constructor demands a third argument that is not an orientation, so
// calls with just a duration and a scene fail in parsing.
int CPyTransitionPageTurn::__init__(PyObject* self, PyObject* args, PyObject* kwds) { return initPageTurn(self, args, kwds); }

PyObject* CPyTransitionProgress::__new__(PyTypeObject* type, PyObject* args, PyObject* kwds) {
  return newScriptMade<__SGTransitionProgressWrapper>(PyClass::__new__(type, args, kwds));
}
// The progress types share this plain constructor; what sets them apart is the wrapper class
// alone.
int CPyTransitionProgress::__init__(PyObject* self, PyObject* args, PyObject* kwds) { return initPlain(self, args, kwds, "SGTransitionProgress"); }

PyObject* CPyTransitionProgressRadialCCW::__new__(PyTypeObject* type, PyObject* args, PyObject* kwds) {
  return newScriptMade<__SGTransitionProgressRadialCCWWrapper>(PyClass::__new__(type, args, kwds));
}
int CPyTransitionProgressRadialCCW::__init__(PyObject* self, PyObject* args, PyObject* kwds) { return initPlain(self, args, kwds, "SGTransitionProgressRadialCCW"); }

PyObject* CPyTransitionProgressRadialCW::__new__(PyTypeObject* type, PyObject* args, PyObject* kwds) {
  return newScriptMade<__SGTransitionProgressRadialCWWrapper>(PyClass::__new__(type, args, kwds));
}
int CPyTransitionProgressRadialCW::__init__(PyObject* self, PyObject* args, PyObject* kwds) { return initPlain(self, args, kwds, "SGTransitionProgressRadialCW"); }

PyObject* CPyTransitionProgressHorizontal::__new__(PyTypeObject* type, PyObject* args, PyObject* kwds) {
  return newScriptMade<__SGTransitionProgressHorizontalWrapper>(PyClass::__new__(type, args, kwds));
}
int CPyTransitionProgressHorizontal::__init__(PyObject* self, PyObject* args, PyObject* kwds) { return initPlain(self, args, kwds, "SGTransitionProgressHorizontal"); }

PyObject* CPyTransitionProgressVertical::__new__(PyTypeObject* type, PyObject* args, PyObject* kwds) {
  return newScriptMade<__SGTransitionProgressVerticalWrapper>(PyClass::__new__(type, args, kwds));
}
int CPyTransitionProgressVertical::__init__(PyObject* self, PyObject* args, PyObject* kwds) { return initPlain(self, args, kwds, "SGTransitionProgressVertical"); }

PyObject* CPyTransitionProgressInOut::__new__(PyTypeObject* type, PyObject* args, PyObject* kwds) {
  return newScriptMade<__SGTransitionProgressInOutWrapper>(PyClass::__new__(type, args, kwds));
}
int CPyTransitionProgressInOut::__init__(PyObject* self, PyObject* args, PyObject* kwds) { return initPlain(self, args, kwds, "SGTransitionProgressInOut"); }

PyObject* CPyTransitionProgressOutIn::__new__(PyTypeObject* type, PyObject* args, PyObject* kwds) {
  return newScriptMade<__SGTransitionProgressOutInWrapper>(PyClass::__new__(type, args, kwds));
}
// A new transition type with the same two arguments needs just this pair of functions, with a
// matching wrapper class and its own name for the error text.
int CPyTransitionProgressOutIn::__init__(PyObject* self, PyObject* args, PyObject* kwds) { return initPlain(self, args, kwds, "SGTransitionProgressOutIn"); }

}  // namespace binding
}  // namespace stage2d
