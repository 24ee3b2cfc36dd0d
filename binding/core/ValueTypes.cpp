// The value types' constructors, properties and methods.
//
// [SECTION] field kinds: how a field of each C type is parsed, read and written
// [SECTION] generic constructor and property rows over member pointers
// [SECTION] SGPoint, SGSize, SGRect
// [SECTION] colours, vertices, GL parameters, point sprite
// [SECTION] vertex records and quads
#include "binding/core/ValueTypes.h"

#include <cstddef>
#include <cstdint>
#include <tuple>
#include <utility>

#include "binding/core/Conventions.h"
#include "binding/core/ValueConvert.h"

namespace stage2d {
namespace binding {
namespace {

// ---------------------------------------------------------------- [SECTION] field kinds

template <class M>
struct MemberTraits;
template <class V, class F>
struct MemberTraits<F V::*> {
  using Value = V;
  using Field = F;
};
template <auto Member>
using OwnerOf = typename MemberTraits<decltype(Member)>::Value;
template <auto Member>
using FieldOf = typename MemberTraits<decltype(Member)>::Field;

// The argument-failure rule for constructors: the parse's error is cleared and
// the object keeps the value it has.
int initArgsFailed() {
  PyErr_Clear();
  return 0;
}

template <class V>
V& valueIn(PyObject* self) {
  return *reinterpret_cast<CPyValueRecord<V>*>(self)->m_pValue;
}

// The field where self's value lives (own storage or the viewed value).
template <auto Member>
FieldOf<Member>& fieldIn(PyObject* self) {
  return valueIn<OwnerOf<Member>>(self).*Member;
}

// A kind gives: Parsed (the constructor's local), code (its format letter),
// store (constructor local -> field), read (field -> new reference) and write
// (Python value -> field; false when the value does not convert or is ignored).
template <class F>
struct FieldKind {  // a structured part: itself a value type
  static_assert(isValueStruct<F>, "field of no known kind");
  using Class = ValueClassOf<F>;
  using Parsed = PyObject*;
  static constexpr char code = 'O';
  static void store(F* field, PyObject* arg) { toValue(arg, field); }
  static PyObject* read(F* field, PyObject* self) { return createView<Class>(field, self); }
  static bool write(F* field, PyObject* value) { return toValue(value, field); }
};

template <>
struct FieldKind<float> {
  using Parsed = float;
  static constexpr char code = 'f';
  static void store(float* field, float parsed) { *field = parsed; }
  static PyObject* read(float* field, PyObject*) { return Py_BuildValue("f", *field); }
  static bool write(float* field, PyObject* value) {
    double converted = PyFloat_AsDouble(value);
    if (converted == -1.0 && PyErr_Occurred()) return false;
    *field = static_cast<float>(converted);
    return true;
  }
};

// Colour channels: the integer conversion, low 8 bits kept (300 -> 44, -1 -> 255).
template <>
struct FieldKind<uint8_t> {
  using Parsed = int;
  static constexpr char code = 'i';
  static void store(uint8_t* field, int parsed) { *field = static_cast<uint8_t>(parsed & 0xFF); }
  static PyObject* read(uint8_t* field, PyObject*) { return PyInt_FromLong(*field); }
  static bool write(uint8_t* field, PyObject* value) {
    // The masking conversion, so that any int (2**40 + 3 as well) keeps its low bits.
    unsigned long converted = PyInt_AsUnsignedLongMask(value);
    if (converted == static_cast<unsigned long>(-1) && PyErr_Occurred()) return false;
    *field = static_cast<uint8_t>(converted & 0xFF);
    return true;
  }
};

// GL enums: the unsigned conversion, which wraps rather than rejects.
template <>
struct FieldKind<uint32_t> {
  using Parsed = unsigned int;
  static constexpr char code = 'I';
  static void store(uint32_t* field, unsigned int parsed) { *field = parsed; }
  static PyObject* read(uint32_t* field, PyObject*) { return Py_BuildValue("I", *field); }
  static bool write(uint32_t* field, PyObject* value) {
    unsigned long converted = PyInt_AsUnsignedLongMask(value);
    if (converted == static_cast<unsigned long>(-1) && PyErr_Occurred()) return false;
    *field = static_cast<uint32_t>(converted);
    return true;
  }
};

// ---------------------------------------------------------------- [SECTION] generic constructor and rows

// The getter/setter pair of one field. A value that does not convert, a value of
// the wrong type and a deletion are all ignored and report success.
template <auto Member>
struct FieldAccess {
  using Kind = FieldKind<FieldOf<Member>>;
  static PyObject* getter_(PyObject* self, void*) { return Kind::read(&fieldIn<Member>(self), self); }
  static int setter_(PyObject* self, PyObject* value, void*) {
    if (!value || !Kind::write(&fieldIn<Member>(self), value)) return setterFailed();
    return 0;
  }
};

template <auto Member>
constexpr PyGetSetDef field(const char* name) {
  return {const_cast<char*>(name), FieldAccess<Member>::getter_, FieldAccess<Member>::setter_, nullptr, nullptr};
}
constexpr PyGetSetDef readOnly(const char* name, getter get) {
  return {const_cast<char*>(name), get, nullptr, nullptr, nullptr};
}
constexpr PyGetSetDef kGetSetEnd = {nullptr, nullptr, nullptr, nullptr, nullptr};

// A constructor over the listed fields: every argument optional, the format made
// from the field kinds ("|ff", "|OOf" ...), keywords in the order of the fields.
// Arguments that do not parse leave the value as it was (zero for a new object)
// and the constructor still succeeds.
template <auto... Members>
struct Constructor {
  using Parsed = std::tuple<typename FieldKind<FieldOf<Members>>::Parsed...>;

  static const char* format() {
    static const char text[] = {'|', FieldKind<FieldOf<Members>>::code..., '\0'};
    return text;
  }
  template <size_t... I>
  static bool parse(PyObject* args, PyObject* kwds, const char* const* keywords, Parsed& parsed,
                    std::index_sequence<I...>) {
    return PyArg_ParseTupleAndKeywords(args, kwds, format(), const_cast<char**>(keywords), &std::get<I>(parsed)...);
  }
  template <size_t... I>
  static void store(PyObject* self, const Parsed& parsed, std::index_sequence<I...>) {
    (FieldKind<FieldOf<Members>>::store(&fieldIn<Members>(self), std::get<I>(parsed)), ...);
  }
  template <size_t N>
  static int run(PyObject* self, PyObject* args, PyObject* kwds, const char* const (&keywords)[N]) {
    static_assert(N == sizeof...(Members) + 1, "one keyword per field, then null");
    Parsed parsed{};
    auto indices = std::index_sequence_for<decltype(Members)...>{};
    if (!parse(args, kwds, keywords, parsed, indices)) return initArgsFailed();
    store(self, parsed, indices);
    return 0;
  }
};

// ---------------------------------------------------------------- [SECTION] SGPoint, SGSize, SGRect

PyObject* getter_isZero(PyObject* self, void*) { return pyBool(valueIn<SGPoint>(self).isZero()); }
PyObject* getter_length(PyObject* self, void*) { return Py_BuildValue("f", valueIn<SGPoint>(self).length()); }

// The single "O" argument of a method as a value of T, or null when it is of
// another type or the arguments do not parse (the error is cleared).
template <class T>
const typename T::Value* valueArgument(PyObject* args) {
  PyObject* other = nullptr;
  if (!PyArg_ParseTuple(args, "O", &other)) {
    PyErr_Clear();
    return nullptr;
  }
  return valueOf<T>(other);
}

// add, sub, distance: the argument must be a point, else False.
PyObject* add_Callable(PyObject* self, PyObject* args) {
  const SGPoint* q = valueArgument<CPyPoint>(args);
  if (!q) Py_RETURN_FALSE;
  return newValue(valueIn<SGPoint>(self) + *q);
}

PyObject* sub_Callable(PyObject* self, PyObject* args) {
  const SGPoint* q = valueArgument<CPyPoint>(args);
  if (!q) Py_RETURN_FALSE;
  return newValue(valueIn<SGPoint>(self) - *q);
}

PyObject* distance_Callable(PyObject* self, PyObject* args) {
  const SGPoint* q = valueArgument<CPyPoint>(args);
  if (!q) Py_RETURN_FALSE;
  return Py_BuildValue("f", valueIn<SGPoint>(self).distance(*q));
}

// equals(other, tolerance=0.0), "O|f": exact with no tolerance, else both
// coordinates of `other` within [v - t, v + t], bounds included.
PyObject* equals_Callable(PyObject* self, PyObject* args) {
  PyObject* other = nullptr;
  float tolerance = 0.0f;
  if (!PyArg_ParseTuple(args, "O|f", &other, &tolerance)) return argsFailed(Py_False);
  const SGPoint* q = valueOf<CPyPoint>(other);
  if (!q) Py_RETURN_FALSE;
  const SGPoint& p = valueIn<SGPoint>(self);
  return pyBool(tolerance == 0.0f ? p == *q : p.fuzzyEquals(*q, tolerance));
}

// A rectangle handed out as an engine getter's copy gives copies of its parts,
// so that writing through them cannot suggest the engine value changed.
PyObject* getter_origin(PyObject* self, void*) {
  auto* record = reinterpret_cast<CPyRect*>(self);
  if (record->m_copy) return CPyPoint::create(&record->m_pValue->origin, true);
  return createView<CPyPoint>(&record->m_pValue->origin, self);
}
PyObject* getter_size(PyObject* self, void*) {
  auto* record = reinterpret_cast<CPyRect*>(self);
  if (record->m_copy) return CPySize::create(&record->m_pValue->size, true);
  return createView<CPySize>(&record->m_pValue->size, self);
}

PyObject* getter_MinX(PyObject* self, void*) { return Py_BuildValue("f", valueIn<SGRect>(self).getMinX()); }
PyObject* getter_MidX(PyObject* self, void*) { return Py_BuildValue("f", valueIn<SGRect>(self).getMidX()); }
PyObject* getter_MaxX(PyObject* self, void*) { return Py_BuildValue("f", valueIn<SGRect>(self).getMaxX()); }
PyObject* getter_MinY(PyObject* self, void*) { return Py_BuildValue("f", valueIn<SGRect>(self).getMinY()); }
PyObject* getter_MidY(PyObject* self, void*) { return Py_BuildValue("f", valueIn<SGRect>(self).getMidY()); }
PyObject* getter_MaxY(PyObject* self, void*) { return Py_BuildValue("f", valueIn<SGRect>(self).getMaxY()); }

// containsPoint(point), "O": edges included; False for a non-point.
PyObject* containsPoint_Callable(PyObject* self, PyObject* args) {
  const SGPoint* point = valueArgument<CPyPoint>(args);
  return pyBool(point && valueIn<SGRect>(self).containsPoint(*point));
}

// intersectsRect(rect), "O": rectangles that only touch intersect; False for a non-rectangle.
PyObject* intersectsRect_Callable(PyObject* self, PyObject* args) {
  const SGRect* rect = valueArgument<CPyRect>(args);
  return pyBool(rect && valueIn<SGRect>(self).intersectsRect(*rect));
}

}  // namespace

int CPyPoint::__init__(PyObject* self, PyObject* args, PyObject* kwds) {
  static const char* const keywords[] = {"x", "y", nullptr};
  return Constructor<&SGPoint::x, &SGPoint::y>::run(self, args, kwds, keywords);
}

PyGetSetDef CPyPoint::__getsets__[] = {
    field<&SGPoint::x>("x"),
    field<&SGPoint::y>("y"),
    readOnly("isZero", getter_isZero),
    readOnly("length", getter_length),
    kGetSetEnd,
};

PyMethodDef CPyPoint::__methods__[] = {
    {"add", add_Callable, METH_VARARGS, ""},
    {"sub", sub_Callable, METH_VARARGS, ""},
    {"distance", distance_Callable, METH_VARARGS, ""},
    {"equals", equals_Callable, METH_VARARGS, ""},
    {nullptr, nullptr, 0, nullptr},
};

int CPySize::__init__(PyObject* self, PyObject* args, PyObject* kwds) {
  static const char* const keywords[] = {"width", "height", nullptr};
  return Constructor<&SGSize::width, &SGSize::height>::run(self, args, kwds, keywords);
}

PyGetSetDef CPySize::__getsets__[] = {
    field<&SGSize::width>("width"),
    field<&SGSize::height>("height"),
    kGetSetEnd,
};

// Its arguments reach into the parts, which no member pointer of SGRect names.
int CPyRect::__init__(PyObject* self, PyObject* args, PyObject* kwds) {
  static const char* const keywords[] = {"x", "y", "width", "height", nullptr};
  float x = 0, y = 0, width = 0, height = 0;
  if (!PyArg_ParseTupleAndKeywords(args, kwds, "|ffff", const_cast<char**>(keywords), &x, &y, &width, &height))
    return initArgsFailed();
  valueIn<SGRect>(self) = SGRect(x, y, width, height);
  return 0;
}

PyGetSetDef CPyRect::__getsets__[] = {
    {const_cast<char*>("origin"), getter_origin, FieldAccess<&SGRect::origin>::setter_, nullptr, nullptr},
    {const_cast<char*>("size"), getter_size, FieldAccess<&SGRect::size>::setter_, nullptr, nullptr},
    readOnly("MinX", getter_MinX),
    readOnly("MidX", getter_MidX),
    readOnly("MaxX", getter_MaxX),
    readOnly("MinY", getter_MinY),
    readOnly("MidY", getter_MidY),
    readOnly("MaxY", getter_MaxY),
    kGetSetEnd,
};

PyMethodDef CPyRect::__methods__[] = {
    {"containsPoint", containsPoint_Callable, METH_VARARGS, ""},
    {"intersectsRect", intersectsRect_Callable, METH_VARARGS, ""},
    {nullptr, nullptr, 0, nullptr},
};

// ---------------------------------------------------------------- [SECTION] colours, vertices, GL parameters

int CPyColor3B::__init__(PyObject* self, PyObject* args, PyObject* kwds) {
  static const char* const keywords[] = {"r", "g", "b", nullptr};
  return Constructor<&sgColor3B::r, &sgColor3B::g, &sgColor3B::b>::run(self, args, kwds, keywords);
}

PyGetSetDef CPyColor3B::__getsets__[] = {
    field<&sgColor3B::r>("r"),
    field<&sgColor3B::g>("g"),
    field<&sgColor3B::b>("b"),
    kGetSetEnd,
};

int CPyColor4B::__init__(PyObject* self, PyObject* args, PyObject* kwds) {
  static const char* const keywords[] = {"r", "g", "b", "a", nullptr};
  return Constructor<&sgColor4B::r, &sgColor4B::g, &sgColor4B::b, &sgColor4B::a>::run(self, args, kwds, keywords);
}

PyGetSetDef CPyColor4B::__getsets__[] = {
    field<&sgColor4B::r>("r"),
    field<&sgColor4B::g>("g"),
    field<&sgColor4B::b>("b"),
    field<&sgColor4B::a>("a"),
    kGetSetEnd,
};

int CPyColor4F::__init__(PyObject* self, PyObject* args, PyObject* kwds) {
  static const char* const keywords[] = {"r", "g", "b", "a", nullptr};
  return Constructor<&sgColor4F::r, &sgColor4F::g, &sgColor4F::b, &sgColor4F::a>::run(self, args, kwds, keywords);
}

PyGetSetDef CPyColor4F::__getsets__[] = {
    field<&sgColor4F::r>("r"),
    field<&sgColor4F::g>("g"),
    field<&sgColor4F::b>("b"),
    field<&sgColor4F::a>("a"),
    kGetSetEnd,
};

int CPyVertex2F::__init__(PyObject* self, PyObject* args, PyObject* kwds) {
  static const char* const keywords[] = {"x", "y", nullptr};
  return Constructor<&sgVertex2F::x, &sgVertex2F::y>::run(self, args, kwds, keywords);
}

PyGetSetDef CPyVertex2F::__getsets__[] = {
    field<&sgVertex2F::x>("x"),
    field<&sgVertex2F::y>("y"),
    kGetSetEnd,
};

int CPyVertex3F::__init__(PyObject* self, PyObject* args, PyObject* kwds) {
  static const char* const keywords[] = {"x", "y", "z", nullptr};
  return Constructor<&sgVertex3F::x, &sgVertex3F::y, &sgVertex3F::z>::run(self, args, kwds, keywords);
}

PyGetSetDef CPyVertex3F::__getsets__[] = {
    field<&sgVertex3F::x>("x"),
    field<&sgVertex3F::y>("y"),
    field<&sgVertex3F::z>("z"),
    kGetSetEnd,
};

int CPyTex2F::__init__(PyObject* self, PyObject* args, PyObject* kwds) {
  static const char* const keywords[] = {"u", "v", nullptr};
  return Constructor<&sgTex2F::u, &sgTex2F::v>::run(self, args, kwds, keywords);
}

PyGetSetDef CPyTex2F::__getsets__[] = {
    field<&sgTex2F::u>("u"),
    field<&sgTex2F::v>("v"),
    kGetSetEnd,
};

int CPyBlendFunc::__init__(PyObject* self, PyObject* args, PyObject* kwds) {
  static const char* const keywords[] = {"src", "dst", nullptr};
  return Constructor<&sgBlendFunc::src, &sgBlendFunc::dst>::run(self, args, kwds, keywords);
}

PyGetSetDef CPyBlendFunc::__getsets__[] = {
    field<&sgBlendFunc::src>("src"),
    field<&sgBlendFunc::dst>("dst"),
    kGetSetEnd,
};

int CPyTexParams::__init__(PyObject* self, PyObject* args, PyObject* kwds) {
  static const char* const keywords[] = {"minFilter", "magFilter", "wrapS", "wrapT", nullptr};
  return Constructor<&sgTexParams::minFilter, &sgTexParams::magFilter, &sgTexParams::wrapS,
                     &sgTexParams::wrapT>::run(self, args, kwds, keywords);
}

PyGetSetDef CPyTexParams::__getsets__[] = {
    field<&sgTexParams::minFilter>("minFilter"),
    field<&sgTexParams::magFilter>("magFilter"),
    field<&sgTexParams::wrapS>("wrapS"),
    field<&sgTexParams::wrapT>("wrapT"),
    kGetSetEnd,
};

int CPyPointSprite::__init__(PyObject* self, PyObject* args, PyObject* kwds) {
  static const char* const keywords[] = {"pos", "color", "size", nullptr};
  return Constructor<&sgPointSprite::pos, &sgPointSprite::color, &sgPointSprite::size>::run(self, args, kwds,
                                                                                            keywords);
}

PyGetSetDef CPyPointSprite::__getsets__[] = {
    field<&sgPointSprite::pos>("pos"),
    field<&sgPointSprite::color>("color"),
    field<&sgPointSprite::size>("size"),
    kGetSetEnd,
};

// ---------------------------------------------------------------- [SECTION] vertex records and quads

int CPyV2F_C4B_T2F::__init__(PyObject* self, PyObject* args, PyObject* kwds) {
  static const char* const keywords[] = {"vertices", "colors", "texCoords", nullptr};
  return Constructor<&sgV2F_C4B_T2F::vertices, &sgV2F_C4B_T2F::colors, &sgV2F_C4B_T2F::texCoords>::run(
      self, args, kwds, keywords);
}

PyGetSetDef CPyV2F_C4B_T2F::__getsets__[] = {
    field<&sgV2F_C4B_T2F::vertices>("vertices"),
    field<&sgV2F_C4B_T2F::colors>("colors"),
    field<&sgV2F_C4B_T2F::texCoords>("texCoords"),
    kGetSetEnd,
};

int CPyV2F_C4F_T2F::__init__(PyObject* self, PyObject* args, PyObject* kwds) {
  static const char* const keywords[] = {"vertices", "colors", "texCoords", nullptr};
  return Constructor<&sgV2F_C4F_T2F::vertices, &sgV2F_C4F_T2F::colors, &sgV2F_C4F_T2F::texCoords>::run(
      self, args, kwds, keywords);
}

PyGetSetDef CPyV2F_C4F_T2F::__getsets__[] = {
    field<&sgV2F_C4F_T2F::vertices>("vertices"),
    field<&sgV2F_C4F_T2F::colors>("colors"),
    field<&sgV2F_C4F_T2F::texCoords>("texCoords"),
    kGetSetEnd,
};

int CPyV3F_C4B_T2F::__init__(PyObject* self, PyObject* args, PyObject* kwds) {
  static const char* const keywords[] = {"vertices", "colors", "texCoords", nullptr};
  return Constructor<&sgV3F_C4B_T2F::vertices, &sgV3F_C4B_T2F::colors, &sgV3F_C4B_T2F::texCoords>::run(
      self, args, kwds, keywords);
}

PyGetSetDef CPyV3F_C4B_T2F::__getsets__[] = {
    field<&sgV3F_C4B_T2F::vertices>("vertices"),
    field<&sgV3F_C4B_T2F::colors>("colors"),
    field<&sgV3F_C4B_T2F::texCoords>("texCoords"),
    kGetSetEnd,
};

// The quads: positional arguments fill tl, tr, bl, br in this order and each
// keyword fills the corner of its own name, whatever the corners' memory order.
namespace {
const char* const kCornerKeywords[] = {"tl", "tr", "bl", "br", nullptr};
}  // namespace

int CPyQuad2::__init__(PyObject* self, PyObject* args, PyObject* kwds) {
  return Constructor<&sgQuad2::tl, &sgQuad2::tr, &sgQuad2::bl, &sgQuad2::br>::run(self, args, kwds,
                                                                                  kCornerKeywords);
}

PyGetSetDef CPyQuad2::__getsets__[] = {
    field<&sgQuad2::tl>("tl"),
    field<&sgQuad2::bl>("bl"),
    field<&sgQuad2::tr>("tr"),
    field<&sgQuad2::br>("br"),
    kGetSetEnd,
};

int CPyQuad3::__init__(PyObject* self, PyObject* args, PyObject* kwds) {
  return Constructor<&sgQuad3::tl, &sgQuad3::tr, &sgQuad3::bl, &sgQuad3::br>::run(self, args, kwds,
                                                                                  kCornerKeywords);
}

PyGetSetDef CPyQuad3::__getsets__[] = {
    field<&sgQuad3::tl>("tl"),
    field<&sgQuad3::bl>("bl"),
    field<&sgQuad3::tr>("tr"),
    field<&sgQuad3::br>("br"),
    kGetSetEnd,
};

int CPyV2F_C4B_T2F_Quad::__init__(PyObject* self, PyObject* args, PyObject* kwds) {
  return Constructor<&sgV2F_C4B_T2F_Quad::tl, &sgV2F_C4B_T2F_Quad::tr, &sgV2F_C4B_T2F_Quad::bl,
                     &sgV2F_C4B_T2F_Quad::br>::run(self, args, kwds, kCornerKeywords);
}

PyGetSetDef CPyV2F_C4B_T2F_Quad::__getsets__[] = {
    field<&sgV2F_C4B_T2F_Quad::tl>("tl"),
    field<&sgV2F_C4B_T2F_Quad::bl>("bl"),
    field<&sgV2F_C4B_T2F_Quad::tr>("tr"),
    field<&sgV2F_C4B_T2F_Quad::br>("br"),
    kGetSetEnd,
};

int CPyV3F_C4B_T2F_Quad::__init__(PyObject* self, PyObject* args, PyObject* kwds) {
  return Constructor<&sgV3F_C4B_T2F_Quad::tl, &sgV3F_C4B_T2F_Quad::tr, &sgV3F_C4B_T2F_Quad::bl,
                     &sgV3F_C4B_T2F_Quad::br>::run(self, args, kwds, kCornerKeywords);
}

PyGetSetDef CPyV3F_C4B_T2F_Quad::__getsets__[] = {
    field<&sgV3F_C4B_T2F_Quad::tl>("tl"),
    field<&sgV3F_C4B_T2F_Quad::bl>("bl"),
    field<&sgV3F_C4B_T2F_Quad::tr>("tr"),
    field<&sgV3F_C4B_T2F_Quad::br>("br"),
    kGetSetEnd,
};

int CPyV2F_C4F_T2F_Quad::__init__(PyObject* self, PyObject* args, PyObject* kwds) {
  return Constructor<&sgV2F_C4F_T2F_Quad::tl, &sgV2F_C4F_T2F_Quad::tr, &sgV2F_C4F_T2F_Quad::bl,
                     &sgV2F_C4F_T2F_Quad::br>::run(self, args, kwds, kCornerKeywords);
}

PyGetSetDef CPyV2F_C4F_T2F_Quad::__getsets__[] = {
    field<&sgV2F_C4F_T2F_Quad::tl>("tl"),
    field<&sgV2F_C4F_T2F_Quad::bl>("bl"),
    field<&sgV2F_C4F_T2F_Quad::tr>("tr"),
    field<&sgV2F_C4F_T2F_Quad::br>("br"),
    kGetSetEnd,
};

int CPyT2F_Quad::__init__(PyObject* self, PyObject* args, PyObject* kwds) {
  return Constructor<&sgT2F_Quad::tl, &sgT2F_Quad::tr, &sgT2F_Quad::bl, &sgT2F_Quad::br>::run(self, args, kwds,
                                                                                          kCornerKeywords);
}

PyGetSetDef CPyT2F_Quad::__getsets__[] = {
    field<&sgT2F_Quad::tl>("tl"),
    field<&sgT2F_Quad::bl>("bl"),
    field<&sgT2F_Quad::tr>("tr"),
    field<&sgT2F_Quad::br>("br"),
    kGetSetEnd,
};

}  // namespace binding
}  // namespace stage2d
