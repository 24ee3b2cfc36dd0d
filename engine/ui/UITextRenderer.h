// The text of a widget (a label, a button's title, a text field): a sprite whose
// texture is the text rasterised by FreeType in white, tinted by the sprite's
// colour. The text is laid out in the text area when one is set (wrapped to its
// width, aligned in it), else it takes its own extent. An empty text draws nothing.
//
// Setting the text out is lazy: the setters only note what changed. The size is
// worked out once, when something asks for it (the content size, the anchor in
// points, the transform, the visibility), from the cached glyph metrics; the
// texture is rasterised once, when the text is drawn or its texture is asked for.
// So a widget built from a layout file with its font, size and text set one after
// the other sets its text out once, and draws it once it is on the stage.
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

  // Each of these sets a pending change out first.
  const SGSize& getContentSize() const override;
  const SGPoint& getAnchorPointInPoints() const override;
  bool isVisible() const override;
  void setVisible(bool visible) override;
  SGAffineTransform nodeToParentTransform() override;
  SGTexture2D* getTexture() const override;           // rasterises a pending text
  void setFlipX(bool flip);
  void setFlipY(bool flip);
  void visit() override;                              // rasterises a pending text, then draws

 protected:
  UITextRenderer() = default;

 private:
  void changed() { m_layoutStale = true; }
  void layOut() const;                                // the size, visibility and quad of the text
  void makeTexture() const;                           // the texture of a laid-out text

  std::string m_text, m_fontName;
  float m_fontSize = 20.0f;
  SGSize m_dimensions;
  SGTextAlignment m_hAlign = kSGTextAlignmentLeft;
  SGVerticalTextAlignment m_vAlign = kSGVerticalTextAlignmentTop;
  // Set by the setters; the size, quad and visibility of the sprite are the
  // previous text's until layOut runs, and its texture is null until makeTexture.
  mutable bool m_layoutStale = false;
  mutable bool m_textureStale = false;
};

}  // namespace extension
}  // namespace stage2d
