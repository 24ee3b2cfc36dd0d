// [SECTION] label
// [SECTION] atlas label
// [SECTION] image view
#include "engine/platform/Log.h"
#include "engine/renderer/SGTexture2D.h"
#include "engine/renderer/SGTextureCache.h"
#include "engine/scene/SGSprite.h"
#include "engine/ui/UIImageRenderer.h"
#include "engine/ui/UITextRenderer.h"
#include "engine/ui/UIWidgets.h"

namespace stage2d {
namespace extension {

namespace {
constexpr float kTouchScaleChange = 1.1f;
// Negative, so the text or image is drawn beneath child widgets added at z 0 or above.
constexpr int kRendererZ = -1;
}  // namespace

// ---------------------------------------------------------------- [SECTION] label

UILabel* UILabel::create() { return autoreleasedIfInit(new UILabel()); }

// The renderer is made here and the setters use it unchecked, so init() must have succeeded before
// any of them is called.
bool UILabel::init() {
  if (!UIWidget::init()) return false;
  m_label = UITextRenderer::create();
  m_label->setAnchorPoint(SGPoint(0.5f, 0.5f));
  m_label->setFontSize(static_cast<float>(m_fontSize));
  addRenderer(m_label, kRendererZ);
  m_ignoreSize = true;
  return true;
}

// Like the other setters that can change how the text measures, this one ends by updating the
// widget's size from the renderer. A new setter of that kind needs the same last step.
void UILabel::setText(const std::string& text) {
  m_label->setString(text);
  updateContentSizeFromRenderer();
}

const std::string& UILabel::getStringValue() const { return m_label->getString(); }

int UILabel::getStringLength() const {
  int n = 0;
  // Counts characters, not bytes. In UTF-8 each byte after a character's first has the form
  // 10xxxxxx, which the mask turns into 0x80. An e with an acute accent is C3 A9: C3 gives C0 and
  // counts, A9 gives 80 and does not, so the length is 1.
  for (unsigned char c : m_label->getString())
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

void UILabel::setFontSize(int size) {
  m_fontSize = size;
  m_label->setFontSize(static_cast<float>(size));
  updateContentSizeFromRenderer();
}

void UILabel::setFontName(const std::string& name) {
  m_label->setFontName(name);
  updateContentSizeFromRenderer();
}

const std::string& UILabel::getFontName() const { return m_label->getFontName(); }

void UILabel::setTextAreaSize(const SGSize& size) {
  m_label->setDimensions(size);
  updateContentSizeFromRenderer();
}

const SGSize& UILabel::getTextAreaSize() const { return m_label->getDimensions(); }

void UILabel::setTextHorizontalAlignment(SGTextAlignment alignment) {
  // The renderer takes both alignments in one call, so the other one is read back and passed on
  // unchanged.
  m_label->setAlignment(alignment, m_label->getVerticalAlignment());
  updateContentSizeFromRenderer();
}

void UILabel::setTextVerticalAlignment(SGVerticalTextAlignment alignment) {
  m_label->setAlignment(m_label->getHorizontalAlignment(), alignment);
  updateContentSizeFromRenderer();
}

void UILabel::setFlipX(bool flip) {
  UIWidget::setFlipX(flip);
  m_label->setFlipX(flip);
}

void UILabel::setFlipY(bool flip) {
  UIWidget::setFlipY(flip);
  m_label->setFlipY(flip);
}

SGNode* UILabel::getVirtualRenderer() const { return m_label; }
const SGSize& UILabel::getContentRendererSize() const { return m_label->getTextSize(); }

void UILabel::onSizeChanged() {
  UIWidget::onSizeChanged();
  // The renderer's anchor is its centre, so it goes to the middle: a widget of 120 by 40 puts it
  // at (60, 20).
  m_label->setPosition(SGPoint(m_size.width / 2, m_size.height / 2));
}

void UILabel::onPressStateChangedToNormal() {
  // The check allows a call before init() has made the renderer.
  if (m_label) m_label->setScale(1.0f);
}

void UILabel::onPressStateChangedToPressed() {
  if (m_touchScaleChange) m_label->setScale(kTouchScaleChange);
}

// A model of another type is ignored. The alignment goes straight to the renderer with no size
// update of its own; setting the text last measures it with the font, area and alignment all in
// place.
void UILabel::copySpecialProperties(UIWidget* model) {
  auto* label = dynamic_cast<UILabel*>(model);
  if (!label) return;
  setFontName(label->getFontName());
  setFontSize(label->m_fontSize);
  setTextAreaSize(label->getTextAreaSize());
  m_label->setAlignment(label->m_label->getHorizontalAlignment(), label->m_label->getVerticalAlignment());
  setTouchScaleChangeEnabled(label->m_touchScaleChange);
  setText(label->getStringValue());
}

// ---------------------------------------------------------------- [SECTION] atlas label

UILabelAtlas* UILabelAtlas::create() { return autoreleasedIfInit(new UILabelAtlas()); }

bool UILabelAtlas::init() {
  if (!UIWidget::init()) return false;
  // A bare node that only serves as parent of the character sprites. Cascading passes its colour
  // and opacity on to them.
  m_renderer = SGNodeRGBA::create();
  m_renderer->setAnchorPoint(SGPoint(0.5f, 0.5f));
  m_renderer->setCascadeColorEnabled(true);
  m_renderer->setCascadeOpacityEnabled(true);
  addRenderer(m_renderer, kRendererZ);
  m_ignoreSize = true;
  return true;
}

void UILabelAtlas::setProperty(const std::string& text, const std::string& charMapFile, int itemWidth,
                               int itemHeight, const std::string& startCharMap) {
  m_text = text;
  m_charMapFile = charMapFile;
  m_itemWidth = itemWidth;
  m_itemHeight = itemHeight;
  // Only the first byte counts. Going through unsigned char keeps a code above 127 from turning
  // negative; an empty string starts the map at code 0.
  m_startChar = startCharMap.empty() ? 0 : static_cast<unsigned char>(startCharMap[0]);
  rebuild();
}

void UILabelAtlas::setStringValue(const std::string& text) {
  m_text = text;
  rebuild();
}

// One sprite a character, cell i of the map being character startChar + i.
void UILabelAtlas::rebuild() {
  m_renderer->removeAllChildrenWithCleanup(true);
  // Zero stands as the result when there is no map, it fails to load or the cell size is not
  // positive.
  m_textSize = SGSizeZero;
  SGTexture2D* texture =
      m_charMapFile.empty() ? nullptr : SGTextureCache::getInstance()->addImage(m_charMapFile.c_str());
  if (texture && m_itemWidth > 0 && m_itemHeight > 0) {
    const SGSize mapSize = texture->getContentSize();
    // Whole cells only: a map 165 wide with cells of 16 has 10 columns, and the last 5 are not
    // used.
    const int columns = static_cast<int>(mapSize.width) / m_itemWidth;
    const int rows = static_cast<int>(mapSize.height) / m_itemHeight;
    for (size_t i = 0; i < m_text.size(); ++i) {
      // With '0' (48) as the start character and 10 columns, '7' (55) is cell 7, in row 0, column
      // 7; ':' (58) is cell 10, in row 1, column 0.
      const int cell = static_cast<unsigned char>(m_text[i]) - m_startChar;
      // A character outside the map gets no sprite but keeps its gap, because the position below
      // depends on i and not on the sprites made. Testing columns here also protects the division
      // and remainder that follow, as a map narrower than one cell has none.
      if (columns <= 0 || cell < 0 || cell >= columns * rows) continue;
      const SGRect rect(static_cast<float>(cell % columns * m_itemWidth), static_cast<float>(cell / columns * m_itemHeight),
                        static_cast<float>(m_itemWidth), static_cast<float>(m_itemHeight));
      SGSprite* sprite = SGSprite::createWithTexture(texture, rect);
      if (!sprite) continue;
      sprite->setAnchorPoint(SGPointZero);
      sprite->setPosition(SGPoint(static_cast<float>(i * m_itemWidth), 0));
      m_renderer->addChild(sprite);
      sprite->updateDisplayedColor(m_renderer->getDisplayedColor());
      sprite->updateDisplayedOpacity(m_renderer->getDisplayedOpacity());
    }
    // Counts each byte of the text, drawn or not: three bytes with cells 16 wide measure 48.
    m_textSize = SGSize(static_cast<float>(m_text.size() * m_itemWidth), static_cast<float>(m_itemHeight));
  } else if (!m_charMapFile.empty() && !texture) {
    // Logged only when a map was named and did not load; having no map at all is an ordinary empty
    // label.
    SGLog("UILabelAtlas: cannot load the character map %s", m_charMapFile.c_str());
  }
  // The centre anchor works from the content size, so without this the row of characters would not
  // sit in the middle of the widget.
  m_renderer->setContentSize(m_textSize);
  updateContentSizeFromRenderer();
}

void UILabelAtlas::onSizeChanged() {
  UIWidget::onSizeChanged();
  m_renderer->setPosition(SGPoint(m_size.width / 2, m_size.height / 2));
}

void UILabelAtlas::copySpecialProperties(UIWidget* model) {
  auto* atlas = dynamic_cast<UILabelAtlas*>(model);
  if (!atlas) return;
  // The fields are copied directly because setProperty() takes the start character as a string,
  // while only its code is kept. One rebuild then serves them all.
  m_startChar = atlas->m_startChar;
  m_text = atlas->m_text;
  m_charMapFile = atlas->m_charMapFile;
  m_itemWidth = atlas->m_itemWidth;
  m_itemHeight = atlas->m_itemHeight;
  rebuild();
}

// ---------------------------------------------------------------- [SECTION] image view

UIImageView* UIImageView::create() { return autoreleasedIfInit(new UIImageView()); }

bool UIImageView::init() {
  if (!UIWidget::init()) return false;
  m_ignoreSize = true;
  return true;
}

// The renderer is made when an image is loaded (or it is asked for): it would
// draw nothing before. It takes what the view was given meanwhile.
UIImageRenderer* UIImageView::imageRenderer() const {
  if (m_image) return m_image;
  // The const getter getVirtualRenderer() comes through here, so the renderer may have to be made
  // from a const call.
  auto* self = const_cast<UIImageView*>(this);
  UIImageRenderer* r = UIImageRenderer::create();
  r->setScale9Enabled(m_scale9);
  r->setCapInsets(m_capInsets);
  r->setFlipX(m_flipX);
  r->setFlipY(m_flipY);
  r->setPosition(SGPoint(m_size.width / 2, m_size.height / 2));
  r->setPreferredSize(m_size);
  self->addLateRenderer(r, kRendererZ);
  self->m_image = r;
  return r;
}

void UIImageView::loadTexture(const char* fileName, TextureResType type) {
  // A null or empty name keeps the current image. A name that fails to load does not: the renderer
  // is then emptied and its image size is zero.
  if (!fileName || !*fileName) return;
  imageRenderer()->load(fileName, type);
  updateContentSizeFromRenderer();
}

void UIImageView::setScale9Enabled(bool enabled) {
  m_scale9 = enabled;
  if (m_image) m_image->setScale9Enabled(enabled);
  // Slices are meant to fill a size other than the image's own, so the view stops taking its size
  // from the image. Turning slices off does not bring that back.
  if (enabled) ignoreContentAdaptWithSize(false);
}

void UIImageView::setCapInsets(const SGRect& insets) {
  m_capInsets = insets;
  if (m_image) m_image->setCapInsets(insets);
}

void UIImageView::setFlipX(bool flip) {
  UIWidget::setFlipX(flip);
  if (m_image) m_image->setFlipX(flip);
}

void UIImageView::setFlipY(bool flip) {
  UIWidget::setFlipY(flip);
  if (m_image) m_image->setFlipY(flip);
}

SGNode* UIImageView::getVirtualRenderer() const { return imageRenderer(); }
// Answers zero instead of making a renderer just to be measured.
const SGSize& UIImageView::getContentRendererSize() const { return m_image ? m_image->getImageSize() : SGSizeZero; }

void UIImageView::onSizeChanged() {
  UIWidget::onSizeChanged();
  // Nothing is lost by returning here: imageRenderer() reads m_size when it makes the renderer.
  if (!m_image) return;
  m_image->setPosition(SGPoint(m_size.width / 2, m_size.height / 2));
  m_image->setPreferredSize(m_size);
}

void UIImageView::copySpecialProperties(UIWidget* model) {
  auto* view = dynamic_cast<UIImageView*>(model);
  if (!view) return;
  m_scale9 = view->m_scale9;
  m_capInsets = view->m_capInsets;
  // copyImageFrom() also brings the insets, slice mode and drawn size across. If the model has no
  // renderer, one that exists here is emptied but kept for the next load.
  if (view->m_image) imageRenderer()->copyImageFrom(view->m_image);
  else if (m_image) m_image->clear();
}

}  // namespace extension
}  // namespace stage2d
