// Pictures: colour layers, gradients and z-order rendered headless through
// Mesa, checked at known pixels. Screenshots go to the test output folder.
#include "engine/scene/SGLayer.h"
#include "gl_test_support.h"

namespace stage2d {
namespace {

constexpr int kWidth = 160, kHeight = 120;

using testing_support::Pixel;

// The director keeps its default projection; tests that care set their own.
using PicturesTest = testing_support::GLSceneTest<kWidth, kHeight, kSGDirectorProjectionDefault, 2>;

TEST_F(PicturesTest, ColourLayerFillsTheWindowInEitherProjection) {
  scene->addChild(SGLayerColor::create(sgc4(255, 0, 0, 255)));
  for (sgDirectorProjection projection : {kSGDirectorProjection3D, kSGDirectorProjection2D}) {
    SCOPED_TRACE(static_cast<int>(projection));
    SGDirector::getInstance()->setProjection(projection);
    render(projection == kSGDirectorProjection2D ? "colour_layer_2d" : "colour_layer_3d");
    for (auto xy : {std::make_pair(0, 0), std::make_pair(kWidth - 1, kHeight - 1), std::make_pair(80, 60)})
      expectPixel(xy.first, xy.second, {255, 0, 0, 255});
  }
  EXPECT_EQ(SGDirector::getInstance()->getDrawCallsOfLastFrame(), 1u);
}

TEST_F(PicturesTest, SizedLayerCoversOnlyItsRectangleAndBlendsItsAlpha) {
  SGDirector::getInstance()->setProjection(kSGDirectorProjection2D);
  scene->addChild(SGLayerColor::create(sgc4(255, 255, 255, 255)));
  SGLayerColor* shade = SGLayerColor::create(sgc4(0, 0, 255, 128), 40, 30);
  shade->setPosition(SGPoint(20, 10));
  scene->addChild(shade);
  render("sized_layer");
  // Half blue over white; the blend (a, 1 - a) leaves the surface's alpha at a * a + (1 - a).
  expectPixel(30, 20, {127, 127, 255, 191});
  expectPixel(10, 5, {255, 255, 255, 255});
  expectPixel(61, 20, {255, 255, 255, 255});  // just right of the rectangle
  expectPixel(59, 39, {127, 127, 255, 191});  // its top-right corner
  // A screenshot shows the colours as the screen does: opaque.
  const std::string shot = testing::TempDir() + "sized_layer_shot.png";
  ASSERT_TRUE(s_surface->savePNG(shot));
  int width = 0, height = 0;
  std::vector<uint8_t> png;
  ASSERT_TRUE(sgLoadPNG(shot, &width, &height, &png));
  const size_t i = (static_cast<size_t>(kHeight - 1 - 20) * kWidth + 30) * 4;
  EXPECT_EQ(std::vector<int>(png.begin() + i, png.begin() + i + 4), std::vector<int>({127, 127, 255, 255}));
  shade->changeWidthAndHeight(10, 10);
  render("sized_layer_changed");
  expectPixel(40, 30, {255, 255, 255, 255});
}

TEST_F(PicturesTest, GradientRunsFromStartToEndAlongItsVector) {
  SGDirector::getInstance()->setProjection(kSGDirectorProjection2D);
  SGLayerGradient* gradient = SGLayerGradient::create(sgc4(255, 0, 0, 255), sgc4(0, 0, 255, 255));
  scene->addChild(gradient);
  render("gradient_vertical");
  expectPixel(80, kHeight - 1, {254, 0, 1, 255}, 4);  // start at the top
  expectPixel(80, 0, {1, 0, 254, 255}, 4);            // end at the bottom
  expectPixel(80, 60, {127, 0, 128, 255}, 4);
  gradient->setVector(SGPoint(1, 0));  // start on the left
  gradient->setEndColor(sgc3(0, 255, 0));
  render("gradient_horizontal");
  expectPixel(0, 60, {254, 1, 0, 255}, 4);
  expectPixel(kWidth - 1, 60, {1, 254, 0, 255}, 4);
}

TEST_F(PicturesTest, ZOrderDecidesWhatLiesOnTop) {
  SGDirector::getInstance()->setProjection(kSGDirectorProjection2D);
  SGLayerColor* green = SGLayerColor::create(sgc4(0, 255, 0, 255), 60, 60);
  SGLayerColor* blue = SGLayerColor::create(sgc4(0, 0, 255, 255), 60, 60);
  blue->setPosition(SGPoint(30, 30));
  scene->addChild(green, 1);
  scene->addChild(blue, 0);
  render("zorder_green_on_top");
  expectPixel(45, 45, {0, 255, 0, 255});
  expectPixel(80, 80, {0, 0, 255, 255});
  green->setZOrder(-1);
  render("zorder_blue_on_top");
  expectPixel(45, 45, {0, 0, 255, 255});
  expectPixel(10, 10, {0, 255, 0, 255});
}

TEST_F(PicturesTest, StatisticsOverlayDrawsOnlyWhenAskedAndIsNotCounted) {
  SGDirector* director = SGDirector::getInstance();
  scene->addChild(SGLayerColor::create(sgc4(0, 0, 0, 255)));
  auto litInCorner = [&] {
    int lit = 0;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 60; ++x) lit += at(x, y).r > 200;
    return lit;
  };
  render("stats_off");
  EXPECT_EQ(litInCorner(), 0);
  director->setDisplayStats(true);
  render("stats_on");
  EXPECT_GT(litInCorner(), 20);
  EXPECT_EQ(director->getDrawCallsOfLastFrame(), 1u) << "the overlay's own drawing is not a scene draw call";
}

TEST_F(PicturesTest, ScissorInPointsClipsDrawingAndReadsBack) {
  SGDirector::getInstance()->setProjection(kSGDirectorProjection2D);
  view->setDesignResolutionSize(80, 60, kResolutionShowAll);  // two pixels per point
  scene->addChild(SGLayerColor::create(sgc4(255, 255, 0, 255), 80, 60));
  struct Clip : SGNode {
    void visit() override {
      SGGLView* v = SGDirector::getInstance()->getOpenGLView();
      v->setScissorInPoints(10, 10, 20, 15);
      SGNode::visit();
      v->setScissorEnabled(false);
    }
  };
  // The clip node draws nothing itself; the scissor it sets clips its child, drawn over the scene.
  Clip* clip = new Clip();
  clip->autorelease();
  clip->addChild(SGLayerColor::create(sgc4(0, 0, 255, 255), 80, 60));
  SGDirector::getInstance()->setNotificationNode(clip);
  render("scissor");
  expectPixel(25, 25, {0, 0, 255, 255});   // inside the box: 20..60 x 20..50 pixels
  expectPixel(15, 25, {255, 255, 0, 255});
  expectPixel(25, 55, {255, 255, 0, 255});
  view->setScissorInPoints(1, 2, 3, 4);
  EXPECT_TRUE(view->isScissorEnabled());
  EXPECT_EQ(view->getScissorRect(), SGRect(1, 2, 3, 4));
  view->setScissorEnabled(false);
  EXPECT_FALSE(view->isScissorEnabled());
  SGDirector::getInstance()->setNotificationNode(nullptr);
}

}  // namespace
}  // namespace stage2d
