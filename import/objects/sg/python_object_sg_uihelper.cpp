// The entry points around the widget types: the UI layer (touch group), the
// layout helper and the timeline animation object.
// [SECTION] UILayer
// [SECTION] HVHelper and UIHelper
// [SECTION] SGActionObject
#include <algorithm>
#include <cstdio>
#include <string>

#include "binding/core/Conventions.h"
#include "binding/core/PropertyRows.h"
#include "binding/core/WidgetRows.h"
#include "engine/platform/Log.h"
#include "engine/ui/UIHelper.h"
#include "engine/ui/UILayoutReader.h"
#include "engine/ui/UITimeline.h"
#include "import/objects/sg/python_object_sg_widget.h"

namespace stage2d {
namespace binding {

using extension::ActionNode;
using extension::ActionObject;
using extension::UILayer;

// ---------------------------------------------------------------- [SECTION] UILayer

namespace {

// The two labels differ only in the trailing star. Each entry point passes one of them on:
// addWidget, removeWidget and getWidgetByTag use the star form, while getWidgetByName, clear and
// RootWidget use the other.
constexpr const char* kLayerSpaced = "stage2d::extension::UILayer";
constexpr const char* kLayerStar = "stage2d::extension::UILayer*";

// Compile-time description for the generated method rows. The label is part of the type, so a
// second struct is needed wherever a row wants the other spelling.
struct LayerSpacedCall {
  using Engine = UILayer;
  static constexpr const char* kClass = kLayerSpaced;
};
struct LayerStarCall {
  using Engine = UILayer;
  static constexpr const char* kClass = kLayerStar;
};

// May give null, so each caller tests the result before using it and answers None in that case.
UILayer* layerOf(PyObject* self) { return engineObject<UILayer>(self); }

// A UIWidget object that holds nothing: what a search without a result gives where None is not the answer.
PyObject* emptyWidget() {
  // The type reference is held across create_object and given back afterwards, on success and
  // failure alike. A null result passes on to the caller.
  PyTypeObject* type = __CPyClassBase::GetType<CPyUIWidget>();
  PyObject* result = create_object(type, nullptr);
  Py_DECREF(type);
  return result;
}

// An object without an engine layer, or an argument that yields no widget, gives None without an
// exception. Only arguments that do not parse take the argsFailed path.
PyObject* addWidget_Callable(PyObject* self, PyObject* args) {
  SGLog("Adding to UILayer");
  PyObject* arg = nullptr;
  if (!PyArg_ParseTuple(args, "O", &arg)) return argsFailed();
  UILayer* layer = layerOf(self);
  UIWidget* widget = bridgeIn<UIWidget>(arg);
  if (!layer || !widget) Py_RETURN_NONE;
  return guard(kLayerStar, [&] {
    // A refusal by the layer changes nothing but the log: the script gets None either way.
    if (layer->addWidget(widget)) SGLog("Widget added to UILayer");
    return pyNone();
  });
}

PyObject* getWidgetByTag_Callable(PyObject* self, PyObject* args) {
  int tag = 0;
  if (!parseIntArg(args, &tag)) return argsFailed();
  UILayer* layer = layerOf(self);
  if (!layer) Py_RETURN_NONE;
  // Unlike the search by name, a miss is not replaced by an empty widget here; the null pointer
  // goes to plainWidgetOut.
  return guard(kLayerStar, [&] { return plainWidgetOut(layer->getWidgetByTag(tag)); });
}

PyObject* getWidgetByName_Callable(PyObject* self, PyObject* args) {
  const char* name = nullptr;
  if (!PyArg_ParseTuple(args, "s", &name)) return argsFailed();
  UILayer* layer = layerOf(self);
  if (!layer) Py_RETURN_NONE;
  return guard(kLayerSpaced, [&] {
    UIWidget* widget = layer->getWidgetByName(name);
    // A name that is not found gives a widget object that holds nothing, so a script cannot detect
    // the miss by comparing with None.
    return widget ? plainWidgetOut(widget) : emptyWidget();
  });
}

PyObject* getter_RootWidget(PyObject* self, void*) {
  UILayer* layer = layerOf(self);
  if (!layer) Py_RETURN_NONE;
  return guard(kLayerSpaced, [&] {
    UIWidget* root = layer->getRootWidget();
    // Same rule as for getWidgetByName: a layer without a root gives an empty widget, but a Python
    // object without a layer gives None.
    return root ? plainWidgetOut(root) : emptyWidget();
  });
}

}  // namespace

// Handwritten functions stand beside rows generated from member pointers; those two rows need only
// the plain call, without logging or a replacement for a missing result.
PyMethodDef CPyUILayer::__methods__[] = {
    method("addWidget", addWidget_Callable),
    method<CallWith<LayerStarCall, &UILayer::removeWidget, arg::Object<UIWidget>>>("removeWidget"),
    method("getWidgetByTag", getWidgetByTag_Callable),
    method("getWidgetByName", getWidgetByName_Callable),
    method<Call<LayerSpacedCall, &UILayer::clear>>("clear"),
    kEndOfMethods,
};

// The null setter makes RootWidget read-only for scripts.
PyGetSetDef CPyUILayer::__getsets__[] = {
    property("RootWidget", getter_RootWidget, nullptr),
    kEndOfProperties,
};

PyObject* CPyUILayer::__new__(PyTypeObject* type, PyObject* args, PyObject* kwds) {
  // The base call makes the Python object first, and newScriptMade then receives it with
  // __UILayerWrapper as the engine class to use.
  return newScriptMade<__UILayerWrapper>(PyClass::__new__(type, args, kwds));
}

// ---------------------------------------------------------------- [SECTION] HVHelper and UIHelper

// The layout loading that UIHelper offers, through the toolkit's shared layout reader.
struct HVHelper {
  // A static function with this exact signature can serve as a template argument for
  // loadLayout_Callable, which a member call on the reader instance could not.
  static UIWidget* WidgetFromJsonFile(const char* fileName) {
    return extension::UILayoutReader::getInstance()->widgetFromJsonFile(fileName);
  }
  static UIWidget* widgetFromBinaryFile(const char* fileName) {
    return extension::UILayoutReader::getInstance()->widgetFromBinaryFile(fileName);
  }
};

namespace {

// With METH_STATIC the interpreter passes null in place of self, which is why the functions below
// leave their first parameter unnamed.
constexpr int kStatic = METH_VARARGS | METH_STATIC;
// A tag message such as "No widget of specified tag id 7 found" has 37 characters and stays whole.
// The name message has 34 characters besides the name, so a name over 165 loses the end of the
// text.
constexpr size_t kMessageLimit = 199;  // characters of a not-found message

// Loading: arguments that do not match raise the interpreter's TypeError.
template <UIWidget* (*Load)(const char*)>
PyObject* loadLayout_Callable(PyObject*, PyObject* args) {
  const char* fileName = nullptr;
  if (!PyArg_ParseTuple(args, "s", &fileName)) return nullptr;
  return guard("stage2d::extension::UIHelper", [&] { return widgetOut(Load(fileName)); });
}

// Returns null so that a caller can set the error and leave in one statement. The interpreter
// makes its own copy of the text, so the temporary string may go away.
PyObject* notFound(const std::string& message) {
  PyErr_SetString(PyExc_ValueError, message.substr(0, kMessageLimit).c_str());
  return nullptr;
}

PyObject* seekWidgetByTag_Callable(PyObject*, PyObject* args) {
  PyObject* rootArg = nullptr;
  int tag = 0;
  if (!PyArg_ParseTuple(args, "Oi", &rootArg, &tag)) return argsFailed();
  UIWidget* root = bridgeIn<UIWidget>(rootArg);
  // Two failures are kept apart: a root that yields no widget gives None, while a valid root
  // without the tag raises ValueError.
  if (!root) Py_RETURN_NONE;
  UIWidget* found = extension::UIHelper::seekWidgetByTag(root, tag);
  if (!found) return notFound("No widget of specified tag id " + std::to_string(tag) + " found");
  return widgetOut(found);
}

// The search function is fixed at compile time, so both name searches share the argument and error
// handling. The what text is used only in the error message.
template <UIWidget* (*Seek)(UIWidget*, const char*)>
PyObject* seekByName(PyObject* args, const char* what) {
  PyObject* rootArg = nullptr;
  const char* name = nullptr;
  if (!PyArg_ParseTuple(args, "Os", &rootArg, &name)) return argsFailed();
  UIWidget* root = bridgeIn<UIWidget>(rootArg);
  if (!root) Py_RETURN_NONE;
  UIWidget* found = Seek(root, name);
  if (!found) return notFound(std::string("No widget of specified ") + what + " " + name + " found");
  return widgetOut(found);
}

PyObject* seekWidgetByName_Callable(PyObject*, PyObject* args) {
  return seekByName<&extension::UIHelper::seekWidgetByName>(args, "name");
}
PyObject* seekWidgetByRelativeName_Callable(PyObject*, PyObject* args) {
  return seekByName<&extension::UIHelper::seekWidgetByRelativeName>(args, "RelativeName");
}

// getActionByName(fileName, actionName): a timeline that a loaded layout file
// brought, as an SGActionObject; None when that file brought none of that name.
PyObject* getActionByName_Callable(PyObject*, PyObject* args) {
  const char *file = nullptr, *name = nullptr;
  if (!PyArg_ParseTuple(args, "ss", &file, &name)) return argsFailed();
  ActionObject* action = extension::UIActionStore::getInstance()->get(file, name);
  if (!action) Py_RETURN_NONE;
  PyTypeObject* type = __CPyClassBase::GetType<CPyActionObject>();
  // As in emptyWidget, the type reference is dropped only after the object has been made from it.
  PyObject* result = create_object(type, action);
  Py_DECREF(type);
  return result;
}

}  // namespace

// Written as plain entries because these need the static flag. The first column is what scripts
// call, so createWidgetFromJsonFile leads to the HVHelper function with the shorter name.
PyMethodDef CPyUIHelper::__methods__[] = {
    {"createWidgetFromJsonFile", loadLayout_Callable<&HVHelper::WidgetFromJsonFile>, kStatic, ""},
    {"widgetFromBinaryFile", loadLayout_Callable<&HVHelper::widgetFromBinaryFile>, kStatic, ""},
    {"seekWidgetByTag", seekWidgetByTag_Callable, kStatic, ""},
    {"seekWidgetByName", seekWidgetByName_Callable, kStatic, ""},
    {"seekWidgetByRelativeName", seekWidgetByRelativeName_Callable, kStatic, ""},
    {"getActionByName", getActionByName_Callable, kStatic, ""},
    kEndOfMethods,
};

// ---------------------------------------------------------------- [SECTION] SGActionObject

namespace {

struct ActionCall {
  using Engine = ActionObject;
  static constexpr const char* kClass = "stage2d::extension::ActionObject";
};

PyObject* updateToFrameByTime_Callable(PyObject* self, PyObject* args) {
  float time = 0;
  // The f format takes Python integers as well as floats and narrows the value to single
  // precision.
  if (!PyArg_ParseTuple(args, "f", &time)) return argsFailed();
  ActionObject* action = engineObject<ActionObject>(self);
  if (!action) Py_RETURN_NONE;
  return guard(ActionCall::kClass, [&] {
    action->updateToFrameByTime(time);
    return pyNone();
  });
}

}  // namespace

PyMethodDef CPyActionObject::__methods__[] = {
    method<CallWith<ActionCall, &ActionObject::addActionNode, arg::Object<ActionNode>>>("addActionNode"),
    method<CallWith<ActionCall, &ActionObject::removeActionNode, arg::Object<ActionNode>>>("removeActionNode"),
    method<Call<ActionCall, &ActionObject::play>>("play"),
    method<Call<ActionCall, &ActionObject::pause>>("pause"),
    method<Call<ActionCall, &ActionObject::stop>>("stop"),
    method("updateToFrameByTime", updateToFrameByTime_Callable),
    kEndOfMethods,
};

// isPlaying can only be read; the other rows pair a getter with a setter, so assignments from a
// script reach the engine object.
PyGetSetDef CPyActionObject::__getsets__[] = {
    readOnly<BoolIsTrue<ActionCall, &ActionObject::isPlaying>>("isPlaying"),
    property<Text<ActionCall, &ActionObject::getName, &ActionObject::setName>>("Name"),
    property<Float<ActionCall, &ActionObject::getCurrentTime, &ActionObject::setCurrentTime>>("CurrentTime"),
    property<Float<ActionCall, &ActionObject::getUnitTime, &ActionObject::setUnitTime>>("UnitTime"),
    property<BoolIsTrue<ActionCall, &ActionObject::getLoop, &ActionObject::setLoop>>("Loop"),
    kEndOfProperties,
};

// A new action object without action nodes, kept while the Python object lives;
// a second call replaces it with a new one.
int CPyActionObject::__init__(PyObject* self, PyObject*, PyObject*) {
  auto* record = reinterpret_cast<CPyActionObject*>(self);
  ActionObject* action = ActionObject::create();
  // This reference belongs to m_pOwnAction and is given back by freeRecord or by the next __init__
  // call.
  action->retain();
  stage2d::SGObject* old = record->m_pOwnAction;
  record->m_pOwnAction = action;
  setEngineObject(self, action);
  // The old action is released last, after the field and the engine pointer have moved to the new
  // one, so neither refers to an object that this release may destroy.
  if (old) old->release();
  return 0;
}

void CPyActionObject::freeRecord(CPyActionObject* self) {
  stage2d::SGObject* own = self->m_pOwnAction;
  // The field is cleared before the release, so code run by that release finds no own action in
  // the record. A record whose field is null skips the release, and the inherited fields are freed
  // last.
  self->m_pOwnAction = nullptr;
  if (own) own->release();
  CPySGObjectRecord::freeFields(self);
}

}  // namespace binding
}  // namespace stage2d
