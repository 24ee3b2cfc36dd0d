// The type machinery of the binding: one static type record per binding class,
// made ready on first request, and the shared class-base instance that every
// module function receives as `self`.
//
// A binding class T provides, as static members:
//   __name__     the Python type name, without module prefix ("SGNode")
//   __doc__      the docstring ("Python Node Object")
//   __methods__  the method table, ending in an all-zero row
//   __getsets__  the property table, ending in an all-zero row
//   __bases__    the tuple of its bases' type records, or null for `object` alone
//   __new__, __init__, __del__
// and its instance record is T itself (the interpreter's header comes first).
// PyClass<T, Record, Bases...> supplies defaults for all but __name__ and __doc__.
#pragma once

#include <Python.h>

#include <cstring>
#include <new>
#include <type_traits>

namespace stage2d {
namespace binding {

// Every binding type: Py_TPFLAGS_DEFAULT | Py_TPFLAGS_BASETYPE (0x205EB), no cyclic
// GC, plus the interpreter's version-tag flag. Without it the type attribute cache
// is off for the type and for every script class derived from it (a tag is only
// given to a type whose bases all carry the flag), and each attribute lookup walks
// the dictionaries of the whole MRO. Nothing changes a type's dictionary behind the
// interpreter's back, so a cached entry is never stale (docs/binding-conventions.md).
constexpr long kBindingTypeFlags = 0x205EB | Py_TPFLAGS_HAVE_VERSION_TAG;
static_assert(kBindingTypeFlags == (Py_TPFLAGS_DEFAULT | Py_TPFLAGS_BASETYPE | Py_TPFLAGS_HAVE_VERSION_TAG),
              "binding type flags");

// The record of the shared class-base instance: the interpreter's header only.
struct __CPyClassBaseRecord {
  PyObject_HEAD
};

class __CPyClassBase {
 public:
  // The static type record of T. The first call gives it its name; it is not made ready.
  template <class T>
  static PyTypeObject* GetTypeObject() {
    static PyTypeObject* record = makeRecord(T::__name__, sizeof(T), &T::__del__);
    return record;
  }

  // The ready type of T, with one new reference for the caller.
  template <class T>
  static PyTypeObject* GetType() {
    PyTypeObject* type = GetTypeObject<T>();
    if (!(type->tp_flags & Py_TPFLAGS_READY)) {
      type->tp_flags = kBindingTypeFlags;
      type->tp_doc = T::__doc__;
      type->tp_methods = T::__methods__;
      type->tp_getset = T::__getsets__;
      type->tp_new = &T::__new__;
      type->tp_init = &T::__init__;
      PyObject* bases = T::__bases__;
      if (bases) {
        Py_INCREF(bases);
        type->tp_bases = bases;
        // The first base is the one whose record this type's record extends.
        type->tp_base = reinterpret_cast<PyTypeObject*>(PyTuple_GET_ITEM(bases, 0));
      }
      type->tp_repr = nullptr;
      type->tp_str = nullptr;
      PyType_Ready(type);
    }
    Py_INCREF(type);
    return type;
  }

  // The shared instance (none before the first module builder is made).
  static PyObject* instance();

 private:
  static PyTypeObject* makeRecord(const char* name, Py_ssize_t size, destructor del);
};

// The base tuple of a class, built at library load from its bases' type records.
template <class... Bases>
PyObject* MakeBases() {
  if constexpr (sizeof...(Bases) == 0) {
    return nullptr;
  } else {
    PyObject* tuple = PyTuple_New(sizeof...(Bases));
    Py_ssize_t i = 0;
    for (PyTypeObject* base : {__CPyClassBase::GetTypeObject<Bases>()...}) {
      Py_INCREF(base);
      PyTuple_SET_ITEM(tuple, i++, reinterpret_cast<PyObject*>(base));
    }
    return tuple;
  }
}

// Records that hold an engine object (those with m_pObject) drop their weak link
// to it when the Python object dies.
void detachEngineObject(PyObject* self);
template <class R, class = void>
struct HoldsEngineObject : std::false_type {};
template <class R>
struct HoldsEngineObject<R, std::void_t<decltype(&R::m_pObject)>> : std::true_type {};

extern PyMethodDef kNoMethods[];
extern PyGetSetDef kNoGetSets[];

// Defaults for a binding class. Record is the instance record the class uses
// (the first base's record, or one that extends it); Bases are its Python bases.
template <class Self, class Record, class... Bases>
struct PyClass : Record {
  static inline PyMethodDef* const __methods__ = kNoMethods;
  static inline PyGetSetDef* const __getsets__ = kNoGetSets;
  static inline PyObject* const __bases__ = MakeBases<Bases...>();

  // Allocates a zero-filled record (a larger one for a script subclass) and gives
  // its own fields their empty values; None while no module exists.
  static PyObject* __new__(PyTypeObject* type, PyObject*, PyObject*) {
    if (!__CPyClassBase::instance()) Py_RETURN_NONE;
    PyObject* self = type->tp_alloc(type, 0);
    if (!self) Py_RETURN_NONE;
    Self::initRecord(reinterpret_cast<Self*>(self));
    return self;
  }
  static int __init__(PyObject*, PyObject*, PyObject*) { return 0; }
  static void __del__(PyObject* self) {
    Self::freeRecord(reinterpret_cast<Self*>(self));
    if constexpr (HoldsEngineObject<Record>::value) detachEngineObject(self);
    Py_TYPE(self)->tp_free(self);
  }
  static void initRecord(Self* self) { Record::initFields(self); }
  static void freeRecord(Self* self) { Record::freeFields(self); }
};

// The record of types without fields (protocols, delegates, singleton services).
struct CPyPlainRecord {
  PyObject_HEAD
  static void initFields(CPyPlainRecord*) {}
  static void freeFields(CPyPlainRecord*) {}
};

}  // namespace binding
}  // namespace stage2d
