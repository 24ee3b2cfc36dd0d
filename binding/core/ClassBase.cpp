#include "binding/core/ClassBase.h"

namespace stage2d {
namespace binding {

PyMethodDef kNoMethods[] = {{nullptr, nullptr, 0, nullptr}};
PyGetSetDef kNoGetSets[] = {{nullptr, nullptr, nullptr, nullptr, nullptr}};

PyTypeObject* __CPyClassBase::makeRecord(const char* name, Py_ssize_t size, destructor del) {
  // Zero-filled, one reference, of the type type: everything else is set by GetType.
  auto* record = static_cast<PyTypeObject*>(calloc(1, sizeof(PyTypeObject)));
  Py_REFCNT(record) = 1;
  Py_TYPE(record) = &PyType_Type;
  record->tp_name = name;
  record->tp_basicsize = size;
  record->tp_dealloc = del;
  return record;
}

}  // namespace binding
}  // namespace stage2d
