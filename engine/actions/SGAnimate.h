// Plays a frame animation on a sprite: each frame of the animation is shown for
// its delay units times the delay per unit, the whole list `loops` times. With
// "restore original frame" the sprite gets back, when the action stops, the
// frame it showed when the action started. Targets that are not sprites are
// left alone.
#pragma once

#include <vector>

#include "engine/actions/SGActionInterval.h"

namespace stage2d {

class SGAnimation;
class SGSpriteFrame;

class SGAnimate : public SGActionInterval {
 public:
  static SGAnimate* create(SGAnimation* animation);
  bool initWithAnimation(SGAnimation* animation);   // null refused
  ~SGAnimate() override;

  SGAnimation* getAnimation() const { return m_animation; }
  void setAnimation(SGAnimation* animation);        // retained; the timing follows the new one

  SGAnimate* copy() const override;
  void startWithTarget(SGNode* target) override;
  void stop() override;
  void update(float t) override;
  SGAnimate* reverse() const override;              // the frames in reverse order

 protected:
  SGAnimate() = default;
  void computeSplitTimes();

  SGAnimation* m_animation = nullptr;
  std::vector<float> m_splitTimes;   // per frame: the progress within one loop at which it shows
  unsigned int m_nextFrame = 0;
  unsigned int m_executedLoops = 0;
  SGSpriteFrame* m_origFrame = nullptr;  // retained while restoring is on
};

}  // namespace stage2d
