// Layers: nodes that receive input (touches, back/menu keys, acceleration) and,
// for the colour variants, draw a coloured rectangle.
//
// A touch-enabled layer registers with the director's touch dispatcher when it
// enters the stage (or when touch is enabled while it is running) and leaves it
// on exit: all-at-once mode as a standard delegate with priority 0, one-by-one
// mode as a targeted delegate with the layer's touch priority, swallowing the
// touches it claims. The same goes for the keypad and accelerometer.
#pragma once

#include "engine/input/SGAccelerometer.h"
#include "engine/input/SGKeypadDispatcher.h"
#include "engine/input/SGTouchDelegate.h"
#include "engine/scene/SGNode.h"

namespace stage2d {

class SGSet;

enum sgTouchesMode : int { kSGTouchesAllAtOnce = 0, kSGTouchesOneByOne = 1 };

class SGLayer : public SGNode, public SGTouchDelegate, public SGAccelerometerDelegate, public SGKeypadDelegate {
 public:
  static SGLayer* create();
  bool init() override;                  // content size = window size, anchor centre, ignores the anchor
  ~SGLayer() override;

  // ---------------------------------------------------------------- touches
  virtual void registerWithTouchDispatcher();   // by the touch mode (enter and setTouchEnabled call it)
  virtual bool isTouchEnabled() const { return m_touchEnabled; }
  virtual void setTouchEnabled(bool enabled);
  virtual void setTouchMode(int mode);          // re-registers when registered
  virtual int getTouchMode() const { return m_touchMode; }
  virtual void setTouchPriority(int priority);  // re-registers when registered
  virtual int getTouchPriority() const { return m_touchPriority; }

  bool sgTouchBegan(SGTouch* touch, SGEvent* event) override;  // claims (true) by default
  void sgTouchMoved(SGTouch* touch, SGEvent* event) override {}
  void sgTouchEnded(SGTouch* touch, SGEvent* event) override {}
  void sgTouchCancelled(SGTouch* touch, SGEvent* event) override {}
  void sgTouchesBegan(SGSet* touches, SGEvent* event) override {}
  void sgTouchesMoved(SGSet* touches, SGEvent* event) override {}
  void sgTouchesEnded(SGSet* touches, SGEvent* event) override {}
  void sgTouchesCancelled(SGSet* touches, SGEvent* event) override {}

  // ---------------------------------------------------------------- accelerometer
  virtual bool isAccelerometerEnabled() const { return m_accelerometerEnabled; }
  virtual void setAccelerometerEnabled(bool enabled);
  virtual void setAccelerometerInterval(double interval);
  void didAccelerate(SGAcceleration* acceleration) override {}

  // ---------------------------------------------------------------- keypad
  virtual bool isKeypadEnabled() const { return m_keypadEnabled; }
  virtual void setKeypadEnabled(bool enabled);
  void keyBackClicked() override {}
  void keyMenuClicked() override {}

  // ---------------------------------------------------------------- stage
  void onEnter() override;
  void onExit() override;
  void onEnterTransitionDidFinish() override;

 protected:
  SGLayer() = default;
  void unregisterTouches();

  bool m_touchEnabled = false, m_accelerometerEnabled = false, m_keypadEnabled = false;
  bool m_touchRegistered = false;
  int m_touchMode = kSGTouchesAllAtOnce;
  int m_touchPriority = 0;
};

// A layer with colour and opacity; cascading to its children is off until enabled.
class SGLayerRGBA : public SGRGBANodeOf<SGLayer> {
 public:
  static SGLayerRGBA* create();

 protected:
  SGLayerRGBA() = default;
};

// A layer that fills its content rectangle with one colour (straight alpha blending).
class SGLayerColor : public SGLayerRGBA, public SGBlendProtocol {
 public:
  static SGLayerColor* create();                                    // transparent black, window size
  static SGLayerColor* create(const sgColor4B& color);              // window size
  static SGLayerColor* create(const sgColor4B& color, float width, float height);
  bool init() override;
  virtual bool initWithColor(const sgColor4B& color);
  virtual bool initWithColor(const sgColor4B& color, float width, float height);

  void changeWidth(float width);
  void changeHeight(float height);
  void changeWidthAndHeight(float width, float height);

  void setContentSize(const SGSize& size) override;
  void setColor(const sgColor3B& color) override;
  void setOpacity(uint8_t opacity) override;
  void updateDisplayedColor(const sgColor3B& parentColor) override;
  void updateDisplayedOpacity(uint8_t parentOpacity) override;
  void setBlendFunc(sgBlendFunc blendFunc) override { m_blendFunc = blendFunc; }
  sgBlendFunc getBlendFunc() const override { return m_blendFunc; }
  void draw() override;

  const sgVertex2F* getSquareVertices() const { return m_squareVertices; }  // bl, br, tl, tr
  const sgColor4F* getSquareColors() const { return m_squareColors; }

 protected:
  SGLayerColor() = default;
  virtual void updateColor();

  sgVertex2F m_squareVertices[4];
  sgColor4F m_squareColors[4];
  sgBlendFunc m_blendFunc = sgBlendFuncStraight();
};

// A colour layer whose colour runs from a start colour to an end colour along a
// vector (default (0, -1): start at the top, end at the bottom). With compressed
// interpolation (the default) a diagonal vector still reaches both colours at
// the corners.
class SGLayerGradient : public SGLayerColor {
 public:
  static SGLayerGradient* create();
  static SGLayerGradient* create(const sgColor4B& start, const sgColor4B& end);
  static SGLayerGradient* create(const sgColor4B& start, const sgColor4B& end, const SGPoint& vector);
  bool init() override;                       // opaque black to opaque black
  virtual bool initWithColor(const sgColor4B& start, const sgColor4B& end);
  virtual bool initWithColor(const sgColor4B& start, const sgColor4B& end, const SGPoint& vector);
  using SGLayerColor::initWithColor;

  void setStartColor(const sgColor3B& color);
  const sgColor3B& getStartColor() const { return m_realColor; }
  void setEndColor(const sgColor3B& color);
  const sgColor3B& getEndColor() const { return m_endColor; }
  void setStartOpacity(uint8_t opacity);
  uint8_t getStartOpacity() const { return m_startOpacity; }
  void setEndOpacity(uint8_t opacity);
  uint8_t getEndOpacity() const { return m_endOpacity; }
  void setVector(const SGPoint& vector);
  const SGPoint& getVector() const { return m_alongVector; }
  void setCompressedInterpolation(bool compressed);
  bool isCompressedInterpolation() const { return m_compressedInterpolation; }

 protected:
  SGLayerGradient() = default;
  void updateColor() override;

  sgColor3B m_endColor;
  uint8_t m_startOpacity = 255, m_endOpacity = 255;
  SGPoint m_alongVector{0, -1};
  bool m_compressedInterpolation = true;
};

// Holds several layers and shows one of them at a time as its only child.
class SGLayerMultiplex : public SGLayer {
 public:
  static SGLayerMultiplex* create();
  static SGLayerMultiplex* createWithArray(SGArray* layers);
  static SGLayerMultiplex* create(SGLayer* layer, ...);   // null-terminated
  static SGLayerMultiplex* createWithLayer(SGLayer* layer);
  bool init() override;
  bool initWithArray(SGArray* layers);        // items that are not layers are skipped (logged); shows the first
  ~SGLayerMultiplex() override;

  void addLayer(SGLayer* layer);              // null is refused
  void switchTo(unsigned int n);              // out of range: logged, nothing changes
  void switchToAndReleaseMe(unsigned int n);  // and drops the current layer from the list
  unsigned int getEnabledLayer() const { return m_enabledLayer; }
  SGArray* getLayers() const { return m_layers; }

 protected:
  SGLayerMultiplex() = default;

  unsigned int m_enabledLayer = 0;
  SGArray* m_layers = nullptr;
};

}  // namespace stage2d
