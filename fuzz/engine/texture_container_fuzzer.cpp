// The encrypted texture container's reader over any bytes, with a fixed key:
// header checks, decryption, the CRC and inflation, then the payload decoded
// as the texture loader decodes it (no GL upload). Three ways in:
//   - the bytes as a container;
//   - the bytes as a payload: seal, then open, must give them back;
//   - the bytes as the deflated block of a container whose header and CRC are
//     right, so that inflation sees arbitrary streams.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/renderer/SGImage.h"
#include "engine/renderer/SGPVR.h"
#include "engine/renderer/SGTextureCrypto.h"
#include "texture_key.h"

using namespace stage2d;

namespace {

void check(bool condition) {
  if (!condition) abort();
}

uint32_t rd32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
void wr32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// What the texture loader does with an opened payload, short of the upload.
void decodePayload(const std::vector<uint8_t>& payload, SGTextureCrypto::PayloadKind kind) {
  if (kind == SGTextureCrypto::kPayloadPVR || SGPVR::isPVR(payload.data(), payload.size())) {
    SGPVRData pvr;
    if (SGPVR::parse(payload.data(), payload.size(), false, &pvr)) check(!pvr.mipmaps.empty());
  } else {
    SGImage image;
    if (image.initWithImageData(payload.data(), payload.size()))
      check(image.getDataLen() == size_t(image.getWidth()) * image.getHeight() * image.getBytesPerPixel());
  }
}

void openAsContainer(const uint8_t* data, size_t size) {
  std::vector<uint8_t> payload;
  SGTextureCrypto::PayloadKind kind = SGTextureCrypto::kPayloadImage;
  if (!SGTextureCrypto::open(data, size, &payload, &kind)) {
    check(payload.empty());
    return;
  }
  check(SGTextureCrypto::isContainer(data, size));
  check(payload.size() == rd32(data + 8));
  check(kind == SGTextureCrypto::kPayloadImage || kind == SGTextureCrypto::kPayloadPVR);
  decodePayload(payload, kind);
}

void sealAndOpen(const uint8_t* data, size_t size) {
  auto kind = size && (data[0] & 1) ? SGTextureCrypto::kPayloadPVR : SGTextureCrypto::kPayloadImage;
  std::vector<uint8_t> sealed;
  if (!SGTextureCrypto::seal(data, size, kind, fuzzkey::kTextureKey, &sealed)) {
    check(size == 0);
    return;
  }
  std::vector<uint8_t> opened;
  SGTextureCrypto::PayloadKind got;
  check(SGTextureCrypto::open(sealed.data(), sealed.size(), &opened, &got));
  check(got == kind && opened.size() == size && std::memcmp(opened.data(), data, size) == 0);
}

// The first four bytes give the stated inflated length (kept small), the rest
// is the deflated block; the header and CRC are made right for it.
void inflateArbitrary(const uint8_t* data, size_t size) {
  if (size < 5) return;
  uint32_t plain = rd32(data) % (1u << 20) + 1;
  const uint8_t* packed = data + 4;
  size_t n = size - 4;
  size_t block = n < 8 ? 8 : (n + 3) & ~size_t(3);
  std::vector<uint8_t> file(SGTextureCrypto::kHeaderSize + block, 0);
  std::memcpy(file.data(), "SGTC", 4);
  file[4] = 1;
  file[6] = SGTextureCrypto::kPayloadImage;
  wr32(&file[8], plain);
  wr32(&file[12], static_cast<uint32_t>(n));
  wr32(&file[16], static_cast<uint32_t>(crc32(0, packed, static_cast<uInt>(n))));
  std::vector<uint32_t> words(block / 4, 0);
  std::memcpy(words.data(), packed, n);
  SGTextureCrypto::xxteaEncrypt(words.data(), words.size(), fuzzkey::kTextureKey);
  for (size_t i = 0; i < words.size(); ++i) wr32(&file[SGTextureCrypto::kHeaderSize + 4 * i], words[i]);

  std::vector<uint8_t> payload;
  SGTextureCrypto::PayloadKind kind;
  if (SGTextureCrypto::open(file.data(), file.size(), &payload, &kind)) check(payload.size() == plain);
  else check(payload.empty());
}

}  // namespace

// Undefined behaviour is a finding like a crash: stop at the first report.
extern "C" const char* __ubsan_default_options() { return "halt_on_error=1:print_stacktrace=1"; }

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  log::setStderr(false);
  const uint32_t* k = fuzzkey::kTextureKey;
  SGTextureCrypto::setKey(k[0], k[1], k[2], k[3]);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  openAsContainer(data, size);
  sealAndOpen(data, size);
  inflateArbitrary(data, size);
  return 0;
}
