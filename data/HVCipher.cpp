#include "data/HVCipher.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "build_keys.h"
#include "data/Paths.h"
#include "engine/platform/Log.h"
#include "engine/platform/SGFileUtils.h"

namespace stage2d {

HVCipher* HVCipher::s_instance = nullptr;

namespace {

const uint32_t kDefaultKey[4] = {STAGE2D_CIPHER_KEY_WORDS};
const uint32_t kDelta = 0x9e3779b9u;

// The shortest text the cipher takes: two words need more than one word of text.
const size_t kMinTextLength = 5;
const size_t kMinHexLength = 9;

inline uint32_t mx(uint32_t y, uint32_t z, uint32_t sum, unsigned p, unsigned e, const uint32_t* key) {
  return (((z >> 5) ^ (y << 2)) + ((y >> 3) ^ (z << 4))) ^ ((sum ^ y) + (key[(p & 3) ^ e] ^ z));
}

void loadWords(const unsigned char* bytes, size_t count, std::vector<uint32_t>& words) {
  words.resize(count);
  for (size_t i = 0; i < count; ++i) {
    const unsigned char* b = bytes + 4 * i;
    words[i] = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
  }
}

void storeWords(const std::vector<uint32_t>& words, unsigned char* bytes) {
  for (size_t i = 0; i < words.size(); ++i) {
    for (int k = 0; k < 4; ++k) bytes[4 * i + k] = static_cast<unsigned char>(words[i] >> (8 * k));
  }
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return 0;  // not a hex digit: garbage in, meaningless bytes out
}

// Converts the first 2 * floor(length / 2) characters pairwise; returns the bytes written.
size_t hexToBytes(const char* hexText, size_t length, unsigned char* out) {
  const size_t count = length / 2;
  for (size_t i = 0; i < count; ++i)
    out[i] = static_cast<unsigned char>(hexDigit(hexText[2 * i]) << 4 | hexDigit(hexText[2 * i + 1]));
  return count;
}

}  // namespace

HVCipher* HVCipher::getInstance() {
  if (!s_instance) s_instance = new HVCipher;
  return s_instance;
}

void HVCipher::destroyInstance() {
  SG_SAFE_RELEASE_NULL(s_instance);
}

const uint32_t* HVCipher::defaultKey() { return kDefaultKey; }

// Encoding: 8 * ceil(length / 4) + 1 (the hex text of the padded words and a NUL);
// decoding: floor(length / 2) + 1.
size_t HVCipher::getBufferLength(size_t length, bool encoding) {
  return encoding ? 8 * ((length + 3) / 4) + 1 : length / 2 + 1;
}

// XXTEA as published (Wheeler and Needham, 1998) on `n` words in place: n > 1
// encrypts n words, n < -1 decrypts -n words; |n| <= 1 changes nothing and is false.
bool HVCipher::btea(uint32_t* v, int n, const uint32_t key[4]) {
  if (n > 1) {
    const unsigned count = static_cast<unsigned>(n);
    unsigned rounds = 6 + 52 / count;
    uint32_t sum = 0;
    uint32_t z = v[count - 1];
    uint32_t y;
    do {
      sum += kDelta;
      const unsigned e = (sum >> 2) & 3;
      unsigned p;
      for (p = 0; p < count - 1; ++p) {
        y = v[p + 1];
        z = v[p] += mx(y, z, sum, p, e, key);
      }
      y = v[0];
      z = v[count - 1] += mx(y, z, sum, p, e, key);
    } while (--rounds);
    return true;
  }
  if (n < -1) {
    const unsigned count = static_cast<unsigned>(-n);
    unsigned rounds = 6 + 52 / count;
    uint32_t sum = rounds * kDelta;
    uint32_t y = v[0];
    uint32_t z;
    do {
      const unsigned e = (sum >> 2) & 3;
      unsigned p;
      for (p = count - 1; p > 0; --p) {
        z = v[p - 1];
        y = v[p] -= mx(y, z, sum, p, e, key);
      }
      z = v[count - 1];
      y = v[0] -= mx(y, z, sum, p, e, key);
      sum -= kDelta;
    } while (--rounds);
    return true;
  }
  return false;
}

// Upper-case, high nibble first, no separators; `out` gets 2 * length chars and a NUL.
void HVCipher::StringToHex(const unsigned char* data, size_t length, char* out) {
  static const char digits[] = "0123456789ABCDEF";
  for (size_t i = 0; i < length; ++i) {
    out[2 * i] = digits[data[i] >> 4];
    out[2 * i + 1] = digits[data[i] & 0xF];
  }
  out[2 * length] = '\0';
}

// Reads `hexText` up to its NUL as byte pairs (either case); a trailing odd
// character is ignored and a non-hex character counts as 0. Returns the bytes written.
size_t HVCipher::HexToString(const char* hexText, unsigned char* out) {
  return hexToBytes(hexText, strlen(hexText), out);
}

// Encrypts `length` bytes of `text` into `out` (getBufferLength(length, true)
// bytes): the text zero-padded to whole words, XXTEA, hex. A text under 5 bytes
// is refused: `out` becomes "" and the result is false.
bool HVCipher::init_encode(char* out, const char* text, size_t length, const uint32_t* key) {
  out[0] = '\0';
  if (length < kMinTextLength) return false;
  const size_t n = (length + 3) / 4;
  std::vector<unsigned char> bytes(4 * n, 0);
  memcpy(bytes.data(), text, length);
  std::vector<uint32_t> words;
  loadWords(bytes.data(), n, words);
  btea(words.data(), static_cast<int>(n), key ? key : kDefaultKey);
  storeWords(words, bytes.data());
  StringToHex(bytes.data(), bytes.size(), out);
  return true;
}

// Decrypts the first `length` characters of `hexText` into `out`
// (getBufferLength(length, false) bytes, NUL-terminated): the hex pairs as bytes,
// XXTEA on their whole words (bytes after them stay as they are). The text ends at
// the first NUL. Under 9 characters nothing is produced: "" and false.
bool HVCipher::init_decode(char* out, const char* hexText, size_t length, const uint32_t* key) {
  out[0] = '\0';
  if (length < kMinHexLength) return false;
  unsigned char* bytes = reinterpret_cast<unsigned char*>(out);
  const size_t count = hexToBytes(hexText, length, bytes);
  bytes[count] = '\0';
  const size_t n = count / 4;
  std::vector<uint32_t> words;
  loadWords(bytes, n, words);
  if (n > 1) btea(words.data(), -static_cast<int>(n), key ? key : kDefaultKey);
  storeWords(words, bytes);
  return true;
}

// The hex text of `text` under `key` (the default key when null). A text under
// 5 bytes is padded with NULs to 5 first: decryption stops at the first NUL, so
// every text without NUL bytes, the empty one included, comes back unchanged.
std::string HVCipher::encode(const std::string& text, const uint32_t* key) {
  std::string padded = text;
  if (padded.size() < kMinTextLength) padded.resize(kMinTextLength, '\0');
  std::vector<char> out(getBufferLength(padded.size(), true));
  init_encode(out.data(), padded.data(), padded.size(), key);
  return std::string(out.data());
}

// The text decrypted from `hexText` under `key` (the default key when null), up
// to its first NUL; "" for a hex text under 9 characters.
std::string HVCipher::decode(const std::string& hexText, const uint32_t* key) {
  std::vector<char> out(getBufferLength(hexText.size(), false));
  init_decode(out.data(), hexText.data(), hexText.size(), key);
  return std::string(out.data());
}

// Writes the hex text of the first `length` bytes of `text` to writable path +
// `fileName`, replacing the file. Logs "save file error." and writes nothing when
// the file cannot be opened.
bool HVCipher::saveFile(const char* text, const char* fileName, size_t length) {
  const std::string path = data::writableFile(fileName ? fileName : "");
  const std::string hex = encode(std::string(text ? text : "", text ? length : 0));
  FILE* file = fopen(path.c_str(), "wb");
  if (!file) {
    SGLog("save file error.");
    return false;
  }
  const bool written = fwrite(hex.data(), 1, hex.size(), file) == hex.size();
  return fclose(file) == 0 && written;
}

// The whole content of writable path + `fileName` (malloc'd, `size` set), or null
// when it does not exist. Missing-file reporting is off during the look-up and is
// restored to what it was, whether the file existed or not.
unsigned char* HVCipher::getFileByName(const char* fileName, size_t* size) {
  if (size) *size = 0;
  SGFileUtils* files = SGFileUtils::getInstance();
  const bool notify = files->isPopupNotify();
  files->setPopupNotify(false);
  const std::string path = data::writableFile(fileName ? fileName : "");
  unsigned char* data = nullptr;
  if (files->isFileExist(path)) {
    unsigned long length = 0;
    data = files->getFileData(path.c_str(), "rb", &length);
    if (data && size) *size = static_cast<size_t>(length);
  }
  files->setPopupNotify(notify);
  return data;
}

}  // namespace stage2d
