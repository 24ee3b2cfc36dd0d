/*
 * Turns encoded image bytes, raw pixels or rendered text into one tightly packed 8-bit pixel
 * buffer, and writes such a buffer out as PNG or JPEG. The file and memory loaders empty the
 * object, then go through decode(), which picks a decoder by the leading bytes unless the caller
 * asks for raw data. Each successful path ends in initWithPixels(), the one place that fills the
 * pixel buffer and its describing fields, so size limits and buffer length are checked there again
 * whatever the source. PNG and WEBP arrive with straight alpha and are premultiplied afterwards,
 * while TIFF and text come premultiplied already. Saving works from a straight-alpha copy and
 * leaves the image unchanged.
 */
#include "engine/renderer/SGImage.h"

#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>
#include <webp/decode.h>

#include <csetjmp>
#include <new>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "engine/platform/Log.h"
#include "engine/platform/SGFileUtils.h"
#include "engine/renderer/SGText.h"

namespace stage2d {

namespace {

// A few header bytes must not make the decoder allocate gigabytes.
bool sideOk(long w, long h) {
  // Both sides are capped before the product is taken, and the product is 64-bit because long can
  // be 32 bits wide. 16384 x 4096 gives exactly kMaxPixels and passes; 16384 x 4097 is refused
  // although each side is within kMaxSide.
  return w > 0 && h > 0 && w <= SGImage::kMaxSide && h <= SGImage::kMaxSide &&
         static_cast<long long>(w) * h <= SGImage::kMaxPixels;
}

// Compares without regard to case, so "A.PNG" matches ".png". The length test must come first: for
// a shorter string the subtraction would wrap and point outside it.
bool endsWith(const std::string& s, const char* suffix) {
  size_t n = strlen(suffix);
  return s.size() >= n && strcasecmp(s.c_str() + s.size() - n, suffix) == 0;
}

}  // namespace

// ------------------------------------------------------------------ file reading

// Goes through the file utilities, so asset paths inside the package work too.
bool sgReadWholeFile(const std::string& path, std::vector<uint8_t>* out, bool resolve) {
  // Emptied before any return, so a failed read can't leave the caller with bytes from an earlier
  // one.
  out->clear();
  if (path.empty()) return false;
  SGFileUtils* files = SGFileUtils::getInstance();
  std::string full = resolve ? files->fullPathForFilename(path.c_str()) : path;
  unsigned long size = 0;
  unsigned char* data = files->getFileData(full.c_str(), "rb", &size);
  if (!data) return false;
  // The bytes are copied into the vector because the buffer returned by getFileData() is a C
  // allocation that has to be given back with free() here.
  out->assign(data, data + size);
  free(data);
  return true;
}

// ------------------------------------------------------------------ creation

SGImage* SGImage::create() { return autoreleased(new SGImage()); }

// Puts every field back to its default state, after which getData() returns null and isEmpty() is
// true. The init methods start with it, directly or through the method they hand over to, so a
// failed load doesn't keep the previous picture.
void SGImage::clear() {
  m_data.clear();
  m_width = m_height = 0;
  m_bitsPerComponent = 0;
  m_hasAlpha = m_premultiplied = false;
}

// Empty path, unreadable file or undecodable bytes: false, logged.
bool SGImage::initWithImageFile(const char* path, ImageFormat format) {
  if (!path || !*path) return false;
  // The path is resolved here, on the caller's thread, and the other method then reads it with
  // resolve set to false, so the lookup happens once.
  return initWithImageFileThreadSafe(SGFileUtils::getInstance()->fullPathForFilename(path).c_str(), format);
}

// Reads and decodes on the calling thread; touches no shared engine state.
bool SGImage::initWithImageFileThreadSafe(const char* fullPath, ImageFormat format) {
  clear();
  if (!fullPath || !*fullPath) return false;
  std::vector<uint8_t> bytes;
  if (!sgReadWholeFile(fullPath, &bytes, false)) {
    SGLog("SGImage: cannot read image file %s", fullPath);
    return false;
  }
  // A file brings no dimensions along, so 0 x 0 is passed. With kFmtRawData that always fails in
  // sideOk(); for other formats the size comes from the file's own header.
  if (!decode(bytes.data(), bytes.size(), format, 0, 0, 8)) {
    SGLog("SGImage: cannot decode image file %s", fullPath);
    return false;
  }
  return true;
}

// Raw data needs width, height and 8 bits per component (0 counts as 8), and at
// least width*height*4 bytes (RGBA8888, straight alpha). Other formats are sniffed.
bool SGImage::initWithImageData(const void* data, size_t length, ImageFormat format, int width, int height,
                                int bitsPerComponent) {
  clear();
  if (!data || length == 0) return false;
  if (!decode(static_cast<const uint8_t*>(data), length, format, width, height, bitsPerComponent)) {
    SGLog("SGImage: cannot decode %zu bytes of image data", length);
    return false;
  }
  return true;
}

bool SGImage::initWithPixels(std::vector<uint8_t> pixels, int width, int height, bool hasAlpha,
                             bool premultiplied) {
  clear();
  // A negative side wraps to a huge number here, which doesn't matter because sideOk() is tested
  // before the length is compared. For 10 x 10 pixels the need is 400 bytes with alpha and 300
  // without.
  size_t need = static_cast<size_t>(width) * static_cast<size_t>(height) * (hasAlpha ? 4 : 3);
  if (!sideOk(width, height) || pixels.size() < need) {
    SGLog("SGImage: %d x %d pixels do not fit %zu bytes", width, height, pixels.size());
    return false;
  }
  // Surplus bytes are cut off, so getDataLen() is exactly width * height * getBytesPerPixel().
  pixels.resize(need);
  m_data = std::move(pixels);
  m_width = width;
  m_height = height;
  m_bitsPerComponent = 8;
  m_hasAlpha = hasAlpha;
  // An image without alpha is never flagged premultiplied, whatever the caller passed, so
  // straightPixels() won't try to divide by an alpha that isn't there.
  m_premultiplied = hasAlpha && premultiplied;
  return true;
}

// Renders white text whose alpha is the glyph coverage (premultiplied RGBA).
// An empty text is refused; width/height 0 take the text's own extent.
bool SGImage::initWithString(const char* text, int width, int height, TextAlign align, const char* fontName,
                             int fontSize) {
  clear();
  if (!text || !*text) return false;
  // Splits the two nibbles of TextAlign. kAlignTopRight is 0x12: the low nibble 2 gives right, the
  // high nibble 1 gives top. Nibbles other than 1 and 2 fall back to centre on that axis.
  int h = align & 0x0f, v = (align >> 4) & 0x0f;
  SGTextAlignment ha = h == 1 ? kSGTextAlignmentLeft : h == 2 ? kSGTextAlignmentRight : kSGTextAlignmentCenter;
  SGVerticalTextAlignment va = v == 1   ? kSGVerticalTextAlignmentTop
                               : v == 2 ? kSGVerticalTextAlignmentBottom
                                        : kSGVerticalTextAlignmentCenter;
  SGTextBitmap bitmap;
  if (!sgRenderText(text, fontName, static_cast<float>(fontSize), width, height, ha, va, &bitmap)) return false;
  std::vector<uint8_t> rgba(bitmap.alpha.size() * 4);
  // White premultiplied by its coverage has all four channels equal to the coverage, so one byte
  // is repeated: coverage 128 becomes 128, 128, 128, 128.
  for (size_t i = 0; i < bitmap.alpha.size(); ++i) memset(&rgba[i * 4], bitmap.alpha[i], 4);
  return initWithPixels(std::move(rgba), bitmap.width, bitmap.height, true, true);
}

// ------------------------------------------------------------------ decoding

SGImage::ImageFormat SGImage::detectFormat(const void* data, size_t length) {
  // Each test checks the length before it looks at the bytes, so short input falls through to
  // kFmtUnKnown. For WEBP, bytes 4 to 7 hold the RIFF chunk size, which varies, and are skipped.
  // TIFF has two signatures, one for each byte order.
  const uint8_t* p = static_cast<const uint8_t*>(data);
  if (!p) return kFmtUnKnown;
  if (length >= 8 && memcmp(p, "\x89PNG\r\n\x1a\n", 8) == 0) return kFmtPng;
  if (length >= 3 && p[0] == 0xff && p[1] == 0xd8 && p[2] == 0xff) return kFmtJpg;
  if (length >= 12 && memcmp(p, "RIFF", 4) == 0 && memcmp(p + 8, "WEBP", 4) == 0) return kFmtWebp;
  if (length >= 4 && (memcmp(p, "II*\0", 4) == 0 || memcmp(p, "MM\0*", 4) == 0)) return kFmtTiff;
  return kFmtUnKnown;
}

// Runs the matching decoder and turns an allocation failure into an ordinary false, so
// std::bad_alloc from a decoder doesn't reach the loaders.
bool SGImage::decode(const uint8_t* data, size_t length, ImageFormat format, int width, int height, int bits) {
  bool ok = false;
  try {
    // Raw pixels have no signature, so this is the one hint that is obeyed, and it is tested
    // before sniffing: pixels that happen to begin like a PNG are still taken as pixels. Any other
    // hint has no effect on the choice below.
    if (format == kFmtRawData) return decodeRaw(data, length, width, height, bits);
    switch (detectFormat(data, length)) {
      case kFmtPng: ok = decodePNG(data, length); break;
      case kFmtJpg: ok = decodeJPEG(data, length); break;
      case kFmtWebp: ok = decodeWEBP(data, length); break;
      case kFmtTiff: ok = decodeTIFF(data, length); break;
      default: SGLog("SGImage: unknown image format"); break;
    }
  } catch (const std::bad_alloc&) {
    SGLog("SGImage: out of memory while decoding");
    ok = false;
  }
  if (!ok) clear();
  return ok;
}

bool SGImage::decodeRaw(const uint8_t* data, size_t length, int width, int height, int bits) {
  if (bits == 0) bits = 8;   // callers that leave it out mean the only depth there is
  // sideOk() runs before the product, so a negative side never reaches the size_t arithmetic. A 2
  // x 2 picture needs 16 bytes; longer input is accepted and the rest ignored.
  if (bits != 8 || !sideOk(width, height) || length < static_cast<size_t>(width) * height * 4) {
    SGLog("SGImage: raw data of %zu bytes does not hold %d x %d pixels at %d bits", length, width, height, bits);
    return false;
  }
  return initWithPixels(std::vector<uint8_t>(data, data + static_cast<size_t>(width) * height * 4), width,
                        height, true, false);
}

bool SGImage::decodePNG(const uint8_t* data, size_t length) {
  png_image image;
  memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, data, length)) {
    SGLog("SGImage: PNG: %s", image.message);
    return false;
  }
  bool alpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
  // Asking for one of these two layouts makes libpng convert palette, grey and 16-bit files to
  // 8-bit RGB or RGBA. It has to be set before PNG_IMAGE_SIZE, which computes the buffer size from
  // this field.
  image.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  // The header has been read but no pixel memory allocated yet, so this is the point to refuse
  // large sizes. Leaving before the finish call means the reader's state must be freed by hand.
  if (!sideOk(image.width, image.height)) {
    png_image_free(&image);
    SGLog("SGImage: PNG of %u x %u pixels is too large", image.width, image.height);
    return false;
  }
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
  // A row stride of 0 means tightly packed, top-down rows, the layout initWithPixels() expects. No
  // background colour is needed because alpha is kept whenever the file has it.
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
    SGLog("SGImage: PNG: %s", image.message);
    png_image_free(&image);
    return false;
  }
  if (!initWithPixels(std::move(pixels), image.width, image.height, alpha, false)) return false;
  premultiply();
  return true;
}

namespace {

// mgr must stay the first member: libjpeg hands back only a pointer to it, and jpegErrorExit()
// casts that pointer to the whole struct to reach the jump buffer.
struct JpegError {
  jpeg_error_mgr mgr;
  jmp_buf jump;
};

// libjpeg requires that this handler doesn't return, and its default one ends the process. Jumping
// back to the caller's setjmp() makes a broken file an ordinary failure.
void jpegErrorExit(j_common_ptr info) {
  char text[JMSG_LENGTH_MAX];
  info->err->format_message(info, text);
  SGLog("SGImage: JPEG: %s", text);
  longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

// Swallows libjpeg's warnings and trace messages, so a damaged but still decodable file gives no
// output.
void jpegSilence(j_common_ptr, int) {}

}  // namespace

namespace {

// The buffer lives in the caller's frame, so nothing here needs a destructor
// when libjpeg jumps back out of an error.
bool jpegDecodeInto(const uint8_t* data, size_t length, std::vector<uint8_t>* pixels, int* w, int* h) {
  jpeg_decompress_struct info;
  JpegError err;
  info.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = jpegErrorExit;
  err.mgr.emit_message = jpegSilence;
  // Armed before the decompressor is created, since any libjpeg call from there on may report an
  // error and land here. The caller's vector may already have been resized by then, so its
  // contents count only when true is returned.
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, data, static_cast<unsigned long>(length));
  jpeg_read_header(&info, TRUE);
  // Must follow jpeg_read_header(), which fills in default output settings, and precede
  // jpeg_start_decompress(), which uses them. It yields three components, so a row of 100 pixels
  // takes 300 bytes.
  info.out_color_space = JCS_RGB;
  if (!sideOk(info.image_width, info.image_height)) {
    SGLog("SGImage: JPEG of %u x %u pixels is too large", info.image_width, info.image_height);
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_start_decompress(&info);
  size_t stride = static_cast<size_t>(info.output_width) * info.output_components;
  try {
    pixels->resize(stride * info.output_height);
  } catch (const std::bad_alloc&) {
    // The exception passes on to decode(), but the decompressor is a plain C struct without a
    // destructor and has to be released first.
    jpeg_destroy_decompress(&info);
    throw;
  }
  while (info.output_scanline < info.output_height) {
    // output_scanline is advanced by libjpeg as rows are delivered, so the target row is worked
    // out afresh on each turn.
    JSAMPROW row = pixels->data() + stride * info.output_scanline;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  *w = info.output_width;
  *h = info.output_height;
  jpeg_destroy_decompress(&info);
  return true;
}

}  // namespace

bool SGImage::decodeJPEG(const uint8_t* data, size_t length) {
  std::vector<uint8_t> pixels;
  int w = 0, h = 0;
  if (!jpegDecodeInto(data, length, &pixels, &w, &h)) return false;
  return initWithPixels(std::move(pixels), w, h, false, false);
}

bool SGImage::decodeWEBP(const uint8_t* data, size_t length) {
  WebPBitstreamFeatures features;
  // Reads the header only, so size and alpha are known before the pixel buffer is allocated.
  if (WebPGetFeatures(data, length, &features) != VP8_STATUS_OK || !sideOk(features.width, features.height)) {
    SGLog("SGImage: WEBP: bad header");
    return false;
  }
  bool alpha = features.has_alpha != 0;
  int w = features.width, h = features.height;
  std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * (alpha ? 4 : 3));
  int stride = w * (alpha ? 4 : 3);
  // The buffer's size is passed along with the stride, so libwebp can refuse to write when the
  // picture wouldn't fit.
  uint8_t* got = alpha ? WebPDecodeRGBAInto(data, length, pixels.data(), pixels.size(), stride)
                       : WebPDecodeRGBInto(data, length, pixels.data(), pixels.size(), stride);
  if (!got) {
    SGLog("SGImage: WEBP: cannot decode");
    return false;
  }
  if (!initWithPixels(std::move(pixels), w, h, alpha, false)) return false;
  premultiply();
  return true;
}

namespace {

// libtiff reads through these callbacks from memory.
struct TiffSource {
  const uint8_t* data;
  toff_t size, pos;
};

tsize_t tiffRead(thandle_t h, tdata_t buf, tsize_t n) {
  auto* s = static_cast<TiffSource*>(h);
  // A position at or past the end leaves 0 bytes, and a read across the end is shortened: with 10
  // bytes left, a request for 64 copies 10 and returns 10.
  toff_t left = s->pos < s->size ? s->size - s->pos : 0;
  toff_t count = static_cast<toff_t>(n) < left ? static_cast<toff_t>(n) : left;
  memcpy(buf, s->data + s->pos, count);
  s->pos += count;
  return static_cast<tsize_t>(count);
}
tsize_t tiffWrite(thandle_t, tdata_t, tsize_t) { return 0; }
toff_t tiffSeek(thandle_t h, toff_t off, int whence) {
  auto* s = static_cast<TiffSource*>(h);
  // Any whence other than SEEK_CUR and SEEK_END counts from the start. The position isn't clamped
  // here; tiffRead() deals with one beyond the end.
  toff_t base = whence == SEEK_CUR ? s->pos : whence == SEEK_END ? s->size : 0;
  s->pos = base + off;
  return s->pos;
}
int tiffClose(thandle_t) { return 0; }
toff_t tiffSize(thandle_t h) { return static_cast<TiffSource*>(h)->size; }
// Returning 0 says that mapping isn't available, so libtiff fetches data through tiffRead().
int tiffMap(thandle_t, tdata_t*, toff_t*) { return 0; }
void tiffUnmap(thandle_t, tdata_t, toff_t) {}

void tiffQuiet(const char*, const char*, va_list) {}

// libtiff decodes one strip or tile at a time into a buffer of its size, which
// a header of a few bytes can make gigabytes (thousands of samples a pixel).
// Refused: buffers beyond what a 16-bit RGBA picture of this size could need,
// with room for tiles larger than a small picture.
bool tiffWorkOk(TIFF* tif, uint32_t w, uint32_t h) {
  constexpr uint64_t kFloor = 4u << 20;
  uint64_t work = TIFFIsTiled(tif) ? TIFFTileSize64(tif) : TIFFStripSize64(tif);
  // Eight bytes a pixel is four 16-bit samples. A 100 x 100 picture would allow only 80,000 bytes,
  // so the 4 MiB floor applies; at 1024 x 1024 the limit is 8 MiB.
  uint64_t picture = static_cast<uint64_t>(w) * h * 8;
  return work <= (picture > kFloor ? picture : kFloor);
}

}  // namespace

// libtiff hands back premultiplied RGBA whatever the file's alpha kind.
bool SGImage::decodeTIFF(const uint8_t* data, size_t length) {
  // These handlers are global to libtiff, not tied to one file. With them silent, the log lines
  // below are the only report of a failure.
  TIFFSetWarningHandler(tiffQuiet);
  TIFFSetErrorHandler(tiffQuiet);
  // libtiff keeps a pointer to src and reads through it, so src has to live until TIFFClose().
  TiffSource src{data, static_cast<toff_t>(length), 0};
  TIFF* tif = TIFFClientOpen("memory", "rm", &src, tiffRead, tiffWrite, tiffSeek, tiffClose, tiffSize, tiffMap,
                             tiffUnmap);
  if (!tif) {
    SGLog("SGImage: TIFF: cannot open");
    return false;
  }
  // The zeros matter: a missing size tag leaves its variable untouched, and sideOk() then refuses
  // the picture.
  uint32_t w = 0, h = 0;
  uint16_t extra = 0, *extraTypes = nullptr;
  TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w);
  TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h);
  TIFFGetFieldDefaulted(tif, TIFFTAG_EXTRASAMPLES, &extra, &extraTypes);
  bool ok = sideOk(w, h) && tiffWorkOk(tif, w, h);
  std::vector<uint8_t> pixels(ok ? static_cast<size_t>(w) * h * 4 : 0);
  // Top-left orientation gives top-down rows, where libtiff's plain call would start at the
  // bottom. Red sits in the low byte of each 32-bit pixel, so little-endian memory holds R, G, B,
  // A in order.
  ok = ok && TIFFReadRGBAImageOriented(tif, w, h, reinterpret_cast<uint32_t*>(pixels.data()), ORIENTATION_TOPLEFT, 0);
  TIFFClose(tif);
  if (!ok) {
    SGLog("SGImage: TIFF: cannot decode");
    return false;
  }
  // With no extra samples there is no alpha channel, so the fourth byte is dropped below and the
  // image is stored as RGB.
  if (extra > 0) return initWithPixels(std::move(pixels), w, h, true, true);
  std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3);
  for (size_t i = 0, n = static_cast<size_t>(w) * h; i < n; ++i) memcpy(&rgb[i * 3], &pixels[i * 4], 3);
  return initWithPixels(std::move(rgb), w, h, false, false);
}

// The flag makes a second call do nothing, as multiplying twice would darken the colours.
void SGImage::premultiply() {
  if (!m_hasAlpha || m_premultiplied) return;
  for (size_t i = 0; i + 3 < m_data.size(); i += 4) {
    unsigned a = m_data[i + 3];
    // Adding 127 rounds to nearest: 200 at alpha 128 gives (25600 + 127) / 255 = 100. Alpha 255
    // leaves a colour as it is, and alpha 0 turns it to 0.
    for (int c = 0; c < 3; ++c) m_data[i + c] = static_cast<uint8_t>((m_data[i + c] * a + 127) / 255);
  }
  m_premultiplied = true;
}

// ------------------------------------------------------------------ saving

std::vector<uint8_t> SGImage::straightPixels(bool withAlpha) const {
  size_t n = static_cast<size_t>(m_width) * m_height;
  unsigned inBpp = getBytesPerPixel(), outBpp = withAlpha ? 4 : 3;
  std::vector<uint8_t> out(n * outBpp);
  for (size_t i = 0; i < n; ++i) {
    const uint8_t* s = &m_data[i * inBpp];
    uint8_t* d = &out[i * outBpp];
    unsigned a = m_hasAlpha ? s[3] : 255;
    for (int c = 0; c < 3; ++c) {
      unsigned v = s[c];
      // Reverses premultiply() with rounding: 100 at alpha 128 gives (25500 + 64) / 128 = 199, one
      // less than the 200 it came from, so a round trip may lose a little. Alpha 0 is left out to
      // avoid dividing by zero, and 255 needs no change.
      if (m_premultiplied && a > 0 && a < 255) v = (v * 255 + a / 2) / a;
      // A colour larger than its alpha, possible in pixels handed in from outside, would exceed
      // 255 and wrap without this: 200 at alpha 100 gives 510.
      d[c] = static_cast<uint8_t>(v > 255 ? 255 : v);
    }
    if (withAlpha) d[3] = static_cast<uint8_t>(a);
  }
  return out;
}

// The format comes from the extension (.png, .jpg, .jpeg); JPEG never keeps
// alpha, PNG keeps it unless isToRGB. An empty image or another extension: false.
bool SGImage::saveToFile(const char* path, bool isToRGB) {
  if (!path || !*path || m_data.empty()) return false;
  std::string p(path);
  bool ok;
  if (endsWith(p, ".png")) ok = savePNG(p, isToRGB);
  else if (endsWith(p, ".jpg") || endsWith(p, ".jpeg")) ok = saveJPEG(p);
  else {
    SGLog("SGImage: cannot save %s: only .png and .jpg are supported", path);
    return false;
  }
  if (!ok) SGLog("SGImage: cannot write %s", path);
  return ok;
}

bool SGImage::savePNG(const std::string& path, bool isToRGB) const {
  // Dropping alpha writes the straight colours as they are, without blending them onto a
  // background.
  bool alpha = m_hasAlpha && !isToRGB;
  std::vector<uint8_t> pixels = straightPixels(alpha);
  png_image image;
  memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = m_width;
  image.height = m_height;
  image.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  return png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr) != 0;
}

bool SGImage::saveJPEG(const std::string& path) const {
  // Built before setjmp(), because a longjmp() must not skip the destructor of an object created
  // after it.
  std::vector<uint8_t> pixels = straightPixels(false);
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return false;
  jpeg_compress_struct info;
  JpegError err;
  info.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = jpegErrorExit;
  if (setjmp(err.jump)) {
    jpeg_destroy_compress(&info);
    fclose(f);
    return false;
  }
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, f);
  info.image_width = m_width;
  info.image_height = m_height;
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  // Derives its settings from in_color_space, so the colour space must be set first; the quality
  // comes after, or the defaults would replace it.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 90, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = pixels.data() + static_cast<size_t>(info.next_scanline) * m_width * 3;
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  // Buffered bytes may reach the disk only on closing, so a full disk can show up here and must
  // count as a failed save.
  return fclose(f) == 0;
}

}  // namespace stage2d
