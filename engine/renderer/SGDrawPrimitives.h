// Immediate drawing of plain shapes in the current model-view space, with one
// uniform colour (straight alpha). For overlays and debugging, not for scenes
// with many shapes: every call is one draw call.
#pragma once

#include "engine/base/SGTypes.h"

namespace stage2d {

void sgDrawSolidRect(const SGPoint& origin, const SGPoint& destination, const sgColor4F& color);
void sgDrawSolidPoly(const SGPoint* vertices, unsigned int count, const sgColor4F& color);  // convex, count >= 3
void sgDrawTriangles(const sgVertex2F* vertices, unsigned int count, const sgColor4F& color);  // count/3 triangles
void sgDrawLine(const SGPoint& from, const SGPoint& to, const sgColor4F& color);

}  // namespace stage2d
