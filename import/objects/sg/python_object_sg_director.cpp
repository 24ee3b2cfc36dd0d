/*
 * Python callbacks and method tables that let scripts drive the engine's one director and one GL
 * view, and read or set a scheduler's time scale. A typical callback parses its arguments, turns
 * script objects into engine pointers, returns None early if that fails, and only then calls the
 * engine inside unguarded. Templates that take a member pointer supply many of the table rows, so
 * a new plain getter or action needs a row but no new function. Results go back through the out
 * overloads or the bridge helpers. The scheduler part differs: its properties work on the engine
 * object held by self.
 */
#include "import/objects/sg/python_object_sg_director.h"

#include <type_traits>

#include "binding/core/Conventions.h"
#include "binding/core/ValueConvert.h"
#include "engine/input/SGTouchDelegate.h"
#include "engine/input/SGTouchDispatcher.h"
#include "engine/platform/Log.h"
#include "engine/scene/SGDirector.h"
#include "engine/scene/SGGLView.h"
#include "engine/scene/SGScene.h"
#include "engine/scene/SGScheduler.h"
#include "import/objects/sg/python_object_sg_delegates.h"
#include "import/objects/sg/python_object_sg_node.h"

namespace stage2d {
namespace binding {
namespace {

// [SECTION] shared helpers
// [SECTION] sharedDirector: scenes
// [SECTION] sharedDirector: window, coordinates and timing
// [SECTION] sharedDirector: touch delegates
// [SECTION] sharedOpenGLView
// [SECTION] SGScheduler

// ---------------------------------------------------------------- [SECTION] shared helpers

constexpr const char* kDirectorMethod = "sharedDirector";
// This label goes into the log in place of the method's own name: an exception inside setFrameSize
// is logged as "sharedOpenGLView: native exception".
constexpr const char* kViewMethod = "sharedOpenGLView";
// Static methods get no instance, so the callbacks leave their first parameter unnamed. Without
// METH_KEYWORDS, Python itself rejects keyword arguments before a callback runs.
constexpr int kStatic = METH_VARARGS | METH_STATIC;

// Callbacks go through these two accessors on each call and store no pointer between calls.
SGDirector* director() { return SGDirector::getInstance(); }
SGGLView* view() { return SGGLView::getInstance(); }

// The primary template has no body, so only the two classes specialised below can be used with
// action_Callable and get_Callable.
template <class C> C* shared();
template <> SGDirector* shared<SGDirector>() { return director(); }
template <> SGGLView* shared<SGGLView>() { return view(); }
// Any class other than SGDirector gets the view's label, so a third shared class would need its
// own case here as well as a shared specialisation.
template <class C> constexpr const char* sharedName() {
  return std::is_same<C, SGDirector>::value ? kDirectorMethod : kViewMethod;
}

// Engine results as script values: new value copies, floats, ints, True/False.
PyObject* out(const SGSize& v) { return newValue(v); }
PyObject* out(const SGPoint& v) { return newValue(v); }
PyObject* out(const SGRect& v) { return newValue(v); }
PyObject* out(float v) { return PyFloat_FromDouble(v); }
PyObject* out(double v) { return PyFloat_FromDouble(v); }
// The "I" format builds a Python integer from the full unsigned range, so a large frame count does
// not turn negative.
PyObject* out(unsigned int v) { return Py_BuildValue("I", v); }
PyObject* out(bool v) { return pyBool(v); }
// Without this overload a const char* would convert to bool, and getViewName would give True or
// False in place of the text. A null name becomes an empty string, because PyString_FromString
// needs a real pointer.
PyObject* out(const char* v) { return PyString_FromString(v ? v : ""); }

// A method without arguments that only runs `Action` on the shared object.
template <class C, void (C::*Action)()>
PyObject* action_Callable(PyObject*, PyObject*) {
  // The shared object is fetched inside the lambda, so an exception thrown while getting it is
  // caught as well. The argument tuple is never parsed: popScene(1) does the same as popScene().
  return unguarded(sharedName<C>(), Py_None, [] {
    (shared<C>()->*Action)();
    return pyNone();
  });
}

// A method without arguments that returns what `Getter` reads from the shared object.
template <class C, class R, R (C::*Getter)() const>
PyObject* get_Callable(PyObject*, PyObject*) {
  // R selects the out overload and must match the getter's declared return type exactly, reference
  // included, or the member pointer does not fit the template. A native exception gives None, not
  // a zero value, so scripts can tell the two apart.
  return unguarded(sharedName<C>(), Py_None, [] { return out((shared<C>()->*Getter)()); });
}

// The do-nothing methods (the engine parts they would reach are not for scripts).
PyObject* nothing_Callable(PyObject*, PyObject*, PyObject*) { Py_RETURN_NONE; }

// A scene argument: an SGScene (or a subclass, transitions included) holding an engine scene.
SGScene* sceneIn(PyObject* arg) {
  // The ready flag is tested first, so an argument is never compared with a type that PyType_Ready
  // has not finished. PyObject_TypeCheck also accepts derived types, which is what lets
  // transitions through.
  PyTypeObject* type = __CPyClassBase::GetTypeObject<CPyScene>();
  if (!(type->tp_flags & Py_TPFLAGS_READY) || !PyObject_TypeCheck(arg, type)) return nullptr;
  // The Python type alone is not enough: an object that holds no engine scene gives null here, and
  // the caller then treats it like an argument of the wrong type.
  return engineObject<SGScene>(arg);
}

// ---------------------------------------------------------------- [SECTION] sharedDirector: scenes

// runWithScene / pushScene / replaceScene(scene): anything but a scene does nothing.
template <void (SGDirector::*Change)(SGScene*)>
PyObject* sceneChange_Callable(PyObject*, PyObject* args) {
  PyObject* arg = nullptr;
  // Two kinds of bad input part here. A wrong argument count goes to argsFailed, while a single
  // argument of the wrong kind passes the "O" format and is turned away by sceneIn.
  if (!PyArg_ParseTuple(args, "O", &arg)) return argsFailed();
  SGScene* scene = sceneIn(arg);
  if (!scene) Py_RETURN_NONE;
  return unguarded(kDirectorMethod, Py_None, [&] {
    (director()->*Change)(scene);
    return pyNone();
  });
}

// getRunningScene(): a script-made scene comes back as its own Python object.
PyObject* getRunningScene_Callable(PyObject*, PyObject*) {
  return unguarded(kDirectorMethod, Py_None, [] {
    PyTypeObject* type = __CPyClassBase::GetType<CPyScene>();
    PyObject* scene = bridgeOut(type, director()->getRunningScene());
    // GetType hands over a reference that must be given back, but only after bridgeOut has used
    // the type. The type from GetTypeObject in sceneIn is not released this way.
    Py_DECREF(type);
    return scene;
  });
}

PyObject* getNotificationNode_Callable(PyObject*, PyObject*) {
  return unguarded(kDirectorMethod, Py_None, [] { return nodeOut(director()->getNotificationNode()); });
}

// setNotificationNode(node): the director keeps a reference on the node.
PyObject* setNotificationNode_Callable(PyObject*, PyObject* args) {
  PyObject* arg = nullptr;
  if (!PyArg_ParseTuple(args, "O", &arg)) return argsFailed();
  SGNode* node = bridgeIn<SGNode>(arg);
  // An argument that yields no engine node returns before the director is asked, so the current
  // notification node stays in place.
  if (!node) Py_RETURN_NONE;
  return unguarded(kDirectorMethod, Py_None, [&] {
    director()->setNotificationNode(node);
    return pyNone();
  });
}

// ---------------------------------------------------------------- [SECTION] sharedDirector: window, coordinates and timing

// convertToGL / convertToUI(point): None unless `point` is an SGPoint.
template <SGPoint (SGDirector::*Convert)(const SGPoint&) const>
PyObject* convert_Callable(PyObject*, PyObject* args) {
  // One template serves both directions. The engine function returns its point by value and out
  // copies that into a new script value, so the result is independent of the point passed in.
  PyObject* arg = nullptr;
  if (!PyArg_ParseTuple(args, "O", &arg)) return argsFailed();
  SGPoint point;
  if (!toPoint(arg, &point)) Py_RETURN_NONE;
  return unguarded(kDirectorMethod, Py_None, [&] { return out((director()->*Convert)(point)); });
}

// setAnimationInterval(seconds): the engine refuses non-positive intervals (logged).
PyObject* setAnimationInterval_Callable(PyObject*, PyObject* args) {
  double seconds = 0;
  // The "d" format takes integers as well as floats. Under Python 2 division, 1/60 is the integer
  // 0 and arrives as 0.0, one of the refused intervals, while 1.0/60 arrives as about 0.0167.
  if (!PyArg_ParseTuple(args, "d", &seconds)) return argsFailed();
  return unguarded(kDirectorMethod, Py_None, [&] {
    director()->setAnimationInterval(seconds);
    return pyNone();
  });
}

// A flag setter: only the True object switches the flag on (1 or "yes" switch it off).
template <void (SGDirector::*Set)(bool)>
PyObject* flag_Callable(PyObject*, PyObject* args) {
  PyObject* arg = nullptr;
  if (!PyArg_ParseTuple(args, "O", &arg)) return argsFailed();
  // The test compares object identity, so no truth method of a script object runs and the
  // comparison itself cannot raise a Python error.
  return unguarded(kDirectorMethod, Py_None, [&] {
    (director()->*Set)(arg == Py_True);
    return pyNone();
  });
}

// The cast picks the integer overload of out, so scripts get a plain number in the form that
// setProjection takes.
PyObject* getProjection_Callable(PyObject*, PyObject*) {
  return unguarded(kDirectorMethod, Py_None,
                   [] { return out(static_cast<unsigned int>(director()->getProjection())); });
}

// setProjection(p): a number that names no projection is refused (logged).
PyObject* setProjection_Callable(PyObject*, PyObject* args) {
  unsigned int projection = 0;
  if (!PyArg_ParseTuple(args, "I", &projection)) return argsFailed();
  // The "I" format does no overflow check: -1 arrives as 4294967295 and is stopped by this bound.
  // The test must come before the cast to the enum, and it relies on kSGDirectorProjectionCustom
  // being the highest value, so a projection added after it must move the bound.
  if (projection > kSGDirectorProjectionCustom) {
    SGLog("sharedDirector.setProjection: unknown projection %u", projection);
    Py_RETURN_NONE;
  }
  return unguarded(kDirectorMethod, Py_None, [&] {
    director()->setProjection(static_cast<sgDirectorProjection>(projection));
    return pyNone();
  });
}

// getScheduler(): a new SGScheduler object holding the director's scheduler.
PyObject* getScheduler_Callable(PyObject*, PyObject*) {
  SGScheduler* scheduler = director()->getScheduler();
  if (!scheduler) Py_RETURN_NONE;
  PyTypeObject* type = __CPyClassBase::GetType<CPyScheduler>();
  // Each call makes another Python object around the engine scheduler. Two results are therefore
  // different objects, yet while the director keeps the same scheduler, a TimeScale set through
  // one is seen through the other.
  PyObject* result = create_object(type, scheduler);
  Py_DECREF(type);
  return result;
}

// ---------------------------------------------------------------- [SECTION] sharedDirector: touch delegates

// A delegate argument: an SGObject whose engine object is an engine touch
// delegate (in practice a layer); null for anything else.
SGTouchDelegate* delegateIn(PyObject* arg) { return bridgeIn<SGTouchDelegate>(arg); }

// addStandardDelegate(delegate, priority): all touches at once; lower priority numbers first.
PyObject* addStandardDelegate_Callable(PyObject*, PyObject* args) {
  PyObject* arg = nullptr;
  int priority = 0;
  // Both arguments are required. The "i" format checks the range, so a priority that does not fit
  // an int goes to argsFailed and is not cut down to a wrong order.
  if (!PyArg_ParseTuple(args, "Oi", &arg, &priority)) return argsFailed();
  SGTouchDelegate* delegate = delegateIn(arg);
  if (!delegate) Py_RETURN_NONE;
  return unguarded(kDirectorMethod, Py_None, [&] {
    // The dispatcher receives the engine pointer held by the argument, not the Python object
    // itself.
    director()->getTouchDispatcher()->addStandardDelegate(delegate, priority);
    return pyNone();
  });
}

// addTargetedDelegate(delegate, priority, swallows): one touch at a time; claimed
// touches are kept from lower-priority delegates only when `swallows` is True.
PyObject* addTargetedDelegate_Callable(PyObject*, PyObject* args) {
  PyObject* arg = nullptr;
  PyObject* swallows = nullptr;
  int priority = 0;
  // The last argument is parsed as an object, not as an int, so that it can be compared with True
  // itself below: passing 1 registers the delegate without swallowing.
  if (!PyArg_ParseTuple(args, "OiO", &arg, &priority, &swallows)) return argsFailed();
  SGTouchDelegate* delegate = delegateIn(arg);
  if (!delegate) Py_RETURN_NONE;
  return unguarded(kDirectorMethod, Py_None, [&] {
    director()->getTouchDispatcher()->addTargetedDelegate(delegate, priority, swallows == Py_True);
    return pyNone();
  });
}

PyObject* removeDelegate_Callable(PyObject*, PyObject* args) {
  PyObject* arg = nullptr;
  if (!PyArg_ParseTuple(args, "O", &arg)) return argsFailed();
  // Removal goes by engine pointer, so the argument has to hold the same engine object that was
  // added but need not be the same Python object.
  SGTouchDelegate* delegate = delegateIn(arg);
  if (!delegate) Py_RETURN_NONE;
  return unguarded(kDirectorMethod, Py_None, [&] {
    director()->getTouchDispatcher()->removeDelegate(delegate);
    return pyNone();
  });
}

// ---------------------------------------------------------------- [SECTION] sharedOpenGLView

PyObject* setFrameSize_Callable(PyObject*, PyObject* args) {
  float width = 0, height = 0;
  // The "f" format accepts integers too: setFrameSize(960, 640) passes 960.0 and 640.0.
  if (!PyArg_ParseTuple(args, "ff", &width, &height)) return argsFailed();
  return unguarded(kViewMethod, Py_None, [&] {
    view()->setFrameSize(width, height);
    return pyNone();
  });
}

// setDesignResolutionSize(width, height, policy): the view refuses non-positive
// sizes and unknown policies (logged); numbers past the last policy count as unknown.
PyObject* setDesignResolutionSize_Callable(PyObject*, PyObject* args) {
  float width = 0, height = 0;
  unsigned int policy = 0;
  if (!PyArg_ParseTuple(args, "ffI", &width, &height, &policy)) return argsFailed();
  // The "I" format lets -1 through as 4294967295, which becomes kResolutionUnKnown here. This
  // keeps the cast below within the enum and leaves the refusal and its log line to the view,
  // whereas setProjection refuses bad numbers itself.
  if (policy > kResolutionUnKnown) policy = kResolutionUnKnown;
  return unguarded(kViewMethod, Py_None, [&] {
    view()->setDesignResolutionSize(width, height, static_cast<ResolutionPolicy>(policy));
    return pyNone();
  });
}

// setViewPortInPoints / setScissorInPoints(x, y, w, h): a rectangle in points.
template <void (SGGLView::*Set)(float, float, float, float)>
PyObject* rectInPoints_Callable(PyObject*, PyObject* args) {
  float x = 0, y = 0, w = 0, h = 0;
  // All four numbers are required and keep the order x, y, width, height up to the engine call.
  // Only the member pointer decides whether they set the viewport or the scissor.
  if (!PyArg_ParseTuple(args, "ffff", &x, &y, &w, &h)) return argsFailed();
  return unguarded(kViewMethod, Py_None, [&] {
    (view()->*Set)(x, y, w, h);
    return pyNone();
  });
}

PyObject* setViewName_Callable(PyObject*, PyObject* args) {
  const char* name = nullptr;
  // The "s" format refuses None and strings with an embedded null. The pointer it gives belongs to
  // the Python string and is good only while that string lives, so it must not be kept here after
  // the call.
  if (!PyArg_ParseTuple(args, "s", &name)) return argsFailed();
  return unguarded(kViewMethod, Py_None, [&] {
    view()->setViewName(name);
    return pyNone();
  });
}

// ---------------------------------------------------------------- [SECTION] SGScheduler

constexpr const char* kSchedulerClass = "stage2d::SGScheduler";

// TimeScale: 1.0 is normal speed.
PyObject* getter_TimeScale(PyObject* self, void*) {
  // A scheduler object without an engine scheduler reads as None, and the setter accepts an
  // assignment to it without effect.
  auto* scheduler = engineObject<SGScheduler>(self);
  if (!scheduler) Py_RETURN_NONE;
  return guard(kSchedulerClass, [&] { return PyFloat_FromDouble(scheduler->getTimeScale()); });
}

int setter_TimeScale(PyObject* self, PyObject* value, void*) {
  auto* scheduler = engineObject<SGScheduler>(self);
  // Python passes a null value for "del scheduler.TimeScale". Returning 0 reports success, so
  // deleting the property changes nothing and raises nothing.
  if (!scheduler || !value) return 0;
  double scale = PyFloat_AsDouble(value);
  // PyFloat_AsDouble returns -1.0 on failure, which is also a number a script may pass, so only
  // the error indicator tells the two apart.
  if (PyErr_Occurred()) return setterFailed();
  // The value is narrowed to the engine's float: 0.1 reaches setTimeScale as about 0.1000000015.
  return guardSetter(kSchedulerClass, [&] { scheduler->setTimeScale(static_cast<float>(scale)); });
}

using D = SGDirector;
using V = SGGLView;

// METH_KEYWORDS makes Python call the function with three arguments, so this flag and the
// signature of nothing_Callable must stay matched; the casts hide any mismatch from the compiler.
// Accepting keywords as well lets any call form return None.
#define SG_NOTHING(name) \
  { name, reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(nothing_Callable)), METH_VARARGS | METH_KEYWORDS | METH_STATIC, "" }

}  // namespace

// Python reads the rows up to the one with a null name, so new rows go before it. For get_Callable
// rows the second template argument repeats the getter's exact return type.
PyMethodDef CPyDirector::__methods__[] = {
    // scenes
    {"runWithScene", sceneChange_Callable<&D::runWithScene>, kStatic, ""},
    {"pushScene", sceneChange_Callable<&D::pushScene>, kStatic, ""},
    {"replaceScene", sceneChange_Callable<&D::replaceScene>, kStatic, ""},
    {"popScene", action_Callable<D, &D::popScene>, kStatic, ""},
    {"popToRootScene", action_Callable<D, &D::popToRootScene>, kStatic, ""},
    {"getRunningScene", getRunningScene_Callable, kStatic, ""},
    {"getNotificationNode", getNotificationNode_Callable, kStatic, ""},
    {"setNotificationNode", setNotificationNode_Callable, kStatic, ""},
    {"drawScene", action_Callable<D, &D::drawScene>, kStatic, ""},
    {"end", action_Callable<D, &D::end>, kStatic, ""},
    {"pause", action_Callable<D, &D::pause>, kStatic, ""},
    {"resume", action_Callable<D, &D::resume>, kStatic, ""},
    {"purgeCachedData", action_Callable<D, &D::purgeCachedData>, kStatic, ""},
    // window, coordinates and timing
    {"getWinSize", get_Callable<D, SGSize, &D::getWinSize>, kStatic, ""},
    {"getWinSizeInPixels", get_Callable<D, SGSize, &D::getWinSizeInPixels>, kStatic, ""},
    {"getVisibleSize", get_Callable<D, SGSize, &D::getVisibleSize>, kStatic, ""},
    {"getVisibleOrigin", get_Callable<D, SGPoint, &D::getVisibleOrigin>, kStatic, ""},
    {"convertToGL", convert_Callable<&D::convertToGL>, kStatic, ""},
    {"convertToUI", convert_Callable<&D::convertToUI>, kStatic, ""},
    {"getZEye", get_Callable<D, float, &D::getZEye>, kStatic, ""},
    {"getDeltaTime", get_Callable<D, float, &D::getDeltaTime>, kStatic, ""},
    {"getSecondsPerFrame", get_Callable<D, float, &D::getSecondsPerFrame>, kStatic, ""},
    {"getTotalFrames", get_Callable<D, unsigned int, &D::getTotalFrames>, kStatic, ""},
    {"getAnimationInterval", get_Callable<D, double, &D::getAnimationInterval>, kStatic, ""},
    {"setAnimationInterval", setAnimationInterval_Callable, kStatic, ""},
    {"isPaused", get_Callable<D, bool, &D::isPaused>, kStatic, ""},
    {"isSendCleanupToScene", get_Callable<D, bool, &D::isSendCleanupToScene>, kStatic, ""},
    {"isNextDeltaTimeZero", get_Callable<D, bool, &D::isNextDeltaTimeZero>, kStatic, ""},
    {"setNextDeltaTimeZero", flag_Callable<&D::setNextDeltaTimeZero>, kStatic, ""},
    {"isDisplayStats", get_Callable<D, bool, &D::isDisplayStats>, kStatic, ""},
    {"setDisplayStats", flag_Callable<&D::setDisplayStats>, kStatic, ""},
    {"getProjection", getProjection_Callable, kStatic, ""},
    {"setProjection", setProjection_Callable, kStatic, ""},
    {"setAlphaBlending", flag_Callable<&D::setAlphaBlending>, kStatic, ""},
    {"setDepthTest", flag_Callable<&D::setDepthTest>, kStatic, ""},
    {"setGLDefaultValues", action_Callable<D, &D::setGLDefaultValues>, kStatic, ""},
    {"setViewport", action_Callable<D, &D::setViewport>, kStatic, ""},
    {"getScheduler", getScheduler_Callable, kStatic, ""},
    // touch delegates
    {"addStandardDelegate", addStandardDelegate_Callable, kStatic, ""},
    {"addTargetedDelegate", addTargetedDelegate_Callable, kStatic, ""},
    {"removeDelegate", removeDelegate_Callable, kStatic, ""},
    // not for scripts: None, whatever the arguments
    SG_NOTHING("getOpenGLView"),
    SG_NOTHING("setOpenGLView"),
    SG_NOTHING("getDelegate"),
    SG_NOTHING("setDelegate"),
    SG_NOTHING("getContentScaleFactor"),
    SG_NOTHING("setContentScaleFactor"),
    SG_NOTHING("setScheduler"),
    SG_NOTHING("getActionManager"),
    SG_NOTHING("setActionManager"),
    SG_NOTHING("getTouchDispatcher"),
    SG_NOTHING("setTouchDispatcher"),
    SG_NOTHING("getKeypadDispatcher"),
    SG_NOTHING("setKeypadDispatcher"),
    SG_NOTHING("getAccelerometer"),
    SG_NOTHING("setAccelerometer"),
    {nullptr, nullptr, 0, nullptr},
};

// The two getters that return const SGSize& refer to sizes the view owns; out copies them, so a
// script that changes its result does not alter the view.
PyMethodDef CPyEGLView::__methods__[] = {
    {"setFrameSize", setFrameSize_Callable, kStatic, ""},
    {"getFrameSize", get_Callable<V, const SGSize&, &V::getFrameSize>, kStatic, ""},
    {"setDesignResolutionSize", setDesignResolutionSize_Callable, kStatic, ""},
    {"getDesignResolutionSize", get_Callable<V, const SGSize&, &V::getDesignResolutionSize>, kStatic, ""},
    {"getVisibleSize", get_Callable<V, SGSize, &V::getVisibleSize>, kStatic, ""},
    {"getVisibleOrigin", get_Callable<V, SGPoint, &V::getVisibleOrigin>, kStatic, ""},
    {"setViewPortInPoints", rectInPoints_Callable<&V::setViewPortInPoints>, kStatic, ""},
    {"setScissorInPoints", rectInPoints_Callable<&V::setScissorInPoints>, kStatic, ""},
    {"isScissorEnabled", get_Callable<V, bool, &V::isScissorEnabled>, kStatic, ""},
    {"getScissorRect", get_Callable<V, SGRect, &V::getScissorRect>, kStatic, ""},
    {"getViewName", get_Callable<V, const char*, &V::getViewName>, kStatic, ""},
    {"setViewName", setViewName_Callable, kStatic, ""},
    {nullptr, nullptr, 0, nullptr},
};

// The const_cast is there because Python 2 declares the name field as a plain char pointer. The
// last null in the row is the closure, which both accessors ignore.
PyGetSetDef CPyScheduler::__getsets__[] = {
    {const_cast<char*>("TimeScale"), getter_TimeScale, setter_TimeScale, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

}  // namespace binding
}  // namespace stage2d
