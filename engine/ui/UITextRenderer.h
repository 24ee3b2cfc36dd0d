// The text of a widget (a label, a button's title, a text field): a sprite whose
// texture is the text rasterised by FreeType in white, tinted by the sprite's
// colour. The text is laid out in the text area when one is set (wrapped to its
// width, aligned in it), else it takes its own extent. An empty text draws nothing.
#pragma once

#include <string>

#include "engine/renderer/SGText.h"
#include "engine/scene/SGSprite.h"

namespace stage2d {
namespace extension {

class UITextRenderer : public SGSprite {
 public:
  static UITextRenderer* create();
  bool init() override;

  void setString(const std::string& text);
  const std::string& getString() const { return m_text; }
  void setFontName(const std::string& name);
  const std::string& getFontName() const { return m_fontName; }
  void setFontSize(float size);
  float getFontSize() const { return m_fontSize; }
  void setDimensions(const SGSize& area);            // zero: the text's own extent
  const SGSize& getDimensions() const { return m_dimensions; }
  void setAlignment(SGTextAlignment h, SGVerticalTextAlignment v);
  SGTextAlignment getHorizontalAlignment() const { return m_hAlign; }
  SGVerticalTextAlignment getVerticalAlignment() const { return m_vAlign; }
  const SGSize& getTextSize() const { return getContentSize(); }  // the drawn size

 protected:
  UITextRenderer() = default;

 private:
  void render();

  std::string m_text, m_fontName;
  float m_fontSize = 20.0f;
  SGSize m_dimensions;
  SGTextAlignment m_hAlign = kSGTextAlignmentLeft;
  SGVerticalTextAlignment m_vAlign = kSGVerticalTextAlignmentTop;
};

}  // namespace extension
}  // namespace stage2d
