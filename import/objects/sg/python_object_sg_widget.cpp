// [SECTION] widget bridge-out
// [SECTION] widget touch handlers
// [SECTION] UIWidget
// [SECTION] UILayout
#include "import/objects/sg/python_object_sg_widget.h"

#include "binding/core/Conventions.h"
#include "binding/core/ErrorReport.h"
#include "binding/core/PropertyRows.h"
#include "binding/core/ValueConvert.h"
#include "binding/core/WidgetRows.h"
#include "engine/actions/SGAction.h"
#include "engine/platform/Log.h"
#include "import/objects/sg/python_object_sg_action.h"

namespace stage2d {
namespace binding {

using extension::TouchEventType;

// ---------------------------------------------------------------- [SECTION] widget bridge-out

namespace {

// Connects toolkit widgets and layouts to Python scripts in both directions. Script calls enter
// through the method and property tables, where a row names either an engine member directly or a
// hand-written function that parses its arguments, resolves the engine widget behind self and runs
// the engine call inside a guard. Widgets travel back to Python through widgetOut, which picks the
// Python type from the widget, or plainWidgetOut, which names UIWidget. Touches travel the other
// way: a handler object registered as the widget's listener turns the engine's event into a call
// of the script's callable.
template <class C>
PyTypeObject* typeOf() {
  return __CPyClassBase::GetType<C>();
}

// The type is stored as a function to call, not as a type pointer, so the table itself holds only
// constants and GetType runs at lookup time instead of during static initialisation.
struct DescriptionRow {
  const char* description;
  PyTypeObject* (*type)();
};

// Exact, case-sensitive descriptions; anything else is a UIWidget.
const DescriptionRow kDescriptionTable[] = {
    {"ImageView", &typeOf<CPyUIImageView>}, {"Label", &typeOf<CPyUILabel>},
    {"Button", &typeOf<CPyUIButton>},       {"TextField", &typeOf<CPyUITextField>},
    {"LabelAtlas", &typeOf<CPyUILabelAtlas>}, {"ScrollView", &typeOf<CPyUIScrollView>},
    {"Layout", &typeOf<CPyLayout>},         {"Slider", &typeOf<CPyUISlider>},
    {"ListView", &typeOf<CPyUIListView>},   {"LoadingBar", &typeOf<CPyUILoadingBar>},
    {"PageView", &typeOf<CPyUIPageView>},
};

}  // namespace

// Scans the table in order and compares whole strings. "Button" stops at its row and returns the
// type of CPyUIButton, while "button" or an empty description matches no row and gets the type of
// CPyUIWidget. Both exits come from typeOf, so the caller owes one release either way.
PyTypeObject* widgetTypeForDescription(const std::string& description) {
  for (const DescriptionRow& row : kDescriptionTable)
    if (description == row.description) return row.type();
  return typeOf<CPyUIWidget>();
}

PyObject* widgetByDescription(UIWidget* widget) {
  if (!widget) Py_RETURN_NONE;
  PyTypeObject* type = widgetTypeForDescription(widget->getDescription());
  // create_object is used here rather than bridgeOut, so each call for the same widget makes
  // another Python object.
  PyObject* result = create_object(type, widget);
  // Gives back the reference that the lookup handed out, also when create_object failed and result
  // is null.
  Py_DECREF(type);
  return result;
}

PyObject* widgetOut(UIWidget* widget) {
  if (!widget) Py_RETURN_NONE;
  // The cast to IWrapper succeeds only for widgets made by a script, and must come before the
  // description lookup: a script's button also has a description, and going by that alone would
  // lose its own Python object. The type from GetPythonType is not released here, unlike one from
  // typeOf.
  if (auto* wrapper = dynamic_cast<IWrapper*>(widget)) return bridgeOut(wrapper->GetPythonType(), widget);
  return widgetByDescription(widget);
}

// Makes no use of the description. An engine-made button reached through Parent or Children is
// therefore bridged out with UIWidget as its named type, while getChildByTag on the same button
// looks up UIButton.
PyObject* plainWidgetOut(stage2d::SGObject* object) {
  PyTypeObject* type = typeOf<CPyUIWidget>();
  PyObject* result = bridgeOut(type, object);
  Py_DECREF(type);
  return result;
}

// ---------------------------------------------------------------- [SECTION] widget touch handlers

// A script callable listening to one widget's touches: for all events (called
// with the event type) or for one event type (called with the sender). The
// binding keeps one reference on every handler it registers for the rest of the
// run (released at the host's end); the widget points to its listener without
// owning it.
class UIWidgetTouchEventHandler : public stage2d::SGObject {
 public:
  // The widget must not be null, since it is dereferenced below; addTouchHandler checks that
  // first. This only builds the handler, and the caller still has to register it as the widget's
  // listener.
  static UIWidgetTouchEventHandler* create(PyObject* callable, UIWidget* widget, int eventType) {
    auto* handler = new UIWidgetTouchEventHandler();
    holdUntilTheEnd(handler);  // the binding's reference
    // The callable arrives as a reference borrowed from the argument tuple, so the handler needs
    // its own to be able to call it long after the registering call has returned.
    Py_INCREF(callable);
    handler->m_callable = callable;
    handler->m_eventType = eventType;
    handler->m_widget = widget;
    // The widget is given the address of the m_widget field, not its value. The destructor depends
    // on this link, reading a null m_widget as a widget that has already gone.
    widget->addWeakLink(&handler->m_widget);
    return handler;
  }

  void onAllEvents(stage2d::SGObject*, TouchEventType type) {
    // A handler can live past the end of the interpreter, so the check must precede any use of the
    // Python API.
    if (!m_callable || !Py_IsInitialized()) return;
    // "N" hands the new integer's reference over to the argument tuple, so it needs no release
    // here. The parentheses make a tuple of one, and the script sees callable(type).
    PyObject* result = PyObject_CallFunction(m_callable, const_cast<char*>("(N)"), PyLong_FromLong(type));
    Py_XDECREF(result);
    // The engine called this method, so there is no Python caller to pass an exception to. It is
    // reported here, before control returns to the engine, and does not stay pending to surface in
    // some later, unrelated call.
    ReportPythonError();
  }

  void onSingleEvent(stage2d::SGObject* sender, TouchEventType type) {
    // The engine delivers every kind of touch to the one listener, and this test does the
    // filtering. A handler added by addReleaseEvent holds TOUCH_EVENT_ENDED and returns here for
    // began, moved and canceled.
    if (type != m_eventType || !m_callable || !Py_IsInitialized()) return;
    PyObject* senderObject = senderOut(sender);
    // If the sender could not be converted the call is skipped, and the error left by the
    // conversion is reported below. The final nullptr ends the argument list and is not an
    // argument itself.
    PyObject* result = senderObject ? PyObject_CallFunctionObjArgs(m_callable, senderObject, nullptr) : nullptr;
    Py_XDECREF(result);
    Py_XDECREF(senderObject);
    ReportPythonError();
  }

  // Detaches from the widget (whose listener becomes none) and drops the callable.
  ~UIWidgetTouchEventHandler() override {
    // Null when the widget went first; then there is nothing to detach from, and only the callable
    // is left to drop.
    if (auto* widget = static_cast<UIWidget*>(m_widget)) {
      // Another handler may have become the widget's target since this one was registered.
      // Clearing without this comparison would silence that newer handler.
      if (widget->getTouchEventTarget() == this) widget->addTouchEventListener(nullptr, nullptr);
      // The widget knows the address of m_widget, which lies inside this object, so the link has
      // to be taken back before the memory is released.
      widget->removeWeakLink(&m_widget);
    }
    // Once the interpreter has been shut down its objects must not be touched, so the reference is
    // simply abandoned then.
    if (Py_IsInitialized()) Py_XDECREF(m_callable);
  }

 private:
  // Private, so that handlers come only from create, which places them on the heap, has them held
  // and links them to their widget.
  UIWidgetTouchEventHandler() = default;

  // A script-made sender as a new object of its wrapper's type (not the script's
  // own object); any other widget as its description's type.
  static PyObject* senderOut(stage2d::SGObject* sender) {
    // Each way out gives a new reference, None included, or null on failure. onSingleEvent relies
    // on that when it releases the result.
    if (auto* wrapper = dynamic_cast<IWrapper*>(sender)) return create_object(wrapper->GetPythonType(), sender);
    if (UIWidget* widget = extension::asWidget(sender)) return widgetByDescription(widget);
    Py_RETURN_NONE;
  }

  PyObject* m_callable = nullptr;   // one reference
  stage2d::SGObject* m_widget = nullptr;  // weak
  // Read by onSingleEvent only. A handler for all events carries 0 here, which filters nothing
  // because onAllEvents never looks at it.
  int m_eventType = 0;
};

namespace {

constexpr const char* kWidgetClass = "stage2d::extension::UIWidget";
constexpr const char* kLayoutClass = "stage2d::extension::Layout*";

// A call site for the row templates: Engine is the class that self is resolved to, and kClass is
// the class text that goes with the call. Binding another class this way takes a struct with the
// same two members.
struct WidgetCall {
  using Engine = UIWidget;
  static constexpr const char* kClass = kWidgetClass;
};
struct LayoutCall {
  using Engine = UILayout;
  static constexpr const char* kClass = kLayoutClass;
};

// May be null, so each caller tests the result before use and answers None, or 0 in a setter,
// without raising.
UIWidget* widgetOf(PyObject* self) { return engineObject<UIWidget>(self); }

// Registers a handler for `callable` on the widget: for all events (eventType < 0)
// or for one event type.
PyObject* addTouchHandler(PyObject* self, PyObject* args, int eventType) {
  // A borrowed reference, valid for this call; the handler takes its own in create.
  PyObject* callable = nullptr;
  if (!PyArg_ParseTuple(args, "O", &callable)) return argsFailed();
  UIWidget* widget = widgetOf(self);
  if (!widget) Py_RETURN_NONE;
  return guard(kWidgetClass, [&] {
    // A negative type is only this function's mark for "all events" and is not stored; the handler
    // gets 0 in that case.
    auto* handler = UIWidgetTouchEventHandler::create(callable, widget, eventType < 0 ? 0 : eventType);
    // The stored type alone does not decide how a handler behaves; the selector does. With -1 the
    // callable will receive the event type, and with TOUCH_EVENT_MOVED it will receive the sender,
    // and only for moves.
    if (eventType < 0)
      widget->addTouchEventListener(handler, toucheventselector(UIWidgetTouchEventHandler::onAllEvents));
    else
      widget->addTouchEventListener(handler, toucheventselector(UIWidgetTouchEventHandler::onSingleEvent));
    return pyNone();
  });
}

// Passes -1 to ask for all events. The four functions below pass a toolkit event type, which has
// to be zero or more to be told apart from it.
PyObject* addTouchEventListener_Callable(PyObject* self, PyObject* args) { return addTouchHandler(self, args, -1); }
PyObject* addPushDownEvent_Callable(PyObject* self, PyObject* args) {
  return addTouchHandler(self, args, extension::TOUCH_EVENT_BEGAN);
}
PyObject* addMoveEvent_Callable(PyObject* self, PyObject* args) {
  return addTouchHandler(self, args, extension::TOUCH_EVENT_MOVED);
}
PyObject* addReleaseEvent_Callable(PyObject* self, PyObject* args) {
  return addTouchHandler(self, args, extension::TOUCH_EVENT_ENDED);
}
PyObject* addCancelEvent_Callable(PyObject* self, PyObject* args) {
  return addTouchHandler(self, args, extension::TOUCH_EVENT_CANCELED);
}

// ---------------------------------------------------------------- [SECTION] UIWidget

// True when `node` is `ancestor` or lies below it (adding would close a loop).
bool isWithin(SGNode* node, SGNode* ancestor) {
  // Climbs from the node itself to the root, so a node counts as within itself. With C under B
  // under A, isWithin(C, A) visits C, B, A and is true, while isWithin(A, C) visits A alone and is
  // false.
  for (SGNode* n = node; n; n = n->getParent())
    if (n == ancestor) return true;
  return false;
}

// addChild(widget): with the child's own z-order and tag; non-widgets and
// children that would close a loop are ignored.
PyObject* addChild_Callable(PyObject* self, PyObject* args) {
  PyObject* arg = nullptr;
  if (!PyArg_ParseTuple(args, "O", &arg)) return argsFailed();
  UIWidget* widget = widgetOf(self);
  UIWidget* child = bridgeIn<UIWidget>(arg);
  // A non-widget argument gives None with no exception and no log line, unlike the refused loop
  // below, which is logged.
  if (!widget || !child) Py_RETURN_NONE;
  return guard(kWidgetClass, [&] {
    // The question is whether the receiving widget lies within the child, not the reverse. If C is
    // already under P, then C.addChild(P) climbs from C to P, finds it and refuses; P.addChild(P)
    // is refused at the first step.
    if (isWithin(widget, child)) SGLog("UIWidget.addChild: the child is the widget itself or one of its ancestors; refused");
    else widget->addChild(child, child->getZOrder(), child->getTag());
    return pyNone();
  });
}

PyObject* getChildByTag_Callable(PyObject* self, PyObject* args) {
  int tag = 0;
  if (!parseIntArg(args, &tag)) return argsFailed();
  UIWidget* widget = widgetOf(self);
  if (!widget) Py_RETURN_NONE;
  // widgetOut chooses the Python type, so a script gets the specific kind, such as UILabel, and
  // None when no child has the tag.
  return guard(kWidgetClass, [&] { return widgetOut(widget->getWidgetChildByTag(tag)); });
}

PyObject* getChildByName_Callable(PyObject* self, PyObject* args) {
  const char* name = nullptr;
  // The name points into the Python string held by args and is valid only during this call. "s"
  // refuses None and strings with an embedded null character, which end in argsFailed.
  if (!PyArg_ParseTuple(args, "s", &name)) return argsFailed();
  UIWidget* widget = widgetOf(self);
  if (!widget) Py_RETURN_NONE;
  return guard(kWidgetClass, [&] { return widgetOut(widget->getChildByName(name)); });
}

// reorderChild(child): re-sorts one of the widget's children by its current z-order.
PyObject* reorderChild_Callable(PyObject* self, PyObject* args) {
  PyObject* arg = nullptr;
  if (!PyArg_ParseTuple(args, "O", &arg)) return argsFailed();
  UIWidget* widget = widgetOf(self);
  UIWidget* child = bridgeIn<UIWidget>(arg);
  // A widget that belongs to another parent is turned away here without a message, so the engine
  // is only asked to reorder a child it really has.
  if (!widget || !child || child->getParent() != widget) Py_RETURN_NONE;
  return guard(kWidgetClass, [&] {
    widget->reorderChild(child, child->getZOrder());
    return pyNone();
  });
}

PyObject* getActionByTag_Callable(PyObject* self, PyObject* args) {
  int tag = 0;
  if (!parseIntArg(args, &tag)) return argsFailed();
  UIWidget* widget = widgetOf(self);
  if (!widget) Py_RETURN_NONE;
  return guard(kWidgetClass, [&]() -> PyObject* {
    // The type's reference is kept while bridgeOut uses it and released afterwards, as in
    // plainWidgetOut.
    PyTypeObject* type = __CPyClassBase::GetType<CPyAction>();
    PyObject* result = bridgeOut(type, widget->getActionByTag(tag));
    Py_DECREF(type);
    return result;
  });
}

// clippingParentAreaContainPoint(point): None unless the argument is an SGPoint.
PyObject* clippingParentAreaContainPoint_Callable(PyObject* self, PyObject* args) {
  PyObject* arg = nullptr;
  if (!PyArg_ParseTuple(args, "O", &arg)) return argsFailed();
  UIWidget* widget = widgetOf(self);
  SGPoint point;
  // The order matters: toPoint fills point only as the last test, so point is not used further
  // down unless the conversion succeeded.
  if (!widget || !toPoint(arg, &point)) Py_RETURN_NONE;
  return guard(kWidgetClass, [&] { return pyBool(widget->clippingParentAreaContainPoint(point)); });
}

PyObject* checkChildInfo_Callable(PyObject* self, PyObject* args) {
  int state = 0;
  PyObject *senderArg = nullptr, *pointArg = nullptr;
  if (!PyArg_ParseTuple(args, "iOO", &state, &senderArg, &pointArg)) return argsFailed();
  UIWidget* widget = widgetOf(self);
  UIWidget* sender = bridgeIn<UIWidget>(senderArg);
  SGPoint point;
  // All three arguments are required by the format, but a sender that is no widget or a point that
  // is no SGPoint yields None rather than an exception, and the engine is not called.
  if (!widget || !sender || !toPoint(pointArg, &point)) Py_RETURN_NONE;
  return guard(kWidgetClass, [&] {
    widget->checkChildInfo(state, sender, point);
    return pyNone();
  });
}

PyObject* clone_Callable(PyObject* self, PyObject*) {
  UIWidget* widget = widgetOf(self);
  if (!widget) Py_RETURN_NONE;
  return guard(kWidgetClass, [&] { return widgetOut(widget->clone()); });
}

// Parent: the parent as a UIWidget object. A write sets the parent pointer only,
// and only to a widget that has this one among its children: the pointer is no
// reference, so one to any other widget could outlive it (logged and ignored).
PyObject* getter_Parent(PyObject* self, void*) {
  UIWidget* widget = widgetOf(self);
  if (!widget) Py_RETURN_NONE;
  // The parent comes out with UIWidget as its named type, even where widgetOut would have found a
  // more specific one.
  return guard(kWidgetClass, [&] { return plainWidgetOut(widget->getParent()); });
}

int setter_Parent(PyObject* self, PyObject* value, void*) {
  UIWidget* widget = widgetOf(self);
  UIWidget* parent = bridgeIn<UIWidget>(value);
  // 0 means success to Python, so assigning something that is not a widget leaves the parent as it
  // was and raises nothing.
  if (!widget || !parent) return 0;
  return guardSetter(kWidgetClass, [&] {
    // The list can be null for a parent without children, hence the test before containsObject.
    SGArray* children = parent->getChildren();
    if (children && children->containsObject(widget)) widget->setParent(parent);
    else SGLog("UIWidget.Parent: the widget is not a child of the new parent; ignored");
  });
}

PyObject* getter_Children(PyObject* self, void*) {
  UIWidget* widget = widgetOf(self);
  if (!widget) Py_RETURN_NONE;
  return guard(kWidgetClass, [&]() -> PyObject* {
    // The list is held in a local vector, so the tuple's size and the loop below work from the
    // same children.
    const std::vector<UIWidget*> children = widget->getWidgetChildren();
    PyObject* tuple = PyTuple_New(static_cast<Py_ssize_t>(children.size()));
    // The test of tuple covers a failed allocation: the loop is skipped and null is returned with
    // Python's error set. PyTuple_SET_ITEM takes over the new reference from plainWidgetOut, so
    // the items are not released here.
    for (size_t i = 0; tuple && i < children.size(); ++i)
      PyTuple_SET_ITEM(tuple, static_cast<Py_ssize_t>(i), plainWidgetOut(children[i]));
    return tuple;
  });
}

// The cast selects the form of setPosition that takes a point, because a template argument must
// name exactly one function.
constexpr auto kSetPosition = static_cast<void (UIWidget::*)(const SGPoint&)>(&UIWidget::setPosition);

}  // namespace

// Script names need not match engine names: addSGNode calls addNode and takes any SGNode, while
// addChild takes widgets only. A function written by hand goes in by name and pointer, and a plain
// engine call is generated from its member pointer. The end marker must stay last, as Python reads
// the table until it meets it.
PyMethodDef CPyUIWidget::__methods__[] = {
    method("addChild", addChild_Callable),
    method<CallWith<WidgetCall, &UIWidget::addNode, arg::Object<SGNode>>>("addSGNode"),
    method<CallWith<WidgetCall, &UIWidget::removeNode, arg::Object<SGNode>>>("removeNode"),
    method<CallWith<WidgetCall, &UIWidget::removeNodeByTag, arg::Int>>("removeNodeByTag"),
    method<Call<WidgetCall, &UIWidget::removeAllNodes>>("removeAllNodes"),
    method<Call<WidgetCall, &SGNode::removeFromParent>>("removeFromParent"),
    method<Call<WidgetCall, &SGNode::removeAllChildren>>("removeAllChildren"),
    method("getChildByTag", getChildByTag_Callable),
    method("getChildByName", getChildByName_Callable),
    method("reorderChild", reorderChild_Callable),
    method("addTouchEventListener", addTouchEventListener_Callable),
    method("addPushDownEvent", addPushDownEvent_Callable),
    method("addMoveEvent", addMoveEvent_Callable),
    method("addReleaseEvent", addReleaseEvent_Callable),
    method("addCancelEvent", addCancelEvent_Callable),
    method<CallWith<WidgetCall, &SGNode::runAction, arg::Object<SGAction>>>("runAction"),
    method<Call<WidgetCall, &SGNode::stopAllActions>>("stopAllActions"),
    method<CallWith<WidgetCall, &SGNode::stopAction, arg::Object<SGAction>>>("stopAction"),
    method<CallWith<WidgetCall, &SGNode::stopActionByTag, arg::Int>>("stopActionByTag"),
    method("getActionByTag", getActionByTag_Callable),
    method("clippingParentAreaContainPoint", clippingParentAreaContainPoint_Callable),
    method("checkChildInfo", checkChildInfo_Callable),
    method("clone", clone_Callable),
    kEndOfMethods,
};

// Each row fixes the value's kind, the engine getter and the setter. ContentSize and Size share
// the same pair, so writing one changes what the other reads. Subtypes may repeat a name with
// fewer rights, and their row is then the one found. The end marker must stay last.
PyGetSetDef CPyUIWidget::__getsets__[] = {
    property<Point<WidgetCall, &UIWidget::getPosition, kSetPosition>>("Position"),
    property<Point<WidgetCall, &UIWidget::getPositionPercent, &UIWidget::setPositionPercent>>("PositionPercent"),
    property<Enum<WidgetCall, extension::PositionType, &UIWidget::getPositionType, &UIWidget::setPositionType>>(
        "PositionType"),
    property<Point<WidgetCall, &UIWidget::getAnchorPoint, &UIWidget::setAnchorPoint>>("AnchorPoint"),
    property<Size<WidgetCall, &UIWidget::getSize, &UIWidget::setSize>>("ContentSize"),
    property<Size<WidgetCall, &UIWidget::getSize, &UIWidget::setSize>>("Size"),
    property<Point<WidgetCall, &UIWidget::getSizePercent, &UIWidget::setSizePercent>>("SizePercent"),
    property<Enum<WidgetCall, extension::SizeType, &UIWidget::getSizeType, &UIWidget::setSizeType>>("SizeType"),
    property<Float<WidgetCall, &UIWidget::getScale, &UIWidget::setScale>>("Scale"),
    property<Float<WidgetCall, &UIWidget::getScaleX, &UIWidget::setScaleX>>("ScaleX"),
    property<Float<WidgetCall, &UIWidget::getScaleY, &UIWidget::setScaleY>>("ScaleY"),
    property<Float<WidgetCall, &UIWidget::getRotation, &UIWidget::setRotation>>("Rotation"),
    property<Float<WidgetCall, &UIWidget::getRotationX, &UIWidget::setRotationX>>("RotationX"),
    property<Int<WidgetCall, &UIWidget::getZOrder, &UIWidget::setZOrder>>("ZOrder"),
    readOnly<Point<WidgetCall, &UIWidget::getWorldPosition>>("WorldPosition"),
    readOnly<Float<WidgetCall, &UIWidget::getLeftInParent>>("LeftInParent"),
    readOnly<Float<WidgetCall, &UIWidget::getBottomInParent>>("BottomInParent"),
    readOnly<Float<WidgetCall, &UIWidget::getRightInParent>>("RightInParent"),
    readOnly<Float<WidgetCall, &UIWidget::getTopInParent>>("TopInParent"),
    readOnly<Point<WidgetCall, &UIWidget::getTouchStartPos>>("TouchStartPos"),
    readOnly<Point<WidgetCall, &UIWidget::getTouchMovePos>>("TouchMovePos"),
    readOnly<Point<WidgetCall, &UIWidget::getTouchEndPos>>("TouchEndPos"),
    property<BoolIsTrue<WidgetCall, &UIWidget::isVisible, &UIWidget::setVisible>>("Visible"),
    property<BoolIsTrue<WidgetCall, &UIWidget::isEnabled, &UIWidget::setEnabled>>("Enabled"),
    property<BoolIsTrue<WidgetCall, &UIWidget::isTouchEnabled, &UIWidget::setTouchEnabled>>("TouchEnabled"),
    property<BoolIsTrue<WidgetCall, &UIWidget::isBright, &UIWidget::setBright>>("Bright"),
    property<BoolIsTrue<WidgetCall, &UIWidget::isFocused, &UIWidget::setFocused>>("Focused"),
    property<BoolIsTrue<WidgetCall, &UIWidget::isFlipX, &UIWidget::setFlipX>>("FlipX"),
    property<BoolIsTrue<WidgetCall, &UIWidget::isFlipY, &UIWidget::setFlipY>>("FlipY"),
    property<BoolIsTrue<WidgetCall, &UIWidget::isCascadeOpacityEnabled, &UIWidget::setCascadeOpacityEnabled>>(
        "CascadeOpacityEnabled"),
    property<BoolIsTrue<WidgetCall, &UIWidget::isIgnoreContentAdaptWithSize, &UIWidget::ignoreContentAdaptWithSize>>(
        "ignoreContentAdaptWithSize"),
    writeOnly<Enum<WidgetCall, extension::BrightStyle, nullptr, &UIWidget::setBrightStyle>>("BrightStyle"),
    property<Color3B<WidgetCall, &UIWidget::getColor, &UIWidget::setColor>>("Color"),
    property<Opacity<WidgetCall, &UIWidget::getOpacity, &UIWidget::setOpacity>>("Opacity"),
    property<Int<WidgetCall, &UIWidget::getTag, &UIWidget::setTag>>("Tag"),
    property<TextOrTuple<WidgetCall, &UIWidget::getName, &UIWidget::setName>>("Name"),
    readOnly<String<WidgetCall, &UIWidget::getDescription>>("description"),
    readOnly<Enum<WidgetCall, extension::WidgetType, &UIWidget::getWidgetType>>("WidgetType"),
    property("Parent", getter_Parent, setter_Parent),
    property("Children", getter_Children, nullptr),
    kEndOfProperties,
};

// ---------------------------------------------------------------- [SECTION] UILayout

namespace {

// setBackGroundImage(fileName, texType=0): nothing without a file name.
PyObject* setBackGroundImage_Callable(PyObject* self, PyObject* args, PyObject* kwds) {
  // The order must match the format "|si" and the list must end with a null pointer, which is how
  // the parser finds its length.
  static const char* keywords[] = {"fileName", "texType", nullptr};
  const char* fileName = nullptr;
  int texType = 0;
  if (!PyArg_ParseTupleAndKeywords(args, kwds, "|si", const_cast<char**>(keywords), &fileName, &texType))
    return argsFailed();
  UILayout* layout = engineObject<UILayout>(self);
  if (!layout || !fileName) Py_RETURN_NONE;
  return guard(kLayoutClass, [&] {
    layout->setBackGroundImage(fileName, static_cast<extension::TextureResType>(texType));
    return pyNone();
  });
}

// Selects the form of setBackGroundColor that takes one colour, so that it can be used as a
// template argument below.
constexpr auto kSetBackGroundColor =
    static_cast<void (UILayout::*)(const sgColor3B&)>(&UILayout::setBackGroundColor);

}  // namespace

// Only what a layout adds; the other methods are found on UIWidget, its base type.
// setBackGroundImage needs the keyword form of the row because its function takes a third
// parameter, kwds.
PyMethodDef CPyLayout::__methods__[] = {
    methodWithKeywords("setBackGroundImage", setBackGroundImage_Callable),
    method<Call<LayoutCall, &UILayout::removeBackGroundImage>>("removeBackGroundImage"),
    kEndOfMethods,
};

// Rows that repeat a UIWidget name hide the base row for layouts. Color and Opacity are given here
// with a setter only, although UIWidget has getters for both, so a change to the base rows does
// not reach a layout.
PyGetSetDef CPyLayout::__getsets__[] = {
    property<Size<LayoutCall, &UILayout::getSize, &UILayout::setSize>>("ContentSize"),
    readOnly<String<LayoutCall, &UILayout::getDescription>>("description"),
    readOnly<Size<LayoutCall, &UILayout::getBackGroundImageTextureSize>>("BackGroundImageTextureSize"),
    property<BoolIsTrue<LayoutCall, &UILayout::isClippingEnabled, &UILayout::setClippingEnabled>>("ClippingEnabled"),
    property<Enum<LayoutCall, extension::LayoutType, &UILayout::getLayoutType, &UILayout::setLayoutType>>(
        "LayoutType"),
    writeOnly<Color3B<LayoutCall, nullptr, &UILayout::setColor>>("Color"),
    writeOnly<Opacity<LayoutCall, nullptr, &UILayout::setOpacity>>("Opacity"),
    writeOnly<Rect<LayoutCall, nullptr, &UILayout::setBackGroundImageCapInsets>>("BackGroundImageCapInsets"),
    writeOnly<BoolIsTrue<LayoutCall, nullptr, &UILayout::setBackGroundImageScale9Enabled>>(
        "BackGroundImageScale9Enabled"),
    writeOnly<Enum<LayoutCall, extension::LayoutBackGroundColorType, nullptr, &UILayout::setBackGroundColorType>>(
        "BackGroundColorType"),
    writeOnly<Color3B<LayoutCall, nullptr, kSetBackGroundColor>>("BackGroundColor"),
    writeOnly<Opacity<LayoutCall, nullptr, &UILayout::setBackGroundColorOpacity>>("BackGroundColorOpacity"),
    writeOnly<Point<LayoutCall, nullptr, &UILayout::setBackGroundColorVector>>("BackGroundColorVector"),
    kEndOfProperties,
};

PyObject* CPyLayout::__new__(PyTypeObject* type, PyObject* args, PyObject* kwds) {
  // The base __new__ makes the Python object, and newScriptMade receives it together with the
  // wrapper class to use. A layout created this way is later recognised by the IWrapper test in
  // widgetOut.
  return newScriptMade<__LayoutWrapper>(PyClass::__new__(type, args, kwds));
}

}  // namespace binding
}  // namespace stage2d
