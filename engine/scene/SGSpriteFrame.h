// A sprite frame: a rectangle of a texture (or of a texture file, loaded on
// first use), possibly stored rotated by 90 degrees clockwise in the texture,
// with the offset of its trimmed rectangle from the centre of the original
// (untrimmed) image and that image's size. One point is one pixel, so the
// rectangles in points and in pixels hold the same numbers.
#pragma once

#include <string>

#include "engine/base/SGObject.h"
#include "engine/base/SGTypes.h"

namespace stage2d {

class SGTexture2D;

class SGSpriteFrame : public SGObject {
 public:
  static SGSpriteFrame* create(const char* filename, const SGRect& rect);
  static SGSpriteFrame* create(const char* filename, const SGRect& rect, bool rotated, const SGPoint& offset,
                               const SGSize& originalSize);
  static SGSpriteFrame* createWithTexture(SGTexture2D* texture, const SGRect& rect);
  static SGSpriteFrame* createWithTexture(SGTexture2D* texture, const SGRect& rect, bool rotated,
                                          const SGPoint& offset, const SGSize& originalSize);
  bool initWithTexture(SGTexture2D* texture, const SGRect& rect);
  bool initWithTexture(SGTexture2D* texture, const SGRect& rect, bool rotated, const SGPoint& offset,
                       const SGSize& originalSize);
  bool initWithTextureFilename(const char* filename, const SGRect& rect);
  bool initWithTextureFilename(const char* filename, const SGRect& rect, bool rotated, const SGPoint& offset,
                               const SGSize& originalSize);
  ~SGSpriteFrame() override;

  // ---------------------------------------------------------------- geometry
  const SGRect& getRect() const { return m_rect; }
  void setRect(const SGRect& rect) { m_rect = rect; m_rectInPixels = rect; }
  const SGRect& getRectInPixels() const { return m_rectInPixels; }
  void setRectInPixels(const SGRect& rect) { m_rectInPixels = rect; m_rect = rect; }
  bool isRotated() const { return m_rotated; }
  void setRotated(bool rotated) { m_rotated = rotated; }
  const SGPoint& getOffset() const { return m_offset; }
  void setOffset(const SGPoint& offset) { m_offset = offset; m_offsetInPixels = offset; }
  const SGPoint& getOffsetInPixels() const { return m_offsetInPixels; }
  void setOffsetInPixels(const SGPoint& offset) { m_offsetInPixels = offset; m_offset = offset; }
  const SGSize& getOriginalSize() const { return m_originalSize; }
  void setOriginalSize(const SGSize& size) { m_originalSize = size; }
  const SGSize& getOriginalSizeInPixels() const { return m_originalSizeInPixels; }
  void setOriginalSizeInPixels(const SGSize& size) { m_originalSizeInPixels = size; }

  // ---------------------------------------------------------------- texture
  SGTexture2D* getTexture();                      // loads the texture file through the cache when needed
  void setTexture(SGTexture2D* texture);          // retained
  const std::string& getTextureFilename() const { return m_textureFilename; }

  SGObject* copy() const override;                // same texture (or file), same geometry

 protected:
  SGSpriteFrame() = default;

 private:
  void setGeometry(const SGRect& rect, bool rotated, const SGPoint& offset, const SGSize& originalSize);

  SGRect m_rect, m_rectInPixels;
  bool m_rotated = false;
  SGPoint m_offset, m_offsetInPixels;
  SGSize m_originalSize, m_originalSizeInPixels;
  SGTexture2D* m_texture = nullptr;
  std::string m_textureFilename;
};

}  // namespace stage2d
