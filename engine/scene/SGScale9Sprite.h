// A nine-slice sprite: an image cut into a 3 x 3 grid by its cap insets. When
// the sprite is given a preferred size, the four corners keep their size, the
// edges stretch along one axis and the centre along both, so a small frame
// image makes a button or a panel of any size.
//
// The cap insets are the centre rectangle in the image, in points from its top
// left. A zero rectangle means the middle third on both axes. The nine slices
// are sprites of the same texture, children of this node; colour and opacity
// cascade to them.
#pragma once

#include "engine/base/SGTypes.h"
#include "engine/scene/SGNode.h"

namespace stage2d {

class SGSprite;
class SGSpriteBatchNode;
class SGSpriteFrame;
class SGTexture2D;

class SGScale9Sprite : public SGNodeRGBA {
 public:
  // ---------------------------------------------------------------- creation
  static SGScale9Sprite* create();                                   // empty: no image
  static SGScale9Sprite* create(const char* file, const SGRect& rect, const SGRect& capInsets);
  static SGScale9Sprite* create(const char* file);
  static SGScale9Sprite* createWithSpriteFrame(SGSpriteFrame* frame, const SGRect& capInsets);
  static SGScale9Sprite* createWithSpriteFrameName(const char* name, const SGRect& capInsets);
  bool init() override;
  virtual bool initWithFile(const char* file, const SGRect& rect, const SGRect& capInsets);
  virtual bool initWithFile(const char* file, const SGRect& rect);   // zero insets
  virtual bool initWithFile(const SGRect& capInsets, const char* file);  // the whole image
  virtual bool initWithFile(const char* file);
  virtual bool initWithSpriteFrame(SGSpriteFrame* frame, const SGRect& capInsets);
  virtual bool initWithSpriteFrame(SGSpriteFrame* frame);
  virtual bool initWithSpriteFrameName(const char* name, const SGRect& capInsets);  // false when the cache lacks it
  virtual bool initWithSpriteFrameName(const char* name);
  // The batch node's texture, cut at `rect` (a rectangle of that texture).
  virtual bool initWithBatchNode(SGSpriteBatchNode* batchNode, const SGRect& rect, bool rotated,
                                 const SGRect& capInsets);
  virtual bool initWithBatchNode(SGSpriteBatchNode* batchNode, const SGRect& rect, const SGRect& capInsets);
  // Cuts the slices again from the texture; the preferred size stays. False for no texture.
  virtual bool updateWithTexture(SGTexture2D* texture, const SGRect& rect, bool rotated, const SGRect& capInsets);
  virtual bool updateWithBatchNode(SGSpriteBatchNode* batchNode, const SGRect& rect, bool rotated,
                                   const SGRect& capInsets);
  SGScale9Sprite* resizableSpriteWithCapInsets(const SGRect& capInsets) const;  // new autoreleased, or null
  ~SGScale9Sprite() override;

  // ---------------------------------------------------------------- image
  void setSpriteFrame(SGSpriteFrame* frame);            // the frame's image, same insets and preferred size
  SGTexture2D* getTexture() const { return m_texture; }
  const SGRect& getTextureRect() const { return m_rect; }
  bool isTextureRectRotated() const { return m_rotated; }
  const SGSize& getOriginalSize() const { return m_originalSize; }   // the image's own size

  // ---------------------------------------------------------------- size and insets
  void setPreferredSize(const SGSize& size);            // the content size; the slices are laid out again
  const SGSize& getPreferredSize() const { return m_preferredSize; }
  void setContentSize(const SGSize& size) override;
  void setCapInsets(const SGRect& insets);
  const SGRect& getCapInsets() const { return m_capInsets; }
  float getInsetLeft() const { return m_insetLeft; }
  float getInsetTop() const { return m_insetTop; }
  float getInsetRight() const { return m_insetRight; }
  float getInsetBottom() const { return m_insetBottom; }
  void setInsetLeft(float inset);
  void setInsetTop(float inset);
  void setInsetRight(float inset);
  void setInsetBottom(float inset);

  SGSprite* getSlice(int column, int row) const;       // 0..2 from the left, 0..2 from the top; null when empty

 protected:
  SGScale9Sprite();

 private:
  void cutSlices();                                     // the nine sprites from texture, rectangle and insets
  void layoutSlices();                                  // their positions and scales for the preferred size
  void insetsFromSides();                               // the centre rectangle from the four side insets
  void sidesFromInsets();
  void removeSlices();

  SGTexture2D* m_texture = nullptr;                     // retained
  SGRect m_rect;                                        // in the texture, pixels from the top left
  bool m_rotated = false;
  SGSize m_originalSize, m_preferredSize;
  SGRect m_capInsets;                                   // as given (may be zero)
  SGRect m_centre;                                      // the effective centre rectangle in the image
  float m_insetLeft = 0, m_insetTop = 0, m_insetRight = 0, m_insetBottom = 0;
  SGSprite* m_slices[9] = {};                           // children, row by row from the top
};

}  // namespace stage2d
