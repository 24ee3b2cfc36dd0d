// The animation-list reader over any bytes (XML or binary property lists). The
// bytes are written to a file of this process' own folder, beside a sprite
// sheet that is loaded once against a texture object that was never uploaded
// (no GL needed), and read into the animation cache. Every animation taken must
// hold at least one frame, each a frame of that sheet with a finite, non-negative
// number of delay units; the cache holds no more animations than the list names;
// nothing outlives the input once the cache is emptied.
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/base/SGArray.h"
#include "engine/base/SGObject.h"
#include "engine/platform/Log.h"
#include "engine/renderer/SGTexture2D.h"
#include "engine/scene/SGAnimation.h"
#include "engine/scene/SGAnimationCache.h"
#include "engine/scene/SGSpriteFrame.h"
#include "engine/scene/SGSpriteFrameCache.h"
#include "fuzz/engine/plist_fuzz_support.h"

using namespace stage2d;

namespace {

std::string g_dir;      // this process' own folder, removed at exit
std::string g_list;     // the file each input is written to
std::string g_sheet;    // the sheet every list may name ("hero.plist")
SGTexture2D* g_texture; // never uploaded: GL name 0
int g_baseline;         // engine objects alive between inputs

const char kSheet[] =
    "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>frames</key><dict>"
    "<key>walk_1.png</key><dict><key>frame</key><string>{{0,0},{8,8}}</string></dict>"
    "<key>walk_2.png</key><dict><key>frame</key><string>{{8,0},{8,8}}</string>"
    "<key>aliases</key><array><string>idle.png</string></array></dict>"
    "</dict></dict></plist>";

void check(bool condition) {
  if (!condition) abort();
}

// Every name under "animations" that the cache now holds must be sound; gives how many the list names.
unsigned checkAnimations(const uint8_t* data, size_t size, SGAnimationCache* cache) {
  return stage2d_fuzz::forEachName(data, size, "animations", [&](const char* key) {
    SGAnimation* animation = cache->animationByName(key);
    if (!animation) return;
    SGArray* frames = animation->getFrames();
    check(frames && frames->count() > 0);
    for (SGObject* o : *frames) {
      auto* frame = dynamic_cast<SGAnimationFrame*>(o);
      check(frame && frame->getSpriteFrame() && frame->getSpriteFrame()->getTexture() == g_texture);
      check(std::isfinite(frame->getDelayUnits()) && frame->getDelayUnits() >= 0);
    }
    check(std::isfinite(animation->getTotalDelayUnits()));
  });
}

}  // namespace

// Undefined behaviour is a finding like a crash: stop at the first report.
extern "C" const char* __ubsan_default_options() { return "halt_on_error=1:print_stacktrace=1"; }

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  log::setStderr(false);
  char dir[] = "/tmp/animation_list_fuzzer.XXXXXX";
  if (!mkdtemp(dir)) return 1;
  g_dir = dir;
  g_list = g_dir + "/animations.plist";
  g_sheet = g_dir + "/hero.plist";
  atexit([] {
    unlink(g_list.c_str());
    unlink(g_sheet.c_str());
    rmdir(g_dir.c_str());
  });
  if (!stage2d_fuzz::writeFile(g_sheet, kSheet, sizeof kSheet - 1)) return 1;
  g_texture = new SGTexture2D();
  {
    SGAutoreleasePool pool;
    if (!SGSpriteFrameCache::getInstance()->addSpriteFramesWithFile(g_sheet.c_str(), g_texture)) return 1;
  }
  g_baseline = SGObject::liveObjects();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20) || !stage2d_fuzz::writeFile(g_list, data, size)) return 0;
  {
    SGAutoreleasePool pool;
    SGAnimationCache* cache = SGAnimationCache::getInstance();
    if (cache->addAnimationsWithFile(g_list.c_str())) {
      unsigned named = checkAnimations(data, size, cache);
      check(cache->getAnimationCount() <= named);
    } else {
      check(cache->getAnimationCount() == 0);
    }
    SGAnimationCache::purgeSharedAnimationCache();
  }
  check(SGObject::liveObjects() == g_baseline);
  return 0;
}
