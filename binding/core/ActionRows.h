// Table rows for the action types: a constructor that parses the script's
// arguments and makes one engine action through its factory, and the method and
// property kinds the action families share. A constructor row names the
// factory, the argument kinds in order, the format and the keywords:
//
//   return ActionInit<&SGMoveTo::create, act::Float, act::Point>::run(self, args, kwds, "fO",
//                                                                     {"duration", "deltaPosition"});
//
// Every constructor row follows the same rules:
//  - arguments that do not parse: the argument-failure rule (the parse error is
//    cleared, the object stays as it was: without engine action when new);
//  - an argument that parses but stands for nothing the factory takes (not a
//    point, not an object holding an action of the right kind, a curve of the
//    wrong length): nothing is made, no error;
//  - the factory's action (autoreleased) is stored without taking a reference;
//    a refused one (null) leaves the object holding nothing;
//  - an error that a conversion raises on purpose (the list conversion's
//    "Value is NULL for type SGObject") is raised by the constructor.
// The argument kinds (namespace act) also serve the method rows of
// PropertyRows.h (CallWith, CallFor); properties and results that are engine
// objects use the kinds of SpriteRows.h.
#pragma once

#include <Python.h>

#include <cstdint>
#include <tuple>
#include <utility>

#include "binding/core/Conventions.h"
#include "binding/core/DataConvert.h"
#include "binding/core/ObjectRecord.h"
#include "binding/core/PropertyRows.h"
#include "binding/core/SpriteRows.h"
#include "binding/core/ValueConvert.h"
#include "engine/actions/SGAction.h"
#include "engine/actions/SGActionTransform.h"
#include "engine/base/SGArray.h"
#include "engine/platform/Log.h"

namespace stage2d {
namespace binding {

// ---------------------------------------------------------------- call sites
// The call site of a row (PropertyRows.h): the engine class E, the class name its
// guard reports, and whether it has no guard (a native exception is then logged).
//   constexpr char kSpeedClass[] = "stage2d::SGSpeed";
//   using SpeedCall = At<SGSpeed, kSpeedClass>;
template <class E, const char* Name, bool Unguarded = false>
struct At {
  using Engine = E;
  static constexpr const char* kClass = Name;
  static constexpr bool kUnguarded = Unguarded;
};

// ---------------------------------------------------------------- argument kinds
// kFormat is the argument's format character, Parsed what the parse stores (its
// initial() value stands for an omitted optional argument), and toEngine gives
// the factory's Value, false when the argument stands for nothing it takes.
namespace act {

struct Float {
  static constexpr char kFormat = 'f';
  using Parsed = float;
  using Value = float;
  static Parsed initial() { return 0.0f; }
  static bool toEngine(float parsed, Value* out) {
    *out = parsed;
    return true;
  }
};

// A float whose omitted value is Milli / 1000 (FloatOr<-1000>: -1).
template <int Milli>
struct FloatOr : Float {
  static Parsed initial() { return Milli / 1000.0f; }
};

struct Unsigned {  // "I": the interpreter's unsigned conversion, without overflow check
  static constexpr char kFormat = 'I';
  using Parsed = unsigned int;
  using Value = unsigned int;
  static Parsed initial() { return 0; }
  static bool toEngine(unsigned int parsed, Value* out) {
    *out = parsed;
    return true;
  }
};

struct Low8 : Unsigned {  // an opacity or colour channel: the low 8 bits (300 gives 44)
  using Value = uint8_t;
  static bool toEngine(unsigned int parsed, Value* out) {
    *out = static_cast<uint8_t>(parsed & 0xFFu);
    return true;
  }
};

struct Signed16 : Unsigned {  // a colour delta: the low 16 bits as signed (-50 stays -50)
  using Value = int16_t;
  static bool toEngine(unsigned int parsed, Value* out) {
    *out = static_cast<int16_t>(static_cast<uint16_t>(parsed & 0xFFFFu));
    return true;
  }
};

struct Point {  // an SGPoint (or subclass instance); anything else stands for nothing
  static constexpr char kFormat = 'O';
  using Parsed = PyObject*;
  using Value = SGPoint;
  static Parsed initial() { return nullptr; }
  static bool toEngine(PyObject* parsed, Value* out) { return toPoint(parsed, out); }
};

struct RectOrZero : Point {  // an SGRect; anything else (or nothing) is the zero rectangle
  using Value = SGRect;
  static bool toEngine(PyObject* parsed, Value* out) {
    if (!toRect(parsed, out)) *out = SGRectZero;
    return true;
  }
};

struct NotFalse : Point {  // true unless the argument is the False object (omitted: true)
  using Value = bool;
  static bool toEngine(PyObject* parsed, Value* out) {
    *out = (parsed != Py_False);
    return true;
  }
};

template <class E>
struct Object : Point {  // the bridge-in rule: an object holding an E, or nothing
  using Value = E*;
  static bool toEngine(PyObject* parsed, Value* out) {
    *out = bridgeIn<E>(parsed);
    return *out != nullptr;
  }
};

template <class E>
struct Maybe : Object<E> {  // the same, but nothing goes on to the engine as null (which refuses it)
  static bool toEngine(PyObject* parsed, E** out) {
    *out = bridgeIn<E>(parsed);
    return true;
  }
};

struct Actions : Point {  // a list of actions, by the list conversion (its ValueError stays set)
  using Value = SGArray*;
  static bool toEngine(PyObject* parsed, Value* out) {
    *out = SGPyDataConvert::SGArrayFromPyList(parsed);
    return *out != nullptr;
  }
};

// A curve: a sequence of exactly three points, the end position and the two
// control points in this order. Anything else stands for nothing.
struct Bezier : Point {
  using Value = sgBezierConfig;
  static bool toEngine(PyObject* parsed, Value* out) {
    if (!parsed || !PySequence_Check(parsed)) return false;
    if (PySequence_Size(parsed) != 3) {
      PyErr_Clear();  // a sequence without a length
      return false;
    }
    SGPoint* slots[] = {&out->endPosition, &out->controlPoint_1, &out->controlPoint_2};
    for (Py_ssize_t i = 0; i < 3; ++i) {
      PyObject* item = PySequence_GetItem(parsed, i);
      const bool ok = item && toPoint(item, slots[i]);
      Py_XDECREF(item);
      if (!ok) {
        PyErr_Clear();
        return false;
      }
    }
    return true;
  }
};

}  // namespace act

// ---------------------------------------------------------------- constructor rows
// Stores the action that `factory` makes in the record of `self` (a weak link:
// the record does not own it); a native exception leaves the object as it was.
template <class F>
int storeAction(PyObject* self, F&& factory) {
  try {
    setEngineObject(self, factory());
  } catch (...) {
    log::print(log::kEngineTag, "%s: the engine action could not be made", Py_TYPE(self)->tp_name);
  }
  return 0;
}

// Factory is a function taking the Values of Args in order and returning the
// engine action (autoreleased), or null.
template <auto Factory, class... Args>
struct ActionInit {
  static_assert(sizeof...(Args) > 0, "a constructor without arguments is ActionInitIgnoringArgs");

  static int run(PyObject* self, PyObject* args, PyObject* kwds, const char* format,
                 const char* const (&keywords)[sizeof...(Args)]) {
    const char* names[sizeof...(Args) + 1] = {};
    for (size_t i = 0; i < sizeof...(Args); ++i) names[i] = keywords[i];
    std::tuple<typename Args::Parsed...> parsed{Args::initial()...};
    auto parse = [&](auto&... p) {
      return PyArg_ParseTupleAndKeywords(args, kwds, format, const_cast<char**>(names), &p...);
    };
    if (!std::apply(parse, parsed)) {
      PyErr_Clear();
      return 0;
    }
    return make(self, parsed, std::index_sequence_for<Args...>{});
  }

 private:
  template <size_t... I>
  static int make(PyObject* self, const std::tuple<typename Args::Parsed...>& parsed, std::index_sequence<I...>) {
    std::tuple<typename Args::Value...> values{};
    const bool ok = (Args::toEngine(std::get<I>(parsed), &std::get<I>(values)) && ...);
    if (PyErr_Occurred()) return -1;  // a conversion's own error
    if (!ok) return 0;
    return storeAction(self, [&] { return Factory(std::get<I>(values)...); });
  }
};

// A constructor that ignores whatever it is given and makes the factory's action.
template <auto Factory>
struct ActionInitIgnoringArgs {
  static int run(PyObject* self, PyObject*, PyObject*) { return storeAction(self, Factory); }
};

// ---------------------------------------------------------------- results
namespace kind {
// An engine object (an action, a node, an animation) handed to a script as an
// object of the binding class C by the bridge-out rule, None for none.
template <class C, class E>
using ObjectOf = EngineObject<C, E, true>;
}  // namespace kind

}  // namespace binding
}  // namespace stage2d
