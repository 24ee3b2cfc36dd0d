// The sprite-sheet reader over any bytes (XML or binary property lists): the
// bytes are written to a file of this process' own and loaded into the frame
// cache against a texture object that was never uploaded, so no GL is needed.
// Every frame taken must be sound geometry on that texture; a sheet loads once;
// removing it by file takes back every frame it added; nothing outlives the input.
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/base/SGObject.h"
#include "engine/platform/Log.h"
#include "engine/renderer/SGTexture2D.h"
#include "engine/scene/SGSpriteFrame.h"
#include "engine/scene/SGSpriteFrameCache.h"
#include "fuzz/engine/plist_fuzz_support.h"

using namespace stage2d;

namespace {

std::string g_dir;              // this process' own folder, removed at exit
std::string g_sheet;            // the file each input is written to
SGTexture2D* g_texture;         // never uploaded: GL name 0
int g_baseline;                 // engine objects alive between inputs

void check(bool condition) {
  if (!condition) abort();
}

bool finite(const SGRect& r) {
  return std::isfinite(r.origin.x) && std::isfinite(r.origin.y) && std::isfinite(r.size.width) &&
         std::isfinite(r.size.height);
}

// Every name under "frames" that the cache now holds must be a frame of ours.
void checkFrames(const uint8_t* data, size_t size, SGSpriteFrameCache* cache) {
  unsigned named = stage2d_fuzz::forEachName(data, size, "frames", [&](const char* key) {
    if (SGSpriteFrame* frame = cache->spriteFrameByName(key)) {
      check(frame->getTexture() == g_texture);
      SGRect rect = frame->getRect();
      check(finite(rect) && rect.size.width >= 0 && rect.size.height >= 0);
      check(std::isfinite(frame->getOffset().x) && std::isfinite(frame->getOffset().y));
      check(std::isfinite(frame->getOriginalSize().width) && std::isfinite(frame->getOriginalSize().height));
    }
  });
  check(cache->getSpriteFrameCount() <= named);
}

}  // namespace

// Undefined behaviour is a finding like a crash: stop at the first report.
extern "C" const char* __ubsan_default_options() { return "halt_on_error=1:print_stacktrace=1"; }

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  log::setStderr(false);
  char dir[] = "/tmp/sprite_sheet_fuzzer.XXXXXX";
  if (!mkdtemp(dir)) return 1;
  g_dir = dir;
  g_sheet = g_dir + "/sheet.plist";
  atexit([] {
    unlink(g_sheet.c_str());
    rmdir(g_dir.c_str());
  });
  g_texture = new SGTexture2D();
  SGSpriteFrameCache::getInstance();
  g_baseline = SGObject::liveObjects();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20) || !stage2d_fuzz::writeFile(g_sheet, data, size)) return 0;
  SGSpriteFrameCache* cache = SGSpriteFrameCache::getInstance();
  {
    SGAutoreleasePool pool;
    bool loaded = cache->addSpriteFramesWithFile(g_sheet.c_str(), g_texture);
    if (loaded) {
      checkFrames(data, size, cache);
      unsigned count = cache->getSpriteFrameCount();
      check(cache->addSpriteFramesWithFile(g_sheet.c_str(), g_texture));
      check(cache->getSpriteFrameCount() == count);
      cache->removeSpriteFramesFromFile(g_sheet.c_str());
    }
    check(cache->getSpriteFrameCount() == 0);
    cache->removeSpriteFrames();
  }
  check(SGObject::liveObjects() == g_baseline);
  return 0;
}
