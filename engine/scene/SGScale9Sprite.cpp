/*
 * Builds a resizable picture from up to nine child sprites that share one texture. The
 * initialisers find a texture first, then reset the node with init() and hand over to
 * updateWithTexture(), which stores the picture's rectangle and runs cutSlices() followed by
 * layoutSlices(). Cutting creates the children and the side insets; laying out reads both together
 * with the preferred size, so the order matters. A new size needs only the layout, while new
 * insets or a new image need both steps.
 */
#include "engine/scene/SGScale9Sprite.h"

#include <algorithm>

#include "engine/platform/Log.h"
#include "engine/renderer/SGTexture2D.h"
#include "engine/renderer/SGTextureCache.h"
#include "engine/scene/SGSprite.h"
#include "engine/scene/SGSpriteBatchNode.h"
#include "engine/scene/SGSpriteFrame.h"
#include "engine/scene/SGSpriteFrameCache.h"

namespace stage2d {

namespace {


// All four fields must be exactly 0: a rectangle at (5,5) without a size counts as given, not as a
// request for the default.
bool isZero(const SGRect& r) { return r.size.width == 0 && r.size.height == 0 && r.origin.x == 0 && r.origin.y == 0; }

// The texture rectangle of the part `part` (in the picture, points from its top
// left) of a picture stored at `rect`. A rotated picture lies turned a quarter
// clockwise: its left edge runs along the texture's top and its top edge along
// the texture's right, so the part's footprint starts at the far side.
SGRect partInTexture(const SGRect& rect, bool rotated, const SGRect& part) {
  if (!rotated) return SGRect(rect.origin.x + part.origin.x, rect.origin.y + part.origin.y, part.size.width,
                              part.size.height);
  // The height of `rect` is the upright picture's height, and the returned size stays upright too.
  // With `rect` (100,50,40,20) the part (0,0,10,5) starts at x = 100 + 20 - 0 - 5 = 115 and y = 50
  // + 0 = 50; on the texture it covers 5 across and 10 down.
  float pictureHeight = rect.size.height;
  return SGRect(rect.origin.x + pictureHeight - part.origin.y - part.size.height, rect.origin.y + part.origin.x,
                part.size.width, part.size.height);
}

class SliceSprite : public SGSprite {
 public:
  static SliceSprite* create(SGTexture2D* texture, const SGRect& rect, bool rotated) {
    return initialised(new SliceSprite(), [&](SliceSprite* s) { return s->initWithTexture(texture, rect, rotated); });
  }
};

}  // namespace

SGScale9Sprite::SGScale9Sprite() = default;

SGScale9Sprite::~SGScale9Sprite() {
  for (SGSprite* slice : m_slices) SG_SAFE_RELEASE(slice);  // the children array lets go of its own
  SG_SAFE_RELEASE(m_texture);
}

SGScale9Sprite* SGScale9Sprite::create() {
  return initialised(new SGScale9Sprite(), [](SGScale9Sprite* s) { return s->init(); });
}
SGScale9Sprite* SGScale9Sprite::create(const char* file, const SGRect& rect, const SGRect& capInsets) {
  return initialised(new SGScale9Sprite(), [&](SGScale9Sprite* s) { return s->initWithFile(file, rect, capInsets); });
}
SGScale9Sprite* SGScale9Sprite::create(const char* file) {
  return initialised(new SGScale9Sprite(), [&](SGScale9Sprite* s) { return s->initWithFile(file); });
}
SGScale9Sprite* SGScale9Sprite::createWithSpriteFrame(SGSpriteFrame* frame, const SGRect& capInsets) {
  return initialised(new SGScale9Sprite(), [&](SGScale9Sprite* s) { return s->initWithSpriteFrame(frame, capInsets); });
}
SGScale9Sprite* SGScale9Sprite::createWithSpriteFrameName(const char* name, const SGRect& capInsets) {
  return initialised(new SGScale9Sprite(), [&](SGScale9Sprite* s) { return s->initWithSpriteFrameName(name, capInsets); });
}

bool SGScale9Sprite::init() {
  if (!SGNodeRGBA::init()) return false;
  removeSlices();
  SG_SAFE_RELEASE_NULL(m_texture);
  m_rect = m_capInsets = m_centre = SGRect();
  m_rotated = false;
  // A preferred size of zero makes the next updateWithTexture() take over the image's own size.
  m_originalSize = m_preferredSize = SGSize();
  m_insetLeft = m_insetTop = m_insetRight = m_insetBottom = 0;
  setAnchorPoint(SGPoint(0.5f, 0.5f));
  setCascadeColorEnabled(true);
  setCascadeOpacityEnabled(true);
  SGNode::setContentSize(SGSize());
  return true;
}

// ------------------------------------------------------------------ initialisers

bool SGScale9Sprite::initWithFile(const char* file, const SGRect& rect, const SGRect& capInsets) {
  // The texture is fetched before init() runs, so a failed load leaves the present image, slices
  // and size as they were. A null or empty name does not reach the cache.
  SGTexture2D* texture = file && *file ? SGTextureCache::getInstance()->addImage(file) : nullptr;
  if (!texture) {
    SGLog("SGScale9Sprite: cannot load %s", file ? file : "(null)");
    return false;
  }
  if (!SGScale9Sprite::init()) return false;  // not virtual: a subclass's init() may do more
  return updateWithTexture(texture, rect, false, capInsets);
}

bool SGScale9Sprite::initWithFile(const char* file, const SGRect& rect) { return initWithFile(file, rect, SGRect()); }

// With the rectangle in front it means the cap insets; behind the file name, as in the overload
// above, a single rectangle is the region of the texture.
bool SGScale9Sprite::initWithFile(const SGRect& capInsets, const char* file) {
  return initWithFile(file, SGRect(), capInsets);
}

bool SGScale9Sprite::initWithFile(const char* file) { return initWithFile(file, SGRect(), SGRect()); }

bool SGScale9Sprite::initWithSpriteFrame(SGSpriteFrame* frame, const SGRect& capInsets) {
  SGTexture2D* texture = frame ? frame->getTexture() : nullptr;
  if (!texture) {
    SGLog("SGScale9Sprite: the sprite frame has no texture");
    return false;
  }
  if (!SGScale9Sprite::init()) return false;  // not virtual: a subclass's init() may do more
  return updateWithTexture(texture, frame->getRect(), frame->isRotated(), capInsets);
}

bool SGScale9Sprite::initWithSpriteFrame(SGSpriteFrame* frame) { return initWithSpriteFrame(frame, SGRect()); }

bool SGScale9Sprite::initWithSpriteFrameName(const char* name, const SGRect& capInsets) {
  SGSpriteFrame* frame = name ? SGSpriteFrameCache::getInstance()->spriteFrameByName(name) : nullptr;
  if (!frame) return false;  // the cache logged it
  return initWithSpriteFrame(frame, capInsets);
}

bool SGScale9Sprite::initWithSpriteFrameName(const char* name) { return initWithSpriteFrameName(name, SGRect()); }

bool SGScale9Sprite::initWithBatchNode(SGSpriteBatchNode* batchNode, const SGRect& rect, bool rotated,
                                       const SGRect& capInsets) {
  if (!batchNode || !batchNode->getTexture()) {
    SGLog("SGScale9Sprite: the batch node has no texture");
    return false;
  }
  if (!SGScale9Sprite::init()) return false;  // not virtual: a subclass's init() may do more
  // Only the texture is taken from the batch node: the slices become children of this node, not of
  // the batch.
  return updateWithTexture(batchNode->getTexture(), rect, rotated, capInsets);
}

bool SGScale9Sprite::initWithBatchNode(SGSpriteBatchNode* batchNode, const SGRect& rect, const SGRect& capInsets) {
  return initWithBatchNode(batchNode, rect, false, capInsets);
}

bool SGScale9Sprite::updateWithBatchNode(SGSpriteBatchNode* batchNode, const SGRect& rect, bool rotated,
                                         const SGRect& capInsets) {
  // A null batch node turns into a null texture, which updateWithTexture() refuses before it
  // changes anything.
  return updateWithTexture(batchNode ? batchNode->getTexture() : nullptr, rect, rotated, capInsets);
}

// A zero rectangle is the whole texture. The preferred size stays when the
// sprite already had one; a first image gives it the image's size.
bool SGScale9Sprite::updateWithTexture(SGTexture2D* texture, const SGRect& rect, bool rotated,
                                       const SGRect& capInsets) {
  if (!texture) return false;
  // Retained before the old one is released: both may be the same texture, and releasing first
  // could destroy it when this sprite holds the last reference.
  SG_SAFE_RETAIN(texture);
  SG_SAFE_RELEASE(m_texture);
  m_texture = texture;
  m_rotated = rotated;
  m_rect = rect;
  if (isZero(m_rect)) {
    SGSize size = texture->getContentSize();
    m_rect = SGRect(0, 0, size.width, size.height);
  }
  m_originalSize = m_rect.size;
  // One positive side is enough to count as a size: a preferred size of (120,0) is kept and not
  // replaced by the image's.
  bool hadSize = m_preferredSize.width > 0 || m_preferredSize.height > 0;
  if (!hadSize) m_preferredSize = m_originalSize;
  m_capInsets = capInsets;
  cutSlices();
  // The base version is called because the override in this class would run a layout of its own;
  // the one layout follows below.
  SGNode::setContentSize(m_preferredSize);
  layoutSlices();
  return true;
}

// The new sprite starts without a preferred size, so it takes the image's own size rather than
// this sprite's current one. Colour and opacity are not carried over either.
SGScale9Sprite* SGScale9Sprite::resizableSpriteWithCapInsets(const SGRect& capInsets) const {
  if (!m_texture) return nullptr;
  return initialised(new SGScale9Sprite(), [&](SGScale9Sprite* s) {
    return s->init() && s->updateWithTexture(m_texture, m_rect, m_rotated, capInsets);
  });
}

void SGScale9Sprite::setSpriteFrame(SGSpriteFrame* frame) {
  if (!frame || !frame->getTexture()) return;
  // The insets go on as they were given, not as clamped for the old image, so a zero rectangle
  // becomes the middle third of the new frame.
  updateWithTexture(frame->getTexture(), frame->getRect(), frame->isRotated(), m_capInsets);
}

// ------------------------------------------------------------------ size and insets

void SGScale9Sprite::setPreferredSize(const SGSize& size) { setContentSize(size); }

// Content size and preferred size are kept equal here. The size may be set before there is an
// image: the layout then does nothing, and updateWithTexture() keeps the size.
void SGScale9Sprite::setContentSize(const SGSize& size) {
  m_preferredSize = size;
  SGNode::setContentSize(size);
  layoutSlices();
}

void SGScale9Sprite::setCapInsets(const SGRect& insets) {
  m_capInsets = insets;
  // Without a texture the insets are only stored; setSpriteFrame() passes them on when it brings
  // an image.
  if (!m_texture) return;
  cutSlices();
  layoutSlices();
}

void SGScale9Sprite::setInsetLeft(float inset) { m_insetLeft = inset; insetsFromSides(); }
void SGScale9Sprite::setInsetTop(float inset) { m_insetTop = inset; insetsFromSides(); }
void SGScale9Sprite::setInsetRight(float inset) { m_insetRight = inset; insetsFromSides(); }
void SGScale9Sprite::setInsetBottom(float inset) { m_insetBottom = inset; insetsFromSides(); }

// Each side setter recuts all slices, and the clamped result is written back to all four sides. In
// a 30 wide image with 10 on the left and right, a left inset of 25 gives a centre width of -5,
// which is cut to 0 and leaves 5 on the right. Lowering the left inset afterwards does not bring
// the 10 back.
void SGScale9Sprite::insetsFromSides() {
  SGRect insets(m_insetLeft, m_insetTop, m_originalSize.width - m_insetLeft - m_insetRight,
                m_originalSize.height - m_insetTop - m_insetBottom);
  setCapInsets(insets);
}

// Reads the clamped centre, not m_capInsets, so the getters and the layout see the insets in
// effect: in a 30 wide image a centre from 10 to 20 gives 10 on either side.
void SGScale9Sprite::sidesFromInsets() {
  m_insetLeft = m_centre.origin.x;
  m_insetTop = m_centre.origin.y;
  m_insetRight = m_originalSize.width - m_centre.getMaxX();
  m_insetBottom = m_originalSize.height - m_centre.getMaxY();
}

// A cut replaces the slices, so a caller that keeps the pointer across a change of image or insets
// must retain it.
SGSprite* SGScale9Sprite::getSlice(int column, int row) const {
  if (column < 0 || column > 2 || row < 0 || row > 2) return nullptr;
  return m_slices[row * 3 + column];
}

// ------------------------------------------------------------------ slices

void SGScale9Sprite::removeSlices() {
  for (SGSprite*& slice : m_slices) {
    if (slice) {
      // A slice is held twice, by the children array and by m_slices; both references go here. The
      // slot must become null because cutSlices() skips empty parts and would otherwise leave the
      // old pointer in it.
      slice->removeFromParentAndCleanup(true);
      slice->release();
      slice = nullptr;
    }
  }
}

// The centre rectangle is clamped into the image: insets that reach past it
// leave empty edge slices instead of slices cut outside the picture.
void SGScale9Sprite::cutSlices() {
  removeSlices();
  float w = m_originalSize.width, h = m_originalSize.height;
  SGRect centre = isZero(m_capInsets) ? SGRect(w / 3, h / 3, w / 3, h / 3) : m_capInsets;
  float left = std::clamp(centre.origin.x, 0.0f, w), top = std::clamp(centre.origin.y, 0.0f, h);
  // The far edges are clamped no lower than the near ones, so the centre never gets a negative
  // size. With w = 30, an origin of 25 and a width of 20 give left = 25 and right = 30, and the
  // right column is empty.
  float right = std::clamp(centre.getMaxX(), left, w), bottom = std::clamp(centre.getMaxY(), top, h);
  m_centre = SGRect(left, top, right - left, bottom - top);
  sidesFromInsets();
  const float xs[4] = {0, left, right, w};
  const float ys[4] = {0, top, bottom, h};
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      // Column c spans xs[c] to xs[c + 1], and row 0 is the top of the picture because ys counts
      // downwards.
      SGRect part(xs[column], ys[row], xs[column + 1] - xs[column], ys[row + 1] - ys[row]);
      // A part without area gets no sprite; its slot stays null and the layout passes over it.
      if (part.size.width <= 0 || part.size.height <= 0) continue;
      SliceSprite* slice = SliceSprite::create(m_texture, partInTexture(m_rect, m_rotated, part), m_rotated);
      if (!slice) continue;
      slice->retain();
      // layoutSlices() places each slice by its bottom-left corner, so scaling must grow it to the
      // right and upwards from there.
      slice->setAnchorPoint(SGPoint(0, 0));
      addChild(slice, 0);
      m_slices[row * 3 + column] = slice;
    }
  }
  updateDisplayedColor(getDisplayedColor());
  updateDisplayedOpacity(getDisplayedOpacity());
}

// Corners keep their size; the edges and the centre take what is left. A
// preferred size smaller than the corners together shrinks the corners alike.
void SGScale9Sprite::layoutSlices() {
  if (!m_texture) return;
  float left = m_insetLeft, right = m_insetRight, top = m_insetTop, bottom = m_insetBottom;
  // A negative size would mirror the slices: it lays out as nothing.
  float width = std::max(0.0f, m_preferredSize.width), height = std::max(0.0f, m_preferredSize.height);
  // Each axis has its own factor. With insets of 10 and 10, a width of 100 keeps the factor at 1
  // and leaves 80 for the middle; a width of 12 gives 12 / 20 = 0.6, so the corners become 6 wide
  // and the middle 0.
  float cornerScaleX = left + right > width && left + right > 0 ? width / (left + right) : 1;
  float cornerScaleY = top + bottom > height && top + bottom > 0 ? height / (top + bottom) : 1;
  // Rounding in the scaled sum could leave a tiny negative rest, which would mirror the middle
  // slices.
  float middleWidth = std::max(0.0f, width - (left + right) * cornerScaleX);
  float middleHeight = std::max(0.0f, height - (top + bottom) * cornerScaleY);
  const float widths[3] = {left * cornerScaleX, middleWidth, right * cornerScaleX};
  const float heights[3] = {top * cornerScaleY, middleHeight, bottom * cornerScaleY};
  const float xs[3] = {0, widths[0], widths[0] + widths[1]};
  // For a height of 50 with 10 at the top and 5 at the bottom, the rows start at 40, 5 and 0.
  const float ys[3] = {height - heights[0], heights[2], 0};  // rows from the top; y grows upwards
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      SGSprite* slice = m_slices[row * 3 + column];
      if (!slice) continue;
      SGSize own = slice->getContentSize();
      slice->setPosition(SGPoint(xs[column], ys[row]));
      // The scale comes from the slice's unscaled size, so repeated layouts do not add up: a slice
      // 10 wide in a column of 80 gets 8 each time.
      slice->setScaleX(own.width > 0 ? widths[column] / own.width : 0);
      slice->setScaleY(own.height > 0 ? heights[row] / own.height : 0);
    }
  }
}

}  // namespace stage2d
