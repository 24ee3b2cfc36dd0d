/*
 * Keeps three matrix stacks in one function-local object and applies each matrix call to the top
 * of the stack that sgGLMatrixMode() selected last. The sgMat4 builders produce column-major
 * matrices, and translate, rotate and scale are thin wrappers that multiply such a matrix onto the
 * current top. Changes to the projection top are reported to the GL state cache through a dirty
 * flag; the other stacks raise none. No stack ever gets empty, so the code reads the top without
 * checking.
 */
#include "engine/renderer/SGMatrixStack.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/renderer/SGGLStateCache.h"

namespace stage2d {
namespace {

constexpr float kPi = 3.14159265358979323846f;

// current points into this same object, so a copy of Stacks would go on changing the original's
// stacks.
struct Stacks {
  std::vector<sgMat4> modelView{sgMat4::identity()};
  std::vector<sgMat4> projection{sgMat4::identity()};
  std::vector<sgMat4> texture{sgMat4::identity()};
  std::vector<sgMat4>* current = &modelView;
};

Stacks& stacks() {
  static Stacks s;
  return s;
}

// Returns null for a value outside the enum, so callers must test the result.
std::vector<sgMat4>* stackFor(sgMatrixMode mode) {
  Stacks& s = stacks();
  switch (mode) {
    case SG_GL_MODELVIEW: return &s.modelView;
    case SG_GL_PROJECTION: return &s.projection;
    case SG_GL_TEXTURE: return &s.texture;
  }
  return nullptr;
}

// Call this after changing a top in place or popping; only the projection stack has a flag to
// raise.
void touched() {
  if (stacks().current == &stacks().projection) sgSetProjectionMatrixDirty();
}

}  // namespace

sgMat4 sgMat4::identity() {
  sgMat4 r;
  std::memset(r.m, 0, sizeof(r.m));
  // Element (row, column) is at m[column * 4 + row], so these four are the diagonal and 12 to 14
  // the translation.
  r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.0f;
  return r;
}

sgMat4 sgMat4::translation(float x, float y, float z) {
  sgMat4 r = identity();
  r.m[12] = x;
  r.m[13] = y;
  r.m[14] = z;
  return r;
}

sgMat4 sgMat4::scaling(float x, float y, float z) {
  sgMat4 r = identity();
  r.m[0] = x;
  r.m[5] = y;
  r.m[10] = z;
  return r;
}

sgMat4 sgMat4::rotationZ(float radians) { return rotationAxis(radians, 0, 0, 1); }

sgMat4 sgMat4::rotationAxis(float radians, float x, float y, float z) {
  const float len = std::sqrt(x * x + y * y + z * z);
  // The formula below needs a unit axis. A zero axis has no direction and gives no rotation
  // instead of a division by zero.
  if (len == 0.0f) return identity();
  x /= len; y /= len; z /= len;
  const float c = std::cos(radians), s = std::sin(radians), t = 1.0f - c;
  sgMat4 r = identity();
  r.m[0] = t * x * x + c;     r.m[4] = t * x * y - s * z; r.m[8] = t * x * z + s * y;
  r.m[1] = t * x * y + s * z; r.m[5] = t * y * y + c;     r.m[9] = t * y * z - s * x;
  r.m[2] = t * x * z - s * y; r.m[6] = t * y * z + s * x; r.m[10] = t * z * z + c;
  return r;
}

// Maps the box to -1..1 on each axis: with left 0 and right 800, m[0] is 0.0025 and m[12] is -1,
// so x = 800 lands on 1. Opposite bounds must differ, or this divides by zero.
sgMat4 sgMat4::orthographic(float left, float right, float bottom, float top, float nearZ, float farZ) {
  sgMat4 r = identity();
  r.m[0] = 2.0f / (right - left);
  r.m[5] = 2.0f / (top - bottom);
  r.m[10] = -2.0f / (farZ - nearZ);
  r.m[12] = -(right + left) / (right - left);
  r.m[13] = -(top + bottom) / (top - bottom);
  r.m[14] = -(farZ + nearZ) / (farZ - nearZ);
  return r;
}

sgMat4 sgMat4::perspective(float fovYDegrees, float aspect, float nearZ, float farZ) {
  // Dividing by 360 rather than 180 also halves the angle: 90 degrees becomes 45, whose tangent is
  // 1, so f is 1.
  const float f = 1.0f / std::tan(fovYDegrees * kPi / 360.0f);
  sgMat4 r;
  std::memset(r.m, 0, sizeof(r.m));
  r.m[0] = f / aspect;
  r.m[5] = f;
  r.m[10] = (farZ + nearZ) / (nearZ - farZ);
  // Puts w = -z, so the later divide shrinks distant points. With near 1 and far 3, z = -1 gives
  // depth -1 and z = -3 gives depth 1.
  r.m[11] = -1.0f;
  r.m[14] = 2.0f * farZ * nearZ / (nearZ - farZ);
  return r;
}

// Eye and centre must differ, and up must be neither zero nor parallel to the view direction;
// otherwise a length below is 0.
sgMat4 sgMat4::lookAt(float ex, float ey, float ez, float cx, float cy, float cz, float ux, float uy, float uz) {
  float fx = cx - ex, fy = cy - ey, fz = cz - ez;
  float fl = std::sqrt(fx * fx + fy * fy + fz * fz);
  fx /= fl; fy /= fl; fz /= fl;
  float ul = std::sqrt(ux * ux + uy * uy + uz * uz);
  ux /= ul; uy /= ul; uz /= ul;
  float sx = fy * uz - fz * uy, sy = fz * ux - fx * uz, sz = fx * uy - fy * ux;
  float sl = std::sqrt(sx * sx + sy * sy + sz * sz);
  sx /= sl; sy /= sl; sz /= sl;
  const float vx = sy * fz - sz * fy, vy = sz * fx - sx * fz, vz = sx * fy - sy * fx;
  sgMat4 r = identity();
  r.m[0] = sx; r.m[4] = sy; r.m[8] = sz;
  r.m[1] = vx; r.m[5] = vy; r.m[9] = vz;
  r.m[2] = -fx; r.m[6] = -fy; r.m[10] = -fz;
  // The eye is moved to the origin first, then the axes are turned.
  return r * translation(-ex, -ey, -ez);
}

sgMat4 sgMat4::operator*(const sgMat4& o) const {
  // A separate result lets callers write top = top * m without overwriting inputs still in use.
  sgMat4 r;
  for (int col = 0; col < 4; ++col) {
    for (int row = 0; row < 4; ++row) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += m[k * 4 + row] * o.m[col * 4 + k];
      r.m[col * 4 + row] = sum;
    }
  }
  return r;
}

// Compares bits, so 0.0 and -0.0 count as different.
bool sgMat4::operator==(const sgMat4& o) const { return std::memcmp(m, o.m, sizeof(m)) == 0; }

void sgMat4::transformPoint(float* x, float* y, float* z) const {
  const float px = *x, py = *y, pz = *z;
  float w = m[3] * px + m[7] * py + m[11] * pz + m[15];
  if (w == 0.0f) w = 1.0f;
  *x = (m[0] * px + m[4] * py + m[8] * pz + m[12]) / w;
  *y = (m[1] * px + m[5] * py + m[9] * pz + m[13]) / w;
  *z = (m[2] * px + m[6] * py + m[10] * pz + m[14]) / w;
}

void sgGLMatrixMode(sgMatrixMode mode) {
  std::vector<sgMat4>* stack = stackFor(mode);
  if (!stack) {
    SGLog("sgGLMatrixMode: unknown mode 0x%x", static_cast<unsigned>(mode));
    return;
  }
  stacks().current = stack;
}

void sgGLPushMatrix() {
  auto* stack = stacks().current;
  // The new top equals the old one, so no dirty flag is needed.
  sgMat4 top = stack->back();
  stack->push_back(top);
}

void sgGLPopMatrix() {
  auto* stack = stacks().current;
  if (stack->size() <= 1) {
    SGLog("sgGLPopMatrix: more pops than pushes; the last matrix stays");
    return;
  }
  stack->pop_back();
  touched();
}

void sgGLLoadIdentity() {
  stacks().current->back() = sgMat4::identity();
  touched();
}

void sgGLLoadMatrix(const sgMat4& m) {
  stacks().current->back() = m;
  touched();
}

void sgGLMultMatrix(const sgMat4& m) {
  sgMat4& top = stacks().current->back();
  // The newest matrix acts on vertices first: after a translate and then a rotate, points are
  // rotated and then moved.
  top = top * m;
  touched();
}

void sgGLTranslatef(float x, float y, float z) { sgGLMultMatrix(sgMat4::translation(x, y, z)); }
void sgGLRotatef(float degrees, float x, float y, float z) { sgGLMultMatrix(sgMat4::rotationAxis(degrees * kPi / 180.0f, x, y, z)); }
void sgGLScalef(float x, float y, float z) { sgGLMultMatrix(sgMat4::scaling(x, y, z)); }

void sgGLGetMatrix(sgMatrixMode mode, sgMat4* out) {
  std::vector<sgMat4>* stack = stackFor(mode);
  // For an unknown mode, out keeps its old contents.
  if (stack && out) *out = stack->back();
}

sgMat4 sgGLGetMVPMatrix() { return stacks().projection.back() * stacks().modelView.back(); }

int sgGLStackDepth(sgMatrixMode mode) {
  std::vector<sgMat4>* stack = stackFor(mode);
  // Counts the base matrix, so a fresh stack reports 1; 0 means an unknown mode.
  return stack ? static_cast<int>(stack->size()) : 0;
}

void sgGLFreeAllMatrixStacks() {
  Stacks& s = stacks();
  s.modelView.assign(1, sgMat4::identity());
  s.projection.assign(1, sgMat4::identity());
  s.texture.assign(1, sgMat4::identity());
  s.current = &s.modelView;
  // Raised directly, because touched() would do nothing now that model-view is current.
  sgSetProjectionMatrixDirty();
}

}  // namespace stage2d
