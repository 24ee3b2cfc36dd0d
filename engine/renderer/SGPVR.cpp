/*
 * Turns the bytes of a PVR container into tightly packed pixels plus a table of mip levels.
 * SGPVR::parse() clears the result, has isPVR() vouch for a full header, then hands over to the
 * version 2 or version 3 parser. Each maps its format code to a pixel format, fills in the size
 * and flags, and ends in collectMipmaps(), which copies the pixel bytes out of the input. The BGRA
 * swizzle comes last, once the pixels are in the caller's SGPVRData.
 */
#include "engine/renderer/SGPVR.h"

#include <cstring>

#include "engine/base/LittleEndian.h"
#include "engine/platform/Log.h"

namespace stage2d {

namespace {

constexpr uint32_t kV3Version = 0x03525650;   // "PVR\3" read little-endian
constexpr size_t kHeaderSize = 52;             // both versions
constexpr uint32_t kV2Tag = 0x21525650;        // "PVR!"
constexpr unsigned kMaxSide = 16384;


bool formatHasAlpha(SGPVRPixelFormat f) {
  return f == kSGPVR_RGBA8888 || f == kSGPVR_BGRA8888 || f == kSGPVR_RGBA4444 || f == kSGPVR_RGBA5551 ||
         f == kSGPVR_A8 || f == kSGPVR_AI88;
}

// Version 2 keeps its format in the low byte of the flags.
bool v2Format(uint32_t code, SGPVRPixelFormat* f) {
  switch (code) {
    case 0x10: *f = kSGPVR_RGBA4444; return true;
    case 0x11: *f = kSGPVR_RGBA5551; return true;
    case 0x12: *f = kSGPVR_RGBA8888; return true;
    case 0x13: *f = kSGPVR_RGB565; return true;
    case 0x15: *f = kSGPVR_RGB888; return true;
    case 0x16: *f = kSGPVR_I8; return true;
    case 0x17: *f = kSGPVR_AI88; return true;
    case 0x1A: *f = kSGPVR_BGRA8888; return true;
    case 0x1B: *f = kSGPVR_A8; return true;
    default: return false;
  }
}

// Version 3 spells an uncompressed format as channel names (low four bytes)
// and bits per channel (high four bytes); a zero high half means compressed.
bool v3Format(uint64_t code, SGPVRPixelFormat* f) {
  struct Row { const char* channels; uint8_t bits[4]; SGPVRPixelFormat format; };
  // Both halves must match: "rgb" with 5,6,5 is RGB565, while "rgb" with 8,8,8 is RGB888. The
  // literals are padded with zeros because memcmp reads four bytes from each.
  static const Row rows[] = {
      {"rgba", {8, 8, 8, 8}, kSGPVR_RGBA8888}, {"bgra", {8, 8, 8, 8}, kSGPVR_BGRA8888},
      {"rgb\0", {8, 8, 8, 0}, kSGPVR_RGB888},  {"rgb\0", {5, 6, 5, 0}, kSGPVR_RGB565},
      {"rgba", {4, 4, 4, 4}, kSGPVR_RGBA4444}, {"rgba", {5, 5, 5, 1}, kSGPVR_RGBA5551},
      {"a\0\0\0", {8, 0, 0, 0}, kSGPVR_A8},    {"l\0\0\0", {8, 0, 0, 0}, kSGPVR_I8},
      {"la\0\0", {8, 8, 0, 0}, kSGPVR_AI88},
  };
  uint8_t bytes[8];
  for (int i = 0; i < 8; ++i) bytes[i] = static_cast<uint8_t>(code >> (8 * i));
  for (const Row& r : rows) {
    if (memcmp(bytes, r.channels, 4) == 0 && memcmp(bytes + 4, r.bits, 4) == 0) {
      *f = r.format;
      return true;
    }
  }
  return false;
}

// Rows carry no padding: a 3 x 3 RGB565 level takes 3 * 3 * 16 / 8 = 18 bytes.
size_t levelBytes(SGPVRPixelFormat f, unsigned w, unsigned h) {
  return static_cast<size_t>(w) * h * SGPVR::bitsPerPixel(f) / 8;
}

// Lays the mip levels out one after another from `offset`.
bool collectMipmaps(const uint8_t* data, size_t length, size_t offset, unsigned levels, SGPVRData* out) {
  unsigned w = out->width, h = out->height;
  // A version 2 mip count of 0xffffffff wraps to no levels at all.
  if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide || levels == 0 || levels > 32) return false;
  size_t start = offset;
  for (unsigned i = 0; i < levels; ++i) {
    size_t n = levelBytes(out->format, w, h);
    // A file cut short inside a smaller level still loads with fewer levels than its header
    // promises; only a missing level 0 is a failure.
    if (offset + n > length) {
      if (i == 0) return false;
      break;                                   // keep the complete levels
    }
    // Offsets count from the start of `pixels`, not of the file. A 4 x 4 RGBA8888 chain gives 64
    // bytes at 0, 16 at 64 and 4 at 80.
    out->mipmaps.push_back({offset - start, n, w, h});
    offset += n;
    // Halving rounds down but stops at 1, so an 8 x 2 image goes on as 4 x 1, 2 x 1, 1 x 1.
    w = w > 1 ? w / 2 : 1;
    h = h > 1 ? h / 2 : 1;
  }
  out->pixels.assign(data + start, data + offset);
  return true;
}

// One pass covers all levels, since each is a whole number of 4-byte pixels.
void swizzleBGRA(SGPVRData* out) {
  for (size_t i = 0; i + 3 < out->pixels.size(); i += 4) std::swap(out->pixels[i], out->pixels[i + 2]);
  out->format = kSGPVR_RGBA8888;
}

bool parseV2(const uint8_t* d, size_t length, bool premultiplied, SGPVRData* out) {
  // The stored count leaves out the base level, hence the + 1: a file with 0 there has one level.
  uint32_t headerLength = loadLE32(d), flags = loadLE32(d + 16), levels = loadLE32(d + 12) + 1;
  if (headerLength != kHeaderSize || loadLE32(d + 44) != kV2Tag) return false;
  if (!v2Format(flags & 0xff, &out->format)) {
    SGLog("SGPVR: pixel format 0x%02x is compressed or unknown", flags & 0xff);
    return false;
  }
  out->height = loadLE32(d + 4);
  out->width = loadLE32(d + 8);
  out->premultiplied = premultiplied;
  return collectMipmaps(d, length, kHeaderSize, levels, out);
}

bool parseV3(const uint8_t* d, size_t length, SGPVRData* out) {
  uint64_t code = loadLE32(d + 8) | (uint64_t(loadLE32(d + 12)) << 32);
  if (!v3Format(code, &out->format)) {
    SGLog("SGPVR: pixel format %llu is compressed or unknown", static_cast<unsigned long long>(code));
    return false;
  }
  if (loadLE32(d + 20) != 0) {
    SGLog("SGPVR: only unsigned normalised bytes are supported");
    return false;
  }
  out->premultiplied = (loadLE32(d + 4) & 0x02) != 0;
  out->height = loadLE32(d + 24);
  out->width = loadLE32(d + 28);
  // Zero is accepted like 1 for depth, surfaces and faces, and a level count of zero is read as
  // one level below.
  uint32_t depth = loadLE32(d + 32), surfaces = loadLE32(d + 36), faces = loadLE32(d + 40), levels = loadLE32(d + 44);
  uint32_t meta = loadLE32(d + 48);
  if (depth > 1 || surfaces > 1 || faces > 1) {
    SGLog("SGPVR: arrays, cube maps and volumes are not supported");
    return false;
  }
  // Metadata lies between header and pixels. The subtraction cannot wrap because isPVR() has
  // already required kHeaderSize bytes.
  if (meta > length - kHeaderSize) return false;
  return collectMipmaps(d, length, kHeaderSize + meta, levels ? levels : 1, out);
}

}  // namespace

unsigned SGPVR::bitsPerPixel(SGPVRPixelFormat format) {
  switch (format) {
    case kSGPVR_RGBA8888:
    case kSGPVR_BGRA8888: return 32;
    case kSGPVR_RGB888: return 24;
    case kSGPVR_A8:
    case kSGPVR_I8: return 8;
    default: return 16;
  }
}

// Version 2 opens with its header length, a weak signature, so the tag at byte 44 must match too.
// The parsers read the header without length checks of their own and rely on this one.
bool SGPVR::isPVR(const uint8_t* data, size_t length) {
  if (!data || length < kHeaderSize) return false;
  return loadLE32(data) == kV3Version || (loadLE32(data) == kHeaderSize && loadLE32(data + 44) == kV2Tag);
}

bool SGPVR::parse(const uint8_t* data, size_t length, bool v2Premultiplied, SGPVRData* out) {
  *out = SGPVRData();
  if (!isPVR(data, length)) {
    SGLog("SGPVR: not a PVR container");
    return false;
  }
  bool ok = loadLE32(data) == kV3Version ? parseV3(data, length, out) : parseV2(data, length, v2Premultiplied, out);
  // A parser may have set format, size or flags before it failed, so the result is cleared again.
  if (!ok) {
    SGLog("SGPVR: bad or truncated PVR container");
    *out = SGPVRData();
    return false;
  }
  if (out->format == kSGPVR_BGRA8888) swizzleBGRA(out);
  out->hasAlpha = formatHasAlpha(out->format);
  return true;
}

}  // namespace stage2d
