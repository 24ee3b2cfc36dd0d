// [SECTION] slider
// [SECTION] loading bar
#include <algorithm>

#include "engine/input/SGTouch.h"
#include "engine/ui/UIImageRenderer.h"
#include "engine/ui/UIWidgets.h"

namespace stage2d {
namespace extension {

namespace {
constexpr int kBarZ = -3, kProgressZ = -2, kBallZ = -1;  // slider
constexpr int kLoadingBarZ = -1;
int clampPercent(int percent) { return std::max(0, std::min(100, percent)); }

// A fill renderer made once its widget loads an image, at the full size,
// percent and side the widget gave it meanwhile.
UIFillRenderer* fillAsGiven(const SGSize& fullSize, int percent, bool fromRight) {
  UIFillRenderer* fill = UIFillRenderer::create();
  fill->setFullSize(fullSize);
  fill->setPercent(percent);
  fill->setFromRight(fromRight);
  return fill;
}
}  // namespace

// ---------------------------------------------------------------- [SECTION] slider

UISlider* UISlider::create() { return autoreleasedIfInit(new UISlider()); }

bool UISlider::init() {
  if (!UIWidget::init()) return false;
  setTouchEnabled(true);
  showBall(BALL_NORMAL);
  return true;
}

// A part's renderer is made when an image is loaded into it: until then it
// would draw nothing. Made late, it takes what the slider gave the parts
// meanwhile: its place and size, the percent, whether it is the ball shown.
UIImageRenderer* UISlider::barRenderer() {
  if (m_bar) return m_bar;
  m_bar = UIImageRenderer::create();
  m_bar->setPosition(SGPoint(m_size.width / 2, m_size.height / 2));
  m_bar->setPreferredSize(m_size);
  addLateRenderer(m_bar, kBarZ);
  return m_bar;
}

UIFillRenderer* UISlider::progressRenderer() {
  if (m_progress) return m_progress;
  m_progress = fillAsGiven(m_fullSize, m_fillPercent, false);
  addLateRenderer(m_progress, kProgressZ);
  return m_progress;
}

UIImageRenderer* UISlider::ballRenderer(int ball) {
  if (m_balls[ball]) return m_balls[ball];
  UIImageRenderer* r = UIImageRenderer::create();
  r->setPosition(ballPosition());
  r->setVisible(ball == m_ballShown);
  addLateRenderer(r, kBallZ);
  m_balls[ball] = r;
  return r;
}

SGPoint UISlider::ballPosition() const { return SGPoint(m_size.width * m_percent / 100.0f, m_size.height / 2); }

void UISlider::loadBarTexture(const char* fileName, TextureResType type) {
  if (!fileName || !*fileName) return;
  barRenderer()->load(fileName, type);
  updateContentSizeFromRenderer();
}

void UISlider::loadProgressBarTexture(const char* fileName, TextureResType type) {
  if (!fileName || !*fileName) return;
  progressRenderer()->load(fileName, type);
  onSizeChanged();
}

void UISlider::loadSlidBallTextures(const char* normal, const char* pressed, const char* disabled,
                                    TextureResType type) {
  const char* names[BALL_COUNT] = {normal, pressed, disabled};
  for (int i = 0; i < BALL_COUNT; ++i) {
    if (!names[i] || !*names[i]) continue;
    UIImageRenderer* ball = ballRenderer(i);
    ball->load(names[i], type);
    ball->setPreferredSize(ball->getImageSize());
  }
  onSizeChanged();
}

void UISlider::setPercent(int percent) {
  m_percent = clampPercent(percent);
  m_fillPercent = m_percent;
  if (m_progress) m_progress->setPercent(m_percent);
  const SGPoint at = ballPosition();
  for (UIImageRenderer* ball : m_balls)
    if (ball) ball->setPosition(at);
}

// What the progress renderer gives, made or not: its full width is the
// slider's since the last size change, and its percent the slider's since then.
float UISlider::getProgressWidth() const {
  return m_progress ? m_progress->getFilledWidth() : m_fullSize.width * m_fillPercent / 100.0f;
}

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

const SGSize& UISlider::getContentRendererSize() const { return m_bar ? m_bar->getImageSize() : SGSizeZero; }

void UISlider::onSizeChanged() {
  UIWidget::onSizeChanged();
  if (m_bar) {
    m_bar->setPosition(SGPoint(m_size.width / 2, m_size.height / 2));
    m_bar->setPreferredSize(m_size);
  }
  if (m_progress) {
    m_progress->setPosition(SGPointZero);
    m_progress->setFullSize(m_size);
  }
  m_fullSize = m_size;
  setPercent(m_percent);
}

// The ball of the state shows, or the normal one for a state without an image.
void UISlider::showBall(int ball) {
  if (!m_balls[ball] || !m_balls[ball]->hasImage()) ball = BALL_NORMAL;
  m_ballShown = ball;
  for (int i = 0; i < BALL_COUNT; ++i)
    if (m_balls[i]) m_balls[i]->setVisible(i == ball);
}

void UISlider::onPressStateChangedToNormal() { showBall(BALL_NORMAL); }
void UISlider::onPressStateChangedToPressed() { showBall(BALL_PRESSED); }
void UISlider::onPressStateChangedToDisabled() { showBall(BALL_DISABLED); }

void UISlider::copySpecialProperties(UIWidget* model) {
  auto* slider = dynamic_cast<UISlider*>(model);
  if (!slider) return;
  if (slider->m_bar) barRenderer()->copyImageFrom(slider->m_bar);
  else if (m_bar) m_bar->clear();
  if (slider->m_progress && slider->m_progress->hasImage())
    progressRenderer()->load(slider->m_progress->getFileName().c_str(), slider->m_progress->getResType());
  for (int i = 0; i < BALL_COUNT; ++i) {
    if (slider->m_balls[i]) ballRenderer(i)->copyImageFrom(slider->m_balls[i]);
    else if (m_balls[i]) m_balls[i]->clear();
  }
  setPercent(slider->m_percent);
}

// ---------------------------------------------------------------- [SECTION] loading bar

UILoadingBar* UILoadingBar::create() { return autoreleasedIfInit(new UILoadingBar()); }

bool UILoadingBar::init() {
  if (!UIWidget::init()) return false;
  m_ignoreSize = true;
  return true;
}

// The bar's renderer is made when an image is loaded into it (it would draw
// nothing before), with the bar's size, percent and side.
UIFillRenderer* UILoadingBar::barRenderer() {
  if (m_bar) return m_bar;
  m_bar = fillAsGiven(m_fullSize, m_percent, m_direction == LoadingBarTypeRight);
  addLateRenderer(m_bar, kLoadingBarZ);
  return m_bar;
}

void UILoadingBar::loadTexture(const char* fileName, TextureResType type) {
  if (!fileName || !*fileName) return;
  barRenderer()->load(fileName, type);
  updateContentSizeFromRenderer();
}

void UILoadingBar::setDirection(int direction) {
  m_direction = direction == LoadingBarTypeRight ? LoadingBarTypeRight : LoadingBarTypeLeft;
  if (m_bar) m_bar->setFromRight(m_direction == LoadingBarTypeRight);
}

void UILoadingBar::setPercent(int percent) {
  m_percent = clampPercent(percent);
  if (m_bar) m_bar->setPercent(m_percent);
}

float UILoadingBar::getFilledWidth() const {
  return m_bar ? m_bar->getFilledWidth() : m_fullSize.width * m_percent / 100.0f;
}
const SGSize& UILoadingBar::getContentRendererSize() const { return m_bar ? m_bar->getImageSize() : SGSizeZero; }

void UILoadingBar::onSizeChanged() {
  UIWidget::onSizeChanged();
  m_fullSize = m_size;
  if (m_bar) {
    m_bar->setPosition(SGPointZero);
    m_bar->setFullSize(m_size);
  }
}

void UILoadingBar::copySpecialProperties(UIWidget* model) {
  auto* bar = dynamic_cast<UILoadingBar*>(model);
  if (!bar) return;
  if (bar->m_bar && bar->m_bar->hasImage())
    loadTexture(bar->m_bar->getFileName().c_str(), bar->m_bar->getResType());
  setDirection(bar->m_direction);
  setPercent(bar->m_percent);
}

}  // namespace extension
}  // namespace stage2d
