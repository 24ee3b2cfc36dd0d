// Pictures of particles, rendered headless: a fire's colours above its emitter,
// and the motion that the same seed repeats.
#include "engine/scene/SGParticleExamples.h"
#include "gl_test_support.h"

namespace stage2d {
namespace {

constexpr int kWidth = 160, kHeight = 120;

using ParticlePicturesTest = testing_support::GLSceneTest<kWidth, kHeight, kSGDirectorProjection2D, 2>;

TEST_F(ParticlePicturesTest, FireShowsItsColoursAboveTheEmitter) {
  SGParticleFire* fire = SGParticleFire::create();
  ASSERT_NE(fire, nullptr);
  fire->setPosition(SGPoint(80, 40));
  fire->setPosVar(SGPoint(10, 2));
  scene->addChild(fire);
  frames(59);
  render("particles_fire_60_frames");
  int warmAbove = 0, litBelow = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const testing_support::Pixel p = at(x, y);
      const bool lit = p.r + p.g + p.b > 60;
      if (y > 50 && lit && p.r > p.b + 40 && p.r >= p.g) ++warmAbove;   // reds and oranges, not blues
      if (y < 5 && lit) ++litBelow;
    }
  }
  EXPECT_GT(warmAbove, 200);
  EXPECT_LT(litBelow, 40);
  EXPECT_EQ(SGDirector::getInstance()->getDrawCallsOfLastFrame(), 1u);
}

// Two systems made after the same base seed move their particles alike.
TEST_F(ParticlePicturesTest, TheSameSeedGivesTheSameParticles) {
  frames(2);   // past the director's first frame, whose step is zero
  auto run = [&](uint32_t base) {
    SGParticleSystem::setRandomSeed(base);
    SGParticleSystemQuad* system = SGParticleSun::create();
    scene->addChild(system);
    frames(20);
    std::vector<float> positions;
    for (unsigned int i = 0; i < system->getParticleCount(); ++i) {
      positions.push_back(system->getParticles()[i].pos.x);
      positions.push_back(system->getParticles()[i].pos.y);
    }
    system->removeFromParent();
    return positions;
  };
  const std::vector<float> first = run(42);
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(run(42), first);
  EXPECT_NE(run(43), first);
}

}  // namespace
}  // namespace stage2d
