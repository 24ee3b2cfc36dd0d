// Particle systems: an emitter that makes particles at a rate, moves each one
// for its life and draws them as textured, tinted, spinning quads.
//
//   SGParticleSystem      the emitter and the motion (draws nothing itself)
//   SGParticleSystemQuad  draws its particles as quads, in one draw call
//   SGParticleBatchNode   draws the quads of all its child systems (one texture) in one call
//
// Emitter modes: gravity (particles leave at a speed and angle, pulled by the
// gravity and by radial and tangential accelerations) and radius (particles
// circle the emitter from a start radius to an end radius).
// Position types: free (a particle stays where it was emitted in the world when
// the emitter moves), relative (it stays put in the emitter's parent), grouped
// (it moves with the emitter).
//
// Randomness is the system's own generator, seeded from its seed: the same
// seed gives the same particles, and resetSystem() starts the sequence again.
// Seeds come from one process-wide base (setRandomSeed), one a system in the
// order they are made, so a run that makes the same systems shows the same
// particles (docs/particle-description.md).
#pragma once

#include <GLES2/gl2.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/SGTypes.h"
#include "engine/scene/SGNode.h"
#include "engine/scene/SGParticleDescription.h"

namespace stage2d {

class SGParticleBatchNode;
class SGSpriteFrame;
class SGTexture2D;

constexpr float kSGParticleDurationInfinity = -1;
constexpr float kSGParticleStartSizeEqualToEndSize = -1;
constexpr float kSGParticleStartRadiusEqualToEndRadius = -1;

enum sgParticleMode : int { kSGParticleModeGravity = 0, kSGParticleModeRadius = 1 };
enum sgPositionType : int { kSGPositionTypeFree = 0, kSGPositionTypeRelative = 1, kSGPositionTypeGrouped = 2 };

struct sgParticle {
  SGPoint pos, startPos;
  sgColor4F color, deltaColor;
  float size = 0, deltaSize = 0;
  float rotation = 0, deltaRotation = 0;
  float timeToLive = 0;
  SGPoint dir;                                   // gravity mode
  float radialAccel = 0, tangentialAccel = 0;
  float angle = 0, degreesPerSecond = 0;         // radius mode
  float radius = 0, deltaRadius = 0;
};

class SGParticleSystem : public SGNode, public SGTextureProtocol {
 public:
  static SGParticleSystem* create(const char* plistFile);              // null (logged) when it does not load
  static SGParticleSystem* createWithTotalParticles(unsigned int count);
  bool init() override { return initWithTotalParticles(150); }
  bool initWithFile(const char* plistFile);      // false (logged): missing, not a description
  bool initWithData(const uint8_t* data, size_t size, const char* directory);  // textures relative to directory
  virtual bool initWithDescription(const SGParticleDescription& description, const char* directory);
  virtual bool initWithTotalParticles(unsigned int count);   // 1..kSGParticleMaxCount; false keeps the system
  ~SGParticleSystem() override;

  // ---------------------------------------------------------------- running
  bool addParticle();                            // false when full
  void stopSystem();                             // no more particles; the live ones play out
  void resetSystem();                            // every particle gone, emission from the start, seed again
  bool isFull() const { return m_particleCount == m_totalParticles; }
  bool isActive() const { return m_isActive; }
  unsigned int getParticleCount() const { return m_particleCount; }
  const sgParticle* getParticles() const { return m_particles.data(); }
  void update(float dt) override;
  void updateWithNoTime() { update(0); }
  virtual void postStep() {}                     // after every step, for the drawing side
  void onEnter() override;                       // starts the update
  void onExit() override;

  // ---------------------------------------------------------------- randomness
  static void setRandomSeed(uint32_t base);      // the base of the seeds of systems made from here on
  void setSeed(uint32_t seed);                   // takes effect at the next reset
  uint32_t getSeed() const { return m_seed; }

  // ---------------------------------------------------------------- gravity mode
  const SGPoint& getGravity() const { return m_gravity; }
  void setGravity(const SGPoint& g) { m_gravity = g; }
  float getSpeed() const { return m_speed; }
  void setSpeed(float v) { m_speed = v; }
  float getSpeedVar() const { return m_speedVar; }
  void setSpeedVar(float v) { m_speedVar = v; }
  float getTangentialAccel() const { return m_tangentialAccel; }
  void setTangentialAccel(float v) { m_tangentialAccel = v; }
  float getTangentialAccelVar() const { return m_tangentialAccelVar; }
  void setTangentialAccelVar(float v) { m_tangentialAccelVar = v; }
  float getRadialAccel() const { return m_radialAccel; }
  void setRadialAccel(float v) { m_radialAccel = v; }
  float getRadialAccelVar() const { return m_radialAccelVar; }
  void setRadialAccelVar(float v) { m_radialAccelVar = v; }
  bool getRotationIsDir() const { return m_rotationIsDir; }
  void setRotationIsDir(bool v) { m_rotationIsDir = v; }

  // ---------------------------------------------------------------- radius mode
  float getStartRadius() const { return m_startRadius; }
  void setStartRadius(float v) { m_startRadius = v; }
  float getStartRadiusVar() const { return m_startRadiusVar; }
  void setStartRadiusVar(float v) { m_startRadiusVar = v; }
  float getEndRadius() const { return m_endRadius; }
  void setEndRadius(float v) { m_endRadius = v; }
  float getEndRadiusVar() const { return m_endRadiusVar; }
  void setEndRadiusVar(float v) { m_endRadiusVar = v; }
  float getRotatePerSecond() const { return m_rotatePerSecond; }
  void setRotatePerSecond(float v) { m_rotatePerSecond = v; }
  float getRotatePerSecondVar() const { return m_rotatePerSecondVar; }
  void setRotatePerSecondVar(float v) { m_rotatePerSecondVar = v; }

  // ---------------------------------------------------------------- every mode
  float getDuration() const { return m_duration; }
  void setDuration(float v) { m_duration = v; }
  const SGPoint& getSourcePosition() const { return m_sourcePosition; }
  void setSourcePosition(const SGPoint& p) { m_sourcePosition = p; }
  const SGPoint& getPosVar() const { return m_posVar; }
  void setPosVar(const SGPoint& p) { m_posVar = p; }
  float getLife() const { return m_life; }
  void setLife(float v) { m_life = v; }
  float getLifeVar() const { return m_lifeVar; }
  void setLifeVar(float v) { m_lifeVar = v; }
  float getAngle() const { return m_angle; }
  void setAngle(float v) { m_angle = v; }
  float getAngleVar() const { return m_angleVar; }
  void setAngleVar(float v) { m_angleVar = v; }
  float getStartSize() const { return m_startSize; }
  void setStartSize(float v) { m_startSize = v; }
  float getStartSizeVar() const { return m_startSizeVar; }
  void setStartSizeVar(float v) { m_startSizeVar = v; }
  float getEndSize() const { return m_endSize; }
  void setEndSize(float v) { m_endSize = v; }
  float getEndSizeVar() const { return m_endSizeVar; }
  void setEndSizeVar(float v) { m_endSizeVar = v; }
  const sgColor4F& getStartColor() const { return m_startColor; }
  void setStartColor(const sgColor4F& c) { m_startColor = c; }
  const sgColor4F& getStartColorVar() const { return m_startColorVar; }
  void setStartColorVar(const sgColor4F& c) { m_startColorVar = c; }
  const sgColor4F& getEndColor() const { return m_endColor; }
  void setEndColor(const sgColor4F& c) { m_endColor = c; }
  const sgColor4F& getEndColorVar() const { return m_endColorVar; }
  void setEndColorVar(const sgColor4F& c) { m_endColorVar = c; }
  float getStartSpin() const { return m_startSpin; }
  void setStartSpin(float v) { m_startSpin = v; }
  float getStartSpinVar() const { return m_startSpinVar; }
  void setStartSpinVar(float v) { m_startSpinVar = v; }
  float getEndSpin() const { return m_endSpin; }
  void setEndSpin(float v) { m_endSpin = v; }
  float getEndSpinVar() const { return m_endSpinVar; }
  void setEndSpinVar(float v) { m_endSpinVar = v; }
  float getEmissionRate() const { return m_emissionRate; }
  void setEmissionRate(float v) { m_emissionRate = v; }
  unsigned int getTotalParticles() const { return m_totalParticles; }
  virtual void setTotalParticles(unsigned int count);   // above the capacity: the capacity grows (up to the limit)
  int getPositionType() const { return m_positionType; }
  void setPositionType(int type);                // other values are ignored
  int getEmitterMode() const { return m_emitterMode; }
  void setEmitterMode(int mode);                 // other values are ignored
  bool isAutoRemoveOnFinish() const { return m_autoRemoveOnFinish; }
  void setAutoRemoveOnFinish(bool v) { m_autoRemoveOnFinish = v; }
  bool isBlendAdditive() const;
  void setBlendAdditive(bool additive);
  bool getOpacityModifyRGB() const { return m_opacityModifyRGB; }
  void setOpacityModifyRGB(bool v) { m_opacityModifyRGB = v; }

  // ---------------------------------------------------------------- texture and blending
  SGTexture2D* getTexture() const override { return m_texture; }
  void setTexture(SGTexture2D* texture) override;   // retained
  sgBlendFunc getBlendFunc() const override { return m_blendFunc; }
  void setBlendFunc(sgBlendFunc blendFunc) override { m_blendFunc = blendFunc; }

  // ---------------------------------------------------------------- batching
  SGParticleBatchNode* getBatchNode() const { return m_batchNode; }
  virtual void setBatchNode(SGParticleBatchNode* batchNode) { m_batchNode = batchNode; }   // weak
  bool isBatched() const;                        // drawn by its batch node (its parent)

 protected:
  SGParticleSystem() = default;
  virtual void updateQuadWithParticle(const sgParticle& particle, const SGPoint& position) {}
  virtual bool allocateParticles(unsigned int count);
  void initParticle(sgParticle* particle);
  float random11();                              // uniform in [-1, 1]
  void updateBlendFunc();

  std::vector<sgParticle> m_particles;
  unsigned int m_particleCount = 0, m_totalParticles = 0, m_particleIndex = 0;
  float m_elapsed = 0, m_emitCounter = 0;
  bool m_isActive = true;
  uint32_t m_seed = 0, m_random = 0;

  SGPoint m_gravity;
  float m_speed = 0, m_speedVar = 0, m_tangentialAccel = 0, m_tangentialAccelVar = 0;
  float m_radialAccel = 0, m_radialAccelVar = 0;
  bool m_rotationIsDir = false;
  float m_startRadius = 0, m_startRadiusVar = 0, m_endRadius = 0, m_endRadiusVar = 0;
  float m_rotatePerSecond = 0, m_rotatePerSecondVar = 0;

  float m_duration = kSGParticleDurationInfinity;
  SGPoint m_sourcePosition, m_posVar;
  float m_life = 0, m_lifeVar = 0, m_angle = 0, m_angleVar = 0;
  float m_startSize = 0, m_startSizeVar = 0, m_endSize = 0, m_endSizeVar = 0;
  sgColor4F m_startColor, m_startColorVar, m_endColor, m_endColorVar;
  float m_startSpin = 0, m_startSpinVar = 0, m_endSpin = 0, m_endSpinVar = 0;
  float m_emissionRate = 0;
  int m_positionType = kSGPositionTypeFree, m_emitterMode = kSGParticleModeGravity;
  bool m_autoRemoveOnFinish = false, m_opacityModifyRGB = false;

  SGTexture2D* m_texture = nullptr;              // retained
  sgBlendFunc m_blendFunc{1, 0x0303};
  SGParticleBatchNode* m_batchNode = nullptr;    // weak
};

// Quads in a vertex buffer, drawn in runs of as many as 16-bit indices reach.
class SGParticleQuadBuffer {
 public:
  ~SGParticleQuadBuffer();
  void draw(const sgV3F_C4B_T2F_Quad* quads, unsigned int count);   // with the program, texture and blend set
  void forgetBuffers() { m_vbo = m_ibo = 0; m_indexQuads = 0; }      // the context is gone
  void rebuildIndices() { m_indexQuads = 0; }                        // made again at the next draw

 private:
  GLuint m_vbo = 0, m_ibo = 0;
  unsigned int m_indexQuads = 0;
};

class SGParticleSystemQuad : public SGParticleSystem {
 public:
  static SGParticleSystemQuad* create(const char* plistFile);
  static SGParticleSystemQuad* createWithTotalParticles(unsigned int count);
  ~SGParticleSystemQuad() override;

  void initIndices() { m_buffer.rebuildIndices(); }   // the index buffer is made again at the next draw
  void initTexCoordsWithRect(const SGRect& rect);   // in texture pixels, top-left origin
  void setDisplayFrame(SGSpriteFrame* frame);    // its texture and rectangle
  void setTexture(SGTexture2D* texture) override;
  void setTextureWithRect(SGTexture2D* texture, const SGRect& rect);
  void listenBackToForeground(SGObject* unused) { m_buffer.forgetBuffers(); }
  void draw() override;
  void postStep() override {}
  // The live particles' quads in the parent's space (what a batch node draws); the number written.
  unsigned int writeQuadsToParent(sgV3F_C4B_T2F_Quad* out, unsigned int room);
  const sgV3F_C4B_T2F_Quad* getQuads() const { return m_quads.data(); }

 protected:
  SGParticleSystemQuad() = default;
  bool allocateParticles(unsigned int count) override;
  void updateQuadWithParticle(const sgParticle& particle, const SGPoint& position) override;
  void ensureTexture();                          // the built-in dot when the system has no texture

  std::vector<sgV3F_C4B_T2F_Quad> m_quads;       // one a particle, in the order of the particles
  sgTex2F m_texBL{0, 1}, m_texBR{1, 1}, m_texTL{0, 0}, m_texTR{1, 0};
  SGParticleQuadBuffer m_buffer;
};

class SGParticleBatchNode : public SGNode, public SGTextureProtocol {
 public:
  static SGParticleBatchNode* create();                                 // no texture yet
  static SGParticleBatchNode* createWithTexture(SGTexture2D* texture);
  bool init() override;
  ~SGParticleBatchNode() override;

  // Only quad systems join, and only with the batch's texture (logged otherwise);
  // a batch without a texture takes the first system's.
  void addChild(SGNode* child) override { addChild(child, child ? child->getZOrder() : 0); }
  void addChild(SGNode* child, int zOrder) override { addChild(child, zOrder, child ? child->getTag() : -1); }
  void addChild(SGNode* child, int zOrder, int tag) override;
  void removeChild(SGNode* child, bool cleanup = true) override;
  void visit() override;                         // its own draw only: the children draw through it
  void draw() override;

  SGTexture2D* getTexture() const override { return m_texture; }
  void setTexture(SGTexture2D* texture) override;
  sgBlendFunc getBlendFunc() const override { return m_blendFunc; }
  void setBlendFunc(sgBlendFunc blendFunc) override { m_blendFunc = blendFunc; }

 protected:
  SGParticleBatchNode() = default;
  SGTexture2D* m_texture = nullptr;              // retained
  sgBlendFunc m_blendFunc{1, 0x0303};
  std::vector<sgV3F_C4B_T2F_Quad> m_quads;
  SGParticleQuadBuffer m_buffer;
};

// The texture systems draw with when they have none: a soft white dot, made once.
SGTexture2D* sgParticleDefaultTexture();

}  // namespace stage2d
