// Moving sprites of one texture on the headless surface (Mesa llvmpipe): N
// sprite nodes under one SGSpriteBatchNode against the same N sprite nodes
// drawn one by one, the same motion on both sides, in the same run.
//
//   batch_bench [--frames F]      (default 30 frames per figure)
//
// Figures per frame: the rendering thread's CPU time (scene update, quad
// updates, GL submission and what the driver does on that thread) and the wall
// time with the GL work finished (glFinish). The sprites are 8 x 8 pixels, so
// that filling pixels, which costs the same on both sides, does not hide the
// cost of submission; the same comparison with 64 x 64 sprites shows the
// fill-bound case beside it. Goals, for 10,000 small sprites: 1 draw call, and
// at most 0.2 x the CPU time of the unbatched frame. Then the batched frame for
// 1k, 10k and 50k sprites: its cost should grow no faster than the count.
//
// On the software rasteriser most of the batched frame is the driver's own
// per-triangle work on the rendering thread, which the unbatched frame pays
// just the same; the batched frame is also timed without its draw call (and
// the upload that goes with it): that figure is the batch's own share, motion
// and quad updates. Where the batched frame's ~3.4 ms go (10k sprites, 20k
// triangles, perf on this machine, Mesa 22.3 llvmpipe):
//   - triangle set-up and binning into tiles: ~2 ms, about 100 ns a triangle,
//     with the scene memory it writes (the page faults of that memory, freshly
//     handed back by the allocator every frame, are part of it);
//   - vertex fetch, vertex shader and copying the shaded vertices: ~0.35 ms;
//   - the driver's clipping pipeline: ~0.4 ms. A few sprites cross the screen
//     edge, and every run of about 170 quads holding one of them takes the
//     slow per-triangle path; the clipped sprites must be clipped just as when
//     they are drawn one by one, or their pixels would differ;
//   - the batch's own share: ~0.6 ms.
// The batch draws untinted opaque sprites without the colour attribute (the
// colour would multiply each texel by one): one interpolated input less on
// every triangle, ~0.3 ms. The figure stays near 0.3 of the unbatched frame:
// its set-up alone is ~0.2 of it. llvmpipe's path that takes two triangles of
// an axis-aligned quad as one rectangle is closed to a framebuffer with a
// depth or stencil buffer, which the game's surface has.
//
// The same frames are then timed with every triangle culled (both faces): the
// driver still fetches and shades every vertex and validates every draw call,
// but sets up and bins no triangle. That is the part of the driver's work a
// device's graphics processor does in hardware, so this pair is the nearest
// figure to what batching saves the CPU on a device. A figure to read beside
// the goal, not the goal.
#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/base/SGObject.h"
#include "bench/common/HeadlessStage.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Log.h"
#include "engine/platform/SGGLSurface.h"
#include "engine/renderer/SGGLStateCache.h"
#include "engine/renderer/SGImage.h"
#include "engine/renderer/SGShaderCache.h"
#include "engine/renderer/SGTexture2D.h"
#include "engine/scene/SGDirector.h"
#include "engine/scene/SGGLView.h"
#include "engine/scene/SGScene.h"
#include "engine/scene/SGSprite.h"
#include "engine/scene/SGSpriteBatchNode.h"

using namespace stage2d;

namespace {

constexpr int kWidth = 960, kHeight = 640;

SGTexture2D* makeTexture(int side) {
  std::vector<uint8_t> px(static_cast<size_t>(side) * side * 4);
  for (int i = 0; i < side * side; ++i) {
    px[i * 4] = static_cast<uint8_t>(i * 7);
    px[i * 4 + 1] = static_cast<uint8_t>(i * 3);
    px[i * 4 + 2] = 200;
    px[i * 4 + 3] = 255;
  }
  SGImage* image = SGImage::create();
  image->initWithImageData(px.data(), px.size(), SGImage::kFmtRawData, side, side, 8);
  auto* texture = new SGTexture2D();
  texture->initWithImage(image);
  return texture;
}

double threadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

struct Figure {
  double cpuMs = 0, wallMs = 0;
  unsigned draws = 0;
};

// The batch's own work without the driver's: every dirty quad is rewritten in
// the atlas, the draw call is left out. What remains of the batched frame is
// the motion, the scene walk and the quad updates.
class UndrawnBatch : public SGSpriteBatchNode {
 public:
  static UndrawnBatch* create(SGTexture2D* texture, unsigned int capacity) {
    auto* batch = new UndrawnBatch();
    batch->initWithTexture(texture, capacity);
    return autoreleased(batch);
  }
  void draw() override {
    if (m_children) {
      for (SGObject* o : *m_children) static_cast<SGNode*>(o)->updateTransform();
    }
  }
};

// N sprites at seeded places, each with its own velocity; moved every frame.
struct Swarm {
  std::vector<SGSprite*> sprites;
  std::vector<SGPoint> velocity;

  void make(SGTexture2D* texture, int n) {
    srand48(1);
    for (int i = 0; i < n; ++i) {
      SGSprite* sprite = SGSprite::createWithTexture(texture);
      sprite->setPosition(SGPoint(static_cast<float>(drand48() * kWidth), static_cast<float>(drand48() * kHeight)));
      sprites.push_back(sprite);
      velocity.emplace_back(static_cast<float>(drand48() * 4 - 2), static_cast<float>(drand48() * 4 - 2));
    }
  }
  void move() {
    for (size_t i = 0; i < sprites.size(); ++i) {
      SGPoint p = sprites[i]->getPosition();
      p.x += velocity[i].x;
      p.y += velocity[i].y;
      if (p.x < 0 || p.x > kWidth) velocity[i].x = -velocity[i].x;
      if (p.y < 0 || p.y > kHeight) velocity[i].y = -velocity[i].y;
      sprites[i]->setPosition(p);
    }
  }
};

// Per frame: move every sprite, run the director's frame, finish the GL work.
Figure timeFrames(Swarm& swarm, int frames) {
  SGDirector* director = SGDirector::getInstance();
  for (int warm = 0; warm < 2; ++warm) {   // buffers, programs, the first upload
    swarm.move();
    Clock::advance(1.0 / 60);
    director->mainLoop();
    glFinish();
  }
  Figure figure;
  double cpu0 = threadCpuMs();
  auto wall0 = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) {
    swarm.move();
    Clock::advance(1.0 / 60);
    director->mainLoop();
    glFinish();
  }
  std::chrono::duration<double, std::milli> wall = std::chrono::steady_clock::now() - wall0;
  figure.cpuMs = (threadCpuMs() - cpu0) / frames;
  figure.wallMs = wall.count() / frames;
  figure.draws = director->getDrawCallsOfLastFrame();
  return figure;
}

enum class Drawing { OneByOne, Batched, BatchedUndrawn };

Figure run(SGTexture2D* texture, int n, Drawing drawing, int frames, bool culled = false) {
  SGScene* scene = SGScene::create();
  Swarm swarm;
  swarm.make(texture, n);
  SGNode* parent = scene;
  if (drawing != Drawing::OneByOne) {
    auto capacity = static_cast<unsigned int>(n);
    parent = drawing == Drawing::Batched ? SGSpriteBatchNode::createWithTexture(texture, capacity)
                                         : UndrawnBatch::create(texture, capacity);
    scene->addChild(parent);
  }
  for (SGSprite* sprite : swarm.sprites) parent->addChild(sprite);
  SGDirector::getInstance()->replaceScene(scene);
  if (culled) {
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT_AND_BACK);
  }
  Figure f = timeFrames(swarm, frames);
  glDisable(GL_CULL_FACE);
  return f;
}

void print(const char* what, int n, const Figure& f) {
  printf("  %-40s %6d sprites  cpu %8.3f ms  wall %8.3f ms  %5u draw calls\n", what, n, f.cpuMs, f.wallMs, f.draws);
}

}  // namespace

int main(int argc, char** argv) {
  int frames = 30;
  for (int i = 1; i < argc; ++i) {
    if (strcmp(argv[i], "--frames") == 0 && i + 1 < argc) frames = atoi(argv[++i]);
    else {
      fprintf(stderr, "usage: batch_bench [--frames F]\n");
      return 2;
    }
  }
  if (frames <= 0) frames = 30;
  bench::HeadlessStage stage;
  if (!stage.start(kWidth, kHeight, "batch_bench")) return 1;
  SGShaderCache::getInstance()->reloadDefaultShaders();

  SGTexture2D* small = makeTexture(8);
  SGTexture2D* large = makeTexture(64);
  printf("batch_bench: moving sprites of one texture, %d frames a figure, %dx%d headless\n", frames, kWidth, kHeight);

  const int n = 10000;
  Figure one = run(small, n, Drawing::OneByOne, frames);
  Figure batch = run(small, n, Drawing::Batched, frames);
  Figure undrawn = run(small, n, Drawing::BatchedUndrawn, frames);
  printf("small sprites (8x8): submission-bound\n");
  print("one by one", n, one);
  print("SGSpriteBatchNode", n, batch);
  print("  of it, without the draw call", n, undrawn);
  double ratio = batch.cpuMs / one.cpuMs;
  bool met = batch.draws == 1 && ratio <= 0.2;
  printf("  batched / unbatched cpu: %.3f (goal <= 0.2, 1 draw call): %s\n", ratio, met ? "met" : "NOT met");
  printf("  the batch's own share (no draw call) / unbatched cpu: %.3f\n", undrawn.cpuMs / one.cpuMs);
  Figure oneCulled = run(small, n, Drawing::OneByOne, frames, true);
  Figure batchCulled = run(small, n, Drawing::Batched, frames, true);
  print("one by one, every triangle culled", n, oneCulled);
  print("SGSpriteBatchNode, every triangle culled", n, batchCulled);
  printf("  batched / unbatched cpu, no triangle set up: %.3f\n", batchCulled.cpuMs / oneCulled.cpuMs);

  Figure oneLarge = run(large, n, Drawing::OneByOne, frames);
  Figure batchLarge = run(large, n, Drawing::Batched, frames);
  printf("large sprites (64x64): fill-bound\n");
  print("one by one", n, oneLarge);
  print("SGSpriteBatchNode", n, batchLarge);
  printf("  batched / unbatched cpu: %.3f, wall: %.3f\n", batchLarge.cpuMs / oneLarge.cpuMs,
         batchLarge.wallMs / oneLarge.wallMs);

  printf("batched frame by sprite count (8x8)\n");
  double perSprite1k = 0;
  bool linear = true;
  for (int count : {1000, 10000, 50000}) {
    Figure f = run(small, count, Drawing::Batched, frames);
    print("SGSpriteBatchNode", count, f);
    double per = f.cpuMs / count * 1000;
    if (count == 1000) perSprite1k = per;
    else if (per > perSprite1k * 1.5) linear = false;
    printf("    %.3f us cpu a sprite\n", per);
  }
  printf("  growth no faster than the count: %s\n", linear ? "met" : "NOT met");
  SGDirector::getInstance()->end();
  small->release();
  large->release();
  return met && linear ? 0 : 1;
}
