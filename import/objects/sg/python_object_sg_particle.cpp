/*
 * Connects the particle system types to the engine: method and property tables for the general
 * system and its quad form, and the constructors for these, the ready-made effects and the batch
 * node. A system is created in __init__, through initSystem or initEffect, and attached with
 * setEngineObject. Every handwritten method then looks that engine object up again and returns
 * None when there is none. The batch node differs: its engine object is a script-made wrapper
 * attached in __new__.
 */
#include "import/objects/sg/python_object_sg_particle.h"

#include "binding/core/Conventions.h"
#include "binding/core/PropertyRows.h"
#include "binding/core/ValueConvert.h"
#include "engine/scene/SGParticleExamples.h"
#include "engine/scene/SGSpriteFrame.h"

namespace stage2d {
namespace binding {
namespace {

// Passed as the first template argument of the table rows and of callAt: it names the engine class
// a call works on and the class name that goes with it.
struct SystemCall {
  using Engine = SGParticleSystem;
  static constexpr const char* kClass = "SGParticleSystem";
};
// The same for members that exist on the quad class. Rows in the quad table use this one, so that
// the member pointers and the engine class match.
struct QuadCall {
  using Engine = SGParticleSystemQuad;
  static constexpr const char* kClass = "SGParticleSystemQuad";
};

// The constructors of the general types: a system loaded from the description
// file, else an empty one of the count, else none (a missing file, a count of
// zero or arguments that do not parse leave the object inert, without error).
template <class E>
int initSystem(PyObject* self, PyObject* args, PyObject* kwds) {
  // The names are the keywords scripts may use, in positional order, and the null entry ends the
  // list for the parser.
  static const char* keywords[] = {"plistFile", "numberOfParticles", nullptr};
  const char* plistFile = nullptr;
  unsigned int count = 0;
  // Both arguments are optional, but "s" takes a string and not None, so a count alone has to be
  // passed by keyword: numberOfParticles=50 works, while a lone positional 50 fails the parse. A
  // failed parse returns before setEngineObject, so it leaves whatever the object held.
  if (!PyArg_ParseTupleAndKeywords(args, kwds, "|sI", const_cast<char**>(keywords), &plistFile, &count))
    return setterFailed();
  E* system = nullptr;
  // The file wins over the count. With a file and numberOfParticles=50 the 50 is ignored, and a
  // file that gives no system does not fall back to it.
  if (plistFile) system = E::create(plistFile);
  else if (count) system = E::createWithTotalParticles(count);
  // Runs for a null system too; that is how a missing file or a zero count ends in an object
  // without an engine system.
  setEngineObject(self, system);
  // Success is reported even then, so a script notices the missing system only later, for example
  // when addParticle() returns None.
  return 0;
}

// The ready-made effects: the count, or the effect's own when it is omitted or 0.
template <class E>
int initEffect(PyObject* self, PyObject* args, PyObject* kwds) {
  static const char* keywords[] = {"numberOfParticles", nullptr};
  unsigned int count = 0;
  // "I" converts without an overflow check, keeping the low 32 bits: 4294967296 arrives as 0 and
  // so selects the effect's own count.
  if (!PyArg_ParseTupleAndKeywords(args, kwds, "|I", const_cast<char**>(keywords), &count)) return setterFailed();
  // The factory is looked up on E, so the effect's own class decides what is built. An omitted
  // count stays 0 and becomes E::kDefault; a count of 40 is passed on as 40.
  setEngineObject(self, E::createWithTotalParticles(count ? count : E::kDefault));
  return 0;
}

// addParticle(): True when a particle was added, False when the system is full.
PyObject* addParticle_Callable(PyObject* self, PyObject*) {
  auto* system = engineObject<SGParticleSystem>(self);
  if (!system) Py_RETURN_NONE;
  return callAt<SystemCall>([&] { return pyBool(system->addParticle()); });
}

// initWithTotalParticles(n): False for a count the system refuses or an argument that is not one.
PyObject* initWithTotalParticles_Callable(PyObject* self, PyObject* args) {
  unsigned int count = 0;
  // Parsed before the system is looked up, so a bad argument gives False even on an object that
  // holds no system.
  if (!PyArg_ParseTuple(args, "I", &count)) return argsFailed(Py_False);
  auto* system = engineObject<SGParticleSystem>(self);
  // None here means there is no system, which a script can tell apart from the False of a refused
  // count.
  if (!system) Py_RETURN_NONE;
  return callAt<SystemCall>([&] { return pyBool(system->initWithTotalParticles(count)); });
}

// initTexCoordsWithRect(rect): anything but an SGRect does nothing.
PyObject* initTexCoordsWithRect_Callable(PyObject* self, PyObject* args) {
  PyObject* arg = nullptr;
  if (!PyArg_ParseTuple(args, "O", &arg)) return argsFailed();
  auto* system = engineObject<SGParticleSystemQuad>(self);
  SGRect rect;
  // The rectangle is read only when there is a system, and it is filled in only when toRect
  // succeeds, so the engine call below never sees an unset one.
  if (!system || !toRect(arg, &rect)) Py_RETURN_NONE;
  return callAt<QuadCall>([&] {
    system->initTexCoordsWithRect(rect);
    return pyNone();
  });
}

}  // namespace

// Calls without arguments or results are generated from the member pointer. The two that return a
// bool are written by hand above. The end marker must stay last, because the interpreter reads the
// table up to it.
PyMethodDef CPyParticleSystem::__methods__[] = {
    method("addParticle", addParticle_Callable),
    method<Call<SystemCall, &SGParticleSystem::stopSystem>>("stopSystem"),
    method<Call<SystemCall, &SGParticleSystem::resetSystem>>("resetSystem"),
    method<Call<SystemCall, &SGParticleSystem::postStep>>("postStep"),
    method<Call<SystemCall, &SGParticleSystem::updateWithNoTime>>("updateWithNoTime"),
    method("initWithTotalParticles", initWithTotalParticles_Callable),
    kEndOfMethods,
};

// Each row pairs an engine getter with its setter, and the row type picks the conversion, so it
// has to fit the member's value: Color4F for the colours, Unsigned for TotalParticles, Int for the
// position type and emitter mode. isFull and isActive are state the engine reports, so they have
// no setter. The last four rows use setters of SGNode itself and repeat names from the node's
// property table, where the same properties can also be read.
PyGetSetDef CPyParticleSystem::__getsets__[] = {
    property<Point<SystemCall, &SGParticleSystem::getGravity, &SGParticleSystem::setGravity>>("Gravity"),
    property<Float<SystemCall, &SGParticleSystem::getSpeed, &SGParticleSystem::setSpeed>>("Speed"),
    property<Float<SystemCall, &SGParticleSystem::getSpeedVar, &SGParticleSystem::setSpeedVar>>("SpeedVar"),
    property<Float<SystemCall, &SGParticleSystem::getTangentialAccel, &SGParticleSystem::setTangentialAccel>>(
        "TangentialAccel"),
    property<Float<SystemCall, &SGParticleSystem::getTangentialAccelVar, &SGParticleSystem::setTangentialAccelVar>>(
        "TangentialAccelVar"),
    property<Float<SystemCall, &SGParticleSystem::getRadialAccel, &SGParticleSystem::setRadialAccel>>("RadialAccel"),
    property<Float<SystemCall, &SGParticleSystem::getRadialAccelVar, &SGParticleSystem::setRadialAccelVar>>(
        "RadialAccelVar"),
    property<BoolIsTrue<SystemCall, &SGParticleSystem::getRotationIsDir, &SGParticleSystem::setRotationIsDir>>(
        "RotationIsDir"),
    property<Float<SystemCall, &SGParticleSystem::getStartRadius, &SGParticleSystem::setStartRadius>>("StartRadius"),
    property<Float<SystemCall, &SGParticleSystem::getStartRadiusVar, &SGParticleSystem::setStartRadiusVar>>(
        "StartRadiusVar"),
    property<Float<SystemCall, &SGParticleSystem::getEndRadius, &SGParticleSystem::setEndRadius>>("EndRadius"),
    property<Float<SystemCall, &SGParticleSystem::getEndRadiusVar, &SGParticleSystem::setEndRadiusVar>>(
        "EndRadiusVar"),
    property<Float<SystemCall, &SGParticleSystem::getRotatePerSecond, &SGParticleSystem::setRotatePerSecond>>(
        "RotatePerSecond"),
    property<Float<SystemCall, &SGParticleSystem::getRotatePerSecondVar, &SGParticleSystem::setRotatePerSecondVar>>(
        "RotatePerSecondVar"),
    property<BoolIsTrue<SystemCall, &SGParticleSystem::isBlendAdditive, &SGParticleSystem::setBlendAdditive>>(
        "BlendAdditive"),
    property<Float<SystemCall, &SGParticleSystem::getStartSize, &SGParticleSystem::setStartSize>>("StartSize"),
    property<Float<SystemCall, &SGParticleSystem::getStartSizeVar, &SGParticleSystem::setStartSizeVar>>(
        "StartSizeVar"),
    property<Float<SystemCall, &SGParticleSystem::getEndSize, &SGParticleSystem::setEndSize>>("EndSize"),
    property<Float<SystemCall, &SGParticleSystem::getEndSizeVar, &SGParticleSystem::setEndSizeVar>>("EndSizeVar"),
    property<Color4F<SystemCall, &SGParticleSystem::getStartColor, &SGParticleSystem::setStartColor>>("StartColor"),
    property<Color4F<SystemCall, &SGParticleSystem::getStartColorVar, &SGParticleSystem::setStartColorVar>>(
        "StartColorVar"),
    property<Color4F<SystemCall, &SGParticleSystem::getEndColor, &SGParticleSystem::setEndColor>>("EndColor"),
    property<Color4F<SystemCall, &SGParticleSystem::getEndColorVar, &SGParticleSystem::setEndColorVar>>(
        "EndColorVar"),
    property<Float<SystemCall, &SGParticleSystem::getStartSpin, &SGParticleSystem::setStartSpin>>("StartSpin"),
    property<Float<SystemCall, &SGParticleSystem::getStartSpinVar, &SGParticleSystem::setStartSpinVar>>(
        "StartSpinVar"),
    property<Float<SystemCall, &SGParticleSystem::getEndSpin, &SGParticleSystem::setEndSpin>>("EndSpin"),
    property<Float<SystemCall, &SGParticleSystem::getEndSpinVar, &SGParticleSystem::setEndSpinVar>>("EndSpinVar"),
    property<Float<SystemCall, &SGParticleSystem::getEmissionRate, &SGParticleSystem::setEmissionRate>>(
        "EmissionRate"),
    property<Unsigned<SystemCall, &SGParticleSystem::getTotalParticles, &SGParticleSystem::setTotalParticles>>(
        "TotalParticles"),
    property<Int<SystemCall, &SGParticleSystem::getPositionType, &SGParticleSystem::setPositionType>>(
        "PositionType"),
    property<Int<SystemCall, &SGParticleSystem::getEmitterMode, &SGParticleSystem::setEmitterMode>>("EmitterMode"),
    property<BoolIsTrue<SystemCall, &SGParticleSystem::isAutoRemoveOnFinish,
                        &SGParticleSystem::setAutoRemoveOnFinish>>("AutoRemoveOnFinish"),
    readOnly<BoolIsTrue<SystemCall, &SGParticleSystem::isFull>>("isFull"),
    readOnly<BoolIsTrue<SystemCall, &SGParticleSystem::isActive>>("isActive"),
    // Written through to the node; reading them raises the interpreter's unreadable-attribute error.
    writeOnly<Float<SystemCall, nullptr, &SGNode::setScale>>("Scale"),
    writeOnly<Float<SystemCall, nullptr, &SGNode::setRotation>>("Rotation"),
    writeOnly<Float<SystemCall, nullptr, &SGNode::setScaleX>>("ScaleX"),
    writeOnly<Float<SystemCall, nullptr, &SGNode::setScaleY>>("ScaleY"),
    kEndOfProperties,
};

// Holds only what the quad class adds. The type inside arg::Object is the engine class the
// argument must hold: a sprite frame, a batch node, or, for listenBackToForeground, any SGObject.
PyMethodDef CPyParticleSystemQuad::__methods__[] = {
    method<Call<QuadCall, &SGParticleSystemQuad::initIndices>>("initIndices"),
    method("initTexCoordsWithRect", initTexCoordsWithRect_Callable),
    method<CallWith<QuadCall, &SGParticleSystemQuad::setDisplayFrame, arg::Object<SGSpriteFrame>>>("setDisplayFrame"),
    method<CallWith<QuadCall, &SGParticleSystemQuad::setBatchNode, arg::Object<SGParticleBatchNode>>>("setBatchNode"),
    method<CallWith<QuadCall, &SGParticleSystemQuad::listenBackToForeground, arg::Object<stage2d::SGObject>>>(
        "listenBackToForeground"),
    kEndOfMethods,
};

// ---------------------------------------------------------------- constructors

int CPyParticleSystem::__init__(PyObject* self, PyObject* args, PyObject* kwds) {
  return initSystem<SGParticleSystem>(self, args, kwds);
}

// Instantiated with the quad class so that E::create builds a quad system, which the methods in
// the table above need; the arguments are the same as for the general type.
int CPyParticleSystemQuad::__init__(PyObject* self, PyObject* args, PyObject* kwds) {
  return initSystem<SGParticleSystemQuad>(self, args, kwds);
}

// This and the effects below differ only in the engine class, which supplies both the factory and
// the default count. They take a count and nothing else: a plistFile keyword is unknown to
// initEffect and fails the parse.
int CPyParticleFire::__init__(PyObject* self, PyObject* args, PyObject* kwds) {
  return initEffect<SGParticleFire>(self, args, kwds);
}

int CPyParticleFireworks::__init__(PyObject* self, PyObject* args, PyObject* kwds) {
  return initEffect<SGParticleFireworks>(self, args, kwds);
}

int CPyParticleSun::__init__(PyObject* self, PyObject* args, PyObject* kwds) {
  return initEffect<SGParticleSun>(self, args, kwds);
}

int CPyParticleGalaxy::__init__(PyObject* self, PyObject* args, PyObject* kwds) {
  return initEffect<SGParticleGalaxy>(self, args, kwds);
}

int CPyParticleFlower::__init__(PyObject* self, PyObject* args, PyObject* kwds) {
  return initEffect<SGParticleFlower>(self, args, kwds);
}

int CPyParticleMeteor::__init__(PyObject* self, PyObject* args, PyObject* kwds) {
  return initEffect<SGParticleMeteor>(self, args, kwds);
}

int CPyParticleSpiral::__init__(PyObject* self, PyObject* args, PyObject* kwds) {
  return initEffect<SGParticleSpiral>(self, args, kwds);
}

// A count of 0 gives a full explosion of the default size, whereas 0 passed to the general types
// gives no system at all.
int CPyParticleExplosion::__init__(PyObject* self, PyObject* args, PyObject* kwds) {
  return initEffect<SGParticleExplosion>(self, args, kwds);
}

int CPyParticleSmoke::__init__(PyObject* self, PyObject* args, PyObject* kwds) {
  return initEffect<SGParticleSmoke>(self, args, kwds);
}

int CPyParticleSnow::__init__(PyObject* self, PyObject* args, PyObject* kwds) {
  return initEffect<SGParticleSnow>(self, args, kwds);
}

// A further effect follows the same pattern: its engine class must offer createWithTotalParticles
// and a kDefault constant, as initEffect uses both.
int CPyParticleRain::__init__(PyObject* self, PyObject* args, PyObject* kwds) {
  return initEffect<SGParticleRain>(self, args, kwds);
}

// The Python object is allocated first, then given its wrapper, so a batch node has its engine
// object before any __init__ runs, unlike the systems above.
PyObject* CPyParticleBatchNode::__new__(PyTypeObject* type, PyObject* args, PyObject* kwds) {
  return newScriptMade<__SGParticleBatchNodeWrapper>(PyClass::__new__(type, args, kwds));
}

}  // namespace binding
}  // namespace stage2d
