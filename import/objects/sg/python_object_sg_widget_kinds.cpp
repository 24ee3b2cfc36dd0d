// The seven leaf widget types: button, label, image view, text field, atlas
// label, slider, loading bar.
// [SECTION] shared: texture loading, call sites
// [SECTION] UIButton
// [SECTION] UILabel
// [SECTION] UIImageView
// [SECTION] UITextField
// [SECTION] UILabelAtlas
// [SECTION] UISlider
// [SECTION] UILoadingBar
#include "binding/core/Conventions.h"
#include "binding/core/Handlers.h"
#include "binding/core/PropertyRows.h"
#include "binding/core/WidgetRows.h"
#include "import/objects/sg/python_object_sg_node.h"
#include "import/objects/sg/python_object_sg_widget.h"

namespace stage2d {
namespace binding {

using extension::TextureResType;

// ---------------------------------------------------------------- [SECTION] shared: texture loading, call sites

namespace {

// Fills in the tables and constructors of the simple widgets. A hand-written function parses its
// arguments, looks up the engine object behind self and makes the toolkit call through callAt,
// with a small site struct supplying the engine class and its class text. The single-image loaders
// of button, image view and loading bar share one template and differ only in keyword and member
// function. The slider alone takes a callable, which a delegate carries. Each __new__ pairs the
// new Python object with the wrapper class for its kind.
template <class E>
using LoadOne = void (E::*)(const char*, TextureResType);

// A method of format "|si" with keywords (nameKeyword, "texType"): loads the
// named image; nothing happens without a name.
template <class Site>
PyObject* loadTexture(PyObject* self, PyObject* args, PyObject* kwds, const char* nameKeyword,
                      LoadOne<typename Site::Engine> load) {
  // Built anew on each call, unlike the static lists elsewhere, because the first keyword depends
  // on the caller. For loadTexturePressed it is "selected", so a script may write
  // loadTexturePressed(selected="a.png", texType=1).
  const char* keywords[] = {nameKeyword, "texType", nullptr};
  const char* name = nullptr;
  int texType = 0;
  if (!PyArg_ParseTupleAndKeywords(args, kwds, "|si", const_cast<char**>(keywords), &name, &texType))
    return argsFailed();
  auto* widget = engineObject<typename Site::Engine>(self);
  // Both arguments are optional to the parser, so a call without a name gets this far and ends as
  // None. Passing null on to the loader is thus ruled out.
  if (!widget || !name) Py_RETURN_NONE;
  return callAt<Site>([&] {
    (widget->*load)(name, static_cast<TextureResType>(texType));
    return pyNone();
  });
}

// The renderer node of a widget, by the bridge-out rule with SGNode as the named type.
template <class Site>
PyObject* getter_VirtualRenderer(PyObject* self, void*) {
  // Instantiated once per site for the label, image view, text field and atlas label. It asks the
  // widget anew on each read and keeps no renderer of its own.
  auto* widget = engineObject<typename Site::Engine>(self);
  if (!widget) Py_RETURN_NONE;
  return callAt<Site>([&] { return nodeOut(widget->getVirtualRenderer()); });
}

// Supplies the templates with what differs between widget kinds: loadTexture and
// getter_VirtualRenderer resolve self to Engine, and kClass is the text that goes with the call.
// The structs below do the same for their widgets.
struct ButtonCall {
  using Engine = UIButton;
  static constexpr const char* kClass = "stage2d::extension::UIButton*";
};
struct LabelCall {
  using Engine = UILabel;
  static constexpr const char* kClass = "stage2d::extension::UILabel*";
};
struct ImageViewCall {
  using Engine = UIImageView;
  static constexpr const char* kClass = "stage2d::extension::UIImageView*";
};
struct FieldCall {
  using Engine = UITextField;
  static constexpr const char* kClass = "stage2d::extension::UITextField*";
};
struct AtlasCall {
  using Engine = UILabelAtlas;
  static constexpr const char* kClass = "stage2d::extension::UILabelAtlas*";
};
struct SliderCall {
  using Engine = UISlider;
  static constexpr const char* kClass = "stage2d::extension::UISlider*";
};
// Its text has neither the namespace nor the UI prefix that the other sites carry, so do not
// expect one form for all of them.
struct BarCall {
  using Engine = UILoadingBar;
  static constexpr const char* kClass = "LoadingBar*";
};

// ---------------------------------------------------------------- [SECTION] UIButton

// loadTextures(normal, selected, disabled, texType): one toolkit call; nothing
// without `normal`; a left-out state image is passed as no name.
PyObject* loadTextures_Callable(PyObject* self, PyObject* args, PyObject* kwds) {
  static const char* keywords[] = {"normal", "selected", "disabled", "texType", nullptr};
  const char *normal = nullptr, *selected = nullptr, *disabled = nullptr;
  int texType = 0;
  // loadTextures("a.png", texType=1) leaves selected and disabled null and sets texType to 1; all
  // three names then go to the toolkit in one call. The three strings and the integer must stay in
  // the order of the keyword list.
  if (!PyArg_ParseTupleAndKeywords(args, kwds, "|sssi", const_cast<char**>(keywords), &normal, &selected, &disabled,
                                   &texType))
    return argsFailed();
  UIButton* button = engineObject<UIButton>(self);
  if (!button || !normal) Py_RETURN_NONE;
  return callAt<ButtonCall>([&] {
    button->loadTextures(normal, selected, disabled, static_cast<TextureResType>(texType));
    return pyNone();
  });
}

// The keyword is "normal", as in loadTextures, so scripts can use the same names for both.
PyObject* loadTextureNormal_Callable(PyObject* self, PyObject* args, PyObject* kwds) {
  return loadTexture<ButtonCall>(self, args, kwds, "normal", &UIButton::loadTextureNormal);
}
// The method speaks of pressed but the keyword is "selected", again matching loadTextures.
// Renaming it would break scripts that pass the image by keyword.
PyObject* loadTexturePressed_Callable(PyObject* self, PyObject* args, PyObject* kwds) {
  return loadTexture<ButtonCall>(self, args, kwds, "selected", &UIButton::loadTexturePressed);
}
PyObject* loadTextureDisabled_Callable(PyObject* self, PyObject* args, PyObject* kwds) {
  return loadTexture<ButtonCall>(self, args, kwds, "disabled", &UIButton::loadTextureDisabled);
}

}  // namespace

// These functions take keyword arguments and so need the keyword form of the row; the plain form
// is for functions with two parameters.
PyMethodDef CPyUIButton::__methods__[] = {
    methodWithKeywords("loadTextures", loadTextures_Callable),
    methodWithKeywords("loadTextureNormal", loadTextureNormal_Callable),
    methodWithKeywords("loadTexturePressed", loadTexturePressed_Callable),
    methodWithKeywords("loadTextureDisabled", loadTextureDisabled_Callable),
    kEndOfMethods,
};

// Several rows narrow what UIWidget offers under the same name: ContentSize can only be read on a
// button, while AnchorPoint, Color and ignoreContentAdaptWithSize can only be written. Size is not
// repeated, so UIWidget's readable and writable row still applies. The disabled renderer's insets
// are a property as well, assigned under the name setCapInsetsDisabledRenderer.
PyGetSetDef CPyUIButton::__getsets__[] = {
    readOnly<Size<ButtonCall, &UIButton::getSize>>("ContentSize"),
    readOnly<String<ButtonCall, &UIButton::getDescription>>("description"),
    writeOnly<Point<ButtonCall, nullptr, &UIButton::setAnchorPoint>>("AnchorPoint"),
    writeOnly<BoolIsTrue<ButtonCall, nullptr, &UIButton::setScale9Enabled>>("Scale9Enabled"),
    writeOnly<BoolIsTrue<ButtonCall, nullptr, &UIButton::setPressedActionEnabled>>("PressedActionEnabled"),
    writeOnly<BoolIsTrue<ButtonCall, nullptr, &UIButton::ignoreContentAdaptWithSize>>("ignoreContentAdaptWithSize"),
    writeOnly<Color3B<ButtonCall, nullptr, &UIButton::setColor>>("Color"),
    writeOnly<Rect<ButtonCall, nullptr, &UIButton::setCapInsets>>("CapInsets"),
    writeOnly<Rect<ButtonCall, nullptr, &UIButton::setCapInsetsNormalRenderer>>("CapInsetsNormalRenderer"),
    writeOnly<Rect<ButtonCall, nullptr, &UIButton::setCapInsetsPressedRenderer>>("CapInsetsPressedRenderer"),
    writeOnly<Rect<ButtonCall, nullptr, &UIButton::setCapInsetsDisabledRenderer>>("setCapInsetsDisabledRenderer"),
    property<BoolIsTrue<ButtonCall, &UIButton::isFlipX, &UIButton::setFlipX>>("FlipX"),
    property<BoolIsTrue<ButtonCall, &UIButton::isFlipY, &UIButton::setFlipY>>("FlipY"),
    property<Text<ButtonCall, &UIButton::getTitleText, &UIButton::setTitleText>>("TitleText"),
    property<Color3B<ButtonCall, &UIButton::getTitleColor, &UIButton::setTitleColor>>("TitleColor"),
    property<Float<ButtonCall, &UIButton::getTitleFontSize, &UIButton::setTitleFontSize>>("TitleFontSize"),
    property<Text<ButtonCall, &UIButton::getTitleFontName, &UIButton::setTitleFontName>>("TitleFontName"),
    kEndOfProperties,
};

// The Python object is made first and then given to newScriptMade with the button's wrapper class.
// The wrapper named here must be the one declared for this Python type, or the object would stand
// for a different kind of widget.
PyObject* CPyUIButton::__new__(PyTypeObject* type, PyObject* args, PyObject* kwds) {
  return newScriptMade<__UIButtonWrapper>(PyClass::__new__(type, args, kwds));
}

// ---------------------------------------------------------------- [SECTION] UILabel

PyMethodDef CPyUILabel::__methods__[] = {kEndOfMethods};

// Text reads through getStringValue and writes through setText. FontSize uses the Truncated row
// here, while the text field's FontSize uses Int, so the two are not interchangeable.
// VirtualRenderer has a null setter and can only be read.
PyGetSetDef CPyUILabel::__getsets__[] = {
    readOnly<String<LabelCall, &UILabel::getDescription>>("description"),
    readOnly<Int<LabelCall, &UILabel::getStringLength>>("StringLength"),
    property("VirtualRenderer", getter_VirtualRenderer<LabelCall>, nullptr),
    writeOnly<Point<LabelCall, nullptr, &UILabel::setAnchorPoint>>("AnchorPoint"),
    writeOnly<Truncated<LabelCall, nullptr, &UILabel::setFontSize>>("FontSize"),
    writeOnly<Text<LabelCall, nullptr, &UILabel::setFontName>>("FontName"),
    property<Size<LabelCall, &UILabel::getTextAreaSize, &UILabel::setTextAreaSize>>("TextAreaSize"),
    property<BoolIsTrue<LabelCall, &UILabel::isFlipX, &UILabel::setFlipX>>("FlipX"),
    property<BoolIsTrue<LabelCall, &UILabel::isFlipY, &UILabel::setFlipY>>("FlipY"),
    property<Text<LabelCall, &UILabel::getStringValue, &UILabel::setText>>("Text"),
    property<BoolIsTrue<LabelCall, &UILabel::isTouchScaleChangeEnabled, &UILabel::setTouchScaleChangeEnabled>>(
        "TouchScaleChangeEnabled"),
    kEndOfProperties,
};

PyObject* CPyUILabel::__new__(PyTypeObject* type, PyObject* args, PyObject* kwds) {
  return newScriptMade<__UILabelWrapper>(PyClass::__new__(type, args, kwds));
}

// ---------------------------------------------------------------- [SECTION] UIImageView

namespace {
// A thin adapter: the table needs a plain function, so the keyword and the member to call are
// fixed here.
PyObject* imageViewLoadTexture_Callable(PyObject* self, PyObject* args, PyObject* kwds) {
  return loadTexture<ImageViewCall>(self, args, kwds, "fileName", &UIImageView::loadTexture);
}
}  // namespace

PyMethodDef CPyUIImageView::__methods__[] = {
    methodWithKeywords("loadTexture", imageViewLoadTexture_Callable),
    kEndOfMethods,
};

// The flip rows repeat UIWidget's names but go through UIImageView's own members. ContentSize is
// read-only here, so a script that wants to resize the image view has to use Size from UIWidget.
PyGetSetDef CPyUIImageView::__getsets__[] = {
    readOnly<Size<ImageViewCall, &UIImageView::getSize>>("ContentSize"),
    readOnly<String<ImageViewCall, &UIImageView::getDescription>>("description"),
    property("VirtualRenderer", getter_VirtualRenderer<ImageViewCall>, nullptr),
    writeOnly<Point<ImageViewCall, nullptr, &UIImageView::setAnchorPoint>>("AnchorPoint"),
    property<BoolIsTrue<ImageViewCall, &UIImageView::isFlipX, &UIImageView::setFlipX>>("FlipX"),
    property<BoolIsTrue<ImageViewCall, &UIImageView::isFlipY, &UIImageView::setFlipY>>("FlipY"),
    kEndOfProperties,
};

PyObject* CPyUIImageView::__new__(PyTypeObject* type, PyObject* args, PyObject* kwds) {
  return newScriptMade<__UIImageViewWrapper>(PyClass::__new__(type, args, kwds));
}

// ---------------------------------------------------------------- [SECTION] UITextField

PyMethodDef CPyUITextField::__methods__[] = {kEndOfMethods};

// ContentSize reports the field's size, while TouchSize is a separate value that can only be set.
// PlaceHolder and PasswordStyleText use the same row kind as UIWidget's Name, not the Text row
// used for the content.
PyGetSetDef CPyUITextField::__getsets__[] = {
    readOnly<Size<FieldCall, &UITextField::getSize>>("ContentSize"),
    readOnly<String<FieldCall, &UITextField::getDescription>>("description"),
    property("VirtualRenderer", getter_VirtualRenderer<FieldCall>, nullptr),
    writeOnly<Size<FieldCall, nullptr, &UITextField::setTouchSize>>("TouchSize"),
    writeOnly<Int<FieldCall, nullptr, &UITextField::setFontSize>>("FontSize"),
    writeOnly<Text<FieldCall, nullptr, &UITextField::setFontName>>("FontName"),
    writeOnly<TextOrTuple<FieldCall, nullptr, &UITextField::setPlaceHolder>>("PlaceHolder"),
    writeOnly<TextOrTuple<FieldCall, nullptr, &UITextField::setPasswordStyleText>>("PasswordStyleText"),
    property<BoolIsTrue<FieldCall, &UITextField::isMaxLengthEnabled, &UITextField::setMaxLengthEnabled>>(
        "MaxLengthEnabled"),
    property<Int<FieldCall, &UITextField::getMaxLength, &UITextField::setMaxLength>>("MaxLength"),
    property<Text<FieldCall, &UITextField::getStringValue, &UITextField::setText>>("Text"),
    property<BoolIsTrue<FieldCall, &UITextField::isPasswordEnabled, &UITextField::setPasswordEnabled>>(
        "PasswordEnabled"),
    kEndOfProperties,
};

PyObject* CPyUITextField::__new__(PyTypeObject* type, PyObject* args, PyObject* kwds) {
  return newScriptMade<__UITextFieldWrapper>(PyClass::__new__(type, args, kwds));
}

// ---------------------------------------------------------------- [SECTION] UILabelAtlas

namespace {

// setProperty(string, charMapFile, itemWidth, itemHeight, startCharMap): all
// optional, but the three strings must be there for the toolkit's call.
PyObject* setProperty_Callable(PyObject* self, PyObject* args, PyObject* kwds) {
  // Five names for the five letters of "|ssiis"; itemWidth and itemHeight stay 0 when left out.
  static const char* keywords[] = {"string", "charMapFile", "itemWidth", "itemHeight", "startCharMap", nullptr};
  const char *text = nullptr, *charMap = nullptr, *startChar = nullptr;
  int itemWidth = 0, itemHeight = 0;
  if (!PyArg_ParseTupleAndKeywords(args, kwds, "|ssiis", const_cast<char**>(keywords), &text, &charMap, &itemWidth,
                                   &itemHeight, &startChar)) {
    // Drops the parser's own error and raises a ValueError with a fixed text in its place, so a
    // script that passes a wrong type or an unknown keyword has to catch ValueError here.
    PyErr_Clear();
    PyErr_SetString(PyExc_ValueError, "Invalid parameters provided");
    return nullptr;
  }
  UILabelAtlas* atlas = engineObject<UILabelAtlas>(self);
  if (!atlas) Py_RETURN_NONE;
  // Unlike the image loaders, a missing string is an error here and not a silent None.
  // setProperty("12") sets text but leaves charMap null, so it raises. The test comes after the
  // lookup of the atlas, so an object with no atlas behind it answers None even then.
  if (!text || !charMap || !startChar) {
    raiseCastFailure(AtlasCall::kClass);
    return nullptr;
  }
  return callAt<AtlasCall>([&] {
    atlas->setProperty(text, charMap, itemWidth, itemHeight, startChar);
    return pyNone();
  });
}

}  // namespace

PyMethodDef CPyUILabelAtlas::__methods__[] = {
    methodWithKeywords("setProperty", setProperty_Callable),
    kEndOfMethods,
};

// StringValue can be read and written at any time, while the character map and item sizes can be
// set only together, through setProperty.
PyGetSetDef CPyUILabelAtlas::__getsets__[] = {
    readOnly<Size<AtlasCall, &UILabelAtlas::getSize>>("ContentSize"),
    readOnly<String<AtlasCall, &UILabelAtlas::getDescription>>("description"),
    property<Text<AtlasCall, &UILabelAtlas::getStringValue, &UILabelAtlas::setStringValue>>("StringValue"),
    property("VirtualRenderer", getter_VirtualRenderer<AtlasCall>, nullptr),
    writeOnly<Point<AtlasCall, nullptr, &UILabelAtlas::setAnchorPoint>>("AnchorPoint"),
    kEndOfProperties,
};

PyObject* CPyUILabelAtlas::__new__(PyTypeObject* type, PyObject* args, PyObject* kwds) {
  return newScriptMade<__UILabelAtlasWrapper>(PyClass::__new__(type, args, kwds));
}

// ---------------------------------------------------------------- [SECTION] UISlider

namespace {

// addEventListener(callable): the slider's one percent-changed listener. The
// delegate (and so the callable) is kept until the host's end: a replaced one
// stays alive but is no longer called.
PyObject* addEventListener_Callable(PyObject* self, PyObject* args) {
  PyObject* callable = nullptr;
  if (!PyArg_ParseTuple(args, "O", &callable)) return argsFailed();
  // Something that cannot be called is ignored with None, before anything is created, so the
  // listener already in place stays.
  if (!PyCallable_Check(callable)) Py_RETURN_NONE;
  // args only lends the callable for this call, so the delegate needs a reference that outlasts
  // it.
  Py_INCREF(callable);
  CallFuncDelegate* delegate = CallFuncDelegate::create(callable);
  // The slider is handed only a pointer and a selector, so the delegate has to be kept alive from
  // here for later percent changes to find it.
  holdUntilTheEnd(delegate);
  UISlider* slider = engineObject<UISlider>(self);
  if (!slider) Py_RETURN_NONE;
  return callAt<SliderCall>([&] {
    // Target and selector belong together: the selector names a member of CallFuncDelegate and is
    // called on this delegate.
    slider->addEventListenerSlider(delegate,
                                   sliderpercentchangedselector(CallFuncDelegate::On_SEL_SliderPercentChangedFunc));
    return pyNone();
  });
}

}  // namespace

PyMethodDef CPyUISlider::__methods__[] = {
    method("addEventListener", addEventListener_Callable),
    kEndOfMethods,
};

// Percent uses the Truncated row, whereas the loading bar's Percent uses Int. There is no
// description row, so reading it on a slider goes to UIWidget's.
PyGetSetDef CPyUISlider::__getsets__[] = {
    property<Truncated<SliderCall, &UISlider::getPercent, &UISlider::setPercent>>("Percent"),
    readOnly<Size<SliderCall, &UISlider::getSize>>("ContentSize"),
    kEndOfProperties,
};

PyObject* CPyUISlider::__new__(PyTypeObject* type, PyObject* args, PyObject* kwds) {
  return newScriptMade<__UISliderWrapper>(PyClass::__new__(type, args, kwds));
}

// ---------------------------------------------------------------- [SECTION] UILoadingBar

namespace {
// Uses the keyword "fileName", as the image view does, but loads through UILoadingBar's own
// loadTexture.
PyObject* loadingBarLoadTexture_Callable(PyObject* self, PyObject* args, PyObject* kwds) {
  return loadTexture<BarCall>(self, args, kwds, "fileName", &UILoadingBar::loadTexture);
}
}  // namespace

PyMethodDef CPyUILoadingBar::__methods__[] = {
    methodWithKeywords("loadTexture", loadingBarLoadTexture_Callable),
    kEndOfMethods,
};

// Direction is an Int row and not an Enum row as for the layout's types. ContentSize is not
// repeated here, so a loading bar keeps UIWidget's version, which can be written as well as read.
PyGetSetDef CPyUILoadingBar::__getsets__[] = {
    property<Int<BarCall, &UILoadingBar::getDirection, &UILoadingBar::setDirection>>("Direction"),
    property<Int<BarCall, &UILoadingBar::getPercent, &UILoadingBar::setPercent>>("Percent"),
    kEndOfProperties,
};

// The wrapper is called __LoadingBarWrapper, without the UI part found in most of its siblings'
// names; it is the one declared for CPyUILoadingBar.
PyObject* CPyUILoadingBar::__new__(PyTypeObject* type, PyObject* args, PyObject* kwds) {
  return newScriptMade<__LoadingBarWrapper>(PyClass::__new__(type, args, kwds));
}

}  // namespace binding
}  // namespace stage2d
