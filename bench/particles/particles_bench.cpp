// Frame time of particle systems on the headless surface (Mesa llvmpipe).
//
// 1. Ten systems of 1,000 particles each, every particle moving (updated) and
//    drawn every frame, against 10,000 static sprites under one sprite batch node,
//    in the same run. Both sides draw 10,000 quads of the same 8-point texture
//    with the same blending, so the ratio is the price of the particles' update
//    over a batch that only draws. Goal: at most 1.5x.
// 2. One system of N particles for N = 1k, 10k, 100k: microseconds a particle a
//    frame beyond an empty frame, which should stay flat (the cost is linear in
//    the count).
//
//   particles_bench [frames]      (default 60 frames per figure)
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
#include "engine/renderer/SGImage.h"
#include "engine/renderer/SGTexture2D.h"
#include "engine/scene/SGDirector.h"
#include "engine/scene/SGGLView.h"
#include "engine/scene/SGParticleSystem.h"
#include "engine/scene/SGScene.h"
#include "engine/scene/SGSprite.h"
#include "engine/scene/SGSpriteBatchNode.h"

using namespace stage2d;

namespace {

constexpr int kWidth = 960, kHeight = 640;
constexpr float kQuad = 8;   // points a side, on both sides

SGTexture2D* makeTexture() {
  std::vector<uint8_t> px(8 * 8 * 4, 255);
  SGImage* image = SGImage::create();
  image->initWithImageData(px.data(), px.size(), SGImage::kFmtRawData, 8, 8, 8);
  auto* texture = new SGTexture2D();
  texture->initWithImage(image);
  return texture;
}

// Milliseconds a frame over `frames` frames, GL work included (glFinish).
double timeFrames(int frames) {
  SGDirector* director = SGDirector::getInstance();
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) {
    Clock::advance(1.0 / 60);
    director->mainLoop();
    glFinish();
  }
  std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
  return spent.count() / frames;
}

void warmUp(int frames) {
  for (int i = 0; i < frames; ++i) {
    Clock::advance(1.0 / 60);
    SGDirector::getInstance()->mainLoop();
  }
  glFinish();
}

// A system that fills at once and keeps every particle alive and moving.
SGParticleSystemQuad* movingSystem(SGTexture2D* texture, unsigned count, const SGPoint& where) {
  SGParticleSystemQuad* system = SGParticleSystemQuad::createWithTotalParticles(count);
  system->setTexture(texture);
  system->setBlendFunc(sgBlendFunc{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA});
  system->setPosition(where);
  system->setPosVar(SGPoint(kWidth / 2.0f, kHeight / 2.0f));
  system->setLife(1000);
  system->setEmissionRate(count * 1000.0f);
  system->setAngleVar(180);
  system->setSpeed(5);
  system->setSpeedVar(5);
  system->setStartSize(kQuad);
  system->setEndSize(kSGParticleStartSizeEqualToEndSize);
  system->setStartColor(sgColor4F{1, 1, 1, 1});
  system->setEndColor(sgColor4F{1, 1, 1, 1});
  system->setPositionType(kSGPositionTypeGrouped);
  return system;
}

struct Figure {
  double ms;
  unsigned live;   // particles alive at the end: the work was what it says
};

Figure particlesFrame(SGTexture2D* texture, unsigned systems, unsigned each, int frames) {
  SGScene* scene = SGScene::create();
  std::vector<SGParticleSystem*> made;
  for (unsigned i = 0; i < systems; ++i) {
    made.push_back(movingSystem(texture, each, SGPoint(kWidth / 2.0f, kHeight / 2.0f)));
    scene->addChild(made.back());
  }
  SGDirector::getInstance()->replaceScene(scene);
  warmUp(3);   // the scene runs and every system fills
  const double ms = timeFrames(frames);
  unsigned live = 0;
  for (SGParticleSystem* system : made) live += system->getParticleCount();
  return {ms, live};
}

double batchedSpritesFrame(SGTexture2D* texture, unsigned count, int frames) {
  SGScene* scene = SGScene::create();
  SGSpriteBatchNode* batch = SGSpriteBatchNode::createWithTexture(texture, count);
  srand48(1);
  for (unsigned i = 0; i < count; ++i) {
    SGSprite* sprite = SGSprite::createWithTexture(texture);
    sprite->setPosition(SGPoint(static_cast<float>(drand48() * kWidth), static_cast<float>(drand48() * kHeight)));
    sprite->setBlendFunc(sgBlendFunc{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA});
    batch->addChild(sprite);
  }
  scene->addChild(batch);
  SGDirector::getInstance()->replaceScene(scene);
  warmUp(3);
  return timeFrames(frames);
}

}  // namespace

int main(int argc, char** argv) {
  int frames = argc > 1 ? std::max(1, atoi(argv[1])) : 60;
  bench::HeadlessStage stage;
  if (!stage.start(kWidth, kHeight, "particles_bench")) return 1;
  SGTexture2D* texture = makeTexture();

  printf("%d frames each, %d x %d headless, quads of %.0f points\n\n", frames, kWidth, kHeight, kQuad);
  const double sprites = batchedSpritesFrame(texture, 10000, frames);
  const Figure particles = particlesFrame(texture, 10, 1000, frames);
  printf("10,000 static batched sprites        %8.2f ms a frame\n", sprites);
  printf("10 systems x 1,000 moving particles  %8.2f ms a frame   ratio %.2fx (goal: at most 1.5x), %u alive\n\n",
         particles.ms, particles.ms / sprites, particles.live);

  // The cost a particle is the frame's time beyond that of an empty frame (clear and read-back).
  const double empty = particlesFrame(texture, 0, 0, frames).ms;
  printf("empty frame %.2f ms\n", empty);
  printf("%10s  %12s  %18s  %8s\n", "particles", "ms a frame", "us a particle", "alive");
  for (unsigned n : {1000u, 10000u, 100000u}) {
    const Figure one = particlesFrame(texture, 1, n, frames);
    printf("%10u  %12.2f  %18.4f  %8u\n", n, one.ms, (one.ms - empty) * 1000.0 / n, one.live);
  }
  texture->release();
  SGDirector::destroyInstance();
  return 0;
}
