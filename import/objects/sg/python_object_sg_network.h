// The network object.
#pragma once

#include "binding/core/ClassBase.h"
#include "binding/core/ObjectRecord.h"
#include "binding/core/PySGObject.h"
#include "import/objects/sg/python_object_sg_layer.h"

namespace stage2d {
namespace binding {

// Binds the network object as a layer type whose method table and constructor are both defined
// with the network code, so this header only connects them.
extern PyMethodDef kNetworkMethods[];                                      // net/python_network.cpp
PyObject* networkNew(PyTypeObject* type, PyObject* args, PyObject* kwds);  // net/python_network.cpp

struct CPyNetwork : PyClass<CPyNetwork, CPyNodeRecord, CPyLayer> {
  static constexpr const char* __name__ = "SGNetwork";
  static constexpr const char* __doc__ = "Python SGNetwork Object";
  // A constant pointer to the existing table, not an array as in the layer types; inline lets
  // several sources include it.
  static inline PyMethodDef* const __methods__ = kNetworkMethods;
  static PyObject* __new__(PyTypeObject* type, PyObject* args, PyObject* kwds) { return networkNew(type, args, kwds); }
};

}  // namespace binding
}  // namespace stage2d
