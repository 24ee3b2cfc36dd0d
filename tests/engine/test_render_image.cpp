// Images: decoding and saving every supported format, the PVR reader, the
// encrypted texture container and text rasterising. No GL needed here.
#include <gtest/gtest.h>

#include <png.h>
#include <tiffio.h>
#include <webp/encode.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/platform/SGFileUtils.h"
#include "engine/renderer/SGFont.h"
#include "engine/renderer/SGImage.h"
#include "engine/renderer/SGPVR.h"
#include "engine/renderer/SGText.h"
#include "engine/renderer/SGTextureCrypto.h"

using namespace stage2d;

namespace {

// Feeds small hand-made inputs to the engine's image, PVR, container and text code and compares
// chosen pixels, sizes and flags with values worked out beforehand. Most image inputs come from
// libpng, libwebp and libtiff, so the decoders are judged against other encoders; the save test
// reads back what the engine wrote. LogCapture gathers log text where a refusal must also be
// reported. The container key and the assets root are process-wide, so the tests that set them
// replace or destroy them at the end.
std::string tempPath(const std::string& name) { return ::testing::TempDir() + "render_image_" + name; }

// A 4 x 2 RGBA picture: red, green, blue, white on top; half-transparent grey
// and three opaque colours below.
std::vector<uint8_t> samplePixels() {
  // Pixel (0, 1) is the one with alpha below 255, so it alone tells premultiplied data from
  // straight: its red is 200 straight and 200 * 128 / 255, about 100, premultiplied.
  return {255, 0, 0, 255,   0, 255, 0, 255,   0, 0, 255, 255,   255, 255, 255, 255,
          200, 100, 50, 128, 10, 20, 30, 255, 90, 90, 90, 255,   0, 0, 0, 255};
}

// Uses libpng's simplified writer twice, first to learn the size and then to fill a buffer of that
// size. The caller must pass exactly w * h * 4 bytes; nothing here checks it.
std::vector<uint8_t> encodePNG(const std::vector<uint8_t>& rgba, int w, int h, bool alpha) {
  png_image image;
  // libpng needs the control structure zeroed, its opaque pointer above all, before the version
  // and the picture's fields are set.
  memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = w;
  image.height = h;
  image.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> pixels = rgba;
  if (!alpha) {
    image.format = PNG_FORMAT_RGB;
    pixels.clear();
    // Copies three bytes of each four and leaves out the alpha, so the 32 sample bytes become 24.
    // The end pointer is the alpha byte itself, which is not copied.
    for (size_t i = 0; i < rgba.size(); i += 4) pixels.insert(pixels.end(), &rgba[i], &rgba[i + 3]);
  }
  png_alloc_size_t size = 0;
  // With a null buffer the call only works out the size needed. The row stride of 0 means tightly
  // packed rows.
  png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
  std::vector<uint8_t> out(size);
  EXPECT_TRUE(png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr));
  // The second call stores the number of bytes really written in size, so the buffer is cut to
  // that.
  out.resize(size);
  return out;
}

// Collects log lines while alive.
struct LogCapture {
  // Holds the message text alone; the level and the other string handed to the sink are dropped.
  std::vector<std::string> lines;
  int id;
  // The sink keeps a pointer to this object, so a LogCapture must stay where it was built; a copy
  // would not receive lines and would remove the same sink a second time.
  LogCapture() { id = log::addSink([this](LogLevel, const std::string&, const std::string& t) { lines.push_back(t); }); }
  // Runs before the members are destroyed, so the sink is gone before the vector it writes to.
  ~LogCapture() { log::removeSink(id); }
  // Matches a part of any one line, so tests need not fix the whole wording of a message.
  bool contains(const std::string& part) const {
    for (auto& l : lines)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }
};

// Rows are packed without padding and the pixel size follows the picture's format: (1, 1) in a 4
// wide RGB picture is at byte (4 + 1) * 3 = 15. Coordinates are not checked against the size.
const uint8_t* pixelAt(const SGImage& img, int x, int y) {
  return img.getData() + (static_cast<size_t>(y) * img.getWidth() + x) * img.getBytesPerPixel();
}

}  // namespace

// ------------------------------------------------------------------ decoding

TEST(RenderImage, PNGWithAlphaIsPremultiplied) {
  auto png = encodePNG(samplePixels(), 4, 2, true);
  SGImage img;
  ASSERT_TRUE(img.initWithImageData(png.data(), png.size(), SGImage::kFmtPng));
  EXPECT_EQ(img.getWidth(), 4u);
  EXPECT_EQ(img.getHeight(), 2u);
  EXPECT_TRUE(img.hasAlpha());
  EXPECT_TRUE(img.isPremultipliedAlpha());
  // 32 bytes, which also shows that rows carry no padding; pixelAt relies on that.
  EXPECT_EQ(img.getDataLen(), 4u * 2 * 4);
  const uint8_t* red = pixelAt(img, 0, 0);
  EXPECT_EQ(red[0], 255);
  EXPECT_EQ(red[1], 0);
  const uint8_t* half = pixelAt(img, 0, 1);  // 200,100,50 at alpha 128
  EXPECT_EQ(half[3], 128);
  // The exact value is 100.4, and the tolerance of 1 leaves the decoder free to round either way.
  EXPECT_NEAR(half[0], 100, 1);
  EXPECT_NEAR(half[1], 50, 1);
}

TEST(RenderImage, FormatIsSniffedWhateverTheHint) {
  auto png = encodePNG(samplePixels(), 4, 2, false);
  SGImage img;
  // The bytes are a PNG while the hint says JPEG; the load must go by the content.
  ASSERT_TRUE(img.initWithImageData(png.data(), png.size(), SGImage::kFmtJpg));
  EXPECT_FALSE(img.hasAlpha());
  // 24 bytes: a picture without alpha stays at three bytes a pixel and is not widened to four.
  EXPECT_EQ(img.getDataLen(), 4u * 2 * 3);
  EXPECT_EQ(pixelAt(img, 1, 0)[1], 255);
}

TEST(RenderImage, RawDataNeedsSizeAndEnoughBytes) {
  auto raw = samplePixels();
  SGImage img;
  // Raw data has no header, so width, height and bits a component come from the caller; 4 x 2
  // pixels of four bytes need all 32 bytes given.
  EXPECT_TRUE(img.initWithImageData(raw.data(), raw.size(), SGImage::kFmtRawData, 4, 2, 8));
  EXPECT_FALSE(img.isPremultipliedAlpha());
  // Still 200 and not 100: raw pixels are taken as they are, without multiplying by alpha.
  EXPECT_EQ(pixelAt(img, 0, 1)[0], 200);
  // This and the next two calls each change one argument of the good call: one byte too few, a
  // width of zero, then 16 bits a component.
  EXPECT_FALSE(img.initWithImageData(raw.data(), raw.size() - 1, SGImage::kFmtRawData, 4, 2, 8));
  EXPECT_FALSE(img.initWithImageData(raw.data(), raw.size(), SGImage::kFmtRawData, 0, 2, 8));
  EXPECT_FALSE(img.initWithImageData(raw.data(), raw.size(), SGImage::kFmtRawData, 4, 2, 16));
  // The first call had filled this picture, so a refused load must also drop what was there
  // before.
  EXPECT_TRUE(img.isEmpty());
}

TEST(RenderImage, BadInputIsRefusedCleanly) {
  LogCapture log;
  SGImage img;
  EXPECT_FALSE(img.initWithImageFile(""));
  EXPECT_FALSE(img.initWithImageFile(tempPath("missing.png").c_str()));
  const uint8_t junk[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  // Nine bytes that match no known signature, passed without a format hint.
  EXPECT_FALSE(img.initWithImageData(junk, sizeof junk));
  EXPECT_FALSE(img.initWithImageData(nullptr, 10));
  auto png = encodePNG(samplePixels(), 4, 2, true);
  // Eight bytes are just the PNG signature, 30 end inside the header chunk (which ends at 33), and
  // half the file lacks its closing chunk.
  for (size_t cut : {size_t(8), size_t(30), png.size() / 2}) {
    EXPECT_FALSE(img.initWithImageData(png.data(), cut)) << cut;
  }
  // A header that claims 10000 x 10000 pixels must not make the decoder allocate them.
  std::vector<uint8_t> huge = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                               0, 0, 0x27, 0x10, 0, 0, 0x27, 0x10, 8, 6, 0, 0, 0};
  // A PNG chunk's CRC covers its type and data but not its length: 4 + 13 = 17 bytes, starting
  // after the 8 byte signature and the 4 byte length.
  uint32_t crc = static_cast<uint32_t>(crc32(0, huge.data() + 12, 17));
  // PNG stores numbers with the high byte first, so the shift runs from 24 down to 0.
  for (int i = 3; i >= 0; --i) huge.push_back(static_cast<uint8_t>(crc >> (8 * i)));
  const uint8_t idat[] = {0, 0, 0, 0, 'I', 'D', 'A', 'T', 0x35, 0xaf, 0x06, 0x1e};  // empty, with its CRC
  huge.insert(huge.end(), idat, idat + sizeof idat);
  // At four bytes a pixel the stated size would take 400,000,000 bytes, for a file of a few dozen.
  EXPECT_FALSE(img.initWithImageData(huge.data(), huge.size()));
  // Shows that the refusal came from the size check and not from a bad CRC or missing data, which
  // would also return false.
  EXPECT_TRUE(log.contains("too large"));
  std::vector<uint8_t> jpegHead = {0xff, 0xd8, 0xff, 0xe0, 0, 16, 'J', 'F', 'I', 'F', 0};
  // The start looks like a JPEG, so it gets past the format check and must fail in decoding, as
  // its first segment is cut short.
  EXPECT_FALSE(img.initWithImageData(jpegHead.data(), jpegHead.size()));
  EXPECT_TRUE(img.isEmpty());
  EXPECT_FALSE(log.lines.empty());
}

TEST(RenderImage, WEBPLosslessAndLossy) {
  auto rgba = samplePixels();
  uint8_t* out = nullptr;
  // The stride of 16 is 4 pixels of 4 bytes. The library allocates the output, which has to go
  // back through WebPFree.
  size_t n = WebPEncodeLosslessRGBA(rgba.data(), 4, 2, 16, &out);
  ASSERT_GT(n, 0u);
  SGImage img;
  ASSERT_TRUE(img.initWithImageData(out, n, SGImage::kFmtWebp));
  // Freed before the pixels are examined, so the picture must hold its own decoded copy and not
  // point into the file data.
  WebPFree(out);
  EXPECT_TRUE(img.hasAlpha());
  EXPECT_EQ(pixelAt(img, 2, 0)[2], 255);
  EXPECT_EQ(pixelAt(img, 0, 1)[3], 128);

  std::vector<uint8_t> rgb(16 * 16 * 3, 0);
  for (size_t i = 0; i < rgb.size(); i += 3) rgb[i] = 255;  // all red
  // Lossy encoding at quality 90, with a stride of 16 * 3 = 48 bytes. One flat colour keeps the
  // loss small enough for a tolerance of 8.
  n = WebPEncodeRGB(rgb.data(), 16, 16, 48, 90, &out);
  ASSERT_TRUE(img.initWithImageData(out, n));
  WebPFree(out);
  // The same object held a picture with alpha a moment ago, so the flag must be set anew by each
  // load.
  EXPECT_FALSE(img.hasAlpha());
  EXPECT_NEAR(pixelAt(img, 8, 8)[0], 255, 8);
  EXPECT_NEAR(pixelAt(img, 8, 8)[1], 0, 8);
}

TEST(RenderImage, TIFFWithAndWithoutAlpha) {
  auto rgba = samplePixels();
  for (bool alpha : {true, false}) {
    std::string path = tempPath(alpha ? "rgba.tif" : "rgb.tif");
    TIFF* tif = TIFFOpen(path.c_str(), "w");
    ASSERT_NE(tif, nullptr);
    uint16_t spp = alpha ? 4 : 3;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, 4);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, 2);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, spp);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    if (alpha) {
      // Unassociated alpha means the file's colours are straight, so the reader has to premultiply
      // them; that is why red 200 is expected as 100 below.
      uint16_t kind = EXTRASAMPLE_UNASSALPHA;
      TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, &kind);
    }
    for (int row = 0; row < 2; ++row) {
      std::vector<uint8_t> line;
      // Takes the first spp bytes of each RGBA pixel, so the alpha is skipped when spp is 3. For
      // row 1, x 1 the copy starts at byte (4 + 1) * 4 = 20.
      for (int x = 0; x < 4; ++x) line.insert(line.end(), &rgba[(row * 4 + x) * 4], &rgba[(row * 4 + x) * 4 + spp]);
      TIFFWriteScanline(tif, line.data(), row, 0);
    }
    // Closing writes out the remaining data and the directory; the file cannot be read back before
    // that.
    TIFFClose(tif);

    SGImage img;
    ASSERT_TRUE(img.initWithImageFile(path.c_str(), SGImage::kFmtTiff)) << path;
    EXPECT_EQ(img.hasAlpha(), alpha);
    EXPECT_EQ(img.getWidth(), 4u);
    EXPECT_EQ(pixelAt(img, 1, 0)[1], 255);
    // Row 1 is checked as well as row 0, so a picture loaded upside down would fail.
    EXPECT_EQ(pixelAt(img, 1, 1)[2], 30);
    if (alpha) {
      EXPECT_NEAR(pixelAt(img, 0, 1)[0], 100, 1);  // premultiplied
    }
  }
}

// ------------------------------------------------------------------ saving

// 16 x 16 in four 8 x 8 quadrants (so JPEG blocks do not mix them): red, green
// on top, a half-transparent orange and blue below.
std::vector<uint8_t> quadrantPixels() {
  std::vector<uint8_t> px;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      static const uint8_t colours[4][4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {200, 100, 50, 128}, {0, 0, 255, 255}};
      // The quadrant number is row * 2 + column: x = 4, y = 12 gives 1 * 2 + 0 = 2, the
      // half-transparent orange.
      const uint8_t* c = colours[(y / 8) * 2 + x / 8];
      px.insert(px.end(), c, c + 4);
    }
  return px;
}

TEST(RenderImage, SaveRoundTrips) {
  auto raw = quadrantPixels();
  SGImage src;
  ASSERT_TRUE(src.initWithImageData(raw.data(), raw.size(), SGImage::kFmtRawData, 16, 16, 8));

  // toRGB asks the writer to leave out alpha and alphaAfter is what the reloaded file must report.
  // PNG is lossless and gets no tolerance; JPEG gets 12.
  struct Case { const char* name; bool toRGB; bool alphaAfter; int tolerance; };
  const Case cases[] = {
      {"keep.png", false, true, 0}, {"drop.png", true, false, 0}, {"photo.jpg", false, false, 12},
  };
  for (const Case& c : cases) {
    std::string path = tempPath(c.name);
    // No format is passed, so it follows from the file name's ending. One source serves all the
    // cases, so saving must leave it unchanged.
    ASSERT_TRUE(src.saveToFile(path.c_str(), c.toRGB)) << c.name;
    SGImage back;
    ASSERT_TRUE(back.initWithImageFile(path.c_str())) << c.name;
    EXPECT_EQ(back.hasAlpha(), c.alphaAfter) << c.name;
    EXPECT_EQ(back.getWidth(), 16u);
    EXPECT_EQ(back.getHeight(), 16u);
    // The four sampled points lie in the middle of the quadrants, away from the edges where JPEG
    // could blur two colours.
    EXPECT_NEAR(pixelAt(back, 4, 4)[0], 255, c.tolerance) << c.name;
    EXPECT_NEAR(pixelAt(back, 12, 4)[1], 255, c.tolerance) << c.name;
    EXPECT_NEAR(pixelAt(back, 12, 12)[2], 255, c.tolerance) << c.name;
    EXPECT_NEAR(pixelAt(back, 12, 12)[0], 0, c.tolerance) << c.name;
    if (c.alphaAfter) {
      EXPECT_EQ(pixelAt(back, 4, 12)[3], 128);
      // The raw source holds straight colours and the file does too, so loading multiplies once:
      // 200 becomes 100. A second multiplication would give about 50.
      EXPECT_NEAR(pixelAt(back, 4, 12)[0], 100, 1);  // premultiplied again after loading
    } else {
      // Red near 200 shows that alpha was simply dropped; had it been multiplied in first, the
      // value would be near 100.
      EXPECT_NEAR(pixelAt(back, 4, 12)[0], 200, c.tolerance + 1) << c.name;  // the straight colour, opaque
    }
  }
  // Three refusals: an ending with no writer, a picture without pixels, and an empty path.
  EXPECT_FALSE(src.saveToFile(tempPath("picture.bmp").c_str()));
  EXPECT_FALSE(SGImage().saveToFile(tempPath("empty.png").c_str()));
  EXPECT_FALSE(src.saveToFile(""));
}

// ------------------------------------------------------------------ PVR

namespace {

// Appends the low byte first whatever the host's byte order: 0x01020304 becomes 04 03 02 01.
void put32(std::vector<uint8_t>* v, uint32_t x) {
  for (int i = 0; i < 4; ++i) v->push_back(static_cast<uint8_t>(x >> (8 * i)));
}

// A version 3 header for an uncompressed format, then the pixels.
std::vector<uint8_t> pvr3(const char channels[4], const uint8_t bits[4], uint32_t w, uint32_t h, uint32_t levels,
                          uint32_t flags, const std::vector<uint8_t>& pixels) {
  std::vector<uint8_t> f;
  put32(&f, 0x03525650);
  put32(&f, flags);
  // The channel names and their bit counts fill bytes 8 to 15 of the header, which a later test
  // overwrites to make another format code.
  f.insert(f.end(), channels, channels + 4);
  f.insert(f.end(), bits, bits + 4);
  put32(&f, 0);  // colour space
  put32(&f, 0);  // channel type: unsigned normalised byte
  // Height comes before width in the file, the reverse of this function's parameters.
  put32(&f, h);
  put32(&f, w);
  // These three fields stand at bytes 32, 36 and 40; tests that patch the header count on these
  // positions.
  put32(&f, 1);
  put32(&f, 1);
  put32(&f, 1);
  put32(&f, levels);
  put32(&f, 0);
  f.insert(f.end(), pixels.begin(), pixels.end());
  return f;
}

std::vector<uint8_t> pvr2(uint32_t formatCode, uint32_t w, uint32_t h, uint32_t bpp, const std::vector<uint8_t>& pixels) {
  std::vector<uint8_t> f;
  // Eleven words here and two below make 13, the 52 bytes stated in the first field. Unlike
  // version 3, the signature comes near the end, and height again precedes width.
  for (uint32_t v : {52u, h, w, 0u, formatCode, static_cast<uint32_t>(pixels.size()), bpp, 0u, 0u, 0u, 0u}) put32(&f, v);
  put32(&f, 0x21525650);
  put32(&f, 1);
  f.insert(f.end(), pixels.begin(), pixels.end());
  return f;
}

}  // namespace

TEST(RenderPVR, ReadsUncompressedFormatsOfBothVersions) {
  const uint8_t b8888[4] = {8, 8, 8, 8}, b565[4] = {5, 6, 5, 0};
  std::vector<uint8_t> px(4 * 2 * 4, 7);
  px[0] = 1;
  px[2] = 3;  // first pixel B,G,R,A = 1,7,3,7 in the BGRA file

  SGPVRData d;
  // The flag 0x02 marks the colours as premultiplied, and it holds although the caller passes
  // false.
  auto v3 = pvr3("rgba", b8888, 4, 2, 1, 0x02, px);
  ASSERT_TRUE(SGPVR::parse(v3.data(), v3.size(), false, &d));
  EXPECT_EQ(d.format, kSGPVR_RGBA8888);
  EXPECT_EQ(d.width, 4u);
  EXPECT_EQ(d.height, 2u);
  EXPECT_TRUE(d.premultiplied);
  EXPECT_TRUE(d.hasAlpha);

  auto bgra = pvr3("bgra", b8888, 4, 2, 1, 0, px);
  ASSERT_TRUE(SGPVR::parse(bgra.data(), bgra.size(), false, &d));
  EXPECT_EQ(d.format, kSGPVR_RGBA8888);
  EXPECT_EQ(d.pixels[0], 3);  // swizzled to RGBA
  EXPECT_EQ(d.pixels[2], 1);

  // 4x4 RGB565 with its 2x2 and 1x1 levels.
  auto mips = pvr3("rgb\0", b565, 4, 4, 3, 0, std::vector<uint8_t>((16 + 4 + 1) * 2, 0));
  // The three levels have 16 + 4 + 1 = 21 pixels of two bytes, 42 bytes in all.
  ASSERT_TRUE(SGPVR::parse(mips.data(), mips.size(), false, &d));
  EXPECT_EQ(d.format, kSGPVR_RGB565);
  ASSERT_EQ(d.mipmaps.size(), 3u);
  EXPECT_EQ(d.mipmaps[1].width, 2u);
  // Offsets count from the start of the pixels: the first two levels take (16 + 4) * 2 = 40 bytes.
  EXPECT_EQ(d.mipmaps[2].offset, 40u);
  EXPECT_FALSE(d.hasAlpha);

  // One byte a pixel, so 4 x 2 needs just 8 bytes.
  auto v2 = pvr2(0x1B, 4, 2, 8, std::vector<uint8_t>(8, 200));
  ASSERT_TRUE(SGPVR::parse(v2.data(), v2.size(), true, &d));
  EXPECT_EQ(d.format, kSGPVR_A8);
  EXPECT_TRUE(d.premultiplied);  // v2 files take the caller's word
}

TEST(RenderPVR, RefusesCompressedTruncatedAndStrangeFiles) {
  LogCapture log;
  const uint8_t b8888[4] = {8, 8, 8, 8};
  std::vector<uint8_t> px(4 * 2 * 4, 0);
  SGPVRData d;
  std::vector<uint8_t> compressed = pvr3("rgba", b8888, 4, 2, 1, 0, px);
  // Clears the channel names and bit counts together, as the two halves of one 64-bit format
  // field.
  memset(&compressed[8], 0, 8);
  compressed[8] = 2;  // a PVRTC code: high half zero
  // 31 bytes where 4 * 2 * 4 = 32 are needed, the smallest shortage there can be.
  auto truncated = pvr3("rgba", b8888, 4, 2, 1, 0, std::vector<uint8_t>(31, 0));
  // The sides multiply to 2^60 pixels, or 2^62 bytes. In 32-bit arithmetic that product would wrap
  // to 0 and seem to fit, so the size has to be worked out in wider numbers.
  auto huge = pvr3("rgba", b8888, 0x40000000, 0x40000000, 1, 0, px);
  // 4 x 4 pixels at 4 bits are exactly the 8 bytes given, so the format code is the reason to
  // refuse, not the length.
  auto v2pvrtc = pvr2(0x19, 4, 4, 4, std::vector<uint8_t>(8, 0));
  std::vector<uint8_t> cube = pvr3("rgba", b8888, 4, 2, 1, 0, px);
  // Byte 40 is the face count in the PVR version 3 layout; six faces make a cube map, while the
  // data is enough for one.
  cube[40] = 6;
  for (auto* f : {&compressed, &truncated, &huge, &v2pvrtc, &cube}) {
    EXPECT_FALSE(SGPVR::parse(f->data(), f->size(), false, &d));
    EXPECT_TRUE(d.pixels.empty());
  }
  EXPECT_FALSE(SGPVR::parse(px.data(), px.size(), false, &d));
  EXPECT_TRUE(log.contains("compressed"));
}

// ------------------------------------------------------------------ container

TEST(RenderContainer, OpensWithTheRightKeyOnly) {
  const uint32_t key[4] = {0x11111111, 0x22222222, 0x33333333, 0x44444444};
  auto png = encodePNG(samplePixels(), 4, 2, true);
  std::vector<uint8_t> sealed;
  // Sealing takes the key as an argument, while open uses the one last given to setKey.
  ASSERT_TRUE(SGTextureCrypto::seal(png.data(), png.size(), SGTextureCrypto::kPayloadImage, key, &sealed));
  EXPECT_TRUE(SGTextureCrypto::isContainer(sealed.data(), sealed.size()));
  EXPECT_EQ(std::search(sealed.begin(), sealed.end(), png.begin() + 1, png.begin() + 4), sealed.end())
      << "the PNG signature must not show through";

  std::vector<uint8_t> out;
  SGTextureCrypto::PayloadKind kind;
  SGTextureCrypto::setKey(key[0], key[1], key[2], key[3]);
  ASSERT_TRUE(SGTextureCrypto::open(sealed.data(), sealed.size(), &out, &kind));
  EXPECT_EQ(out, png);
  EXPECT_EQ(kind, SGTextureCrypto::kPayloadImage);

  LogCapture log;
  // Changes a single bit of the last word, giving 0x44444445, the text searched for in the log
  // below.
  SGTextureCrypto::setKey(key[0], key[1], key[2], key[3] ^ 1);
  EXPECT_FALSE(SGTextureCrypto::open(sealed.data(), sealed.size(), &out, &kind));
  // The vector still held the PNG from the good open, so a refused one must empty it.
  EXPECT_TRUE(out.empty());
  EXPECT_TRUE(log.contains("wrong texture key"));
  for (auto& line : log.lines) EXPECT_EQ(line.find("44444445"), std::string::npos) << "the key is never logged";
  SGTextureCrypto::setKey(0, 0, 0, 0);
}

TEST(RenderContainer, DamagedContainersAreRefused) {
  const uint32_t key[4] = {1, 2, 3, 4};
  SGTextureCrypto::setKey(1, 2, 3, 4);
  std::vector<uint8_t> payload(1000);
  for (size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<uint8_t>(i * 7);
  std::vector<uint8_t> sealed, out;
  ASSERT_TRUE(SGTextureCrypto::seal(payload.data(), payload.size(), SGTextureCrypto::kPayloadPVR, key, &sealed));
  SGTextureCrypto::PayloadKind kind;
  // Opening the untouched container first ties each later refusal to the damage done to it.
  ASSERT_TRUE(SGTextureCrypto::open(sealed.data(), sealed.size(), &out, &kind));
  EXPECT_EQ(kind, SGTextureCrypto::kPayloadPVR);

  LogCapture log;
  // Works on a copy and changes one bit, so the damages do not add up. At byte 13 that bit counts
  // 0x4000, so the compressed length grows by 16384, far past the end of this small file.
  auto flip = [&](size_t at) { auto c = sealed; c[at] ^= 0x40; return c; };
  std::vector<std::vector<uint8_t>> bad = {
      flip(0),                                                   // magic
      flip(4),                                                   // version
      flip(8),                                                   // inflated length
      flip(13),                                                  // compressed length beyond the file
      flip(SGTextureCrypto::kHeaderSize + 5),                    // cipher text
      std::vector<uint8_t>(sealed.begin(), sealed.end() - 4),    // truncated
      std::vector<uint8_t>(sealed.begin(), sealed.begin() + 10), // header only in part
  };
  for (auto& c : bad) EXPECT_FALSE(SGTextureCrypto::open(c.data(), c.size(), &out, &kind));
  // Exactly one message for each of the seven refused containers: none is refused silently and
  // none is reported twice.
  EXPECT_EQ(log.lines.size(), bad.size());
  EXPECT_FALSE(SGTextureCrypto::seal(payload.data(), 0, SGTextureCrypto::kPayloadPVR, key, &sealed));
  SGTextureCrypto::setKey(0, 0, 0, 0);
}

TEST(RenderContainer, CipherMatchesKnownVector) {
  // Two zero words under the all-zero key: the published XXTEA test vector.
  uint32_t v[2] = {0, 0};
  const uint32_t k[4] = {0, 0, 0, 0};
  // Works in place on a count of words, not bytes; two is the least XXTEA can handle. The
  // decryption below starts from this result and must bring back the input.
  SGTextureCrypto::xxteaEncrypt(v, 2, k);
  EXPECT_EQ(v[0], 0x053704abu);
  EXPECT_EQ(v[1], 0x575d8c80u);
  SGTextureCrypto::xxteaDecrypt(v, 2, k);
  EXPECT_EQ(v[0], 0u);
  EXPECT_EQ(v[1], 0u);
}

// ------------------------------------------------------------------ text

namespace {

// Bounding box of the pixels with coverage over a threshold.
struct Ink { int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1; };
// A bitmap without ink leaves maxX at -1 and minX huge, so callers test maxX >= 0 before they
// trust the box. The threshold of 100 leaves out faint smoothed edges.
Ink inkOf(const SGTextBitmap& b) {
  Ink ink;
  for (int y = 0; y < b.height; ++y)
    for (int x = 0; x < b.width; ++x)
      if (b.alpha[static_cast<size_t>(y) * b.width + x] > 100) {
        ink.minX = std::min(ink.minX, x);
        ink.maxX = std::max(ink.maxX, x);
        ink.minY = std::min(ink.minY, y);
        ink.maxY = std::max(ink.maxY, y);
      }
  return ink;
}

}  // namespace

TEST(RenderText, GlyphsLandWhereTheAlignmentPutsThem) {
  // The four flags say which edges the text must touch. They are compared for equality, so text
  // must also keep away from the edges marked false.
  struct Case { SGTextAlignment h; SGVerticalTextAlignment v; bool left, right, top, bottom; };
  const Case cases[] = {
      {kSGTextAlignmentLeft, kSGVerticalTextAlignmentTop, true, false, true, false},
      {kSGTextAlignmentRight, kSGVerticalTextAlignmentBottom, false, true, false, true},
      {kSGTextAlignmentCenter, kSGVerticalTextAlignmentCenter, false, false, false, false},
  };
  for (const Case& c : cases) {
    SGTextBitmap b;
    ASSERT_TRUE(sgRenderText("Hi", nullptr, 24, 200, 100, c.h, c.v, &b));
    EXPECT_EQ(b.width, 200);
    EXPECT_EQ(b.height, 100);
    Ink ink = inkOf(b);
    // Has to come before the edge checks, since an empty box would meet several of the "not near
    // this edge" expectations.
    ASSERT_GE(ink.maxX, 0) << "no glyph pixels";
    EXPECT_EQ(ink.minX < 10, c.left);
    EXPECT_EQ(ink.maxX > 190, c.right);
    EXPECT_EQ(ink.minY < 15, c.top);
    EXPECT_EQ(ink.maxY > 85, c.bottom);
    if (!c.left && !c.right) {
      // 100 is the middle of the 200 wide box; the 6 pixels allow for uneven space at the sides of
      // the glyphs.
      EXPECT_NEAR((ink.minX + ink.maxX) / 2.0, 100, 6);
    }
  }
}

TEST(RenderText, FitsItselfWrapsAndBreaksLines) {
  SGTextBitmap one, two, wrapped;
  // A width and height of 0 ask for a bitmap as large as the text needs.
  ASSERT_TRUE(sgRenderText("Hello", nullptr, 20, 0, 0, kSGTextAlignmentLeft, kSGVerticalTextAlignmentTop, &one));
  EXPECT_GT(one.width, 30);
  EXPECT_LT(one.width, 80);
  ASSERT_TRUE(sgRenderText("Hello\nWorld", nullptr, 20, 0, 0, kSGTextAlignmentLeft, kSGVerticalTextAlignmentTop, &two));
  EXPECT_EQ(two.height, one.height * 2);
  int wordWidth = 0, wordHeight = 0;
  ASSERT_TRUE(sgMeasureText("bbbb", nullptr, 20, &wordWidth, &wordHeight));
  int box = wordWidth + 4;  // room for one word a line
  ASSERT_TRUE(sgRenderText("aaaa bbbb cccc", nullptr, 20, box, 0, kSGTextAlignmentLeft, kSGVerticalTextAlignmentTop,
                           &wrapped));
  EXPECT_EQ(wrapped.width, box);
  EXPECT_EQ(wrapped.height, one.height * 3);
  // A word wider than the box is broken between characters rather than clipped.
  ASSERT_TRUE(sgRenderText("bbbbbbbbbbbb", nullptr, 20, box, 0, kSGTextAlignmentLeft, kSGVerticalTextAlignmentTop,
                           &wrapped));
  // Twelve letters make three lines of four: the box is 4 pixels wider than "bbbb", too little for
  // a fifth letter.
  EXPECT_EQ(wrapped.height, one.height * 3);
}

TEST(RenderText, FontsAndBadInput) {
  SGTextBitmap b;
  EXPECT_FALSE(sgRenderText("", nullptr, 20, 0, 0, kSGTextAlignmentLeft, kSGVerticalTextAlignmentTop, &b));
  // A side of 100000 pixels is refused rather than allocated.
  EXPECT_FALSE(sgRenderText("x", nullptr, 20, 100000, 10, kSGTextAlignmentLeft, kSGVerticalTextAlignmentTop, &b));
  // A .ttf path, a family name and an unknown name (the default font) all render.
  for (const char* font : {"/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf", "DejaVuSans-Bold", "NoSuchFont"}) {
    ASSERT_TRUE(sgRenderText("Ag", font, 30, 0, 0, kSGTextAlignmentLeft, kSGVerticalTextAlignmentTop, &b)) << font;
    EXPECT_GE(inkOf(b).maxX, 0) << font;
  }
  // Broken UTF-8 still renders (as replacement characters).
  ASSERT_TRUE(sgRenderText("\xff\xfe\xc3", nullptr, 20, 0, 0, kSGTextAlignmentLeft, kSGVerticalTextAlignmentTop, &b));
}

TEST(RenderText, FontFilesResolveAmongTheAssets) {
  std::string root = ::testing::TempDir() + "render_font_assets";
  // Copies a system font under a new name into a private assets folder, so the DejaVu fonts must
  // be installed and a shell available. The quotes keep paths with spaces whole.
  ASSERT_EQ(system(("mkdir -p '" + root + "/fonts' && cp /usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf '" +
                    root + "/fonts/mono.ttf'").c_str()), 0);
  ASSERT_TRUE(SGFileUtils::getInstance()->setAssetsRoot(root));
  EXPECT_EQ(SGFont::pathForName("fonts/mono.ttf"), root + "/fonts/mono.ttf");
  // A missing font file gives the default font's path, not an empty string, so text still renders.
  EXPECT_EQ(SGFont::pathForName("fonts/none.ttf"), SGFont::defaultFontPath());
  // The monospaced font gives "iii" and "WWW" the same width; the default font does not.
  int iw, ih, ww, wh;
  ASSERT_TRUE(sgMeasureText("iii", "fonts/mono.ttf", 20, &iw, &ih));
  ASSERT_TRUE(sgMeasureText("WWW", "fonts/mono.ttf", 20, &ww, &wh));
  EXPECT_EQ(iw, ww);
  ASSERT_TRUE(sgMeasureText("iii", nullptr, 20, &iw, &ih));
  ASSERT_TRUE(sgMeasureText("WWW", nullptr, 20, &ww, &wh));
  EXPECT_LT(iw, ww);
  // Drops the shared instance along with the assets root set above, so later tests do not look in
  // this folder.
  SGFileUtils::destroyInstance();
}

TEST(RenderText, ImageFromStringIsWhiteCoverage) {
  SGImage img;
  ASSERT_TRUE(img.initWithString("T", 40, 40, SGImage::kAlignTopLeft, nullptr, 30));
  EXPECT_EQ(img.getWidth(), 40u);
  EXPECT_TRUE(img.hasAlpha());
  EXPECT_TRUE(img.isPremultipliedAlpha());
  const uint8_t* bar = pixelAt(img, 8, 8);  // the T's bar near the top left
  EXPECT_GT(bar[3], 200);
  // White premultiplied by its coverage has colour equal to alpha, even on smoothed edges.
  EXPECT_EQ(bar[0], bar[3]);
  EXPECT_EQ(pixelAt(img, 35, 35)[3], 0);
  EXPECT_FALSE(img.initWithString(""));
}
