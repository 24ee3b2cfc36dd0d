/*
 * Turns a texture, or a rectangle of one, into child sprites that fill a requested size.
 * WidgetImage resolves a file or frame name to a texture, rectangle and rotation and holds one
 * reference on the texture. The image renderer draws it as one stretched sprite or as up to nine
 * slices, the fill renderer as one sprite cut to a percentage. Changes that affect the sprites end
 * in rebuild(), which drops the old ones and makes new ones from the stored state; flipping only
 * sets the node's scale.
 */
#include "engine/ui/UIImageRenderer.h"

#include <algorithm>

#include "engine/platform/Log.h"
#include "engine/renderer/SGTexture2D.h"
#include "engine/renderer/SGTextureCache.h"
#include "engine/scene/SGSprite.h"
#include "engine/scene/SGSpriteFrame.h"
#include "engine/scene/SGSpriteFrameCache.h"

namespace stage2d {
namespace extension {

UIImageRenderer* UIImageRenderer::create() { return autoreleasedIfInit(new UIImageRenderer()); }

bool UIImageRenderer::init() {
  if (!SGNodeRGBA::init()) return false;
  setAnchorPoint(SGPoint(0.5f, 0.5f));
  setCascadeColorEnabled(true);
  setCascadeOpacityEnabled(true);
  return true;
}

// The old image goes first, so a failed load never leaves half of it behind. Name and type are
// recorded only once a texture is found, and a null or empty name returns false without a log
// line.
bool WidgetImage::load(const char* fileOrFrame, TextureResType resType) {
  clear();
  if (!fileOrFrame || !*fileOrFrame) return false;
  SGTexture2D* t = nullptr;
  if (resType == UI_TEX_TYPE_PLIST) {
    SGSpriteFrame* frame = SGSpriteFrameCache::getInstance()->spriteFrameByName(fileOrFrame);
    if (frame && (t = frame->getTexture())) {
      rect = frame->getRect();
      rotated = frame->isRotated();
    }
  } else if ((t = SGTextureCache::getInstance()->addImage(fileOrFrame))) {
    rect = SGRect(0, 0, t->getContentSize().width, t->getContentSize().height);
    rotated = false;
  }
  if (!t) {
    SGLog("widget image: cannot load %s", fileOrFrame);
    return false;
  }
  // Pairs with the release in clear(), which the destructor also runs.
  t->retain();
  texture = t;
  name = fileOrFrame;
  type = resType;
  return true;
}

void WidgetImage::clear() {
  SG_SAFE_RELEASE_NULL(texture);
  rect = SGRectZero;
  rotated = false;
  name.clear();
}

bool UIImageRenderer::load(const char* name, TextureResType type) {
  const bool loaded = m_image.load(name, type);
  // Runs after a failed load too, so that sprites of the previous image do not stay on screen.
  rebuild();
  return loaded;
}

void UIImageRenderer::clear() {
  m_image.clear();
  removeAllChildrenWithCleanup(true);
}

void UIImageRenderer::setScale9Enabled(bool enabled) {
  if (enabled == m_scale9) return;
  m_scale9 = enabled;
  rebuild();
}

void UIImageRenderer::setCapInsets(const SGRect& insets) {
  m_capInsets = insets;
  // Only slices use the insets; otherwise the stored value waits for setScale9Enabled() to
  // rebuild.
  if (m_scale9) rebuild();
}

void UIImageRenderer::setPreferredSize(const SGSize& size) {
  if (size == getContentSize()) return;
  SGNodeRGBA::setContentSize(size);
  rebuild();
}

// Flipping mirrors the whole drawing about the node's centre.
void UIImageRenderer::setFlipX(bool flip) {
  m_flipX = flip;
  // The mirroring lives in this node's own scale, so a scale set on the node from elsewhere is
  // replaced.
  setScaleX(flip ? -1.0f : 1.0f);
}

void UIImageRenderer::setFlipY(bool flip) {
  m_flipY = flip;
  setScaleY(flip ? -1.0f : 1.0f);
}

void UIImageRenderer::copyImageFrom(const UIImageRenderer* model) {
  // Loading by name again gives this holder its own reference on the texture. The flip flags are
  // not copied.
  if (model->hasImage()) m_image.load(model->m_image.name.c_str(), model->m_image.type);
  else m_image.clear();
  m_capInsets = model->m_capInsets;
  m_scale9 = model->m_scale9;
  // Set through the base instead of setPreferredSize(), so the sprites are made once, below, with
  // every field in place.
  SGNodeRGBA::setContentSize(model->getContentSize());
  rebuild();
}

// One slice: `source` (in the image, from its top left) drawn over (x, y, w, h)
// of the node (from its bottom left).
void UIImageRenderer::addSlice(const SGRect& source, float x, float y, float w, float h) {
  // Empty slices are left out, which also keeps the scales below from dividing by zero.
  if (source.size.width <= 0 || source.size.height <= 0 || w <= 0 || h <= 0) return;
  const SGRect& r = m_image.rect;
  SGRect rect(r.origin.x + source.origin.x, r.origin.y + source.origin.y, source.size.width, source.size.height);
  SGSprite* slice = SGSprite::createWithTexture(m_image.texture, rect);
  if (!slice) return;
  slice->setAnchorPoint(SGPointZero);
  slice->setPosition(SGPoint(x, y));
  slice->setScaleX(w / source.size.width);
  slice->setScaleY(h / source.size.height);
  addChild(slice);
  // Hands the node's current colour and opacity to the new sprite at once, without waiting for the
  // next change to cascade.
  slice->updateDisplayedColor(getDisplayedColor());
  slice->updateDisplayedOpacity(getDisplayedOpacity());
}

void UIImageRenderer::rebuild() {
  removeAllChildrenWithCleanup(true);
  if (!m_image.texture) return;
  const SGSize size = getContentSize();
  const float iw = m_image.rect.size.width, ih = m_image.rect.size.height;
  // Slices are cut along the image's upright axes, which do not match the texture when the frame
  // is stored turned, so a rotated frame is drawn whole.
  if (!m_scale9 || m_image.rotated) {
    if (m_scale9) SGLog("UIImageRenderer: a rotated frame is drawn without slices (%s)", m_image.name.c_str());
    SGSprite* sprite = SGSprite::createWithTexture(m_image.texture, m_image.rect);
    if (!sprite) return;
    if (m_image.rotated) sprite->setTextureRect(m_image.rect, true, m_image.rect.size);
    sprite->setAnchorPoint(SGPointZero);
    sprite->setScaleX(iw > 0 ? size.width / iw : 1.0f);
    sprite->setScaleY(ih > 0 ? size.height / ih : 1.0f);
    addChild(sprite);
    sprite->updateDisplayedColor(getDisplayedColor());
    sprite->updateDisplayedOpacity(getDisplayedOpacity());
    return;
  }
  SGRect centre = m_capInsets;
  // If either side is missing the whole rectangle is replaced: a 30 by 60 image gets the centre
  // (10, 20, 10, 20).
  if (centre.size.width <= 0 || centre.size.height <= 0) centre = SGRect(iw / 3, ih / 3, iw / 3, ih / 3);
  // The centre is cut back to the image so that the borders cannot go negative. With an image 30
  // wide and a centre at x 10, width 25: left is 10, cw is min(25, 20) = 20 and right is 0.
  const float left = std::min(centre.origin.x, iw), top = std::min(centre.origin.y, ih);
  const float cw = std::min(centre.size.width, iw - left), ch = std::min(centre.size.height, ih - top);
  const float right = iw - left - cw, bottom = ih - top - ch;
  // Columns and rows of the image (from the left, from the top) and of the node.
  const float srcX[3] = {0, left, left + cw}, srcW[3] = {left, cw, right};
  const float srcY[3] = {0, top, top + ch}, srcH[3] = {top, ch, bottom};
  // The middle takes what the borders leave: a node 100 wide with borders of 10 and 10 has a
  // middle of 80. If the borders need more than the node has, the middle is 0 and addSlice() skips
  // it.
  const float midW = std::max(0.0f, size.width - left - right), midH = std::max(0.0f, size.height - top - bottom);
  const float dstX[3] = {0, left, left + midW}, dstW[3] = {left, midW, right};
  const float dstH[3] = {top, midH, bottom};
  // Image rows run down while the node's y runs up, so row 0 sits highest: with borders of 10 and
  // a middle of 80 the rows start at 90, 10 and 0.
  const float dstY[3] = {midH + bottom, bottom, 0};
  // Filtering at a slice's inner edge would blend in the texels of the slice
  // beside it (a stretched centre shows a fringe of the border's colour), so
  // each slice is sampled half a texel inside the edges it shares.
  constexpr float kHalf = 0.5f;
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) {
      SGRect src(srcX[col], srcY[row], srcW[col], srcH[row]);
      // Only the sampled part shrinks, not the place it is drawn over. A border column 10 wide is
      // trimmed on its inner side to 9.5, a middle one on both sides to 9. A slice too thin on
      // either axis is sampled untrimmed, since trimming would leave nothing.
      const float inL = col > 0 ? kHalf : 0, inR = col < 2 ? kHalf : 0;
      const float inT = row > 0 ? kHalf : 0, inB = row < 2 ? kHalf : 0;
      if (src.size.width > inL + inR && src.size.height > inT + inB)
        src = SGRect(src.origin.x + inL, src.origin.y + inT, src.size.width - inL - inR, src.size.height - inT - inB);
      addSlice(src, dstX[col], dstY[row], dstW[col], dstH[row]);
    }
}

// ---------------------------------------------------------------- UIFillRenderer

UIFillRenderer* UIFillRenderer::create() { return autoreleasedIfInit(new UIFillRenderer()); }

bool UIFillRenderer::init() {
  if (!SGNodeRGBA::init()) return false;
  setAnchorPoint(SGPointZero);
  setCascadeColorEnabled(true);
  setCascadeOpacityEnabled(true);
  return true;
}

UIFillRenderer::~UIFillRenderer() = default;

bool UIFillRenderer::load(const char* name, TextureResType type) {
  const bool loaded = m_image.load(name, type);
  rebuild();
  return loaded;
}

void UIFillRenderer::setFullSize(const SGSize& size) {
  m_fullSize = size;
  rebuild();
}

void UIFillRenderer::setPercent(int percent) {
  m_percent = std::max(0, std::min(100, percent));
  rebuild();
}

void UIFillRenderer::setFromRight(bool fromRight) {
  m_fromRight = fromRight;
  rebuild();
}

// A full width of 200 at 35 percent gives 70.
float UIFillRenderer::getFilledWidth() const { return m_fullSize.width * m_percent / 100.0f; }

// The filled part is the same part of the image: its left (or right) percent,
// scaled from the image's size to the full size.
void UIFillRenderer::rebuild() {
  // The content size stays the full size at any percent; getFilledWidth() gives the drawn width.
  SGNodeRGBA::setContentSize(m_fullSize);
  // The pointer is not retained, so it is forgotten as soon as the child is removed. It stays null
  // when there is nothing to draw.
  if (m_sprite) removeChild(m_sprite, true);
  m_sprite = nullptr;
  const SGRect& r = m_image.rect;
  if (!m_image.texture || m_percent <= 0 || r.size.width <= 0 || r.size.height <= 0) return;
  // For an image 50 wide at x 100 in the texture, 40 percent is 20 wide: 100 to 120 from the left,
  // 130 to 150 from the right.
  const float part = r.size.width * m_percent / 100.0f;
  const float x = m_fromRight ? r.origin.x + r.size.width - part : r.origin.x;
  m_sprite = SGSprite::createWithTexture(m_image.texture, SGRect(x, r.origin.y, part, r.size.height));
  if (!m_sprite) return;
  const float sx = m_fullSize.width / r.size.width, sy = m_fullSize.height / r.size.height;
  m_sprite->setAnchorPoint(SGPointZero);
  // Continuing that example with a full width of 200, sx is 4 and a part filled from the right
  // starts at 200 - 20 * 4 = 120, so it ends at the right edge.
  m_sprite->setPosition(SGPoint(m_fromRight ? m_fullSize.width - part * sx : 0.0f, 0.0f));
  m_sprite->setScaleX(sx);
  m_sprite->setScaleY(sy);
  addChild(m_sprite);
  m_sprite->updateDisplayedColor(getDisplayedColor());
  m_sprite->updateDisplayedOpacity(getDisplayedOpacity());
}

}  // namespace extension
}  // namespace stage2d
