// The PVR reader (versions 2 and 3) over any bytes: parsing only, no GL. What
// it accepts must be safe to upload as it stands: at least one mip level, each
// level exactly the size its dimensions and pixel format need, levels halving
// from the base size, and every level inside the pixel bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/platform/Log.h"
#include "engine/renderer/SGPVR.h"

using namespace stage2d;

namespace {

void check(bool condition) {
  if (!condition) abort();
}

void checkLevels(const SGPVRData& pvr) {
  check(!pvr.mipmaps.empty());
  check(pvr.mipmaps[0].width == pvr.width && pvr.mipmaps[0].height == pvr.height);
  size_t next = 0;
  unsigned w = pvr.width, h = pvr.height;
  for (const SGPVRMipmap& level : pvr.mipmaps) {
    check(level.width == w && level.height == h);
    check(level.offset == next);
    check(level.length == size_t(w) * h * SGPVR::bitsPerPixel(pvr.format) / 8);
    next = level.offset + level.length;
    w = w > 1 ? w / 2 : 1;
    h = h > 1 ? h / 2 : 1;
  }
  check(next == pvr.pixels.size());
}

}  // namespace

// Undefined behaviour is a finding like a crash: stop at the first report.
extern "C" const char* __ubsan_default_options() { return "halt_on_error=1:print_stacktrace=1"; }

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  log::setStderr(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SGPVRData pvr;
  bool premultiplied = size && (data[size - 1] & 1);   // what a version 2 file is taken to hold
  bool ok = SGPVR::parse(data, size, premultiplied, &pvr);
  if (!ok) {
    check(pvr.mipmaps.empty() && pvr.pixels.empty());
    return 0;
  }
  check(SGPVR::isPVR(data, size));
  check(pvr.format != kSGPVR_BGRA8888);
  check(pvr.width > 0 && pvr.height > 0);
  checkLevels(pvr);
  return 0;
}
