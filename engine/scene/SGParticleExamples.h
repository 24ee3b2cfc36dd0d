// The ready-made particle effects: quad systems with their parameters set, all
// drawn with the built-in soft dot and placed at the window's centre (fire and
// smoke near its bottom, snow and rain above its top).
//
//   effect        default count   mode     duration
//   fire          250             gravity  for ever
//   fireworks     1500            gravity  for ever
//   sun           350             gravity  for ever
//   galaxy        200             radius-like spin (gravity with accelerations)
//   flower        250             gravity  for ever
//   meteor        150             gravity  for ever
//   spiral        500             gravity  for ever
//   explosion     700             gravity  0.1 s, then the particles play out
//   smoke         200             gravity  for ever
//   snow          700             gravity  for ever
//   rain          1000            gravity  for ever
#pragma once

#include "engine/scene/SGParticleSystem.h"

namespace stage2d {

#define SG_DECLARE_PARTICLE_EFFECT(Name, kDefaultCount)                   \
  class Name : public SGParticleSystemQuad {                              \
   public:                                                                \
    static constexpr unsigned int kDefault = kDefaultCount;               \
    static Name* create() { return createWithTotalParticles(kDefault); }  \
    static Name* createWithTotalParticles(unsigned int count);            \
    bool init() override { return initWithTotalParticles(kDefault); }     \
    bool initWithTotalParticles(unsigned int count) override;             \
                                                                          \
   protected:                                                             \
    Name() = default;                                                     \
  }

SG_DECLARE_PARTICLE_EFFECT(SGParticleFire, 250);
SG_DECLARE_PARTICLE_EFFECT(SGParticleFireworks, 1500);
SG_DECLARE_PARTICLE_EFFECT(SGParticleSun, 350);
SG_DECLARE_PARTICLE_EFFECT(SGParticleGalaxy, 200);
SG_DECLARE_PARTICLE_EFFECT(SGParticleFlower, 250);
SG_DECLARE_PARTICLE_EFFECT(SGParticleMeteor, 150);
SG_DECLARE_PARTICLE_EFFECT(SGParticleSpiral, 500);
SG_DECLARE_PARTICLE_EFFECT(SGParticleExplosion, 700);
SG_DECLARE_PARTICLE_EFFECT(SGParticleSmoke, 200);
SG_DECLARE_PARTICLE_EFFECT(SGParticleSnow, 700);
SG_DECLARE_PARTICLE_EFFECT(SGParticleRain, 1000);

#undef SG_DECLARE_PARTICLE_EFFECT

}  // namespace stage2d
