/*
 * Builds the property tables of the four protocol mix-ins. Each protocol has a small tag type that
 * names its engine interface and class, and the property rows, callAt and setAt take that tag as a
 * template argument. Most properties are generated from a getter and setter pair. Texture is
 * written by hand, because its value has to be wrapped in a Python object on reading and unwrapped
 * on writing.
 */
#include "import/objects/sg/python_object_sg_protocols.h"

#include "binding/core/Conventions.h"
#include "binding/core/PropertyRows.h"
#include "engine/renderer/SGTexture2D.h"
#include "engine/scene/SGNode.h"
#include "import/objects/sg/python_object_sg_texture.h"

namespace stage2d {
namespace binding {
namespace {

// The protocols raise nothing of their own: a native exception is logged.
struct RGBACall {
  using Engine = SGRGBAProtocol;
  static constexpr const char* kClass = "stage2d::SGRGBAProtocol";
  static constexpr bool kUnguarded = true;
};
struct BlendCall {
  using Engine = SGBlendProtocol;
  static constexpr const char* kClass = "stage2d::SGBlendProtocol";
  static constexpr bool kUnguarded = true;
};
struct TextureCall {
  using Engine = SGTextureProtocol;
  static constexpr const char* kClass = "stage2d::SGTextureProtocol";
  static constexpr bool kUnguarded = true;
};
struct LabelCall {
  using Engine = SGLabelProtocol;
  static constexpr const char* kClass = "stage2d::SGLabelProtocol";
  static constexpr bool kUnguarded = true;
};

// Texture: a new SGTexture2D object for the engine texture, or None when there is none.
PyObject* getter_Texture(PyObject* self, void*) {
  auto* object = engineObject<SGTextureProtocol>(self);
  if (!object) Py_RETURN_NONE;
  return callAt<TextureCall>([&]() -> PyObject* {
    SGTexture2D* texture = object->getTexture();
    if (!texture) Py_RETURN_NONE;
    PyTypeObject* type = __CPyClassBase::GetType<CPyTexture2D>();
    // GetType handed over a reference of its own, so it is released once the object has been made;
    // without that, each read would leak one reference to the type.
    PyObject* result = create_object(type, texture);
    Py_DECREF(type);
    return result;
  });
}

// A value that is not an SGTexture2D holding a texture is ignored.
int setter_Texture(PyObject* self, PyObject* value, void*) {
  auto* object = engineObject<SGTextureProtocol>(self);
  auto* texture = bridgeIn<SGTexture2D>(value);
  // Returning 0 tells Python the assignment succeeded, so an ignored write raises nothing:
  // assigning None leaves the current texture in place.
  if (!object || !texture) return 0;
  return setAt<TextureCall>([&] { object->setTexture(texture); });
}

}  // namespace

// Getter and setter are template arguments, so a member pointer that does not fit its row fails at
// compile time.
PyGetSetDef CPyRGBAProtocol::__getsets__[] = {
    property<Opacity<RGBACall, &SGRGBAProtocol::getOpacity, &SGRGBAProtocol::setOpacity>>("Opacity"),
    // The displayed values are written as if the parent's value were the one given.
    property<Opacity<RGBACall, &SGRGBAProtocol::getDisplayedOpacity, &SGRGBAProtocol::updateDisplayedOpacity>>(
        "DisplayedOpacity"),
    property<BoolTruthOfInt<RGBACall, &SGRGBAProtocol::isCascadeOpacityEnabled,
                            &SGRGBAProtocol::setCascadeOpacityEnabled>>("CascadeOpacityEnabled"),
    property<Color3B<RGBACall, &SGRGBAProtocol::getColor, &SGRGBAProtocol::setColor>>("Color"),
    property<Color3B<RGBACall, &SGRGBAProtocol::getDisplayedColor, &SGRGBAProtocol::updateDisplayedColor>>(
        "DisplayedColor"),
    property<BoolTruthOfInt<RGBACall, &SGRGBAProtocol::isCascadeColorEnabled,
                            &SGRGBAProtocol::setCascadeColorEnabled>>("CascadeColorEnabled"),
    property<BoolTruthOfInt<RGBACall, &SGRGBAProtocol::isOpacityModifyRGB, &SGRGBAProtocol::setOpacityModifyRGB>>(
        "OpacityModifyRGB"),
    kEndOfProperties,
};

PyGetSetDef CPyBlendProtocol::__getsets__[] = {
    property<BlendFunc<BlendCall, &SGBlendProtocol::getBlendFunc, &SGBlendProtocol::setBlendFunc>>("BlendFunc"),
    kEndOfProperties,
};

// BlendFunc is not repeated here, because CPyTextureProtocol names CPyBlendProtocol as its parent.
PyGetSetDef CPyTextureProtocol::__getsets__[] = {
    property("Texture", getter_Texture, setter_Texture),
    kEndOfProperties,
};

PyGetSetDef CPyLabelProtocol::__getsets__[] = {
    property<String<LabelCall, &SGLabelProtocol::getString, &SGLabelProtocol::setString>>("String"),
    kEndOfProperties,
};

}  // namespace binding
}  // namespace stage2d
