// Hostile inputs the image, PVR, texture container and sprite-sheet readers
// once mishandled (found by fuzzing), each with the sound result it must give.
// No GL needed: sheets are loaded against a texture object that was never uploaded.
#include <gtest/gtest.h>

#include <cfloat>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

#include "core_test_support.h"
#include "engine/renderer/SGImage.h"
#include "engine/renderer/SGPVR.h"
#include "engine/renderer/SGTexture2D.h"
#include "engine/renderer/SGTextureCrypto.h"
#include "engine/scene/SGSpriteFrame.h"
#include "engine/scene/SGSpriteFrameCache.h"
#include "engine/scene/SGSpriteFramePlist.h"

namespace stage2d {
namespace {

using Bytes = std::vector<uint8_t>;

// Gives the PVR, image, container and sheet readers malformed or extreme input and checks that it
// is refused or skipped with nothing left in the results. Next to the bad input stands a
// well-formed one, often from the same builder, so a reader that refused everything would fail
// too. The sheet tests write files to a temporary folder and load them into the shared frame cache
// with a bare texture; their fixture empties that cache and deletes the files afterwards.
void put16(Bytes* b, uint32_t v) {
  for (int i = 0; i < 2; ++i) b->push_back(static_cast<uint8_t>(v >> (8 * i)));
}
// Low byte first, the order that the PVR, TIFF and container fields built here use.
void put32(Bytes* b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b->push_back(static_cast<uint8_t>(v >> (8 * i)));
}

class HostileInputTest : public testing_support::EngineTest {};

// ------------------------------------------------------------------ PVR

// A version 2 RGBA8888 file of w x h with its mip count field as given and
// `pixels` bytes of data.
Bytes pvr2(uint32_t w, uint32_t h, uint32_t mipField, size_t pixels) {
  Bytes f;
  // With the two words below, the header is 13 words, or 52 bytes, as its first field says. The
  // mip field counts the levels beyond the first.
  for (uint32_t v : {52u, h, w, mipField, 0x12u, static_cast<uint32_t>(pixels), 32u, 0u, 0u, 0u, 0u}) put32(&f, v);
  put32(&f, 0x21525650);
  put32(&f, 1);
  // The amount of data does not depend on w, h or mipField, so a test can make the header disagree
  // with it.
  f.insert(f.end(), pixels, 0x5a);
  return f;
}

TEST_F(HostileInputTest, PVRVersion2MipCountMustNotWrap) {
  SGPVRData d;
  // The 2 x 2 level and its 1 x 1 follower have 4 + 1 pixels of 4 bytes, 20 in all.
  Bytes twoLevels = pvr2(2, 2, 1, (4 + 1) * 4);
  ASSERT_TRUE(SGPVR::parse(twoLevels.data(), twoLevels.size(), false, &d));
  EXPECT_EQ(d.mipmaps.size(), 2u);

  // 0xffffffff "further levels" is no level at all once the first is counted.
  Bytes wrapped = pvr2(2, 2, 0xffffffffu, (4 + 1) * 4);
  EXPECT_FALSE(SGPVR::parse(wrapped.data(), wrapped.size(), false, &d));
  // The earlier parse had put two levels in d, so refusal must clear old results and not just
  // leave them alone.
  EXPECT_TRUE(d.mipmaps.empty());
  EXPECT_TRUE(d.pixels.empty());
}

// ------------------------------------------------------------------ TIFF

// An uncompressed grey 16 x 16 TIFF of one strip, stating `samples` samples a
// pixel of 8 bits; the strip holds one byte a pixel whatever that says.
Bytes greyTIFF(uint16_t samples) {
  // The strip starts after the 8 byte header, the 2 byte entry count, 10 entries of 12 bytes and
  // the 4 byte link: at byte 134. The entry count must match the number of entry() calls below, or
  // this offset is wrong.
  const uint32_t side = 16, entries = 10, dataAt = 8 + 2 + entries * 12 + 4;
  Bytes f = {'I', 'I'};
  put16(&f, 42);
  put32(&f, 8);
  put16(&f, entries);
  // Writes one 12 byte directory entry with a count of 1. A 16-bit value lands in the first two of
  // its four bytes, where TIFF expects it, because the low byte goes first.
  auto entry = [&](uint16_t tag, uint16_t type, uint32_t value) {
    put16(&f, tag);
    put16(&f, type);
    put32(&f, 1);
    put32(&f, value);
  };
  const uint16_t kShort = 3, kLong = 4;
  // TIFF wants its entries in rising order of tag, so a new one has to go in its place and not at
  // the end.
  entry(256, kLong, side);               // width
  entry(257, kLong, side);               // height
  entry(258, kShort, 8);                 // bits a sample
  entry(259, kShort, 1);                 // no compression
  entry(262, kShort, 1);                 // black is zero
  entry(273, kLong, dataAt);             // strip offset
  entry(277, kShort, samples);           // samples a pixel
  entry(278, kLong, side);               // rows a strip
  entry(279, kLong, side * side);        // strip bytes
  entry(284, kShort, 1);                 // contiguous samples
  // A link of zero ends the list of directories.
  put32(&f, 0);
  f.insert(f.end(), side * side, 0x80);
  return f;
}

TEST_F(HostileInputTest, TIFFStripsFarLargerThanThePictureAreRefused) {
  SGImage grey;
  Bytes sound = greyTIFF(1);
  ASSERT_TRUE(grey.initWithImageData(sound.data(), sound.size()));
  EXPECT_EQ(grey.getWidth(), 16);

  // 65535 samples a pixel make a 16 MiB strip buffer for a 16 x 16 picture.
  SGImage huge;
  // 16 * 16 * 65535 is 16,776,960 bytes by the header, while the strip holds 256.
  Bytes strips = greyTIFF(65535);
  EXPECT_FALSE(huge.initWithImageData(strips.data(), strips.size()));
  EXPECT_EQ(huge.getData(), nullptr);
}

// ------------------------------------------------------------------ texture container

TEST_F(HostileInputTest, ContainerPayloadBeyondDeflatesRatioIsRefusedBeforeAllocating) {
  const uint32_t key[4] = {9, 8, 7, 6};
  SGTextureCrypto::setKey(key[0], key[1], key[2], key[3]);
  // A mebibyte of zeros packs nearly as tightly as deflate can, so a ratio limit set too low would
  // wrongly refuse this honest payload.
  Bytes zeros(1u << 20, 0), sealed, out;
  ASSERT_TRUE(SGTextureCrypto::seal(zeros.data(), zeros.size(), SGTextureCrypto::kPayloadImage, key, &sealed));
  SGTextureCrypto::PayloadKind kind;
  ASSERT_TRUE(SGTextureCrypto::open(sealed.data(), sealed.size(), &out, &kind)) << "an honest, highly packed payload";
  EXPECT_EQ(out.size(), zeros.size());

  // The stated length is not covered by the checksum: raise it to the limit.
  const uint32_t packed = sealed[12] | sealed[13] << 8 | sealed[14] << 16 | uint32_t(sealed[15]) << 24;
  // Deflate expands at most about 1032 to 1, so this proves that the stated length cannot be
  // reached from the packed bytes. Dividing the limit avoids an overflow in the product.
  ASSERT_GT(SGTextureCrypto::kMaxPayload / 1032, packed);
  Bytes lying = sealed;
  // Keeps the first 8 bytes, puts in the new length and takes up the original again at byte 12, so
  // nothing else differs.
  lying.resize(8);
  put32(&lying, SGTextureCrypto::kMaxPayload);
  lying.insert(lying.end(), sealed.begin() + 12, sealed.end());
  // A fresh vector, because out already owns a large buffer; its capacity could not show whether
  // open allocated one.
  Bytes refused;
  EXPECT_FALSE(SGTextureCrypto::open(lying.data(), lying.size(), &refused, &kind));
  EXPECT_TRUE(refused.empty());
  EXPECT_EQ(refused.capacity(), 0u) << "no buffer of the stated size is made";
  EXPECT_TRUE(logged("damaged texture container payload"));
  // The key is shared by the whole process, so this test does not leave its own behind.
  SGTextureCrypto::setKey(0, 0, 0, 0);
}

// ------------------------------------------------------------------ sprite sheets

TEST(SheetGeometry, NotFiniteAndOutOfRangeNumbersAreRefused) {
  // The last two are finite numbers but beyond the largest float, about 3.4028e38, so storing them
  // would give infinity.
  const char* badPoints[] = {"{nan,0}", "{0,NAN}", "{inf,1}", "{-infinity,0}", "{1e39,4}", "{0,-3.5e38}"};
  SGPoint p;
  for (const char* text : badPoints) EXPECT_FALSE(sgParsePoint(text, &p)) << text;
  SGSize s;
  EXPECT_FALSE(sgParseSize("{4,inf}", &s));
  SGRect r;
  EXPECT_FALSE(sgParseRect("{{0,0},{nan,4}}", &r));
  // 1e300 fits a double, so the range must be checked against float.
  EXPECT_FALSE(sgParseRect("{{1e300,0},{4,4}}", &r));

  ASSERT_TRUE(sgParsePoint("{3.4e38,-3.4e38}", &p)) << "the float range itself is fine";
  EXPECT_FLOAT_EQ(p.x, 3.4e38f);
  // Exponents, a leading plus and a bare trailing point are all still accepted.
  ASSERT_TRUE(sgParseRect("{{1e2,-2},{+3,4.}}", &r));
  EXPECT_EQ(r.origin.x, 100);
  EXPECT_EQ(r.size.width, 3);
}

class HostileSheetTest : public HostileInputTest {
 protected:
  // The base fixture is set up first and torn down last, so the engine is there for as long as the
  // texture and the cache.
  void SetUp() override {
    HostileInputTest::SetUp();
    std::string pattern = ::testing::TempDir() + "stage2d-sheets-XXXXXX";
    // mkdtemp writes the folder's name over the X characters, so it needs a writable buffer; the
    // zero pushed below ends the string.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    ASSERT_NE(mkdtemp(buffer.data()), nullptr);
    m_dir = buffer.data();
    m_texture = new SGTexture2D();
  }
  void TearDown() override {
    // The cache goes first, while the texture its frames were loaded with still exists. The files
    // must be deleted before rmdir, which removes only empty folders.
    SGSpriteFrameCache::purgeSharedSpriteFrameCache();
    m_texture->release();
    for (const std::string& f : m_files) remove(f.c_str());
    rmdir(m_dir.c_str());
    HostileInputTest::TearDown();
  }
  // A sheet of the given "frames" entries and "metadata" contents.
  std::string writeSheet(const std::string& frames, const std::string& metadata = "") {
    // The pieces go in as they are, without escaping, so a test can place any bytes, NUL included,
    // inside the XML.
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                       "<key>frames</key><dict>" + frames + "</dict>";
    if (!metadata.empty()) text += "<key>metadata</key><dict>" + metadata + "</dict>";
    text += "</dict></plist>\n";
    return writeFile(text);
  }
  std::string writeFile(const std::string& text) {
    // The number of files so far makes each name new, so one test can write several sheets.
    std::string path = m_dir + "/sheet" + std::to_string(m_files.size()) + ".plist";
    FILE* f = fopen(path.c_str(), "wb");
    EXPECT_NE(f, nullptr);
    if (f) {
      // Writes by the string's length and not up to a terminator, which is what lets NUL bytes
      // reach the file.
      fwrite(text.data(), 1, text.size(), f);
      fclose(f);
    }
    m_files.push_back(path);
    return path;
  }
  // Frames go to the shared cache and stay there, so a test that loads several sheets must clear
  // it between them.
  bool load(const std::string& path) {
    return SGSpriteFrameCache::getInstance()->addSpriteFramesWithFile(path.c_str(), m_texture);
  }
  SGSpriteFrame* frame(const char* name) { return SGSpriteFrameCache::getInstance()->spriteFrameByName(name); }

  std::string m_dir;
  std::vector<std::string> m_files;
  SGTexture2D* m_texture = nullptr;
};

TEST_F(HostileSheetTest, StringsHoldingANulCountAsAbsent) {
  // Built by count, because a "\0" literal would turn into an empty string.
  const std::string nul(1, '\0');
  std::string path = writeSheet(
      "<key>a.png</key><dict><key>frame</key><string>{{0,0},{4,4}}</string>"
      "<key>aliases</key><array><string>b" + nul + "c.png</string><string>good.png</string></array></dict>"
      "<key>nul.png</key><dict><key>frame</key><string>{{0,0},{4" + nul + ",4}}</string></dict>"
      "<key>offset.png</key><dict><key>frame</key><string>{{0,0},{2,2}}</string>"
      "<key>offset</key><string>{1," + nul + "2}</string></dict>");
  ASSERT_TRUE(load(path));
  // The two are a.png and offset.png: an alias does not count as a frame.
  EXPECT_EQ(SGSpriteFrameCache::getInstance()->getSpriteFrameCount(), 2u);
  EXPECT_EQ(frame("good.png"), frame("a.png"));
  // "b" is what would be left of the alias if it were cut at its NUL; it must not be registered
  // under that name.
  EXPECT_EQ(frame("b"), nullptr);
  EXPECT_EQ(frame("nul.png"), nullptr) << "no rectangle: skipped";
  ASSERT_NE(frame("offset.png"), nullptr) << "no offset: the default one";
  // A text cut at the NUL still starts with 1, so 0 shows that the offset was ignored as a whole.
  EXPECT_EQ(frame("offset.png")->getOffset().x, 0);
}

// A binary list of one dictionary whose key is the UTF-16 text "a" + `second`.
std::string binaryListWithKey(char16_t second) {
  std::string b = "bplist00";
  b += "\xd1\x01\x02";                                          // 8: dictionary, key 1, value 2
  // The explicit length of 3 keeps the zero byte inside the literal. UTF-16 in a binary list has
  // its high byte first.
  b += std::string("\x62\x00\x61", 3) + char(second >> 8) + char(second & 0xff);   // 11: UTF-16 text
  b += "\x51x";                                                   // 16: "x"
  // The positions of the three objects, 8, 11 and 16; they must be changed if an object above
  // changes its length.
  b += "\x08\x0b\x10";                                           // 18: the offset table
  b += std::string(6, '\0') + "\x01\x01";                          // one-byte offsets and references
  // The object count, the root's index and the position of the offset table, each as eight bytes
  // with the high one first; they complete the 32 byte trailer.
  for (uint64_t v : {3u, 0u, 18u})
    for (int i = 7; i >= 0; --i) b += char(v >> (8 * i));
  return b;
}

TEST_F(HostileSheetTest, BinaryKeyHoldingANulIsRefused) {
  SGPlistDocument sound;
  // The same bytes with 'b' as the second letter load, so the refusal below is down to the NUL and
  // not to a badly built list.
  ASSERT_TRUE(sound.load(writeFile(binaryListWithKey(u'b'))));
  EXPECT_NE(plist_dict_get_item(sound.root(), "ab"), nullptr);
  SGPlistDocument nul;
  EXPECT_FALSE(nul.load(writeFile(binaryListWithKey(u'\0'))));
  EXPECT_TRUE(logged("holds text with a NUL character"));
}

TEST_F(HostileSheetTest, FramesWithNotFiniteGeometryAreSkipped) {
  std::string path = writeSheet(
      "<key>nan.png</key><dict><key>frame</key><string>{{nan,0},{4,4}}</string></dict>"
      "<key>infinite.png</key><dict><key>frame</key><string>{{0,0},{4,4}}</string>"
      "<key>offset</key><string>{-infinity,0}</string></dict>"
      "<key>huge.png</key><dict><key>frame</key><string>{{0,0},{4,4}}</string>"
      "<key>sourceSize</key><string>{1e39,4}</string></dict>"
      "<key>fine.png</key><dict><key>frame</key><string>{{0,0},{4,4}}</string></dict>");
  // The load as a whole succeeds: a bad frame costs only itself, not its sheet.
  ASSERT_TRUE(load(path));
  EXPECT_EQ(SGSpriteFrameCache::getInstance()->getSpriteFrameCount(), 1u);
  EXPECT_NE(frame("fine.png"), nullptr);
  // Only the source size of huge.png is out of range, so each geometry field has to be checked,
  // not just the rectangle.
  EXPECT_TRUE(logged("skipping the malformed frame huge.png"));
}

TEST_F(HostileSheetTest, OnlyFormatTwoItselfIsAccepted) {
  const std::string oneFrame = "<key>a.png</key><dict><key>frame</key><string>{{0,0},{1,1}}</string></dict>";
  struct Case { const char* format; bool loads; };
  // Some values would pass after a careless conversion: 2.5 cut to an integer is 2, and 4294967298
  // is 2^32 + 2, which is 2 in 32 bits. 1e400 is beyond even a double.
  const Case cases[] = {
      {"<integer>2</integer>", true},          {"<real>2.0</real>", true},
      {"<string>2</string>", true},            {"<real>2.5</real>", false},
      {"<real>8.5e18</real>", false},          {"<real>-1e300</real>", false},
      {"<integer>4294967298</integer>", false}, {"<string>1e400</string>", false},
  };
  for (const Case& c : cases) {
    std::string path = writeSheet(oneFrame, std::string("<key>format</key>") + c.format);
    EXPECT_EQ(load(path), c.loads) << c.format;
    // Clears a.png so that no case starts with a frame left by the one before.
    SGSpriteFrameCache::getInstance()->removeSpriteFrames();
  }
}

}  // namespace
}  // namespace stage2d
