// A GL texture with the size of its contents and the pixel format it was
// uploaded in. Made from an image (converted to a chosen pixel format), from raw
// pixels, from text, or from an uncompressed PVR container.
//
// Every init... replaces what the texture held before; a failed one leaves the
// texture empty (GL name 0) and logs why. GL calls need a current context.
// Texture coordinate t = 0 is the first (top) row of the image.
#pragma once

#include <GLES2/gl2.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/SGObject.h"
#include "engine/base/SGTypes.h"
#include "engine/renderer/SGText.h"

namespace stage2d {

class SGImage;
class SGGLProgram;
struct SGPVRData;

enum SGTexture2DPixelFormat {
  kSGTexture2DPixelFormat_RGBA8888 = 0,
  kSGTexture2DPixelFormat_RGB888 = 1,
  kSGTexture2DPixelFormat_RGB565 = 2,
  kSGTexture2DPixelFormat_A8 = 3,
  kSGTexture2DPixelFormat_I8 = 4,
  kSGTexture2DPixelFormat_AI88 = 5,
  kSGTexture2DPixelFormat_RGBA4444 = 6,
  kSGTexture2DPixelFormat_RGB5A1 = 7,
  kSGTexture2DPixelFormat_PVRTC4 = 8,   // named for completeness: no GL here can sample them
  kSGTexture2DPixelFormat_PVRTC2 = 9,
  kSGTexture2DPixelFormat_Default = kSGTexture2DPixelFormat_RGBA8888,
};

class SGTexture2D : public SGObject {
 public:
  SGTexture2D();                        // public: the binding constructs textures in place
  ~SGTexture2D() override;
  static SGTexture2D* create();
  std::string description() const;     // "<SGTexture2D | GL name 3 | 64 x 32 pixels | RGBA8888>"

  // ---------------------------------------------------------------- initialisation
  // `data` holds pixelsWide x pixelsHigh pixels of `format`, rows packed tightly
  // (null: contents left undefined, for render targets).
  bool initWithData(const void* data, SGTexture2DPixelFormat format, unsigned int pixelsWide,
                    unsigned int pixelsHigh, const SGSize& contentSize);
  bool initWithImage(SGImage* image);   // in the default alpha format (opaque images: see .cpp)
  bool initWithImage(SGImage* image, SGTexture2DPixelFormat format);
  bool initWithString(const char* text, const char* fontName, float fontSize);
  bool initWithString(const char* text, const char* fontName, float fontSize, const SGSize& dimensions,
                      SGTextAlignment hAlignment, SGVerticalTextAlignment vAlignment);
  bool initWithPVRFile(const char* path);   // a PVR container, or an encrypted container holding one
  bool initWithPVRData(const SGPVRData& pvr);

  // ---------------------------------------------------------------- drawing
  void drawAtPoint(const SGPoint& point);   // bottom-left corner at point, content size
  void drawInRect(const SGRect& rect);

  // ---------------------------------------------------------------- sampling
  void setTexParameters(const sgTexParams& params);
  void setAntiAliasTexParameters();         // linear (linear-mipmap-nearest with mipmaps)
  void setAliasTexParameters();             // nearest
  void generateMipmap();                    // power-of-two sizes only
  bool hasMipmaps() const { return m_hasMipmaps; }

  // ---------------------------------------------------------------- attributes
  GLuint getName() const { return m_name; }
  SGTexture2DPixelFormat getPixelFormat() const { return m_pixelFormat; }
  unsigned int getPixelsWide() const { return m_pixelsWide; }
  unsigned int getPixelsHigh() const { return m_pixelsHigh; }
  SGSize getContentSize() const { return m_contentSize; }      // points (one point a pixel)
  const SGSize& getContentSizeInPixels() const { return m_contentSize; }
  float getMaxS() const { return m_maxS; }
  void setMaxS(float s) { m_maxS = s; }
  float getMaxT() const { return m_maxT; }
  void setMaxT(float t) { m_maxT = t; }
  bool hasPremultipliedAlpha() const { return m_hasPremultipliedAlpha; }
  SGGLProgram* getShaderProgram() const { return m_shaderProgram; }
  void setShaderProgram(SGGLProgram* program);                 // retained
  const char* stringForFormat() const { return stringForFormat(m_pixelFormat); }
  unsigned int bitsPerPixelForFormat() const { return bitsPerPixelForFormat(m_pixelFormat); }
  size_t byteSize() const;                                     // GL memory of level 0

  // ---------------------------------------------------------------- formats
  static const char* stringForFormat(SGTexture2DPixelFormat format);      // "RGBA8888"...; "unknown"
  static unsigned int bitsPerPixelForFormat(SGTexture2DPixelFormat format);  // 0 for an unknown format
  static void setDefaultAlphaPixelFormat(SGTexture2DPixelFormat format);  // unknown and PVRTC formats are ignored
  static SGTexture2DPixelFormat defaultAlphaPixelFormat();
  static void PVRImagesHavePremultipliedAlpha(bool premultiplied);        // for v2 files, which do not say
  static bool pvrImagesHavePremultipliedAlpha();

  // ---------------------------------------------------------------- data handed to the texture
  void keepData(void* data, unsigned int length) {}   // the texture keeps no copy: nothing to do
  void releaseData(void* data) { free(data); }        // data from malloc

  // ---------------------------------------------------------------- context loss
  void forgetGLName();                  // the context is gone: drop the name without deleting it

 private:
  void releaseName();
  bool upload(const void* data, SGTexture2DPixelFormat format, unsigned int w, unsigned int h, GLint level);
  void applyParameters(GLint minFilter, GLint magFilter, GLint wrapS, GLint wrapT);
  void drawQuad(const GLfloat* vertices, const GLfloat* coordinates);
  void setShape(SGTexture2DPixelFormat format, unsigned int w, unsigned int h, const SGSize& contentSize);

  GLuint m_name = 0;
  SGTexture2DPixelFormat m_pixelFormat = kSGTexture2DPixelFormat_Default;
  unsigned int m_pixelsWide = 0, m_pixelsHigh = 0;
  SGSize m_contentSize;
  float m_maxS = 0, m_maxT = 0;
  bool m_hasPremultipliedAlpha = false, m_hasMipmaps = false;
  SGGLProgram* m_shaderProgram = nullptr;
};

// Converts 8-bit RGBA (or RGB when !hasAlpha) pixels to `format`; false for
// PVRTC or an unknown format. Grey formats take the luminance.
bool sgConvertPixels(const uint8_t* pixels, size_t count, bool hasAlpha, SGTexture2DPixelFormat format,
                     std::vector<uint8_t>* out);

}  // namespace stage2d
