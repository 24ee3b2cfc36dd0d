// Widgets drawn headless and read back from the saved PNG: a panel with a button,
// a label, a slider at 50% and a loading bar at 75%, each found at its place;
// nine-slice backgrounds keeping their corners; and the layouts' margins,
// gravity and relative placement (no drawing needed for those).
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/platform/SGGLSurface.h"
#include "engine/renderer/SGImage.h"
#include "engine/renderer/SGTexture2D.h"
#include "engine/renderer/SGTextureCache.h"
#include "engine/scene/SGSpriteFrame.h"
#include "engine/scene/SGSpriteFrameCache.h"
#include "engine/ui/UIImageRenderer.h"
#include "engine/ui/UILayout.h"
#include "engine/ui/UITextInput.h"
#include "engine/ui/UIWidgets.h"
#include "gl_test_support.h"

namespace stage2d {
namespace {

using namespace extension;
using testing_support::Pixel;

constexpr int kWidth = 480, kHeight = 320;

// A solid w x h PNG in this process' own temporary folder; its path.
std::string solidImage(const std::string& name, int w, int h, Pixel colour) {
  static const std::string dir = [] {
    std::string pattern = ::testing::TempDir() + "stage2d-widgets-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    const char* made = mkdtemp(buffer.data());
    return made ? std::string(made) + "/" : ::testing::TempDir();
  }();
  std::vector<uint8_t> px;
  for (int i = 0; i < w * h; ++i)
    px.insert(px.end(), {uint8_t(colour.r), uint8_t(colour.g), uint8_t(colour.b), uint8_t(colour.a)});
  SGImage* image = SGImage::create();
  image->initWithImageData(px.data(), px.size(), SGImage::kFmtRawData, w, h, 8);
  const std::string path = dir + name;
  image->saveToFile(path.c_str(), false);
  return path;
}

// The frame as saved to a PNG and read back; pixels in GL order (y from the bottom).
class WidgetPictures : public testing_support::GLSceneTest<kWidth, kHeight, kSGDirectorProjection2D, 3> {
 protected:
  void renderAndReadPNG(const char* name) {
    render(name);
    const std::string path = ::testing::TempDir() + std::string(name) + ".png";
    ASSERT_TRUE(s_surface->savePNG(path));
    int w = 0, h = 0;
    ASSERT_TRUE(sgLoadPNG(path, &w, &h, &m_pixels));
    ASSERT_EQ(w, kWidth);
    ASSERT_EQ(h, kHeight);
  }
  bool near(int x, int y, Pixel want) const {
    const Pixel p = at(x, y);
    return std::abs(p.r - want.r) <= 8 && std::abs(p.g - want.g) <= 8 && std::abs(p.b - want.b) <= 8;
  }
  int count(int x0, int y0, int x1, int y1, bool (*test)(const Pixel&)) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += test(at(x, y)) ? 1 : 0;
    return n;
  }
};

const Pixel kPanel{40, 40, 40, 255}, kGreen{0, 200, 0, 255}, kGrey{128, 128, 128, 255}, kBlue{0, 0, 255, 255},
    kYellow{255, 255, 0, 255}, kRed{255, 0, 0, 255};

TEST_F(WidgetPictures, PanelWithButtonLabelSliderAndLoadingBar) {
  UILayout* panel = UILayout::create();
  panel->setSize(SGSize(kWidth, kHeight));
  panel->setBackGroundColorType(LAYOUT_COLOR_SOLID);
  panel->setBackGroundColor(sgc3(40, 40, 40));
  scene->addChild(panel);

  UIButton* button = UIButton::create();
  button->loadTextureNormal(solidImage("button.png", 120, 40, kGreen).c_str());
  button->setTitleText("Go");
  button->setTitleFontSize(24);
  button->setPosition(SGPoint(120, 250));   // covers x 60..180, y 230..270
  panel->addChild(button);

  UILabel* label = UILabel::create();
  label->setFontSize(32);
  label->setText("Hello");
  label->setPosition(SGPoint(120, 150));
  panel->addChild(label);

  UISlider* slider = UISlider::create();
  slider->loadBarTexture(solidImage("bar.png", 200, 20, kGrey).c_str());
  slider->loadProgressBarTexture(solidImage("progress.png", 200, 20, kBlue).c_str());
  slider->loadSlidBallTextures(solidImage("ball.png", 12, 30, kYellow).c_str(), nullptr, nullptr);
  slider->setPosition(SGPoint(340, 250));   // the bar covers x 240..440
  slider->setPercent(50);
  panel->addChild(slider);

  UILoadingBar* bar = UILoadingBar::create();
  bar->loadTexture(solidImage("loading.png", 200, 16, kRed).c_str());
  bar->setPosition(SGPoint(340, 150));      // covers x 240..440, y 142..158
  bar->setPercent(75);
  panel->addChild(bar);

  renderAndReadPNG("widgets_panel");

  // The button's image around its title, and the panel outside it.
  EXPECT_TRUE(near(70, 250, kGreen));
  EXPECT_TRUE(near(170, 235, kGreen));
  EXPECT_TRUE(near(50, 250, kPanel));
  // The title's and the label's glyphs: bright pixels where the text is, none beside it.
  auto bright = [](const Pixel& p) { return p.r > 180 && p.g > 180 && p.b > 180; };
  EXPECT_GT(count(100, 235, 140, 265, bright), 20);
  EXPECT_GT(count(70, 130, 170, 170, bright), 80);
  EXPECT_EQ(count(0, 100, 60, 200, bright), 0);
  // The slider: progress up to its middle (x 340), the thumb there, the bare bar beyond.
  EXPECT_TRUE(near(250, 250, kBlue));
  EXPECT_TRUE(near(320, 250, kBlue));
  EXPECT_TRUE(near(340, 250, kYellow));
  EXPECT_TRUE(near(360, 250, kGrey));
  EXPECT_TRUE(near(435, 250, kGrey));
  // The loading bar at 75% ends at x 240 + 150 = 390.
  auto red = [](const Pixel& p) { return p.r > 200 && p.g < 60 && p.b < 60; };
  int lastRed = -1;
  for (int x = 230; x < 450; ++x)
    if (red(at(x, 150))) lastRed = x;
  EXPECT_TRUE(red(at(241, 150)));
  EXPECT_NEAR(lastRed, 389, 1);
  EXPECT_TRUE(near(400, 150, kPanel));
}

TEST_F(WidgetPictures, NineSliceBackgroundKeepsItsCorners) {
  // A 30 x 30 frame image: a 10-pixel red border around a blue centre.
  std::vector<uint8_t> px;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 30; ++x) {
      const bool border = x < 10 || x >= 20 || y < 10 || y >= 20;
      px.insert(px.end(), {uint8_t(border ? 255 : 0), 0, uint8_t(border ? 0 : 255), 255});
    }
  SGImage* image = SGImage::create();
  image->initWithImageData(px.data(), px.size(), SGImage::kFmtRawData, 30, 30, 8);
  const std::string path = ::testing::TempDir() + "widgets_frame.png";
  image->saveToFile(path.c_str(), false);

  UILayout* panel = UILayout::create();
  panel->setBackGroundImageScale9Enabled(true);
  panel->setBackGroundImageCapInsets(SGRect(10, 10, 10, 10));
  panel->setBackGroundImage(path.c_str());
  panel->setSize(SGSize(200, 100));
  panel->setPosition(SGPoint(100, 100));    // covers x 100..300, y 100..200
  scene->addChild(panel);
  EXPECT_EQ(panel->getBackGroundImageTextureSize(), SGSize(30, 30));

  renderAndReadPNG("widgets_nine_slice");
  EXPECT_TRUE(near(105, 105, kRed));        // corners and edges stay 10 pixels wide
  EXPECT_TRUE(near(295, 195, kRed));
  EXPECT_TRUE(near(200, 105, kRed));
  EXPECT_TRUE(near(112, 150, kBlue));       // the centre stretches right up to them
  EXPECT_TRUE(near(288, 150, kBlue));
  EXPECT_TRUE(near(200, 150, kBlue));
  EXPECT_TRUE(near(95, 150, Pixel{0, 0, 0, 255}));
}

TEST_F(WidgetPictures, ImageViewFromASpriteFrameShowsOnlyThatFrame) {
  // A 40 x 20 sheet: red on the left half, blue on the right; the frame is the right half.
  const std::string sheet = solidImage("sheet_red.png", 40, 20, kRed);
  SGTexture2D* texture = SGTextureCache::getInstance()->addImage(sheet.c_str());
  ASSERT_NE(texture, nullptr);
  std::vector<uint8_t> px;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 40; ++x) px.insert(px.end(), {uint8_t(x < 20 ? 255 : 0), 0, uint8_t(x < 20 ? 0 : 255), 255});
  texture->initWithData(px.data(), kSGTexture2DPixelFormat_RGBA8888, 40, 20, SGSize(40, 20));
  SGSpriteFrameCache::getInstance()->addSpriteFrame(SGSpriteFrame::createWithTexture(texture, SGRect(20, 0, 20, 20)),
                                                    "right.png");
  UIImageView* view = UIImageView::create();
  view->loadTexture("right.png", UI_TEX_TYPE_PLIST);
  EXPECT_EQ(view->getSize(), SGSize(20, 20));
  view->setScale9Enabled(true);
  view->setSize(SGSize(100, 40));
  view->setPosition(SGPoint(240, 160));     // covers x 190..290, y 140..180
  scene->addChild(view);
  renderAndReadPNG("widgets_frame_image");
  EXPECT_TRUE(near(192, 142, kBlue));
  EXPECT_TRUE(near(240, 160, kBlue));
  EXPECT_TRUE(near(288, 178, kBlue));
  EXPECT_TRUE(near(186, 160, Pixel{0, 0, 0, 255}));
}

TEST_F(WidgetPictures, ClippingLayoutCutsItsChildren) {
  UILayout* panel = UILayout::create();
  panel->setSize(SGSize(100, 100));
  panel->setPosition(SGPoint(100, 100));
  panel->setClippingEnabled(true);
  UILayout* child = UILayout::create();
  child->setBackGroundColorType(LAYOUT_COLOR_SOLID);
  child->setBackGroundColor(sgc3(0, 255, 0));
  child->setSize(SGSize(200, 50));          // sticks out to x 300
  child->setPosition(SGPoint(0, 25));
  panel->addChild(child);
  scene->addChild(panel);
  renderAndReadPNG("widgets_clipping");
  EXPECT_TRUE(near(150, 150, Pixel{0, 255, 0, 255}));
  EXPECT_TRUE(near(250, 150, Pixel{0, 0, 0, 255}));
}

// ---------------------------------------------------------------- layout rules

UIWidget* sized(float w, float h, UILayoutParameter* parameter = nullptr) {
  UIButton* b = UIButton::create();
  b->setSize(SGSize(w, h));
  b->setAnchorPoint(SGPointZero);           // positions name the bottom-left corners
  if (parameter) b->setLayoutParameter(parameter);
  return b;
}

UILayout* layoutOf(LayoutType type, std::initializer_list<UIWidget*> children) {
  UILayout* layout = UILayout::create();
  layout->setSize(SGSize(200, 300));
  layout->setLayoutType(type);
  for (UIWidget* c : children) layout->addChild(c);
  layout->doLayout();
  return layout;
}

using WidgetLayoutRules = testing_support::EngineTest;

TEST_F(WidgetLayoutRules, LinearLayoutsStackWithMarginsAndGravity) {
  UIWidget* a = sized(50, 20, UILayoutParameter::createLinear(LINEAR_GRAVITY_NONE, UIMargin(5, 10, 0, 4)));
  UIWidget* b = sized(60, 30, UILayoutParameter::createLinear(LINEAR_GRAVITY_RIGHT, UIMargin(0, 6, 8, 0)));
  UIWidget* c = sized(70, 40, UILayoutParameter::createLinear(LINEAR_GRAVITY_CENTER_HORIZONTAL));
  layoutOf(LAYOUT_LINEAR_VERTICAL, {a, b, c});
  EXPECT_EQ(a->getPosition(), SGPoint(5, 300 - 10 - 20));           // 270; the next top: 270 - 4
  EXPECT_EQ(b->getPosition(), SGPoint(200 - 8 - 60, 266 - 6 - 30));  // 230
  EXPECT_EQ(c->getPosition(), SGPoint(100 - 35, 230 - 40));

  UIWidget* d = sized(50, 20, UILayoutParameter::createLinear(LINEAR_GRAVITY_NONE, UIMargin(5, 10, 3, 0)));
  UIWidget* e = sized(60, 30, UILayoutParameter::createLinear(LINEAR_GRAVITY_BOTTOM, UIMargin(2, 0, 0, 7)));
  UIWidget* f = sized(70, 40, UILayoutParameter::createLinear(LINEAR_GRAVITY_CENTER_VERTICAL));
  layoutOf(LAYOUT_LINEAR_HORIZONTAL, {d, e, f});
  EXPECT_EQ(d->getPosition(), SGPoint(5, 300 - 10 - 20));
  EXPECT_EQ(e->getPosition(), SGPoint(5 + 50 + 3 + 2, 7));
  EXPECT_EQ(f->getPosition(), SGPoint(120, 150 - 20));
}

TEST_F(WidgetLayoutRules, RelativeLayoutAlignsToTheParentAndToNamedSiblings) {
  UIWidget* corner = sized(40, 20, UILayoutParameter::createRelative(RELATIVE_ALIGN_PARENT_RIGHT_BOTTOM,
                                                                    UIMargin(0, 0, 5, 6), "corner"));
  UIWidget* centre = sized(60, 30, UILayoutParameter::createRelative(RELATIVE_CENTER_IN_PARENT));
  // Placed beside `corner`, though it comes first among the children.
  UIWidget* above = sized(10, 10, UILayoutParameter::createRelative(RELATIVE_LOCATION_ABOVE_RIGHTALIGN,
                                                                   UIMargin(0, 0, 0, 2), "", "corner"));
  UIWidget* lost = sized(10, 10, UILayoutParameter::createRelative(RELATIVE_LOCATION_BELOW_CENTER,
                                                                  UIMargin(), "", "nobody"));
  lost->setPosition(SGPoint(1, 1));
  layoutOf(LAYOUT_RELATIVE, {above, corner, centre, lost});
  EXPECT_EQ(corner->getPosition(), SGPoint(200 - 5 - 40, 6));
  EXPECT_EQ(centre->getPosition(), SGPoint(70, 135));
  EXPECT_EQ(above->getPosition(), SGPoint(155 + 40 - 10, 6 + 20 + 2));
  EXPECT_EQ(lost->getPosition(), SGPoint(1, 1));  // no such sibling: left where it was
}

TEST_F(WidgetLayoutRules, TextFieldTakesTypedTextOnlyWithTheKeyboard) {
  UITextField* field = UITextField::create();
  field->setMaxLengthEnabled(true);
  field->setMaxLength(4);
  EXPECT_FALSE(UITextInput::insertText("lost"));
  field->attachWithIME();
  EXPECT_TRUE(UITextInput::insertText("h\xC3\xA9llo"));  // five characters, six bytes: cut to four
  EXPECT_EQ(field->getStringValue(), "h\xC3\xA9ll");
  EXPECT_TRUE(UITextInput::deleteBackward());
  EXPECT_TRUE(UITextInput::deleteBackward());
  EXPECT_TRUE(UITextInput::deleteBackward());
  EXPECT_EQ(field->getStringValue(), "h");  // the two-byte character went whole
  field->setPasswordEnabled(true);
  UITextInput::insertText("ab");
  EXPECT_EQ(field->getShownText(), "***");
  field->detachWithIME();
  EXPECT_FALSE(UITextInput::deleteBackward());
}

}  // namespace
}  // namespace stage2d
