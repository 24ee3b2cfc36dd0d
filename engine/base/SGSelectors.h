// Callbacks the engine keeps: a target object plus a member function of it.
// Any SGObject subclass's member with the right signature can be turned into a
// selector with the macros below (a static_cast to the SGObject member type).
#pragma once

#include "engine/base/SGObject.h"

namespace stage2d {

class SGNode;

typedef void (SGObject::*SEL_SCHEDULE)(float);
typedef void (SGObject::*SEL_CallFunc)();
typedef void (SGObject::*SEL_CallFuncN)(SGNode*);
typedef void (SGObject::*SEL_CallFuncND)(SGNode*, void*);
typedef void (SGObject::*SEL_CallFuncO)(SGObject*);

#define schedule_selector(_SELECTOR) static_cast<stage2d::SEL_SCHEDULE>(&_SELECTOR)
#define callfunc_selector(_SELECTOR) static_cast<stage2d::SEL_CallFunc>(&_SELECTOR)
#define callfuncN_selector(_SELECTOR) static_cast<stage2d::SEL_CallFuncN>(&_SELECTOR)
#define callfuncND_selector(_SELECTOR) static_cast<stage2d::SEL_CallFuncND>(&_SELECTOR)
#define callfuncO_selector(_SELECTOR) static_cast<stage2d::SEL_CallFuncO>(&_SELECTOR)

}  // namespace stage2d
