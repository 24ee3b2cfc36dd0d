/*
 * Shows a sprite animation as an interval action. Initialisation takes the duration from the
 * animation and turns its delay units into split times, the fractions of one loop at which each
 * frame is due. Starting the action rewinds the frame and loop counters and may keep the sprite's
 * current frame, which stopping puts back. In between, each update maps overall progress to a loop
 * and a position inside it, then walks forward through the split times. Both copying and reversing
 * build a separate animation.
 */
#include "engine/actions/SGAnimate.h"

#include <algorithm>
#include <cmath>

#include "engine/base/SGArray.h"
#include "engine/platform/Log.h"
#include "engine/scene/SGAnimation.h"
#include "engine/scene/SGSprite.h"
#include "engine/scene/SGSpriteFrame.h"

namespace stage2d {

SGAnimate* SGAnimate::create(SGAnimation* animation) {
  auto* a = new SGAnimate();
  return detail::finishCreate(a, a->initWithAnimation(animation));
}

SGAnimate::~SGAnimate() {
  SG_SAFE_RELEASE(m_animation);
  SG_SAFE_RELEASE(m_origFrame);
}

// Contract: a null animation is refused (false, logged). An empty animation, or
// one with no delay units, is a wait of its duration that shows nothing.
bool SGAnimate::initWithAnimation(SGAnimation* animation) {
  if (!animation) {
    log::print("actions", "SGAnimate needs an animation");
    return false;
  }
  initWithDuration(animation->getDuration() * animation->getLoops());
  // Passing the animation already held skips the retain and release, but the timing below is still
  // recomputed, so changes made to its frames are picked up.
  if (animation != m_animation) {
    animation->retain();
    SG_SAFE_RELEASE(m_animation);
    m_animation = animation;
  }
  m_nextFrame = 0;
  m_executedLoops = 0;
  computeSplitTimes();
  return true;
}

// A null leaves the current animation in place.
void SGAnimate::setAnimation(SGAnimation* animation) {
  if (animation) initWithAnimation(animation);
}

void SGAnimate::computeSplitTimes() {
  m_splitTimes.clear();
  SGArray* frames = m_animation->getFrames();
  const float total = m_animation->getTotalDelayUnits();
  float accumulated = 0;
  if (!frames) return;
  for (SGObject* o : *frames) {
    // A frame is due once the units before it have passed: delays of 1, 2 and 1 give 0, 0.25 and
    // 0.75. Every array entry gets a slot, even one of another type, so that indexes match the
    // frame array.
    m_splitTimes.push_back(total > 0 ? accumulated / total : 0.0f);
    if (auto* frame = dynamic_cast<SGAnimationFrame*>(o)) accumulated += frame->getDelayUnits();
  }
}

SGAnimate* SGAnimate::copy() const {
  auto* animation = static_cast<SGAnimation*>(m_animation->copy());
  auto* a = new SGAnimate();
  const bool ok = animation && a->initWithAnimation(animation);
  // The new action holds its own reference by now, so the one from copying is dropped.
  SG_SAFE_RELEASE(animation);
  return detail::finishCopy(a, ok);
}

void SGAnimate::startWithTarget(SGNode* target) {
  SGActionInterval::startWithTarget(target);
  SG_SAFE_RELEASE_NULL(m_origFrame);
  auto* sprite = dynamic_cast<SGSprite*>(target);
  if (sprite && m_animation->getRestoreOriginalFrame()) {
    m_origFrame = sprite->displayFrame();
    SG_SAFE_RETAIN(m_origFrame);
  }
  m_nextFrame = 0;
  m_executedLoops = 0;
}

void SGAnimate::stop() {
  auto* sprite = dynamic_cast<SGSprite*>(m_target);
  // The flag is checked again here, so switching it off during the run cancels the restore.
  if (sprite && m_origFrame && m_animation->getRestoreOriginalFrame()) sprite->setDisplayFrame(m_origFrame);
  SG_SAFE_RELEASE_NULL(m_origFrame);
  SGActionInterval::stop();
}

// Progress within the current loop picks the last frame whose split time has
// come; a new loop starts again from the first frame. Only the frame that ends
// up shown is set, however many were passed in one step.
void SGAnimate::update(float t) {
  auto* sprite = dynamic_cast<SGSprite*>(m_target);
  SGArray* frames = m_animation->getFrames();
  if (!sprite || !frames) return;
  if (t < 1.0f) {
    // With 2 loops, a progress of 0.6 becomes 1.2: loop 1, position 0.2. A progress of 1 skips
    // this, as wrapping would turn it into 0 and the last frame would be missed.
    t *= static_cast<float>(m_animation->getLoops());
    const auto loop = static_cast<unsigned int>(t);
    if (loop > m_executedLoops) {
      m_nextFrame = 0;
      m_executedLoops = loop;
    }
    t = std::fmod(t, 1.0f);
  }
  // The frame array may have changed length since the split times were computed, so the shorter
  // one sets the limit.
  const unsigned int count = std::min<unsigned int>(frames->count(), static_cast<unsigned int>(m_splitTimes.size()));
  SGAnimationFrame* shown = nullptr;
  for (unsigned int i = m_nextFrame; i < count && m_splitTimes[i] <= t; ++i) {
    shown = dynamic_cast<SGAnimationFrame*>(frames->objectAtIndex(i));
    m_nextFrame = i + 1;
  }
  if (shown && shown->getSpriteFrame()) sprite->setDisplayFrame(shown->getSpriteFrame());
}

SGAnimate* SGAnimate::reverse() const {
  SGArray* reversed = SGArray::create();
  if (SGArray* frames = m_animation->getFrames()) {
    for (unsigned int i = frames->count(); i > 0; --i) {
      SGObject* frame = frames->objectAtIndex(i - 1)->copy();
      if (!frame) continue;
      reversed->addObject(frame);
      frame->release();
    }
  }
  // Each copied frame keeps its own delay units, so the split times are worked out afresh: delays
  // 1 and 3 become 3 and 1, moving the second frame from 0.25 to 0.75.
  SGAnimation* animation = SGAnimation::create(reversed, m_animation->getDelayPerUnit(), m_animation->getLoops());
  if (!animation) return nullptr;
  animation->setRestoreOriginalFrame(m_animation->getRestoreOriginalFrame());
  return create(animation);
}

}  // namespace stage2d
