// [SECTION] creation and background
// [SECTION] clipping and drawing
// [SECTION] arrangement: linear and relative
#include "engine/ui/UILayout.h"

#include <algorithm>

#include "engine/base/SGAffineTransform.h"
#include "engine/scene/SGDirector.h"
#include "engine/scene/SGGLView.h"
#include "engine/scene/SGLayer.h"
#include "engine/ui/UIImageRenderer.h"

namespace stage2d {
namespace extension {

namespace {
// Both are negative, so the background lies beneath children at z 0 or above, with the colour
// under the image.
constexpr int kColorRendererZ = -2;
constexpr int kImageRendererZ = -1;
}  // namespace

// ---------------------------------------------------------------- [SECTION] creation and background

UILayout* UILayout::create() { return autoreleasedIfInit(new UILayout()); }

bool UILayout::init() {
  if (!UIWidget::init()) return false;
  m_widgetType = WidgetTypeContainer;
  setAnchorPoint(SGPointZero);
  return true;
}

UILayout::~UILayout() = default;

void UILayout::setLayoutType(LayoutType type) {
  m_layoutType = type;
  // Only marks the arrangement as stale. visit() does the work before the next draw, so several
  // changes in one frame cost a single pass.
  m_doLayoutDirty = true;
}

void UILayout::setBackGroundImage(const char* fileName, TextureResType type) {
  if (!fileName || !*fileName) return;
  // Made on first use and given the slice mode and insets stored so far, so those may be set
  // before there is an image.
  if (!m_backGroundImage) {
    m_backGroundImage = UIImageRenderer::create();
    m_backGroundImage->setScale9Enabled(m_backGroundScale9);
    m_backGroundImage->setCapInsets(m_backGroundCapInsets);
    addRenderer(m_backGroundImage, kImageRendererZ);
  }
  m_backGroundImage->load(fileName, type);
  // Without slices the background takes the image's own size, which a new image may change, so the
  // size and position are worked out again.
  onSizeChanged();
}

void UILayout::removeBackGroundImage() {
  if (!m_backGroundImage) return;
  // Calls the node's version directly, since a renderer is no part of the arrangement; the
  // override here would mark the layout stale for nothing.
  SGNodeRGBA::removeChild(m_backGroundImage, true);
  m_backGroundImage = nullptr;
}

void UILayout::setBackGroundImageScale9Enabled(bool enabled) {
  m_backGroundScale9 = enabled;
  if (m_backGroundImage) m_backGroundImage->setScale9Enabled(enabled);
}

void UILayout::setBackGroundImageCapInsets(const SGRect& insets) {
  m_backGroundCapInsets = insets;
  if (m_backGroundImage) m_backGroundImage->setCapInsets(insets);
}

SGSize UILayout::getBackGroundImageTextureSize() const {
  return m_backGroundImage ? m_backGroundImage->getImageSize() : SGSizeZero;
}

void UILayout::setBackGroundColorType(LayoutBackGroundColorType type) {
  if (type == m_colorType) return;
  if (m_colorRender) SGNodeRGBA::removeChild(m_colorRender, true);
  if (m_gradientRender) SGNodeRGBA::removeChild(m_gradientRender, true);
  m_colorRender = nullptr;
  m_gradientRender = nullptr;
  m_colorType = type;
  if (type == LAYOUT_COLOR_SOLID) {
    m_colorRender = SGLayerColor::create();
    addRenderer(m_colorRender, kColorRendererZ);
  } else if (type == LAYOUT_COLOR_GRADIENT) {
    m_gradientRender = SGLayerGradient::create();
    // One object under two pointers: m_gradientRender reaches the gradient's own setters,
    // m_colorRender covers what both kinds share, such as the size.
    m_colorRender = m_gradientRender;
    addRenderer(m_gradientRender, kColorRendererZ);
  }
  // A new renderer knows none of the stored colours, opacity or size, so they are handed over
  // here. With no renderer this does nothing.
  updateColorRenderers();
}

void UILayout::setBackGroundColor(const sgColor3B& color) {
  // Used by the solid background only; the overload with two colours feeds the gradient. Either is
  // stored whatever the current type is, so colours may be set before the type.
  m_color = color;
  updateColorRenderers();
}

void UILayout::setBackGroundColor(const sgColor3B& start, const sgColor3B& end) {
  m_startColor = start;
  m_endColor = end;
  updateColorRenderers();
}

void UILayout::setBackGroundColorOpacity(uint8_t opacity) {
  m_colorOpacity = opacity;
  updateColorRenderers();
}

void UILayout::setBackGroundColorVector(const SGPoint& vector) {
  m_alongVector = vector;
  updateColorRenderers();
}

void UILayout::updateColorRenderers() {
  // The gradient is tested first because m_colorRender is set in that case too, and the solid
  // branch would otherwise take it.
  if (m_gradientRender) {
    m_gradientRender->setStartColor(m_startColor);
    m_gradientRender->setEndColor(m_endColor);
    m_gradientRender->setStartOpacity(m_colorOpacity);
    m_gradientRender->setEndOpacity(m_colorOpacity);
    m_gradientRender->setVector(m_alongVector);
  } else if (m_colorRender) {
    m_colorRender->setColor(m_color);
    m_colorRender->setOpacity(m_colorOpacity);
  }
  if (m_colorRender) {
    m_colorRender->setContentSize(m_size);
    // Hands on the colour and opacity this layout itself inherits, so a tinted or faded parent
    // affects the background at once.
    m_colorRender->updateDisplayedColor(getDisplayedColor());
    m_colorRender->updateDisplayedOpacity(getDisplayedOpacity());
  }
}

void UILayout::onSizeChanged() {
  UIWidget::onSizeChanged();
  // Right, centred and top placements are measured from the layout's size, so they are stale now.
  m_doLayoutDirty = true;
  if (m_colorRender) m_colorRender->setContentSize(m_size);
  if (m_backGroundImage) {
    m_backGroundImage->setPosition(SGPoint(m_size.width / 2, m_size.height / 2));
    // With slices the background covers the layout; without them it keeps the image's own size,
    // centred, and may be smaller or larger than the layout.
    m_backGroundImage->setPreferredSize(m_backGroundScale9 ? m_size : m_backGroundImage->getImageSize());
  }
}

void UILayout::addChild(SGNode* child, int zOrder, int tag) {
  UIWidget::addChild(child, zOrder, tag);
  m_doLayoutDirty = true;
}

void UILayout::removeChild(SGNode* child, bool cleanup) {
  UIWidget::removeChild(child, cleanup);
  m_doLayoutDirty = true;
}

void UILayout::copySpecialProperties(UIWidget* model) {
  auto* layout = dynamic_cast<UILayout*>(model);
  if (!layout) return;
  setClippingEnabled(layout->m_clippingEnabled);
  setLayoutType(layout->m_layoutType);
  // The slice mode and insets go first, so that an image renderer made by setBackGroundImage()
  // starts with them.
  setBackGroundImageScale9Enabled(layout->m_backGroundScale9);
  setBackGroundImageCapInsets(layout->m_backGroundCapInsets);
  if (layout->m_backGroundImage && layout->m_backGroundImage->hasImage())
    setBackGroundImage(layout->m_backGroundImage->getFileName().c_str(), layout->m_backGroundImage->getResType());
  setBackGroundColorType(layout->m_colorType);
  // Assigned directly, unlike the values above, so that one updateColorRenderers() call covers all
  // five.
  m_color = layout->m_color;
  m_startColor = layout->m_startColor;
  m_endColor = layout->m_endColor;
  m_colorOpacity = layout->m_colorOpacity;
  m_alongVector = layout->m_alongVector;
  updateColorRenderers();
}

// ---------------------------------------------------------------- [SECTION] clipping and drawing

SGRect UILayout::getClippingRect() {
  // An upright box in world coordinates. A rotated layout therefore clips to the box around it,
  // not to its own edges: a square of side 100 turned by 45 degrees gives a box about 141 wide.
  return SGRectApplyAffineTransform(SGRect(0, 0, m_size.width, m_size.height), nodeToWorldTransform());
}

// Clipping draws the layout inside a scissor rectangle, the intersection with
// any clipping layout around it, and puts the outer one back afterwards.
void UILayout::visit() {
  // A hidden layout returns before arranging; its stale mark stays set until it is visible again.
  if (!m_visible) return;
  // Arranged before drawing, so the children appear in their new places in this same frame.
  if (m_doLayoutDirty) doLayout();
  SGGLView* view = SGDirector::getInstance()->getOpenGLView();
  if (!m_clippingEnabled || !view) {
    UIWidget::visit();
    return;
  }
  // Read before the scissor is changed below, as these values are what gets restored.
  const bool outerEnabled = view->isScissorEnabled();
  const SGRect outer = view->getScissorRect();
  SGRect clip = getClippingRect();
  if (outerEnabled) {
    // The overlap runs from the larger of the minimums to the smaller of the maximums: 0 to 100
    // inside 60 to 200 leaves 60 to 100, a width of 40. Rectangles that do not meet would give a
    // negative size, which becomes 0 so that nothing shows.
    const float x0 = std::max(clip.getMinX(), outer.getMinX()), y0 = std::max(clip.getMinY(), outer.getMinY());
    const float x1 = std::min(clip.getMaxX(), outer.getMaxX()), y1 = std::min(clip.getMaxY(), outer.getMaxY());
    clip = SGRect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
  }
  view->setScissorInPoints(clip.origin.x, clip.origin.y, clip.size.width, clip.size.height);
  UIWidget::visit();
  if (outerEnabled) view->setScissorInPoints(outer.origin.x, outer.origin.y, outer.size.width, outer.size.height);
  else view->setScissorEnabled(false);
}

// ---------------------------------------------------------------- [SECTION] arrangement: linear and relative

void UILayout::doLayout() {
  m_doLayoutDirty = false;
  switch (m_layoutType) {
    case LAYOUT_LINEAR_VERTICAL: layoutLinearVertical(); break;
    case LAYOUT_LINEAR_HORIZONTAL: layoutLinearHorizontal(); break;
    case LAYOUT_RELATIVE: layoutRelative(); break;
    // Other types leave the children at the positions they were given.
    default: break;
  }
  m_doLayoutDirty = false;  // the children's moves do not ask for another pass
}

namespace {

UILayoutParameter* parameterOf(UIWidget* child, LayoutParameterType type) {
  // May be null, in which case the callers use a default margin and no gravity or alignment.
  return child->getLayoutParameter(type);
}

// The child's anchor offsets: where its position sits inside its own rectangle.
struct Box {
  // Taken once when the box is made. An anchor of 0 means the left or bottom edge, 1 the right or
  // top. For a width of 40 and an anchor of 0.5, leftAt(10) is 30 and rightAt(100) is 80.
  float w, h, ax, ay;
  explicit Box(UIWidget* c)
      : w(c->getSize().width), h(c->getSize().height), ax(c->getAnchorPoint().x), ay(c->getAnchorPoint().y) {}
  float leftAt(float left) const { return left + ax * w; }        // x when the left edge is at `left`
  float rightAt(float right) const { return right - (1 - ax) * w; }
  // The distance from the anchor to the middle is taken off: with a width of 40 and an anchor of
  // 0, centring on 50 gives 30, so the child spans 30 to 70.
  float centreXAt(float centre) const { return centre - w * (0.5f - ax); }
  float bottomAt(float bottom) const { return bottom + ay * h; }
  float topAt(float top) const { return top - (1 - ay) * h; }
  float centreYAt(float centre) const { return centre - h * (0.5f - ay); }
};

}  // namespace

// Children top to bottom in their order; each one's top margin below the previous
// one's bottom margin. Gravity: left (default), right or centred across.
void UILayout::layoutLinearVertical() {
  // The height at which the next child's top margin begins. y runs upwards, so this starts at the
  // layout's height and falls.
  float top = m_size.height;
  for (UIWidget* child : getWidgetChildren()) {
    UILayoutParameter* p = parameterOf(child, LAYOUT_PARAMETER_LINEAR);
    const UIMargin m = p ? p->margin : UIMargin();
    const UILinearGravity g = p ? p->gravity : LINEAR_GRAVITY_NONE;
    Box b(child);
    // Left is the starting case, and a gravity that belongs to the other axis, such as bottom,
    // also ends up here.
    float x = b.leftAt(m.left);
    if (g == LINEAR_GRAVITY_RIGHT) x = b.rightAt(m_size.width - m.right);
    else if (g == LINEAR_GRAVITY_CENTER_HORIZONTAL) x = b.centreXAt(m_size.width / 2);
    // In a layout 200 high, a first child 30 high with its anchor at 0 and a top margin of 10 goes
    // to y 160. A bottom margin of 5 then makes the next child start from 155.
    const float y = b.topAt(top - m.top);
    child->setPosition(SGPoint(x, y));
    // Read back from the child after the move, so the next one follows the edge it really has.
    top = child->getBottomInParent() - m.bottom;
  }
}

// Children left to right; gravity: top (default), bottom or centred down.
void UILayout::layoutLinearHorizontal() {
  float left = 0;
  for (UIWidget* child : getWidgetChildren()) {
    UILayoutParameter* p = parameterOf(child, LAYOUT_PARAMETER_LINEAR);
    const UIMargin m = p ? p->margin : UIMargin();
    const UILinearGravity g = p ? p->gravity : LINEAR_GRAVITY_NONE;
    Box b(child);
    // Gravity has no say along the row. With margins of 10 on the left and 5 on the right, a first
    // child 50 wide spans 10 to 60 and the next starts from 65.
    const float x = b.leftAt(left + m.left);
    // Top is the starting case, as left is in the vertical arrangement; centring below ignores the
    // margins.
    float y = b.topAt(m_size.height - m.top);
    if (g == LINEAR_GRAVITY_BOTTOM) y = b.bottomAt(m.bottom);
    else if (g == LINEAR_GRAVITY_CENTER_VERTICAL) y = b.centreYAt(m_size.height / 2);
    child->setPosition(SGPoint(x, y));
    left = child->getRightInParent() + m.right;
  }
}

// First the children placed against the layout's own edges (no parameter: top
// left), then, in order, those placed beside a sibling named by relativeToName.
void UILayout::layoutRelative() {
  const float W = m_size.width, H = m_size.height;
  // One copy of the list serves both passes and the name lookups, so they all see the same
  // children in the same order.
  const std::vector<UIWidget*> children = getWidgetChildren();
  // The first sibling wins when names repeat. An empty name finds nothing, so a child that names
  // no sibling is not tied to one that has no name either.
  auto siblingNamed = [&](const std::string& name) -> UIWidget* {
    for (UIWidget* c : children) {
      UILayoutParameter* p = parameterOf(c, LAYOUT_PARAMETER_RELATIVE);
      if (p && !name.empty() && p->relativeName == name) return c;
    }
    return nullptr;
  };
  // Edge-placed children must be in position before others are measured against them. Within the
  // second pass a sibling is used where it stands at that moment, so in a chain of siblings each
  // one has to come before the child that refers to it.
  for (int pass = 0; pass < 2; ++pass) {
    for (UIWidget* child : children) {
      UILayoutParameter* p = parameterOf(child, LAYOUT_PARAMETER_RELATIVE);
      const UIRelativeAlign a = p ? p->align : RELATIVE_ALIGN_NONE;
      const UIMargin m = p ? p->margin : UIMargin();
      // Relies on the order of the enum: from this value on, an alignment refers to a sibling;
      // below it, to the layout's edges. A new value has to go on the right side of that line. It
      // also means that p is not null whenever beside is true.
      const bool beside = a >= RELATIVE_LOCATION_ABOVE_LEFTALIGN;
      if (beside != (pass == 1)) continue;
      Box b(child);
      // Starts at the top left with both margins applied. The edge cases below override just the
      // axis they change, and a centred axis ignores its margins.
      float x = b.leftAt(m.left), y = b.topAt(H - m.top);
      if (!beside) {
        switch (a) {
          case RELATIVE_ALIGN_PARENT_TOP_CENTER_HORIZONTAL: x = b.centreXAt(W / 2); break;
          case RELATIVE_ALIGN_PARENT_TOP_RIGHT: x = b.rightAt(W - m.right); break;
          case RELATIVE_ALIGN_PARENT_LEFT_CENTER_VERTICAL: y = b.centreYAt(H / 2); break;
          case RELATIVE_CENTER_IN_PARENT: x = b.centreXAt(W / 2); y = b.centreYAt(H / 2); break;
          case RELATIVE_ALIGN_PARENT_RIGHT_CENTER_VERTICAL: x = b.rightAt(W - m.right); y = b.centreYAt(H / 2); break;
          case RELATIVE_ALIGN_PARENT_LEFT_BOTTOM: y = b.bottomAt(m.bottom); break;
          case RELATIVE_ALIGN_PARENT_BOTTOM_CENTER_HORIZONTAL: x = b.centreXAt(W / 2); y = b.bottomAt(m.bottom); break;
          case RELATIVE_ALIGN_PARENT_RIGHT_BOTTOM: x = b.rightAt(W - m.right); y = b.bottomAt(m.bottom); break;
          default: break;  // none and top left
        }
      } else {
        UIWidget* r = siblingNamed(p->relativeToName);
        // Without its sibling the child stays where it was.
        if (!r) continue;
        const float l = r->getLeftInParent(), rt = r->getRightInParent();
        const float bt = r->getBottomInParent(), tp = r->getTopInParent();
        // The sibling's middle, used by the centred cases, which apply a margin only on the axis
        // pointing away from the sibling.
        const float cx = (l + rt) / 2, cy = (bt + tp) / 2;
        switch (a) {
          // For a sibling that starts at x 20 and has its top at y 90, a child with its anchor at
          // 0, a left margin of 5 and a bottom margin of 10 goes to (25, 100).
          case RELATIVE_LOCATION_ABOVE_LEFTALIGN: x = b.leftAt(l + m.left); y = b.bottomAt(tp + m.bottom); break;
          case RELATIVE_LOCATION_ABOVE_CENTER: x = b.centreXAt(cx); y = b.bottomAt(tp + m.bottom); break;
          case RELATIVE_LOCATION_ABOVE_RIGHTALIGN: x = b.rightAt(rt - m.right); y = b.bottomAt(tp + m.bottom); break;
          case RELATIVE_LOCATION_LEFT_OF_TOPALIGN: x = b.rightAt(l - m.right); y = b.topAt(tp - m.top); break;
          case RELATIVE_LOCATION_LEFT_OF_CENTER: x = b.rightAt(l - m.right); y = b.centreYAt(cy); break;
          case RELATIVE_LOCATION_LEFT_OF_BOTTOMALIGN: x = b.rightAt(l - m.right); y = b.bottomAt(bt + m.bottom); break;
          case RELATIVE_LOCATION_RIGHT_OF_TOPALIGN: x = b.leftAt(rt + m.left); y = b.topAt(tp - m.top); break;
          case RELATIVE_LOCATION_RIGHT_OF_CENTER: x = b.leftAt(rt + m.left); y = b.centreYAt(cy); break;
          case RELATIVE_LOCATION_RIGHT_OF_BOTTOMALIGN: x = b.leftAt(rt + m.left); y = b.bottomAt(bt + m.bottom); break;
          // Below, the child's top hangs under the sibling's bottom: with that bottom at 50, a top
          // margin of 10 and a child 30 high anchored at 0, y is 10.
          case RELATIVE_LOCATION_BELOW_LEFTALIGN: x = b.leftAt(l + m.left); y = b.topAt(bt - m.top); break;
          case RELATIVE_LOCATION_BELOW_CENTER: x = b.centreXAt(cx); y = b.topAt(bt - m.top); break;
          default: x = b.rightAt(rt - m.right); y = b.topAt(bt - m.top); break;  // below, right-aligned
        }
      }
      child->setPosition(SGPoint(x, y));
    }
  }
}

}  // namespace extension
}  // namespace stage2d
