// Row kinds for properties whose value is an engine object (a sprite's texture,
// frame, batch node or atlas; a frame's texture):
//
//   property<ObjectProperty<SpriteCall, CPySpriteBatchNode, SGSpriteBatchNode,
//                           &SGSprite::getBatchNode, &SGSprite::setBatchNode>>("BatchNode"),
//
// A read gives a new object of the binding class C by the bridge-out rule
// (CPySGObject::create<C>: one holding nothing when the engine has none); a
// write takes an argument holding an E by the bridge-in rule and ignores
// anything else. OptionalObjectProperty reads None instead of an empty object.
#pragma once

#include <Python.h>

#include "binding/core/PropertyRows.h"
#include "binding/core/PySGObject.h"

namespace stage2d {
namespace binding {
namespace kind {

template <class C, class E, bool kNoneForNothing>
struct EngineObject {
  using Value = E*;
  static PyObject* toPython(E* object) {
    if (kNoneForNothing && !object) Py_RETURN_NONE;
    return CPySGObject::create<C>(object);
  }
  static bool fromPython(PyObject* o, Value* out) {
    *out = bridgeIn<E>(o);
    return *out != nullptr;
  }
};

}  // namespace kind

template <class Site, class C, class E, auto Get, auto Set = nullptr>
using ObjectProperty = PropertyRow<Site, kind::EngineObject<C, E, false>, Get, Set>;
template <class Site, class C, class E, auto Get, auto Set = nullptr>
using OptionalObjectProperty = PropertyRow<Site, kind::EngineObject<C, E, true>, Get, Set>;

}  // namespace binding
}  // namespace stage2d
