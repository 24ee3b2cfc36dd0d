/*
 * Turns a property-list particle description into an SGParticleDescription.
 * sgReadParticleDescription loads the plist, pulls the numbers through one NumberReader that
 * remembers the first bad key, and checks that record once after the reads. The texture may also
 * come inline: its text goes through sgDecodeBase64 and then sgInflateIfCompressed, which passes
 * uncompressed bytes on as they are. A bad number fails the whole description, whereas an inline
 * image that does not decode is only logged and dropped.
 */
#include "engine/scene/SGParticleDescription.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/platform/Log.h"
#include "engine/scene/SGSpriteFramePlist.h"

namespace stage2d {

namespace {

constexpr size_t kMaxInlineImage = 16u << 20;   // inflated inline images above 16 MiB are dropped

// Reads every number of the description; a value that is present but not a
// finite number spoils the file.
class NumberReader {
 public:
  explicit NumberReader(plist_t root) : m_root(root) {}
  // A missing key gives the default silently. A bad value also gives the default, so reading goes
  // on, but its key is kept for the caller to find through bad().
  float get(const char* key, float otherwise) {
    plist_t node = plist_dict_get_item(m_root, key);
    if (!node) return otherwise;
    const double v = sgPlistNumber(node, NAN);
    // The bound lies just under the largest float (about 3.4e38), so the cast below cannot
    // overflow.
    if (!std::isfinite(v) || std::fabs(v) > 3.0e38) {
      if (m_bad.empty()) m_bad = key;
      return otherwise;
    }
    return static_cast<float>(v);
  }
  const std::string& bad() const { return m_bad; }

 private:
  // Borrowed from the document, which must outlive the reader.
  plist_t m_root;
  std::string m_bad;
};

// Joins prefix and channel into the key, as in "startColor" + "Red" = "startColorRed". A missing
// channel is 0, alpha included.
sgColor4F readColor(NumberReader& r, const char* prefix) {
  const std::string p(prefix);
  return sgColor4F{r.get((p + "Red").c_str(), 0), r.get((p + "Green").c_str(), 0), r.get((p + "Blue").c_str(), 0),
                   r.get((p + "Alpha").c_str(), 0)};
}

// A GL blend factor is a small whole number; anything else keeps the default.
uint32_t blendFactor(float v, uint32_t otherwise) {
  return (v >= 0 && v <= 0xFFFF && v == std::floor(v)) ? static_cast<uint32_t>(v) : otherwise;
}

}  // namespace

// Gathers four 6-bit characters into three bytes: "TWFu" is 19, 22, 5, 46 and gives 4D 61 6E.
// Whitespace is skipped and padding is optional. On failure, out may hold the bytes decoded so
// far.
bool sgDecodeBase64(const std::string& text, std::vector<uint8_t>* out) {
  out->clear();
  uint32_t bits = 0;
  int count = 0;
  bool padded = false;
  for (unsigned char c : text) {
    int v;
    if (c >= 'A' && c <= 'Z') v = c - 'A';
    else if (c >= 'a' && c <= 'z') v = c - 'a' + 26;
    else if (c >= '0' && c <= '9') v = c - '0' + 52;
    else if (c == '+') v = 62;
    else if (c == '/') v = 63;
    else if (c == '=') { padded = true; continue; }
    else if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
    else return false;
    if (padded) return false;   // data after the padding
    bits = (bits << 6) | static_cast<uint32_t>(v);
    if (++count == 4) {
      out->push_back(static_cast<uint8_t>(bits >> 16));
      out->push_back(static_cast<uint8_t>(bits >> 8));
      out->push_back(static_cast<uint8_t>(bits));
      bits = 0;
      count = 0;
    }
  }
  // One leftover character carries 6 bits, too few for a byte.
  if (count == 1) return false;
  // Two characters hold 12 bits, the low 4 of them filler: "TQ" is 1232, and 1232 >> 4 = 77, 'M'.
  // Three hold 18 bits with 2 of filler.
  if (count == 2) out->push_back(static_cast<uint8_t>(bits >> 4));
  if (count == 3) {
    out->push_back(static_cast<uint8_t>(bits >> 10));
    out->push_back(static_cast<uint8_t>(bits >> 2));
  }
  return true;
}

bool sgInflateIfCompressed(const std::vector<uint8_t>& in, std::vector<uint8_t>* out, size_t limit) {
  const bool gzip = in.size() >= 2 && in[0] == 0x1f && in[1] == 0x8b;
  // A zlib header names method 8 in its low nibble and is a multiple of 31 as a big-endian pair:
  // 78 9C is 30876 = 31 * 996. A PNG starts with 89, so it is passed through.
  const bool zlib = in.size() >= 2 && (in[0] & 0x0f) == 8 && ((in[0] << 8) | in[1]) % 31 == 0;
  if (!gzip && !zlib) {
    *out = in;
    return in.size() <= limit;
  }
  z_stream stream;
  std::memset(&stream, 0, sizeof stream);
  if (inflateInit2(&stream, 15 + 32) != Z_OK) return false;   // 32: gzip or zlib header
  stream.next_in = const_cast<Bytef*>(in.data());
  stream.avail_in = static_cast<uInt>(in.size());
  out->clear();
  uint8_t chunk[16384];
  int status = Z_OK;
  while (status == Z_OK) {
    stream.next_out = chunk;
    stream.avail_out = sizeof chunk;
    status = inflate(&stream, Z_NO_FLUSH);
    if (status != Z_OK && status != Z_STREAM_END) break;
    out->insert(out->end(), chunk, chunk + (sizeof chunk - stream.avail_out));
    // Tested after each chunk, so out outgrows the limit by at most one chunk before inflating
    // stops.
    if (out->size() > limit) {
      // Overwrites the status so that a stream ending in this very chunk still counts as failed.
      status = Z_MEM_ERROR;
      break;
    }
    // With the output chunk full, more may be pending inside zlib, so only spare room together
    // with no input means truncation. The status stays Z_OK and the result is false.
    if (status == Z_OK && stream.avail_in == 0 && stream.avail_out != 0) break;   // cut short
  }
  inflateEnd(&stream);
  return status == Z_STREAM_END;
}

// Fills a local description and moves it to out only on success, so a failure leaves out untouched
// and sets error.
bool sgReadParticleDescription(const uint8_t* data, size_t size, SGParticleDescription* out, std::string* error) {
  SGPlistDocument document;
  if (!document.loadFromMemory(data, size, "particle description")) {
    *error = "not a property-list dictionary";
    return false;
  }
  plist_t root = document.root();
  NumberReader r(root);
  SGParticleDescription d;
  const float count = r.get("maxParticles", 0);
  // A missing or unreadable count reads as 0 and is refused here.
  if (!(count >= 1) || count > kSGParticleMaxCount) {
    *error = "maxParticles must be between 1 and " + std::to_string(kSGParticleMaxCount);
    return false;
  }
  d.maxParticles = static_cast<unsigned int>(count);
  d.duration = r.get("duration", -1);
  d.angle = r.get("angle", 0);
  d.angleVar = r.get("angleVariance", 0);
  d.blendFunc.src = blendFactor(r.get("blendFuncSource", 1), 1);
  d.blendFunc.dst = blendFactor(r.get("blendFuncDestination", 0x0303), 0x0303);
  d.startColor = readColor(r, "startColor");
  d.startColorVar = readColor(r, "startColorVariance");
  d.endColor = readColor(r, "finishColor");
  d.endColorVar = readColor(r, "finishColorVariance");
  d.startSize = r.get("startParticleSize", 0);
  d.startSizeVar = r.get("startParticleSizeVariance", 0);
  d.endSize = r.get("finishParticleSize", -1);
  d.endSizeVar = r.get("finishParticleSizeVariance", 0);
  d.sourcePosition = SGPoint(r.get("sourcePositionx", 0), r.get("sourcePositiony", 0));
  d.posVar = SGPoint(r.get("sourcePositionVariancex", 0), r.get("sourcePositionVariancey", 0));
  d.startSpin = r.get("rotationStart", 0);
  d.startSpinVar = r.get("rotationStartVariance", 0);
  d.endSpin = r.get("rotationEnd", 0);
  d.endSpinVar = r.get("rotationEndVariance", 0);
  d.emitterMode = r.get("emitterType", 0) == 1 ? 1 : 0;
  const float position = r.get("positionType", 0);
  // Values other than exactly 1 or 2 fall back to 0.
  d.positionType = (position == 1 || position == 2) ? static_cast<int>(position) : 0;
  d.gravity = SGPoint(r.get("gravityx", 0), r.get("gravityy", 0));
  d.speed = r.get("speed", 0);
  d.speedVar = r.get("speedVariance", 0);
  d.radialAccel = r.get("radialAcceleration", 0);
  d.radialAccelVar = r.get("radialAccelVariance", 0);
  d.tangentialAccel = r.get("tangentialAcceleration", 0);
  d.tangentialAccelVar = r.get("tangentialAccelVariance", 0);
  d.rotationIsDir = sgPlistBool(plist_dict_get_item(root, "rotationIsDir"), false);
  // The start radius comes from the "max" keys and the end radius from the "min" keys.
  d.startRadius = r.get("maxRadius", 0);
  d.startRadiusVar = r.get("maxRadiusVariance", 0);
  d.endRadius = r.get("minRadius", 0);
  d.endRadiusVar = r.get("minRadiusVariance", 0);
  d.rotatePerSecond = r.get("rotatePerSecond", 0);
  d.rotatePerSecondVar = r.get("rotatePerSecondVariance", 0);
  d.life = r.get("particleLifespan", 0);
  d.lifeVar = r.get("particleLifespanVariance", 0);
  // Without a rate of its own the system emits its count over one life (a tiny life: at once).
  const float perLife = d.life > 0 ? std::min(d.maxParticles / d.life, 1.0e30f) : 0;
  // For example, 200 particles with a life of 4 give 50. A life of 0 or less gives 0 unless the
  // file names a rate.
  d.emissionRate = r.get("emissionRate", perLife);
  if (!r.bad().empty()) {
    *error = "the value of " + r.bad() + " is not a finite number";
    return false;
  }
  d.textureFileName = sgPlistString(plist_dict_get_item(root, "textureFileName"));
  const std::string inlineImage = sgPlistString(plist_dict_get_item(root, "textureImageData"));
  if (!inlineImage.empty()) {
    std::vector<uint8_t> packed;
    if (!sgDecodeBase64(inlineImage, &packed) || !sgInflateIfCompressed(packed, &d.textureImageData, kMaxInlineImage)) {
      SGLog("SGParticleSystem: the inline texture image does not decode; dropped");
      // A failed inflate can leave partial output behind, which must not pass for an image.
      d.textureImageData.clear();
    }
  }
  *out = std::move(d);
  return true;
}

}  // namespace stage2d
