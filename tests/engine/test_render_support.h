// Shared set-up for the renderer's GL tests: one headless surface per test
// program, a director running an empty scene in 2D projection, and helpers to
// write small test images and read pixels back. Screenshots go to the test
// output folder.
#pragma once

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core_test_support.h"
#include "engine/platform/SGGLSurface.h"
#include "engine/renderer/SGGLStateCache.h"
#include "engine/renderer/SGImage.h"
#include "engine/renderer/SGShaderCache.h"
#include "engine/renderer/SGTextureCache.h"
#include "engine/scene/SGAnimationCache.h"
#include "engine/scene/SGGLView.h"
#include "engine/scene/SGScene.h"
#include "engine/scene/SGSpriteFrameCache.h"

namespace stage2d {
namespace render_testing {

// A folder of this test process' own for the files the tests write: test
// programs run in parallel, and a shared name would let one read another's file
// half written.
inline const std::string& renderTempDir() {
  static const std::string dir = [] {
    std::string pattern = ::testing::TempDir() + "stage2d-render-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    const char* made = mkdtemp(buffer.data());
    return made ? std::string(made) + "/" : ::testing::TempDir();
  }();
  return dir;
}

constexpr int kWidth = 128, kHeight = 128;

struct Pixel {
  int r, g, b, a;
};

class RenderTest : public testing_support::EngineTest {
 protected:
  static void SetUpTestSuite() {
    std::string error;
    s_surface = SGGLSurface::createHeadless(kWidth, kHeight, &error).release();
    if (!s_surface) s_error = error;
  }
  static void TearDownTestSuite() {
    SGShaderCache::purgeSharedShaderCache();
    delete s_surface;
    s_surface = nullptr;
  }

  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_NE(s_surface, nullptr) << "no headless GL surface: " << s_error;
    ASSERT_TRUE(s_surface->makeCurrent());
    sgGLInvalidateStateCache();
    SGShaderCache::getInstance()->reloadDefaultShaders();
    view = SGGLView::create();
    view->setFrameSize(kWidth, kHeight);
    view->setDesignResolutionSize(kWidth, kHeight, kResolutionShowAll);
    SGDirector::getInstance()->setOpenGLView(view);
    SGDirector::getInstance()->setProjection(kSGDirectorProjection2D);
    scene = SGScene::create();
    SGDirector::getInstance()->runWithScene(scene);
  }

  void TearDown() override {
    SGAnimationCache::purgeSharedAnimationCache();
    SGSpriteFrameCache::purgeSharedSpriteFrameCache();
    SGTextureCache::purgeSharedTextureCache();
    EngineTest::TearDown();
  }

  // One frame, read back; pixels are addressed in GL order (origin bottom left).
  void render(const char* name) {
    frame();
    m_pixels = s_surface->readPixels();
    if (const char* dir = std::getenv("STAGE2D_BINARY_DIR")) {
      const std::string out = std::string(dir) + "/test-output/engine";
      std::system(("mkdir -p '" + out + "'").c_str());
      s_surface->savePNG(out + "/" + name + ".png");
    }
  }
  Pixel at(int x, int y) const {
    const size_t i = (static_cast<size_t>(kHeight - 1 - y) * kWidth + x) * 4;
    return Pixel{m_pixels[i], m_pixels[i + 1], m_pixels[i + 2], m_pixels[i + 3]};
  }
  void expectPixel(int x, int y, Pixel want, int tolerance = 3) const {
    const Pixel p = at(x, y);
    EXPECT_TRUE(std::abs(p.r - want.r) <= tolerance && std::abs(p.g - want.g) <= tolerance &&
                std::abs(p.b - want.b) <= tolerance)
        << "at (" << x << ", " << y << "): " << p.r << "," << p.g << "," << p.b << " want " << want.r << ","
        << want.g << "," << want.b;
  }

  // A straight-alpha RGBA image of w x h made by `colour(x, y)` (y = 0 is the top row).
  static SGImage* makeImage(int w, int h, const std::function<Pixel(int, int)>& colour) {
    std::vector<uint8_t> px;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        Pixel p = colour(x, y);
        px.insert(px.end(), {uint8_t(p.r), uint8_t(p.g), uint8_t(p.b), uint8_t(p.a)});
      }
    SGImage* image = SGImage::create();
    image->initWithImageData(px.data(), px.size(), SGImage::kFmtRawData, w, h, 8);
    return image;
  }
  // The same, written as a PNG file in the test's temporary folder.
  static std::string writeImage(const std::string& name, int w, int h, const std::function<Pixel(int, int)>& colour) {
    std::string path = renderTempDir() + "render_" + name;
    makeImage(w, h, colour)->saveToFile(path.c_str(), false);
    return path;
  }
  // Four quadrants: red top left, green top right, blue bottom left, white bottom right.
  static Pixel quadrant(int x, int y, int w, int h) {
    bool right = x >= w / 2, bottom = y >= h / 2;
    if (!bottom) return right ? Pixel{0, 255, 0, 255} : Pixel{255, 0, 0, 255};
    return right ? Pixel{255, 255, 255, 255} : Pixel{0, 0, 255, 255};
  }

  inline static SGGLSurface* s_surface = nullptr;
  inline static std::string s_error;
  SGGLView* view = nullptr;
  SGScene* scene = nullptr;
  std::vector<uint8_t> m_pixels;
};

}  // namespace render_testing
}  // namespace stage2d
