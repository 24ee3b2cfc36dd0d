// The engine-side carriers of script callables: named schedules (ScheduleHandler
// in a node object's IHandler table), call-function actions and one-shot or
// event callbacks (CallFuncDelegate), and the timers scripts drive themselves.
#pragma once

#include <Python.h>

#include <map>
#include <string>

#include "engine/actions/SGActionInstant.h"
#include "engine/base/SGObject.h"
#include "engine/scene/SGScheduler.h"
#include "binding/core/WrapperImpl.h"

namespace stage2d {
class SGNode;

namespace binding {

struct CPyCallFunc;
struct CPyTimer;

// One named schedule: calls `target.name(dt)` on each tick. The target is not
// owned: the handler lives only as long as the target's table.
class ScheduleHandler : public SGObject {
 public:
  static ScheduleHandler* create(PyObject* target, const char* name);  // autoreleased
  void onTouchEvent(float dt);                                         // the scheduler's callback
  const std::string& name() const { return m_name; }

 private:
  std::string m_name;
  PyObject* m_target = nullptr;
};

// A node object's named-handler table, bound to the director's scheduler of the
// time it was made.
class IHandler {
 public:
  IHandler();
  ~IHandler();                                                         // clear()
  // Replaces the handler under `name` and schedules the new one (repeating for ever).
  void add(PyObject* target, const char* name, float interval, unsigned int repeat, float delay);
  void remove(const char* name);                                       // unknown names do nothing
  void clear();                                                        // unschedules every handler
  bool has(const char* name) const { return m_handlers.count(name) != 0; }
  size_t size() const { return m_handlers.size(); }

 private:
  std::map<std::string, ScheduleHandler*> m_handlers;                  // retained
  SGScheduler* m_scheduler;                                            // retained
};

// The named-handler table of a node object, made on its first named schedule
// with the director's scheduler of that time.
IHandler* handlerTable(PyObject* nodeObject);
// After the interpreter is finalised: deletes the tables of the node objects it
// never freed.
void freeHandlerTables();

// The callback record of one SGCallFunc. Every action that calls it (the
// script's action and each copy) holds one count on it, so the record lives as
// long as the last of them.
struct __PY_CALLFUNC_CB_INFO {
  PyObject* callable = nullptr;   // one reference
  PyObject* param = nullptr;      // one reference, or none
  unsigned char passNode = 0;
  unsigned char hasParam = 0;
  unsigned int holders = 1;       // the maker's count

  void retain() { ++holders; }
  void release();                 // frees the record (and its references) at zero
};

class CallFuncDelegate : public SGObject {
 public:
  static CallFuncDelegate* create(PyObject* callable);  // takes over the reference; not autoreleased
  static CallFuncDelegate* share();                     // carries no callable: the target of SGCallFunc actions

  void On_SEL_CallFuncND(SGNode* node, void* info);     // an SGCallFunc ran
  void On_SEL_CallFuncO(SGObject* object);              // one-shot completion: call, then let go
  void On_SEL_SliderPercentChangedFunc(SGObject* sender, int event);  // a slider's event

  ~CallFuncDelegate() override;

 private:
  PyObject* m_callable = nullptr;
};

// A Python object for `object` as callbacks hand it over: a new object of the
// wrapper's Python type for a script-made one, else a new SGObject (holding
// nothing when `object` is none).
PyObject* callbackObject(SGObject* object);

class __SGCallFuncNDWrapper : public TWrapper<__SGCallFuncNDWrapper, SGCallFuncND, CPyCallFunc> {
 public:
  bool init() {
    m_pyObject = nullptr;
    return true;
  }
  // Calls `info` (held, or none: the action calls nothing) from now on, through
  // the shared delegate; the record held before is let go.
  void initCallback(__PY_CALLFUNC_CB_INFO* info);
  void update(float t) override;                        // the call, then the timed update
  // A copy calls the same callable: it holds the callback record for as long as
  // the copy lives.
  SGCallFuncND* copy() const override;
  ~__SGCallFuncNDWrapper() override;
};

class __SGTimerWrapper : public TWrapper<__SGTimerWrapper, SGTimer, CPyTimer> {
 public:
  bool init() {
    m_pyObject = nullptr;
    return true;
  }
  void update(float dt) override { SGTimer::update(dt); }  // the engine timer's own update
  void sel_callback(float elapsed);                       // calls the linked SGTimer's callable
};

}  // namespace binding
}  // namespace stage2d
