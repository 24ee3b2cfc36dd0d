// Frame time of N sprites a frame on the headless surface (Mesa llvmpipe), for
// N = 1,000 and 10,000: each sprite drawn by itself (one draw call a sprite),
// against the same quads drawn from one texture atlas in one call.
//
//   engine_sprites_bench [frames]      (default 60 frames per figure)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/base/SGObject.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Log.h"
#include "engine/platform/SGGLSurface.h"
#include "engine/renderer/SGGLProgram.h"
#include "engine/renderer/SGGLStateCache.h"
#include "engine/renderer/SGImage.h"
#include "engine/renderer/SGShaderCache.h"
#include "engine/renderer/SGTexture2D.h"
#include "engine/renderer/SGTextureAtlas.h"
#include "engine/scene/SGDirector.h"
#include "engine/scene/SGGLView.h"
#include "engine/scene/SGScene.h"
#include "engine/scene/SGSprite.h"

using namespace stage2d;

namespace {

constexpr int kWidth = 960, kHeight = 640;

// Draws the quads of an atlas as one node.
class AtlasLayer : public SGNode {
 public:
  // The node is autoreleased, so a caller that wants to keep it must add it to a parent or retain
  // it. The atlas must not be null: it is retained here, and the destructor gives that reference
  // back.
  static AtlasLayer* create(SGTextureAtlas* atlas) {
    auto* node = new AtlasLayer();
    node->init();
    node->m_atlas = atlas;
    atlas->retain();
    return autoreleased(node);
  }
  ~AtlasLayer() override { m_atlas->release(); }
  // The program has to be in use before its uniforms are set, since GL writes uniforms to the
  // current program. The quads already hold their final positions, so one call covers them
  // whatever their number.
  void draw() override {
    SGGLProgram* program = SGShaderCache::getInstance()->programForKey(kSGShader_PositionTextureColor);
    program->use();
    program->setUniformsForBuiltins();
    sgGLBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    m_atlas->drawQuads();
  }

 private:
  SGTextureAtlas* m_atlas = nullptr;
};

// The caller owns the reference returned here; main releases it once both sizes have been timed.
SGTexture2D* makeTexture() {
  std::vector<uint8_t> px(32 * 32 * 4);
  for (int i = 0; i < 32 * 32; ++i) {
    // The cast keeps the low eight bits, so the pattern wraps: i = 37 gives 259, stored as 3.
    px[i * 4] = static_cast<uint8_t>(i * 7);
    px[i * 4 + 1] = static_cast<uint8_t>(i * 3);
    px[i * 4 + 2] = 200;
    px[i * 4 + 3] = 255;
  }
  SGImage* image = SGImage::create();
  image->initWithImageData(px.data(), px.size(), SGImage::kFmtRawData, 32, 32, 8);
  auto* texture = new SGTexture2D();
  texture->initWithImage(image);
  return texture;
}

// Milliseconds a frame over `frames` frames, GL work included (glFinish).
double timeFrames(int frames) {
  SGDirector* director = SGDirector::getInstance();
  Clock::advance(1.0 / 60);
  director->mainLoop();   // warm up: buffers, programs
  // Finishes the warm-up frame's GL work before the clock starts, or the first timed frame would
  // pay for it.
  glFinish();
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) {
    // The game clock moves by a fixed sixtieth of a second however long the frame really took; the
    // time measured comes from steady_clock alone.
    Clock::advance(1.0 / 60);
    director->mainLoop();
    glFinish();
  }
  std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
  // A mean, not a best: 60 frames in 300 ms give 5.0. The count must be above zero, which main
  // ensures.
  return spent.count() / frames;
}

// The time is averaged over all timed frames, while the draw calls are those of the last frame
// alone.
struct Figure {
  double ms;
  unsigned draws;
};

Figure unbatched(SGTexture2D* texture, int n, int frames) {
  SGScene* scene = SGScene::create();
  // A fixed seed gives the same layout on every run, so figures of separate runs can be compared.
  srand48(1);
  for (int i = 0; i < n; ++i) {
    SGSprite* sprite = SGSprite::createWithTexture(texture);
    sprite->setPosition(SGPoint(static_cast<float>(drand48() * kWidth), static_cast<float>(drand48() * kHeight)));
    sprite->setRotation(static_cast<float>(drand48() * 360));
    scene->addChild(sprite);
  }
  SGDirector::getInstance()->replaceScene(scene);
  double ms = timeFrames(frames);
  return {ms, SGDirector::getInstance()->getDrawCallsOfLastFrame()};
}

Figure batched(SGTexture2D* texture, int n, int frames) {
  // Room for n quads, as the loop below fills indices 0 to n - 1.
  SGTextureAtlas* atlas = SGTextureAtlas::createWithTexture(texture, n);
  srand48(1);
  for (int i = 0; i < n; ++i) {
    SGSprite* sprite = SGSprite::createWithTexture(texture);
    sgV3F_C4B_T2F_Quad q = sprite->getQuad();
    float x = static_cast<float>(drand48() * kWidth), y = static_cast<float>(drand48() * kHeight);
    // Moves a local copy of the quad: with x = 100 and y = 50, a corner at (32, 0) goes to (132,
    // 50).
    for (sgV3F_C4B_T2F* v : {&q.tl, &q.bl, &q.tr, &q.br}) {
      v->vertices.x += x;
      v->vertices.y += y;
    }
    atlas->updateQuad(&q, static_cast<unsigned>(i));
  }
  SGScene* scene = SGScene::create();
  // Only the layer joins the scene; the sprites served just to supply their quads.
  scene->addChild(AtlasLayer::create(atlas));
  SGDirector::getInstance()->replaceScene(scene);
  double ms = timeFrames(frames);
  return {ms, SGDirector::getInstance()->getDrawCallsOfLastFrame()};
}

}  // namespace

int main(int argc, char** argv) {
  // Text that is not a number reads as 0 and is raised to 1, which keeps the division in
  // timeFrames valid.
  int frames = argc > 1 ? std::max(1, atoi(argv[1])) : 60;
  log::setStderr(false);
  std::string error;
  auto surface = SGGLSurface::createHeadless(kWidth, kHeight, &error);
  if (!surface) {
    fprintf(stderr, "no headless GL surface: %s\n", error.c_str());
    return 1;
  }
  Clock::setManual(true);
  // Declared after the surface, so it is destroyed first, while the surface still exists.
  SGAutoreleasePool pool;
  SGGLView* view = SGGLView::create();
  view->setFrameSize(kWidth, kHeight);
  view->setDesignResolutionSize(kWidth, kHeight, kResolutionShowAll);
  SGDirector* director = SGDirector::getInstance();
  director->setOpenGLView(view);
  director->setProjection(kSGDirectorProjection2D);
  director->runWithScene(SGScene::create());
  SGTexture2D* texture = makeTexture();

  printf("sprites a frame, %d frames each, %d x %d headless\n", frames, kWidth, kHeight);
  printf("%8s  %14s  %8s  %14s  %8s  %7s\n", "N", "one by one ms", "draws", "atlas ms", "draws", "ratio");
  for (int n : {1000, 10000}) {
    Figure one = unbatched(texture, n, frames);
    Figure all = batched(texture, n, frames);
    // The ratio is above 1 when the atlas is faster: 12 ms against 3 ms prints 4.0x.
    printf("%8d  %14.2f  %8u  %14.2f  %8u  %6.1fx\n", n, one.ms, one.draws, all.ms, all.draws, one.ms / all.ms);
  }
  texture->release();
  SGDirector::destroyInstance();
  return 0;
}
