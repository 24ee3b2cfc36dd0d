// The seven leaf widgets: button, label, image view, text field, atlas label,
// slider and loading bar. Each one draws through renderer children (images and
// text) that follow its size; those whose size follows their content (the
// default for label, image view, text field, atlas label and loading bar, and
// for a button or slider until it is given a size) take the size of their image
// or text.
#pragma once

#include <string>

#include "engine/renderer/SGText.h"
#include "engine/ui/UITextInput.h"
#include "engine/ui/UIWidget.h"

namespace stage2d {
namespace extension {

class UIImageRenderer;
class UIFillRenderer;
class UITextRenderer;

// ---------------------------------------------------------------- button
// Three state images (normal, pressed, disabled; a missing pressed or disabled
// image shows the normal one) and a title centred on them. With the pressed
// action the images grow by a tenth while pressed.
class UIButton : public UIWidget {
 public:
  static UIButton* create();
  bool init() override;                                   // touch-enabled
  std::string getDescription() const override { return "Button"; }

  void loadTextures(const char* normal, const char* selected, const char* disabled,
                    TextureResType type = UI_TEX_TYPE_LOCAL);  // null names load nothing for that state
  void loadTextureNormal(const char* normal, TextureResType type = UI_TEX_TYPE_LOCAL);
  void loadTexturePressed(const char* selected, TextureResType type = UI_TEX_TYPE_LOCAL);
  void loadTextureDisabled(const char* disabled, TextureResType type = UI_TEX_TYPE_LOCAL);
  void setScale9Enabled(bool enabled);
  bool isScale9Enabled() const { return m_scale9; }
  void setCapInsets(const SGRect& insets);                // all three images
  void setCapInsetsNormalRenderer(const SGRect& insets);
  void setCapInsetsPressedRenderer(const SGRect& insets);
  void setCapInsetsDisabledRenderer(const SGRect& insets);
  void setPressedActionEnabled(bool enabled) { m_pressedAction = enabled; }
  bool isPressedActionEnabled() const { return m_pressedAction; }
  void setFlipX(bool flip) override;
  void setFlipY(bool flip) override;

  void setTitleText(const std::string& text);
  const std::string& getTitleText() const;
  void setTitleColor(const sgColor3B& color);
  const sgColor3B& getTitleColor() const;
  void setTitleFontSize(float size);
  float getTitleFontSize() const;
  void setTitleFontName(const std::string& name);
  const std::string& getTitleFontName() const;

  UIImageRenderer* getNormalRenderer() const;             // made when first needed
  UIImageRenderer* getPressedRenderer() const;
  UIImageRenderer* getDisabledRenderer() const;
  UITextRenderer* getTitleRenderer() const { return m_title; }

 protected:
  UIButton() = default;
  void onSizeChanged() override;
  const SGSize& getContentRendererSize() const override;
  void onPressStateChangedToNormal() override;
  void onPressStateChangedToPressed() override;
  void onPressStateChangedToDisabled() override;
  UIWidget* createCloneInstance() override { return UIButton::create(); }
  void copySpecialProperties(UIWidget* model) override;

 private:
  void show(UIImageRenderer* shown, float scale);
  UIImageRenderer* stateRenderer(UIImageRenderer** slot, const SGRect& insets);
  void copyStateImage(UIImageRenderer** slot, const UIImageRenderer* model, const SGRect& insets);
  template <class F>
  void forEachImage(F f);

  UIImageRenderer* m_normal = nullptr;                    // each null until an image is loaded (or asked for)
  UIImageRenderer* m_pressed = nullptr;
  UIImageRenderer* m_disabled = nullptr;
  UITextRenderer* m_title = nullptr;
  SGRect m_normalInsets, m_pressedInsets, m_disabledInsets;  // for the renderers not made yet
  bool m_normalShown = true;                              // the normal renderer's look while not made yet
  SGPoint m_normalScale{1.0f, 1.0f};
  bool m_scale9 = false, m_pressedAction = false;
};

// ---------------------------------------------------------------- label
// FreeType text in a font and size, laid out in its text area (when set) with
// horizontal and vertical alignment. With touch-scale-change it grows by a
// tenth while pressed.
class UILabel : public UIWidget {
 public:
  static UILabel* create();
  bool init() override;
  std::string getDescription() const override { return "Label"; }

  void setText(const std::string& text);
  const std::string& getStringValue() const;
  int getStringLength() const;                            // in characters (UTF-8)
  void setFontSize(int size);
  int getFontSize() const { return m_fontSize; }
  void setFontName(const std::string& name);
  const std::string& getFontName() const;
  void setTextAreaSize(const SGSize& size);               // zero: the text's own extent
  const SGSize& getTextAreaSize() const;
  void setTextHorizontalAlignment(SGTextAlignment alignment);
  void setTextVerticalAlignment(SGVerticalTextAlignment alignment);
  void setTouchScaleChangeEnabled(bool enabled) { m_touchScaleChange = enabled; }
  bool isTouchScaleChangeEnabled() const { return m_touchScaleChange; }
  void setFlipX(bool flip) override;
  void setFlipY(bool flip) override;
  SGNode* getVirtualRenderer() const;

 protected:
  UILabel() = default;
  void onSizeChanged() override;
  const SGSize& getContentRendererSize() const override;
  void onPressStateChangedToNormal() override;
  void onPressStateChangedToPressed() override;
  UIWidget* createCloneInstance() override { return UILabel::create(); }
  void copySpecialProperties(UIWidget* model) override;

 private:
  UITextRenderer* m_label = nullptr;
  int m_fontSize = 20;
  bool m_touchScaleChange = false;
};

// ---------------------------------------------------------------- image view
class UIImageView : public UIWidget {
 public:
  static UIImageView* create();
  bool init() override;
  std::string getDescription() const override { return "ImageView"; }

  void loadTexture(const char* fileName, TextureResType type = UI_TEX_TYPE_LOCAL);
  void setScale9Enabled(bool enabled);
  void setCapInsets(const SGRect& insets);
  void setFlipX(bool flip) override;
  void setFlipY(bool flip) override;
  SGNode* getVirtualRenderer() const;

 protected:
  UIImageView() = default;
  void onSizeChanged() override;
  const SGSize& getContentRendererSize() const override;
  UIWidget* createCloneInstance() override { return UIImageView::create(); }
  void copySpecialProperties(UIWidget* model) override;

 private:
  UIImageRenderer* imageRenderer() const;

  UIImageRenderer* m_image = nullptr;                     // null until an image is loaded (or asked for)
  bool m_scale9 = false;                                  // for the renderer not made yet
  SGRect m_capInsets;
};

// ---------------------------------------------------------------- text field
// Entered text (or the grey placeholder while it is empty), optionally limited to
// a number of characters, optionally shown as one password character per
// character. A tap that ends on the field gives it the keyboard (UITextInput).
class UITextField : public UIWidget, public UITextInputReceiver {
 public:
  static UITextField* create();
  bool init() override;                                   // touch-enabled
  ~UITextField() override;
  std::string getDescription() const override { return "TextField"; }

  void setText(const std::string& text);                  // cut to the length limit when it is on
  const std::string& getStringValue() const { return m_text; }
  void setPlaceHolder(const std::string& text);
  const std::string& getPlaceHolder() const { return m_placeHolder; }
  void setFontSize(int size);
  void setFontName(const std::string& name);
  void setMaxLengthEnabled(bool enabled);
  bool isMaxLengthEnabled() const { return m_maxLengthEnabled; }
  void setMaxLength(int length);
  int getMaxLength() const { return m_maxLength; }
  void setPasswordEnabled(bool enabled);
  bool isPasswordEnabled() const { return m_passwordEnabled; }
  void setPasswordStyleText(const char* styleText);       // its first character stands for each one
  const std::string& getPasswordStyleText() const { return m_passwordStyle; }
  const std::string& getShownText() const;                // what the field draws
  void setTouchSize(const SGSize& size);                  // a touch area centred on the field
  const SGSize& getTouchSize() const { return m_touchSize; }
  bool hitTestLocal(const SGPoint& localPoint) const override;
  SGRect getTouchArea() const override;
  SGNode* getVirtualRenderer() const;

  void attachWithIME();                                   // takes the keyboard
  void detachWithIME();
  bool hasKeyboard() const;
  void insertText(const char* utf8, size_t length) override;  // up to the length limit
  void deleteBackward() override;                         // the last character

  void onTouchEnded(SGTouch* touch) override;
  void onExit() override;

 protected:
  UITextField() = default;
  void onSizeChanged() override;
  const SGSize& getContentRendererSize() const override;
  UIWidget* createCloneInstance() override { return UITextField::create(); }
  void copySpecialProperties(UIWidget* model) override;

 private:
  void showText();

  UITextRenderer* m_label = nullptr;
  std::string m_text, m_placeHolder, m_passwordStyle = "*";
  bool m_maxLengthEnabled = false, m_passwordEnabled = false, m_useTouchArea = false;
  int m_maxLength = 10;
  SGSize m_touchSize;
};

// ---------------------------------------------------------------- atlas label
// Text drawn from a character-map image: cells of itemWidth x itemHeight, row by
// row from the top left, the first cell showing startCharMap. Characters outside
// the map leave their cell empty.
class UILabelAtlas : public UIWidget {
 public:
  static UILabelAtlas* create();
  bool init() override;
  std::string getDescription() const override { return "LabelAtlas"; }

  void setProperty(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                   const std::string& startCharMap);
  void setStringValue(const std::string& text);
  const std::string& getStringValue() const { return m_text; }
  SGNode* getVirtualRenderer() const { return m_renderer; }

 protected:
  UILabelAtlas() = default;
  void onSizeChanged() override;
  const SGSize& getContentRendererSize() const override { return m_textSize; }
  UIWidget* createCloneInstance() override { return UILabelAtlas::create(); }
  void copySpecialProperties(UIWidget* model) override;

 private:
  void rebuild();

  SGNodeRGBA* m_renderer = nullptr;                       // the cells' sprites
  std::string m_text, m_charMapFile;
  int m_itemWidth = 0, m_itemHeight = 0;
  unsigned char m_startChar = 0;
  SGSize m_textSize;
};

// ---------------------------------------------------------------- slider
enum SliderEventType : int { SLIDER_PERCENTCHANGED = 0 };
typedef void (SGObject::*SEL_SlidPercentChangedEvent)(SGObject* sender, int type);  // a SliderEventType
#define sliderpercentchangedselector(_SELECTOR) static_cast<stage2d::extension::SEL_SlidPercentChangedEvent>(&_SELECTOR)

// A bar across the widget, the progress bar filled from its left edge to the
// percent, and a thumb at the percent. A touch on the slider, and each move of
// it, sets the percent from the touch's x along the bar and reports the change.
class UISlider : public UIWidget {
 public:
  static UISlider* create();
  bool init() override;                                   // touch-enabled
  std::string getDescription() const override { return "Slider"; }

  void loadBarTexture(const char* fileName, TextureResType type = UI_TEX_TYPE_LOCAL);
  void loadProgressBarTexture(const char* fileName, TextureResType type = UI_TEX_TYPE_LOCAL);
  void loadSlidBallTextures(const char* normal, const char* pressed, const char* disabled,
                            TextureResType type = UI_TEX_TYPE_LOCAL);
  void setPercent(int percent);                           // 0..100
  int getPercent() const { return m_percent; }
  int percentAt(const SGPoint& worldPoint);               // the percent a touch there gives
  void addEventListenerSlider(SGObject* target, SEL_SlidPercentChangedEvent selector);  // replaces the previous one
  float getProgressWidth() const;                         // the drawn width of the progress bar

  bool onTouchBegan(SGTouch* touch) override;
  void onTouchMoved(SGTouch* touch) override;

 protected:
  UISlider() = default;
  void onSizeChanged() override;
  const SGSize& getContentRendererSize() const override;
  void onPressStateChangedToNormal() override;
  void onPressStateChangedToPressed() override;
  void onPressStateChangedToDisabled() override;
  UIWidget* createCloneInstance() override { return UISlider::create(); }
  void copySpecialProperties(UIWidget* model) override;

 private:
  enum { BALL_NORMAL = 0, BALL_PRESSED, BALL_DISABLED, BALL_COUNT };
  void percentChangedFromTouch(const SGPoint& worldPoint);
  void showBall(int ball);
  UIImageRenderer* barRenderer();
  UIFillRenderer* progressRenderer();
  UIImageRenderer* ballRenderer(int ball);
  SGPoint ballPosition() const;

  // Each renderer is null until an image is loaded into it.
  UIImageRenderer* m_bar = nullptr;
  UIFillRenderer* m_progress = nullptr;
  UIImageRenderer* m_balls[BALL_COUNT] = {};
  int m_ballShown = BALL_NORMAL;
  SGSize m_fullSize;                                      // the size at 100 percent, as of the last size change
  int m_fillPercent = 100;                                // the percent the progress renderer takes
  int m_percent = 0;
  SGObject* m_listener = nullptr;                         // not retained: the listener's owner keeps it
  SEL_SlidPercentChangedEvent m_selector = nullptr;
};

// ---------------------------------------------------------------- loading bar
enum LoadingBarType : int { LoadingBarTypeLeft = 0, LoadingBarTypeRight = 1 };

// The bar image filled to the percent, from the left edge (LoadingBarTypeLeft)
// or from the right edge.
class UILoadingBar : public UIWidget {
 public:
  static UILoadingBar* create();
  bool init() override;
  std::string getDescription() const override { return "LoadingBar"; }

  void loadTexture(const char* fileName, TextureResType type = UI_TEX_TYPE_LOCAL);
  void setDirection(int direction);                       // LoadingBarType
  int getDirection() const { return m_direction; }
  void setPercent(int percent);                           // 0..100
  int getPercent() const { return m_percent; }
  float getFilledWidth() const;

 protected:
  UILoadingBar() = default;
  void onSizeChanged() override;
  const SGSize& getContentRendererSize() const override;
  UIWidget* createCloneInstance() override { return UILoadingBar::create(); }
  void copySpecialProperties(UIWidget* model) override;

 private:
  UIFillRenderer* barRenderer();

  UIFillRenderer* m_bar = nullptr;                        // null until an image is loaded
  SGSize m_fullSize;                                      // the size at 100 percent, as of the last size change
  int m_direction = LoadingBarTypeLeft;
  int m_percent = 100;
};

}  // namespace extension
}  // namespace stage2d
