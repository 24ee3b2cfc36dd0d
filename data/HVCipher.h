// The data cipher: XXTEA (Corrected Block TEA) over little-endian 32-bit words,
// with results as upper-case hex text, and files of the writable directory that
// hold exactly one such hex text. Every Python method uses the build's default key.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/SGObject.h"

namespace stage2d {

class HVCipher : public SGObject {
 public:
  using Key = uint32_t[4];

  static HVCipher* getInstance();     // created on first use, one reference, not autoreleased
  static void destroyInstance();      // releases and forgets it
  static const uint32_t* defaultKey();

  static size_t getBufferLength(size_t length, bool encoding);  // result buffer size, NUL included
  static bool btea(uint32_t* words, int n, const uint32_t key[4]);  // n > 1 encrypts, n < -1 decrypts

  static void StringToHex(const unsigned char* data, size_t length, char* out);   // 2 * length chars + NUL
  static size_t HexToString(const char* hexText, unsigned char* out);             // bytes written

  bool init_encode(char* out, const char* text, size_t length, const uint32_t* key);
  bool init_decode(char* out, const char* hexText, size_t length, const uint32_t* key);
  std::string encode(const std::string& text, const uint32_t* key = nullptr);
  std::string decode(const std::string& hexText, const uint32_t* key = nullptr);

  bool saveFile(const char* text, const char* fileName, size_t length);
  unsigned char* getFileByName(const char* fileName, size_t* size);  // malloc'd content or null

 private:
  HVCipher() = default;
  static HVCipher* s_instance;
};

}  // namespace stage2d
