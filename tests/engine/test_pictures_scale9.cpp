// Pictures of sprites and nine-slice sprites: a red sprite on the left and a
// blue nine-slice sprite stretched to three times its size on the right,
// rendered headless, saved as a PNG and checked in the decoded file. The
// nine-slice image marks the outer quarter of each corner in yellow, so a
// corner that stretched would show a yellow block three times as wide.
#include <unistd.h>

#include <string>
#include <vector>

#include "engine/renderer/SGImage.h"
#include "engine/renderer/SGTexture2D.h"
#include "engine/renderer/SGTextureCache.h"
#include "engine/scene/SGScale9Sprite.h"
#include "engine/scene/SGSprite.h"
#include "gl_test_support.h"

namespace stage2d {
namespace {

constexpr int kWidth = 160, kHeight = 120;
constexpr int kSide = 12, kInset = 4, kMark = 2;

using testing_support::Pixel;
using Scale9PicturesTest = testing_support::GLSceneTest<kWidth, kHeight, kSGDirectorProjection2D, 2>;

const Pixel kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kYellow{255, 255, 0, 255}, kBlack{0, 0, 0, 255};

std::string tempPath(const std::string& name) {
  return "/tmp/stage2d_scale9_" + std::to_string(getpid()) + "_" + name;
}

// A side x side PNG of one colour, or blue with yellow outer corner marks.
std::string writeImage(const std::string& name, int side, bool marked, Pixel colour) {
  std::vector<uint8_t> rgba;
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      bool nearX = x < kMark || x >= side - kMark, nearY = y < kMark || y >= side - kMark;
      Pixel p = marked && nearX && nearY ? kYellow : colour;
      rgba.insert(rgba.end(), {uint8_t(p.r), uint8_t(p.g), uint8_t(p.b), uint8_t(p.a)});
    }
  }
  SGImage* image = SGImage::create();
  EXPECT_TRUE(image->initWithPixels(rgba, side, side, true, false));
  std::string path = tempPath(name);
  EXPECT_TRUE(image->saveToFile(path.c_str(), false));
  return path;
}

// The pixels of a PNG file as the decoder gives them (rows from the top).
class PngPixels {
 public:
  explicit PngPixels(const std::string& path) : m_image(SGImage::create()) {
    m_ok = m_image->initWithImageFile(path.c_str());
  }
  bool ok() const { return m_ok && m_image->getBytesPerPixel() >= 3; }
  // x from the left, y from the BOTTOM, as the scene places things.
  Pixel at(int x, int y) const {
    int row = static_cast<int>(m_image->getHeight()) - 1 - y;
    const uint8_t* p = m_image->getData() + (static_cast<size_t>(row) * m_image->getWidth() + x) *
                                                m_image->getBytesPerPixel();
    return Pixel{p[0], p[1], p[2], m_image->hasAlpha() ? p[3] : 255};
  }

 private:
  SGImage* m_image;
  bool m_ok = false;
};

::testing::AssertionResult near(const Pixel& got, const Pixel& want, int x, int y) {
  auto close = [](int a, int b) { return a - b <= 3 && b - a <= 3; };
  if (close(got.r, want.r) && close(got.g, want.g) && close(got.b, want.b)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "at (" << x << ", " << y << "): " << got.r << "," << got.g << ","
                                       << got.b << " want " << want.r << "," << want.g << "," << want.b;
}

TEST_F(Scale9PicturesTest, RedSpriteLeftAndStretchedNineSliceRightKeepTheirCorners) {
  std::string redFile = writeImage("red.png", 20, false, kRed);
  std::string blueFile = writeImage("blue9.png", kSide, true, kBlue);

  SGSprite* red = SGSprite::create(redFile.c_str());
  ASSERT_NE(red, nullptr);
  red->setPosition(SGPoint(30, 60));  // spans x 20..39, y 50..69
  scene->addChild(red);

  SGScale9Sprite* panel =
      SGScale9Sprite::create(blueFile.c_str(), SGRect(0, 0, kSide, kSide), SGRect(kInset, kInset, kInset, kInset));
  ASSERT_NE(panel, nullptr);
  panel->getTexture()->setAliasTexParameters();  // nearest sampling: pixel-exact edges
  panel->setPreferredSize(SGSize(3 * kSide, 3 * kSide));
  panel->setAnchorPoint(SGPoint(0, 0));
  panel->setPosition(SGPoint(100, 40));  // spans x 100..135, y 40..75
  scene->addChild(panel);

  render("scale9_red_and_blue");
  std::string shot = tempPath("screenshot.png");
  ASSERT_TRUE(s_surface->savePNG(shot));
  PngPixels png(shot);
  ASSERT_TRUE(png.ok());

  EXPECT_TRUE(near(png.at(30, 60), kRed, 30, 60));
  EXPECT_TRUE(near(png.at(10, 60), kBlack, 10, 60));
  EXPECT_TRUE(near(png.at(60, 60), kBlack, 60, 60));

  const int left = 100, bottom = 40, size = 3 * kSide;
  EXPECT_TRUE(near(png.at(left + size / 2, bottom + size / 2), kBlue, 0, 0));  // the stretched centre
  EXPECT_TRUE(near(png.at(left + size / 2, bottom + 1), kBlue, 0, 1));          // a stretched edge, no mark
  EXPECT_TRUE(near(png.at(left - 1, bottom + 5), kBlack, -1, 5));
  EXPECT_TRUE(near(png.at(left + size, bottom + 5), kBlack, size, 5));
  // Each corner: the mark is kMark pixels wide and high, blue right after it.
  const int xs[2] = {left, left + size - 1}, ys[2] = {bottom, bottom + size - 1};
  for (int cx = 0; cx < 2; ++cx) {
    for (int cy = 0; cy < 2; ++cy) {
      int dx = cx ? -1 : 1, dy = cy ? -1 : 1;
      int x = xs[cx], y = ys[cy];
      SCOPED_TRACE(testing::Message() << "corner " << cx << "," << cy);
      EXPECT_TRUE(near(png.at(x, y), kYellow, x, y));
      EXPECT_TRUE(near(png.at(x + dx * (kMark - 1), y + dy * (kMark - 1)), kYellow, x, y));
      EXPECT_TRUE(near(png.at(x + dx * kMark, y), kBlue, x + dx * kMark, y));
      EXPECT_TRUE(near(png.at(x, y + dy * kMark), kBlue, x, y + dy * kMark));
      EXPECT_TRUE(near(png.at(x + dx * (kInset - 1), y + dy * (kInset - 1)), kBlue, x, y));
    }
  }
  unlink(redFile.c_str());
  unlink(blueFile.c_str());
  unlink(shot.c_str());
}

TEST_F(Scale9PicturesTest, TooSmallAPreferredSizeShrinksTheCornersAlike) {
  std::string blueFile = writeImage("blue9_small.png", kSide, true, kBlue);
  SGScale9Sprite* panel =
      SGScale9Sprite::create(blueFile.c_str(), SGRect(0, 0, kSide, kSide), SGRect(kInset, kInset, kInset, kInset));
  ASSERT_NE(panel, nullptr);
  panel->getTexture()->setAliasTexParameters();
  panel->setPreferredSize(SGSize(kInset, kInset));  // half of the two corners together
  panel->setAnchorPoint(SGPoint(0, 0));
  panel->setPosition(SGPoint(10, 10));
  scene->addChild(panel);
  render("scale9_shrunk");
  expectPixel(10, 10, kYellow, 3);
  expectPixel(13, 13, kYellow, 3);
  expectPixel(14, 10, kBlack, 3);  // nothing drawn past the preferred size
  expectPixel(10, 14, kBlack, 3);
  panel->setPreferredSize(SGSize(-20, -20));  // not mirrored to the lower left: nothing at all
  render("scale9_negative");
  expectPixel(10, 10, kBlack, 3);
  expectPixel(5, 5, kBlack, 3);
  unlink(blueFile.c_str());
}

TEST_F(Scale9PicturesTest, ColourCascadesToTheSlices) {
  std::string whiteFile = writeImage("white9.png", kSide, false, Pixel{255, 255, 255, 255});
  SGScale9Sprite* panel = SGScale9Sprite::create(whiteFile.c_str());
  ASSERT_NE(panel, nullptr);
  panel->setPreferredSize(SGSize(30, 30));
  panel->setAnchorPoint(SGPoint(0, 0));
  panel->setColor(sgc3(0, 255, 0));
  scene->addChild(panel);
  render("scale9_tinted");
  expectPixel(2, 2, {0, 255, 0, 255}, 3);
  expectPixel(15, 15, {0, 255, 0, 255}, 3);
  expectPixel(28, 28, {0, 255, 0, 255}, 3);
  unlink(whiteFile.c_str());
}

TEST_F(Scale9PicturesTest, ANineSliceSpriteLeavesNothingBehind) {
  std::string file = writeImage("blue9_owned.png", kSide, true, kBlue);
  ASSERT_NE(SGTextureCache::getInstance()->addImage(file.c_str()), nullptr);  // the cache keeps the texture
  int before = SGObject::liveObjects();
  {
    SGAutoreleasePool pool;
    SGScale9Sprite* panel = SGScale9Sprite::create(file.c_str());
    ASSERT_NE(panel, nullptr);
    panel->setCapInsets(SGRect(2, 2, 8, 8));  // the slices are cut again
    panel->setPreferredSize(SGSize(40, 20));
    panel->removeAllChildren();  // a script may take the slices away
    panel->setInsetLeft(3);
  }
  EXPECT_EQ(SGObject::liveObjects(), before);
  unlink(file.c_str());
}

}  // namespace
}  // namespace stage2d
