/*
 * Builds and edits frame animations out of reference-counted objects. Both array initializers fill
 * a new array and do not keep the caller's, while setFrames retains the array it is given. The
 * single-image adders end in addSpriteFrame, which wraps the sprite frame in an animation frame of
 * one unit. The total of delay units is a stored sum that recount rebuilds from the list, and the
 * duration of a loop follows from it.
 */
#include "engine/scene/SGAnimation.h"

#include "engine/platform/Log.h"
#include "engine/renderer/SGTexture2D.h"
#include "engine/renderer/SGTextureCache.h"
#include "engine/scene/SGSpriteFrame.h"

namespace stage2d {

// ------------------------------------------------------------------ SGAnimationFrame

SGAnimationFrame* SGAnimationFrame::create(SGSpriteFrame* frame, float delayUnits, SGDictionary* userInfo) {
  auto* f = new SGAnimationFrame();
  f->initWithSpriteFrame(frame, delayUnits, userInfo);
  return autoreleased(f);
}

bool SGAnimationFrame::initWithSpriteFrame(SGSpriteFrame* frame, float delayUnits, SGDictionary* userInfo) {
  setSpriteFrame(frame);
  setUserInfo(userInfo);
  m_delayUnits = delayUnits;
  return true;
}

SGAnimationFrame::~SGAnimationFrame() {
  SG_SAFE_RELEASE(m_spriteFrame);
  SG_SAFE_RELEASE(m_userInfo);
}

void SGAnimationFrame::setSpriteFrame(SGSpriteFrame* frame) {
  // Retaining comes first so that setting the frame already held cannot drop its last reference
  // before it is stored again.
  SG_SAFE_RETAIN(frame);
  SG_SAFE_RELEASE(m_spriteFrame);
  m_spriteFrame = frame;
}

void SGAnimationFrame::setUserInfo(SGDictionary* info) {
  SG_SAFE_RETAIN(info);
  SG_SAFE_RELEASE(m_userInfo);
  m_userInfo = info;
}

SGObject* SGAnimationFrame::copy() const {
  auto* f = new SGAnimationFrame();
  auto* frame = m_spriteFrame ? static_cast<SGSpriteFrame*>(m_spriteFrame->copy()) : nullptr;
  auto* info = m_userInfo ? static_cast<SGDictionary*>(m_userInfo->copy()) : nullptr;
  f->initWithSpriteFrame(frame, m_delayUnits, info);
  // initWithSpriteFrame has retained both copies, so the references this method got from copy()
  // are given up here. Without this each copied frame would leak them.
  SG_SAFE_RELEASE(frame);
  SG_SAFE_RELEASE(info);
  return f;
}

// ------------------------------------------------------------------ SGAnimation

SGAnimation* SGAnimation::create() {
  auto* a = new SGAnimation();
  a->init();
  return autoreleased(a);
}

SGAnimation* SGAnimation::createWithSpriteFrames(SGArray* spriteFrames, float delayPerUnit) {
  auto* a = new SGAnimation();
  a->initWithSpriteFrames(spriteFrames, delayPerUnit);
  return autoreleased(a);
}

SGAnimation* SGAnimation::create(SGArray* animationFrames, float delayPerUnit, unsigned int loops) {
  auto* a = new SGAnimation();
  a->initWithAnimationFrames(animationFrames, delayPerUnit, loops);
  return autoreleased(a);
}

SGAnimation::~SGAnimation() { SG_SAFE_RELEASE(m_frames); }

// Objects in the array that are not sprite frames are skipped.
bool SGAnimation::initWithSpriteFrames(SGArray* spriteFrames, float delayPerUnit) {
  setFrames(SGArray::create());
  m_delayPerUnit = delayPerUnit;
  m_loops = 1;
  if (spriteFrames) {
    for (SGObject* o : *spriteFrames) {
      if (auto* frame = dynamic_cast<SGSpriteFrame*>(o)) m_frames->addObject(SGAnimationFrame::create(frame, 1));
    }
  }
  // The frames went straight into m_frames, so the sum is still the 0 that setFrames found in the
  // empty array. Three sprite frames give 3 units, and at 0.1 seconds per unit a loop of 0.3
  // seconds.
  recount();
  return true;
}

// Objects in the array that are not animation frames are skipped.
bool SGAnimation::initWithAnimationFrames(SGArray* animationFrames, float delayPerUnit, unsigned int loops) {
  setFrames(SGArray::create());
  m_delayPerUnit = delayPerUnit;
  m_loops = loops;
  if (animationFrames) {
    for (SGObject* o : *animationFrames) {
      // The list takes the frame objects themselves, not copies, so they stay shared with the
      // caller's array.
      if (dynamic_cast<SGAnimationFrame*>(o)) m_frames->addObject(o);
    }
  }
  recount();
  return true;
}

void SGAnimation::setFrames(SGArray* frames) {
  SG_SAFE_RETAIN(frames);
  SG_SAFE_RELEASE(m_frames);
  m_frames = frames;
  recount();
}

// Adds up the units of the animation frames in the list: 1, 2 and 1 make 4. Units changed later
// through setDelayUnits do not reach the sum until this runs again, for example through setFrames.
void SGAnimation::recount() {
  m_totalDelayUnits = 0;
  if (!m_frames) return;
  for (SGObject* o : *m_frames) {
    if (auto* f = dynamic_cast<SGAnimationFrame*>(o)) m_totalDelayUnits += f->getDelayUnits();
  }
}

void SGAnimation::addSpriteFrame(SGSpriteFrame* frame) {
  if (!frame) return;
  if (!m_frames) setFrames(SGArray::create());
  m_frames->addObject(SGAnimationFrame::create(frame, 1));
  // Keeps the sum in step without another pass over the list.
  m_totalDelayUnits += 1;
}

void SGAnimation::addSpriteFrameWithFileName(const char* file) {
  SGTexture2D* texture = SGTextureCache::getInstance()->addImage(file);
  if (!texture) {
    SGLog("SGAnimation: cannot load frame %s", file ? file : "(null)");
    return;
  }
  SGSize size = texture->getContentSize();
  addSpriteFrame(SGSpriteFrame::createWithTexture(texture, SGRect(0, 0, size.width, size.height)));
}

void SGAnimation::addSpriteFrameWithTexture(SGTexture2D* texture, const SGRect& rect) {
  addSpriteFrame(SGSpriteFrame::createWithTexture(texture, rect));
}

// Gives the copy its own list over the same frame objects: a frame added to one animation stays
// out of the other, but changed delay units are seen by both. The result is not autoreleased, so
// the caller owns it.
SGObject* SGAnimation::copy() const {
  auto* a = new SGAnimation();
  a->initWithAnimationFrames(m_frames, m_delayPerUnit, m_loops);
  a->m_restoreOriginalFrame = m_restoreOriginalFrame;
  return a;
}

}  // namespace stage2d
