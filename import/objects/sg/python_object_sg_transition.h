// Scene transitions: 36 types over the engine's transition scenes, each made as
// a script-overridable wrapper, plus the mixin of the easing transitions.
#pragma once

#include "binding/core/ClassBase.h"
#include "binding/core/ObjectRecord.h"
#include "binding/core/PySGObject.h"
#include "binding/core/WrapperImpl.h"
#include "engine/scene/SGTransition.h"
#include "import/objects/sg/python_object_sg_node.h"

namespace stage2d {
namespace binding {

// Mixin rather than a scene: it uses CPyPlainRecord where the other types here use CPyNodeRecord,
// declares neither __new__ nor __init__, and has no wrapper class further down. Six transitions
// name it directly as a second base after CPyTransitionScene: MoveInL, SlideInL, ShrinkGrow,
// TurnOffTiles, SplitCols and FadeTR. CPython rejects a class whose bases have unrelated instance
// layouts, so the record chosen here has to stay compatible with the node record it is combined
// with.
struct CPyTransitionEaseScene : PyClass<CPyTransitionEaseScene, CPyPlainRecord> {
  static constexpr const char* __name__ = "SGTransitionEaseScene";
  static constexpr const char* __doc__ = "Python SGTransitionEaseScene Object";
  // CPython keeps a pointer to a method table instead of copying it, so the table needs static
  // storage and a zeroed last entry. It is not const because the C API takes a plain PyMethodDef
  // pointer.
  static PyMethodDef __methods__[];
};

// Root of the transition family: apart from the mixin, each type below reaches this one through
// its chain of bases, either directly or over one or two steps. A change to its methods or its
// record therefore touches the whole family.
struct CPyTransitionScene : PyClass<CPyTransitionScene, CPyNodeRecord, CPyScene> {
  static constexpr const char* __name__ = "SGTransitionScene";
  static constexpr const char* __doc__ = "Python SGTransitionScene Object";
  static PyMethodDef __methods__[];
  // Follows the CPython contract for creation: the result is a new reference, or null with an
  // exception set. It runs before __init__, and a script subclass may override __init__ without
  // calling the base version, so an object that has only been through __new__ must already be fit
  // for its methods to meet.
  static PyObject* __new__(PyTypeObject* type, PyObject* args, PyObject* kwds);
  // Returns 0 on success and -1 with an exception set on failure. Python lets a script call
  // __init__ again on the same object, so a definition has to allow for state left by an earlier
  // call.
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

// Intermediate base for the six flip types, FlipX, FlipY, FlipAngular and their ZoomFlip
// counterparts. It is also a full type with its own __new__, __init__ and wrapper, so it can be
// made by itself and is not merely an abstract step.
struct CPyTransitionSceneOriented : PyClass<CPyTransitionSceneOriented, CPyNodeRecord, CPyTransitionScene> {
  static constexpr const char* __name__ = "SGTransitionSceneOriented";
  static constexpr const char* __doc__ = "Python SGTransitionSceneOriented Object";
  // Declared again although CPyTransitionScene has one, because each type is paired with a
  // different engine class and creation has to pick the matching wrapper.
  static PyObject* __new__(PyTypeObject* type, PyObject* args, PyObject* kwds);
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

// Sits directly on CPyTransitionScene without the ease mixin, so a script type check against
// SGTransitionEaseScene does not match it.
struct CPyTransitionRotoZoom : PyClass<CPyTransitionRotoZoom, CPyNodeRecord, CPyTransitionScene> {
  static constexpr const char* __name__ = "SGTransitionRotoZoom";
  static constexpr const char* __doc__ = "Python SGTransitionRotoZoom Object";
  static PyObject* __new__(PyTypeObject* type, PyObject* args, PyObject* kwds);
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

// Same shape as CPyTransitionRotoZoom: one base, no ease mixin and no method table of its own,
// which leaves creation and initialisation as the only parts specific to the type.
struct CPyTransitionJumpZoom : PyClass<CPyTransitionJumpZoom, CPyNodeRecord, CPyTransitionScene> {
  static constexpr const char* __name__ = "SGTransitionJumpZoom";
  static constexpr const char* __doc__ = "Python SGTransitionJumpZoom Object";
  static PyObject* __new__(PyTypeObject* type, PyObject* args, PyObject* kwds);
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

// Base of the MoveIn family, and also named as base by SlideInT and SlideInB. The order of the two
// bases matters: Python searches them from left to right, so a name present in both
// CPyTransitionScene and the mixin is taken from the scene side.
struct CPyTransitionMoveInL : PyClass<CPyTransitionMoveInL, CPyNodeRecord, CPyTransitionScene, CPyTransitionEaseScene> {
  static constexpr const char* __name__ = "SGTransitionMoveInL";
  static constexpr const char* __doc__ = "Python SGTransitionMoveInL Object";
  // This table belongs to the family base, so a method added here is also visible on the five
  // types that name CPyTransitionMoveInL as base, unless one of them defines the same name.
  static PyMethodDef __methods__[];
  static PyObject* __new__(PyTypeObject* type, PyObject* args, PyObject* kwds);
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

// Gets the ease mixin indirectly: the chain runs from here to CPyTransitionMoveInL and from there
// to both CPyTransitionScene and CPyTransitionEaseScene. Naming the mixin again here is not
// needed.
struct CPyTransitionMoveInR : PyClass<CPyTransitionMoveInR, CPyNodeRecord, CPyTransitionMoveInL> {
  static constexpr const char* __name__ = "SGTransitionMoveInR";
  static constexpr const char* __doc__ = "Python SGTransitionMoveInR Object";
  static PyObject* __new__(PyTypeObject* type, PyObject* args, PyObject* kwds);
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

// A sibling of MoveInR, not a descendant of it, so overrides that a script puts on one direction
// do not reach the others. Shared behaviour has to go into CPyTransitionMoveInL.
struct CPyTransitionMoveInT : PyClass<CPyTransitionMoveInT, CPyNodeRecord, CPyTransitionMoveInL> {
  static constexpr const char* __name__ = "SGTransitionMoveInT";
  static constexpr const char* __doc__ = "Python SGTransitionMoveInT Object";
  static PyObject* __new__(PyTypeObject* type, PyObject* args, PyObject* kwds);
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

// Declares no method table, so what distinguishes it from its base for a script is its name, its
// doc text and the way it is created and initialised.
struct CPyTransitionMoveInB : PyClass<CPyTransitionMoveInB, CPyNodeRecord, CPyTransitionMoveInL> {
  static constexpr const char* __name__ = "SGTransitionMoveInB";
  static constexpr const char* __doc__ = "Python SGTransitionMoveInB Object";
  static PyObject* __new__(PyTypeObject* type, PyObject* args, PyObject* kwds);
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

// Starts a second family beside MoveInL with the same two bases and a method table of its own. The
// two are unrelated except through those bases, so an isinstance test for SGTransitionMoveInL is
// false for this type.
struct CPyTransitionSlideInL : PyClass<CPyTransitionSlideInL, CPyNodeRecord, CPyTransitionScene, CPyTransitionEaseScene> {
  static constexpr const char* __name__ = "SGTransitionSlideInL";
  static constexpr const char* __doc__ = "Python SGTransitionSlideInL Object";
  // Separate from the table of CPyTransitionMoveInL: an entry added to one does not show up in the
  // other, even under the same method name.
  static PyMethodDef __methods__[];
  static PyObject* __new__(PyTypeObject* type, PyObject* args, PyObject* kwds);
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

// The type in this header that names CPyTransitionSlideInL as its base, so a method added to that
// table reaches scripts here as well.
struct CPyTransitionSlideInR : PyClass<CPyTransitionSlideInR, CPyNodeRecord, CPyTransitionSlideInL> {
  static constexpr const char* __name__ = "SGTransitionSlideInR";
  static constexpr const char* __doc__ = "Python SGTransitionSlideInR Object";
  static PyObject* __new__(PyTypeObject* type, PyObject* args, PyObject* kwds);
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

// Names CPyTransitionMoveInL as its base, so the methods a script finds here are those of the
// MoveInL table and the ease mixin comes in by the same route. Changes to the MoveInL table must
// take this type into account.
struct CPyTransitionSlideInT : PyClass<CPyTransitionSlideInT, CPyNodeRecord, CPyTransitionMoveInL> {
  static constexpr const char* __name__ = "SGTransitionSlideInT";
  static constexpr const char* __doc__ = "Python SGTransitionSlideInT Object";
  static PyObject* __new__(PyTypeObject* type, PyObject* args, PyObject* kwds);
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

// Shares its base with SlideInT, which makes both of them siblings of MoveInR, MoveInT and MoveInB
// in the script type tree.
struct CPyTransitionSlideInB : PyClass<CPyTransitionSlideInB, CPyNodeRecord, CPyTransitionMoveInL> {
  static constexpr const char* __name__ = "SGTransitionSlideInB";
  static constexpr const char* __doc__ = "Python SGTransitionSlideInB Object";
  static PyObject* __new__(PyTypeObject* type, PyObject* args, PyObject* kwds);
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

// Names the ease mixin directly but adds no method table, so its easing methods come from the
// mixin alone. MoveInL, SlideInL and FadeTR have the same two bases and do add a table.
struct CPyTransitionShrinkGrow : PyClass<CPyTransitionShrinkGrow, CPyNodeRecord, CPyTransitionScene, CPyTransitionEaseScene> {
  static constexpr const char* __name__ = "SGTransitionShrinkGrow";
  static constexpr const char* __doc__ = "Python SGTransitionShrinkGrow Object";
  static PyObject* __new__(PyTypeObject* type, PyObject* args, PyObject* kwds);
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

// Reaches CPyTransitionScene in two steps, through CPyTransitionSceneOriented. The mixin is not on
// that path, so the flip types carry no easing methods.
struct CPyTransitionFlipX : PyClass<CPyTransitionFlipX, CPyNodeRecord, CPyTransitionSceneOriented> {
  static constexpr const char* __name__ = "SGTransitionFlipX";
  static constexpr const char* __doc__ = "Python SGTransitionFlipX Object";
  static PyObject* __new__(PyTypeObject* type, PyObject* args, PyObject* kwds);
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

// Parallel to FlipX under the oriented base. Neither derives from the other, so code that wants to
// accept any flip has to test for SGTransitionSceneOriented.
struct CPyTransitionFlipY : PyClass<CPyTransitionFlipY, CPyNodeRecord, CPyTransitionSceneOriented> {
  static constexpr const char* __name__ = "SGTransitionFlipY";
  static constexpr const char* __doc__ = "Python SGTransitionFlipY Object";
  static PyObject* __new__(PyTypeObject* type, PyObject* args, PyObject* kwds);
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

// Third flip type on the oriented base. That base is a real type too, so a test against it also
// accepts plain SGTransitionSceneOriented objects.
struct CPyTransitionFlipAngular : PyClass<CPyTransitionFlipAngular, CPyNodeRecord, CPyTransitionSceneOriented> {
  static constexpr const char* __name__ = "SGTransitionFlipAngular";
  static constexpr const char* __doc__ = "Python SGTransitionFlipAngular Object";
  static PyObject* __new__(PyTypeObject* type, PyObject* args, PyObject* kwds);
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

// Named after FlipX but not derived from it: the base is again CPyTransitionSceneOriented, so an
// isinstance test for SGTransitionFlipX does not match.
struct CPyTransitionZoomFlipX : PyClass<CPyTransitionZoomFlipX, CPyNodeRecord, CPyTransitionSceneOriented> {
  static constexpr const char* __name__ = "SGTransitionZoomFlipX";
  static constexpr const char* __doc__ = "Python SGTransitionZoomFlipX Object";
  static PyObject* __new__(PyTypeObject* type, PyObject* args, PyObject* kwds);
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

// As with ZoomFlipX, the relation to FlipY is in the name only, and a script override placed on
// SGTransitionFlipY has no effect here.
struct CPyTransitionZoomFlipY : PyClass<CPyTransitionZoomFlipY, CPyNodeRecord, CPyTransitionSceneOriented> {
  static constexpr const char* __name__ = "SGTransitionZoomFlipY";
  static constexpr const char* __doc__ = "Python SGTransitionZoomFlipY Object";
  static PyObject* __new__(PyTypeObject* type, PyObject* args, PyObject* kwds);
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

// Last of the six types on the oriented base. A method meant for all of them belongs there, since
// they have no nearer base in common.
struct CPyTransitionZoomFlipAngular : PyClass<CPyTransitionZoomFlipAngular, CPyNodeRecord, CPyTransitionSceneOriented> {
  static constexpr const char* __name__ = "SGTransitionZoomFlipAngular";
  static constexpr const char* __doc__ = "Python SGTransitionZoomFlipAngular Object";
  static PyObject* __new__(PyTypeObject* type, PyObject* args, PyObject* kwds);
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

// Not a base of the other types with Fade in their names: CrossFade is a sibling, and FadeTR
// starts a family of its own. A test for SGTransitionFade therefore matches none of those.
struct CPyTransitionFade : PyClass<CPyTransitionFade, CPyNodeRecord, CPyTransitionScene> {
  static constexpr const char* __name__ = "SGTransitionFade";
  static constexpr const char* __doc__ = "Python SGTransitionFade Object";
  static PyObject* __new__(PyTypeObject* type, PyObject* args, PyObject* kwds);
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

// Depends on CPyTransitionScene directly and on nothing from CPyTransitionFade, so the two can be
// changed independently.
struct CPyTransitionCrossFade : PyClass<CPyTransitionCrossFade, CPyNodeRecord, CPyTransitionScene> {
  static constexpr const char* __name__ = "SGTransitionCrossFade";
  static constexpr const char* __doc__ = "Python SGTransitionCrossFade Object";
  static PyObject* __new__(PyTypeObject* type, PyObject* args, PyObject* kwds);
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

// Combines scene and mixin like ShrinkGrow, again without a table of its own. No other type in
// this header derives from it.
struct CPyTransitionTurnOffTiles : PyClass<CPyTransitionTurnOffTiles, CPyNodeRecord, CPyTransitionScene, CPyTransitionEaseScene> {
  static constexpr const char* __name__ = "SGTransitionTurnOffTiles";
  static constexpr const char* __doc__ = "Python SGTransitionTurnOffTiles Object";
  static PyObject* __new__(PyTypeObject* type, PyObject* args, PyObject* kwds);
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

// Serves both as a usable transition and as the base of SplitRows, so its place in the type tree
// cannot change without moving that type too.
struct CPyTransitionSplitCols : PyClass<CPyTransitionSplitCols, CPyNodeRecord, CPyTransitionScene, CPyTransitionEaseScene> {
  static constexpr const char* __name__ = "SGTransitionSplitCols";
  static constexpr const char* __doc__ = "Python SGTransitionSplitCols Object";
  static PyObject* __new__(PyTypeObject* type, PyObject* args, PyObject* kwds);
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

// Derives from SplitCols instead of repeating its two bases. A script test for
// SGTransitionSplitCols is therefore also true for a SplitRows object, and code that tells them
// apart must test for SplitRows first.
struct CPyTransitionSplitRows : PyClass<CPyTransitionSplitRows, CPyNodeRecord, CPyTransitionSplitCols> {
  static constexpr const char* __name__ = "SGTransitionSplitRows";
  static constexpr const char* __doc__ = "Python SGTransitionSplitRows Object";
  static PyObject* __new__(PyTypeObject* type, PyObject* args, PyObject* kwds);
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

// Base of FadeBL, FadeUp and FadeDown, which get both the scene methods and the ease mixin through
// it.
struct CPyTransitionFadeTR : PyClass<CPyTransitionFadeTR, CPyNodeRecord, CPyTransitionScene, CPyTransitionEaseScene> {
  static constexpr const char* __name__ = "SGTransitionFadeTR";
  static constexpr const char* __doc__ = "Python SGTransitionFadeTR Object";
  // Shared by the three types below that name CPyTransitionFadeTR as base, so removing or renaming
  // an entry changes four script types at once.
  static PyMethodDef __methods__[];
  static PyObject* __new__(PyTypeObject* type, PyObject* args, PyObject* kwds);
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

// One step below FadeTR, and like FadeUp and FadeDown it differs by creation and initialisation,
// not by a method table.
struct CPyTransitionFadeBL : PyClass<CPyTransitionFadeBL, CPyNodeRecord, CPyTransitionFadeTR> {
  static constexpr const char* __name__ = "SGTransitionFadeBL";
  static constexpr const char* __doc__ = "Python SGTransitionFadeBL Object";
  static PyObject* __new__(PyTypeObject* type, PyObject* args, PyObject* kwds);
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

// Takes FadeTR as base, not FadeBL, so the three derived types stay independent of each other.
struct CPyTransitionFadeUp : PyClass<CPyTransitionFadeUp, CPyNodeRecord, CPyTransitionFadeTR> {
  static constexpr const char* __name__ = "SGTransitionFadeUp";
  static constexpr const char* __doc__ = "Python SGTransitionFadeUp Object";
  static PyObject* __new__(PyTypeObject* type, PyObject* args, PyObject* kwds);
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

// A test for SGTransitionFadeTR is true for this type as well, so such a test identifies the
// family and not the one transition.
struct CPyTransitionFadeDown : PyClass<CPyTransitionFadeDown, CPyNodeRecord, CPyTransitionFadeTR> {
  static constexpr const char* __name__ = "SGTransitionFadeDown";
  static constexpr const char* __doc__ = "Python SGTransitionFadeDown Object";
  static PyObject* __new__(PyTypeObject* type, PyObject* args, PyObject* kwds);
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

// Has a method table of its own although no type in this header derives from it, so entries added
// to that table stay local to this transition.
struct CPyTransitionPageTurn : PyClass<CPyTransitionPageTurn, CPyNodeRecord, CPyTransitionScene> {
  static constexpr const char* __name__ = "SGTransitionPageTurn";
  static constexpr const char* __doc__ = "Python SGTransitionPageTurn Object";
  static PyMethodDef __methods__[];
  static PyObject* __new__(PyTypeObject* type, PyObject* args, PyObject* kwds);
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

// Base of the six progress types that follow, and creatable by itself. It adds no method table and
// no mixin, so the family has the methods of CPyTransitionScene and its bases.
struct CPyTransitionProgress : PyClass<CPyTransitionProgress, CPyNodeRecord, CPyTransitionScene> {
  static constexpr const char* __name__ = "SGTransitionProgress";
  static constexpr const char* __doc__ = "Python SGTransitionProgress Object";
  static PyObject* __new__(PyTypeObject* type, PyObject* args, PyObject* kwds);
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

// Two steps from CPyTransitionScene, by way of CPyTransitionProgress, like the other five progress
// variants.
struct CPyTransitionProgressRadialCCW : PyClass<CPyTransitionProgressRadialCCW, CPyNodeRecord, CPyTransitionProgress> {
  static constexpr const char* __name__ = "SGTransitionProgressRadialCCW";
  static constexpr const char* __doc__ = "Python SGTransitionProgressRadialCCW Object";
  static PyObject* __new__(PyTypeObject* type, PyObject* args, PyObject* kwds);
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

// Independent of the CCW type: the two are siblings, with no shared code below
// CPyTransitionProgress.
struct CPyTransitionProgressRadialCW : PyClass<CPyTransitionProgressRadialCW, CPyNodeRecord, CPyTransitionProgress> {
  static constexpr const char* __name__ = "SGTransitionProgressRadialCW";
  static constexpr const char* __doc__ = "Python SGTransitionProgressRadialCW Object";
  static PyObject* __new__(PyTypeObject* type, PyObject* args, PyObject* kwds);
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

// Needs its own creation functions because the variant is fixed by which type is made, not by a
// setting on SGTransitionProgress.
struct CPyTransitionProgressHorizontal : PyClass<CPyTransitionProgressHorizontal, CPyNodeRecord, CPyTransitionProgress> {
  static constexpr const char* __name__ = "SGTransitionProgressHorizontal";
  static constexpr const char* __doc__ = "Python SGTransitionProgressHorizontal Object";
  static PyObject* __new__(PyTypeObject* type, PyObject* args, PyObject* kwds);
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

// Pairs with its own engine class through the wrapper below, which is what separates it from the
// Horizontal type.
struct CPyTransitionProgressVertical : PyClass<CPyTransitionProgressVertical, CPyNodeRecord, CPyTransitionProgress> {
  static constexpr const char* __name__ = "SGTransitionProgressVertical";
  static constexpr const char* __doc__ = "Python SGTransitionProgressVertical Object";
  static PyObject* __new__(PyTypeObject* type, PyObject* args, PyObject* kwds);
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

// Distinct from ProgressOutIn as a type, so a script picks the behaviour by class name.
struct CPyTransitionProgressInOut : PyClass<CPyTransitionProgressInOut, CPyNodeRecord, CPyTransitionProgress> {
  static constexpr const char* __name__ = "SGTransitionProgressInOut";
  static constexpr const char* __doc__ = "Python SGTransitionProgressInOut Object";
  static PyObject* __new__(PyTypeObject* type, PyObject* args, PyObject* kwds);
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

// Last of the script types. A further transition needs a struct like this one and also a wrapper
// in the list below, since creation works with the pair.
struct CPyTransitionProgressOutIn : PyClass<CPyTransitionProgressOutIn, CPyNodeRecord, CPyTransitionProgress> {
  static constexpr const char* __name__ = "SGTransitionProgressOutIn";
  static constexpr const char* __doc__ = "Python SGTransitionProgressOutIn Object";
  static PyObject* __new__(PyTypeObject* type, PyObject* args, PyObject* kwds);
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

// The engine objects that scripts make for these types (one wrapper a type).
class __SGTransitionSceneWrapper : public TNodeWrapper<__SGTransitionSceneWrapper, SGTransitionScene, CPyTransitionScene> {};
// The class passes itself as the first template argument, which lets TNodeWrapper refer to the
// finished type at compile time. The second argument is the engine scene and the third is the
// Python type; both have to name the same transition, or an engine object would be paired with the
// wrong script class.
class __SGTransitionSceneOrientedWrapper : public TNodeWrapper<__SGTransitionSceneOrientedWrapper, SGTransitionSceneOriented, CPyTransitionSceneOriented> {};
class __SGTransitionRotoZoomWrapper : public TNodeWrapper<__SGTransitionRotoZoomWrapper, SGTransitionRotoZoom, CPyTransitionRotoZoom> {};
class __SGTransitionJumpZoomWrapper : public TNodeWrapper<__SGTransitionJumpZoomWrapper, SGTransitionJumpZoom, CPyTransitionJumpZoom> {};
class __SGTransitionMoveInLWrapper : public TNodeWrapper<__SGTransitionMoveInLWrapper, SGTransitionMoveInL, CPyTransitionMoveInL> {};
// The wrappers do not mirror the family tree: this one derives from its own instantiation of
// TNodeWrapper, not from __SGTransitionMoveInLWrapper, so a C++ cast to that wrapper would not
// find it.
class __SGTransitionMoveInRWrapper : public TNodeWrapper<__SGTransitionMoveInRWrapper, SGTransitionMoveInR, CPyTransitionMoveInR> {};
class __SGTransitionMoveInTWrapper : public TNodeWrapper<__SGTransitionMoveInTWrapper, SGTransitionMoveInT, CPyTransitionMoveInT> {};
class __SGTransitionMoveInBWrapper : public TNodeWrapper<__SGTransitionMoveInBWrapper, SGTransitionMoveInB, CPyTransitionMoveInB> {};
class __SGTransitionSlideInLWrapper : public TNodeWrapper<__SGTransitionSlideInLWrapper, SGTransitionSlideInL, CPyTransitionSlideInL> {};
class __SGTransitionSlideInRWrapper : public TNodeWrapper<__SGTransitionSlideInRWrapper, SGTransitionSlideInR, CPyTransitionSlideInR> {};
// The engine class given here is SGTransitionSlideInT itself. The base named by the Python struct
// plays no part in this choice.
class __SGTransitionSlideInTWrapper : public TNodeWrapper<__SGTransitionSlideInTWrapper, SGTransitionSlideInT, CPyTransitionSlideInT> {};
class __SGTransitionSlideInBWrapper : public TNodeWrapper<__SGTransitionSlideInBWrapper, SGTransitionSlideInB, CPyTransitionSlideInB> {};
// Nothing stands here for CPyTransitionEaseScene: it has no scene to create, and the easing types
// are wrapped as ordinary nodes.
class __SGTransitionShrinkGrowWrapper : public TNodeWrapper<__SGTransitionShrinkGrowWrapper, SGTransitionShrinkGrow, CPyTransitionShrinkGrow> {};
class __SGTransitionFlipXWrapper : public TNodeWrapper<__SGTransitionFlipXWrapper, SGTransitionFlipX, CPyTransitionFlipX> {};
class __SGTransitionFlipYWrapper : public TNodeWrapper<__SGTransitionFlipYWrapper, SGTransitionFlipY, CPyTransitionFlipY> {};
class __SGTransitionFlipAngularWrapper : public TNodeWrapper<__SGTransitionFlipAngularWrapper, SGTransitionFlipAngular, CPyTransitionFlipAngular> {};
class __SGTransitionZoomFlipXWrapper : public TNodeWrapper<__SGTransitionZoomFlipXWrapper, SGTransitionZoomFlipX, CPyTransitionZoomFlipX> {};
class __SGTransitionZoomFlipYWrapper : public TNodeWrapper<__SGTransitionZoomFlipYWrapper, SGTransitionZoomFlipY, CPyTransitionZoomFlipY> {};
class __SGTransitionZoomFlipAngularWrapper : public TNodeWrapper<__SGTransitionZoomFlipAngularWrapper, SGTransitionZoomFlipAngular, CPyTransitionZoomFlipAngular> {};
class __SGTransitionFadeWrapper : public TNodeWrapper<__SGTransitionFadeWrapper, SGTransitionFade, CPyTransitionFade> {};
class __SGTransitionCrossFadeWrapper : public TNodeWrapper<__SGTransitionCrossFadeWrapper, SGTransitionCrossFade, CPyTransitionCrossFade> {};
class __SGTransitionTurnOffTilesWrapper : public TNodeWrapper<__SGTransitionTurnOffTilesWrapper, SGTransitionTurnOffTiles, CPyTransitionTurnOffTiles> {};
class __SGTransitionSplitColsWrapper : public TNodeWrapper<__SGTransitionSplitColsWrapper, SGTransitionSplitCols, CPyTransitionSplitCols> {};
class __SGTransitionSplitRowsWrapper : public TNodeWrapper<__SGTransitionSplitRowsWrapper, SGTransitionSplitRows, CPyTransitionSplitRows> {};
// The empty body means that all behaviour comes from the template, so a change to TNodeWrapper
// applies to the whole list, while a special case for one transition would go into its own class
// body.
class __SGTransitionFadeTRWrapper : public TNodeWrapper<__SGTransitionFadeTRWrapper, SGTransitionFadeTR, CPyTransitionFadeTR> {};
class __SGTransitionFadeBLWrapper : public TNodeWrapper<__SGTransitionFadeBLWrapper, SGTransitionFadeBL, CPyTransitionFadeBL> {};
class __SGTransitionFadeUpWrapper : public TNodeWrapper<__SGTransitionFadeUpWrapper, SGTransitionFadeUp, CPyTransitionFadeUp> {};
class __SGTransitionFadeDownWrapper : public TNodeWrapper<__SGTransitionFadeDownWrapper, SGTransitionFadeDown, CPyTransitionFadeDown> {};
class __SGTransitionPageTurnWrapper : public TNodeWrapper<__SGTransitionPageTurnWrapper, SGTransitionPageTurn, CPyTransitionPageTurn> {};
class __SGTransitionProgressWrapper : public TNodeWrapper<__SGTransitionProgressWrapper, SGTransitionProgress, CPyTransitionProgress> {};
class __SGTransitionProgressRadialCCWWrapper : public TNodeWrapper<__SGTransitionProgressRadialCCWWrapper, SGTransitionProgressRadialCCW, CPyTransitionProgressRadialCCW> {};
class __SGTransitionProgressRadialCWWrapper : public TNodeWrapper<__SGTransitionProgressRadialCWWrapper, SGTransitionProgressRadialCW, CPyTransitionProgressRadialCW> {};
class __SGTransitionProgressHorizontalWrapper : public TNodeWrapper<__SGTransitionProgressHorizontalWrapper, SGTransitionProgressHorizontal, CPyTransitionProgressHorizontal> {};
class __SGTransitionProgressVerticalWrapper : public TNodeWrapper<__SGTransitionProgressVerticalWrapper, SGTransitionProgressVertical, CPyTransitionProgressVertical> {};
class __SGTransitionProgressInOutWrapper : public TNodeWrapper<__SGTransitionProgressInOutWrapper, SGTransitionProgressInOut, CPyTransitionProgressInOut> {};
// The list runs in the order of the structs above, which makes a forgotten wrapper easy to spot.
class __SGTransitionProgressOutInWrapper : public TNodeWrapper<__SGTransitionProgressOutInWrapper, SGTransitionProgressOutIn, CPyTransitionProgressOutIn> {};

}  // namespace binding
}  // namespace stage2d
