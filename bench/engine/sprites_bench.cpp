// Frame time of N sprites a frame on the headless surface (Mesa llvmpipe), for
// N = 1,000 and 10,000: the sprites as children of the scene, each drawn by itself
// (one draw call a sprite), against the same sprites at the same places written
// into one texture atlas and drawn in one call. Both sides take every sprite's
// transform from the scene graph each frame; with "turning" every sprite turns
// each frame on both sides.
//
//   engine_sprites_bench [frames]      (default 60 frames per figure)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/base/SGObject.h"
#include "bench/common/HeadlessStage.h"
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

// The batched side: the same sprite nodes, not visited one by one: each frame this
// node takes every sprite's transform from the scene graph as the sprite's own visit
// would, writes its quad into one atlas and draws all quads in one call.
class AtlasLayer : public SGNode {
 public:
  static AtlasLayer* create(SGTexture2D* texture, unsigned capacity) {
    auto* node = new AtlasLayer();
    node->init();
    node->m_atlas = SGTextureAtlas::createWithTexture(texture, capacity);
    node->m_atlas->retain();
    return autoreleased(node);
  }
  ~AtlasLayer() override {
    for (SGSprite* sprite : m_sprites) sprite->release();
    m_atlas->release();
  }
  void addSprite(SGSprite* sprite) {
    sprite->retain();
    m_sprites.push_back(sprite);
  }
  void draw() override {
    for (unsigned i = 0; i < m_sprites.size(); ++i) {
      const SGAffineTransform t = m_sprites[i]->nodeToParentTransform();
      sgV3F_C4B_T2F_Quad q = m_sprites[i]->getQuad();
      for (sgV3F_C4B_T2F* v : {&q.tl, &q.bl, &q.tr, &q.br}) {
        const SGPoint p = SGPointApplyAffineTransform(SGPoint(v->vertices.x, v->vertices.y), t);
        v->vertices.x = p.x;
        v->vertices.y = p.y;
      }
      m_atlas->updateQuad(&q, i);
    }
    SGGLProgram* program = SGShaderCache::getInstance()->programForKey(kSGShader_PositionTextureColor);
    program->use();
    program->setUniformsForBuiltins();
    if (m_sprites.empty()) return;
    const sgBlendFunc blend = m_sprites[0]->getBlendFunc();  // the blend the sprites draw with
    sgGLBlendFunc(blend.src, blend.dst);
    m_atlas->drawQuads();
  }

 private:
  SGTextureAtlas* m_atlas = nullptr;
  std::vector<SGSprite*> m_sprites;
};

// Where each sprite goes: drawn once, used alike on both sides.
struct Placement {
  float x, y, rotation;
};

std::vector<Placement> placements(int n) {
  srand48(1);
  std::vector<Placement> out(static_cast<size_t>(n));
  for (Placement& p : out)
    p = {static_cast<float>(drand48() * kWidth), static_cast<float>(drand48() * kHeight),
         static_cast<float>(drand48() * 360)};
  return out;
}

SGTexture2D* makeTexture() {
  std::vector<uint8_t> px(32 * 32 * 4);
  for (int i = 0; i < 32 * 32; ++i) {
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

// Milliseconds a frame over `frames` frames, GL work included (glFinish). With
// `turning`, every sprite turns by a degree each frame, so every transform and quad
// is made again.
double timeFrames(const std::vector<SGSprite*>& sprites, bool turning, int frames) {
  SGDirector* director = SGDirector::getInstance();
  Clock::advance(1.0 / 60);
  director->mainLoop();   // warm up: buffers, programs
  glFinish();
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) {
    if (turning)
      for (SGSprite* sprite : sprites) sprite->setRotation(sprite->getRotation() + 1);
    Clock::advance(1.0 / 60);
    director->mainLoop();
    glFinish();
  }
  std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
  return spent.count() / frames;
}

struct Figure {
  double ms;
  unsigned draws;
};

// The same sprites at the same places: children of the scene, drawn one by one, or
// under one atlas layer.
Figure run(bool batched, SGTexture2D* texture, const std::vector<Placement>& where, bool turning, int frames) {
  SGScene* scene = SGScene::create();
  AtlasLayer* layer = batched ? AtlasLayer::create(texture, static_cast<unsigned>(where.size())) : nullptr;
  if (layer) scene->addChild(layer);
  std::vector<SGSprite*> sprites;
  for (const Placement& p : where) {
    SGSprite* sprite = SGSprite::createWithTexture(texture);
    sprite->setPosition(SGPoint(p.x, p.y));
    sprite->setRotation(p.rotation);
    if (layer) layer->addSprite(sprite);
    else scene->addChild(sprite);
    sprites.push_back(sprite);
  }
  SGDirector::getInstance()->replaceScene(scene);
  double ms = timeFrames(sprites, turning, frames);
  return {ms, SGDirector::getInstance()->getDrawCallsOfLastFrame()};
}

}  // namespace

int main(int argc, char** argv) {
  int frames = argc > 1 ? std::max(1, atoi(argv[1])) : 60;
  bench::HeadlessStage stage;
  if (!stage.start(kWidth, kHeight, "engine_sprites_bench")) return 1;
  SGTexture2D* texture = makeTexture();

  printf("sprites a frame, %d frames each, %d x %d headless; the same sprites at the same places\n", frames, kWidth,
         kHeight);
  printf("%8s  %8s  %14s  %8s  %14s  %8s  %7s\n", "N", "sprites", "one by one ms", "draws", "atlas ms", "draws",
         "ratio");
  for (int n : {1000, 10000}) {
    const std::vector<Placement> where = placements(n);
    for (bool turning : {false, true}) {
      Figure one = run(false, texture, where, turning, frames);
      Figure all = run(true, texture, where, turning, frames);
      printf("%8d  %8s  %14.2f  %8u  %14.2f  %8u  %6.1fx\n", n, turning ? "turning" : "still", one.ms, one.draws,
             all.ms, all.draws, one.ms / all.ms);
    }
  }
  texture->release();
  SGDirector::destroyInstance();
  return 0;
}
