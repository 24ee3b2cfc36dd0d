#include "engine/ui/UIImageRenderer.h"
#include "engine/ui/UITextRenderer.h"
#include "engine/ui/UIWidgets.h"

namespace stage2d {
namespace extension {

namespace {
constexpr float kPressedZoom = 1.1f;
constexpr int kImageZ = -2, kTitleZ = -1;
}  // namespace

UIButton* UIButton::create() { return autoreleasedIfInit(new UIButton()); }

bool UIButton::init() {
  if (!UIWidget::init()) return false;
  m_title = UITextRenderer::create();
  m_title->setAnchorPoint(SGPoint(0.5f, 0.5f));
  m_title->setAlignment(kSGTextAlignmentCenter, kSGVerticalTextAlignmentCenter);
  addRenderer(m_title, kTitleZ);
  setTouchEnabled(true);
  onPressStateChangedToNormal();
  return true;
}

// Until an image is loaded into it, a state's renderer would draw nothing, so
// it is made only then, with what the button gave the renderers meanwhile: the
// button's flips, scale-9 mode, the state's cap insets, place and size, and
// for the normal one (which shows for a state without an image) whether it
// shows and its scale; the others never showed.
UIImageRenderer* UIButton::stateRenderer(UIImageRenderer** slot, const SGRect& insets) {
  if (*slot) return *slot;
  UIImageRenderer* r = UIImageRenderer::create();
  const bool normal = slot == &m_normal;
  r->setScale9Enabled(m_scale9);
  r->setCapInsets(insets);
  r->setVisible(normal && m_normalShown);
  r->setFlipX(m_flipX);
  r->setFlipY(m_flipY);
  if (normal) {
    r->setScaleX(m_normalScale.x);
    r->setScaleY(m_normalScale.y);
  }
  r->setPosition(SGPoint(m_size.width / 2, m_size.height / 2));
  r->setPreferredSize(m_size);
  addLateRenderer(r, kImageZ);
  *slot = r;
  return r;
}

// A state image as the model's (no renderer there: no image, the model's insets).
void UIButton::copyStateImage(UIImageRenderer** slot, const UIImageRenderer* model, const SGRect& insets) {
  if (model) {
    stateRenderer(slot, insets)->copyImageFrom(model);
  } else if (*slot) {
    (*slot)->clear();
    (*slot)->setCapInsets(insets);
  }
}

UIImageRenderer* UIButton::getNormalRenderer() const {
  auto* self = const_cast<UIButton*>(this);
  return self->stateRenderer(&self->m_normal, m_normalInsets);
}

UIImageRenderer* UIButton::getPressedRenderer() const {
  auto* self = const_cast<UIButton*>(this);
  return self->stateRenderer(&self->m_pressed, m_pressedInsets);
}

UIImageRenderer* UIButton::getDisabledRenderer() const {
  auto* self = const_cast<UIButton*>(this);
  return self->stateRenderer(&self->m_disabled, m_disabledInsets);
}

// The renderers there are.
template <class F>
void UIButton::forEachImage(F f) {
  for (UIImageRenderer* r : {m_normal, m_pressed, m_disabled})
    if (r) f(r);
}

void UIButton::loadTextures(const char* normal, const char* selected, const char* disabled, TextureResType type) {
  loadTextureNormal(normal, type);
  loadTexturePressed(selected, type);
  loadTextureDisabled(disabled, type);
}

void UIButton::loadTextureNormal(const char* normal, TextureResType type) {
  if (!normal || !*normal) return;
  getNormalRenderer()->load(normal, type);
  updateContentSizeFromRenderer();
}

void UIButton::loadTexturePressed(const char* selected, TextureResType type) {
  if (!selected || !*selected) return;
  getPressedRenderer()->load(selected, type);
  onSizeChanged();
}

void UIButton::loadTextureDisabled(const char* disabled, TextureResType type) {
  if (!disabled || !*disabled) return;
  getDisabledRenderer()->load(disabled, type);
  onSizeChanged();
}

void UIButton::setScale9Enabled(bool enabled) {
  m_scale9 = enabled;
  forEachImage([&](UIImageRenderer* r) { r->setScale9Enabled(enabled); });
}

void UIButton::setCapInsets(const SGRect& insets) {
  setCapInsetsNormalRenderer(insets);
  setCapInsetsPressedRenderer(insets);
  setCapInsetsDisabledRenderer(insets);
}
void UIButton::setCapInsetsNormalRenderer(const SGRect& insets) {
  m_normalInsets = insets;
  if (m_normal) m_normal->setCapInsets(insets);
}
void UIButton::setCapInsetsPressedRenderer(const SGRect& insets) {
  m_pressedInsets = insets;
  if (m_pressed) m_pressed->setCapInsets(insets);
}
void UIButton::setCapInsetsDisabledRenderer(const SGRect& insets) {
  m_disabledInsets = insets;
  if (m_disabled) m_disabled->setCapInsets(insets);
}

// A renderer's flip sets its scale on that axis (a zoom there is lost).
void UIButton::setFlipX(bool flip) {
  UIWidget::setFlipX(flip);
  forEachImage([&](UIImageRenderer* r) { r->setFlipX(flip); });
  if (!m_normal) m_normalScale.x = flip ? -1.0f : 1.0f;
}

void UIButton::setFlipY(bool flip) {
  UIWidget::setFlipY(flip);
  forEachImage([&](UIImageRenderer* r) { r->setFlipY(flip); });
  if (!m_normal) m_normalScale.y = flip ? -1.0f : 1.0f;
}

void UIButton::setTitleText(const std::string& text) { m_title->setString(text); }
const std::string& UIButton::getTitleText() const { return m_title->getString(); }
void UIButton::setTitleColor(const sgColor3B& color) { m_title->setColor(color); }
const sgColor3B& UIButton::getTitleColor() const { return m_title->getColor(); }
void UIButton::setTitleFontSize(float size) { m_title->setFontSize(size); }
float UIButton::getTitleFontSize() const { return m_title->getFontSize(); }
void UIButton::setTitleFontName(const std::string& name) { m_title->setFontName(name); }
const std::string& UIButton::getTitleFontName() const { return m_title->getFontName(); }

const SGSize& UIButton::getContentRendererSize() const { return m_normal ? m_normal->getImageSize() : SGSizeZero; }

void UIButton::onSizeChanged() {
  UIWidget::onSizeChanged();
  const SGPoint centre(m_size.width / 2, m_size.height / 2);
  forEachImage([&](UIImageRenderer* r) {
    r->setPosition(centre);
    r->setPreferredSize(m_size);
  });
  m_title->setPosition(centre);
}

// One state image shows; a state without its own image shows the normal one.
// A normal renderer not made yet keeps what this would give it.
void UIButton::show(UIImageRenderer* shown, float scale) {
  if (!m_title) return;  // the base's init sets the state before the button's own init
  if (!shown || !shown->hasImage()) shown = m_normal;
  forEachImage([&](UIImageRenderer* r) {
    r->setVisible(r == shown);
    r->setScale(1.0f);
    r->setFlipX(m_flipX);
    r->setFlipY(m_flipY);
  });
  if (shown) {
    shown->setScaleX(shown->getScaleX() * scale);
    shown->setScaleY(shown->getScaleY() * scale);
  }
  if (!m_normal) {
    m_normalShown = !shown;
    m_normalScale = SGPoint(m_flipX ? -1.0f : 1.0f, m_flipY ? -1.0f : 1.0f) * (shown ? 1.0f : scale);
  }
}

void UIButton::onPressStateChangedToNormal() { show(m_normal, 1.0f); }
void UIButton::onPressStateChangedToPressed() { show(m_pressed, m_pressedAction ? kPressedZoom : 1.0f); }
void UIButton::onPressStateChangedToDisabled() { show(m_disabled, 1.0f); }

void UIButton::copySpecialProperties(UIWidget* model) {
  auto* button = dynamic_cast<UIButton*>(model);
  if (!button) return;
  setScale9Enabled(button->m_scale9);
  m_normalInsets = button->m_normalInsets;
  m_pressedInsets = button->m_pressedInsets;
  m_disabledInsets = button->m_disabledInsets;
  copyStateImage(&m_normal, button->m_normal, m_normalInsets);
  copyStateImage(&m_pressed, button->m_pressed, m_pressedInsets);
  copyStateImage(&m_disabled, button->m_disabled, m_disabledInsets);
  setPressedActionEnabled(button->m_pressedAction);
  setTitleFontName(button->getTitleFontName());
  setTitleFontSize(button->getTitleFontSize());
  setTitleColor(button->getTitleColor());
  setTitleText(button->getTitleText());
}

}  // namespace extension
}  // namespace stage2d
