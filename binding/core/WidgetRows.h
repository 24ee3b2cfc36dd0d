// Row kinds for the widget types, on top of PropertyRows.h:
//
//   property<Enum<ButtonCall, PositionType, &UIWidget::getPositionType, &UIWidget::setPositionType>>("PositionType"),
//   writeOnly<Truncated<LabelCall, nullptr, &UILabel::setFontSize>>("FontSize"),
//   property<Text<ButtonCall, &UIButton::getTitleText, &UIButton::setTitleText>>("TitleText"),
//   writeOnly<TextOrTuple<FieldCall, nullptr, &UITextField::setPlaceHolder>>("PlaceHolder"),
//
//  - Enum: an int through the interpreter's integer conversion, cast to the
//    engine's enumeration;
//  - Truncated: a number converted to a float, then truncated toward zero (the
//    toolkit takes an integer: 17.9 gives 17);
//  - Text: a string (str, or unicode as UTF-8); any other value raises the
//    site's guard ValueError and changes nothing;
//  - TextOrTuple: a string or a one-element tuple holding one; any other value
//    changes nothing.
// A widget site names its guard's class with the message's own spelling
// ("stage2d::extension::Layout*"; see raiseCastFailure).
#pragma once

#include <Python.h>

#include <string>

#include "binding/core/PropertyRows.h"

namespace stage2d {
namespace binding {

namespace kind {

template <class E>
struct EnumOf {
  using Value = E;
  static PyObject* toPython(long v) { return PyInt_FromLong(v); }
  static bool fromPython(PyObject* o, Value* out) {
    *out = static_cast<E>(PyInt_AsLong(o));
    return !PyErr_Occurred();
  }
};

struct TruncatedNumber {
  using Value = int;
  static PyObject* toPython(long v) { return PyInt_FromLong(v); }
  static bool fromPython(PyObject* o, Value* out) {
    const double v = PyFloat_AsDouble(o);
    *out = static_cast<int>(v);
    return !PyErr_Occurred();
  }
};

// The bytes of a str, or of a unicode value in UTF-8; false for anything else.
inline bool stringValue(PyObject* o, std::string* out) {
  if (PyString_Check(o)) {
    out->assign(PyString_AS_STRING(o), PyString_GET_SIZE(o));
    return true;
  }
  if (PyUnicode_Check(o)) {
    PyObject* bytes = PyUnicode_AsUTF8String(o);
    if (!bytes) return false;
    out->assign(PyString_AS_STRING(bytes), PyString_GET_SIZE(bytes));
    Py_DECREF(bytes);
    return true;
  }
  return false;
}

struct TextOrTuple : String {
  static bool fromPython(PyObject* o, Value* out) {
    if (PyTuple_Check(o) && PyTuple_GET_SIZE(o) == 1) o = PyTuple_GET_ITEM(o, 0);
    return stringValue(o, out);
  }
};

}  // namespace kind

template <class Site, class E, auto Get, auto Set = nullptr>
using Enum = PropertyRow<Site, kind::EnumOf<E>, Get, Set>;
template <class Site, auto Get, auto Set = nullptr>
using Truncated = PropertyRow<Site, kind::TruncatedNumber, Get, Set>;
template <class Site, auto Get, auto Set = nullptr>
using TextOrTuple = PropertyRow<Site, kind::TextOrTuple, Get, Set>;

// A string property whose other values raise the site's guard error.
template <class Site, auto Get, auto Set = nullptr>
struct Text : PropertyRow<Site, kind::String, Get, Set> {
  using E = typename Site::Engine;
  static int setter_(PyObject* self, PyObject* value, void*) {
    E* object = engineObject<E>(self);
    if (!object || !value) return 0;
    std::string text;
    if (!kind::stringValue(value, &text)) {
      PyErr_Clear();
      raiseCastFailure(Site::kClass);
      return -1;
    }
    return setAt<Site>([&] { (object->*Set)(text); });
  }
};

}  // namespace binding
}  // namespace stage2d
