/*
 * Builds, combines, inverts and applies 2D affine maps in which x' = a*x + c*y + tx and y' = b*x +
 * d*y + ty. Transforms are plain values: a function returns its result and leaves its arguments
 * alone. Translate, Rotate and Scale put the new step before the given transform, so it acts in
 * that transform's local space, whereas Concat applies its arguments from left to right.
 */
#include "engine/base/SGAffineTransform.h"

#include <algorithm>
#include <cmath>

namespace stage2d {

const SGAffineTransform SGAffineTransformIdentity = {1, 0, 0, 1, 0, 0};

SGAffineTransform SGAffineTransformMake(float a, float b, float c, float d, float tx, float ty) {
  return SGAffineTransform{a, b, c, d, tx, ty};
}

SGAffineTransform SGAffineTransformMakeIdentity() { return SGAffineTransformIdentity; }

SGPoint SGPointApplyAffineTransform(const SGPoint& p, const SGAffineTransform& t) {
  return SGPoint(t.a * p.x + t.c * p.y + t.tx, t.b * p.x + t.d * p.y + t.ty);
}

// Leaves out tx and ty, since a size has no position. The result is signed: a quarter turn (a = d
// = 0, b = 1, c = -1) takes 4 x 2 to width -2, height 4.
SGSize SGSizeApplyAffineTransform(const SGSize& s, const SGAffineTransform& t) {
  return SGSize(t.a * s.width + t.c * s.height, t.b * s.width + t.d * s.height);
}

// Needs all four corners, because after a turn any of them can be the extreme one. The same
// quarter turn takes a 4 x 2 rectangle at the origin to origin (-2, 0), size 2 x 4.
SGRect SGRectApplyAffineTransform(const SGRect& rect, const SGAffineTransform& t) {
  const float left = rect.getMinX(), right = rect.getMaxX();
  const float bottom = rect.getMinY(), top = rect.getMaxY();
  const SGPoint corners[4] = {
      SGPointApplyAffineTransform(SGPoint(left, top), t), SGPointApplyAffineTransform(SGPoint(right, top), t),
      SGPointApplyAffineTransform(SGPoint(left, bottom), t),
      SGPointApplyAffineTransform(SGPoint(right, bottom), t)};
  float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
  for (const SGPoint& c : corners) {
    minX = std::min(minX, c.x);
    maxX = std::max(maxX, c.x);
    minY = std::min(minY, c.y);
    maxY = std::max(maxY, c.y);
  }
  return SGRect(minX, minY, maxX - minX, maxY - minY);
}

// The offset goes through the linear part first: under a scale of 2, translating by (3, 0) adds 6
// to tx.
SGAffineTransform SGAffineTransformTranslate(const SGAffineTransform& t, float tx, float ty) {
  return SGAffineTransformMake(t.a, t.b, t.c, t.d, t.tx + t.a * tx + t.c * ty, t.ty + t.b * tx + t.d * ty);
}

SGAffineTransform SGAffineTransformRotate(const SGAffineTransform& t, float radians) {
  const float s = std::sin(radians), c = std::cos(radians);
  return SGAffineTransformMake(t.a * c + t.c * s, t.b * c + t.d * s, t.c * c - t.a * s, t.d * c - t.b * s, t.tx,
                               t.ty);
}

SGAffineTransform SGAffineTransformScale(const SGAffineTransform& t, float sx, float sy) {
  return SGAffineTransformMake(t.a * sx, t.b * sx, t.c * sy, t.d * sy, t.tx, t.ty);
}

SGAffineTransform SGAffineTransformConcat(const SGAffineTransform& t1, const SGAffineTransform& t2) {
  return SGAffineTransformMake(t1.a * t2.a + t1.b * t2.c, t1.a * t2.b + t1.b * t2.d,
                               t1.c * t2.a + t1.d * t2.c, t1.c * t2.b + t1.d * t2.d,
                               t1.tx * t2.a + t1.ty * t2.c + t2.tx, t1.tx * t2.b + t1.ty * t2.d + t2.ty);
}

// Exact comparison with no tolerance, so results that differ only by rounding are unequal.
bool SGAffineTransformEqualToTransform(const SGAffineTransform& t1, const SGAffineTransform& t2) {
  return t1.a == t2.a && t1.b == t2.b && t1.c == t2.c && t1.d == t2.d && t1.tx == t2.tx && t1.ty == t2.ty;
}

SGAffineTransform SGAffineTransformInvert(const SGAffineTransform& t) {
  const float det = t.a * t.d - t.b * t.c;
  if (det == 0.0f || !std::isfinite(det)) return SGAffineTransformIdentity;  // a collapsed node (scale 0)
  const float k = 1.0f / det;
  // The last two terms undo the translation after the linear part is inverted. With a = d = 2 and
  // tx = 6, k is 0.25, giving a = 0.5 and tx = -3, so 10 maps to 26 and back to 10.
  return SGAffineTransformMake(k * t.d, -k * t.b, -k * t.c, k * t.a, k * (t.c * t.ty - t.d * t.tx),
                               k * (t.b * t.tx - t.a * t.ty));
}

void SGAffineToGL(const SGAffineTransform& t, float m[16]) {
  // | a c 0 tx |
  // | b d 0 ty |
  // | 0 0 1 0  |
  // | 0 0 0 1  |  stored column by column
  m[2] = m[3] = m[6] = m[7] = m[8] = m[9] = m[11] = m[14] = 0.0f;
  m[10] = m[15] = 1.0f;
  m[0] = t.a; m[4] = t.c; m[12] = t.tx;
  m[1] = t.b; m[5] = t.d; m[13] = t.ty;
}

// Reads just the six slots that SGAffineToGL fills from the transform; depth and perspective
// entries are dropped.
SGAffineTransform SGGLToAffine(const float m[16]) {
  return SGAffineTransformMake(m[0], m[1], m[4], m[5], m[12], m[13]);
}

}  // namespace stage2d
