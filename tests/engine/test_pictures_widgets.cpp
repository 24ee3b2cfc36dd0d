// Widgets drawn headless and read back from the saved PNG: a panel with a button,
// a label, a slider at 50% and a loading bar at 75%, each found at its place;
// nine-slice backgrounds keeping their corners; text sizes right at once though
// text is rasterised only when drawn; widgets whose image renderers are made
// late drawing as if made early; and the layouts' margins, gravity and relative
// placement (no drawing needed for those).
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/SGGLSurface.h"
#include "engine/renderer/SGImage.h"
#include "engine/renderer/SGText.h"
#include "engine/renderer/SGTexture2D.h"
#include "engine/renderer/SGTextureCache.h"
#include "engine/scene/SGSpriteFrame.h"
#include "engine/scene/SGSpriteFrameCache.h"
#include "engine/ui/UIImageRenderer.h"
#include "engine/ui/UILayout.h"
#include "engine/ui/UITextInput.h"
#include "engine/ui/UITextRenderer.h"
#include "engine/ui/UIWidgets.h"
#include "gl_test_support.h"
#include "tests/common/TempDirs.h"

namespace stage2d {
namespace {

using namespace extension;
using testing_support::Pixel;

constexpr int kWidth = 480, kHeight = 320;

// A w x h PNG of colourAt(x, y) (y from the top) in this process' own temporary folder; its path.
std::string imageFile(const std::string& name, int w, int h, const std::function<Pixel(int, int)>& colourAt) {
  static const std::string dir = [] {
    const std::string made = stage2d_test::makeTempDir(::testing::TempDir() + "stage2d-widgets-XXXXXX");
    return made.empty() ? ::testing::TempDir() : made + "/";
  }();
  std::vector<uint8_t> px;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Pixel colour = colourAt(x, y);
      px.insert(px.end(), {uint8_t(colour.r), uint8_t(colour.g), uint8_t(colour.b), uint8_t(colour.a)});
    }
  SGImage* image = SGImage::create();
  image->initWithImageData(px.data(), px.size(), SGImage::kFmtRawData, w, h, 8);
  const std::string path = dir + name;
  image->saveToFile(path.c_str(), false);
  return path;
}

std::string solidImage(const std::string& name, int w, int h, Pixel colour) {
  return imageFile(name, w, h, [&](int, int) { return colour; });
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

// ---------------------------------------------------------------- text set out when asked for

// The size sgRenderText gives the text with these settings: what a text
// renderer must report, rasterised or not.
SGSize renderedSize(const std::string& text, const std::string& font, float size, const SGSize& area) {
  SGTextBitmap bitmap;
  if (!sgRenderText(text.c_str(), font.c_str(), size, static_cast<int>(area.width), static_cast<int>(area.height),
                    kSGTextAlignmentLeft, kSGVerticalTextAlignmentTop, &bitmap))
    return SGSizeZero;
  return SGSize(static_cast<float>(bitmap.width), static_cast<float>(bitmap.height));
}

// A label's size (and its renderer's) is right as soon as each setter returns,
// though nothing is rasterised until the label is drawn; so are a button
// title's and a text field's.
TEST_F(WidgetPictures, TextSizesAreRightAsSoonAsASetterReturns) {
  UILabel* label = UILabel::create();
  scene->addChild(label);
  const std::vector<std::pair<const char*, std::function<void()>>> steps = {
      {"text", [&] { label->setText("Score 12"); }},
      {"font size", [&] { label->setFontSize(36); }},
      {"font", [&] { label->setFontName("DejaVuSerif.ttf"); }},
      {"two lines", [&] { label->setText("two\nlines"); }},
      {"text area", [&] { label->setTextAreaSize(SGSize(50, 0)); }},   // "lines" wraps
      {"fixed area", [&] { label->setTextAreaSize(SGSize(70, 30)); }},
      {"area cleared", [&] { label->setTextAreaSize(SGSizeZero); }},
      {"smaller", [&] { label->setFontSize(12); }},
      {"empty", [&] { label->setText(""); }},
      {"text again", [&] { label->setText("x"); }},
  };
  SGSize previous(-1, -1);
  for (const auto& [what, apply] : steps) {
    apply();
    const SGSize want = renderedSize(label->getStringValue(), label->getFontName(),
                                     static_cast<float>(label->getFontSize()), label->getTextAreaSize());
    EXPECT_EQ(label->getSize(), want) << what;
    EXPECT_EQ(label->getVirtualRenderer()->getContentSize(), want) << what;
    EXPECT_NE(want, previous) << what << ": a step that changes nothing shows nothing";
    previous = want;
  }

  UIButton* button = UIButton::create();
  button->setTitleText("OK");
  EXPECT_EQ(button->getTitleRenderer()->getContentSize(), renderedSize("OK", "", 20, SGSizeZero));
  button->setTitleFontSize(40);
  const SGSize big = renderedSize("OK", "", 40, SGSizeZero);
  const SGRect box = button->getTitleRenderer()->boundingBox();  // asked before the size itself
  EXPECT_EQ(box.size, big);
  EXPECT_EQ(button->getTitleRenderer()->getContentSize(), big);
  UITextField* field = UITextField::create();
  field->setPlaceHolder("name");
  EXPECT_EQ(field->getSize(), renderedSize("name", "", 20, SGSizeZero));
  field->setFontSize(30);
  field->setText("Bob");
  EXPECT_EQ(field->getSize(), renderedSize("Bob", "", 30, SGSizeZero));
}

// Text changed after it was drawn draws as text given its last settings from
// the start, and text in a size met before comes out as it did the first time.
TEST_F(WidgetPictures, ChangedTextDrawsAsNewTextAndCachedGlyphsAsFreshOnes) {
  auto place = [&](UILabel* label) {
    label->setPosition(SGPoint(240, 160));
    scene->addChild(label);
  };
  UILabel* changed = UILabel::create();
  changed->setText("Hello");
  place(changed);
  render("widgets_text_before");
  changed->setFontSize(40);
  changed->setText("World!");
  changed->setFontName("DejaVuSerif.ttf");
  render("widgets_text_changed");
  const std::vector<uint8_t> afterChanges = m_pixels;
  scene->removeAllChildren();
  UILabel* fresh = UILabel::create();
  fresh->setFontName("DejaVuSerif.ttf");
  fresh->setFontSize(40);
  fresh->setText("World!");
  place(fresh);
  render("widgets_text_fresh");
  auto bright = [](const Pixel& p) { return p.r > 180 && p.g > 180 && p.b > 180; };
  int lit = 0;
  for (int x = 150; x < 330; ++x) lit += bright(at(x, 160)) ? 1 : 0;
  EXPECT_GT(lit, 10);
  EXPECT_TRUE(afterChanges == m_pixels) << "the changed label does not draw as the fresh one";

  SGTextBitmap first, again, other;
  ASSERT_TRUE(sgRenderText("Ag jump", nullptr, 30, 0, 0, kSGTextAlignmentLeft, kSGVerticalTextAlignmentTop, &first));
  for (float size : {12.0f, 48.0f}) {   // each size set out in its own glyphs
    ASSERT_TRUE(sgRenderText("Ag jump", nullptr, size, 0, 0, kSGTextAlignmentLeft, kSGVerticalTextAlignmentTop, &other));
    EXPECT_EQ(other.width > first.width, size > 30) << size;
    EXPECT_EQ(other.height > first.height, size > 30) << size;
  }
  ASSERT_TRUE(sgRenderText("gA", "DejaVuSerif.ttf", 30, 0, 0, kSGTextAlignmentLeft, kSGVerticalTextAlignmentTop, &other));
  ASSERT_TRUE(sgRenderText("Ag jump", nullptr, 30, 0, 0, kSGTextAlignmentLeft, kSGVerticalTextAlignmentTop, &again));
  EXPECT_EQ(again.width, first.width);
  EXPECT_EQ(again.height, first.height);
  EXPECT_TRUE(again.alpha == first.alpha);
}

// ---------------------------------------------------------------- renderers made when an image comes

// A w x h image of four quarters in four colours, so that flips and slices show.
std::string quartersImage(const std::string& name, int w, int h) {
  return imageFile(name, w, h, [&](int x, int y) {
    const bool right = x >= w / 2, bottom = y >= h / 2;
    return right ? (bottom ? kYellow : kGreen) : (bottom ? kBlue : kRed);
  });
}

// Widgets given their size, flips, slices and percents before their images are
// loaded (so that the renderers for those images are made afterwards) draw as
// the same widgets given the images first: a pressed, a disabled and an idle
// button, a slider with its thumb pressed, a loading bar filled from the right,
// an image view.
TEST_F(WidgetPictures, WidgetsGivenTheirImagesLastDrawAsThoseGivenThemFirst) {
  const std::string quarters = quartersImage("quarters.png", 40, 20);
  const std::string red = solidImage("late_red.png", 12, 30, kRed);
  const std::string blue = solidImage("late_blue.png", 40, 20, kBlue);
  auto build = [&](bool imagesFirst) {
    scene->removeAllChildren();
    std::vector<std::pair<std::function<void()>, std::function<void()>>> widgets;  // images, settings
    for (int i = 0; i < 3; ++i) {
      UIButton* button = UIButton::create();
      button->setPosition(SGPoint(80, 60 + 90.0f * i));
      scene->addChild(button);
      widgets.push_back({[=] { button->loadTextures(blue.c_str(), quarters.c_str(), red.c_str()); },
                         [=] {
                           button->setScale9Enabled(true);
                           button->setCapInsets(SGRect(5, 5, 30, 10));
                           button->setSize(SGSize(120, 60));
                           button->setFlipX(true);
                           button->setPressedActionEnabled(true);
                         }});
    }
    auto* pressed = static_cast<UIButton*>(scene->getChildren()->objectAtIndex(0));
    auto* disabled = static_cast<UIButton*>(scene->getChildren()->objectAtIndex(1));
    UISlider* sliders[2];
    for (int i = 0; i < 2; ++i) {
      UISlider* slider = sliders[i] = UISlider::create();
      slider->setPosition(SGPoint(260, 60 + 45.0f * i));
      scene->addChild(slider);
      widgets.push_back({[=] {
                           slider->loadBarTexture(quarters.c_str());
                           slider->loadProgressBarTexture(blue.c_str());
                           slider->loadSlidBallTextures(quarters.c_str(), red.c_str(), nullptr);
                         },
                         [=] {
                           slider->setSize(SGSize(160, 24));
                           slider->setPercent(30);
                         }});
    }
    UILoadingBar* bar = UILoadingBar::create();
    bar->setPosition(SGPoint(260, 150));
    scene->addChild(bar);
    widgets.push_back({[=] { bar->loadTexture(quarters.c_str()); },
                       [=] {
                         bar->setDirection(LoadingBarTypeRight);
                         bar->setPercent(40);
                       }});
    UIImageView* view = UIImageView::create();
    view->setPosition(SGPoint(260, 250));
    scene->addChild(view);
    widgets.push_back({[=] { view->loadTexture(quarters.c_str()); },
                       [=] {
                         view->setScale9Enabled(true);
                         view->setCapInsets(SGRect(4, 4, 32, 12));
                         view->setSize(SGSize(100, 50));
                         view->setFlipY(true);
                       }});
    for (auto& [images, settings] : widgets) {
      if (imagesFirst) images();
      settings();
      if (!imagesFirst) images();
    }
    pressed->setFocused(true);
    disabled->setBright(false);
    sliders[0]->setFocused(true);
  };
  build(true);
  render("widgets_images_first");
  const std::vector<uint8_t> imagesFirst = m_pixels;
  build(false);
  render("widgets_images_last");
  int drawn = 0;
  for (int y = 0; y < kHeight; y += 2)
    for (int x = 0; x < kWidth; x += 2) drawn += at(x, y).r + at(x, y).g + at(x, y).b > 0 ? 1 : 0;
  EXPECT_GT(drawn, 3000);
  EXPECT_TRUE(imagesFirst == m_pixels) << "the widgets given their images last draw otherwise";
  // The idle button shows its normal image only, the idle slider its normal
  // thumb (40 x 20 at x 228) and not the taller pressed one.
  for (int x : {30, 80, 130}) EXPECT_TRUE(near(x, 240, kBlue)) << x;
  EXPECT_TRUE(near(228, 118, Pixel{0, 0, 0, 255}));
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
