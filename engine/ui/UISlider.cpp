// [SECTION] slider
// [SECTION] loading bar
#include <algorithm>

#include "engine/input/SGTouch.h"
#include "engine/ui/UIImageRenderer.h"
#include "engine/ui/UIWidgets.h"

namespace stage2d {
namespace extension {

namespace {
constexpr int kBarZ = -3, kProgressZ = -2, kBallZ = -1;
int clampPercent(int percent) { return std::max(0, std::min(100, percent)); }
}  // namespace

// ---------------------------------------------------------------- [SECTION] slider

UISlider* UISlider::create() { return autoreleasedIfInit(new UISlider()); }

bool UISlider::init() {
  if (!UIWidget::init()) return false;
  m_bar = UIImageRenderer::create();
  m_progress = UIFillRenderer::create();
  m_ballNormal = UIImageRenderer::create();
  m_ballPressed = UIImageRenderer::create();
  m_ballDisabled = UIImageRenderer::create();
  addRenderer(m_bar, kBarZ);
  addRenderer(m_progress, kProgressZ);
  for (UIImageRenderer* ball : {m_ballNormal, m_ballPressed, m_ballDisabled}) addRenderer(ball, kBallZ);
  setTouchEnabled(true);
  showBall(m_ballNormal);
  return true;
}

void UISlider::loadBarTexture(const char* fileName, TextureResType type) {
  if (!fileName || !*fileName) return;
  m_bar->load(fileName, type);
  updateContentSizeFromRenderer();
}

void UISlider::loadProgressBarTexture(const char* fileName, TextureResType type) {
  if (!fileName || !*fileName) return;
  m_progress->load(fileName, type);
  onSizeChanged();
}

void UISlider::loadSlidBallTextures(const char* normal, const char* pressed, const char* disabled,
                                    TextureResType type) {
  const char* names[3] = {normal, pressed, disabled};
  UIImageRenderer* balls[3] = {m_ballNormal, m_ballPressed, m_ballDisabled};
  for (int i = 0; i < 3; ++i) {
    if (!names[i] || !*names[i]) continue;
    balls[i]->load(names[i], type);
    balls[i]->setPreferredSize(balls[i]->getImageSize());
  }
  onSizeChanged();
}

void UISlider::setPercent(int percent) {
  m_percent = clampPercent(percent);
  m_progress->setPercent(m_percent);
  const SGPoint at(m_size.width * m_percent / 100.0f, m_size.height / 2);
  for (UIImageRenderer* ball : {m_ballNormal, m_ballPressed, m_ballDisabled}) ball->setPosition(at);
}

float UISlider::getProgressWidth() const { return m_progress->getFilledWidth(); }

// The bar runs across the widget from its left edge (0) to its right edge (100).
int UISlider::percentAt(const SGPoint& worldPoint) {
  if (m_size.width <= 0) return 0;
  const SGPoint local = convertToNodeSpace(worldPoint);
  return clampPercent(static_cast<int>(local.x / m_size.width * 100.0f));
}

void UISlider::addEventListenerSlider(SGObject* target, SEL_SlidPercentChangedEvent selector) {
  m_listener = target;
  m_selector = selector;
}

void UISlider::percentChangedFromTouch(const SGPoint& worldPoint) {
  setPercent(percentAt(worldPoint));
  if (!m_listener || !m_selector) return;
  retain();  // the listener may remove the slider
  (m_listener->*m_selector)(this, SLIDER_PERCENTCHANGED);
  release();
}

bool UISlider::onTouchBegan(SGTouch* touch) {
  if (!UIWidget::onTouchBegan(touch)) return false;
  percentChangedFromTouch(m_touchStartPos);
  return true;
}

void UISlider::onTouchMoved(SGTouch* touch) {
  UIWidget::onTouchMoved(touch);
  percentChangedFromTouch(m_touchMovePos);
}

const SGSize& UISlider::getContentRendererSize() const { return m_bar->getImageSize(); }

void UISlider::onSizeChanged() {
  UIWidget::onSizeChanged();
  m_bar->setPosition(SGPoint(m_size.width / 2, m_size.height / 2));
  m_bar->setPreferredSize(m_size);
  m_progress->setPosition(SGPointZero);
  m_progress->setFullSize(m_size);
  setPercent(m_percent);
}

void UISlider::showBall(UIImageRenderer* shown) {
  if (!m_ballNormal) return;  // the base's init sets the state before the renderers exist
  if (!shown->hasImage()) shown = m_ballNormal;
  for (UIImageRenderer* ball : {m_ballNormal, m_ballPressed, m_ballDisabled}) ball->setVisible(ball == shown);
}

void UISlider::onPressStateChangedToNormal() { showBall(m_ballNormal); }
void UISlider::onPressStateChangedToPressed() { showBall(m_ballPressed); }
void UISlider::onPressStateChangedToDisabled() { showBall(m_ballDisabled); }

void UISlider::copySpecialProperties(UIWidget* model) {
  auto* slider = dynamic_cast<UISlider*>(model);
  if (!slider) return;
  m_bar->copyImageFrom(slider->m_bar);
  if (slider->m_progress->hasImage())
    m_progress->load(slider->m_progress->getFileName().c_str(), slider->m_progress->getResType());
  m_ballNormal->copyImageFrom(slider->m_ballNormal);
  m_ballPressed->copyImageFrom(slider->m_ballPressed);
  m_ballDisabled->copyImageFrom(slider->m_ballDisabled);
  setPercent(slider->m_percent);
}

// ---------------------------------------------------------------- [SECTION] loading bar

UILoadingBar* UILoadingBar::create() { return autoreleasedIfInit(new UILoadingBar()); }

bool UILoadingBar::init() {
  if (!UIWidget::init()) return false;
  m_bar = UIFillRenderer::create();
  addRenderer(m_bar, -1);
  m_ignoreSize = true;
  return true;
}

void UILoadingBar::loadTexture(const char* fileName, TextureResType type) {
  if (!fileName || !*fileName) return;
  m_bar->load(fileName, type);
  updateContentSizeFromRenderer();
}

void UILoadingBar::setDirection(int direction) {
  m_direction = direction == LoadingBarTypeRight ? LoadingBarTypeRight : LoadingBarTypeLeft;
  m_bar->setFromRight(m_direction == LoadingBarTypeRight);
}

void UILoadingBar::setPercent(int percent) {
  m_percent = clampPercent(percent);
  m_bar->setPercent(m_percent);
}

float UILoadingBar::getFilledWidth() const { return m_bar->getFilledWidth(); }
const SGSize& UILoadingBar::getContentRendererSize() const { return m_bar->getImageSize(); }

void UILoadingBar::onSizeChanged() {
  UIWidget::onSizeChanged();
  m_bar->setPosition(SGPointZero);
  m_bar->setFullSize(m_size);
}

void UILoadingBar::copySpecialProperties(UIWidget* model) {
  auto* bar = dynamic_cast<UILoadingBar*>(model);
  if (!bar) return;
  if (bar->m_bar->hasImage()) loadTexture(bar->m_bar->getFileName().c_str(), bar->m_bar->getResType());
  setDirection(bar->m_direction);
  setPercent(bar->m_percent);
}

}  // namespace extension
}  // namespace stage2d
