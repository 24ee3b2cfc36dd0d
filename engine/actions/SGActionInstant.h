// Instant actions: no duration, the whole effect on the first step. An instant
// action is always done; inside a sequence or repeat it fires once per run of
// its stretch of time.
//
// The call-function actions call a selector on a target object (retained while
// the action lives) or a C++ function; the N forms pass the node the action
// runs on, ND also a pointer of data (not owned), O an object (retained).
#pragma once

#include <functional>

#include "engine/actions/SGAction.h"
#include "engine/base/SGSelectors.h"

namespace stage2d {

class SGActionInstant : public SGFiniteTimeAction {
 public:
  SGActionInstant* copy() const override = 0;
  bool isDone() const override { return true; }
  void step(float dt) override;                 // update(1)
  SGFiniteTimeAction* reverse() const override;  // a copy, unless the kind says otherwise

 protected:
  SGActionInstant() = default;
};

class SGShow : public SGActionInstant {
 public:
  static SGShow* create();
  SGShow* copy() const override;
  void update(float t) override;
  SGFiniteTimeAction* reverse() const override;  // a hide

 protected:
  SGShow() = default;
};

class SGHide : public SGActionInstant {
 public:
  static SGHide* create();
  SGHide* copy() const override;
  void update(float t) override;
  SGFiniteTimeAction* reverse() const override;  // a show

 protected:
  SGHide() = default;
};

class SGToggleVisibility : public SGActionInstant {
 public:
  static SGToggleVisibility* create();
  SGToggleVisibility* copy() const override;
  void update(float t) override;

 protected:
  SGToggleVisibility() = default;
};

// Removes the node from its parent, with clean-up (its actions and schedules stop) by default.
class SGRemoveSelf : public SGActionInstant {
 public:
  static SGRemoveSelf* create(bool isNeedCleanUp = true);
  bool init(bool isNeedCleanUp);
  SGRemoveSelf* copy() const override;
  void update(float t) override;

 protected:
  SGRemoveSelf() = default;
  bool m_isNeedCleanUp = true;
};

// Flip a sprite's image; other nodes are left alone.
class SGFlipX : public SGActionInstant {
 public:
  static SGFlipX* create(bool x);
  bool initWithFlipX(bool x);
  SGFlipX* copy() const override;
  void update(float t) override;
  SGFiniteTimeAction* reverse() const override;  // the opposite flip

 protected:
  SGFlipX() = default;
  bool m_flipX = false;
};

class SGFlipY : public SGActionInstant {
 public:
  static SGFlipY* create(bool y);
  bool initWithFlipY(bool y);
  SGFlipY* copy() const override;
  void update(float t) override;
  SGFiniteTimeAction* reverse() const override;

 protected:
  SGFlipY() = default;
  bool m_flipY = false;
};

class SGPlace : public SGActionInstant {
 public:
  static SGPlace* create(const SGPoint& position);
  bool initWithPosition(const SGPoint& position);
  SGPlace* copy() const override;
  void update(float t) override;

 protected:
  SGPlace() = default;
  SGPoint m_position;
};

class SGCallFunc : public SGActionInstant {
 public:
  static SGCallFunc* create(SGObject* target, SEL_CallFunc selector);  // null target or selector refused
  static SGCallFunc* create(const std::function<void()>& function);    // an empty function refused
  bool initWithTarget(SGObject* target);
  ~SGCallFunc() override;

  virtual void execute();                       // the call; subclasses (script callables) override it
  SGObject* getTargetCallback() const { return m_selectorTarget; }
  void setTargetCallback(SGObject* target);     // retained

  SGCallFunc* copy() const override;
  void update(float t) override;                // execute()

 protected:
  SGCallFunc() = default;
  SGObject* m_selectorTarget = nullptr;
  SEL_CallFunc m_callFunc = nullptr;
  std::function<void()> m_function;
};

class SGCallFuncN : public SGCallFunc {
 public:
  static SGCallFuncN* create(SGObject* target, SEL_CallFuncN selector);
  static SGCallFuncN* create(const std::function<void(SGNode*)>& function);
  SGCallFuncN* copy() const override;
  void execute() override;

 protected:
  SGCallFuncN() = default;
  SEL_CallFuncN m_callFuncN = nullptr;
  std::function<void(SGNode*)> m_functionN;
};

class SGCallFuncND : public SGCallFunc {
 public:
  static SGCallFuncND* create(SGObject* target, SEL_CallFuncND selector, void* data);
  SGCallFuncND* copy() const override;
  void execute() override;

 protected:
  SGCallFuncND() = default;
  SEL_CallFuncND m_callFuncND = nullptr;
  void* m_data = nullptr;
};

class SGCallFuncO : public SGCallFunc {
 public:
  static SGCallFuncO* create(SGObject* target, SEL_CallFuncO selector, SGObject* object);
  ~SGCallFuncO() override;
  SGObject* getObject() const { return m_object; }
  void setObject(SGObject* object);             // retained
  SGCallFuncO* copy() const override;
  void execute() override;

 protected:
  SGCallFuncO() = default;
  SEL_CallFuncO m_callFuncO = nullptr;
  SGObject* m_object = nullptr;
};

}  // namespace stage2d
