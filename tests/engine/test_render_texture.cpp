// Textures on a real GL context: pixel formats, text, PVR files, parameters,
// the texture cache (keys, removal, dump, reload, asynchronous loading) and the
// encrypted texture container.
#include <gtest/gtest.h>

#include <zip.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "engine/platform/SGFileUtils.h"
#include "engine/renderer/SGPVR.h"
#include "engine/renderer/SGTexture2D.h"
#include "engine/renderer/SGTextureCrypto.h"
#include "engine/scene/SGNode.h"
#include "engine/scene/SGScheduler.h"
#include "test_render_support.h"

namespace stage2d {
namespace render_testing {
namespace {

// Draws a texture into a rectangle as part of the scene.
class TextureNode : public SGNode {
 public:
  // The node takes its own reference to the texture, given back in the destructor, so the texture
  // outlives its removal from the cache while the node is in the scene. The node itself comes back
  // autoreleased: the caller adds it to a parent and does not release it. A texture is required,
  // since draw() uses it unchecked.
  static TextureNode* create(SGTexture2D* texture, const SGRect& rect) {
    auto* node = new TextureNode();
    node->init();
    node->m_texture = texture;
    node->m_rect = rect;
    SG_SAFE_RETAIN(texture);
    return autoreleased(node);
  }
  ~TextureNode() override { SG_SAFE_RELEASE(m_texture); }
  void draw() override { m_texture->drawInRect(m_rect); }

 private:
  SGTexture2D* m_texture = nullptr;
  SGRect m_rect;
};

// A file that cannot be opened gives an empty vector, the same result as an empty file.
std::vector<uint8_t> readBytes(const std::string& path) {
  std::vector<uint8_t> out;
  FILE* f = fopen(path.c_str(), "rb");
  if (!f) return out;
  // c has to be an int: in a char, a 0xFF byte could not be told from EOF and might end the read
  // early.
  for (int c; (c = fgetc(f)) != EOF;) out.push_back(static_cast<uint8_t>(c));
  fclose(f);
  return out;
}

void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* f = fopen(path.c_str(), "wb");
  // ASSERT_NE returns from the enclosing function, which must therefore be void. Only this helper
  // is left; the calling test carries on with the failure recorded.
  ASSERT_NE(f, nullptr);
  fwrite(bytes.data(), 1, bytes.size(), f);
  fclose(f);
}

// Appends x with its lowest byte first, whatever the byte order of the machine: 0x03525650 becomes
// 50 56 52 03, the letters PVR followed by 3.
void put32(std::vector<uint8_t>* v, uint32_t x) {
  for (int i = 0; i < 4; ++i) v->push_back(static_cast<uint8_t>(x >> (8 * i)));
}

// A version 3 RGBA8888 PVR file of 2 x 2: red, green / blue, white.
std::vector<uint8_t> pvrQuadrants() {
  std::vector<uint8_t> f;
  put32(&f, 0x03525650);
  put32(&f, 0);
  // The 64-bit pixel format is spelt as four channel names followed by the bits of each channel,
  // so the order of these eight bytes matters.
  f.insert(f.end(), {'r', 'g', 'b', 'a', 8, 8, 8, 8});
  // Nine words complete the header: colour space, channel type, height, width, depth, surfaces,
  // faces, mip levels and metadata size. With the 16 bytes before them the header is 52 bytes
  // long, and the four pixels follow at once because the metadata is empty.
  for (uint32_t v : {0u, 0u, 2u, 2u, 1u, 1u, 1u, 1u, 0u}) put32(&f, v);
  f.insert(f.end(), {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255});
  return f;
}

// Fixture that turns a texture into checkable pixels: show() makes it the scene's only child and
// renders it, then expectQuadrants() samples the middle of each quarter of the 64 x 64 area. The
// samples refer to the last render, so show() has to come first.
class RenderTextureTest : public RenderTest {
 protected:
  SGImage* quadrants(int size = 4) {
    return makeImage(size, size, [size](int x, int y) { return quadrant(x, y, size, size); });
  }
  // Draws the texture over the left 64 x 64 of the window, sampled nearest.
  void show(SGTexture2D* texture, const char* name) {
    // Nearest sampling keeps the quadrant edges sharp. A 4 x 4 texture gets 16-pixel texels here,
    // so a sample at 16 lies between two texels of the same quadrant and reads its plain colour.
    texture->setAliasTexParameters();
    texture->retain();   // the node shown last may be its only holder
    scene->removeAllChildren();
    scene->addChild(TextureNode::create(texture, SGRect(0, 0, 64, 64)));
    // The new node holds its own reference by now, so the temporary one can go.
    texture->release();
    render(name);
  }
  void expectQuadrants(Pixel topLeft, Pixel topRight, Pixel bottomLeft, Pixel bottomRight, int tolerance = 3) {
    // Window y grows upwards while image rows run downwards, so the top of the picture is read at
    // y = 48 and the bottom at y = 16.
    expectPixel(16, 48, topLeft, tolerance);
    expectPixel(48, 48, topRight, tolerance);
    expectPixel(16, 16, bottomLeft, tolerance);
    expectPixel(48, 16, bottomRight, tolerance);
  }
};

// ------------------------------------------------------------------ formats

TEST_F(RenderTextureTest, EveryFormatUploadsConvertsAndReportsItsSize) {
  const Pixel red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255}, white{255, 255, 255, 255};
  // Grey 76 is the luminance of pure red, 0.299 x 255 = 76.2, which the formats without colour
  // channels store in its place.
  const Pixel black{0, 0, 0, 255}, grey{76, 76, 76, 255};
  struct Case {
    SGTexture2DPixelFormat format;
    const char* name;
    unsigned bits;
    Pixel topLeft, bottomRight;
  };
  const Case cases[] = {
      {kSGTexture2DPixelFormat_RGBA8888, "RGBA8888", 32, red, white},
      {kSGTexture2DPixelFormat_RGB888, "RGB888", 24, red, white},
      {kSGTexture2DPixelFormat_RGB565, "RGB565", 16, red, white},
      {kSGTexture2DPixelFormat_A8, "A8", 8, black, black},  // no colour: drawn black, fully covering
      {kSGTexture2DPixelFormat_I8, "I8", 8, grey, white},
      {kSGTexture2DPixelFormat_AI88, "AI88", 16, grey, white},
      {kSGTexture2DPixelFormat_RGBA4444, "RGBA4444", 16, red, white},
      {kSGTexture2DPixelFormat_RGB5A1, "RGB5A1", 16, red, white},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SGTexture2D* texture = SGTexture2D::create();
    ASSERT_TRUE(texture->initWithImage(quadrants(), c.format));
    EXPECT_STREQ(texture->stringForFormat(), c.name);
    EXPECT_EQ(texture->bitsPerPixelForFormat(), c.bits);
    // 16 texels at c.bits each: 64 bytes for RGBA8888, 48 for RGB888, 32 for the 16-bit formats
    // and 16 for the 8-bit ones.
    EXPECT_EQ(texture->byteSize(), 4u * 4 * c.bits / 8);
    EXPECT_EQ(texture->getPixelsWide(), 4u);
    EXPECT_FLOAT_EQ(texture->getMaxS(), 1.0f);
    show(texture, (std::string("format_") + c.name).c_str());
    expectPixel(16, 48, c.topLeft, 10);
    expectPixel(48, 16, c.bottomRight, 10);
    if (c.format == kSGTexture2DPixelFormat_RGBA8888) expectQuadrants(red, green, blue, white);
  }
  EXPECT_EQ(SGTexture2D::bitsPerPixelForFormat(kSGTexture2DPixelFormat_PVRTC4), 4u);
  // Values outside the enum must get a defined answer, 0 bits or "unknown".
  EXPECT_EQ(SGTexture2D::bitsPerPixelForFormat(static_cast<SGTexture2DPixelFormat>(42)), 0u);
  EXPECT_STREQ(SGTexture2D::stringForFormat(static_cast<SGTexture2DPixelFormat>(-3)), "unknown");
}

TEST_F(RenderTextureTest, DefaultFormatDecidesForImagesWithAndWithoutAlpha) {
  SGImage* opaque = SGImage::create();
  // Three bytes a pixel and no alpha channel; this image exercises the opaque column of the table
  // below.
  std::vector<uint8_t> rgb(4 * 4 * 3, 200);
  ASSERT_TRUE(opaque->initWithPixels(rgb, 4, 4, false, false));
  struct Case { SGTexture2DPixelFormat defaultFormat, withAlpha, opaque; };
  // The default is taken as it is for images with alpha. Opaque ones swap it for a format without
  // an alpha channel, RGB888 for RGBA8888 and RGB565 for RGBA4444, while A8 stays A8.
  const Case cases[] = {
      {kSGTexture2DPixelFormat_RGBA8888, kSGTexture2DPixelFormat_RGBA8888, kSGTexture2DPixelFormat_RGB888},
      {kSGTexture2DPixelFormat_RGBA4444, kSGTexture2DPixelFormat_RGBA4444, kSGTexture2DPixelFormat_RGB565},
      {kSGTexture2DPixelFormat_A8, kSGTexture2DPixelFormat_A8, kSGTexture2DPixelFormat_A8},
  };
  for (const Case& c : cases) {
    SGTexture2D::setDefaultAlphaPixelFormat(c.defaultFormat);
    SGTexture2D* a = SGTexture2D::create();
    SGTexture2D* b = SGTexture2D::create();
    ASSERT_TRUE(a->initWithImage(quadrants()));
    ASSERT_TRUE(b->initWithImage(opaque));
    EXPECT_EQ(a->getPixelFormat(), c.withAlpha);
    EXPECT_EQ(b->getPixelFormat(), c.opaque);
    // With alpha at full everywhere, multiplying by it changes nothing, so opaque pixels count as
    // premultiplied.
    EXPECT_TRUE(b->hasPremultipliedAlpha());
  }
  SGTexture2D::setDefaultAlphaPixelFormat(kSGTexture2DPixelFormat_PVRTC2);  // refused
  SGTexture2D::setDefaultAlphaPixelFormat(static_cast<SGTexture2DPixelFormat>(-1));
  // A8 is left over from the last case of the loop, which shows that both refused calls changed
  // nothing.
  EXPECT_EQ(SGTexture2D::defaultAlphaPixelFormat(), kSGTexture2DPixelFormat_A8);
  // The default is static and outlives this test; without this line later tests would create A8
  // textures from images.
  SGTexture2D::setDefaultAlphaPixelFormat(kSGTexture2DPixelFormat_RGBA8888);
}

TEST_F(RenderTextureTest, BadSourcesLeaveAnEmptyTexture) {
  // One object goes through every failing initialiser, so the checks at the end also show that
  // none of them left a GL texture behind.
  SGTexture2D* texture = SGTexture2D::create();
  std::vector<uint8_t> px(16, 0);
  EXPECT_FALSE(texture->initWithData(px.data(), kSGTexture2DPixelFormat_PVRTC4, 4, 4, SGSize(4, 4)));
  EXPECT_FALSE(texture->initWithData(px.data(), kSGTexture2DPixelFormat_RGBA8888, 0, 4, SGSize(0, 4)));
  // 1 << 20 asks for 1,048,576 texels across, far beyond usual GL texture limits, while the
  // content size stays an ordinary 4 x 4.
  EXPECT_FALSE(texture->initWithData(nullptr, kSGTexture2DPixelFormat_RGBA8888, 1 << 20, 4, SGSize(4, 4)));
  EXPECT_FALSE(texture->initWithImage(nullptr));
  // An image that was created but never initialised has no pixels to upload.
  EXPECT_FALSE(texture->initWithImage(SGImage::create()));
  EXPECT_FALSE(texture->initWithString("", nullptr, 12));
  EXPECT_FALSE(texture->initWithPVRFile(""));
  EXPECT_FALSE(texture->initWithPVRFile((renderTempDir() + "none.pvr").c_str()));
  EXPECT_EQ(texture->getName(), 0u);
  EXPECT_FALSE(texture->hasMipmaps());
  texture->drawAtPoint(SGPointZero);   // an empty texture draws nothing and does not crash
  texture->generateMipmap();
}

TEST_F(RenderTextureTest, RawDataWithContentSmallerThanTheTexture) {
  std::vector<uint8_t> px(8 * 4 * 4, 255);
  SGTexture2D* texture = SGTexture2D::create();
  // The texture is 8 x 4 but only 6 x 3 of it is content, so the largest coordinates are 6 / 8 =
  // 0.75 and 3 / 4 = 0.75.
  ASSERT_TRUE(texture->initWithData(px.data(), kSGTexture2DPixelFormat_RGBA8888, 8, 4, SGSize(6, 3)));
  EXPECT_FLOAT_EQ(texture->getMaxS(), 0.75f);
  EXPECT_FLOAT_EQ(texture->getMaxT(), 0.75f);
  EXPECT_EQ(texture->getContentSize(), SGSize(6, 3));
  // Raw bytes carry no sign of premultiplied alpha, so the flag must stay off even though these
  // pixels are all opaque.
  EXPECT_FALSE(texture->hasPremultipliedAlpha());
}

// ------------------------------------------------------------------ sampling

TEST_F(RenderTextureTest, MipmapsAndWrapsFollowTheSizeRules) {
  SGTexture2D* pot = SGTexture2D::create();
  ASSERT_TRUE(pot->initWithImage(quadrants(8)));
  // The levels have to exist before the mipmap filter below is set: GL treats a texture as
  // incomplete when its filter needs levels it lacks.
  pot->generateMipmap();
  EXPECT_TRUE(pot->hasMipmaps());
  pot->setTexParameters(sgTexParams{GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR, GL_REPEAT, GL_REPEAT});
  GLint wrap = 0;
  // This queries whichever texture is bound, so it relies on setTexParameters() leaving its own
  // texture bound.
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
  EXPECT_EQ(wrap, GL_REPEAT);

  SGTexture2D* npot = SGTexture2D::create();
  // A width of 6 is not a power of two, so generateMipmap() must decline and log instead of
  // marking the texture as mipmapped.
  ASSERT_TRUE(npot->initWithImage(makeImage(6, 4, [](int, int) { return Pixel{1, 2, 3, 255}; })));
  npot->generateMipmap();
  EXPECT_FALSE(npot->hasMipmaps());
  EXPECT_TRUE(logged("mipmaps need power-of-two sizes"));
  // Repeat is asked for in S only; the request is logged and clamping is set in its place, as the
  // query below confirms.
  npot->setTexParameters(sgTexParams{GL_LINEAR, GL_LINEAR, GL_REPEAT, GL_CLAMP_TO_EDGE});
  EXPECT_TRUE(logged("needs clamped wraps"));
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
  EXPECT_EQ(wrap, GL_CLAMP_TO_EDGE);
}

// ------------------------------------------------------------------ text and PVR

TEST_F(RenderTextureTest, TextShowsWhereItIsAligned) {
  SGTexture2D* texture = SGTexture2D::create();
  // The 64 x 64 box matches the area show() draws into, so one texel covers one pixel and the
  // sample positions are also positions in the text box.
  ASSERT_TRUE(texture->initWithString("I", nullptr, 48, SGSize(64, 64), kSGTextAlignmentCenter,
                                      kSGVerticalTextAlignmentCenter));
  EXPECT_EQ(texture->getPixelsWide(), 64u);
  EXPECT_TRUE(texture->hasPremultipliedAlpha());
  show(texture, "text_centered");
  // The wide tolerance leaves room for a softened stem edge, since glyph shapes depend on the
  // font.
  expectPixel(32, 32, {255, 255, 255, 255}, 60);   // the stem of the I
  expectPixel(4, 32, {0, 0, 0, 255});
  expectPixel(60, 32, {0, 0, 0, 255});

  // The same texture object is initialised again; the stem has to leave the centre, which fails if
  // the old pixels or alignment remain.
  ASSERT_TRUE(texture->initWithString("I", nullptr, 48, SGSize(64, 64), kSGTextAlignmentLeft,
                                      kSGVerticalTextAlignmentCenter));
  show(texture, "text_left");
  expectPixel(32, 32, {0, 0, 0, 255});
}

TEST_F(RenderTextureTest, PVRFilesUploadTheirLevels) {
  std::string path = renderTempDir() + "render_quadrants.pvr";
  writeBytes(path, pvrQuadrants());
  SGTexture2D* texture = SGTexture2D::create();
  ASSERT_TRUE(texture->initWithPVRFile(path.c_str()));
  EXPECT_EQ(texture->getPixelFormat(), kSGTexture2DPixelFormat_RGBA8888);
  // The file declares a single level, the full image itself, which does not count as having
  // mipmaps.
  EXPECT_FALSE(texture->hasMipmaps());
  show(texture, "pvr_quadrants");
  expectQuadrants({255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255});

  SGPVRData data;
  data.format = kSGPVR_RGB565;
  data.width = data.height = 4;
  // Levels of 4 x 4, 2 x 2 and 1 x 1 hold 16 + 4 + 1 = 21 texels, at 2 bytes each 42 bytes.
  data.pixels.assign((16 + 4 + 1) * 2, 0xff);
  // Each entry gives offset, byte size, width and height. The levels lie end to end, 0 + 32 = 32
  // and 32 + 8 = 40, and the last ends at 42, the size of the buffer.
  data.mipmaps = {{0, 32, 4, 4}, {32, 8, 2, 2}, {40, 2, 1, 1}};
  ASSERT_TRUE(texture->initWithPVRData(data));
  EXPECT_TRUE(texture->hasMipmaps());
  EXPECT_EQ(texture->getPixelFormat(), kSGTexture2DPixelFormat_RGB565);
}

// ------------------------------------------------------------------ the encrypted container

TEST_F(RenderTextureTest, ContainersLoadWithTheRightKeyAndFailCleanlyWithAWrongOne) {
  const uint32_t key[4] = {0x7a3c51e2, 0x9b04d6f8, 0x15e8a37c, 0xc2d9604b};
  std::string png = writeImage("sealed_source.png", 4, 4, [](int x, int y) { return quadrant(x, y, 4, 4); });
  std::vector<uint8_t> sealed;
  auto bytes = readBytes(png);
  // The payload kind is sealed in with the bytes; PNG data and PVR data go in under different
  // kinds.
  ASSERT_TRUE(SGTextureCrypto::seal(bytes.data(), bytes.size(), SGTextureCrypto::kPayloadImage, key, &sealed));
  std::string imagePath = renderTempDir() + "render_sealed_image.sgtc";
  writeBytes(imagePath, sealed);
  auto pvr = pvrQuadrants();
  ASSERT_TRUE(SGTextureCrypto::seal(pvr.data(), pvr.size(), SGTextureCrypto::kPayloadPVR, key, &sealed));
  std::string pvrPath = renderTempDir() + "render_sealed_pvr.sgtc";
  writeBytes(pvrPath, sealed);

  SGTextureCache* cache = SGTextureCache::getInstance();
  // The key is static state, so it must be set before the load it applies to. A single word that
  // is off by one has to make the load fail.
  SGTextureCrypto::setKey(key[0], key[1], key[2] + 1, key[3]);
  EXPECT_EQ(cache->addImage(imagePath.c_str()), nullptr);
  EXPECT_TRUE(logged("wrong texture key"));
  // A failed load must leave no entry under the path, or the second attempt below would find it
  // instead of decrypting with the right key.
  EXPECT_EQ(cache->getTextureCount(), 0u);

  SGTextureCrypto::setKey(key[0], key[1], key[2], key[3]);
  for (const std::string& path : {imagePath, pvrPath}) {
    SCOPED_TRACE(path);
    SGTexture2D* texture = cache->addImage(path.c_str());
    ASSERT_NE(texture, nullptr);
    show(texture, "sealed");
    expectQuadrants({255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255});
  }
  // Loading straight into a texture, without the cache, must open the container too.
  SGTexture2D* viaPVR = SGTexture2D::create();
  EXPECT_TRUE(viaPVR->initWithPVRFile(pvrPath.c_str()));
  SGTextureCrypto::setKey(0, 0, 0, 0);
}

// ------------------------------------------------------------------ the cache

TEST_F(RenderTextureTest, CacheKeepsOneTexturePerFileAndKey) {
  std::string a = writeImage("cache_a.png", 4, 4, [](int, int) { return Pixel{255, 0, 0, 255}; });
  std::string b = writeImage("cache_b.png", 8, 2, [](int, int) { return Pixel{0, 0, 255, 255}; });
  SGTextureCache* cache = SGTextureCache::getInstance();
  SGTexture2D* ta = cache->addImage(a.c_str());
  ASSERT_NE(ta, nullptr);
  // Pointer equality shows that the second request was answered from the cache and not by another
  // upload.
  EXPECT_EQ(cache->addImage(a.c_str()), ta);
  EXPECT_EQ(cache->textureForKey(a.c_str()), ta);
  EXPECT_EQ(cache->addImage((renderTempDir() + "no_such.png").c_str()), nullptr);
  EXPECT_EQ(cache->addImage(""), nullptr);
  SGTexture2D* tb = cache->addImage(b.c_str());
  ASSERT_NE(tb, nullptr);

  SGImage* image = makeImage(2, 2, [](int, int) { return Pixel{0, 255, 0, 255}; });
  SGTexture2D* tk = cache->addUIImage(image, "generated");
  ASSERT_NE(tk, nullptr);
  EXPECT_EQ(cache->textureForKey("generated"), tk);
  EXPECT_EQ(cache->addUIImage(quadrants(), "generated"), tk);   // the key is taken
  EXPECT_NE(cache->addUIImage(image, nullptr), nullptr);      // no key: made, not cached
  // The three are a, b and "generated". Neither the failed loads nor the texture made without a
  // key adds an entry.
  EXPECT_EQ(cache->getTextureCount(), 3u);

  // Only the cache holds b and the keyed texture; the test holds a.
  ta->retain();
  cache->removeUnusedTextures();
  EXPECT_EQ(cache->getTextureCount(), 1u);
  EXPECT_EQ(cache->textureForKey(a.c_str()), ta);
  EXPECT_TRUE(logged("removing unused texture: " + b));
  // The test's own reference keeps ta usable after the cache lets go, and the count of 1 below
  // shows that the cache gave back exactly its share.
  cache->removeTexture(ta);
  EXPECT_EQ(cache->textureForKey(a.c_str()), nullptr);
  EXPECT_EQ(ta->retainCount(), 1u);
  ta->release();

  // The key is free again after the removal above, so this loads the file afresh for the removal
  // by key.
  cache->addImage(a.c_str());
  cache->removeTextureForKey(a.c_str());
  // An unknown key and a null texture must both be harmless to remove.
  cache->removeTextureForKey("nothing");
  cache->removeTexture(nullptr);
  EXPECT_EQ(cache->getTextureCount(), 0u);
}

TEST_F(RenderTextureTest, DumpListsEveryTextureAndTheTotal) {
  std::string a = writeImage("dump_a.png", 64, 32, [](int, int) { return Pixel{255, 0, 0, 255}; });
  SGTextureCache* cache = SGTextureCache::getInstance();
  SGTexture2D* ta = cache->addImage(a.c_str());
  ASSERT_NE(ta, nullptr);
  SGImage* opaque = SGImage::create();
  ASSERT_TRUE(opaque->initWithPixels(std::vector<uint8_t>(32 * 32 * 3, 9), 32, 32, false, false));
  SGTexture2D* tk = cache->addUIImage(opaque, "opaque");
  // Messages logged while the textures were made are dropped, so the indexes below count dump
  // lines only.
  m_log.clear();
  std::string text = cache->dumpCachedTextureInfo();
  // The sizes follow from the dimensions: 64 x 32 x 4 bytes = 8192, or 8 KB, and 32 x 32 x 3 =
  // 3072, or 3 KB. Together that is 11 KB, and 11 / 1024 rounds to 0.01 MB.
  char first[512], second[128];
  snprintf(first, sizeof first, "SGTextureCache: %s: retain count 1, GL name %u, 64 x 32, 32 bits a pixel, 8 KB",
           a.c_str(), ta->getName());
  snprintf(second, sizeof second, "SGTextureCache: opaque: retain count 1, GL name %u, 32 x 32, 24 bits a pixel, 3 KB",
           tk->getName());
  ASSERT_EQ(m_log.size(), 3u);
  EXPECT_EQ(m_log[0], first);
  EXPECT_EQ(m_log[1], second);
  EXPECT_EQ(m_log[2], "SGTextureCache: 2 textures, 11 KB in all (0.01 MB)");
  // The returned text holds the same lines as the log, each ended by a newline, the last one
  // included.
  EXPECT_EQ(text, m_log[0] + "\n" + m_log[1] + "\n" + m_log[2] + "\n");
}

TEST_F(RenderTextureTest, ReloadRemakesEveryTextureFromItsSource) {
  std::string a = writeImage("reload.png", 4, 4, [](int x, int y) { return quadrant(x, y, 4, 4); });
  SGTextureCache* cache = SGTextureCache::getInstance();
  SGTexture2D* fromFile = cache->addImage(a.c_str());
  // This texture has no file behind it, so the reload can only remake it from pixel data kept in
  // memory.
  SGTexture2D* fromImage = cache->addUIImage(quadrants(), "kept");
  ASSERT_TRUE(fromFile && fromImage);
  cache->reloadAllTextures();
  // The pointers taken before the reload are used again on purpose: the texture objects must stay
  // the same while their GL contents are remade, or nodes holding them would break.
  for (SGTexture2D* t : {fromFile, fromImage}) {
    EXPECT_NE(t->getName(), 0u);
    EXPECT_TRUE(glIsTexture(t->getName()));
    show(t, "reloaded");
    expectQuadrants({255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255});
  }
}

TEST_F(RenderTextureTest, ImagesLoadFromInsideTheAssetsPackage) {
  std::string png = writeImage("packaged.png", 4, 4, [](int x, int y) { return quadrant(x, y, 4, 4); });
  std::vector<uint8_t> bytes = readBytes(png);
  std::string package = renderTempDir() + "render_package.apk";
  std::remove(package.c_str());
  int error = 0;
  zip_t* zip = zip_open(package.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  ASSERT_NE(zip, nullptr);
  // The final 0 tells libzip not to free the buffer. It is not copied either, so bytes must stay
  // alive and unchanged until zip_close(), which does the actual writing.
  zip_source_t* source = zip_source_buffer(zip, bytes.data(), bytes.size(), 0);
  ASSERT_GE(zip_file_add(zip, "assets/images/hero.png", source, ZIP_FL_OVERWRITE), 0);
  ASSERT_EQ(zip_close(zip), 0);

  ASSERT_TRUE(SGFileUtils::getInstance()->setAssetsRoot(package));
  // The path leaves out the assets/ folder of the archive entry; it is resolved against the
  // package set as root.
  SGTexture2D* texture = SGTextureCache::getInstance()->addImage("images/hero.png");
  SGTexture2D* again = SGTextureCache::getInstance()->textureForKey("images/hero.png");
  // The file utilities are a singleton, reset before any assertion can leave the test, so later
  // tests do not look for files in this package. The texture is already uploaded and stays in the
  // cache.
  SGFileUtils::destroyInstance();
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(again, texture);
  show(texture, "packaged");
  expectQuadrants({255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255});
}

// ------------------------------------------------------------------ asynchronous loading

class AsyncTarget : public SGObject {
 public:
  // Notes the texture and the calling thread for later checks. No reference is taken, so a stored
  // pointer is good only while something else, here the cache, holds the texture.
  void loaded(SGObject* texture) {
    calls.push_back(static_cast<SGTexture2D*>(texture));
    threads.push_back(std::this_thread::get_id());
  }
  std::vector<SGTexture2D*> calls;
  std::vector<std::thread::id> threads;
};

TEST_F(RenderTextureTest, AsyncLoadsDeliverOnTheEngineThreadAfterFrames) {
  std::string a = writeImage("async_a.png", 16, 16, [](int x, int y) { return quadrant(x, y, 16, 16); });
  std::string b = writeImage("async_b.png", 8, 8, [](int, int) { return Pixel{0, 0, 255, 255}; });
  SGTextureCache* cache = SGTextureCache::getInstance();
  // Starts with a retain count of 1 that belongs to the test; the counts below are this one plus
  // one for each pending request.
  AsyncTarget* target = new AsyncTarget();
  cache->addImageAsync(a.c_str(), target, callfuncO_selector(AsyncTarget::loaded));
  cache->addImageAsync((renderTempDir() + "async_missing.png").c_str(), target,
                       callfuncO_selector(AsyncTarget::loaded));
  cache->addImageAsync(b.c_str(), target, callfuncO_selector(AsyncTarget::loaded));
  EXPECT_TRUE(target->calls.empty());
  EXPECT_EQ(target->retainCount(), 4u);   // held by each pending request
  EXPECT_EQ(cache->getPendingAsyncCount(), 3u);

  // Deliveries happen during frames, so the loop has to keep running them. The limit of 500
  // rounds, at least a second of sleeping, turns a stuck load into a failed assertion instead of a
  // hang.
  for (int i = 0; i < 500 && cache->getPendingAsyncCount() > 0; ++i) {
    frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_EQ(cache->getPendingAsyncCount(), 0u);
  ASSERT_EQ(target->calls.size(), 2u);      // the missing file calls nothing
  // Results arrive in the order of the requests, and the failed one between them does not hold up
  // the second.
  EXPECT_EQ(target->calls[0], cache->textureForKey(a.c_str()));
  EXPECT_EQ(target->calls[1], cache->textureForKey(b.c_str()));
  EXPECT_EQ(target->threads[0], std::this_thread::get_id());
  EXPECT_TRUE(logged("asynchronous load of"));
  // All three requests have returned their reference, the failed one included.
  EXPECT_EQ(target->retainCount(), 1u);

  // A file already cached is still delivered on a later frame, not at once.
  cache->addImageAsync(a.c_str(), target, callfuncO_selector(AsyncTarget::loaded));
  EXPECT_EQ(target->calls.size(), 2u);
  frame();
  ASSERT_EQ(target->calls.size(), 3u);
  EXPECT_EQ(target->calls[2], cache->textureForKey(a.c_str()));

  show(target->calls[0], "async_loaded");
  expectQuadrants({255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255});
  target->release();
}

TEST_F(RenderTextureTest, PurgingWithLoadsPendingReleasesTheTargets) {
  std::string a = writeImage("async_purge.png", 256, 256, [](int x, int y) { return quadrant(x, y, 256, 256); });
  AsyncTarget* target = new AsyncTarget();
  // Eight requests for one file raise the target's count to 9, giving the purge a queue to clear.
  for (int i = 0; i < 8; ++i)
    SGTextureCache::getInstance()->addImageAsync(a.c_str(), target, callfuncO_selector(AsyncTarget::loaded));
  SGTextureCache::purgeSharedTextureCache();
  // Checked before any frame runs: the purge itself must have dropped every pending reference.
  EXPECT_EQ(target->retainCount(), 1u);
  // A frame after the purge would bring out any delivery still scheduled, which must not reach the
  // target.
  frame();
  EXPECT_TRUE(target->calls.empty());
  target->release();
}

}  // namespace
}  // namespace render_testing
}  // namespace stage2d
