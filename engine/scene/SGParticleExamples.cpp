/*
 * Builds ready-made emitters from small blocks of assignments. A macro turns each block into a
 * factory and an init override: the init fills a plain Effect, runs the quad system's own init
 * with the particle count, and then hands both to apply, which copies the values through the
 * setters. That order matters, because the base init resets duration, mode and blending to its
 * defaults and would wipe out anything set earlier. Positions are worked out from the window size
 * once, at init, so a later change of the window does not move an emitter.
 */
#include "engine/scene/SGParticleExamples.h"

#include "engine/scene/SGDirector.h"

namespace stage2d {

namespace {

// The parameters of one effect; what is not listed keeps the system's default.
struct Effect {
  // The explosion alone replaces this, with 0.1 s; the other effects emit until they are stopped.
  float duration = kSGParticleDurationInfinity;
  SGPoint gravity;
  // Degrees counter-clockwise from the x axis: 90 sends particles straight up, and snow and rain
  // use -90 to send them down.
  float angle = 90, angleVar = 0;
  float speed = 0, speedVar = 0;
  float radialAccel = 0, radialAccelVar = 0, tangentialAccel = 0, tangentialAccelVar = 0;
  SGPoint place{0.5f, 0.5f};           // in window fractions
  // Fire uses place.y 0 with 60 here, so it sits 60 points above the bottom edge; snow uses 1 with
  // 10, just out of sight above the top.
  float placeY = 0;                    // then moved by this many points
  SGPoint posVar;
  float spreadX = 0;                   // plus this fraction of the window's width, sideways
  float life = 1, lifeVar = 0;
  // This end size is a marker, not a length: it makes initParticle leave the size unchanged over
  // the particle's life.
  float startSize = 30, startSizeVar = 0, endSize = kSGParticleStartSizeEqualToEndSize;
  sgColor4F startColor, startColorVar, endColor, endColorVar;
  // The fallback divides by life, so an effect that leaves this at -1 needs a life above zero.
  float emissionRate = -1;             // -1: the count over the life
  bool additive = false;
  float startSpin = 0, startSpinVar = 0, endSpin = 0, endSpinVar = 0;
};

// Sets the effect's parameters on a system already initialised with `count` particles.
bool apply(SGParticleSystemQuad* system, unsigned int count, const Effect& e) {
  const SGSize win = SGDirector::getInstance()->getWinSize();
  system->setDuration(e.duration);
  system->setEmitterMode(kSGParticleModeGravity);
  system->setGravity(e.gravity);
  system->setAngle(e.angle);
  system->setAngleVar(e.angleVar);
  system->setSpeed(e.speed);
  system->setSpeedVar(e.speedVar);
  system->setRadialAccel(e.radialAccel);
  system->setRadialAccelVar(e.radialAccelVar);
  system->setTangentialAccel(e.tangentialAccel);
  system->setTangentialAccelVar(e.tangentialAccelVar);
  // The result is a position in the parent's space, so it matches the window fractions when the
  // parent's origin is the window's corner and the parent is not scaled.
  system->setPosition(SGPoint(win.width * e.place.x, win.height * e.place.y + e.placeY));
  // The variance works both ways from the centre, so a spreadX of 0.5 covers the full width: in a
  // window 480 wide, snow starts at 240 plus or minus 240.
  system->setPosVar(SGPoint(e.posVar.x + win.width * e.spreadX, e.posVar.y));
  system->setLife(e.life);
  system->setLifeVar(e.lifeVar);
  system->setStartSize(e.startSize);
  system->setStartSizeVar(e.startSizeVar);
  system->setEndSize(e.endSize);
  system->setStartColor(e.startColor);
  system->setStartColorVar(e.startColorVar);
  system->setEndColor(e.endColor);
  system->setEndColorVar(e.endColorVar);
  system->setStartSpin(e.startSpin);
  system->setStartSpinVar(e.startSpinVar);
  system->setEndSpin(e.endSpin);
  system->setEndSpinVar(e.endSpinVar);
  // With count / life, about as many particles are born as die once the system is full: galaxy
  // gets 200 / 4 = 50 a second. An effect with its own rate keeps it whatever the count, which
  // then just caps the live particles. The explosion's 7000 a second over 0.1 s comes to about its
  // default 700.
  system->setEmissionRate(e.emissionRate >= 0 ? e.emissionRate : count / e.life);
  // The texture goes in before the blending, because setBlendAdditive(false) looks at the
  // texture's alpha kind to choose the factors. Should the dot be null, the system stays without a
  // texture and draw tries again through ensureTexture.
  system->setTexture(sgParticleDefaultTexture());
  system->setBlendAdditive(e.additive);
  // Nothing above reports failure; the bool lets the macro chain this after the base init with &&.
  return true;
}

}  // namespace

// The block is taken as variadic arguments because braces do not shield commas from the
// preprocessor: a colour such as sgColor4F{0, 0, 0, 1} would otherwise be split into several
// arguments. The factory swaps a count of 0 for kDefault, while a direct call of the init passes 0
// on and the base refuses it. The base init is called by its qualified name, since an unqualified
// call would come back to this override, and && keeps apply from running on a system whose init
// failed.
#define SG_DEFINE_PARTICLE_EFFECT(Name, ...)                                                  \
  Name* Name::createWithTotalParticles(unsigned int count) {                                  \
    auto* system = new Name;                                                                  \
    if (!system->initWithTotalParticles(count ? count : kDefault)) {                          \
      system->release();                                                                      \
      return nullptr;                                                                         \
    }                                                                                         \
    system->autorelease();                                                                    \
    return system;                                                                            \
  }                                                                                           \
  bool Name::initWithTotalParticles(unsigned int count) {                                     \
    Effect e;                                                                                 \
    __VA_ARGS__;                                                                              \
    return SGParticleSystemQuad::initWithTotalParticles(count) && apply(this, count, e);      \
  }

// Rising orange-red flames with a yellow core.
SG_DEFINE_PARTICLE_EFFECT(SGParticleFire, {
  e.angleVar = 10; e.speed = 60; e.speedVar = 20;
  e.place = SGPoint(0.5f, 0); e.placeY = 60; e.posVar = SGPoint(40, 20);
  e.life = 3; e.lifeVar = 0.25f; e.startSize = 54; e.startSizeVar = 10;
  e.startColor = sgColor4F{0.76f, 0.25f, 0.12f, 1}; e.endColor = sgColor4F{0, 0, 0, 1};
  e.emissionRate = 250 / 3.0f; e.additive = true;
})

SG_DEFINE_PARTICLE_EFFECT(SGParticleFireworks, {
  e.gravity = SGPoint(0, -90); e.angleVar = 20; e.speed = 180; e.speedVar = 50;
  e.life = 3.5f; e.lifeVar = 1; e.startSize = 8; e.startSizeVar = 2;
  e.startColor = sgColor4F{0.5f, 0.5f, 0.5f, 1}; e.startColorVar = sgColor4F{0.5f, 0.5f, 0.5f, 0.1f};
  e.endColor = sgColor4F{0.1f, 0.1f, 0.1f, 0.2f}; e.endColorVar = sgColor4F{0.1f, 0.1f, 0.1f, 0.2f};
})

SG_DEFINE_PARTICLE_EFFECT(SGParticleSun, {
  e.angleVar = 360; e.speed = 20; e.speedVar = 5; e.life = 1; e.lifeVar = 0.5f;
  e.startSize = 30; e.startSizeVar = 10;
  e.startColor = sgColor4F{0.76f, 0.25f, 0.12f, 1}; e.endColor = sgColor4F{0, 0, 0, 1};
  e.emissionRate = 350; e.additive = true;
})

SG_DEFINE_PARTICLE_EFFECT(SGParticleGalaxy, {
  e.angleVar = 360; e.speed = 60; e.speedVar = 10; e.radialAccel = -80; e.tangentialAccel = 80;
  e.life = 4; e.lifeVar = 1; e.startSize = 37; e.startSizeVar = 10;
  e.startColor = sgColor4F{0.12f, 0.25f, 0.76f, 1}; e.endColor = sgColor4F{0, 0, 0, 1};
  e.additive = true;
})

SG_DEFINE_PARTICLE_EFFECT(SGParticleFlower, {
  e.angleVar = 360; e.speed = 80; e.speedVar = 10; e.radialAccel = -60; e.tangentialAccel = 15;
  e.life = 4; e.lifeVar = 1; e.startSize = 30; e.startSizeVar = 10;
  e.startColor = sgColor4F{0.5f, 0.5f, 0.5f, 1}; e.startColorVar = sgColor4F{0.5f, 0.5f, 0.5f, 0.5f};
  e.endColor = sgColor4F{0, 0, 0, 1}; e.additive = true;
})

SG_DEFINE_PARTICLE_EFFECT(SGParticleMeteor, {
  e.gravity = SGPoint(-200, 200); e.angleVar = 360; e.speed = 15; e.speedVar = 5;
  e.tangentialAccel = 0; e.life = 2; e.lifeVar = 1; e.startSize = 60; e.startSizeVar = 10;
  e.startColor = sgColor4F{0.2f, 0.4f, 0.7f, 1}; e.startColorVar = sgColor4F{0, 0, 0.2f, 0.1f};
  e.endColor = sgColor4F{0, 0, 0, 1}; e.additive = true;
})

SG_DEFINE_PARTICLE_EFFECT(SGParticleSpiral, {
  e.angleVar = 0; e.speed = 150; e.speedVar = 0; e.radialAccel = -380; e.tangentialAccel = 45;
  e.life = 12; e.startSize = 20;
  e.startColor = sgColor4F{0.5f, 0.5f, 0.5f, 1}; e.startColorVar = sgColor4F{0.5f, 0.5f, 0.5f, 0};
  e.endColor = sgColor4F{0.5f, 0.5f, 0.5f, 1}; e.endColorVar = sgColor4F{0.5f, 0.5f, 0.5f, 0};
})

SG_DEFINE_PARTICLE_EFFECT(SGParticleExplosion, {
  e.duration = 0.1f; e.angleVar = 360; e.speed = 70; e.speedVar = 40;
  e.life = 5; e.lifeVar = 2; e.startSize = 15; e.startSizeVar = 10;
  e.startColor = sgColor4F{0.7f, 0.1f, 0.2f, 1}; e.startColorVar = sgColor4F{0.5f, 0.5f, 0.5f, 0};
  e.endColor = sgColor4F{0.5f, 0.5f, 0.5f, 0}; e.endColorVar = sgColor4F{0.5f, 0.5f, 0.5f, 0};
  e.emissionRate = 700 / 0.1f;
})

SG_DEFINE_PARTICLE_EFFECT(SGParticleSmoke, {
  e.angleVar = 5; e.speed = 25; e.speedVar = 10; e.place = SGPoint(0.5f, 0);
  e.posVar = SGPoint(20, 0); e.life = 4; e.lifeVar = 1; e.startSize = 60; e.startSizeVar = 10;
  e.startColor = sgColor4F{0.8f, 0.8f, 0.8f, 1}; e.startColorVar = sgColor4F{0.02f, 0.02f, 0.02f, 0};
  e.endColor = sgColor4F{0, 0, 0, 1}; e.emissionRate = 200 / 4.0f;
})

SG_DEFINE_PARTICLE_EFFECT(SGParticleSnow, {
  e.gravity = SGPoint(0, -1); e.angle = -90; e.angleVar = 5; e.speed = 5; e.speedVar = 1;
  e.radialAccelVar = 1; e.tangentialAccelVar = 1; e.place = SGPoint(0.5f, 1); e.placeY = 10;
  e.spreadX = 0.5f; e.life = 45; e.lifeVar = 15; e.startSize = 10; e.startSizeVar = 5;
  e.startColor = sgColor4F{1, 1, 1, 1}; e.endColor = sgColor4F{1, 1, 1, 0}; e.emissionRate = 10;
})

SG_DEFINE_PARTICLE_EFFECT(SGParticleRain, {
  e.gravity = SGPoint(10, -10); e.angle = -90; e.angleVar = 5; e.speed = 130; e.speedVar = 30;
  e.radialAccelVar = 1; e.tangentialAccelVar = 1; e.place = SGPoint(0.5f, 1); e.spreadX = 0.5f;
  e.life = 4.5f; e.startSize = 4; e.startSizeVar = 2; e.endSize = kSGParticleStartSizeEqualToEndSize;
  e.startColor = sgColor4F{0.7f, 0.8f, 1, 1}; e.endColor = sgColor4F{0.7f, 0.8f, 1, 0.5f}; e.emissionRate = 20;
})

#undef SG_DEFINE_PARTICLE_EFFECT

}  // namespace stage2d
