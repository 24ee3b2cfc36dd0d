// Interval actions on how a node looks: blinking (visibility), opacity and colour.
// Fades and tints act on nodes with the RGBA protocol and leave other nodes alone.
//
// Each kind keeps the plain initWithDuration(duration) reachable beside its own.
#pragma once

#include "engine/actions/SGActionInterval.h"

namespace stage2d {

// Hides and shows the node `blinks` times; its visibility at start comes back at the end.
class SGBlink : public SGActionInterval {
 public:
  static SGBlink* create(float duration, unsigned int blinks);
  using SGActionInterval::initWithDuration;
  bool initWithDuration(float duration, unsigned int blinks);

  SGBlink* copy() const override;
  void startWithTarget(SGNode* target) override;
  void stop() override;
  void update(float t) override;
  SGBlink* reverse() const override;

 protected:
  SGBlink() = default;
  unsigned int m_times = 0;
  bool m_originalState = true;
};

// Opacity 0 to 255.
class SGFadeIn : public SGActionInterval {
 public:
  static SGFadeIn* create(float duration);
  SGFadeIn* copy() const override;
  void update(float t) override;
  SGActionInterval* reverse() const override;  // a fade-out

 protected:
  SGFadeIn() = default;
  QuickStep quickStep() const override;
  inline void apply(float t);  // update(t): defined beside it and compiled into the quick step
};

// Opacity 255 to 0.
class SGFadeOut : public SGActionInterval {
 public:
  static SGFadeOut* create(float duration);
  SGFadeOut* copy() const override;
  void update(float t) override;
  SGActionInterval* reverse() const override;  // a fade-in

 protected:
  SGFadeOut() = default;
  QuickStep quickStep() const override;
  inline void apply(float t);  // update(t): defined beside it and compiled into the quick step
};

// From the opacity at start to the given one.
class SGFadeTo : public SGActionInterval {
 public:
  static SGFadeTo* create(float duration, uint8_t opacity);
  using SGActionInterval::initWithDuration;
  bool initWithDuration(float duration, uint8_t opacity);

  SGFadeTo* copy() const override;
  void startWithTarget(SGNode* target) override;
  void update(float t) override;

 protected:
  SGFadeTo() = default;
  QuickStep quickStep() const override;
  inline void apply(float t);  // update(t): defined beside it and compiled into the quick step
  uint8_t m_toOpacity = 0, m_fromOpacity = 0;
};

// From the colour at start to the given one.
class SGTintTo : public SGActionInterval {
 public:
  static SGTintTo* create(float duration, uint8_t red, uint8_t green, uint8_t blue);
  using SGActionInterval::initWithDuration;
  bool initWithDuration(float duration, uint8_t red, uint8_t green, uint8_t blue);

  SGTintTo* copy() const override;
  void startWithTarget(SGNode* target) override;
  void update(float t) override;

 protected:
  SGTintTo() = default;
  QuickStep quickStep() const override;
  inline void apply(float t);  // update(t): defined beside it and compiled into the quick step
  sgColor3B m_to, m_from;
};

// Adds signed deltas to the colour at start; each channel stays within 0..255.
class SGTintBy : public SGActionInterval {
 public:
  static SGTintBy* create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue);
  using SGActionInterval::initWithDuration;
  bool initWithDuration(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue);

  SGTintBy* copy() const override;
  void startWithTarget(SGNode* target) override;
  void update(float t) override;
  SGTintBy* reverse() const override;

  int16_t getDeltaR() const { return m_deltaR; }
  int16_t getDeltaG() const { return m_deltaG; }
  int16_t getDeltaB() const { return m_deltaB; }

 protected:
  SGTintBy() = default;
  QuickStep quickStep() const override;
  inline void apply(float t);  // update(t): defined beside it and compiled into the quick step
  int16_t m_deltaR = 0, m_deltaG = 0, m_deltaB = 0;
  int16_t m_fromR = 0, m_fromG = 0, m_fromB = 0;
};

}  // namespace stage2d
