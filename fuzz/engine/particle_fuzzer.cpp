// The particle description reader over any bytes (XML or binary property
// lists): a description it accepts must hold a count within the limit and
// finite numbers only; a quad system then takes it (with its count capped, so an
// input costs little) and runs, without GL, for a few steps of every length a
// game gives it: no particle beyond the count, no negative size, nothing
// outliving the input.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/base/SGObject.h"
#include "engine/platform/Log.h"
#include "engine/scene/SGDirector.h"
#include "engine/scene/SGParticleDescription.h"
#include "engine/scene/SGParticleSystem.h"

using namespace stage2d;

namespace {

// A broken promise: say which, then stop.
#define check(condition)                                                     \
  do {                                                                       \
    if (!(condition)) {                                                      \
      fprintf(stderr, "particle_fuzzer: %s does not hold\n", #condition);    \
      abort();                                                               \
    }                                                                        \
  } while (0)

bool finite(const sgColor4F& c) {
  return std::isfinite(c.r) && std::isfinite(c.g) && std::isfinite(c.b) && std::isfinite(c.a);
}

int g_baseline = -1;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (log::setStderr(false), true);
  (void)quiet;
  if (g_baseline < 0) {   // the director every node asks for, made before counting
    SGDirector::getInstance();
    g_baseline = SGObject::liveObjects();
  }
  SGAutoreleasePool pool;
  SGParticleDescription d;
  std::string error;
  if (sgReadParticleDescription(data, size, &d, &error)) {
    check(error.empty());
    check(d.maxParticles >= 1 && d.maxParticles <= kSGParticleMaxCount);
    check(std::isfinite(d.duration) && std::isfinite(d.life) && std::isfinite(d.emissionRate));
    check(finite(d.startColor) && finite(d.endColor) && finite(d.startColorVar) && finite(d.endColorVar));
    check(d.emitterMode == 0 || d.emitterMode == 1);
    check(d.positionType >= 0 && d.positionType <= 2);
    if (d.maxParticles > 256) d.maxParticles = 256;
    if (d.emissionRate > 1e5f) d.emissionRate = 1e5f;   // emission costs time, not safety
    SGParticleSystemQuad* system = SGParticleSystemQuad::createWithTotalParticles(1);
    check(system != nullptr);
    if (system->initWithDescription(d, nullptr)) {
      for (float dt : {0.0f, 1.0f / 60, 1.0f / 60, 0.5f, 1.0f / 60, -1.0f, NAN, 5.0f}) {
        system->update(dt);
        check(system->getParticleCount() <= system->getTotalParticles());
        for (unsigned int i = 0; i < system->getParticleCount(); ++i) check(!(system->getParticles()[i].size < 0));
      }
      system->resetSystem();
      check(system->getParticleCount() == 0);
    }
  } else {
    check(!error.empty());
  }
  pool.drain();
  check(SGObject::liveObjects() == g_baseline);
  return 0;
}
