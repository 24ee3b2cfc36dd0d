/*
 * Keeps the typed text in m_text and shows a string derived from it in a centred label: the grey
 * placeholder when the text is empty, mask characters in password mode, otherwise the text itself.
 * Changes of text, placeholder or mask go through showText, which refreshes the label and then the
 * widget's size. Lengths and deletions count UTF-8 characters, not bytes. A touch that ends while
 * the field is focused makes it the receiver of UITextInput; leaving the stage or being destroyed
 * gives the keyboard up again.
 */
#include "engine/input/SGTouch.h"
#include "engine/ui/UITextRenderer.h"
#include "engine/ui/UIWidgets.h"

namespace stage2d {
namespace extension {

namespace {
constexpr int kRendererZ = -1;
const sgColor3B kPlaceHolderColor{127, 127, 127};

size_t utf8Length(const std::string& text) {
  size_t n = 0;
  // Continuation bytes have the form 10xxxxxx, so counting the other bytes counts characters: C3
  // A9 is two bytes but adds 1.
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

// The first `count` characters of `text` (UTF-8).
std::string utf8Prefix(const std::string& text, size_t count) {
  size_t n = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
      // Here i is the first byte past the wanted characters, so a sequence is not split: 61 C3 A9
      // 62 with count 2 stops at i = 3 and keeps three bytes.
      if (n == count) return text.substr(0, i);
      ++n;
    }
  }
  return text;
}
}  // namespace

UITextField* UITextField::create() { return autoreleasedIfInit(new UITextField()); }

bool UITextField::init() {
  if (!UIWidget::init()) return false;
  m_label = UITextRenderer::create();
  m_label->setAnchorPoint(SGPoint(0.5f, 0.5f));
  addRenderer(m_label, kRendererZ);
  setTouchEnabled(true);
  m_ignoreSize = true;
  return true;
}

// UITextInput holds a plain pointer, so without this typed text would go to a destroyed field.
UITextField::~UITextField() { UITextInput::detach(this); }

void UITextField::setText(const std::string& text) {
  // A negative limit counts as 0 and empties the text; cast without the clamp it would become a
  // huge size_t.
  m_text = m_maxLengthEnabled ? utf8Prefix(text, static_cast<size_t>(std::max(0, m_maxLength))) : text;
  showText();
}

void UITextField::setPlaceHolder(const std::string& text) {
  m_placeHolder = text;
  showText();
}

void UITextField::setFontSize(int size) {
  m_label->setFontSize(static_cast<float>(size));
  updateContentSizeFromRenderer();
}

void UITextField::setFontName(const std::string& name) {
  m_label->setFontName(name);
  updateContentSizeFromRenderer();
}

void UITextField::setMaxLengthEnabled(bool enabled) {
  m_maxLengthEnabled = enabled;
  // Cuts the present text to the limit. Characters cut here do not come back when the limit is
  // raised or turned off.
  setText(m_text);
}

void UITextField::setMaxLength(int length) {
  m_maxLength = length;
  setText(m_text);
}

void UITextField::setPasswordEnabled(bool enabled) {
  m_passwordEnabled = enabled;
  showText();
}

void UITextField::setPasswordStyleText(const char* styleText) {
  if (!styleText || !*styleText) return;
  m_passwordStyle = utf8Prefix(styleText, 1);
  showText();
}

const std::string& UITextField::getShownText() const { return m_label->getString(); }

void UITextField::showText() {
  if (m_text.empty()) {
    m_label->setColor(kPlaceHolderColor);
    m_label->setString(m_placeHolder);
  } else {
    m_label->setColor(sgWHITE);
    std::string shown;
    if (m_passwordEnabled) {
      // One mask per character rather than per byte, so the shown length matches what was typed.
      for (size_t i = utf8Length(m_text); i > 0; --i) shown += m_passwordStyle;
    } else {
      shown = m_text;
    }
    m_label->setString(shown);
  }
  updateContentSizeFromRenderer();
}

void UITextField::setTouchSize(const SGSize& size) {
  m_touchSize = size;
  m_useTouchArea = true;
  invalidateHitBounds();
}

// With a touch area, the area (centred on the field) is what a touch must hit.
SGRect UITextField::getTouchArea() const {
  if (!m_useTouchArea) return UIWidget::getTouchArea();
  // A touch area larger than the field starts at a negative offset: width 140 on a field 100 wide
  // gives x from -20 to 120.
  return SGRect((m_size.width - m_touchSize.width) / 2, (m_size.height - m_touchSize.height) / 2,
                m_touchSize.width, m_touchSize.height);
}

bool UITextField::hitTestLocal(const SGPoint& p) const { return getTouchArea().containsPoint(p); }

SGNode* UITextField::getVirtualRenderer() const { return m_label; }
const SGSize& UITextField::getContentRendererSize() const { return m_label->getTextSize(); }

void UITextField::attachWithIME() { UITextInput::attach(this); }
void UITextField::detachWithIME() { UITextInput::detach(this); }
bool UITextField::hasKeyboard() const { return UITextInput::current() == this; }

void UITextField::insertText(const char* utf8, size_t length) {
  std::string added(utf8, length);
  if (m_maxLengthEnabled) {
    const size_t have = utf8Length(m_text), limit = static_cast<size_t>(std::max(0, m_maxLength));
    // The comparison comes first because limit - have is unsigned and would wrap. With limit 5 and
    // 3 characters present, typing 4 keeps 2.
    added = have >= limit ? std::string() : utf8Prefix(added, limit - have);
  }
  if (added.empty()) return;
  m_text += added;
  showText();
}

void UITextField::deleteBackward() {
  if (m_text.empty()) return;
  // Steps back over continuation bytes to the lead byte, so a text ending in C3 A9 loses both.
  size_t end = m_text.size() - 1;
  while (end > 0 && (static_cast<unsigned char>(m_text[end]) & 0xC0) == 0x80) --end;
  m_text.erase(end);
  showText();
}

// A tap that ends on the field gives it the keyboard.
void UITextField::onTouchEnded(SGTouch* touch) {
  // Read before the base call, which clears m_focused.
  const bool inside = m_focused;
  UIWidget::onTouchEnded(touch);
  if (inside) attachWithIME();
}

void UITextField::onExit() {
  detachWithIME();
  UIWidget::onExit();
}

void UITextField::onSizeChanged() {
  UIWidget::onSizeChanged();
  m_label->setPosition(SGPoint(m_size.width / 2, m_size.height / 2));
}

void UITextField::copySpecialProperties(UIWidget* model) {
  auto* field = dynamic_cast<UITextField*>(model);
  if (!field) return;
  m_label->setFontName(field->m_label->getFontName());
  m_label->setFontSize(field->m_label->getFontSize());
  m_maxLengthEnabled = field->m_maxLengthEnabled;
  m_maxLength = field->m_maxLength;
  m_passwordEnabled = field->m_passwordEnabled;
  m_passwordStyle = field->m_passwordStyle;
  m_placeHolder = field->m_placeHolder;
  m_useTouchArea = field->m_useTouchArea;
  m_touchSize = field->m_touchSize;
  // Comes last, when the limit, mask and placeholder it depends on are in place; it also refreshes
  // the label and size for the font set above.
  setText(field->m_text);
}

}  // namespace extension
}  // namespace stage2d
