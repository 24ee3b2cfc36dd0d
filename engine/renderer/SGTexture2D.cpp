/*
 * Makes GL ES 2 textures from raw pixels, images, rendered text or PVR data, and draws them as
 * single quads. The image, text and PVR routes prepare tightly packed pixels and meet in
 * initWithData, which drops the old texture, checks format and size, binds a new GL name, uploads
 * level 0 and records the shape. It also resets the premultiplied flag, so those routes set the
 * flag after it succeeds, and drawQuad later picks the blend function from it. m_hasMipmaps links
 * uploading to sampling, since it decides which minifying filters may be used. Two atomics hold
 * settings shared by all textures and read when a texture is made.
 */
#include "engine/renderer/SGTexture2D.h"

#include <atomic>
#include <cstdio>
#include <cstring>

#include "engine/platform/Log.h"
#include "engine/renderer/SGGLProgram.h"
#include "engine/renderer/SGGLStateCache.h"
#include "engine/renderer/SGImage.h"
#include "engine/renderer/SGPVR.h"
#include "engine/renderer/SGShaderCache.h"
#include "engine/renderer/SGTextureCrypto.h"

namespace stage2d {

namespace {

// Stored as an int and cast back on reading. The setter keeps out formats that glFormatFor
// refuses, so the value read is one that images can be converted to. A change affects textures
// made afterwards.
std::atomic<int> g_defaultAlphaFormat{kSGTexture2DPixelFormat_Default};
// Handed to the PVR parser by initWithPVRFile at load time, so a change does not reach textures
// already loaded.
std::atomic<bool> g_pvrPremultiplied{false};

// The pair glTexImage2D needs to read the pixels. `format` doubles as the internal format, because
// GLES2 requires the two to be equal.
struct GLFormat {
  GLenum format, type;
};

// Doubles as the test of whether a format can be uploaded at all: the PVRTC formats and values
// outside the enum give false and leave `out` untouched.
bool glFormatFor(SGTexture2DPixelFormat f, GLFormat* out) {
  switch (f) {
    case kSGTexture2DPixelFormat_RGBA8888: *out = {GL_RGBA, GL_UNSIGNED_BYTE}; return true;
    case kSGTexture2DPixelFormat_RGB888: *out = {GL_RGB, GL_UNSIGNED_BYTE}; return true;
    case kSGTexture2DPixelFormat_RGB565: *out = {GL_RGB, GL_UNSIGNED_SHORT_5_6_5}; return true;
    case kSGTexture2DPixelFormat_A8: *out = {GL_ALPHA, GL_UNSIGNED_BYTE}; return true;
    case kSGTexture2DPixelFormat_I8: *out = {GL_LUMINANCE, GL_UNSIGNED_BYTE}; return true;
    case kSGTexture2DPixelFormat_AI88: *out = {GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE}; return true;
    case kSGTexture2DPixelFormat_RGBA4444: *out = {GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4}; return true;
    case kSGTexture2DPixelFormat_RGB5A1: *out = {GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1}; return true;
    default: return false;
  }
}

// v & (v - 1) clears the lowest set bit, so a power of two leaves nothing: 64 & 63 is 0, while 96
// & 95 is 64. Zero is ruled out separately.
bool isPowerOfTwo(unsigned v) { return v && !(v & (v - 1)); }

// Picks the largest alignment that divides the row, so GL expects no padding between rows. Five
// RGB888 pixels take 15 bytes and need alignment 1; with GL's default of 4 it would step 16 bytes
// a row and skew the picture.
GLint unpackAlignment(size_t rowBytes) {
  return rowBytes % 8 == 0 ? 8 : rowBytes % 4 == 0 ? 4 : rowBytes % 2 == 0 ? 2 : 1;
}

// A format not listed here is uploaded as RGBA8888, so its pixels must already be laid out as four
// bytes each in that order.
SGTexture2DPixelFormat formatForPVR(SGPVRPixelFormat f) {
  switch (f) {
    case kSGPVR_RGB888: return kSGTexture2DPixelFormat_RGB888;
    case kSGPVR_RGB565: return kSGTexture2DPixelFormat_RGB565;
    case kSGPVR_RGBA4444: return kSGTexture2DPixelFormat_RGBA4444;
    case kSGPVR_RGBA5551: return kSGTexture2DPixelFormat_RGB5A1;
    case kSGPVR_A8: return kSGTexture2DPixelFormat_A8;
    case kSGPVR_I8: return kSGTexture2DPixelFormat_I8;
    case kSGPVR_AI88: return kSGTexture2DPixelFormat_AI88;
    default: return kSGTexture2DPixelFormat_RGBA8888;
  }
}

// The weights add up to 1000 and the 500 rounds to nearest: white gives 255500 / 1000 = 255, pure
// red 76745 / 1000 = 76.
uint8_t luminance(const uint8_t* p) { return static_cast<uint8_t>((p[0] * 299 + p[1] * 587 + p[2] * 114 + 500) / 1000); }

// `i` counts 16-bit pixels, not bytes. The value is stored in the machine's own byte order, which
// is what GL expects of the packed short types.
void put16(std::vector<uint8_t>* out, size_t i, uint16_t v) { memcpy(out->data() + 2 * i, &v, 2); }

}  // namespace

// ------------------------------------------------------------------ pixel conversion

bool sgConvertPixels(const uint8_t* pixels, size_t count, bool hasAlpha, SGTexture2DPixelFormat format,
                     std::vector<uint8_t>* out) {
  unsigned bpp = SGTexture2D::bitsPerPixelForFormat(format);
  GLFormat gl;
  // Refused before `out` is touched, so a failed call leaves the caller's buffer as it was.
  if (!glFormatFor(format, &gl) || bpp == 0) return false;
  // The formats that get this far take whole bytes per pixel, so the division is exact: 10 pixels
  // of RGB565 need 10 * 16 / 8 = 20 bytes.
  out->assign(count * bpp / 8, 0);
  unsigned inBpp = hasAlpha ? 4 : 3;
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* p = pixels + i * inBpp;
    // RGB input counts as opaque, which makes an A8 result 255 throughout.
    uint8_t a = hasAlpha ? p[3] : 255;
    switch (format) {
      // Three bytes are copied and the alpha is set apart, because RGB input has no fourth byte
      // belonging to this pixel.
      case kSGTexture2DPixelFormat_RGBA8888: memcpy(&(*out)[i * 4], p, 3); (*out)[i * 4 + 3] = a; break;
      case kSGTexture2DPixelFormat_RGB888: memcpy(&(*out)[i * 3], p, 3); break;
      case kSGTexture2DPixelFormat_RGB565:
        // Low bits are cut off, not rounded: (255, 128, 0) becomes 31, 32, 0 and packs to 0xFC00.
        put16(out, i, static_cast<uint16_t>(((p[0] >> 3) << 11) | ((p[1] >> 2) << 5) | (p[2] >> 3)));
        break;
      case kSGTexture2DPixelFormat_A8: (*out)[i] = a; break;
      case kSGTexture2DPixelFormat_I8: (*out)[i] = luminance(p); break;
      case kSGTexture2DPixelFormat_AI88: (*out)[i * 2] = luminance(p); (*out)[i * 2 + 1] = a; break;
      case kSGTexture2DPixelFormat_RGBA4444:
        // Red lands in the top four bits and alpha in the lowest: (255, 128, 0, 255) packs to
        // 0xF80F.
        put16(out, i, static_cast<uint16_t>(((p[0] >> 4) << 12) | ((p[1] >> 4) << 8) | ((p[2] >> 4) << 4) | (a >> 4)));
        break;
      case kSGTexture2DPixelFormat_RGB5A1:
        // Alpha keeps its top bit alone, so 128 and above turn opaque and 127 and below fully
        // transparent.
        put16(out, i, static_cast<uint16_t>(((p[0] >> 3) << 11) | ((p[1] >> 3) << 6) | ((p[2] >> 3) << 1) | (a >> 7)));
        break;
      default: return false;
    }
  }
  return true;
}

// ------------------------------------------------------------------ life

SGTexture2D::SGTexture2D() = default;

// Deletes the GL name if there is still one, so the context must be current then, unless
// forgetGLName has cleared the name first.
SGTexture2D::~SGTexture2D() {
  releaseName();
  SG_SAFE_RELEASE(m_shaderProgram);
}

SGTexture2D* SGTexture2D::create() { return autoreleased(new SGTexture2D()); }

std::string SGTexture2D::description() const {
  char text[128];
  snprintf(text, sizeof text, "<SGTexture2D | GL name %u | %u x %u pixels | %s>", m_name, m_pixelsWide,
           m_pixelsHigh, stringForFormat());
  return text;
}

// Returns the texture to its empty state; a second call finds name 0 and deletes nothing. The
// pixel format, the premultiplied flag and the shader program are kept.
void SGTexture2D::releaseName() {
  if (m_name) sgGLDeleteTexture(m_name);
  m_name = 0;
  m_pixelsWide = m_pixelsHigh = 0;
  m_contentSize = SGSizeZero;
  m_maxS = m_maxT = 0;
  m_hasMipmaps = false;
}

// Sizes, format and texture coordinates stay as they were. With the name at 0, a later releaseName
// cannot delete a texture of the new context that happens to have the same number.
void SGTexture2D::forgetGLName() {
  m_name = 0;
  m_hasMipmaps = false;
}

// Retaining comes before releasing so that setting the program already held cannot destroy it in
// between.
void SGTexture2D::setShaderProgram(SGGLProgram* program) {
  SG_SAFE_RETAIN(program);
  SG_SAFE_RELEASE(m_shaderProgram);
  m_shaderProgram = program;
}

// ------------------------------------------------------------------ initialisation

void SGTexture2D::setShape(SGTexture2DPixelFormat format, unsigned w, unsigned h, const SGSize& contentSize) {
  m_pixelFormat = format;
  m_pixelsWide = w;
  m_pixelsHigh = h;
  m_contentSize = contentSize;
  // The part of the texture the contents cover: 100 pixels of content in a texture 128 wide give
  // 0.78125. initWithData has refused zero sizes, so the division is sound.
  m_maxS = contentSize.width / static_cast<float>(w);
  m_maxT = contentSize.height / static_cast<float>(h);
  // The default program fills in where none is set; one chosen earlier survives a new init.
  if (!m_shaderProgram) setShaderProgram(SGShaderCache::getInstance()->programForKey(kSGShader_PositionTextureColor));
}

bool SGTexture2D::upload(const void* data, SGTexture2DPixelFormat format, unsigned w, unsigned h, GLint level) {
  GLFormat gl;
  // The result is not looked at because initWithData, which runs before any upload, has already
  // checked the format.
  glFormatFor(format, &gl);
  glPixelStorei(GL_UNPACK_ALIGNMENT, unpackAlignment(static_cast<size_t>(w) * bitsPerPixelForFormat(format) / 8));
  // Acts on whichever texture is bound, so the caller has to bind first.
  glTexImage2D(GL_TEXTURE_2D, level, gl.format, w, h, 0, gl.format, gl.type, data);
  GLenum err = glGetError();
  if (err != GL_NO_ERROR) {
    SGLog("SGTexture2D: uploading %u x %u %s pixels failed: GL error 0x%04x", w, h, stringForFormat(format), err);
    return false;
  }
  return true;
}

// Sizes of zero, sizes over the GL limit and formats GL cannot sample are refused.
bool SGTexture2D::initWithData(const void* data, SGTexture2DPixelFormat format, unsigned pixelsWide,
                               unsigned pixelsHigh, const SGSize& contentSize) {
  // Done before the checks, so each failure below leaves an empty texture and not the previous
  // contents.
  releaseName();
  GLFormat gl;
  if (!glFormatFor(format, &gl)) {
    SGLog("SGTexture2D: pixel format %d cannot be uploaded", static_cast<int>(format));
    return false;
  }
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
  // A limit of 0 means the query gave no answer; the size is then left for glTexImage2D to judge.
  if (pixelsWide == 0 || pixelsHigh == 0 || (maxSize > 0 && (pixelsWide > unsigned(maxSize) || pixelsHigh > unsigned(maxSize)))) {
    SGLog("SGTexture2D: a texture of %u x %u pixels is not possible (limit %d)", pixelsWide, pixelsHigh, maxSize);
    return false;
  }
  // glGetError hands out errors left by earlier calls too; unless they are drained, upload would
  // take one of them for its own failure.
  while (glGetError() != GL_NO_ERROR) {}
  glGenTextures(1, &m_name);
  sgGLBindTexture2D(m_name);
  // Needed even for plain textures: GL's default minifying filter expects mipmaps, so a texture
  // with level 0 alone would be incomplete and sample as black.
  applyParameters(GL_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE);
  if (!upload(data, format, pixelsWide, pixelsHigh, 0)) {
    releaseName();
    return false;
  }
  setShape(format, pixelsWide, pixelsHigh, contentSize);
  // Raw pixels are taken to have straight alpha. A caller that knows better sets the flag after
  // this returns, as setting it earlier would be undone here.
  m_hasPremultipliedAlpha = false;
  return true;
}

bool SGTexture2D::initWithImage(SGImage* image) {
  if (!image || image->isEmpty()) return initWithImage(image, kSGTexture2DPixelFormat_Default);
  auto format = defaultAlphaPixelFormat();
  // An opaque image gains nothing from an alpha channel: keep the colour depth, drop the alpha.
  if (!image->hasAlpha()) {
    // For an opaque image RGBA4444 and RGB5A1 both become RGB565; a default of A8, I8 or AI88 is
    // kept as chosen.
    if (format == kSGTexture2DPixelFormat_RGBA8888) format = kSGTexture2DPixelFormat_RGB888;
    else if (format == kSGTexture2DPixelFormat_RGBA4444 || format == kSGTexture2DPixelFormat_RGB5A1)
      format = kSGTexture2DPixelFormat_RGB565;
  }
  return initWithImage(image, format);
}

// A null or empty image is refused. Opaque images count as premultiplied:
// with alpha 1 both blends agree, and fading then scales the colour too.
bool SGTexture2D::initWithImage(SGImage* image, SGTexture2DPixelFormat format) {
  if (!image || image->isEmpty()) {
    releaseName();
    SGLog("SGTexture2D: no image to make a texture of");
    return false;
  }
  std::vector<uint8_t> converted;
  // Widened before multiplying, so the product of two int sizes is not limited to the int range.
  size_t count = static_cast<size_t>(image->getWidth()) * image->getHeight();
  if (!sgConvertPixels(image->getData(), count, image->hasAlpha(), format, &converted)) {
    // initWithData has not run yet at this point, so the old texture must be dropped here.
    releaseName();
    SGLog("SGTexture2D: cannot convert an image to %s", stringForFormat(format));
    return false;
  }
  SGSize size(static_cast<float>(image->getWidth()), static_cast<float>(image->getHeight()));
  if (!initWithData(converted.data(), format, image->getWidth(), image->getHeight(), size)) return false;
  m_hasPremultipliedAlpha = image->isPremultipliedAlpha() || !image->hasAlpha();
  return true;
}

bool SGTexture2D::initWithString(const char* text, const char* fontName, float fontSize) {
  // Zero dimensions mean no wrapping and a bitmap of the text's own size, so centring shows in how
  // lines of unequal length sit against each other.
  return initWithString(text, fontName, fontSize, SGSizeZero, kSGTextAlignmentCenter,
                        kSGVerticalTextAlignmentTop);
}

// White text in premultiplied RGBA8888, so the sprite colour tints it. A zero
// dimension takes the text's own extent. An empty text is refused.
bool SGTexture2D::initWithString(const char* text, const char* fontName, float fontSize, const SGSize& dimensions,
                                 SGTextAlignment hAlignment, SGVerticalTextAlignment vAlignment) {
  releaseName();
  if (!text || !*text) return false;
  SGTextBitmap bitmap;
  if (!sgRenderText(text, fontName, fontSize, static_cast<int>(dimensions.width), static_cast<int>(dimensions.height),
                    hAlignment, vAlignment, &bitmap))
    return false;
  std::vector<uint8_t> rgba(bitmap.alpha.size() * 4);
  // The coverage goes into all four channels, which is white already multiplied by its alpha:
  // coverage 128 gives (128, 128, 128, 128).
  for (size_t i = 0; i < bitmap.alpha.size(); ++i) memset(&rgba[i * 4], bitmap.alpha[i], 4);
  SGSize size(static_cast<float>(bitmap.width), static_cast<float>(bitmap.height));
  if (!initWithData(rgba.data(), kSGTexture2DPixelFormat_RGBA8888, bitmap.width, bitmap.height, size)) return false;
  m_hasPremultipliedAlpha = true;
  return true;
}

bool SGTexture2D::initWithPVRFile(const char* path) {
  releaseName();
  std::vector<uint8_t> bytes;
  if (!path || !*path || !sgReadWholeFile(path, &bytes)) {
    SGLog("SGTexture2D: cannot read PVR file %s", path ? path : "(null)");
    return false;
  }
  // The container is recognised by its contents, not by the path. Its payload takes the place of
  // `bytes`, so the parsing below is the same for both kinds of file.
  if (SGTextureCrypto::isContainer(bytes.data(), bytes.size())) {
    std::vector<uint8_t> payload;
    SGTextureCrypto::PayloadKind kind;
    if (!SGTextureCrypto::open(bytes.data(), bytes.size(), &payload, &kind)) return false;
    bytes.swap(payload);
  }
  SGPVRData pvr;
  if (!SGPVR::parse(bytes.data(), bytes.size(), pvrImagesHavePremultipliedAlpha(), &pvr)) return false;
  return initWithPVRData(pvr);
}

// Every mip level the container holds is uploaded; with more than one the
// texture samples them.
bool SGTexture2D::initWithPVRData(const SGPVRData& pvr) {
  SGTexture2DPixelFormat format = formatForPVR(pvr.format);
  SGSize size(static_cast<float>(pvr.width), static_cast<float>(pvr.height));
  // The empty test must come first, because mipmaps[0] needs an entry. Offsets count from the
  // start of pvr.pixels.
  if (pvr.mipmaps.empty() || !initWithData(pvr.pixels.data() + pvr.mipmaps[0].offset, format, pvr.width, pvr.height, size))
    return false;
  for (size_t i = 1; i < pvr.mipmaps.size(); ++i) {
    const SGPVRMipmap& m = pvr.mipmaps[i];
    // Goes to the texture that initWithData left bound, so nothing in this loop may bind another.
    if (!upload(pvr.pixels.data() + m.offset, format, m.width, m.height, static_cast<GLint>(i))) break;
    m_hasMipmaps = true;
  }
  // initWithData chose GL_LINEAR, which samples level 0 alone; the further levels come into use
  // with this filter.
  if (m_hasMipmaps) applyParameters(GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE);
  // As with images, pixels without alpha count as premultiplied.
  m_hasPremultipliedAlpha = pvr.premultiplied || !pvr.hasAlpha;
  return true;
}

// ------------------------------------------------------------------ sampling

void SGTexture2D::applyParameters(GLint minFilter, GLint magFilter, GLint wrapS, GLint wrapT) {
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magFilter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrapS);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrapT);
}

// GLES2 samples a non-power-of-two texture only with clamped wraps and no
// mipmap filter: such parameters are refused (logged) rather than leaving a
// texture that draws black.
void SGTexture2D::setTexParameters(const sgTexParams& params) {
  if (!m_name) return;
  bool npot = !isPowerOfTwo(m_pixelsWide) || !isPowerOfTwo(m_pixelsHigh);
  // GLES2 has six minifying filters, and the four besides these two all read mipmaps.
  bool mipFilter = params.minFilter != GL_LINEAR && params.minFilter != GL_NEAREST;
  if (npot && (params.wrapS != GL_CLAMP_TO_EDGE || params.wrapT != GL_CLAMP_TO_EDGE || mipFilter)) {
    SGLog("SGTexture2D: a %u x %u texture needs clamped wraps and no mipmap filter", m_pixelsWide, m_pixelsHigh);
    return;
  }
  // A mipmap filter on a texture with level 0 alone would make it incomplete, and it would draw
  // black.
  if (mipFilter && !m_hasMipmaps) {
    SGLog("SGTexture2D: a mipmap filter needs mipmaps (generateMipmap first)");
    return;
  }
  sgGLBindTexture2D(m_name);
  applyParameters(params.minFilter, params.magFilter, params.wrapS, params.wrapT);
}

// Changes the two filters and leaves the wrap modes alone, so it suits textures of any size.
void SGTexture2D::setAntiAliasTexParameters() {
  if (!m_name) return;
  sgGLBindTexture2D(m_name);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, m_hasMipmaps ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

void SGTexture2D::setAliasTexParameters() {
  if (!m_name) return;
  sgGLBindTexture2D(m_name);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, m_hasMipmaps ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

// Builds the smaller levels from level 0 but leaves the filter as it is; call
// setAntiAliasTexParameters or setTexParameters afterwards to have them sampled.
void SGTexture2D::generateMipmap() {
  if (!m_name) return;
  if (!isPowerOfTwo(m_pixelsWide) || !isPowerOfTwo(m_pixelsHigh)) {
    SGLog("SGTexture2D: mipmaps need power-of-two sizes, not %u x %u", m_pixelsWide, m_pixelsHigh);
    return;
  }
  sgGLBindTexture2D(m_name);
  glGenerateMipmap(GL_TEXTURE_2D);
  m_hasMipmaps = true;
}

// ------------------------------------------------------------------ drawing

void SGTexture2D::drawQuad(const GLfloat* vertices, const GLfloat* coordinates) {
  if (!m_name) return;
  // Uses the shader without a colour attribute, not m_shaderProgram, because no colours are
  // supplied here.
  SGGLProgram* program = SGShaderCache::getInstance()->programForKey(kSGShader_PositionTexture);
  if (!program) return;
  sgGLEnableVertexAttribs(kSGVertexAttribFlag_Position | kSGVertexAttribFlag_TexCoords);
  program->use();
  program->setUniformsForBuiltins();
  sgGLBindTexture2D(m_name);
  // Premultiplied colours already carry their alpha; multiplying by it again would darken soft
  // edges.
  if (m_hasPremultipliedAlpha) sgGLBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  else sgGLBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // With a buffer bound, GL would read the two pointers below as offsets into it instead of as
  // addresses in client memory.
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glVertexAttribPointer(kSGVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, 0, vertices);
  glVertexAttribPointer(kSGVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, 0, coordinates);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  sgIncrementGLDraws(1);
}

void SGTexture2D::drawAtPoint(const SGPoint& point) {
  drawInRect(SGRect(point.x, point.y, m_contentSize.width, m_contentSize.height));
}

void SGTexture2D::drawInRect(const SGRect& rect) {
  // Corners run bottom left, bottom right, top left, top right, in step with `vertices`. The
  // bottom ones take m_maxT because t = 0 is the top row; without that the image would be upside
  // down.
  GLfloat coordinates[] = {0, m_maxT, m_maxS, m_maxT, 0, 0, m_maxS, 0};
  GLfloat vertices[] = {rect.getMinX(), rect.getMinY(), rect.getMaxX(), rect.getMinY(),
                        rect.getMinX(), rect.getMaxY(), rect.getMaxX(), rect.getMaxY()};
  drawQuad(vertices, coordinates);
}

// ------------------------------------------------------------------ formats

size_t SGTexture2D::byteSize() const {
  return static_cast<size_t>(m_pixelsWide) * m_pixelsHigh * bitsPerPixelForFormat() / 8;
}

const char* SGTexture2D::stringForFormat(SGTexture2DPixelFormat format) {
  // Indexed by the enum's value, so the order must follow SGTexture2DPixelFormat. As unsigned, a
  // negative value becomes large and also ends up as "unknown".
  static const char* names[] = {"RGBA8888", "RGB888", "RGB565", "A8", "I8", "AI88", "RGBA4444", "RGB5A1", "PVRTC4", "PVRTC2"};
  unsigned i = static_cast<unsigned>(format);
  return i < sizeof names / sizeof names[0] ? names[i] : "unknown";
}

unsigned int SGTexture2D::bitsPerPixelForFormat(SGTexture2DPixelFormat format) {
  // In the enum's order as well; a new format needs an entry in both tables and in glFormatFor.
  static const unsigned bits[] = {32, 24, 16, 8, 8, 16, 16, 16, 4, 2};
  unsigned i = static_cast<unsigned>(format);
  return i < sizeof bits / sizeof bits[0] ? bits[i] : 0;
}

void SGTexture2D::setDefaultAlphaPixelFormat(SGTexture2DPixelFormat format) {
  GLFormat gl;
  if (!glFormatFor(format, &gl)) return;   // unknown, or a compressed format no image converts to
  g_defaultAlphaFormat = format;
}

SGTexture2DPixelFormat SGTexture2D::defaultAlphaPixelFormat() {
  return static_cast<SGTexture2DPixelFormat>(g_defaultAlphaFormat.load());
}

void SGTexture2D::PVRImagesHavePremultipliedAlpha(bool premultiplied) { g_pvrPremultiplied = premultiplied; }
bool SGTexture2D::pvrImagesHavePremultipliedAlpha() { return g_pvrPremultiplied; }

}  // namespace stage2d
