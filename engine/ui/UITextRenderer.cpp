/*
 * Turns text settings into a sprite in two deferred steps. A setter that really changes a value
 * marks the layout stale; layOut then measures the bitmap and sets the quad and visibility, and
 * makeTexture, which runs layOut first, rasterises. Reading the size, anchor or visibility costs
 * the measuring alone, while getTexture and visit also rasterise. Const getters can trigger this
 * work, hence the mutable flags and the const_cast.
 */
#include "engine/ui/UITextRenderer.h"

#include "engine/renderer/SGTexture2D.h"
#include "engine/ui/UIWidget.h"

namespace stage2d {
namespace extension {

UITextRenderer* UITextRenderer::create() { return autoreleasedIfInit(new UITextRenderer()); }

bool UITextRenderer::init() {
  if (!SGSprite::init()) return false;
  // The stale flags start false, so layOut would not run to hide a renderer that was never given a
  // text.
  SGSprite::setVisible(false);
  return true;
}

void UITextRenderer::setString(const std::string& text) {
  if (text == m_text) return;
  m_text = text;
  changed();
}

void UITextRenderer::setFontName(const std::string& name) {
  if (name == m_fontName) return;
  m_fontName = name;
  changed();
}

void UITextRenderer::setFontSize(float size) {
  if (size == m_fontSize) return;
  m_fontSize = size;
  changed();
}

void UITextRenderer::setDimensions(const SGSize& area) {
  if (area.width == m_dimensions.width && area.height == m_dimensions.height) return;
  m_dimensions = area;
  changed();
}

void UITextRenderer::setAlignment(SGTextAlignment h, SGVerticalTextAlignment v) {
  if (h == m_hAlign && v == m_vAlign) return;
  m_hAlign = h;
  m_vAlign = v;
  changed();
}

// The size is the bitmap's that rasterising will make; a text that cannot be
// rasterised (empty, no font, too large) shows nothing and takes no room.
void UITextRenderer::layOut() const {
  if (!m_layoutStale) return;
  // Cleared before the sprite is touched, so an overridden getter reached from the calls below
  // returns at once instead of entering layOut again.
  m_layoutStale = false;
  auto* self = const_cast<UITextRenderer*>(this);
  int width = 0, height = 0;
  const bool shown = !m_text.empty() && sgTextBitmapSize(m_text.c_str(), m_fontName.c_str(), m_fontSize,
                                                         static_cast<int>(m_dimensions.width),
                                                         static_cast<int>(m_dimensions.height), &width, &height);
  // A text that is not shown leaves nothing pending, and makeTexture then stops early.
  m_textureStale = shown;
  self->setTexture(nullptr);  // the previous text's
  self->setTextureRect(shown ? SGRect(0, 0, static_cast<float>(width), static_cast<float>(height)) : SGRectZero);
  self->SGSprite::setVisible(shown);
}

void UITextRenderer::makeTexture() const {
  layOut();
  if (!m_textureStale) return;
  // Cleared before the attempt: a text that fails to rasterise is hidden and not tried again on
  // each visit, until a setter changes something.
  m_textureStale = false;
  auto* self = const_cast<UITextRenderer*>(this);
  SGTexture2D* texture = SGTexture2D::create();
  if (!texture || !texture->initWithString(m_text.c_str(), m_fontName.c_str(), m_fontSize, m_dimensions, m_hAlign,
                                           m_vAlign)) {
    self->SGSprite::setVisible(false);
    return;
  }
  self->setTexture(texture);
  // The quad now follows the texture's real size instead of the measured one.
  self->setTextureRect(SGRect(0, 0, texture->getContentSize().width, texture->getContentSize().height));
}

const SGSize& UITextRenderer::getContentSize() const {
  layOut();
  return SGSprite::getContentSize();
}

const SGPoint& UITextRenderer::getAnchorPointInPoints() const {
  layOut();
  return SGSprite::getAnchorPointInPoints();
}

bool UITextRenderer::isVisible() const {
  layOut();
  return SGSprite::isVisible();
}

// A visibility given after a change holds over the one the change brings.
void UITextRenderer::setVisible(bool visible) {
  layOut();
  SGSprite::setVisible(visible);
}

SGAffineTransform UITextRenderer::nodeToParentTransform() {
  layOut();
  return SGSprite::nodeToParentTransform();
}

SGTexture2D* UITextRenderer::getTexture() const {
  makeTexture();
  return SGSprite::getTexture();
}

void UITextRenderer::setFlipX(bool flip) {
  layOut();
  SGSprite::setFlipX(flip);
}

void UITextRenderer::setFlipY(bool flip) {
  layOut();
  SGSprite::setFlipY(flip);
}

void UITextRenderer::visit() {
  makeTexture();
  SGSprite::visit();
}

}  // namespace extension
}  // namespace stage2d
