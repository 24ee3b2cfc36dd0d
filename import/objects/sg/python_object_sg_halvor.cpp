/*
 * Makes a Python Cipher stand for the HVCipher that getInstance returns, attaching it to each
 * successfully allocated object.
 */
#include "import/objects/sg/python_object_sg_halvor.h"

#include "data/HVCipher.h"

namespace stage2d {
namespace binding {

PyObject* CPyCipher::__new__(PyTypeObject* type, PyObject* args, PyObject* kwds) {
  PyObject* self = PyClass::__new__(type, args, kwds);
  if (self && self != Py_None) setEngineObject(self, HVCipher::getInstance());
  return self;
}

}  // namespace binding
}  // namespace stage2d
