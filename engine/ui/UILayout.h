// The layout container: a widget that arranges its child widgets (absolutely,
// in a vertical or horizontal line, or relative to itself and each other, with
// margins and gravity from their layout parameters), draws a background colour
// (solid or gradient) and a background image (stretched or nine-slice) below
// them, and can clip them to its own rectangle (drawing and touches alike).
#pragma once

#include "engine/ui/UIWidget.h"

namespace stage2d {

class SGLayerColor;
class SGLayerGradient;

namespace extension {

class UIImageRenderer;

enum LayoutBackGroundColorType : int { LAYOUT_COLOR_NONE = 0, LAYOUT_COLOR_SOLID = 1, LAYOUT_COLOR_GRADIENT = 2 };
enum LayoutType : int { LAYOUT_ABSOLUTE = 0, LAYOUT_LINEAR_VERTICAL = 1, LAYOUT_LINEAR_HORIZONTAL = 2, LAYOUT_RELATIVE = 3 };

class UILayout : public UIWidget {
 public:
  static UILayout* create();
  bool init() override;                                   // bottom-left anchor, zero size
  ~UILayout() override;
  std::string getDescription() const override { return "Layout"; }

  // ---------------------------------------------------------------- arrangement
  void setLayoutType(LayoutType type);
  LayoutType getLayoutType() const { return m_layoutType; }
  void requestDoLayout() override { m_doLayoutDirty = true; }
  void doLayout();                                        // arranges the children now when asked to

  // ---------------------------------------------------------------- clipping
  void setClippingEnabled(bool enabled) { m_clippingEnabled = enabled; }
  bool isClippingEnabled() const override { return m_clippingEnabled; }
  SGRect getClippingRect();                               // the layout's rectangle in world space

  // ---------------------------------------------------------------- background
  void setBackGroundImage(const char* fileName, TextureResType type = UI_TEX_TYPE_LOCAL);
  void removeBackGroundImage();
  void setBackGroundImageScale9Enabled(bool enabled);
  void setBackGroundImageCapInsets(const SGRect& insets);
  SGSize getBackGroundImageTextureSize() const;
  void setBackGroundColorType(LayoutBackGroundColorType type);
  LayoutBackGroundColorType getBackGroundColorType() const { return m_colorType; }
  void setBackGroundColor(const sgColor3B& color);        // the solid colour
  void setBackGroundColor(const sgColor3B& start, const sgColor3B& end);  // the gradient's colours
  const sgColor3B& getBackGroundColor() const { return m_color; }
  void setBackGroundColorOpacity(uint8_t opacity);
  uint8_t getBackGroundColorOpacity() const { return m_colorOpacity; }
  void setBackGroundColorVector(const SGPoint& vector);   // the gradient's direction
  UIImageRenderer* getBackGroundImageRenderer() const { return m_backGroundImage; }

  // ---------------------------------------------------------------- node
  void addChild(SGNode* child, int zOrder, int tag) override;
  using UIWidget::addChild;
  void removeChild(SGNode* child, bool cleanup = true) override;
  void visit() override;

 protected:
  UILayout() = default;
  void onSizeChanged() override;
  UIWidget* createCloneInstance() override { return UILayout::create(); }
  void copySpecialProperties(UIWidget* model) override;

 private:
  void layoutLinearVertical();
  void layoutLinearHorizontal();
  void layoutRelative();
  void updateColorRenderers();

  LayoutType m_layoutType = LAYOUT_ABSOLUTE;
  bool m_doLayoutDirty = true;
  bool m_clippingEnabled = false;
  UIImageRenderer* m_backGroundImage = nullptr;           // a renderer child, created on first use
  bool m_backGroundScale9 = false;
  SGRect m_backGroundCapInsets;
  LayoutBackGroundColorType m_colorType = LAYOUT_COLOR_NONE;
  SGLayerColor* m_colorRender = nullptr;                  // renderer children while their type is on
  SGLayerGradient* m_gradientRender = nullptr;
  sgColor3B m_color = sgWHITE, m_startColor = sgWHITE, m_endColor = sgWHITE;
  uint8_t m_colorOpacity = 255;
  SGPoint m_alongVector{0, -1};
};

}  // namespace extension
}  // namespace stage2d
