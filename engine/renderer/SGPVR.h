// Reader of PVR texture containers (header versions 2 and 3) holding
// uncompressed pixels. Compressed contents (PVRTC, ETC ...) are refused:
// the GL we target has no decoder for them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace stage2d {

// The pixel layouts a PVR file may hold, as GL takes them (after any swizzle).
enum SGPVRPixelFormat : int {
  kSGPVR_RGBA8888,
  kSGPVR_BGRA8888,   // converted to RGBA8888 on load
  kSGPVR_RGB888,
  kSGPVR_RGB565,
  kSGPVR_RGBA4444,
  kSGPVR_RGBA5551,
  kSGPVR_A8,
  kSGPVR_I8,
  kSGPVR_AI88,
};

struct SGPVRMipmap {
  size_t offset = 0, length = 0;    // in SGPVRData::pixels
  unsigned width = 0, height = 0;
};

struct SGPVRData {
  SGPVRPixelFormat format = kSGPVR_RGBA8888;   // never BGRA8888 after a load
  unsigned width = 0, height = 0;
  bool hasAlpha = false;
  bool premultiplied = false;
  std::vector<SGPVRMipmap> mipmaps;            // level 0 first; at least one
  std::vector<uint8_t> pixels;
};

class SGPVR {
 public:
  // Parses a whole file's bytes; false (logged) for a bad header, a compressed
  // format, a cube map or volume, or pixel data shorter than the header says.
  // v2 files carry no premultiplied flag: `v2Premultiplied` says what to assume.
  static bool parse(const uint8_t* data, size_t length, bool v2Premultiplied, SGPVRData* out);
  static bool isPVR(const uint8_t* data, size_t length);
  static unsigned bitsPerPixel(SGPVRPixelFormat format);
};

}  // namespace stage2d
