// The game's own actions for scripts (module stage2d.extension): shakes and
// progress, each one constructor row; everything else is SGActionInterval's.
#include "import/objects/sg/python_object_sg_customaction.h"

#include "binding/core/ActionRows.h"
#include "custom/HVProgressActions.h"
#include "custom/SGShake.h"

namespace stage2d {
namespace binding {

// The argument kinds, the format and the keyword list describe the same parameters, so they must
// agree in number and order: here two floats, "ff" and two names.
int CPyShake::__init__(PyObject* self, PyObject* args, PyObject* kwds) {
  return ActionInit<&SGShake::create, act::Float, act::Float>::run(self, args, kwds, "ff", {"duration", "strength"});
}
// Takes the same arguments as SGShake and differs only in the engine factory it calls.
int CPyFallOffShake::__init__(PyObject* self, PyObject* args, PyObject* kwds) {
  return ActionInit<&SGFallOffShake::create, act::Float, act::Float>::run(self, args, kwds, "ff",
                                                                          {"duration", "strength"});
}
// Scripts know this action as SGProgressTo, but the engine class behind it is HVProgressTo.
int CPyProgressTo::__init__(PyObject* self, PyObject* args, PyObject* kwds) {
  return ActionInit<&HVProgressTo::create, act::Float, act::Float>::run(self, args, kwds, "ff", {"duration", "per"});
}
// Three values here, so the kinds, the format and the names each grow to three.
int CPyProgressFromTo::__init__(PyObject* self, PyObject* args, PyObject* kwds) {
  return ActionInit<&HVProgressFromTo::create, act::Float, act::Float, act::Float>::run(
      self, args, kwds, "fff", {"duration", "fromPer", "toPer"});
}

}  // namespace binding
}  // namespace stage2d
