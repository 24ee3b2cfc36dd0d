// Particle systems, their batch node and the ready-made effects.
#pragma once

#include "binding/core/ClassBase.h"
#include "binding/core/ObjectRecord.h"
#include "binding/core/PySGObject.h"
#include "binding/core/WrapperImpl.h"
#include "engine/scene/SGParticleSystem.h"
#include "import/objects/sg/python_object_sg_node.h"
#include "import/objects/sg/python_object_sg_protocols.h"

namespace stage2d {
namespace binding {

// Declares the Python classes for particle nodes: a batch node, a general particle system, its
// quad subclass and eleven ready-made effects. All share CPyNodeRecord as their object record. The
// batch node and the particle system name CPyNode and CPyTextureProtocol as parents, and the
// effects reach both through CPyParticleSystemQuad and then CPyParticleSystem. The classes differ
// in where construction is customised: the batch node declares __new__, while the particle classes
// declare __init__.
struct CPyParticleBatchNode : PyClass<CPyParticleBatchNode, CPyNodeRecord, CPyNode, CPyTextureProtocol> {
  static constexpr const char* __name__ = "SGParticleBatchNode";
  static constexpr const char* __doc__ = "Python SGParticleBatchNode Object";
  // Overridden because a script-made batch node is backed by the __SGParticleBatchNodeWrapper
  // declared at the end, which has to be attached when the Python object is created.
  static PyObject* __new__(PyTypeObject* type, PyObject* args, PyObject* kwds);
};

// The texture and blend properties come from CPyTextureProtocol and its parent CPyBlendProtocol,
// so they need no rows in this class's own table.
struct CPyParticleSystem : PyClass<CPyParticleSystem, CPyNodeRecord, CPyNode, CPyTextureProtocol> {
  static constexpr const char* __name__ = "SGParticleSystem";
  static constexpr const char* __doc__ = "Python SGParticleSystem Object";
  // Declared without a size. CPython walks such a table until it meets an entry with a null name,
  // so the definition has to end with that sentinel.
  static PyMethodDef __methods__[];
  static PyGetSetDef __getsets__[];
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

// Names one parent only, since the node and texture protocol parents already arrive through
// CPyParticleSystem.
struct CPyParticleSystemQuad : PyClass<CPyParticleSystemQuad, CPyNodeRecord, CPyParticleSystem> {
  static constexpr const char* __name__ = "SGParticleSystemQuad";
  static constexpr const char* __doc__ = "Python SGParticleSystemQuad Object";
  static PyMethodDef __methods__[];
  // CPython runs the __init__ of the class being built and does not call a parent's by itself, so
  // this one cannot count on CPyParticleSystem's having run.
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

// The pattern for all the effects: a name, a doc text and an __init__, with methods and properties
// inherited. A new effect has to keep the parent's record type, because a Python subclass instance
// must begin with its base's layout.
struct CPyParticleFire : PyClass<CPyParticleFire, CPyNodeRecord, CPyParticleSystemQuad> {
  static constexpr const char* __name__ = "SGParticleFire";
  static constexpr const char* __doc__ = "Python SGParticleFire Object";
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

// The first template argument is the class itself, which gives each effect its own PyClass
// instantiation. When copying an effect, change it together with the struct name.
struct CPyParticleFireworks : PyClass<CPyParticleFireworks, CPyNodeRecord, CPyParticleSystemQuad> {
  static constexpr const char* __name__ = "SGParticleFireworks";
  static constexpr const char* __doc__ = "Python SGParticleFireworks Object";
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

struct CPyParticleSun : PyClass<CPyParticleSun, CPyNodeRecord, CPyParticleSystemQuad> {
  static constexpr const char* __name__ = "SGParticleSun";
  static constexpr const char* __doc__ = "Python SGParticleSun Object";
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

struct CPyParticleGalaxy : PyClass<CPyParticleGalaxy, CPyNodeRecord, CPyParticleSystemQuad> {
  static constexpr const char* __name__ = "SGParticleGalaxy";
  static constexpr const char* __doc__ = "Python SGParticleGalaxy Object";
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

struct CPyParticleFlower : PyClass<CPyParticleFlower, CPyNodeRecord, CPyParticleSystemQuad> {
  static constexpr const char* __name__ = "SGParticleFlower";
  static constexpr const char* __doc__ = "Python SGParticleFlower Object";
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

struct CPyParticleMeteor : PyClass<CPyParticleMeteor, CPyNodeRecord, CPyParticleSystemQuad> {
  static constexpr const char* __name__ = "SGParticleMeteor";
  static constexpr const char* __doc__ = "Python SGParticleMeteor Object";
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

struct CPyParticleSpiral : PyClass<CPyParticleSpiral, CPyNodeRecord, CPyParticleSystemQuad> {
  static constexpr const char* __name__ = "SGParticleSpiral";
  static constexpr const char* __doc__ = "Python SGParticleSpiral Object";
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

struct CPyParticleExplosion : PyClass<CPyParticleExplosion, CPyNodeRecord, CPyParticleSystemQuad> {
  static constexpr const char* __name__ = "SGParticleExplosion";
  static constexpr const char* __doc__ = "Python SGParticleExplosion Object";
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

struct CPyParticleSmoke : PyClass<CPyParticleSmoke, CPyNodeRecord, CPyParticleSystemQuad> {
  static constexpr const char* __name__ = "SGParticleSmoke";
  static constexpr const char* __doc__ = "Python SGParticleSmoke Object";
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

struct CPyParticleSnow : PyClass<CPyParticleSnow, CPyNodeRecord, CPyParticleSystemQuad> {
  static constexpr const char* __name__ = "SGParticleSnow";
  static constexpr const char* __doc__ = "Python SGParticleSnow Object";
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

struct CPyParticleRain : PyClass<CPyParticleRain, CPyNodeRecord, CPyParticleSystemQuad> {
  static constexpr const char* __name__ = "SGParticleRain";
  static constexpr const char* __doc__ = "Python SGParticleRain Object";
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

// The engine object scripts make for a batch node; the particle systems are plain engine objects.
class __SGParticleBatchNodeWrapper
    : public TNodeWrapper<__SGParticleBatchNodeWrapper, SGParticleBatchNode, CPyParticleBatchNode> {};

}  // namespace binding
}  // namespace stage2d
