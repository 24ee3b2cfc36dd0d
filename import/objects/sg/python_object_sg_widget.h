// Widgets, the widget layer, the widget helper and widget animations.
#pragma once

#include "binding/core/ClassBase.h"
#include "binding/core/ObjectRecord.h"
#include "binding/core/PySGObject.h"
#include "binding/core/WrapperImpl.h"
#include "engine/ui/UILayer.h"
#include "engine/ui/UILayout.h"
#include "engine/ui/UIListView.h"
#include "engine/ui/UIPageView.h"
#include "engine/ui/UIScrollView.h"
#include "engine/ui/UIWidgets.h"
#include "import/objects/sg/python_object_sg_node.h"
#include "import/objects/sg/python_object_sg_layer.h"

namespace stage2d {
namespace binding {

// Declares the Python types of the toolkit's widgets and their relatives, and the engine
// subclasses that stand behind script-made ones. A type names itself, its record and, where it has
// one, its base type, and its static tables and functions are defined in source files. The
// wrappers further down tie an engine class to one of these types, so that a script-made widget
// can be traced back to its Python object. Engine widgets without a wrapper get their type from
// their description through the functions at the end.
struct CPyUIWidget : PyClass<CPyUIWidget, CPyNodeRecord, CPyNode> {
  static constexpr const char* __name__ = "UIWidget";
  static constexpr const char* __doc__ = "Python UIWidget Object";
  static PyMethodDef __methods__[];
  static PyGetSetDef __getsets__[];
};

// Declares a __new__ of its own, which UIWidget does not, in order to put a __LayoutWrapper behind
// the new object.
struct CPyLayout : PyClass<CPyLayout, CPyNodeRecord, CPyUIWidget> {
  static constexpr const char* __name__ = "UILayout";
  static constexpr const char* __doc__ = "Python UILayout Object";
  static PyMethodDef __methods__[];
  static PyGetSetDef __getsets__[];
  static PyObject* __new__(PyTypeObject* type, PyObject* args, PyObject* kwds);
};

// Based on CPyLayer and not on CPyUIWidget, so none of the widget methods or properties apply to
// it, and its wrapper is built on the layer template too.
struct CPyUILayer : PyClass<CPyUILayer, CPyNodeRecord, CPyLayer> {
  static constexpr const char* __name__ = "UILayer";
  static constexpr const char* __doc__ = "Python UILayer Object";
  static PyMethodDef __methods__[];
  static PyGetSetDef __getsets__[];
  static PyObject* __new__(PyTypeObject* type, PyObject* args, PyObject* kwds);
};

// Reached in two ways: a script creates one through __new__, or an engine widget described as
// "Button" is bridged out as this type. The same holds for the other types listed in the
// description table.
struct CPyUIButton : PyClass<CPyUIButton, CPyNodeRecord, CPyUIWidget> {
  static constexpr const char* __name__ = "UIButton";
  static constexpr const char* __doc__ = "Python UIButton Object";
  static PyMethodDef __methods__[];
  static PyGetSetDef __getsets__[];
  static PyObject* __new__(PyTypeObject* type, PyObject* args, PyObject* kwds);
};

struct CPyUILabel : PyClass<CPyUILabel, CPyNodeRecord, CPyUIWidget> {
  static constexpr const char* __name__ = "UILabel";
  static constexpr const char* __doc__ = "Python UILabel Object";
  static PyMethodDef __methods__[];
  static PyGetSetDef __getsets__[];
  static PyObject* __new__(PyTypeObject* type, PyObject* args, PyObject* kwds);
};

// A sibling of UILabel and not a subtype, so it has no share in the label's rows such as Text or
// FontSize.
struct CPyUILabelAtlas : PyClass<CPyUILabelAtlas, CPyNodeRecord, CPyUIWidget> {
  static constexpr const char* __name__ = "UILabelAtlas";
  static constexpr const char* __doc__ = "Python UILabelAtlas Object";
  static PyMethodDef __methods__[];
  static PyGetSetDef __getsets__[];
  static PyObject* __new__(PyTypeObject* type, PyObject* args, PyObject* kwds);
};

struct CPyUIImageView : PyClass<CPyUIImageView, CPyNodeRecord, CPyUIWidget> {
  static constexpr const char* __name__ = "UIImageView";
  static constexpr const char* __doc__ = "Python UIImageView Object";
  static PyMethodDef __methods__[];
  static PyGetSetDef __getsets__[];
  static PyObject* __new__(PyTypeObject* type, PyObject* args, PyObject* kwds);
};

struct CPyUITextField : PyClass<CPyUITextField, CPyNodeRecord, CPyUIWidget> {
  static constexpr const char* __name__ = "UITextField";
  static constexpr const char* __doc__ = "Python TextField Object";
  static PyMethodDef __methods__[];
  static PyGetSetDef __getsets__[];
  static PyObject* __new__(PyTypeObject* type, PyObject* args, PyObject* kwds);
};

// Has a plain record and no widget base, and declares methods only: no properties and no __new__
// of its own.
struct CPyUIHelper : PyClass<CPyUIHelper, CPyPlainRecord> {
  static constexpr const char* __name__ = "UIHelper";
  static constexpr const char* __doc__ = "Python sharedOpenGLView Object";
  static PyMethodDef __methods__[];
};

// Also the base of UIListView, so a method or property added here shows up on list views as well.
struct CPyUIScrollView : PyClass<CPyUIScrollView, CPyNodeRecord, CPyUIWidget> {
  static constexpr const char* __name__ = "UIScrollView";
  static constexpr const char* __doc__ = "Python UIScrollView Object";
  static PyMethodDef __methods__[];
  static PyGetSetDef __getsets__[];
  static PyObject* __new__(PyTypeObject* type, PyObject* args, PyObject* kwds);
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

struct CPyUISlider : PyClass<CPyUISlider, CPyNodeRecord, CPyUIWidget> {
  static constexpr const char* __name__ = "UISlider";
  static constexpr const char* __doc__ = "Python UISlider Object";
  static PyMethodDef __methods__[];
  static PyGetSetDef __getsets__[];
  static PyObject* __new__(PyTypeObject* type, PyObject* args, PyObject* kwds);
};

// An action object's record adds the action object its __init__ made (one reference, or none).
struct CPyActionObjectRecord : CPySGObjectRecord {
  stage2d::SGObject* m_pOwnAction;
};

// Not a node type: both its record and its base belong to the general SGObject level. The record
// extends the base's record, which keeps the fields that the base type's code reads in place.
struct CPyActionObject : PyClass<CPyActionObject, CPyActionObjectRecord, CPySGObject> {
  static constexpr const char* __name__ = "SGActionObject";
  static constexpr const char* __doc__ = "Python SGActionObject Object";
  static PyMethodDef __methods__[];
  static PyGetSetDef __getsets__[];
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
  static void freeRecord(CPyActionObject* self);  // lets go of the action object its __init__ made
};

// Takes over the scroll view's methods and properties through its base.
struct CPyUIListView : PyClass<CPyUIListView, CPyNodeRecord, CPyUIScrollView> {
  static constexpr const char* __name__ = "UIListView";
  static constexpr const char* __doc__ = "Python UIListView Object";
  static PyMethodDef __methods__[];
  static PyGetSetDef __getsets__[];
  static PyObject* __new__(PyTypeObject* type, PyObject* args, PyObject* kwds);
  // Hides the scroll view's __init__: it ignores its arguments and reports success, so creating a
  // list view does not run the scroll view's initialisation.
  static int __init__(PyObject*, PyObject*, PyObject*) { return 0; }
};

struct CPyUILoadingBar : PyClass<CPyUILoadingBar, CPyNodeRecord, CPyUIWidget> {
  static constexpr const char* __name__ = "UILoadingBar";
  static constexpr const char* __doc__ = "Python UILoadingBar Object";
  static PyMethodDef __methods__[];
  static PyGetSetDef __getsets__[];
  static PyObject* __new__(PyTypeObject* type, PyObject* args, PyObject* kwds);
};

// A page view's record adds the page-event handler it registered (one reference, or none).
struct CPyPageViewRecord : CPyNodeRecord {
  stage2d::SGObject* m_pPageHandler;
};

// Uses a larger record than the other widgets, with the node record as its first part so that code
// written for CPyNodeRecord still fits. The extra field is why this type has a freeRecord of its
// own. Its base is UIWidget, not the scroll view.
struct CPyUIPageView : PyClass<CPyUIPageView, CPyPageViewRecord, CPyUIWidget> {
  static constexpr const char* __name__ = "UIPageView";
  static constexpr const char* __doc__ = "Python UIPageView Object";
  static PyMethodDef __methods__[];
  static PyObject* __new__(PyTypeObject* type, PyObject* args, PyObject* kwds);
  static void freeRecord(CPyUIPageView* self);  // releases the page-event handler
};

// ---------------------------------------------------------------- script-made widgets
// A widget made by a script: linked to its Python object, forwarding no engine
// callbacks; on destruction it also lets go of the node's user-data object.
template <class W, class E, class P>
class TWidgetWrapper : public TWrapper<W, E, P> {
 public:
  ~TWidgetWrapper() override {
    // Runs first, while the two fields it is given still exist, so that the Python object is no
    // longer tied to a widget that is being taken apart.
    unlinkPythonObject(&this->m_pyObject, &this->m_updateCallable);
    // The user data is treated as an owned Python reference, or null. Whatever is stored there on
    // a script-made widget must therefore be a Python object with one reference to give up. After
    // the interpreter's end it is left alone.
    if (Py_IsInitialized()) Py_XDECREF(static_cast<PyObject*>(this->getUserData()));
    // Clears the pointer in either case, so the engine's base destructors, which run next, do not
    // find an object that has been released.
    this->setUserData(nullptr);
  }
};

using extension::UIButton;
using extension::UIImageView;
using extension::UILabel;
using extension::UILabelAtlas;
using extension::UILayout;
using extension::UILoadingBar;
using extension::UISlider;
using extension::UITextField;
using extension::UIWidget;

// Each wrapper passes itself, the engine class and the Python type to the template. The last two
// must belong together, because the Python type given here is the one a script sees for the
// widget.
class __LayoutWrapper : public TWidgetWrapper<__LayoutWrapper, UILayout, CPyLayout> {};
class __UIButtonWrapper : public TWidgetWrapper<__UIButtonWrapper, UIButton, CPyUIButton> {};
class __UILabelWrapper : public TWidgetWrapper<__UILabelWrapper, UILabel, CPyUILabel> {};
class __UIImageViewWrapper : public TWidgetWrapper<__UIImageViewWrapper, UIImageView, CPyUIImageView> {};
class __UITextFieldWrapper : public TWidgetWrapper<__UITextFieldWrapper, UITextField, CPyUITextField> {};
class __UILabelAtlasWrapper : public TWidgetWrapper<__UILabelAtlasWrapper, UILabelAtlas, CPyUILabelAtlas> {};
class __UISliderWrapper : public TWidgetWrapper<__UISliderWrapper, UISlider, CPyUISlider> {};
class __LoadingBarWrapper : public TWidgetWrapper<__LoadingBarWrapper, UILoadingBar, CPyUILoadingBar> {};
class __UIScrollViewWrapper
    : public TWidgetWrapper<__UIScrollViewWrapper, extension::UIScrollView, CPyUIScrollView> {};
// Built directly on the widget template and not on the scroll view's wrapper; the kinship of the
// two shows only between their Python types.
class __ListViewWrapper : public TWidgetWrapper<__ListViewWrapper, extension::UIListView, CPyUIListView> {};
class __PageViewWrapper : public TWidgetWrapper<__PageViewWrapper, extension::UIPageView, CPyUIPageView> {};
// Uses the layer template, so the destructor of TWidgetWrapper above has no part in how a layer is
// taken apart.
class __UILayerWrapper : public TLayerWrapper<__UILayerWrapper, extension::UILayer, CPyUILayer> {};

// ---------------------------------------------------------------- widget bridge-out
// The Python type for a toolkit description ("Button" gives UIButton; anything
// not in the table UIWidget), with one new reference.
PyTypeObject* widgetTypeForDescription(const std::string& description);
// A new object of the description's type holding `widget` (not retained); None for none.
PyObject* widgetByDescription(UIWidget* widget);
// The widget bridge-out: a script-made widget's own Python object (or a new one
// of its wrapper's type), else widgetByDescription. None for no widget.
PyObject* widgetOut(UIWidget* widget);
// The bridge-out rule with UIWidget as the named type (Parent, Children).
PyObject* plainWidgetOut(stage2d::SGObject* object);

}  // namespace binding
}  // namespace stage2d
