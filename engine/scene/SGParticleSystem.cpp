/*
 * Simulates particles on the CPU and draws them as textured quads, one system at a time or many in
 * a batch. The init calls lead from file to bytes to description to count, and the count step
 * allocates and resets, so parameters are copied after it. In each update a system emits new
 * particles, ages and moves the live ones, and writes a quad for each at the same index. Live
 * particles stay packed at the front of the storage, so drawing sends just that front part. Under
 * a batch node a system skips its own draw, and the batch gathers its quads instead.
 */
#include "engine/scene/SGParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/base/SGAffineTransform.h"
#include "engine/platform/Log.h"
#include "engine/platform/SGFileUtils.h"
#include "engine/renderer/SGGLProgram.h"
#include "engine/renderer/SGGLStateCache.h"
#include "engine/renderer/SGImage.h"
#include "engine/renderer/SGShaderCache.h"
#include "engine/renderer/SGTexture2D.h"
#include "engine/renderer/SGTextureCache.h"
#include "engine/scene/SGSpriteFrame.h"

namespace stage2d {

namespace {

constexpr float kPi = 3.14159265358979f;
float radians(float degrees) { return degrees * kPi / 180.0f; }

// The seeds of the systems: the base, mixed with the number of systems made since it was set.
uint32_t g_seedBase = 0x5eed2d;
uint32_t g_seedsGiven = 0;

// Spreads neighbouring values of n over the whole 32-bit range, so systems made one after another
// do not get similar seeds. The products wrap, which is well defined for unsigned types. A result
// of 0 becomes 1 because the xorshift generator cannot leave 0.
uint32_t mixSeed(uint32_t base, uint32_t n) {
  uint32_t h = base ^ (n * 0x9e3779b9u);
  h ^= h >> 16;
  h *= 0x85ebca6bu;
  h ^= h >> 13;
  h *= 0xc2b2ae35u;
  h ^= h >> 16;
  return h ? h : 1;
}

float clampColor(float v) { return v > 0 ? (v < 1 ? v : 1) : 0; }   // NaN gives 0

// Keeps the trailing slash so a file name can be appended directly: "fx/fire.plist" gives "fx/",
// and a path without a slash gives an empty string.
std::string directoryOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The tail of every factory: autoreleased when made, freed (and null) otherwise.
template <class T>
T* made(T* object, bool ok) {
  if (!ok) {
    object->release();
    return nullptr;
  }
  object->autorelease();
  return object;
}

}  // namespace

// ---------------------------------------------------------------- making

SGParticleSystem* SGParticleSystem::create(const char* plistFile) {
  auto* system = new SGParticleSystem;
  return made(system, system->initWithFile(plistFile));
}

SGParticleSystem* SGParticleSystem::createWithTotalParticles(unsigned int count) {
  auto* system = new SGParticleSystem;
  return made(system, system->initWithTotalParticles(count));
}

SGParticleSystem::~SGParticleSystem() { SG_SAFE_RELEASE(m_texture); }

bool SGParticleSystem::initWithFile(const char* plistFile) {
  if (!plistFile || !*plistFile) return false;
  const std::string path = SGFileUtils::getInstance()->fullPathForFilename(plistFile);
  std::vector<uint8_t> bytes;
  // An empty file counts as unreadable, so the parser is not handed an empty buffer from here.
  if (!sgReadWholeFile(path, &bytes, false) || bytes.empty()) {
    SGLog("SGParticleSystem: cannot read the description %s", plistFile);
    return false;
  }
  // Uses the directory of the resolved path, not of the name passed in, so the texture is looked
  // for beside the file that was really found.
  return initWithData(bytes.data(), bytes.size(), directoryOf(path).c_str());
}

bool SGParticleSystem::initWithData(const uint8_t* data, size_t size, const char* directory) {
  SGParticleDescription description;
  std::string error;
  // Parsing goes into a local description first, so a failure here leaves the system's state as it
  // was.
  if (!sgReadParticleDescription(data, size, &description, &error)) {
    SGLog("SGParticleSystem: not a particle description: %s", error.c_str());
    return false;
  }
  return initWithDescription(description, directory);
}

bool SGParticleSystem::initWithDescription(const SGParticleDescription& d, const char* directory) {
  // Must come before the assignments: it resets duration, blending, emitter mode and position
  // type, and it refuses a count of zero or one above the maximum.
  if (!initWithTotalParticles(d.maxParticles)) return false;
  m_duration = d.duration;
  m_angle = d.angle;
  m_angleVar = d.angleVar;
  // Set before the texture is loaded, because setTexture may then adapt this pair to a texture
  // without premultiplied alpha.
  m_blendFunc = d.blendFunc;
  m_startColor = d.startColor;
  m_startColorVar = d.startColorVar;
  m_endColor = d.endColor;
  m_endColorVar = d.endColorVar;
  m_startSize = d.startSize;
  m_startSizeVar = d.startSizeVar;
  m_endSize = d.endSize;
  m_endSizeVar = d.endSizeVar;
  // The description's source position moves the node itself; m_sourcePosition, the offset inside
  // the node that initParticle adds, is not changed here.
  setPosition(d.sourcePosition);
  m_posVar = d.posVar;
  m_startSpin = d.startSpin;
  m_startSpinVar = d.startSpinVar;
  m_endSpin = d.endSpin;
  m_endSpinVar = d.endSpinVar;
  m_emitterMode = d.emitterMode;
  m_positionType = d.positionType;
  m_gravity = d.gravity;
  m_speed = d.speed;
  m_speedVar = d.speedVar;
  m_radialAccel = d.radialAccel;
  m_radialAccelVar = d.radialAccelVar;
  m_tangentialAccel = d.tangentialAccel;
  m_tangentialAccelVar = d.tangentialAccelVar;
  m_rotationIsDir = d.rotationIsDir;
  m_startRadius = d.startRadius;
  m_startRadiusVar = d.startRadiusVar;
  m_endRadius = d.endRadius;
  m_endRadiusVar = d.endRadiusVar;
  m_rotatePerSecond = d.rotatePerSecond;
  m_rotatePerSecondVar = d.rotatePerSecondVar;
  m_life = d.life;
  m_lifeVar = d.lifeVar;
  m_emissionRate = d.emissionRate;
  // The texture: the file beside the description, else the image the file carries.
  if (!d.textureFileName.empty() && directory) {
    SGTextureCache* cache = SGTextureCache::getInstance();
    // A relative name is joined to the directory, "fx/" and "dot.png" giving "fx/dot.png"; an
    // absolute one is used as it is.
    const std::string beside = SGFileUtils::getInstance()->isAbsolutePath(d.textureFileName)
                                   ? d.textureFileName
                                   : std::string(directory) + d.textureFileName;
    SGTexture2D* texture = nullptr;
    if (SGFileUtils::getInstance()->isFileExist(beside)) texture = cache->addImage(beside.c_str());
    // The inline image is decoded just when the file beside the description gave no texture, so an
    // existing file wins over it.
    if (!texture && !d.textureImageData.empty()) {
      SGImage* image = SGImage::create();
      if (image && image->initWithImageData(d.textureImageData.data(), d.textureImageData.size()))
        texture = cache->addUIImage(image, d.textureFileName.c_str());
    }
    if (texture) setTexture(texture);
    else SGLog("SGParticleSystem: the texture %s does not load; the built-in dot is drawn", d.textureFileName.c_str());
  }
  return true;
}

bool SGParticleSystem::initWithTotalParticles(unsigned int count) {
  // Checked before anything is touched, so a refused count leaves an already running system as it
  // was.
  if (count == 0 || count > kSGParticleMaxCount) {
    SGLog("SGParticleSystem: a count of %u particles is refused (1 to %u)", count, kSGParticleMaxCount);
    return false;
  }
  // The particle storage doubles as the sign of an earlier init: a second call with another count
  // skips the node's init and resets the emitter alone.
  if (m_particles.empty() && !SGNode::init()) return false;
  if (!allocateParticles(count)) return false;
  m_totalParticles = count;
  m_particleCount = 0;
  m_isActive = true;
  m_elapsed = m_emitCounter = 0;
  m_blendFunc = sgBlendFunc{1, 0x0303};
  m_positionType = kSGPositionTypeFree;
  m_emitterMode = kSGParticleModeGravity;
  m_autoRemoveOnFinish = false;
  m_duration = kSGParticleDurationInfinity;
  // Every successful init takes the next number, so the same base and the same order of creation
  // give the same seeds again. m_seed is kept apart from the running state so that resetSystem can
  // rewind to it.
  m_seed = mixSeed(g_seedBase, g_seedsGiven++);
  m_random = m_seed;
  return true;
}

bool SGParticleSystem::allocateParticles(unsigned int count) {
  m_particles.assign(count, sgParticle{});
  return true;
}

// Storage grows but does not shrink: going from 500 to 100 and back to 500 allocates nothing. A
// count above the maximum is ignored, and 0 is accepted and stops emission, since update emits
// only below the total.
void SGParticleSystem::setTotalParticles(unsigned int count) {
  if (count > kSGParticleMaxCount) return;
  if (count > m_particles.size()) {
    // allocateParticles clears the whole storage, so the live particles are saved first and copied
    // back to the front.
    std::vector<sgParticle> keep(m_particles.begin(), m_particles.begin() + m_particleCount);
    if (!allocateParticles(count)) return;
    std::copy(keep.begin(), keep.end(), m_particles.begin());
  }
  m_totalParticles = count;
  // Lowering the total drops live particles from the end: with 300 alive and a new total of 100,
  // the first 100 survive.
  if (m_particleCount > count) m_particleCount = count;
}

void SGParticleSystem::setPositionType(int type) {
  if (type >= kSGPositionTypeFree && type <= kSGPositionTypeGrouped) m_positionType = type;
}

void SGParticleSystem::setEmitterMode(int mode) {
  if (mode == kSGParticleModeGravity || mode == kSGParticleModeRadius) m_emitterMode = mode;
}

// ---------------------------------------------------------------- randomness

void SGParticleSystem::setRandomSeed(uint32_t base) {
  // Restarting the counter makes a run repeatable from here on; systems that already exist keep
  // their seeds.
  g_seedBase = base;
  g_seedsGiven = 0;
}

// Changes the stored seed but not the running generator, so it takes effect at the next
// resetSystem.
void SGParticleSystem::setSeed(uint32_t seed) { m_seed = seed ? seed : 1; }

// xorshift32: fast, and the same numbers on every platform.
float SGParticleSystem::random11() {
  uint32_t x = m_random ? m_random : 1;
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  m_random = x;
  // The top 24 bits fit a float exactly. Divided by 2^23 they run from 0 to just under 2, so the
  // result lies in -1 (included) to 1 (excluded); a shifted value of 8388608 gives 0.
  return static_cast<float>(x >> 8) / static_cast<float>(1u << 23) - 1.0f;
}

// ---------------------------------------------------------------- emitting

bool SGParticleSystem::addParticle() {
  // The second test keeps the index inside the storage, whatever the total says.
  if (isFull() || m_particleCount >= m_particles.size()) return false;
  initParticle(&m_particles[m_particleCount]);
  ++m_particleCount;
  return true;
}

// Draws the random values in a fixed order, so a seed replays the same particles only while that
// order stays the same; adding, moving or removing a random11 call changes every later value. The
// deltas are rates per second that carry size, colour and spin from start to end within the
// particle's own life.
void SGParticleSystem::initParticle(sgParticle* p) {
  // A life of 1 with a variance of 0.5 gives 0.5 to just under 1.5 seconds. A variance larger than
  // the life can go below zero; that becomes 0, and the next pass of update removes the particle.
  p->timeToLive = std::max(0.0f, m_life + m_lifeVar * random11());
  p->pos.x = m_sourcePosition.x + m_posVar.x * random11();
  p->pos.y = m_sourcePosition.y + m_posVar.y * random11();
  // Brace initialisation evaluates its items from left to right, which fixes the order of the four
  // draws; function arguments give no such promise.
  sgColor4F start{clampColor(m_startColor.r + m_startColorVar.r * random11()),
                  clampColor(m_startColor.g + m_startColorVar.g * random11()),
                  clampColor(m_startColor.b + m_startColorVar.b * random11()),
                  clampColor(m_startColor.a + m_startColorVar.a * random11())};
  sgColor4F end{clampColor(m_endColor.r + m_endColorVar.r * random11()),
                clampColor(m_endColor.g + m_endColorVar.g * random11()),
                clampColor(m_endColor.b + m_endColorVar.b * random11()),
                clampColor(m_endColor.a + m_endColorVar.a * random11())};
  p->color = start;
  // Stands in for a zero life as the divisor below, so the deltas stay finite.
  const float life = p->timeToLive > 0 ? p->timeToLive : 1.0f;
  p->deltaColor = sgColor4F{(end.r - start.r) / life, (end.g - start.g) / life, (end.b - start.b) / life,
                            (end.a - start.a) / life};
  const float startSize = std::max(0.0f, m_startSize + m_startSizeVar * random11());
  p->size = startSize;
  // An exact comparison is right here because the marker is assigned, not computed. This branch
  // also takes one random number fewer than the other.
  if (m_endSize == kSGParticleStartSizeEqualToEndSize) {
    p->deltaSize = 0;
  } else {
    const float endSize = std::max(0.0f, m_endSize + m_endSizeVar * random11());
    p->deltaSize = (endSize - startSize) / life;
  }
  const float startSpin = m_startSpin + m_startSpinVar * random11();
  const float endSpin = m_endSpin + m_endSpinVar * random11();
  p->rotation = startSpin;
  p->deltaRotation = (endSpin - startSpin) / life;
  // Where the emitter is now: free particles remember the world position, relative ones the parent's.
  if (m_positionType == kSGPositionTypeFree) p->startPos = convertToWorldSpace(SGPointZero);
  else if (m_positionType == kSGPositionTypeRelative) p->startPos = m_position;
  else p->startPos = SGPointZero;
  const float a = radians(m_angle + m_angleVar * random11());
  if (m_emitterMode == kSGParticleModeGravity) {
    const float speed = m_speed + m_speedVar * random11();
    // An angle of 90 degrees and a speed of 60 give a velocity of about (0, 60).
    p->dir = SGPoint(std::cos(a) * speed, std::sin(a) * speed);
    p->radialAccel = m_radialAccel + m_radialAccelVar * random11();
    p->tangentialAccel = m_tangentialAccel + m_tangentialAccelVar * random11();
    // Replaces the start spin and points the quad's x axis along the flight. The minus sign
    // matches updateQuadWithParticle, which negates the rotation again. It is set at birth, and
    // update does not turn it as the path bends.
    if (m_rotationIsDir) p->rotation = -std::atan2(p->dir.y, p->dir.x) * 180.0f / kPi;
  } else {
    const float startRadius = m_startRadius + m_startRadiusVar * random11();
    const float endRadius = m_endRadius + m_endRadiusVar * random11();
    p->radius = startRadius;
    p->deltaRadius = m_endRadius == kSGParticleStartRadiusEqualToEndRadius ? 0 : (endRadius - startRadius) / life;
    p->angle = a;
    // Despite its name the field holds radians per second; update adds it straight to an angle in
    // radians.
    p->degreesPerSecond = radians(m_rotatePerSecond + m_rotatePerSecondVar * random11());
  }
}

// Ends emission only: particles already alive go on moving and fade out in update.
void SGParticleSystem::stopSystem() {
  m_isActive = false;
  m_elapsed = m_duration;
  m_emitCounter = 0;
}

// Drops the live particles and rewinds the generator, so the same parameters and the same time
// steps produce the same run again.
void SGParticleSystem::resetSystem() {
  m_isActive = true;
  m_elapsed = 0;
  m_emitCounter = 0;
  m_particleCount = 0;
  m_random = m_seed;
}

void SGParticleSystem::onEnter() {
  SGNode::onEnter();
  // Updates are scheduled on entering and cancelled on leaving, so a system outside the running
  // scene stands still and resumes where it was.
  scheduleUpdateWithPriority(1);
}

void SGParticleSystem::onExit() {
  unscheduleUpdate();
  SGNode::onExit();
}

// Both the stored batch and the actual parent must agree; otherwise the system draws itself.
bool SGParticleSystem::isBatched() const { return m_batchNode && m_parent == static_cast<SGNode*>(m_batchNode); }

// ---------------------------------------------------------------- one step

void SGParticleSystem::update(float dt) {
  // Written as a negation because every comparison with NaN is false, so NaN lands here too.
  if (!(dt >= 0)) dt = 0;   // a negative or NaN step moves nothing
  // With a rate of zero or less nothing is emitted and the elapsed time does not advance either;
  // the test also guards the division below.
  if (m_isActive && m_emissionRate > 0) {
    const float rate = 1.0f / m_emissionRate;
    // Time is not saved up while the system is full, so it does not release a burst when room
    // appears. What is left in the counter carries over: at 10 particles a second, a step of 0.25
    // s from zero emits two and keeps 0.05 s.
    if (m_particleCount < m_totalParticles) m_emitCounter += dt;
    while (m_particleCount < m_totalParticles && m_emitCounter > rate) {
      addParticle();
      m_emitCounter -= rate;
    }
    m_elapsed += dt;
    // Tested after emitting, so the step that passes the end still gives its particles. The
    // infinite duration is a marker and must be left out of the comparison.
    if (m_duration != kSGParticleDurationInfinity && m_duration < m_elapsed) stopSystem();
  }
  SGPoint current = SGPointZero;
  SGAffineTransform toNode = SGAffineTransformMakeIdentity();
  if (m_positionType == kSGPositionTypeFree) {
    // The emitter's place and the world-to-node transform are the same for all particles in this
    // step, so they are computed once outside the loop.
    current = convertToWorldSpace(SGPointZero);
    toNode = worldToNodeTransform();
  } else if (m_positionType == kSGPositionTypeRelative) {
    current = m_position;
  }

  unsigned int index = 0;
  while (index < m_particleCount) {
    sgParticle& p = m_particles[index];
    p.timeToLive -= dt;
    if (p.timeToLive > 0) {
      if (m_emitterMode == kSGParticleModeGravity) {
        SGPoint radial = SGPointZero;
        // A particle exactly at the origin has no outward direction, and dividing by its zero
        // length would give NaN; it gets no radial or tangential pull in this step.
        if (p.pos.x != 0 || p.pos.y != 0) {
          const float length = p.pos.length();
          radial = SGPoint(p.pos.x / length, p.pos.y / length);
        }
        // This is the outward direction turned by 90 degrees: (1, 0) gives (0, tangentialAccel).
        // It must be taken before the next line scales radial.
        SGPoint tangential(-radial.y * p.tangentialAccel, radial.x * p.tangentialAccel);
        radial = radial * p.radialAccel;
        const SGPoint accel = (radial + tangential + m_gravity) * dt;
        // Velocity changes first and the position then uses the new velocity; swapping the two
        // lines would alter every path.
        p.dir = p.dir + accel;
        p.pos = p.pos + p.dir * dt;
      } else {
        p.angle += p.degreesPerSecond * dt;
        p.radius += p.deltaRadius * dt;
        // Overwrites the position, so the source position and its variance have no effect in
        // radius mode. The signs put angle 0 on the left: a radius of 50 gives (-50, 0).
        p.pos = SGPoint(-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius);
      }
      // Colours may drift slightly out of range here; updateQuadWithParticle clamps them when it
      // writes the quad.
      p.color.r += p.deltaColor.r * dt;
      p.color.g += p.deltaColor.g * dt;
      p.color.b += p.deltaColor.b * dt;
      p.color.a += p.deltaColor.a * dt;
      p.size = std::max(0.0f, p.size + p.deltaSize * dt);
      p.rotation += p.deltaRotation * dt;
      SGPoint position = p.pos;
      if (m_positionType == kSGPositionTypeRelative) {
        // Takes back the emitter's move since the particle's birth: if the node went from x 100 to
        // 130, the particle is shifted by -30 and stays put in the parent's space.
        position = p.pos - (current - p.startPos);
      } else if (m_positionType == kSGPositionTypeFree) {
        // The emitter's move is in world space; the quads are drawn in the node's space.
        const SGPoint moved = current - p.startPos;
        // The move is a difference of two points, so only the linear part of the transform
        // applies, without tx and ty. With the node scaled by 2, a world move of 30 becomes 15
        // here.
        position = p.pos - SGPoint(toNode.a * moved.x + toNode.c * moved.y, toNode.b * moved.x + toNode.d * moved.y);
      }
      updateQuadWithParticle(p, position);
      ++index;
    } else {
      // The last live particle fills the gap, which keeps the live ones packed without shifting
      // them, though not in order of birth. The index stays, so the moved particle is handled
      // next: with 5 alive and slot 1 dying, slot 4 moves to 1 and slot 1 is visited again.
      if (index != m_particleCount - 1) m_particles[index] = m_particles[m_particleCount - 1];
      --m_particleCount;
      // Waits for the last particle of a stopped system; while the system is active, an empty
      // moment does not remove it.
      if (m_particleCount == 0 && m_autoRemoveOnFinish && !m_isActive) {
        unscheduleUpdate();
        if (m_parent) {
          retain();        // lives to the end of the frame: the scheduler is still in this call
          autorelease();
          removeFromParentAndCleanup(true);
        }
        return;
      }
    }
  }
  postStep();
}

// ---------------------------------------------------------------- blending and texture

bool SGParticleSystem::isBlendAdditive() const { return m_blendFunc.src == GL_SRC_ALPHA && m_blendFunc.dst == GL_ONE; }

void SGParticleSystem::setBlendAdditive(bool additive) {
  if (additive) {
    m_blendFunc = sgBlendFunc{GL_SRC_ALPHA, GL_ONE};
  } else if (m_texture && !m_texture->hasPremultipliedAlpha()) {
    m_blendFunc = sgBlendFunc{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
  } else {
    // Also chosen while there is no texture; updateBlendFunc corrects it when one without
    // premultiplied alpha arrives.
    m_blendFunc = sgBlendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
  }
}

void SGParticleSystem::setTexture(SGTexture2D* texture) {
  if (texture == m_texture) return;
  SG_SAFE_RETAIN(texture);
  SG_SAFE_RELEASE(m_texture);
  m_texture = texture;
  updateBlendFunc();
}

// A texture without premultiplied alpha keeps the usual premultiplied default
// from darkening it: straight alpha instead.
void SGParticleSystem::updateBlendFunc() {
  if (!m_texture) return;
  const bool premultiplied = m_texture->hasPremultipliedAlpha();
  // Tells updateQuadWithParticle to multiply the colour by its alpha, as a premultiplied texture
  // needs.
  m_opacityModifyRGB = premultiplied;
  // Only the exact premultiplied pair is replaced, so additive or custom blending survives a
  // change of texture.
  if (m_blendFunc.src == GL_ONE && m_blendFunc.dst == GL_ONE_MINUS_SRC_ALPHA && !premultiplied)
    m_blendFunc = sgBlendFunc{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
}

// ---------------------------------------------------------------- the default texture

SGTexture2D* sgParticleDefaultTexture() {
  static const char* kKey = "__sg_particle_dot";
  SGTextureCache* cache = SGTextureCache::getInstance();
  if (SGTexture2D* texture = cache->textureForKey(kKey)) return texture;
  constexpr int kSide = 32;
  std::vector<uint8_t> pixels(kSide * kSide * 4);
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      // Samples pixel centres on a scale from -1 to 1: x = 0 gives -0.96875 and x = 31 gives
      // 0.96875, so the dot is symmetric.
      const float dx = (x + 0.5f) / kSide * 2 - 1, dy = (y + 0.5f) / kSide * 2 - 1;
      const float d = std::sqrt(dx * dx + dy * dy);
      // The mean of a linear and a squared fall-off: 1 at the centre, 0.375 halfway out, and 0
      // from the rim into the corners.
      const float a = d >= 1 ? 0 : (1 - d) * (1 - d) * 0.5f + (1 - d) * 0.5f;
      uint8_t* p = &pixels[(y * kSide + x) * 4];
      // White pixels let the vertex colour alone decide the tint.
      p[0] = p[1] = p[2] = 255;
      p[3] = static_cast<uint8_t>(std::lround(a * 255));
    }
  }
  SGImage* image = SGImage::create();
  if (!image || !image->initWithPixels(std::move(pixels), kSide, kSide, true, false)) return nullptr;
  return cache->addUIImage(image, kKey);
}

// ---------------------------------------------------------------- SGParticleQuadBuffer

SGParticleQuadBuffer::~SGParticleQuadBuffer() {
  // The buffers are made in the first draw, so an object that never drew makes no GL call here.
  if (m_vbo) glDeleteBuffers(1, &m_vbo);
  if (m_ibo) glDeleteBuffers(1, &m_ibo);
}

void SGParticleQuadBuffer::draw(const sgV3F_C4B_T2F_Quad* quads, unsigned int count) {
  if (!count) return;
  // Each quad takes four vertices, so one run holds 16384 quads and its highest index is 65535.
  constexpr unsigned int kRun = 65536 / 4;   // quads that 16-bit indices reach
  if (!m_vbo) glGenBuffers(1, &m_vbo);
  if (!m_ibo) glGenBuffers(1, &m_ibo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_ibo);
  const unsigned int indexQuads = std::min(count, kRun);
  // The index pattern does not depend on the particles, so it is uploaded again only when more
  // quads are needed than before.
  if (indexQuads > m_indexQuads) {
    std::vector<GLushort> indices(static_cast<size_t>(indexQuads) * 6);
    for (unsigned int i = 0; i < indexQuads; ++i) {
      const GLushort b = static_cast<GLushort>(i * 4);
      // Two triangles sharing the edge between the second and third vertex: quad 1 gives 4, 5, 6
      // and 7, 6, 5.
      const GLushort q[6] = {b, static_cast<GLushort>(b + 1), static_cast<GLushort>(b + 2),
                             static_cast<GLushort>(b + 3), static_cast<GLushort>(b + 2), static_cast<GLushort>(b + 1)};
      std::copy(q, q + 6, indices.begin() + i * 6);
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size() * sizeof(GLushort), indices.data(), GL_STATIC_DRAW);
    m_indexQuads = indexQuads;
  }
  glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count) * sizeof(sgV3F_C4B_T2F_Quad), quads, GL_STREAM_DRAW);
  sgGLEnableVertexAttribs(kSGVertexAttribFlag_PosColorTex);
  const GLsizei stride = sizeof(sgV3F_C4B_T2F);
  unsigned int calls = 0;
  for (unsigned int at = 0; at < count; at += kRun, ++calls) {
    const unsigned int n = std::min(kRun, count - at);
    // With a vertex buffer bound, GL reads the pointer as a byte offset. Moving it for each run
    // lets the same indices start again at 0: 40000 quads are drawn as 16384, 16384 and 7232.
    const char* base = reinterpret_cast<const char*>(static_cast<size_t>(at) * sizeof(sgV3F_C4B_T2F_Quad));
    glVertexAttribPointer(kSGVertexAttrib_Position, 3, GL_FLOAT, GL_FALSE, stride, base + offsetof(sgV3F_C4B_T2F, vertices));
    glVertexAttribPointer(kSGVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, base + offsetof(sgV3F_C4B_T2F, colors));
    glVertexAttribPointer(kSGVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, stride,
                          base + offsetof(sgV3F_C4B_T2F, texCoords));
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(n * 6), GL_UNSIGNED_SHORT, nullptr);
  }
  // Left bound, the buffer would make GL treat later client-side pointers as offsets into it.
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  sgIncrementGLDraws(calls);
}

// ---------------------------------------------------------------- SGParticleSystemQuad

SGParticleSystemQuad* SGParticleSystemQuad::create(const char* plistFile) {
  auto* system = new SGParticleSystemQuad;
  return made(system, system->initWithFile(plistFile));
}

SGParticleSystemQuad* SGParticleSystemQuad::createWithTotalParticles(unsigned int count) {
  auto* system = new SGParticleSystemQuad;
  return made(system, system->initWithTotalParticles(count));
}

SGParticleSystemQuad::~SGParticleSystemQuad() = default;

bool SGParticleSystemQuad::allocateParticles(unsigned int count) {
  SGParticleSystem::allocateParticles(count);
  // Keeps one quad slot for each particle slot; updateQuadWithParticle relies on equal indices.
  m_quads.assign(count, sgV3F_C4B_T2F_Quad{});
  return true;
}

void SGParticleSystemQuad::initTexCoordsWithRect(const SGRect& rect) {
  float wide = rect.size.width, high = rect.size.height;
  // The rectangle is divided by the texture's pixel size, so it must be in pixels: x 32 and width
  // 32 in a texture 128 wide give 0.25 to 0.5. Without a texture the rectangle's own size is the
  // divisor.
  if (m_texture) {
    wide = static_cast<float>(m_texture->getPixelsWide());
    high = static_cast<float>(m_texture->getPixelsHigh());
  }
  if (wide <= 0 || high <= 0) return;
  const float left = rect.origin.x / wide, right = (rect.origin.x + rect.size.width) / wide;
  const float top = rect.origin.y / high, bottom = (rect.origin.y + rect.size.height) / high;
  // The bottom corners take the larger vertical coordinate, since the rectangle is measured
  // downwards from the top of the image.
  m_texBL = sgTex2F{left, bottom};
  m_texBR = sgTex2F{right, bottom};
  m_texTL = sgTex2F{left, top};
  m_texTR = sgTex2F{right, top};
}

void SGParticleSystemQuad::setTextureWithRect(SGTexture2D* texture, const SGRect& rect) {
  // The texture goes first because the coordinates are divided by the size of m_texture.
  SGParticleSystem::setTexture(texture);
  initTexCoordsWithRect(rect);
}

void SGParticleSystemQuad::setTexture(SGTexture2D* texture) {
  if (!texture) {
    SGParticleSystem::setTexture(nullptr);
    return;
  }
  const SGSize size = texture->getContentSize();
  setTextureWithRect(texture, SGRect(0, 0, size.width, size.height));
}

void SGParticleSystemQuad::setDisplayFrame(SGSpriteFrame* frame) {
  if (!frame || !frame->getTexture()) return;
  SGParticleSystem::setTexture(frame->getTexture());
  initTexCoordsWithRect(frame->getRectInPixels());
}

void SGParticleSystemQuad::ensureTexture() {
  if (!m_texture) {
    if (SGTexture2D* dot = sgParticleDefaultTexture()) setTexture(dot);
  }
}

void SGParticleSystemQuad::updateQuadWithParticle(const sgParticle& p, const SGPoint& position) {
  // The slot is found from the particle's address, so p must be a reference into m_particles; a
  // copy would give a meaningless index.
  const size_t index = static_cast<size_t>(&p - m_particles.data());
  if (index >= m_quads.size()) return;
  sgV3F_C4B_T2F_Quad& quad = m_quads[index];
  const float alpha = clampColor(p.color.a);
  // With a premultiplied texture, full red at alpha 0.5 is stored as red 127 and alpha 127.
  const float scale = m_opacityModifyRGB ? alpha : 1.0f;
  const sgColor4B color{static_cast<uint8_t>(clampColor(p.color.r) * scale * 255),
                        static_cast<uint8_t>(clampColor(p.color.g) * scale * 255),
                        static_cast<uint8_t>(clampColor(p.color.b) * scale * 255), static_cast<uint8_t>(alpha * 255)};
  quad.bl.colors = quad.br.colors = quad.tl.colors = quad.tr.colors = color;
  const float half = p.size / 2;
  if (p.rotation != 0) {
    // Negated so that a positive rotation turns the quad clockwise with y pointing up.
    const float r = -radians(p.rotation), c = std::cos(r), s = std::sin(r);
    auto corner = [&](float x, float y) {
      return sgVertex3F{x * c - y * s + position.x, x * s + y * c + position.y, 0};
    };
    quad.bl.vertices = corner(-half, -half);
    quad.br.vertices = corner(half, -half);
    quad.tl.vertices = corner(-half, half);
    quad.tr.vertices = corner(half, half);
  } else {
    quad.bl.vertices = sgVertex3F{position.x - half, position.y - half, 0};
    quad.br.vertices = sgVertex3F{position.x + half, position.y - half, 0};
    quad.tl.vertices = sgVertex3F{position.x - half, position.y + half, 0};
    quad.tr.vertices = sgVertex3F{position.x + half, position.y + half, 0};
  }
  quad.bl.texCoords = m_texBL;
  quad.br.texCoords = m_texBR;
  quad.tl.texCoords = m_texTL;
  quad.tr.texCoords = m_texTR;
}

void SGParticleSystemQuad::draw() {
  if (isBatched() || m_particleCount == 0) return;
  // The default dot is fetched only when a system is about to draw without a texture.
  ensureTexture();
  SGGLProgram* program = SGShaderCache::getInstance()->programForKey(kSGShader_PositionTextureColor);
  if (!program || !m_texture) return;
  program->use();
  program->setUniformsForBuiltins();
  sgGLBindTexture2D(m_texture->getName());
  sgGLBlendFunc(m_blendFunc.src, m_blendFunc.dst);
  m_buffer.draw(m_quads.data(), m_particleCount);
}

unsigned int SGParticleSystemQuad::writeQuadsToParent(sgV3F_C4B_T2F_Quad* out, unsigned int room) {
  const unsigned int n = std::min(room, m_particleCount);
  const SGAffineTransform t = nodeToParentTransform();
  for (unsigned int i = 0; i < n; ++i) {
    // Works on a copy: transforming m_quads in place would add the transform again at every draw
    // without an update between. The batch's own transform is already on the matrix stack, so
    // going up to the parent's space is enough.
    sgV3F_C4B_T2F_Quad q = m_quads[i];
    for (sgV3F_C4B_T2F* v : {&q.bl, &q.br, &q.tl, &q.tr}) {
      const SGPoint p = SGPointApplyAffineTransform(SGPoint(v->vertices.x, v->vertices.y), t);
      v->vertices.x = p.x;
      v->vertices.y = p.y;
    }
    out[i] = q;
  }
  return n;
}

// ---------------------------------------------------------------- SGParticleBatchNode

SGParticleBatchNode* SGParticleBatchNode::create() {
  auto* batch = new SGParticleBatchNode;
  if (!batch->init()) {
    batch->release();
    return nullptr;
  }
  batch->autorelease();
  return batch;
}

SGParticleBatchNode* SGParticleBatchNode::createWithTexture(SGTexture2D* texture) {
  SGParticleBatchNode* batch = create();
  if (batch) batch->setTexture(texture);
  return batch;
}

bool SGParticleBatchNode::init() { return SGNode::init(); }

SGParticleBatchNode::~SGParticleBatchNode() { SG_SAFE_RELEASE(m_texture); }

void SGParticleBatchNode::setTexture(SGTexture2D* texture) {
  // Retaining first matters when the same texture is set again: releasing first could free it if
  // this were the last reference.
  SG_SAFE_RETAIN(texture);
  SG_SAFE_RELEASE(m_texture);
  m_texture = texture;
  if (m_texture && !m_texture->hasPremultipliedAlpha() && m_blendFunc.src == GL_ONE &&
      m_blendFunc.dst == GL_ONE_MINUS_SRC_ALPHA)
    m_blendFunc = sgBlendFunc{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
}

void SGParticleBatchNode::addChild(SGNode* child, int zOrder, int tag) {
  auto* system = dynamic_cast<SGParticleSystemQuad*>(child);
  if (!system) {
    SGLog("SGParticleBatchNode: only quad particle systems can be added");
    return;
  }
  if (!m_texture) {
    // The first system decides the batch's texture. Its blending is copied after setTexture, which
    // may itself change m_blendFunc.
    setTexture(system->getTexture() ? system->getTexture() : sgParticleDefaultTexture());
    if (system->getTexture()) m_blendFunc = system->getBlendFunc();
  }
  // A system without a texture of its own passes this test and is drawn with the batch's.
  if (system->getTexture() && system->getTexture() != m_texture) {
    SGLog("SGParticleBatchNode: a system with another texture is refused");
    return;
  }
  SGNode::addChild(child, zOrder, tag);
  // The link is made only if the base class really took the child.
  if (child->getParent() == this) system->setBatchNode(this);
}

void SGParticleBatchNode::removeChild(SGNode* child, bool cleanup) {
  if (auto* system = dynamic_cast<SGParticleSystemQuad*>(child)) {
    // Cleared before the base call, which may drop the last reference to the child.
    if (child->getParent() == this) system->setBatchNode(nullptr);
  }
  SGNode::removeChild(child, cleanup);
}

void SGParticleBatchNode::visit() {
  if (!m_visible) return;
  sgGLMatrixMode(SG_GL_MODELVIEW);
  sgGLPushMatrix();
  transform();
  // Draws the children's quads here instead of visiting the children, so nodes added below a
  // system are not reached.
  draw();
  sgGLPopMatrix();
}

void SGParticleBatchNode::draw() {
  if (!m_children || !m_texture) return;
  unsigned int total = 0;
  for (SGObject* o : *m_children) {
    // The cast needs no check because addChild admits only quad systems.
    auto* system = static_cast<SGParticleSystemQuad*>(o);
    if (system->isVisible()) total += system->getParticleCount();
  }
  if (total == 0) return;
  m_quads.resize(total);
  unsigned int at = 0;
  for (SGObject* o : *m_children) {
    auto* system = static_cast<SGParticleSystemQuad*>(o);
    // Each system writes behind the one before it, in child order, and is told how much room
    // remains.
    if (system->isVisible()) at += system->writeQuadsToParent(m_quads.data() + at, total - at);
  }
  SGGLProgram* program = SGShaderCache::getInstance()->programForKey(kSGShader_PositionTextureColor);
  if (!program) return;
  program->use();
  program->setUniformsForBuiltins();
  sgGLBindTexture2D(m_texture->getName());
  sgGLBlendFunc(m_blendFunc.src, m_blendFunc.dst);
  m_buffer.draw(m_quads.data(), at);
}

}  // namespace stage2d
