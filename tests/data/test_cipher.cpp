// The data cipher: XXTEA against published vectors, the hex text, round trips,
// and the files of the writable directory.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "build_keys.h"
#include "data/HVCipher.h"
#include "engine/platform/Log.h"
#include "engine/platform/SGFileUtils.h"
#include "tests/data/data_test_support.h"

namespace stage2d {
namespace {

// Tests HVCipher on three levels: btea on arrays of 32-bit words, encode and decode between text
// and hex, and files in a temporary writable directory. Encoding pads the text to whole words, at
// least two, encrypts them and writes eight upper-case digits per word; decoding goes the other
// way. A call without a key, or with a null one, uses the default key. wordsOf and hexOf translate
// between hex text and little-endian words, so that test vectors can be given as strings.
std::vector<uint32_t> wordsOf(const std::string& hex) {
  std::vector<unsigned char> bytes(hex.size() / 2 + 1);
  const size_t n = HVCipher::HexToString(hex.c_str(), bytes.data());
  std::vector<uint32_t> words(n / 4);
  // The lowest byte comes first: 01 02 04 08 becomes 0x08040201. The top byte is widened to
  // unsigned before its shift, because 0x80 << 24 does not fit a signed int.
  for (size_t i = 0; i < words.size(); ++i)
    words[i] = bytes[4 * i] | bytes[4 * i + 1] << 8 | bytes[4 * i + 2] << 16 | uint32_t(bytes[4 * i + 3]) << 24;
  return words;
}

// The reverse of wordsOf. The buffer has one character more than the digits for the closing NUL,
// which ends the returned string: two words are 8 bytes, 16 digits and 17 characters.
std::string hexOf(const std::vector<uint32_t>& words) {
  std::vector<unsigned char> bytes;
  for (uint32_t w : words)
    for (int k = 0; k < 4; ++k) bytes.push_back(static_cast<unsigned char>(w >> (8 * k)));
  std::vector<char> out(2 * bytes.size() + 1);
  HVCipher::StringToHex(bytes.data(), bytes.size(), out.data());
  return out.data();
}

TEST(CipherTest, XxteaMatchesPublishedVectors) {
  // Key, plain text and cipher text as little-endian bytes.
  struct Vector { const char *key, *plain, *cipher; };
  const Vector vectors[] = {
      {"00000000000000000000000000000000", "0000000000000000", "AB043705808C5D57"},
      {"0102040810204080FFFEFCF8F0E0C080", "0000000000000000", "D1E78BE2C746728A"},
      {"9E3779B99B9773E9B979379E6B695156", "FFFFFFFFFFFFFFFF", "67ED0EA8E8973FC5"},
      {"0102040810204080FFFEFCF8F0E0C080", "FFFEFCF8F0E0C080", "8C3707C01C7FCCC4"},
  };
  for (const Vector& v : vectors) {
    const std::vector<uint32_t> key = wordsOf(v.key);
    std::vector<uint32_t> words = wordsOf(v.plain);
    // The sign of the count picks the direction: positive encrypts in place, negative decrypts, so
    // the second call must bring the plain text back.
    ASSERT_TRUE(HVCipher::btea(words.data(), static_cast<int>(words.size()), key.data()));
    EXPECT_EQ(hexOf(words), v.cipher) << v.key;
    ASSERT_TRUE(HVCipher::btea(words.data(), -static_cast<int>(words.size()), key.data()));
    EXPECT_EQ(hexOf(words), v.plain) << v.key;
  }
  // XXTEA mixes neighbouring words and needs at least two; a single word is refused in both
  // directions and left unchanged.
  uint32_t one[1] = {42};
  EXPECT_FALSE(HVCipher::btea(one, 1, HVCipher::defaultKey()));
  EXPECT_FALSE(HVCipher::btea(one, -1, HVCipher::defaultKey()));
  EXPECT_EQ(one[0], 42u);
}

// For encoding, 5 bytes take two words, so 16 digits and a NUL make 17, while 9 bytes take three
// words and need 25. For decoding, 16 digits are 8 bytes plus a NUL, and a 17th digit adds
// nothing.
TEST(CipherTest, BufferLengths) {
  EXPECT_EQ(HVCipher::getBufferLength(5, true), 17u);
  EXPECT_EQ(HVCipher::getBufferLength(8, true), 17u);
  EXPECT_EQ(HVCipher::getBufferLength(9, true), 25u);
  EXPECT_EQ(HVCipher::getBufferLength(16, false), 9u);
  EXPECT_EQ(HVCipher::getBufferLength(17, false), 9u);
}

TEST(CipherTest, RoundTripsAndHexLengthForEveryLengthFrom5To64) {
  HVCipher* cipher = HVCipher::getInstance();
  for (size_t length = 5; length <= 64; ++length) {
    std::string text;
    for (size_t i = 0; i < length; ++i) text += static_cast<char>(1 + (i * 37 + length) % 255);  // no NUL
    const std::string hex = cipher->encode(text);
    // The length is rounded up to whole words: 5 bytes give 8 * 2 = 16 digits, 64 bytes give 8 *
    // 16 = 128. Texts of 5 to 8 bytes thus share one hex length.
    EXPECT_EQ(hex.size(), 8 * ((length + 3) / 4)) << length;
    EXPECT_EQ(hex.find_first_not_of("0123456789ABCDEF"), std::string::npos);
    EXPECT_EQ(cipher->encode(text), hex) << "deterministic";
    EXPECT_EQ(cipher->decode(hex), text) << length;
  }
}

TEST(CipherTest, TheKeyMatters) {
  HVCipher* cipher = HVCipher::getInstance();
  const uint32_t other[4] = {1, 2, 3, 4};
  const std::string hex = cipher->encode("secret token");
  EXPECT_NE(cipher->encode("secret token", other), hex);
  EXPECT_EQ(cipher->decode(hex, nullptr), "secret token");
  // A wrong key is not reported as an error; it just yields some other text.
  EXPECT_NE(cipher->decode(hex, other), "secret token");
}

// Texts saved by earlier builds must stay readable: the default key is the build
// setting, and with the agreed default the ciphertext of one known text is fixed.
TEST(CipherTest, DefaultKeyGivesTheKnownCiphertext) {
  const uint32_t setting[4] = {STAGE2D_CIPHER_KEY_WORDS};
  const uint32_t agreed[4] = {0x3f8a2c71, 0xd4e6905b, 0x6b1fe3a8, 0x92c4075d};
  HVCipher* cipher = HVCipher::getInstance();
  // The text has 18 bytes, padded to 20, which is five words and so 40 digits.
  const std::string known = "FD4F465852850A06987C3C74564F1F23C845B1CE";
  EXPECT_EQ(cipher->encode("level=7;coins=1200", agreed), known);
  EXPECT_EQ(cipher->decode(known, agreed), "level=7;coins=1200");
  EXPECT_TRUE(std::equal(setting, setting + 4, HVCipher::defaultKey()));
  // The default key is a build setting, so a build with another key skips this part. The checks
  // above pass the agreed key explicitly and hold in every build.
  if (std::equal(setting, setting + 4, agreed)) {
    EXPECT_EQ(cipher->encode("level=7;coins=1200"), known);
    EXPECT_EQ(cipher->decode(known), "level=7;coins=1200");
  }
}

TEST(CipherTest, LowerCaseHexDecodesAlike) {
  HVCipher* cipher = HVCipher::getInstance();
  std::string hex = cipher->encode("lower case input");
  // encode writes upper case only, so lower-case input has to be made here.
  for (char& c : hex) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  EXPECT_EQ(cipher->decode(hex), "lower case input");
}

TEST(CipherTest, ShortTextsAndGarbage) {
  HVCipher* cipher = HVCipher::getInstance();
  // Texts under 5 bytes are padded to two words, so they come back too.
  for (std::string text : {"", "a", "abcd"}) {
    const std::string hex = cipher->encode(text);
    EXPECT_EQ(hex.size(), 16u) << text;
    EXPECT_EQ(cipher->decode(hex), text);
  }
  char out[17];
  // init_encode refuses fewer than 5 bytes, unlike encode above. The buffer starts uninitialised,
  // so the empty string below shows that the refusal still writes a terminator.
  EXPECT_FALSE(cipher->init_encode(out, "abcd", 4, nullptr));
  EXPECT_STREQ(out, "");
  EXPECT_EQ(cipher->decode("ABCDEF12"), "");              // under 9 characters
  EXPECT_EQ(cipher->decode("414243444"), "ABCD");         // one word: nothing to decrypt, odd digit ignored
  cipher->decode("zz!!not hex at all, just noise..");    // meaningless, but no failure
  // An odd number of digits, far longer than the other inputs: 500 whole bytes and one digit over.
  // Only the return of the call matters, not its result.
  cipher->decode(std::string(1001, 'F'));
}

TEST(CipherTest, SingletonIsReplacedAfterDestroy) {
  HVCipher* first = HVCipher::getInstance();
  EXPECT_EQ(HVCipher::getInstance(), first);
  EXPECT_EQ(first->retainCount(), 1u);
  // The counter covers all live engine objects, so only the difference across destroyInstance is
  // meaningful; a drop of one shows that the singleton's last reference was released.
  const int live = SGObject::liveObjects();
  HVCipher::destroyInstance();
  EXPECT_EQ(SGObject::liveObjects(), live - 1);
  // The new object may be given the old one's address, so comparing it with the first pointer
  // would prove nothing.
  EXPECT_NE(HVCipher::getInstance(), nullptr);
}

class CipherFileTest : public WritableDirTest {};

TEST_F(CipherFileTest, SavedFileHoldsOnlyUpperCaseHexAndReadsBack) {
  HVCipher* cipher = HVCipher::getInstance();
  const std::string text = "level=7;coins=1200";
  ASSERT_TRUE(cipher->saveFile(text.c_str(), "save.dat", text.size()));
  const std::string content = readFile(dir() + "save.dat");
  // The file holds exactly what encode returns, with no header or line end added.
  EXPECT_EQ(content, cipher->encode(text));
  EXPECT_EQ(content.find_first_not_of("0123456789ABCDEF"), std::string::npos);

  size_t size = 0;
  // This returns the stored bytes as they are, still in hex; decoding is a separate step. The
  // buffer belongs to the caller and is released with free.
  unsigned char* data = cipher->getFileByName("save.dat", &size);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(data), size), content);
  free(data);
}

TEST_F(CipherFileTest, MissingFileRestoresPopupNotify) {
  SGFileUtils* files = SGFileUtils::getInstance();
  // Both settings are tried, since a call that simply switched the flag on or off at its end would
  // pass with one of them.
  for (bool notify : {true, false}) {
    files->setPopupNotify(notify);
    // The size starts at 7, so the 0 expected below must have been written by the failing call.
    size_t size = 7;
    EXPECT_EQ(HVCipher::getInstance()->getFileByName("missing.dat", &size), nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(files->isPopupNotify(), notify);
  }
  // The flag sits on the shared SGFileUtils instance, so it is set to true again for the tests
  // that follow.
  files->setPopupNotify(true);
}

TEST_F(CipherFileTest, UnwritableFileLogsAndWritesNothing) {
  LogCapture log;
  // The parent folders do not exist, so the file cannot be created; the call returns false and
  // logs exactly one line.
  EXPECT_FALSE(HVCipher::getInstance()->saveFile("some text", "no/such/dir/save.dat", 9));
  EXPECT_EQ(log.lines(), std::vector<std::string>{"save file error."});
}

}  // namespace
}  // namespace stage2d
