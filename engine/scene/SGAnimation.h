// Frame animations: a list of sprite frames, each shown for a number of delay
// units, a delay per unit in seconds, a loop count, and whether the sprite gets
// its original frame back at the end. The animate action plays them.
#pragma once

#include "engine/base/SGArray.h"
#include "engine/base/SGDictionary.h"
#include "engine/base/SGObject.h"
#include "engine/base/SGTypes.h"

namespace stage2d {

class SGSpriteFrame;
class SGTexture2D;

class SGAnimationFrame : public SGObject {
 public:
  static SGAnimationFrame* create(SGSpriteFrame* frame, float delayUnits, SGDictionary* userInfo = nullptr);
  bool initWithSpriteFrame(SGSpriteFrame* frame, float delayUnits, SGDictionary* userInfo);
  ~SGAnimationFrame() override;

  SGSpriteFrame* getSpriteFrame() const { return m_spriteFrame; }
  void setSpriteFrame(SGSpriteFrame* frame);             // retained
  float getDelayUnits() const { return m_delayUnits; }
  void setDelayUnits(float units) { m_delayUnits = units; }
  SGDictionary* getUserInfo() const { return m_userInfo; }  // sent with the frame's notification, or null
  void setUserInfo(SGDictionary* info);                  // retained

  SGObject* copy() const override;                       // copies of the frame and the user info

 protected:
  SGAnimationFrame() = default;

 private:
  SGSpriteFrame* m_spriteFrame = nullptr;
  float m_delayUnits = 0;
  SGDictionary* m_userInfo = nullptr;
};

class SGAnimation : public SGObject {
 public:
  static SGAnimation* create();
  static SGAnimation* createWithSpriteFrames(SGArray* spriteFrames, float delayPerUnit = 0);  // one unit each
  static SGAnimation* create(SGArray* animationFrames, float delayPerUnit, unsigned int loops = 1);
  bool init() { return initWithSpriteFrames(nullptr, 0); }
  bool initWithSpriteFrames(SGArray* spriteFrames, float delayPerUnit);
  bool initWithAnimationFrames(SGArray* animationFrames, float delayPerUnit, unsigned int loops);
  ~SGAnimation() override;

  // ---------------------------------------------------------------- frames
  void addSpriteFrame(SGSpriteFrame* frame);                           // one delay unit
  void addSpriteFrameWithFileName(const char* file);                   // the whole image; skipped if unloadable
  void addSpriteFrameWithTexture(SGTexture2D* texture, const SGRect& rect);
  SGArray* getFrames() const { return m_frames; }                      // SGAnimationFrame objects
  void setFrames(SGArray* frames);                                     // retained; units recounted

  // ---------------------------------------------------------------- timing
  float getTotalDelayUnits() const { return m_totalDelayUnits; }
  float getDelayPerUnit() const { return m_delayPerUnit; }
  void setDelayPerUnit(float seconds) { m_delayPerUnit = seconds; }
  float getDuration() const { return m_totalDelayUnits * m_delayPerUnit; }   // one loop
  unsigned int getLoops() const { return m_loops; }
  void setLoops(unsigned int loops) { m_loops = loops; }
  bool getRestoreOriginalFrame() const { return m_restoreOriginalFrame; }
  void setRestoreOriginalFrame(bool restore) { m_restoreOriginalFrame = restore; }

  SGObject* copy() const override;                                     // shares the frame objects

 protected:
  SGAnimation() = default;

 private:
  void recount();

  float m_totalDelayUnits = 0, m_delayPerUnit = 0;
  SGArray* m_frames = nullptr;
  bool m_restoreOriginalFrame = false;
  unsigned int m_loops = 1;
};

}  // namespace stage2d
