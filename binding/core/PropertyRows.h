// Table rows for the binding's repeated shapes: a property that reads and writes
// one engine attribute, a method that calls one engine operation without
// arguments. A row names the Python name, the engine accessors and the value
// kind, and costs one line in its class's table:
//
//   property<Float<NodeCall, &SGNode::getVertexZ, &SGNode::setVertexZ>>("VertexZ"),
//   readOnly<Unsigned<NodeCall, &SGNode::getChildrenCount>>("ChildrenCount"),
//   writeOnly<Float<LayerCall, nullptr, &SGLayer::setAccelerometerInterval>>("AccelerometerInterval"),
//   method<Call<NodeCall, &SGNode::cleanup>>("cleanup"),
//   method<CallWith<NodeCall, &SGNode::reorderChild, arg::Object<SGNode>, arg::Int>>("reorderChild"),
//
// A row's native functions are Row::getter_, Row::setter_ and Row::callable_.
// Every row follows the conventions (binding/core/Conventions.h):
//  - no engine object of the row's class: the getter gives None, the setter
//    ignores the value, the method does nothing and gives None;
//  - a value of the wrong kind is ignored without error (a failed conversion's
//    error is cleared); so are method arguments that do not parse, and an
//    argument that stands for nothing the operation takes makes the method do
//    nothing;
//  - the engine call runs under the guard of the row's call site, whose
//    ValueError names the engine class ("stage2d::SGNode").
//
// The call site is a small traits type: the engine class the row works on and
// the class name its guard reports.
//   struct NodeCall { using Engine = SGNode; static constexpr const char* kClass = "stage2d::SGNode"; };
// A site that raises nothing of its own (the protocol mix-ins) also says
//   static constexpr bool kUnguarded = true;
// and a native exception there is logged ("<kClass>: native exception") instead:
// the getter gives None, the setter ignores the value, the method gives None.
#pragma once

#include <Python.h>

#include <cstdint>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "binding/core/Conventions.h"
#include "binding/core/ObjectRecord.h"
#include "binding/core/ValueConvert.h"
#include "engine/platform/Log.h"

namespace stage2d {
namespace binding {

// ---------------------------------------------------------------- value kinds
// A kind converts between one engine value and Python: toPython gives a new
// reference (null with an error set), fromPython false when the value does not
// convert (its error, if any, is cleared by the row).
namespace kind {

struct Float {  // read from single precision, written through double-to-single
  using Value = double;
  static PyObject* toPython(double v) { return PyFloat_FromDouble(v); }
  static bool fromPython(PyObject* o, Value* out) {
    *out = PyFloat_AsDouble(o);
    return !PyErr_Occurred();
  }
};

struct Int {  // the interpreter's integer conversion
  using Value = long;
  static PyObject* toPython(long v) { return PyInt_FromLong(v); }
  static bool fromPython(PyObject* o, Value* out) {
    *out = PyInt_AsLong(o);
    return !PyErr_Occurred();
  }
};

struct Unsigned : Int {  // read as unsigned int, written as an int
  static PyObject* toPython(unsigned long v) { return Py_BuildValue("I", static_cast<unsigned int>(v)); }
};

struct Opacity {  // an 8-bit value, read as int; a write keeps the low 8 bits (300 gives 44)
  using Value = uint8_t;
  static PyObject* toPython(unsigned v) { return PyInt_FromLong(v); }
  static bool fromPython(PyObject* o, Value* out) {
    long v = PyInt_AsLong(o);
    *out = static_cast<uint8_t>(v & 0xFF);
    return !PyErr_Occurred();
  }
};

struct BoolIsTrue {  // only the True object switches the flag on (1 switches it off)
  using Value = bool;
  static PyObject* toPython(bool v) { return pyBool(v); }
  static bool fromPython(PyObject* o, Value* out) {
    *out = (o == Py_True);
    return true;
  }
};

struct BoolNotFalse : BoolIsTrue {  // everything but the False object switches the flag on
  static bool fromPython(PyObject* o, Value* out) {
    *out = (o != Py_False);
    return true;
  }
};

struct BoolTruthOfInt : BoolIsTrue {  // the value as an integer, tested against zero
  static bool fromPython(PyObject* o, Value* out) {
    *out = PyInt_AsLong(o) != 0;
    return !PyErr_Occurred();
  }
};

template <class V>
struct ValueOf {  // points, sizes, rectangles, colours: a new copy out, the exact value type in
  using Value = V;
  static PyObject* toPython(const V& v) { return newValue(v); }
  static bool fromPython(PyObject* o, Value* out) { return toValue(o, out); }
};

struct String {  // read as str; a write takes any object through str()
  using Value = std::string;
  static PyObject* toPython(const char* v) { return PyString_FromString(v ? v : ""); }
  static PyObject* toPython(const std::string& v) { return PyString_FromStringAndSize(v.data(), v.size()); }
  static bool fromPython(PyObject* o, Value* out) {
    PyObject* text = PyObject_Str(o);
    if (!text) return false;
    out->assign(PyString_AS_STRING(text), PyString_GET_SIZE(text));
    Py_DECREF(text);
    return true;
  }
};

// Engine setters take const char* for text; every other value passes as it is.
inline const char* engineArg(const std::string& v) { return v.c_str(); }
template <class V>
const V& engineArg(const V& v) { return v; }

}  // namespace kind

// ---------------------------------------------------------------- call sites
template <class Site, class = void>
struct IsUnguarded : std::false_type {};
template <class Site>
struct IsUnguarded<Site, std::void_t<decltype(Site::kUnguarded)>> : std::bool_constant<Site::kUnguarded> {};

// Runs an engine call (a lambda giving a new reference, or null with an error)
// under the site's guard; an unguarded site logs a native exception and gives None.
template <class Site, class F>
PyObject* callAt(F&& call) {
  if constexpr (IsUnguarded<Site>::value) {
    try {
      return call();
    } catch (...) {
      SGLog("%s: native exception", Site::kClass);
      Py_RETURN_NONE;
    }
  } else {
    return guard(Site::kClass, call);
  }
}

// The same for a setter's engine call: 0, or -1 with the guard's ValueError.
template <class Site, class F>
int setAt(F&& call) {
  if constexpr (IsUnguarded<Site>::value) {
    try {
      call();
    } catch (...) {
      SGLog("%s: native exception", Site::kClass);
    }
    return 0;
  } else {
    return guardSetter(Site::kClass, call);
  }
}

// The engine object of a row's `self`. The interpreter hands a row's native
// function only instances of the type whose table holds the row (descriptors check
// the type of what they are read on or called with), and a row of an engine-object
// class sits only in the table of a type with the engine-object record, so the
// subtype test of engineObject() is already done: the record is read directly.
// Rows of other classes (the protocol mix-ins) keep the full test.
template <class E>
E* rowObject(PyObject* self) {
  if constexpr (std::is_base_of_v<stage2d::SGObject, E>) {
    return CastCache<E>::cast(reinterpret_cast<CPySGObjectRecord*>(self)->m_pObject);
  } else {
    return engineObject<E>(self);
  }
}

// ---------------------------------------------------------------- property rows
// Get and Set are engine member-function pointers of Site::Engine (or a base);
// either may be nullptr for a read-only or write-only row.
template <class Site, class Kind, auto Get, auto Set>
struct PropertyRow {
  using E = typename Site::Engine;

  static PyObject* getter_(PyObject* self, void*) {
    E* object = rowObject<E>(self);
    if (!object) Py_RETURN_NONE;
    return callAt<Site>([&] { return Kind::toPython((object->*Get)()); });
  }

  static int setter_(PyObject* self, PyObject* value, void*) {
    E* object = rowObject<E>(self);
    if (!object || !value) return 0;  // deleting the attribute does nothing
    typename Kind::Value v{};
    if (!Kind::fromPython(value, &v)) return setterFailed();
    return setAt<Site>([&] { (object->*Set)(kind::engineArg(v)); });
  }
};

template <class Site, auto Get, auto Set = nullptr>
using Float = PropertyRow<Site, kind::Float, Get, Set>;
template <class Site, auto Get, auto Set = nullptr>
using Int = PropertyRow<Site, kind::Int, Get, Set>;
template <class Site, auto Get, auto Set = nullptr>
using Unsigned = PropertyRow<Site, kind::Unsigned, Get, Set>;
template <class Site, auto Get, auto Set = nullptr>
using Opacity = PropertyRow<Site, kind::Opacity, Get, Set>;
template <class Site, auto Get, auto Set = nullptr>
using BoolIsTrue = PropertyRow<Site, kind::BoolIsTrue, Get, Set>;
template <class Site, auto Get, auto Set = nullptr>
using BoolNotFalse = PropertyRow<Site, kind::BoolNotFalse, Get, Set>;
template <class Site, auto Get, auto Set = nullptr>
using BoolTruthOfInt = PropertyRow<Site, kind::BoolTruthOfInt, Get, Set>;
template <class Site, auto Get, auto Set = nullptr>
using Point = PropertyRow<Site, kind::ValueOf<SGPoint>, Get, Set>;
template <class Site, auto Get, auto Set = nullptr>
using Size = PropertyRow<Site, kind::ValueOf<SGSize>, Get, Set>;
template <class Site, auto Get, auto Set = nullptr>
using Rect = PropertyRow<Site, kind::ValueOf<SGRect>, Get, Set>;
template <class Site, auto Get, auto Set = nullptr>
using Color3B = PropertyRow<Site, kind::ValueOf<sgColor3B>, Get, Set>;
template <class Site, auto Get, auto Set = nullptr>
using Color4B = PropertyRow<Site, kind::ValueOf<sgColor4B>, Get, Set>;
template <class Site, auto Get, auto Set = nullptr>
using Color4F = PropertyRow<Site, kind::ValueOf<sgColor4F>, Get, Set>;
template <class Site, auto Get, auto Set = nullptr>
using BlendFunc = PropertyRow<Site, kind::ValueOf<sgBlendFunc>, Get, Set>;
template <class Site, auto Get, auto Set = nullptr>
using String = PropertyRow<Site, kind::String, Get, Set>;

// The table entries.
template <class Row>
PyGetSetDef property(const char* name) {
  return {const_cast<char*>(name), &Row::getter_, &Row::setter_, nullptr, nullptr};
}
template <class Row>
PyGetSetDef readOnly(const char* name) {
  return {const_cast<char*>(name), &Row::getter_, nullptr, nullptr, nullptr};
}
template <class Row>
PyGetSetDef writeOnly(const char* name) {
  return {const_cast<char*>(name), nullptr, &Row::setter_, nullptr, nullptr};
}
// A hand-written pair (getter_X, setter_X; either may be null).
inline PyGetSetDef property(const char* name, getter get, setter set) {
  return {const_cast<char*>(name), get, set, nullptr, nullptr};
}
constexpr PyGetSetDef kEndOfProperties = {nullptr, nullptr, nullptr, nullptr, nullptr};

// ---------------------------------------------------------------- method rows
// A method without arguments that calls one engine operation and returns None
// (any arguments given are ignored, as the engine operation takes none).
template <class Site, auto Operation>
struct Call {
  using E = typename Site::Engine;

  static PyObject* callable_(PyObject* self, PyObject*) {
    E* object = rowObject<E>(self);
    if (!object) Py_RETURN_NONE;
    return callAt<Site>([&] {
      (object->*Operation)();
      return pyNone();
    });
  }
};

// A method's argument kinds: kFormat is the argument's format character, the
// parse stores a Parsed, and toEngine gives the engine operation's Value, false
// when the argument stands for nothing the operation can take.
namespace arg {

struct Int {  // the interpreter's int conversion
  static constexpr char kFormat = 'i';
  using Parsed = int;
  using Value = int;
  static bool toEngine(int parsed, Value* out) {
    *out = parsed;
    return true;
  }
};

struct IsTrue {  // any object; only the True object gives true
  static constexpr char kFormat = 'O';
  using Parsed = PyObject*;
  using Value = bool;
  static bool toEngine(PyObject* parsed, Value* out) {
    *out = (parsed == Py_True);
    return true;
  }
};

template <class E>
struct Object {  // the bridge-in rule: an object holding an E, or nothing
  static constexpr char kFormat = 'O';
  using Parsed = PyObject*;
  using Value = E*;
  static bool toEngine(PyObject* parsed, Value* out) {
    *out = bridgeIn<E>(parsed);
    return *out != nullptr;
  }
};

}  // namespace arg

// A method whose arguments, all required, go to one engine operation in their
// order; the operation's result goes to the script through the kind Result
// (True/False, a float, an engine object), or None with NoResult, whatever the
// operation returns. Arguments that do not parse give None with the error
// cleared; one that stands for nothing the operation takes makes it do nothing
// and give None. Without argument kinds, any arguments given are ignored.
struct NoResult {};

template <class Site, auto Operation, class Result, class... Args>
struct CallFor {
  using E = typename Site::Engine;
  static constexpr char kFormat[] = {Args::kFormat..., '\0'};

  static PyObject* callable_(PyObject* self, PyObject* args) {
    std::tuple<typename Args::Parsed...> parsed{};
    if constexpr (sizeof...(Args) > 0) {
      auto parse = [args](auto&... p) { return PyArg_ParseTuple(args, kFormat, &p...); };
      if (!std::apply(parse, parsed)) return argsFailed();
    }
    E* object = rowObject<E>(self);
    if (!object) Py_RETURN_NONE;
    return call(object, parsed, std::index_sequence_for<Args...>{});
  }

 private:
  template <size_t... I>
  static PyObject* call(E* object, const std::tuple<typename Args::Parsed...>& parsed, std::index_sequence<I...>) {
    std::tuple<typename Args::Value...> values{};
    if (!(Args::toEngine(std::get<I>(parsed), &std::get<I>(values)) && ...)) Py_RETURN_NONE;
    return callAt<Site>([&] {
      if constexpr (std::is_same_v<Result, NoResult>) {
        (object->*Operation)(std::get<I>(values)...);
        return pyNone();
      } else {
        return Result::toPython((object->*Operation)(std::get<I>(values)...));
      }
    });
  }
};

// The same with None as the result.
template <class Site, auto Operation, class... Args>
using CallWith = CallFor<Site, Operation, NoResult, Args...>;

// A method that does nothing and returns None, whatever it is given.
inline PyObject* noOp_Callable(PyObject*, PyObject*) { Py_RETURN_NONE; }
inline PyObject* noOpKeywords_Callable(PyObject*, PyObject*, PyObject*) { Py_RETURN_NONE; }

template <class Row>
PyMethodDef method(const char* name) {
  return {name, &Row::callable_, METH_VARARGS, ""};
}
// A hand-written method x_Callable taking (self, args).
inline PyMethodDef method(const char* name, PyCFunction callable) { return {name, callable, METH_VARARGS, ""}; }
// A hand-written method x_Callable taking (self, args, keywords).
inline PyMethodDef methodWithKeywords(const char* name, PyCFunctionWithKeywords callable) {
  return {name, keywordMethod(callable), METH_VARARGS | METH_KEYWORDS, ""};
}
// A method that does nothing and returns None, whatever arguments and keywords it is given.
inline PyMethodDef noOpMethod(const char* name) { return methodWithKeywords(name, noOpKeywords_Callable); }
constexpr PyMethodDef kEndOfMethods = {nullptr, nullptr, 0, nullptr};

}  // namespace binding
}  // namespace stage2d
