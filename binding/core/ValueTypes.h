// The 21 value types: small engine structures that a value object either owns
// (its own storage) or views (a value inside another value object or inside an
// engine structure). Reading and writing a property reads and writes the value
// where it lives.
//
// Ownership of views: a view made from a value object (a structured property
// such as `rect.origin` or `quad.tl`) holds a reference to that object, so the
// viewed storage lives at least as long as the view. A view of engine memory
// (for example an atlas quad) holds whatever owner its maker passes; the engine
// structure itself lives by the engine's reference counts.
//
// Handing values to scripts (see binding/core/ValueConvert.h for the helpers):
//   CPyPoint::create(&point, true)   an independent copy (engine getters)
//   CPyPoint::create(&point, false)  a view of `point`, without an owner
//   createView<CPyPoint>(&p, owner)  a view that keeps `owner` alive
#pragma once

#include <Python.h>

#include <type_traits>

#include "binding/core/ClassBase.h"
#include "engine/base/SGTypes.h"

namespace stage2d {
namespace binding {

// The record of a value object: where the value lives, the object's own storage,
// and the copy flag (set when the object was made as a copy of an engine value).
// A view keeps the Python object that owns the viewed value alive (m_owner).
template <class V>
struct CPyValueRecord {
  PyObject_HEAD
  V* m_pValue;
  V m_value;
  unsigned char m_copy;
  PyObject* m_owner;

  static void initFields(CPyValueRecord* self) { self->m_pValue = &self->m_value; }
  static void freeFields(CPyValueRecord* self) { Py_CLEAR(self->m_owner); }
  using Value = V;
};

template <class T>
PyObject* createValue(const typename T::Value* value, bool copy);

template <class Self, class V>
struct PyValueClass : PyClass<Self, CPyValueRecord<V>> {
  // A new object holding a copy of *value (zero when value is null). With `copy`
  // it owns that copy and carries the copy flag; without, it views *value and has
  // no owner (the caller guarantees that *value outlives it).
  static PyObject* create(const V* value, bool copy) { return createValue<Self>(value, copy); }
};

// ---------------------------------------------------------------- geometry
struct CPyPoint : PyValueClass<CPyPoint, SGPoint> {
  static constexpr const char* __name__ = "SGPoint";
  static constexpr const char* __doc__ = "Python SGPoint Object";
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);  // "|ff": x, y
  static PyGetSetDef __getsets__[];                                     // x, y, isZero, length
  static PyMethodDef __methods__[];                                     // add, sub, distance, equals
};
struct CPySize : PyValueClass<CPySize, SGSize> {
  static constexpr const char* __name__ = "SGSize";
  static constexpr const char* __doc__ = "Python SGSize Object";
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);  // "|ff": width, height
  static PyGetSetDef __getsets__[];
};
struct CPyRect : PyValueClass<CPyRect, SGRect> {
  static constexpr const char* __name__ = "SGRect";
  static constexpr const char* __doc__ = "Python SGRect Object";
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);  // "|ffff": x, y, width, height
  static PyGetSetDef __getsets__[];                                     // origin, size, Min/Mid/Max X/Y
  static PyMethodDef __methods__[];                                     // containsPoint, intersectsRect
};

// ---------------------------------------------------------------- colours
struct CPyColor3B : PyValueClass<CPyColor3B, sgColor3B> {
  static constexpr const char* __name__ = "sgColor3B";
  static constexpr const char* __doc__ = "Python sgColor3B Object";
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);  // "|iii": r, g, b
  static PyGetSetDef __getsets__[];
};
struct CPyColor4B : PyValueClass<CPyColor4B, sgColor4B> {
  static constexpr const char* __name__ = "sgColor4B";
  static constexpr const char* __doc__ = "Python sgColor4B Object";
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);  // "|iiii": r, g, b, a
  static PyGetSetDef __getsets__[];
};
struct CPyColor4F : PyValueClass<CPyColor4F, sgColor4F> {
  static constexpr const char* __name__ = "sgColor4F";
  static constexpr const char* __doc__ = "Python sgColor4F Object";
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);  // "|ffff": r, g, b, a
  static PyGetSetDef __getsets__[];
};

// ---------------------------------------------------------------- vertices and GL parameters
struct CPyVertex2F : PyValueClass<CPyVertex2F, sgVertex2F> {
  static constexpr const char* __name__ = "sgVertex2F";
  static constexpr const char* __doc__ = "Python sgVertex2F Object";
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);  // "|ff": x, y
  static PyGetSetDef __getsets__[];
};
struct CPyVertex3F : PyValueClass<CPyVertex3F, sgVertex3F> {
  static constexpr const char* __name__ = "sgVertex3F";
  static constexpr const char* __doc__ = "Python sgVertex3F Object";
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);  // "|fff": x, y, z
  static PyGetSetDef __getsets__[];
};
struct CPyTex2F : PyValueClass<CPyTex2F, sgTex2F> {
  static constexpr const char* __name__ = "sgTex2F";
  static constexpr const char* __doc__ = "Python sgTex2F Object";
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);  // "|ff": u, v
  static PyGetSetDef __getsets__[];
};
struct CPyBlendFunc : PyValueClass<CPyBlendFunc, sgBlendFunc> {
  static constexpr const char* __name__ = "sgBlendFunc";
  static constexpr const char* __doc__ = "Python sgBlendFunc Object";
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);  // "|II": src, dst
  static PyGetSetDef __getsets__[];
};
struct CPyTexParams : PyValueClass<CPyTexParams, sgTexParams> {
  static constexpr const char* __name__ = "sgTexParams";
  static constexpr const char* __doc__ = "Python sgTexParams Object";
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);  // "|IIII": minFilter, magFilter, wrapS, wrapT
  static PyGetSetDef __getsets__[];
};
struct CPyPointSprite : PyValueClass<CPyPointSprite, sgPointSprite> {
  static constexpr const char* __name__ = "sgPointSprite";
  static constexpr const char* __doc__ = "Python sgPointSprite Object";
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);  // "|OOf": pos, color, size
  static PyGetSetDef __getsets__[];
};

// ---------------------------------------------------------------- quads and vertex records
// Every quad constructor takes "|OOOO" with keywords tl, tr, bl, br: positional
// arguments fill the top-left, top-right, bottom-left and bottom-right corners,
// and a keyword fills the corner of its own name.
struct CPyQuad2 : PyValueClass<CPyQuad2, sgQuad2> {
  static constexpr const char* __name__ = "sgQuad2";
  static constexpr const char* __doc__ = "Python sgQuad2 Object";
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
  static PyGetSetDef __getsets__[];
};
struct CPyQuad3 : PyValueClass<CPyQuad3, sgQuad3> {
  static constexpr const char* __name__ = "sgQuad3";
  static constexpr const char* __doc__ = "Python sgQuad3 Object";
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
  static PyGetSetDef __getsets__[];
};
struct CPyV2F_C4B_T2F : PyValueClass<CPyV2F_C4B_T2F, sgV2F_C4B_T2F> {
  static constexpr const char* __name__ = "sgV2F_C4B_T2F";
  static constexpr const char* __doc__ = "Python sgV2F_C4B_T2F Object";
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);  // "|OOO": vertices, colors, texCoords
  static PyGetSetDef __getsets__[];
};
struct CPyV2F_C4F_T2F : PyValueClass<CPyV2F_C4F_T2F, sgV2F_C4F_T2F> {
  static constexpr const char* __name__ = "sgV2F_C4F_T2F";
  static constexpr const char* __doc__ = "Python sgV2F_C4F_T2F Object";
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);  // "|OOO": vertices, colors, texCoords
  static PyGetSetDef __getsets__[];
};
struct CPyV3F_C4B_T2F : PyValueClass<CPyV3F_C4B_T2F, sgV3F_C4B_T2F> {
  static constexpr const char* __name__ = "sgV3F_C4B_T2F";
  static constexpr const char* __doc__ = "Python sgV3F_C4B_T2F Object";
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);  // "|OOO": vertices, colors, texCoords
  static PyGetSetDef __getsets__[];
};
struct CPyV2F_C4B_T2F_Quad : PyValueClass<CPyV2F_C4B_T2F_Quad, sgV2F_C4B_T2F_Quad> {
  static constexpr const char* __name__ = "sgV2F_C4B_T2F_Quad";
  static constexpr const char* __doc__ = "Python sgV2F_C4B_T2F_Quad Object";
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
  static PyGetSetDef __getsets__[];
};
struct CPyV3F_C4B_T2F_Quad : PyValueClass<CPyV3F_C4B_T2F_Quad, sgV3F_C4B_T2F_Quad> {
  static constexpr const char* __name__ = "sgV3F_C4B_T2F_Quad";
  static constexpr const char* __doc__ = "Python sgV3F_C4B_T2F_Quad Object";
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
  static PyGetSetDef __getsets__[];
};
struct CPyV2F_C4F_T2F_Quad : PyValueClass<CPyV2F_C4F_T2F_Quad, sgV2F_C4F_T2F_Quad> {
  static constexpr const char* __name__ = "sgV2F_C4F_T2F_Quad";
  static constexpr const char* __doc__ = "Python sgV2F_C4F_T2F_Quad Object";
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
  static PyGetSetDef __getsets__[];
};
struct CPyT2F_Quad : PyValueClass<CPyT2F_Quad, sgT2F_Quad> {
  static constexpr const char* __name__ = "sgT2F_Quad";
  static constexpr const char* __doc__ = "Python sgT2F_Quad Object";
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
  static PyGetSetDef __getsets__[];
};

// ---------------------------------------------------------------- value structure -> class
namespace detail {
template <class V, class... Classes>
struct FindValueClass {
  using type = void;
};
template <class V, class C, class... Classes>
struct FindValueClass<V, C, Classes...> {
  using type = std::conditional_t<std::is_same_v<typename C::Value, V>, C,
                                  typename FindValueClass<V, Classes...>::type>;
};
}  // namespace detail

// The binding class of an engine value structure (void for other types).
template <class V>
using ValueClassOf = typename detail::FindValueClass<
    V, CPyPoint, CPySize, CPyRect, CPyColor3B, CPyColor4B, CPyColor4F, CPyVertex2F, CPyVertex3F, CPyTex2F,
    CPyBlendFunc, CPyTexParams, CPyPointSprite, CPyQuad2, CPyQuad3, CPyV2F_C4B_T2F, CPyV2F_C4F_T2F, CPyV3F_C4B_T2F,
    CPyV2F_C4B_T2F_Quad, CPyV3F_C4B_T2F_Quad, CPyV2F_C4F_T2F_Quad, CPyT2F_Quad>::type;

template <class V>
constexpr bool isValueStruct = !std::is_void_v<ValueClassOf<V>>;

// ---------------------------------------------------------------- making value objects
// A new object of T's type, made without its constructor, holding a copy of
// *value (zero when value is null). `copy` true: the object owns its copy and
// carries the copy flag. `copy` false: it views *value (no owner, no flag).
// Null with the interpreter's MemoryError when the object cannot be allocated.
template <class T>
PyObject* createValue(const typename T::Value* value, bool copy) {
  PyTypeObject* type = __CPyClassBase::GetType<T>();
  PyObject* self = type->tp_alloc(type, 0);  // zero-filled
  Py_DECREF(type);
  if (!self) return nullptr;
  auto* record = reinterpret_cast<T*>(self);
  T::initRecord(record);
  if (value) record->m_value = *value;
  record->m_copy = copy ? 1 : 0;
  if (value && !copy) record->m_pValue = const_cast<typename T::Value*>(value);
  return self;
}

// A view of *value that holds a reference to `owner` (may be null), the Python
// object in whose keeping *value lives, so the view never outlives the storage.
template <class T>
PyObject* createView(typename T::Value* value, PyObject* owner) {
  PyObject* self = createValue<T>(value, false);
  if (self && owner) {
    Py_INCREF(owner);
    reinterpret_cast<T*>(self)->m_owner = owner;
  }
  return self;
}

}  // namespace binding
}  // namespace stage2d
