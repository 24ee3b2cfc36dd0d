// Every action of the engine, for code that uses many kinds.
#pragma once

#include "engine/actions/SGAction.h"
#include "engine/actions/SGActionAppearance.h"
#include "engine/actions/SGAnimate.h"
#include "engine/actions/SGActionEase.h"
#include "engine/actions/SGActionInstant.h"
#include "engine/actions/SGActionInterval.h"
#include "engine/actions/SGActionManager.h"
#include "engine/actions/SGActionProgressTimer.h"
#include "engine/actions/SGActionTransform.h"
#include "engine/actions/SGTweenFunctions.h"
