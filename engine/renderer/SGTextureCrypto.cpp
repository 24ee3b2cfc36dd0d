/*
 * Packs a texture file's bytes into an encrypted container and unpacks them again. Sealing
 * compresses the payload, pads it to whole words, encrypts it with XXTEA and puts a plain header
 * in front; opening checks the header and undoes those steps in reverse. Sealing takes its key as
 * an argument, while opening uses the key last given to setKey, which is shared by all threads
 * under a mutex. Setting that key therefore has to come before opening.
 */
#include "engine/renderer/SGTextureCrypto.h"

#include <zlib.h>

#include <cstring>
#include <mutex>

#include "engine/base/LittleEndian.h"
#include "engine/platform/Log.h"

namespace stage2d {

namespace {

constexpr char kMagic[4] = {'S', 'G', 'T', 'C'};
constexpr uint16_t kVersion = 1;
constexpr uint32_t kDelta = 0x9e3779b9;

std::mutex g_keyMutex;
uint32_t g_key[4] = {0, 0, 0, 0};

// Writes the lowest byte first whatever the host's byte order, matching loadLE32.
void wr32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// The encrypted block: the compressed bytes padded with zeros to whole words,
// two words at the least (the cipher's minimum).
size_t paddedLength(size_t n) {
  // Rounds up to a multiple of four, then to at least eight: 5 gives 8, 9 gives 12, and 1 gives 4
  // and so 8.
  size_t p = (n + 3) & ~size_t(3);
  return p < 8 ? 8 : p;
}

// Expects n to be a multiple of four, as paddedLength returns; leftover bytes would be dropped.
std::vector<uint32_t> toWords(const uint8_t* bytes, size_t n) {
  std::vector<uint32_t> w(n / 4);
  for (size_t i = 0; i < w.size(); ++i) w[i] = loadLE32(bytes + 4 * i);
  return w;
}

// The mixing term both directions share. Encryption adds it and decryption subtracts it, so both
// must call it with the same neighbours, sum and position for a word to come back.
inline uint32_t mx(uint32_t y, uint32_t z, uint32_t sum, uint32_t p, uint32_t e, const uint32_t* k) {
  return (((z >> 5) ^ (y << 2)) + ((y >> 3) ^ (z << 4))) ^ ((sum ^ y) + (k[(p & 3) ^ e] ^ z));
}

}  // namespace

void SGTextureCrypto::setKey(uint32_t k0, uint32_t k1, uint32_t k2, uint32_t k3) {
  std::lock_guard<std::mutex> lock(g_keyMutex);
  g_key[0] = k0;
  g_key[1] = k1;
  g_key[2] = k2;
  g_key[3] = k3;
}

bool SGTextureCrypto::hasKey() {
  std::lock_guard<std::mutex> lock(g_keyMutex);
  return (g_key[0] | g_key[1] | g_key[2] | g_key[3]) != 0;
}

void SGTextureCrypto::xxteaEncrypt(uint32_t* v, size_t n, const uint32_t key[4]) {
  if (n < 2) return;
  // Short blocks get more rounds: 2 words give 6 + 26 = 32, 52 words give 7, and anything longer
  // gives 6.
  uint32_t rounds = 6 + 52 / static_cast<uint32_t>(n), sum = 0, z = v[n - 1], y;
  while (rounds-- > 0) {
    sum += kDelta;
    uint32_t e = (sum >> 2) & 3;
    size_t p;
    for (p = 0; p < n - 1; ++p) {
      y = v[p + 1];
      z = v[p] += mx(y, z, sum, static_cast<uint32_t>(p), e, key);
    }
    y = v[0];
    // After the loop p is n - 1, the position of the last word, whose right-hand neighbour wraps
    // round to v[0].
    z = v[n - 1] += mx(y, z, sum, static_cast<uint32_t>(p), e, key);
  }
}

void SGTextureCrypto::xxteaDecrypt(uint32_t* v, size_t n, const uint32_t key[4]) {
  if (n < 2) return;
  // Starts from the sum encryption ended with, modulo 2^32, then walks rounds and words backwards,
  // so each word meets the neighbours it had when it was encrypted.
  uint32_t rounds = 6 + 52 / static_cast<uint32_t>(n), sum = rounds * kDelta, y = v[0], z;
  while (rounds-- > 0) {
    uint32_t e = (sum >> 2) & 3;
    size_t p;
    for (p = n - 1; p > 0; --p) {
      z = v[p - 1];
      y = v[p] -= mx(y, z, sum, static_cast<uint32_t>(p), e, key);
    }
    z = v[n - 1];
    y = v[0] -= mx(y, z, sum, 0, e, key);
    sum -= kDelta;
  }
}

bool SGTextureCrypto::isContainer(const uint8_t* data, size_t length) {
  return data && length >= kHeaderSize && memcmp(data, kMagic, 4) == 0;
}

// Empty payloads, payloads over kMaxPayload and unknown kinds are refused.
bool SGTextureCrypto::seal(const uint8_t* payload, size_t length, PayloadKind kind, const uint32_t key[4],
                           std::vector<uint8_t>* out) {
  // Cleared first, so a refused or failed call leaves the output empty.
  out->clear();
  if (!payload || length == 0 || length > kMaxPayload || (kind != kPayloadImage && kind != kPayloadPVR))
    return false;
  uLongf packed = compressBound(static_cast<uLong>(length));
  // Sized to the padded worst case, so the zero padding written after compression always fits.
  std::vector<uint8_t> deflated(paddedLength(packed));
  if (compress2(deflated.data(), &packed, payload, static_cast<uLong>(length), Z_BEST_COMPRESSION) != Z_OK)
    return false;
  size_t block = paddedLength(packed);
  std::fill(deflated.begin() + packed, deflated.begin() + block, 0);
  std::vector<uint32_t> words = toWords(deflated.data(), block);
  xxteaEncrypt(words.data(), words.size(), key);

  // Header fields are little-endian: version at 4, kind at 6, payload length at 8, compressed
  // length at 12, checksum at 16. Bytes not written stay zero.
  out->assign(kHeaderSize + block, 0);
  uint8_t* h = out->data();
  memcpy(h, kMagic, 4);
  h[4] = kVersion & 0xff;
  h[5] = kVersion >> 8;
  h[6] = kind;
  wr32(h + 8, static_cast<uint32_t>(length));
  wr32(h + 12, static_cast<uint32_t>(packed));
  // The checksum covers the compressed bytes before encryption and without padding, so open can
  // only match it after decrypting.
  wr32(h + 16, static_cast<uint32_t>(crc32(0, deflated.data(), static_cast<uInt>(packed))));
  for (size_t i = 0; i < words.size(); ++i) wr32(h + kHeaderSize + 4 * i, words[i]);
  return true;
}

bool SGTextureCrypto::open(const uint8_t* data, size_t length, std::vector<uint8_t>* payload, PayloadKind* kind) {
  payload->clear();
  if (!isContainer(data, length)) {
    SGLog("SGTextureCrypto: not a texture container");
    return false;
  }
  uint16_t version = data[4] | (data[5] << 8);
  uint32_t plain = loadLE32(data + 8), packed = loadLE32(data + 12), crc = loadLE32(data + 16);
  size_t block = paddedLength(packed);
  // isContainer has already ensured length is at least kHeaderSize, so the subtraction cannot
  // wrap. Bytes after the block are ignored.
  if (version != kVersion || (data[6] != kPayloadImage && data[6] != kPayloadPVR) || plain == 0 ||
      plain > kMaxPayload || packed == 0 || block > length - kHeaderSize) {
    SGLog("SGTextureCrypto: damaged texture container header");
    return false;
  }
  uint32_t key[4];
  {
    std::lock_guard<std::mutex> lock(g_keyMutex);
    // Copying the key under the lock gives four words from one setKey call and leaves the slow
    // decryption unlocked.
    memcpy(key, g_key, sizeof key);
  }
  std::vector<uint32_t> words = toWords(data + kHeaderSize, block);
  xxteaDecrypt(words.data(), words.size(), key);
  std::vector<uint8_t> deflated(block);
  for (size_t i = 0; i < words.size(); ++i) wr32(&deflated[4 * i], words[i]);
  if (crc32(0, deflated.data(), packed) != crc) {
    SGLog("SGTextureCrypto: wrong texture key or damaged container");
    return false;
  }
  // Deflate packs at most about 1032 bytes into one, so a larger stated length is
  // a damaged header, found here before the payload's buffer is made.
  if (plain / 1032 > packed) {
    SGLog("SGTextureCrypto: damaged texture container payload");
    return false;
  }
  payload->resize(plain);
  uLongf got = plain;
  // got goes in as the buffer size and comes out as the bytes produced, so a stream shorter than
  // the header states is refused too.
  if (uncompress(payload->data(), &got, deflated.data(), packed) != Z_OK || got != plain) {
    SGLog("SGTextureCrypto: damaged texture container payload");
    payload->clear();
    return false;
  }
  *kind = static_cast<PayloadKind>(data[6]);
  return true;
}

}  // namespace stage2d
