/*
 * Changes a node's visibility, opacity or colour as a function of the progress t. Actions that
 * depend on the node's earlier look record it in startWithTarget(), and every update computes the
 * value afresh from t, so rounding does not build up from frame to frame. Fades and tints keep
 * their effect in apply(), which both update() and the manager's quick step use, so the two paths
 * give the same result. Blinking goes through update() alone and puts the visibility back in
 * stop().
 */
#include "engine/actions/SGActionAppearance.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/SGNode.h"

namespace stage2d {
namespace {

// Gives null both for a null node and for one without opacity and colour, so one test in each
// caller covers both cases and the action then changes nothing.
SGRGBAProtocol* rgba(SGNode* node) { return dynamic_cast<SGRGBAProtocol*>(node); }

// t stays in [0, 1], so the blend of two bytes stays a byte.
uint8_t lerpByte(uint8_t from, uint8_t to, float t) {
  // The bytes are promoted to int, so the difference may be negative: from 200 to 100 at t = 0.25
  // gives 175. Rounding to nearest turns 127.5 into 128.
  return static_cast<uint8_t>(std::lround(from + (to - from) * t));
}

uint8_t clampedChannel(float value) {
  // Clamped before the conversion, since a byte would wrap: 300 would become 44 instead of 255.
  return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 255.0f)));
}

}  // namespace

// ---------------------------------------------------------------- SGBlink

SGBlink* SGBlink::create(float duration, unsigned int blinks) {
  auto* a = new SGBlink();
  return detail::finishCreate(a, a->initWithDuration(duration, blinks));
}

bool SGBlink::initWithDuration(float duration, unsigned int blinks) {
  SGActionInterval::initWithDuration(duration);
  m_times = blinks;
  return true;
}

SGBlink* SGBlink::copy() const {
  auto* a = new SGBlink();
  a->initWithDuration(m_duration, m_times);
  return a;
}

void SGBlink::startWithTarget(SGNode* target) {
  SGActionInterval::startWithTarget(target);
  // Recorded at each start, so stop() restores what the node had then, even if it was hidden.
  if (target) m_originalState = target->isVisible();
}

void SGBlink::stop() {
  // Must come before the base stop(), which forgets the target.
  if (m_target) m_target->setVisible(m_originalState);
  SGActionInterval::stop();
}

// Each blink is a slice of the time: hidden in its first half, shown in its second.
void SGBlink::update(float t) {
  // Zero blinks would make the slice infinite, and the comparison below would then keep the node
  // hidden.
  if (!m_target || isDone() || m_times == 0) return;
  const float slice = 1.0f / m_times;
  // With 2 blinks a slice is 0.5: at t = 0.6 the remainder 0.1 is not above 0.25, so the node is
  // hidden; at t = 0.8 the remainder 0.3 shows it.
  m_target->setVisible(std::fmod(t, slice) > slice / 2);
}

SGBlink* SGBlink::reverse() const { return create(m_duration, m_times); }

// ---------------------------------------------------------------- fades

SGFadeIn* SGFadeIn::create(float duration) {
  auto* a = new SGFadeIn();
  return detail::finishCreate(a, a->initWithDuration(duration));
}

SGFadeIn* SGFadeIn::copy() const {
  auto* a = new SGFadeIn();
  a->initWithDuration(m_duration);
  return a;
}

inline void SGFadeIn::apply(float t) {
  // Starts from 0 whatever opacity the node had, so a visible node turns transparent at t = 0; at
  // t = 0.2 the opacity is 51.
  if (auto* node = rgba(m_target)) node->setOpacity(lerpByte(0, 255, t));
}

void SGFadeIn::update(float t) { apply(t); }

// Binds apply() at compile time, so the manager can step the action in one call without going
// through update().
SGAction::QuickStep SGFadeIn::quickStep() const { return quickStepOf<SGFadeIn, &SGFadeIn::apply>(this); }

SGActionInterval* SGFadeIn::reverse() const { return SGFadeOut::create(m_duration); }

SGFadeOut* SGFadeOut::create(float duration) {
  auto* a = new SGFadeOut();
  return detail::finishCreate(a, a->initWithDuration(duration));
}

SGFadeOut* SGFadeOut::copy() const {
  auto* a = new SGFadeOut();
  a->initWithDuration(m_duration);
  return a;
}

inline void SGFadeOut::apply(float t) {
  // Starts from 255 even if the node was already partly transparent.
  if (auto* node = rgba(m_target)) node->setOpacity(lerpByte(255, 0, t));
}

void SGFadeOut::update(float t) { apply(t); }

SGAction::QuickStep SGFadeOut::quickStep() const { return quickStepOf<SGFadeOut, &SGFadeOut::apply>(this); }

SGActionInterval* SGFadeOut::reverse() const { return SGFadeIn::create(m_duration); }

SGFadeTo* SGFadeTo::create(float duration, uint8_t opacity) {
  auto* a = new SGFadeTo();
  return detail::finishCreate(a, a->initWithDuration(duration, opacity));
}

bool SGFadeTo::initWithDuration(float duration, uint8_t opacity) {
  SGActionInterval::initWithDuration(duration);
  m_toOpacity = opacity;
  return true;
}

SGFadeTo* SGFadeTo::copy() const {
  auto* a = new SGFadeTo();
  // The starting opacity is not copied; the copy reads its own when it is started.
  a->initWithDuration(m_duration, m_toOpacity);
  return a;
}

void SGFadeTo::startWithTarget(SGNode* target) {
  SGActionInterval::startWithTarget(target);
  // Read at each start, so a second run begins from the opacity the node has by then.
  if (auto* node = rgba(target)) m_fromOpacity = node->getOpacity();
}

inline void SGFadeTo::apply(float t) {
  if (auto* node = rgba(m_target)) node->setOpacity(lerpByte(m_fromOpacity, m_toOpacity, t));
}

void SGFadeTo::update(float t) { apply(t); }

SGAction::QuickStep SGFadeTo::quickStep() const { return quickStepOf<SGFadeTo, &SGFadeTo::apply>(this); }

// ---------------------------------------------------------------- tints

SGTintTo* SGTintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue) {
  auto* a = new SGTintTo();
  return detail::finishCreate(a, a->initWithDuration(duration, red, green, blue));
}

bool SGTintTo::initWithDuration(float duration, uint8_t red, uint8_t green, uint8_t blue) {
  SGActionInterval::initWithDuration(duration);
  m_to = sgc3(red, green, blue);
  return true;
}

SGTintTo* SGTintTo::copy() const {
  auto* a = new SGTintTo();
  a->initWithDuration(m_duration, m_to.r, m_to.g, m_to.b);
  return a;
}

void SGTintTo::startWithTarget(SGNode* target) {
  SGActionInterval::startWithTarget(target);
  // The blend runs from the colour found here, and each channel moves to its goal independently.
  if (auto* node = rgba(target)) m_from = node->getColor();
}

inline void SGTintTo::apply(float t) {
  if (auto* node = rgba(m_target)) {
    node->setColor(sgc3(lerpByte(m_from.r, m_to.r, t), lerpByte(m_from.g, m_to.g, t), lerpByte(m_from.b, m_to.b, t)));
  }
}

void SGTintTo::update(float t) { apply(t); }

SGAction::QuickStep SGTintTo::quickStep() const { return quickStepOf<SGTintTo, &SGTintTo::apply>(this); }

SGTintBy* SGTintBy::create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue) {
  auto* a = new SGTintBy();
  return detail::finishCreate(a, a->initWithDuration(duration, deltaRed, deltaGreen, deltaBlue));
}

bool SGTintBy::initWithDuration(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue) {
  SGActionInterval::initWithDuration(duration);
  m_deltaR = deltaRed;
  m_deltaG = deltaGreen;
  m_deltaB = deltaBlue;
  return true;
}

SGTintBy* SGTintBy::copy() const {
  auto* a = new SGTintBy();
  a->initWithDuration(m_duration, m_deltaR, m_deltaG, m_deltaB);
  return a;
}

void SGTintBy::startWithTarget(SGNode* target) {
  SGActionInterval::startWithTarget(target);
  if (auto* node = rgba(target)) {
    // All deltas are added to this starting colour, not to the current one, so repeated updates do
    // not add up.
    const sgColor3B c = node->getColor();
    m_fromR = c.r;
    m_fromG = c.g;
    m_fromB = c.b;
  }
}

inline void SGTintBy::apply(float t) {
  if (auto* node = rgba(m_target)) {
    // The sum may leave the byte range: red 200 with a delta of 100 is 250 at t = 0.5, and at t =
    // 1 the 300 is held at 255.
    node->setColor(sgc3(clampedChannel(m_fromR + m_deltaR * t), clampedChannel(m_fromG + m_deltaG * t),
                        clampedChannel(m_fromB + m_deltaB * t)));
  }
}

void SGTintBy::update(float t) { apply(t); }

SGAction::QuickStep SGTintBy::quickStep() const { return quickStepOf<SGTintBy, &SGTintBy::apply>(this); }

SGTintBy* SGTintBy::reverse() const {
  // Negating an int16_t yields an int, hence the casts. The reversed action starts from the colour
  // it finds: after red went from 200 to a clamped 255, a delta of -100 ends at 155, not at 200.
  return create(m_duration, static_cast<int16_t>(-m_deltaR), static_cast<int16_t>(-m_deltaG),
                static_cast<int16_t>(-m_deltaB));
}

}  // namespace stage2d
