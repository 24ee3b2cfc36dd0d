// The base of every GL test fixture: one headless surface of W x H pixels per
// fixture, a view and a director running an empty scene in the given
// projection, and a frame rendered, read back and saved as a screenshot in the
// test output folder. Pixels are compared within PixelTolerance a channel.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include "core_test_support.h"
#include "engine/platform/SGGLSurface.h"
#include "engine/renderer/SGGLStateCache.h"
#include "engine/renderer/SGShaderCache.h"
#include "engine/renderer/SGTextureCache.h"
#include "engine/scene/SGAnimationCache.h"
#include "engine/scene/SGGLView.h"
#include "engine/scene/SGScene.h"
#include "engine/scene/SGSpriteFrameCache.h"

namespace stage2d {
namespace testing_support {

struct Pixel {
  int r, g, b, a;
};

template <int W, int H, sgDirectorProjection Projection, int PixelTolerance>
class GLSceneTest : public EngineTest {
 protected:
  static void SetUpTestSuite() {
    std::string error;
    s_surface = SGGLSurface::createHeadless(W, H, &error).release();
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
    // Whatever ran before may have left programs or state of another context.
    sgGLInvalidateStateCache();
    SGShaderCache::getInstance()->reloadDefaultShaders();
    view = SGGLView::create();
    view->setFrameSize(W, H);
    view->setDesignResolutionSize(W, H, kResolutionShowAll);
    SGDirector::getInstance()->setOpenGLView(view);
    SGDirector::getInstance()->setProjection(Projection);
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
    const size_t i = (static_cast<size_t>(H - 1 - y) * W + x) * 4;
    return Pixel{m_pixels[i], m_pixels[i + 1], m_pixels[i + 2], m_pixels[i + 3]};
  }
  void expectPixel(int x, int y, Pixel want, int tolerance = PixelTolerance) const {
    const Pixel p = at(x, y);
    EXPECT_TRUE(std::abs(p.r - want.r) <= tolerance && std::abs(p.g - want.g) <= tolerance &&
                std::abs(p.b - want.b) <= tolerance && std::abs(p.a - want.a) <= tolerance)
        << "at (" << x << ", " << y << "): " << p.r << "," << p.g << "," << p.b << "," << p.a << " want "
        << want.r << "," << want.g << "," << want.b << "," << want.a;
  }

  inline static SGGLSurface* s_surface = nullptr;
  inline static std::string s_error;
  SGGLView* view = nullptr;
  SGScene* scene = nullptr;
  std::vector<uint8_t> m_pixels;
};

}  // namespace testing_support
}  // namespace stage2d
