// A progress timer: shows part of a sprite, as a pie slice swept clockwise from
// twelve o'clock around a midpoint (radial) or as a bar growing from the
// midpoint along the axes the bar change rate selects (bar).
//
// The midpoint and the rates are in the sprite's normalised space: (0,0) is the
// bottom left, (1,1) the top right. Percentages are clamped to 0..100.
#pragma once

#include <vector>

#include "engine/base/SGTypes.h"
#include "engine/scene/SGNode.h"

namespace stage2d {

class SGSprite;

enum SGProgressTimerType : int {
  kSGProgressTimerTypeRadial = 0,
  kSGProgressTimerTypeBar = 1,
};

class SGProgressTimer : public SGNodeRGBA {
 public:
  static SGProgressTimer* create(SGSprite* sprite);
  bool initWithSprite(SGSprite* sprite);
  ~SGProgressTimer() override;

  // ---------------------------------------------------------------- progress
  float getPercentage() const { return m_percentage; }
  void setPercentage(float percentage);
  SGProgressTimerType getType() const { return m_type; }
  void setType(SGProgressTimerType type);
  bool isReverseDirection() const { return m_reverseDirection; }
  void setReverseDirection(bool reverse);      // radial: anticlockwise; bar: grows from the far side
  void setReverseProgress(bool reverse) { setReverseDirection(reverse); }
  SGPoint getMidpoint() const { return m_midpoint; }
  void setMidpoint(const SGPoint& midpoint);   // clamped to 0..1
  SGPoint getBarChangeRate() const { return m_barChangeRate; }
  void setBarChangeRate(const SGPoint& rate);  // clamped to 0..1; (1,0) a horizontal bar

  // ---------------------------------------------------------------- the sprite
  SGSprite* getSprite() const { return m_sprite; }
  void setSprite(SGSprite* sprite);            // retained; the timer takes its content size

  // ---------------------------------------------------------------- colour (that of the sprite)
  void setColor(const sgColor3B& color) override;
  const sgColor3B& getColor() const override;
  void setOpacity(uint8_t opacity) override;
  uint8_t getOpacity() const override;
  void setOpacityModifyRGB(bool) override {}
  bool isOpacityModifyRGB() const override { return false; }

  void draw() override;
  const std::vector<sgV2F_C4B_T2F>& getVertexData() const { return m_vertexData; }  // what draw() sends

 protected:
  SGProgressTimer() = default;

 private:
  void updateProgress();
  void updateRadial();
  void updateBar();
  void updateColor();
  sgV2F_C4B_T2F vertexAt(const SGPoint& alpha) const;   // position, colour, texture coordinate at a normalised point

  SGProgressTimerType m_type = kSGProgressTimerTypeRadial;
  float m_percentage = 0;
  SGSprite* m_sprite = nullptr;
  std::vector<sgV2F_C4B_T2F> m_vertexData;   // a triangle fan (radial) or a strip (bar)
  SGPoint m_midpoint{0.5f, 0.5f};
  SGPoint m_barChangeRate{1, 1};
  bool m_reverseDirection = false;
};

}  // namespace stage2d
