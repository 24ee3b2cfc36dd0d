#include "engine/ui/UITextRenderer.h"

#include "engine/renderer/SGTexture2D.h"
#include "engine/ui/UIWidget.h"

namespace stage2d {
namespace extension {

UITextRenderer* UITextRenderer::create() { return autoreleasedIfInit(new UITextRenderer()); }

bool UITextRenderer::init() {
  if (!SGSprite::init()) return false;
  setVisible(false);
  return true;
}

void UITextRenderer::setString(const std::string& text) {
  if (text == m_text) return;
  m_text = text;
  render();
}

void UITextRenderer::setFontName(const std::string& name) {
  m_fontName = name;
  render();
}

void UITextRenderer::setFontSize(float size) {
  m_fontSize = size;
  render();
}

void UITextRenderer::setDimensions(const SGSize& area) {
  m_dimensions = area;
  render();
}

void UITextRenderer::setAlignment(SGTextAlignment h, SGVerticalTextAlignment v) {
  m_hAlign = h;
  m_vAlign = v;
  render();
}

void UITextRenderer::render() {
  SGTexture2D* texture = nullptr;
  if (!m_text.empty()) {
    texture = SGTexture2D::create();
    if (texture && !texture->initWithString(m_text.c_str(), m_fontName.c_str(), m_fontSize, m_dimensions, m_hAlign,
                                            m_vAlign))
      texture = nullptr;
  }
  if (!texture) {
    setTexture(nullptr);
    setTextureRect(SGRectZero);
    SGSprite::setVisible(false);
    return;
  }
  setTexture(texture);
  setTextureRect(SGRect(0, 0, texture->getContentSize().width, texture->getContentSize().height));
  SGSprite::setVisible(true);
}

}  // namespace extension
}  // namespace stage2d
