// The image of a widget (a button state, an image view, a layout background, a
// slider's parts): an image file or a sprite frame drawn at a given size,
// either stretched or cut into nine slices by its cap insets (the corners keep
// their size, the edges stretch along one axis, the centre along both).
//
// The cap insets are the centre rectangle in the image, in points from its top
// left; a zero rectangle means the middle third on both axes. The slices are
// sprites of the same texture, children of this node; colour and opacity
// cascade to them. The node's anchor is its centre.
#pragma once

#include <string>

#include "engine/base/SGTypes.h"
#include "engine/scene/SGNode.h"
#include "engine/ui/UIWidget.h"

namespace stage2d {

class SGSprite;
class SGTexture2D;

namespace extension {

// An image of a file or a sprite frame: its texture (retained by the holder),
// its rectangle in the texture (pixels from the top left) and whether it is
// stored rotated there.
struct WidgetImage {
  SGTexture2D* texture = nullptr;
  SGRect rect;
  bool rotated = false;
  std::string name;
  TextureResType type = UI_TEX_TYPE_LOCAL;
  bool load(const char* fileOrFrame, TextureResType resType);  // false (logged): the image is emptied
  void clear();
  WidgetImage() = default;
  WidgetImage(const WidgetImage&) = delete;
  WidgetImage& operator=(const WidgetImage&) = delete;
  ~WidgetImage() { clear(); }
};

class UIImageRenderer : public SGNodeRGBA {
 public:
  static UIImageRenderer* create();
  bool init() override;

  bool load(const char* name, TextureResType type);  // false (logged) when nothing loads: the image is cleared
  void clear();
  bool hasImage() const { return m_image.texture != nullptr; }
  const SGSize& getImageSize() const { return m_image.rect.size; }  // the image's own size (zero without one)
  const std::string& getFileName() const { return m_image.name; }
  TextureResType getResType() const { return m_image.type; }
  SGTexture2D* getTexture() const { return m_image.texture; }

  void setScale9Enabled(bool enabled);
  bool isScale9Enabled() const { return m_scale9; }
  void setCapInsets(const SGRect& insets);
  const SGRect& getCapInsets() const { return m_capInsets; }
  void setPreferredSize(const SGSize& size);          // the drawn size (the content size)
  void setFlipX(bool flip);
  void setFlipY(bool flip);
  bool isFlipX() const { return m_flipX; }
  bool isFlipY() const { return m_flipY; }
  void copyImageFrom(const UIImageRenderer* model);   // same image, insets, mode and size

 protected:
  UIImageRenderer() = default;

 private:
  void rebuild();
  void addSlice(const SGRect& source, float x, float y, float w, float h);

  WidgetImage m_image;
  bool m_scale9 = false, m_flipX = false, m_flipY = false;
  SGRect m_capInsets;
};

// A bar image filled to a percent: the image drawn over `full` size, of which
// only the part from the left edge (or from the right edge) to the percent shows.
// Its anchor is its bottom-left corner.
class UIFillRenderer : public SGNodeRGBA {
 public:
  static UIFillRenderer* create();
  bool init() override;
  ~UIFillRenderer() override;

  bool load(const char* name, TextureResType type);   // false (logged) when nothing loads
  bool hasImage() const { return m_image.texture != nullptr; }
  const SGSize& getImageSize() const { return m_image.rect.size; }
  const std::string& getFileName() const { return m_image.name; }
  TextureResType getResType() const { return m_image.type; }
  void setFullSize(const SGSize& size);               // the size at 100 percent
  void setPercent(int percent);                       // 0..100
  void setFromRight(bool fromRight);                  // fill from the right edge
  float getFilledWidth() const;                       // the drawn width

 protected:
  UIFillRenderer() = default;

 private:
  void rebuild();

  WidgetImage m_image;
  SGSprite* m_sprite = nullptr;                       // the child that draws the filled part
  SGSize m_fullSize;
  int m_percent = 100;
  bool m_fromRight = false;
};

}  // namespace extension
}  // namespace stage2d
