/*
 * Builds sprite frames from a texture or from a file name, and the short overloads fill in no
 * rotation, a zero offset and the rectangle's size as the original size. The init methods set the
 * texture source and pass the rest to setGeometry. A frame made from a file name starts without a
 * texture, and getTexture fetches and retains it on demand.
 */
#include "engine/scene/SGSpriteFrame.h"

#include "engine/renderer/SGTexture2D.h"
#include "engine/renderer/SGTextureCache.h"

namespace stage2d {

SGSpriteFrame* SGSpriteFrame::create(const char* filename, const SGRect& rect) {
  return create(filename, rect, false, SGPointZero, rect.size);
}

SGSpriteFrame* SGSpriteFrame::create(const char* filename, const SGRect& rect, bool rotated, const SGPoint& offset,
                                     const SGSize& originalSize) {
  auto* frame = new SGSpriteFrame();
  frame->initWithTextureFilename(filename, rect, rotated, offset, originalSize);
  return autoreleased(frame);
}

SGSpriteFrame* SGSpriteFrame::createWithTexture(SGTexture2D* texture, const SGRect& rect) {
  return createWithTexture(texture, rect, false, SGPointZero, rect.size);
}

SGSpriteFrame* SGSpriteFrame::createWithTexture(SGTexture2D* texture, const SGRect& rect, bool rotated,
                                                const SGPoint& offset, const SGSize& originalSize) {
  auto* frame = new SGSpriteFrame();
  frame->initWithTexture(texture, rect, rotated, offset, originalSize);
  return autoreleased(frame);
}

SGSpriteFrame::~SGSpriteFrame() { SG_SAFE_RELEASE(m_texture); }

void SGSpriteFrame::setGeometry(const SGRect& rect, bool rotated, const SGPoint& offset, const SGSize& originalSize) {
  setRect(rect);
  m_rotated = rotated;
  setOffset(offset);
  // Both fields are written directly because setOriginalSize changes just one of them, unlike
  // setRect and setOffset, which keep their pairs equal.
  m_originalSize = m_originalSizeInPixels = originalSize;
}

bool SGSpriteFrame::initWithTexture(SGTexture2D* texture, const SGRect& rect) {
  return initWithTexture(texture, rect, false, SGPointZero, rect.size);
}

bool SGSpriteFrame::initWithTexture(SGTexture2D* texture, const SGRect& rect, bool rotated, const SGPoint& offset,
                                    const SGSize& originalSize) {
  setTexture(texture);
  // A file name left from an earlier init would be loaded by getTexture if the texture were later
  // set to null.
  m_textureFilename.clear();
  setGeometry(rect, rotated, offset, originalSize);
  return true;
}

bool SGSpriteFrame::initWithTextureFilename(const char* filename, const SGRect& rect) {
  return initWithTextureFilename(filename, rect, false, SGPointZero, rect.size);
}

// The file is only loaded when the frame's texture is first asked for.
bool SGSpriteFrame::initWithTextureFilename(const char* filename, const SGRect& rect, bool rotated,
                                            const SGPoint& offset, const SGSize& originalSize) {
  // A texture kept from before would stop getTexture from ever loading the new file.
  setTexture(nullptr);
  m_textureFilename = filename ? filename : "";
  setGeometry(rect, rotated, offset, originalSize);
  return true;
}

SGTexture2D* SGSpriteFrame::getTexture() {
  // If the load yields null, the file name stays, so the next call tries again.
  if (!m_texture && !m_textureFilename.empty()) setTexture(SGTextureCache::getInstance()->addImage(m_textureFilename.c_str()));
  return m_texture;
}

void SGSpriteFrame::setTexture(SGTexture2D* texture) {
  // Retaining first matters when the same texture is set again: releasing first could destroy it.
  SG_SAFE_RETAIN(texture);
  SG_SAFE_RELEASE(m_texture);
  m_texture = texture;
}

// The copy is not autoreleased, so the caller owns a reference to it. It retains the shared
// texture for itself; a file not yet loaded stays unloaded, and each frame fetches it when asked.
SGObject* SGSpriteFrame::copy() const {
  auto* frame = new SGSpriteFrame();
  frame->m_textureFilename = m_textureFilename;
  frame->setTexture(m_texture);
  frame->m_rect = m_rect;
  frame->m_rectInPixels = m_rectInPixels;
  frame->m_rotated = m_rotated;
  frame->m_offset = m_offset;
  frame->m_offsetInPixels = m_offsetInPixels;
  frame->m_originalSize = m_originalSize;
  frame->m_originalSizeInPixels = m_originalSizeInPixels;
  return frame;
}

}  // namespace stage2d
