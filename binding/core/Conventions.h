// The conventions every binding method follows, as helpers, so that each rule
// lives in one place:
//  - no-engine-object rule: a method of an object without a suitable engine
//    object does nothing and returns None (engineObject<E>() gives null);
//  - engine-call guard: a native exception from an engine call becomes a
//    ValueError "Failed to cast internal object to type <class> *" (guard());
//  - argument-failure rule: arguments that do not match the format make the
//    method return its failure value with NO error left pending (argsFailed());
//  - results: None, True/False, new value copies.
#pragma once

#include <Python.h>

#include <climits>
#include <exception>
#include <string>

namespace stage2d {
namespace binding {

// The argument-failure rule: the parse's TypeError is cleared, the failure value returned.
inline PyObject* argsFailed(PyObject* failureValue = Py_None) {
  PyErr_Clear();
  Py_XINCREF(failureValue);
  return failureValue;
}
inline int setterFailed() {  // a setter whose value does not convert: ignored, success
  PyErr_Clear();
  return 0;
}

// The arguments of a method whose format is "i". One plain int, the common case,
// is read directly: the general parse costs more than most engine calls. Every
// other argument goes through PyArg_ParseTuple, so conversions and errors stay
// the interpreter's own.
inline bool parseIntArg(PyObject* args, int* out) {
  if (PyTuple_GET_SIZE(args) == 1) {
    PyObject* value = PyTuple_GET_ITEM(args, 0);
    if (PyInt_CheckExact(value)) {
      long v = PyInt_AS_LONG(value);
      if (v >= INT_MIN && v <= INT_MAX) {
        *out = static_cast<int>(v);
        return true;
      }
    }
  }
  return PyArg_ParseTuple(args, "i", out) != 0;
}

inline PyObject* pyBool(bool value) { return PyBool_FromLong(value ? 1 : 0); }
inline PyObject* pyNone() { Py_RETURN_NONE; }

// Owns one reference and drops it when it goes out of scope, for native code that
// holds references across calls that may fail.
class PyRef {
 public:
  explicit PyRef(PyObject* object = nullptr) : m_object(object) {}
  ~PyRef() { Py_XDECREF(m_object); }
  PyRef(const PyRef&) = delete;
  PyRef& operator=(const PyRef&) = delete;

  PyObject* get() const { return m_object; }
  PyObject* release() {  // the reference, now the caller's
    PyObject* o = m_object;
    m_object = nullptr;
    return o;
  }
  explicit operator bool() const { return m_object != nullptr; }

 private:
  PyObject* m_object;
};

// A function taking positional and keyword arguments as a method table's
// PyCFunction (the row also says METH_KEYWORDS); the cast through void (*)()
// says it is meant.
inline PyCFunction keywordMethod(PyCFunctionWithKeywords function) {
  return reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(function));
}

// Sets the guard's ValueError for `engineClass`. A class named with its own
// pointer star ("stage2d::extension::Layout*") is quoted as it stands: some
// classes' messages spell the pointer type without the space.
inline void raiseCastFailure(const char* engineClass) {
  std::string name = engineClass;
  std::string message = "Failed to cast internal object to type " + name;
  if (name.empty() || name.back() != '*') message += " *";
  PyErr_SetString(PyExc_ValueError, message.c_str());
}

// Runs `call` (which returns a new reference, or null with an error set). A native
// exception escaping it becomes the guard's ValueError naming `engineClass`
// ("stage2d::SGNode" gives "Failed to cast internal object to type stage2d::SGNode *").
template <class F>
PyObject* guard(const char* engineClass, F&& call) {
  try {
    return call();
  } catch (...) {
    raiseCastFailure(engineClass);
    return nullptr;
  }
}

// The same guard for setters: 0, or -1 with the ValueError set.
template <class F>
int guardSetter(const char* engineClass, F&& call) {
  try {
    call();
    return 0;
  } catch (...) {
    raiseCastFailure(engineClass);
    return -1;
  }
}

}  // namespace binding
}  // namespace stage2d
