// Writes the binary seed inputs of the engine fuzz targets into the folder
// given (fuzz/engine): small, valid images of each kind and layout the
// decoders take, PVR containers of each pixel format, texture containers
// sealed with the fuzzing key, and a binary property-list sprite sheet made
// from the XML one. Run by hand when the seeds need remaking; the output is committed.
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>
#include <plist/plist.h>
#include <png.h>
#include <tiffio.h>
#include <webp/encode.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/renderer/SGImage.h"
#include "engine/renderer/SGPVR.h"
#include "engine/renderer/SGTextureCrypto.h"
#include "texture_key.h"

using stage2d::SGTextureCrypto;
using Bytes = std::vector<uint8_t>;

namespace {

// Set once by main before any seed is built. save, tiffFile and the property-list path all start
// from it, so nothing here works until it holds the folder.
std::string g_root;

// Replaces the file if it exists. The corpus subfolder in name must already be there, because
// fopen creates no directories.
bool save(const std::string& name, const Bytes& bytes) {
  std::string path = g_root + "/" + name;
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose stands before && so that the file is closed even after a short write. Its result counts
  // because buffered bytes may only fail when they are flushed.
  ok = fclose(f) == 0 && ok;
  if (ok) printf("%s: %zu bytes\n", path.c_str(), bytes.size());
  return ok;
}

// A file that cannot be opened gives the same empty result as an empty file; callers pass that on
// and leave the refusal to accepted.
Bytes readFile(const std::string& path) {
  Bytes out;
  if (FILE* f = fopen(path.c_str(), "rb")) {
    // An int, so that the byte 0xFF stays distinct from EOF.
    int c;
    while ((c = fgetc(f)) != EOF) out.push_back(static_cast<uint8_t>(c));
    fclose(f);
  }
  return out;
}

// A small picture with some colour and alpha in it: channels 1 to 4.
Bytes pixels(unsigned w, unsigned h, unsigned channels) {
  Bytes p(size_t(w) * h * channels);
  // Samples wrap modulo 256: x=4, y=2, c=3 gives 160+50+210=420, stored as 164. The pattern is
  // fixed, so equal arguments always give equal bytes.
  for (unsigned y = 0; y < h; ++y)
    for (unsigned x = 0; x < w; ++x)
      for (unsigned c = 0; c < channels; ++c) p[(y * w + x) * channels + c] = static_cast<uint8_t>(x * 40 + y * 25 + c * 70);
  return p;
}

// ---------------------------------------------------------------- images

Bytes png(unsigned w, unsigned h, png_uint_32 format) {
  png_image image;
  memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = w;
  image.height = h;
  image.format = format;
  // The size is in bytes per pixel, not channels: 1 for a palette index, 4 for 16-bit gray with
  // alpha, whose samples each take two pattern bytes.
  Bytes src = pixels(w, h, PNG_IMAGE_PIXEL_SIZE(format));
  png_alloc_size_t size = 0;
  // Sixteen entries of four bytes, which fits an RGBA palette only; a colormap format with another
  // entry layout needs a different table.
  Bytes colormap = pixels(16, 1, 4);
  const void* map = (format & PNG_FORMAT_FLAG_COLORMAP) ? colormap.data() : nullptr;
  if (map) {
    image.colormap_entries = 16;
    // Source bytes are palette indices here, so they are cut to 0..15 to stay inside the 16
    // entries; 145 becomes 1.
    for (auto& b : src) b &= 15;
  }
  // With a null buffer libpng only reports the size needed; the second call does the writing, and
  // size then holds the bytes really written. Either failure gives an empty result.
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, src.data(), 0, map)) return {};
  Bytes out(size);
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, src.data(), 0, map)) return {};
  out.resize(size);
  return out;
}

Bytes jpeg(unsigned w, unsigned h, bool gray, bool progressive) {
  jpeg_compress_struct info;
  jpeg_error_mgr err;
  // The standard handler ends the process on a fatal libjpeg error, which is why no call below is
  // tested for failure.
  info.err = jpeg_std_error(&err);
  jpeg_create_compress(&info);
  unsigned char* mem = nullptr;
  unsigned long size = 0;
  // Starting from null and 0 makes libjpeg allocate the output itself. mem and size are final only
  // after jpeg_finish_compress, and destroying the compressor does not release the buffer, hence
  // the copy and free at the end.
  jpeg_mem_dest(&info, &mem, &size);
  info.image_width = w;
  info.image_height = h;
  info.input_components = gray ? 1 : 3;
  info.in_color_space = gray ? JCS_GRAYSCALE : JCS_RGB;
  // The defaults depend on in_color_space, so that is set first; quality and progression change
  // the defaults, so they follow.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 80, TRUE);
  if (progressive) jpeg_simple_progression(&info);
  jpeg_start_compress(&info, TRUE);
  Bytes src = pixels(w, h, info.input_components);
  // jpeg_write_scanlines advances next_scanline, which ends the loop. For 17 RGB pixels a row, row
  // 2 starts at byte 2*17*3=102.
  while (info.next_scanline < h) {
    JSAMPROW row = &src[size_t(info.next_scanline) * w * info.input_components];
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  Bytes out(mem, mem + size);
  free(mem);
  return out;
}

Bytes webp(unsigned w, unsigned h, bool alpha, bool lossless) {
  Bytes src = pixels(w, h, alpha ? 4 : 3);
  uint8_t* mem = nullptr;
  int stride = int(w) * (alpha ? 4 : 3);
  // The four encoders share one contract: they allocate mem and return its length, or 0 on
  // failure, which makes the result empty. 75 is the lossy quality.
  size_t size = lossless ? (alpha ? WebPEncodeLosslessRGBA(src.data(), w, h, stride, &mem)
                                  : WebPEncodeLosslessRGB(src.data(), w, h, stride, &mem))
                         : (alpha ? WebPEncodeRGBA(src.data(), w, h, stride, 75, &mem)
                                  : WebPEncodeRGB(src.data(), w, h, stride, 75, &mem));
  Bytes out(mem, mem + size);
  WebPFree(mem);
  return out;
}

// Goes through a scratch file under g_root that is read back and removed. An extra of 0 means no
// extra-samples tag is written; a fourth channel needs one to say what it holds.
Bytes tiffFile(unsigned w, unsigned h, unsigned channels, uint16_t compression, uint16_t extra) {
  std::string path = g_root + "/.seed.tiff";
  TIFF* t = TIFFOpen(path.c_str(), "w");
  if (!t) return {};
  TIFFSetField(t, TIFFTAG_IMAGEWIDTH, w);
  TIFFSetField(t, TIFFTAG_IMAGELENGTH, h);
  TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, channels);
  TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(t, TIFFTAG_PHOTOMETRIC, channels >= 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK);
  TIFFSetField(t, TIFFTAG_COMPRESSION, compression);
  // Two rows a strip splits most of these pictures: five rows become strips of 2, 2 and 1, so a
  // short last strip is covered too.
  TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, 2);
  if (extra) TIFFSetField(t, TIFFTAG_EXTRASAMPLES, 1, &extra);
  Bytes src = pixels(w, h, channels);
  for (unsigned y = 0; y < h; ++y) TIFFWriteScanline(t, &src[size_t(y) * w * channels], y, 0);
  // Closing flushes the last strip and writes the directory, so it has to come before the file is
  // read back.
  TIFFClose(t);
  Bytes out = readFile(path);
  remove(path.c_str());
  return out;
}

// ---------------------------------------------------------------- PVR containers

void put32(Bytes* b, uint32_t v) {
  // Low byte first whatever the host's byte order: 0x03525650 is stored as 50 56 52 03.
  for (int i = 0; i < 4; ++i) b->push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Sums a mip chain, halving each side but never below 1. For 8x2, 4 levels at 16 bits: 32+8+4+2=46
// bytes. Each level is rounded down to whole bytes.
size_t levelsBytes(unsigned w, unsigned h, unsigned levels, unsigned bpp) {
  size_t n = 0;
  for (unsigned i = 0; i < levels; ++i, w = w > 1 ? w / 2 : 1, h = h > 1 ? h / 2 : 1) n += size_t(w) * h * bpp / 8;
  return n;
}

// channels: up to four names ("rgba"); bits: one per channel.
Bytes pvr3(const char* channels, const uint8_t bits[4], unsigned bpp, unsigned w, unsigned h, unsigned levels,
           bool premultiplied, unsigned meta) {
  // The header comes to 52 bytes, followed by meta bytes and then all levels. A 4x4 picture with 3
  // levels at 32 bits and 12 meta bytes takes 52+12+84=148.
  Bytes b;
  put32(&b, 0x03525650);
  put32(&b, premultiplied ? 2 : 0);
  uint8_t names[4] = {0, 0, 0, 0};
  // Copies no terminator, so channels may hold at most four characters. Shorter names leave zeros,
  // which pair with the zero entries in bits.
  memcpy(names, channels, strlen(channels));
  b.insert(b.end(), names, names + 4);
  b.insert(b.end(), bits, bits + 4);
  put32(&b, 0);   // colour space
  put32(&b, 0);   // channel type: unsigned normalised bytes
  // Height goes before width in both container versions.
  put32(&b, h);
  put32(&b, w);
  put32(&b, 1);
  put32(&b, 1);
  put32(&b, 1);
  put32(&b, levels);
  put32(&b, meta);
  for (unsigned i = 0; i < meta; ++i) b.push_back(static_cast<uint8_t>(i));
  Bytes data = pixels(static_cast<unsigned>(levelsBytes(w, h, levels, bpp)), 1, 1);
  b.insert(b.end(), data.begin(), data.end());
  return b;
}

Bytes pvr2(uint8_t format, unsigned bpp, unsigned w, unsigned h, unsigned levels) {
  Bytes b;
  size_t n = levelsBytes(w, h, levels, bpp);
  put32(&b, 52);
  put32(&b, h);
  put32(&b, w);
  // Counts the levels beyond the first, so 3 levels are stored as 2; levels must be at least 1 or
  // this wraps.
  put32(&b, levels - 1);
  put32(&b, format);
  put32(&b, static_cast<uint32_t>(n));
  put32(&b, bpp);
  for (int i = 0; i < 4; ++i) put32(&b, 0);   // channel masks
  put32(&b, 0x21525650);
  put32(&b, 1);
  Bytes data = pixels(static_cast<unsigned>(n), 1, 1);
  b.insert(b.end(), data.begin(), data.end());
  return b;
}

// Takes the key as an argument, while accepted opens the result with the key given to setKey; main
// uses the same key for both.
Bytes seal(const Bytes& payload, SGTextureCrypto::PayloadKind kind) {
  Bytes out;
  SGTextureCrypto::seal(payload.data(), payload.size(), kind, fuzzkey::kTextureKey, &out);
  return out;
}

Bytes binaryPlist(const std::string& xmlPath) {
  Bytes xml = readFile(xmlPath);
  plist_t root = nullptr;
  plist_from_xml(reinterpret_cast<const char*>(xml.data()), static_cast<uint32_t>(xml.size()), &root);
  // A missing or unparsable XML file leaves root null, and the empty result is then refused by
  // accepted.
  if (!root) return {};
  char* bin = nullptr;
  uint32_t size = 0;
  plist_to_bin(root, &bin, &size);
  plist_free(root);
  Bytes out(bin, bin + size);
  free(bin);
  return out;
}

// A seed is only worth its place when the reader takes it whole.
bool accepted(const std::string& name, const Bytes& b) {
  // The folder prefix of the name chooses the reader, so a seed under a new folder gets only the
  // final non-empty test until a branch is added.
  if (name.rfind("image_corpus/", 0) == 0) {
    stage2d::SGImage image;
    return image.initWithImageData(b.data(), b.size());
  }
  if (name.rfind("pvr_corpus/", 0) == 0) {
    stage2d::SGPVRData pvr;
    return stage2d::SGPVR::parse(b.data(), b.size(), false, &pvr);
  }
  if (name.rfind("texture_container_corpus/", 0) == 0) {
    Bytes payload;
    SGTextureCrypto::PayloadKind kind;
    return SGTextureCrypto::open(b.data(), b.size(), &payload, &kind);
  }
  return !b.empty();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: %s <fuzz/engine folder>\n", argv[0]);
    return 2;
  }
  g_root = argv[1];
  const uint32_t* k = fuzzkey::kTextureKey;
  // Must come before the loop below, where accepted opens the sealed containers.
  SGTextureCrypto::setKey(k[0], k[1], k[2], k[3]);
  const uint8_t b8888[4] = {8, 8, 8, 8}, b888[4] = {8, 8, 8, 0}, b565[4] = {5, 6, 5, 0}, b4444[4] = {4, 4, 4, 4},
                b5551[4] = {5, 5, 5, 1}, b8[4] = {8, 0, 0, 0}, b88[4] = {8, 8, 0, 0};
  struct Seed { const char* name; Bytes bytes; };
  Bytes smallPng = png(3, 2, PNG_FORMAT_RGBA);
  Bytes smallPvr = pvr3("rgba", b8888, 32, 4, 2, 2, true, 0);
  // Every seed is built in memory, in table order, before the first is saved, so the TIFF entries
  // can share one scratch file name.
  Seed seeds[] = {
      {"image_corpus/rgba.png", png(5, 3, PNG_FORMAT_RGBA)},
      {"image_corpus/rgb.png", png(4, 4, PNG_FORMAT_RGB)},
      {"image_corpus/gray.png", png(3, 5, PNG_FORMAT_GRAY)},
      {"image_corpus/gray_alpha16.png", png(2, 3, PNG_FORMAT_GA | PNG_FORMAT_FLAG_LINEAR)},
      {"image_corpus/palette.png", png(4, 2, PNG_FORMAT_RGBA_COLORMAP)},
      {"image_corpus/baseline.jpg", jpeg(17, 9, false, false)},
      {"image_corpus/progressive.jpg", jpeg(16, 16, false, true)},
      {"image_corpus/gray.jpg", jpeg(8, 8, true, false)},
      {"image_corpus/lossy.webp", webp(9, 7, false, false)},
      {"image_corpus/lossy_alpha.webp", webp(8, 8, true, false)},
      {"image_corpus/lossless_alpha.webp", webp(5, 4, true, true)},
      {"image_corpus/rgb.tiff", tiffFile(4, 3, 3, COMPRESSION_NONE, 0)},
      {"image_corpus/rgba_lzw.tiff", tiffFile(5, 5, 4, COMPRESSION_LZW, EXTRASAMPLE_UNASSALPHA)},
      {"image_corpus/gray_deflate.tiff", tiffFile(6, 2, 1, COMPRESSION_ADOBE_DEFLATE, 0)},
      {"pvr_corpus/v3_rgba8888_mips_meta.pvr", pvr3("rgba", b8888, 32, 4, 4, 3, false, 12)},
      {"pvr_corpus/v3_bgra8888.pvr", pvr3("bgra", b8888, 32, 2, 2, 1, true, 0)},
      {"pvr_corpus/v3_rgb888.pvr", pvr3("rgb", b888, 24, 3, 2, 1, false, 0)},
      {"pvr_corpus/v3_rgb565_mips.pvr", pvr3("rgb", b565, 16, 8, 2, 4, false, 0)},
      {"pvr_corpus/v3_rgba4444.pvr", pvr3("rgba", b4444, 16, 2, 3, 1, true, 0)},
      {"pvr_corpus/v3_rgba5551.pvr", pvr3("rgba", b5551, 16, 2, 2, 2, false, 0)},
      {"pvr_corpus/v3_a8.pvr", pvr3("a", b8, 8, 4, 1, 1, false, 4)},
      {"pvr_corpus/v3_la88.pvr", pvr3("la", b88, 16, 2, 2, 1, true, 0)},
      {"pvr_corpus/v2_rgba4444_mips.pvr", pvr2(0x10, 16, 4, 2, 2)},
      {"pvr_corpus/v2_rgba8888.pvr", pvr2(0x12, 32, 2, 2, 1)},
      {"pvr_corpus/v2_bgra8888.pvr", pvr2(0x1A, 32, 1, 3, 1)},
      {"pvr_corpus/v2_rgb888_mips.pvr", pvr2(0x15, 24, 4, 4, 3)},
      {"pvr_corpus/v2_i8.pvr", pvr2(0x16, 8, 3, 3, 1)},
      {"texture_container_corpus/png.sgtc", seal(smallPng, SGTextureCrypto::kPayloadImage)},
      {"texture_container_corpus/jpeg.sgtc", seal(jpeg(8, 8, false, false), SGTextureCrypto::kPayloadImage)},
      {"texture_container_corpus/pvr.sgtc", seal(smallPvr, SGTextureCrypto::kPayloadPVR)},
      {"texture_container_corpus/tiny.sgtc", seal(Bytes{'x'}, SGTextureCrypto::kPayloadImage)},
      {"sprite_sheet_corpus/sheet_binary.plist", binaryPlist(g_root + "/sprite_sheet_corpus/sheet.plist")},
  };
  bool ok = true;
  for (const Seed& s : seeds) {
    // The test runs first, so a refused seed is never written and a file already there stays as it
    // was. The loop goes on to report every failure, and the exit code becomes 1.
    if (!accepted(s.name, s.bytes) || !save(s.name, s.bytes)) {
      fprintf(stderr, "cannot make %s\n", s.name);
      ok = false;
    }
  }
  return ok ? 0 : 1;
}
