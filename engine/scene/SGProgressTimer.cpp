/*
 * Draws part of a sprite, as a radial sweep or a bar, in proportion to a percentage from 0 to 100.
 * Setters that affect the shape store clamped values and call updateProgress, which rebuilds the
 * vertex list from the sprite's quad. Shapes are worked out in a unit square with (0, 0) at the
 * bottom left, and vertexAt turns its points into positions and texture coordinates. Colour and
 * opacity live in the sprite while there is one and are copied into the vertices. Drawing only
 * submits the stored list, with the texture and blend function read from the sprite at that
 * moment.
 */
#include "engine/scene/SGProgressTimer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/renderer/SGGLProgram.h"
#include "engine/renderer/SGGLStateCache.h"
#include "engine/renderer/SGShaderCache.h"
#include "engine/renderer/SGTexture2D.h"
#include "engine/scene/SGSprite.h"

namespace stage2d {

namespace {

constexpr float kTwoPi = 6.28318530718f;

float clamp01(float v) { return std::min(1.0f, std::max(0.0f, v)); }

SGPoint lerp(const SGPoint& a, const SGPoint& b, float t) { return SGPoint(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t); }

// Angle of a direction, clockwise from straight up, in 0..2pi.
float clockwiseAngle(const SGPoint& d) {
  // The arguments are swapped from the usual atan2(y, x), which puts zero at straight up and makes
  // angles grow clockwise: (1, 0) gives pi/2, and (-1, 0) gives -pi/2, moved up to 3pi/2.
  float a = std::atan2(d.x, d.y);
  return a < 0 ? a + kTwoPi : a;
}

// Where a ray from inside the unit square leaves it.
SGPoint exitPoint(const SGPoint& from, const SGPoint& dir) {
  // The nearest edge along the ray wins. The 1e-6 limits skip an axis the ray hardly moves along,
  // which avoids dividing by zero. From (0.5, 0.5) towards (1, 0), t is 0.5 and the exit is (1,
  // 0.5).
  float t = 1e9f;
  if (dir.x > 1e-6f) t = std::min(t, (1 - from.x) / dir.x);
  if (dir.x < -1e-6f) t = std::min(t, -from.x / dir.x);
  if (dir.y > 1e-6f) t = std::min(t, (1 - from.y) / dir.y);
  if (dir.y < -1e-6f) t = std::min(t, -from.y / dir.y);
  return SGPoint(clamp01(from.x + dir.x * t), clamp01(from.y + dir.y * t));
}

}  // namespace

SGProgressTimer* SGProgressTimer::create(SGSprite* sprite) {
  auto* timer = new SGProgressTimer();
  if (!timer->initWithSprite(sprite)) {
    timer->release();
    return nullptr;
  }
  return autoreleased(timer);
}

// A null sprite is not refused. The fields are set before setSprite because that call may rebuild
// the vertices from them.
bool SGProgressTimer::initWithSprite(SGSprite* sprite) {
  if (!SGNodeRGBA::init()) return false;
  m_percentage = 0;
  m_vertexData.clear();
  setAnchorPoint(SGPoint(0.5f, 0.5f));
  m_type = kSGProgressTimerTypeRadial;
  m_reverseDirection = false;
  m_midpoint = SGPoint(0.5f, 0.5f);
  m_barChangeRate = SGPoint(1, 1);
  setSprite(sprite);
  setShaderProgram(SGShaderCache::getInstance()->programForKey(kSGShader_PositionTextureColor));
  return true;
}

SGProgressTimer::~SGProgressTimer() { SG_SAFE_RELEASE(m_sprite); }

// ------------------------------------------------------------------ settings

void SGProgressTimer::setPercentage(float percentage) {
  float p = std::min(100.0f, std::max(0.0f, percentage));
  // An unchanged percentage skips the rebuild, so it does not pick up a quad changed directly on
  // the sprite.
  if (p == m_percentage && !m_vertexData.empty()) return;
  m_percentage = p;
  updateProgress();
}

void SGProgressTimer::setType(SGProgressTimerType type) {
  if (type == m_type) return;
  m_type = type;
  updateProgress();
}

void SGProgressTimer::setReverseDirection(bool reverse) {
  if (reverse == m_reverseDirection) return;
  m_reverseDirection = reverse;
  updateProgress();
}

void SGProgressTimer::setMidpoint(const SGPoint& midpoint) {
  m_midpoint = SGPoint(clamp01(midpoint.x), clamp01(midpoint.y));
  updateProgress();
}

void SGProgressTimer::setBarChangeRate(const SGPoint& rate) {
  m_barChangeRate = SGPoint(clamp01(rate.x), clamp01(rate.y));
  updateProgress();
}

void SGProgressTimer::setSprite(SGSprite* sprite) {
  if (sprite == m_sprite) return;
  // Retained before the old sprite is released, in case the old one holds the only reference to
  // the new one.
  SG_SAFE_RETAIN(sprite);
  SG_SAFE_RELEASE(m_sprite);
  m_sprite = sprite;
  setContentSize(sprite ? sprite->getContentSize() : SGSizeZero);
  updateProgress();
}

void SGProgressTimer::setColor(const sgColor3B& color) {
  if (m_sprite) m_sprite->setColor(color);
  updateColor();
}

const sgColor3B& SGProgressTimer::getColor() const { return m_sprite ? m_sprite->getColor() : m_realColor; }

void SGProgressTimer::setOpacity(uint8_t opacity) {
  if (m_sprite) m_sprite->setOpacity(opacity);
  updateColor();
}

uint8_t SGProgressTimer::getOpacity() const { return m_sprite ? m_sprite->getOpacity() : m_realOpacity; }

// ------------------------------------------------------------------ geometry

// Corners of the sprite's quad, interpolated both ways, so a rotated or flipped
// frame maps the same as the sprite itself draws it.
sgV2F_C4B_T2F SGProgressTimer::vertexAt(const SGPoint& alpha) const {
  // alpha is a point in the unit square: x blends left to right along the bottom and top edges,
  // then y blends between those two results. The whole vertex takes the bottom-left corner's
  // colour.
  const sgV3F_C4B_T2F_Quad& q = m_sprite->getQuad();
  auto pos = [](const sgV3F_C4B_T2F& v) { return SGPoint(v.vertices.x, v.vertices.y); };
  auto tex = [](const sgV3F_C4B_T2F& v) { return SGPoint(v.texCoords.u, v.texCoords.v); };
  SGPoint p = lerp(lerp(pos(q.bl), pos(q.br), alpha.x), lerp(pos(q.tl), pos(q.tr), alpha.x), alpha.y);
  SGPoint t = lerp(lerp(tex(q.bl), tex(q.br), alpha.x), lerp(tex(q.tl), tex(q.tr), alpha.x), alpha.y);
  sgV2F_C4B_T2F v;
  v.vertices = {p.x, p.y};
  v.texCoords = {t.x, t.y};
  v.colors = q.bl.colors;
  return v;
}

// Recolours the existing vertices in place, since a new tint leaves the shape as it was.
void SGProgressTimer::updateColor() {
  if (!m_sprite) return;
  for (auto& v : m_vertexData) v.colors = m_sprite->getQuad().bl.colors;
}

void SGProgressTimer::updateProgress() {
  m_vertexData.clear();
  if (!m_sprite || m_percentage <= 0) return;
  if (m_type == kSGProgressTimerTypeRadial) updateRadial();
  else updateBar();
}

// A fan: the midpoint, twelve o'clock, every corner the sweep passes, and the
// point where the sweep leaves the sprite.
void SGProgressTimer::updateRadial() {
  float sweep = kTwoPi * m_percentage / 100.0f;
  float sign = m_reverseDirection ? -1.0f : 1.0f;
  auto angleOf = [&](const SGPoint& p) {
    SGPoint d = p - m_midpoint;
    // Reversing mirrors x, so the same clockwise arithmetic serves both directions; the exit ray
    // below is mirrored to match.
    return clockwiseAngle(SGPoint(sign * d.x, d.y));
  };
  std::vector<std::pair<float, SGPoint>> corners;
  for (SGPoint c : {SGPoint(1, 1), SGPoint(1, 0), SGPoint(0, 0), SGPoint(0, 1)}) {
    if (c == m_midpoint) continue;
    float a = angleOf(c);
    // Strict limits leave out a corner straight above the midpoint, already covered by the twelve
    // o'clock vertex, and one exactly at the sweep's end, which the exit point covers.
    if (a > 0 && a < sweep) corners.push_back({a, c});
  }
  // The fan needs its corners in sweep order, and the fixed list above runs the wrong way when
  // reversed.
  std::sort(corners.begin(), corners.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  // At 25 percent from the centre the sweep is pi/2: corner (1, 1) at pi/4 is passed, the exit is
  // (1, 0.5), and the fan is (0.5, 0.5), (0.5, 1), (1, 1), (1, 0.5).
  SGPoint hit = exitPoint(m_midpoint, SGPoint(sign * std::sin(sweep), std::cos(sweep)));

  m_vertexData.push_back(vertexAt(m_midpoint));
  m_vertexData.push_back(vertexAt(SGPoint(m_midpoint.x, 1)));
  for (const auto& c : corners) m_vertexData.push_back(vertexAt(c.second));
  m_vertexData.push_back(vertexAt(hit));
}

// A strip of four corners: the bar spans `percentage` of each changing axis
// around the midpoint, pushed back inside the sprite where it sticks out.
void SGProgressTimer::updateBar() {
  float alpha = m_percentage / 100.0f;
  SGPoint mid = m_midpoint;
  if (m_reverseDirection) {
    if (m_barChangeRate.x > 0) mid.x = 1 - mid.x;
    if (m_barChangeRate.y > 0) mid.y = 1 - mid.y;
  }
  // A change rate of 0 keeps an axis at full extent and 1 makes it follow the percentage. At 25
  // percent with rate (1, 0), half is (0.125, 0.5).
  SGPoint half((1 - m_barChangeRate.x + alpha * m_barChangeRate.x) * 0.5f,
               (1 - m_barChangeRate.y + alpha * m_barChangeRate.y) * 0.5f);
  SGPoint lo = mid - half, hi = mid + half;
  // Shifting both ends keeps the width. With the midpoint at x = 0 and half 0.125, the span
  // -0.125..0.125 becomes 0..0.25, so the bar grows from the left edge. The span is never wider
  // than 1, so it fits after the shift.
  if (lo.x < 0) { hi.x -= lo.x; lo.x = 0; }
  if (hi.x > 1) { lo.x -= hi.x - 1; hi.x = 1; }
  if (lo.y < 0) { hi.y -= lo.y; lo.y = 0; }
  if (hi.y > 1) { lo.y -= hi.y - 1; hi.y = 1; }
  m_vertexData.push_back(vertexAt(SGPoint(lo.x, hi.y)));
  m_vertexData.push_back(vertexAt(SGPoint(lo.x, lo.y)));
  m_vertexData.push_back(vertexAt(SGPoint(hi.x, hi.y)));
  m_vertexData.push_back(vertexAt(SGPoint(hi.x, lo.y)));
}

// ------------------------------------------------------------------ drawing

void SGProgressTimer::draw() {
  if (m_vertexData.empty() || !m_sprite || !m_sprite->getTexture() || !m_shaderProgram) return;
  m_shaderProgram->use();
  m_shaderProgram->setUniformsForBuiltins();
  sgBlendFunc blend = m_sprite->getBlendFunc();
  sgGLBlendFunc(blend.src, blend.dst);
  sgGLBindTexture2D(m_sprite->getTexture()->getName());
  sgGLEnableVertexAttribs(kSGVertexAttribFlag_PosColorTex);
  // With no buffer bound, GL reads the attribute pointers below as addresses in client memory
  // rather than buffer offsets.
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  const GLsizei stride = sizeof(sgV2F_C4B_T2F);
  const char* base = reinterpret_cast<const char*>(m_vertexData.data());
  glVertexAttribPointer(kSGVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, stride, base + offsetof(sgV2F_C4B_T2F, vertices));
  glVertexAttribPointer(kSGVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, stride, base + offsetof(sgV2F_C4B_T2F, texCoords));
  glVertexAttribPointer(kSGVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, base + offsetof(sgV2F_C4B_T2F, colors));
  // The mode must match the vertex order built for the type, which is why setType rebuilds the
  // list.
  GLenum mode = m_type == kSGProgressTimerTypeRadial ? GL_TRIANGLE_FAN : GL_TRIANGLE_STRIP;
  glDrawArrays(mode, 0, static_cast<GLsizei>(m_vertexData.size()));
  sgIncrementGLDraws(1);
}

}  // namespace stage2d
