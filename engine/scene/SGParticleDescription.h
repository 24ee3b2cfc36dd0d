// Particle description files: property lists (XML or binary) whose keys set
// an emitter's parameters, written down in docs/particle-description.md.
//
// The reader turns the bytes into an SGParticleDescription without touching
// GL; a system then takes the values and loads the texture the file names
// (or the image the file carries inline).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/SGTypes.h"

namespace stage2d {

struct SGParticleDescription {
  unsigned int maxParticles = 0;
  float duration = -1;                       // seconds; -1 for ever
  float angle = 0, angleVar = 0;             // degrees
  sgBlendFunc blendFunc{1, 0x0303};
  sgColor4F startColor, startColorVar, endColor, endColorVar;
  float startSize = 0, startSizeVar = 0, endSize = -1, endSizeVar = 0;
  SGPoint sourcePosition, posVar;
  float startSpin = 0, startSpinVar = 0, endSpin = 0, endSpinVar = 0;
  int emitterMode = 0;                       // 0 gravity, 1 radius
  int positionType = 0;                      // 0 free, 1 relative, 2 grouped
  // gravity mode
  SGPoint gravity;
  float speed = 0, speedVar = 0;
  float radialAccel = 0, radialAccelVar = 0, tangentialAccel = 0, tangentialAccelVar = 0;
  bool rotationIsDir = false;
  // radius mode
  float startRadius = 0, startRadiusVar = 0, endRadius = -1, endRadiusVar = 0;
  float rotatePerSecond = 0, rotatePerSecondVar = 0;
  float life = 0, lifeVar = 0;               // seconds
  float emissionRate = 0;                    // particles a second; from count and life when absent
  std::string textureFileName;
  std::vector<uint8_t> textureImageData;     // the inline image, decoded from base64 and inflated
};

// The largest particle count a system takes (descriptions and counts alike).
constexpr unsigned int kSGParticleMaxCount = 1u << 17;

// Reads a description from the bytes of a property list. False (and `error`
// says why) when the bytes are not a property-list dictionary, the count is
// zero or above kSGParticleMaxCount, or a value is not a finite number; an
// inline image that does not decode is dropped (logged), not an error.
bool sgReadParticleDescription(const uint8_t* data, size_t size, SGParticleDescription* out, std::string* error);

// Base64 text to bytes (whitespace skipped); false for other characters.
bool sgDecodeBase64(const std::string& text, std::vector<uint8_t>* out);
// Inflates gzip or zlib data; plain data passes unchanged. False for a broken
// stream or a result beyond `limit` bytes.
bool sgInflateIfCompressed(const std::vector<uint8_t>& in, std::vector<uint8_t>* out, size_t limit);

}  // namespace stage2d
