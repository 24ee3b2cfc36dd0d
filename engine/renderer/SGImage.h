// A decoded image in memory: 8 bits per component, RGBA (4 bytes a pixel) when
// the image has alpha, RGB (3 bytes) when it has none, rows top-down.
//
// Decoders: PNG, JPEG, WEBP, TIFF, and raw RGBA8888 pixels. The format argument
// is a hint: data whose first bytes name a known format is decoded as that format
// whatever the hint, so a misnamed file still loads. Images with alpha are kept
// with premultiplied alpha (the blend the renderer uses); saving undoes it.
// Every failure returns false with one log line and leaves the image empty.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/SGObject.h"

namespace stage2d {

class SGImage : public SGObject {
 public:
  enum ImageFormat : int { kFmtJpg = 0, kFmtPng, kFmtTiff, kFmtWebp, kFmtRawData, kFmtUnKnown };

  // High nibble: 1 top, 2 bottom, 3 vertical centre; low nibble: 1 left, 2 right, 3 centre.
  enum TextAlign : int {
    kAlignCenter = 0x33,
    kAlignTop = 0x13,
    kAlignTopRight = 0x12,
    kAlignRight = 0x32,
    kAlignBottomRight = 0x22,
    kAlignBottom = 0x23,
    kAlignBottomLeft = 0x21,
    kAlignLeft = 0x31,
    kAlignTopLeft = 0x11,
  };

  static constexpr int kMaxSide = 16384;                 // larger images are refused,
  static constexpr long long kMaxPixels = 8192LL * 8192;  // and so are those with more pixels

  SGImage() = default;                      // public: the binding constructs images in place
  static SGImage* create();

  // ---------------------------------------------------------------- loading
  bool initWithImageFile(const char* path, ImageFormat format = kFmtPng);           // resolves through SGFileUtils
  bool initWithImageFileThreadSafe(const char* fullPath, ImageFormat format = kFmtPng);  // no path cache: any thread
  bool initWithImageData(const void* data, size_t length, ImageFormat format = kFmtUnKnown, int width = 0,
                         int height = 0, int bitsPerComponent = 8);
  bool initWithString(const char* text, int width = 0, int height = 0, TextAlign align = kAlignCenter,
                      const char* fontName = nullptr, int fontSize = 0);
  // Takes RGBA8888 (hasAlpha) or RGB888 pixels as they are.
  bool initWithPixels(std::vector<uint8_t> pixels, int width, int height, bool hasAlpha, bool premultiplied);

  // ---------------------------------------------------------------- saving
  bool saveToFile(const char* path, bool isToRGB = true);   // .png or .jpg/.jpeg by the file's extension

  // ---------------------------------------------------------------- contents
  unsigned char* getData() { return m_data.empty() ? nullptr : m_data.data(); }
  const unsigned char* getData() const { return m_data.empty() ? nullptr : m_data.data(); }
  size_t getDataLen() const { return m_data.size(); }
  unsigned int getWidth() const { return m_width; }
  unsigned int getHeight() const { return m_height; }
  int getBitsPerComponent() const { return m_bitsPerComponent; }
  bool hasAlpha() const { return m_hasAlpha; }
  bool isPremultipliedAlpha() const { return m_premultiplied; }
  unsigned int getBytesPerPixel() const { return m_hasAlpha ? 4 : 3; }
  bool isEmpty() const { return m_data.empty(); }

  static ImageFormat detectFormat(const void* data, size_t length);  // kFmtUnKnown when no magic matches

 private:
  bool decode(const uint8_t* data, size_t length, ImageFormat format, int width, int height, int bits);
  bool decodePNG(const uint8_t* data, size_t length);
  bool decodeJPEG(const uint8_t* data, size_t length);
  bool decodeWEBP(const uint8_t* data, size_t length);
  bool decodeTIFF(const uint8_t* data, size_t length);
  bool decodeRaw(const uint8_t* data, size_t length, int width, int height, int bits);
  bool savePNG(const std::string& path, bool isToRGB) const;
  bool saveJPEG(const std::string& path) const;
  std::vector<uint8_t> straightPixels(bool withAlpha) const;  // alpha un-premultiplied, alpha dropped if asked
  void premultiply();
  void clear();

  std::vector<uint8_t> m_data;
  unsigned int m_width = 0, m_height = 0;
  int m_bitsPerComponent = 0;
  bool m_hasAlpha = false, m_premultiplied = false;
};

// Reads a whole file, resolving the name through the file utilities (assets,
// search paths). False, with the buffer empty, when it cannot be read.
bool sgReadWholeFile(const std::string& path, std::vector<uint8_t>* out, bool resolve = true);

}  // namespace stage2d
