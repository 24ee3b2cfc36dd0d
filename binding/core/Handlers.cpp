/*
 * Turns engine callbacks into calls of Python callables and manages the references this needs.
 * Named schedules sit in a table per node object, and the scheduler reaches the script method by
 * name; call-function actions share one delegate and carry their callable in a counted record;
 * one-shot and slider callbacks use the callable held by the delegate itself. Python is called
 * only while the interpreter is initialised, and errors from those calls are reported and cleared
 * on the spot. Tables remaining after finalisation go through freeHandlerTables.
 */
#include "binding/core/Handlers.h"

#include <unordered_set>

#include "binding/core/PySGObject.h"
#include "engine/scene/SGDirector.h"
#include "engine/scene/SGNode.h"
#include "binding/core/ErrorReport.h"
#include "import/objects/sg/python_object_sg_callfunc.h"

namespace stage2d {
namespace binding {

// ---------------------------------------------------------------- ScheduleHandler
ScheduleHandler* ScheduleHandler::create(PyObject* target, const char* name) {
  auto* handler = new ScheduleHandler;
  handler->m_target = target;
  handler->m_name = name ? name : "";
  handler->autorelease();
  return handler;
}

void ScheduleHandler::onTouchEvent(float dt) {
  if (!m_target || m_name.empty() || !Py_IsInitialized()) return;
  // The method is looked up by name on each tick, so rebinding it on the target changes what the
  // next tick runs.
  PyObject* result = PyObject_CallMethod(m_target, const_cast<char*>(m_name.c_str()), const_cast<char*>("f"), dt);
  Py_XDECREF(result);
  if (PyErr_Occurred()) PrintPythonError();
}

// ---------------------------------------------------------------- IHandler
IHandler::IHandler() : m_scheduler(SGDirector::getInstance()->getScheduler()) { m_scheduler->retain(); }

IHandler::~IHandler() {
  // clear() still uses the scheduler, so its reference goes last.
  clear();
  m_scheduler->release();
}

void IHandler::add(PyObject* target, const char* name, float interval, unsigned int repeat, float delay) {
  // Without this, the assignment below would overwrite an entry of the same name, leaving the old
  // handler scheduled and its reference lost.
  remove(name);
  ScheduleHandler* handler = ScheduleHandler::create(target, name);
  handler->retain();
  m_handlers[name] = handler;
  m_scheduler->scheduleSelector(schedule_selector(ScheduleHandler::onTouchEvent), handler, interval, repeat, delay,
                                false);
}

void IHandler::remove(const char* name) {
  auto it = m_handlers.find(name);
  if (it == m_handlers.end()) return;
  ScheduleHandler* handler = it->second;
  // Once out of the map, the handler is kept valid for the unschedule call by the reference
  // released last.
  m_handlers.erase(it);
  m_scheduler->unscheduleSelector(schedule_selector(ScheduleHandler::onTouchEvent), handler);
  handler->release();
}

void IHandler::clear() {
  std::map<std::string, ScheduleHandler*> handlers;
  // Swapped into a local so that m_handlers is already empty while the handlers are unscheduled
  // and released.
  handlers.swap(m_handlers);
  for (auto& entry : handlers) {
    m_scheduler->unscheduleSelector(schedule_selector(ScheduleHandler::onTouchEvent), entry.second);
    entry.second->release();
  }
}

namespace {

// The node records that hold a table (never destroyed: node objects die up to
// the interpreter's end, at process exit).
std::unordered_set<CPyNodeRecord*>& tableHolders() {
  static auto* holders = new std::unordered_set<CPyNodeRecord*>;
  return *holders;
}

void deleteTable(CPyNodeRecord* record) {
  IHandler* table = record->m_pHandler;
  record->m_pHandler = nullptr;
  tableHolders().erase(record);
  delete table;  // unschedules every named schedule first
}

}  // namespace

void CPyNodeRecord::freeFields(CPyNodeRecord* self) {
  if (self->m_pHandler) deleteTable(self);
}

IHandler* handlerTable(PyObject* nodeObject) {
  auto* record = reinterpret_cast<CPyNodeRecord*>(nodeObject);
  // The record enters the holders set together with its new table and leaves it in deleteTable,
  // which keeps the set in step with m_pHandler.
  if (!record->m_pHandler) {
    record->m_pHandler = new IHandler;
    tableHolders().insert(record);
  }
  return record->m_pHandler;
}

// deleteTable erases the record it is given, so the loop takes the first entry afresh each time
// instead of advancing an iterator.
void freeHandlerTables() {
  if (Py_IsInitialized()) return;  // the records are still in use
  while (!tableHolders().empty()) deleteTable(*tableHolders().begin());
}

// ---------------------------------------------------------------- CallFuncDelegate
CallFuncDelegate* CallFuncDelegate::create(PyObject* callable) {
  auto* delegate = new CallFuncDelegate;
  delegate->m_callable = callable;
  return delegate;
}

CallFuncDelegate* CallFuncDelegate::share() {
  static CallFuncDelegate* shared = new CallFuncDelegate;  // lives as long as the process
  return shared;
}

CallFuncDelegate::~CallFuncDelegate() {
  if (Py_IsInitialized()) Py_CLEAR(m_callable);
}

PyObject* callbackObject(SGObject* object) {
  // A null object fails the cast too and takes the SGObject path below. There the type is released
  // after use; the wrapper's type is not.
  if (auto* wrapper = dynamic_cast<IWrapper*>(object)) return create_object(wrapper->GetPythonType(), object);
  PyTypeObject* type = __CPyClassBase::GetType<CPySGObject>();
  PyObject* result = create_object(type, object);
  Py_DECREF(type);
  return result;
}

void __PY_CALLFUNC_CB_INFO::release() {
  // With the maker, one action and one copy the count is 3: two releases leave 2 and then 1, and
  // the third frees the record.
  if (--holders) return;
  if (Py_IsInitialized()) {  // at process end the interpreter may be gone first
    Py_XDECREF(callable);
    Py_XDECREF(param);
  }
  delete this;
}

void CallFuncDelegate::On_SEL_CallFuncND(SGNode* node, void* data) {
  auto* info = static_cast<__PY_CALLFUNC_CB_INFO*>(data);
  if (!info || !info->callable || !Py_IsInitialized()) return;
  info->retain();  // the callable may re-initialise its own action while it runs
  PyObject* nodeObject = callbackObject(node);
  PyObject* result = nullptr;
  // hasParam, not the value of param, picks the form of the call, so a parameter of None still
  // reaches the callable.
  if (info->passNode && info->hasParam) {
    result = PyObject_CallFunctionObjArgs(info->callable, nodeObject, info->param, nullptr);
  } else if (info->passNode) {
    result = PyObject_CallFunctionObjArgs(info->callable, nodeObject, nullptr);
  } else if (info->hasParam) {
    result = PyObject_CallFunctionObjArgs(info->callable, info->param, nullptr);
  } else {
    result = PyObject_CallFunctionObjArgs(info->callable, nullptr);
  }
  Py_XDECREF(result);
  Py_XDECREF(nodeObject);
  info->release();
  ReportPythonError();
}

// The closing release() gives up the reference from create() even when nothing could be called. It
// may destroy the delegate, so no member may be used after it.
void CallFuncDelegate::On_SEL_CallFuncO(SGObject* object) {
  if (m_callable && Py_IsInitialized()) {
    PyObject* argument = callbackObject(object);
    PyObject* result = PyObject_CallFunctionObjArgs(m_callable, argument, nullptr);
    Py_XDECREF(result);
    Py_XDECREF(argument);
    ReportPythonError();
    Py_CLEAR(m_callable);
  }
  release();  // the delegate's own reference; the engine may still hold one
}

void CallFuncDelegate::On_SEL_SliderPercentChangedFunc(SGObject* sender, int event) {
  // Unlike the one-shot case, the callable is kept for further events and goes with the delegate.
  if (!m_callable || !Py_IsInitialized()) return;
  PyObject* senderObject = callbackObject(sender);
  PyObject* result = PyObject_CallFunction(m_callable, const_cast<char*>("Oi"), senderObject, event);
  Py_XDECREF(result);
  Py_XDECREF(senderObject);
  ReportPythonError();
}

// ---------------------------------------------------------------- wrappers
namespace {

const SEL_CallFuncND kCallFuncSelector = callfuncND_selector(CallFuncDelegate::On_SEL_CallFuncND);

// A copy of a script's call-function action: the same callback record, held.
class CallFuncNDCopy : public SGCallFuncND {
 public:
  explicit CallFuncNDCopy(__PY_CALLFUNC_CB_INFO* info) {
    // The shared delegate holds no callable; the record in m_data says what to call, so one target
    // serves every such action.
    initWithTarget(CallFuncDelegate::share());
    m_callFuncND = kCallFuncSelector;
    if (info) info->retain();
    m_data = info;
  }
  SGCallFuncND* copy() const override { return new CallFuncNDCopy(static_cast<__PY_CALLFUNC_CB_INFO*>(m_data)); }
  ~CallFuncNDCopy() override {
    if (m_data) static_cast<__PY_CALLFUNC_CB_INFO*>(m_data)->release();
  }
};

}  // namespace

void __SGCallFuncNDWrapper::initCallback(__PY_CALLFUNC_CB_INFO* info) {
  initWithTarget(CallFuncDelegate::share());
  m_callFuncND = kCallFuncSelector;
  // Retain comes before release in case the same record is passed again: a count of 1 goes to 2
  // and back to 1, where the other order would reach 0 and free it.
  if (info) info->retain();
  if (m_data) static_cast<__PY_CALLFUNC_CB_INFO*>(m_data)->release();
  m_data = info;
}

__SGCallFuncNDWrapper::~__SGCallFuncNDWrapper() {
  if (m_data) static_cast<__PY_CALLFUNC_CB_INFO*>(m_data)->release();
}

// The copy has no link to a Python object, only its own count on the record, so it can outlive
// this action.
SGCallFuncND* __SGCallFuncNDWrapper::copy() const {
  return new CallFuncNDCopy(static_cast<__PY_CALLFUNC_CB_INFO*>(m_data));
}

void __SGCallFuncNDWrapper::update(float t) {
  SGCallFuncND::update(t);
  TWrapper::update(t);
}

void __SGTimerWrapper::sel_callback(float elapsed) {
  if (!m_pyObject || !Py_IsInitialized()) return;
  // Read from the linked object at each tick, so a callable replaced there takes effect on the
  // next one.
  PyObject* callable = reinterpret_cast<CPyTimerRecord*>(m_pyObject)->m_pCallable;
  if (!callable) return;
  PyObject* result = PyObject_CallFunction(callable, const_cast<char*>("f"), elapsed);
  Py_XDECREF(result);
  if (PyErr_Occurred()) PrintPythonError();
}

}  // namespace binding
}  // namespace stage2d
