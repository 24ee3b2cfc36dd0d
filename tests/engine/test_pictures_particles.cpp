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

// One particle at rest, emitted at the system's origin; the system then moves
// 100 points to the right. Where its quad's centre is drawn, in the system's own space:
// free and relative particles stay where they were (so they move left in the
// system's space), grouped ones move with the system.
TEST_F(ParticlePicturesTest, PositionTypesDecideWhoFollowsTheEmitter) {
  const struct {
    int type;
    float centreX;
  } cases[] = {{kSGPositionTypeFree, -100}, {kSGPositionTypeRelative, -100}, {kSGPositionTypeGrouped, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    SGParticleSystemQuad* system = SGParticleSystemQuad::createWithTotalParticles(1);
    system->setLife(10);
    system->setStartSize(4);
    system->setEndSize(kSGParticleStartSizeEqualToEndSize);
    system->setPositionType(c.type);
    system->setPosition(SGPoint(20, 20));
    scene->addChild(system);
    frames(1);
    ASSERT_TRUE(system->addParticle());
    system->setPosition(SGPoint(120, 20));
    system->update(1.0f / 60);
    const sgV3F_C4B_T2F_Quad& q = system->getQuads()[0];
    EXPECT_NEAR((q.bl.vertices.x + q.tr.vertices.x) / 2, c.centreX, 0.01f);
    EXPECT_NEAR((q.bl.vertices.y + q.tr.vertices.y) / 2, 0, 0.01f);
    system->removeFromParent();
  }
}

// Radius mode: particles circle the emitter, from the start radius to the end one.
TEST_F(ParticlePicturesTest, RadiusModeCirclesFromTheStartRadiusToTheEnd) {
  SGParticleSystemQuad* system = SGParticleSystemQuad::createWithTotalParticles(8);
  system->setEmitterMode(kSGParticleModeRadius);
  system->setLife(1);
  system->setStartRadius(40);
  system->setEndRadius(10);
  system->setRotatePerSecond(90);
  system->setAngleVar(180);
  for (int i = 0; i < 8; ++i) ASSERT_TRUE(system->addParticle());
  system->update(0.5f);
  for (unsigned int i = 0; i < system->getParticleCount(); ++i) {
    const sgParticle& p = system->getParticles()[i];
    EXPECT_NEAR(p.pos.length(), 25, 0.01f);   // half way from 40 to 10
  }
  EXPECT_EQ(system->getParticleCount(), 8u);
  system->update(0.6f);
  EXPECT_EQ(system->getParticleCount(), 0u);   // their life is over
}

}  // namespace
}  // namespace stage2d
