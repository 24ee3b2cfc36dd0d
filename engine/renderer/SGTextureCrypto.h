// The encrypted texture container: an image file or a PVR container, deflated
// with zlib and encrypted with XXTEA under a four-word key that the app is built
// with. The layout is described in docs/texture-container.md.
//
// The key is process-wide; it may be set from the engine thread while the
// texture loader thread reads it. It is never logged.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace stage2d {

class SGTextureCrypto {
 public:
  enum PayloadKind : uint8_t { kPayloadImage = 1, kPayloadPVR = 2 };

  static constexpr size_t kHeaderSize = 24;
  static constexpr uint32_t kMaxPayload = 256u << 20;   // inflated size limit: 256 MiB

  static void setKey(uint32_t k0, uint32_t k1, uint32_t k2, uint32_t k3);
  static bool hasKey();                                  // a key other than all zeros was set

  static bool isContainer(const uint8_t* data, size_t length);   // the magic matches
  // Decrypts and inflates with the current key. False (logged, `payload` empty)
  // for a damaged container, no key, or a wrong key.
  static bool open(const uint8_t* data, size_t length, std::vector<uint8_t>* payload, PayloadKind* kind);
  // Builds a container from payload bytes under `key` (tools and tests).
  static bool seal(const uint8_t* payload, size_t length, PayloadKind kind, const uint32_t key[4],
                   std::vector<uint8_t>* out);

  // The cipher itself, in place on n >= 2 words.
  static void xxteaEncrypt(uint32_t* words, size_t n, const uint32_t key[4]);
  static void xxteaDecrypt(uint32_t* words, size_t n, const uint32_t key[4]);
};

}  // namespace stage2d
