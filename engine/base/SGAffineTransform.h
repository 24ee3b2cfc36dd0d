// 2D affine transforms: | a c tx |
//                       | b d ty |   applied to column vectors (x, y, 1).
#pragma once

#include "engine/base/SGTypes.h"

namespace stage2d {

struct SGAffineTransform {
  float a, b, c, d;
  float tx, ty;
};

SGAffineTransform SGAffineTransformMake(float a, float b, float c, float d, float tx, float ty);
SGAffineTransform SGAffineTransformMakeIdentity();
SGPoint SGPointApplyAffineTransform(const SGPoint& point, const SGAffineTransform& t);
SGSize SGSizeApplyAffineTransform(const SGSize& size, const SGAffineTransform& t);
SGRect SGRectApplyAffineTransform(const SGRect& rect, const SGAffineTransform& t);  // bounding box of the four corners
SGAffineTransform SGAffineTransformTranslate(const SGAffineTransform& t, float tx, float ty);
SGAffineTransform SGAffineTransformRotate(const SGAffineTransform& t, float radians);
SGAffineTransform SGAffineTransformScale(const SGAffineTransform& t, float sx, float sy);
SGAffineTransform SGAffineTransformConcat(const SGAffineTransform& t1, const SGAffineTransform& t2); // t1 first, then t2
bool SGAffineTransformEqualToTransform(const SGAffineTransform& t1, const SGAffineTransform& t2);
SGAffineTransform SGAffineTransformInvert(const SGAffineTransform& t);  // a singular transform gives identity

void SGAffineToGL(const SGAffineTransform& t, float m[16]);  // column-major 4x4 for GL
SGAffineTransform SGGLToAffine(const float m[16]);

extern const SGAffineTransform SGAffineTransformIdentity;

}  // namespace stage2d
