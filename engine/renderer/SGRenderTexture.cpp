/*
 * Lets nodes draw into an offscreen texture and shows the result through a child sprite.
 * Initialisation makes the texture, then a framebuffer around it, then the sprite. begin() saves
 * the bound framebuffer and viewport in members and pushes both matrices; end() undoes this. There
 * is one set of saved values, so pairs on the same object do not nest.
 */
#include "engine/renderer/SGRenderTexture.h"

#include "engine/platform/Log.h"
#include "engine/renderer/SGGLStateCache.h"
#include "engine/renderer/SGMatrixStack.h"
#include "engine/renderer/SGTexture2D.h"
#include "engine/scene/SGSprite.h"

namespace stage2d {

GLint sgCurrentFramebuffer() {
  GLint fbo = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &fbo);
  return fbo;
}

// The names are written to `fbo` and `depth` even when the result is false, so the caller has to
// delete them in either case. The renderbuffer binding is left at 0, not restored.
bool sgMakeFramebuffer(SGTexture2D* texture, GLuint* fbo, GLuint* depth, const char* owner) {
  const GLint old = sgCurrentFramebuffer();
  glGenFramebuffers(1, fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, *fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture->getName(), 0);
  glGenRenderbuffers(1, depth);
  glBindRenderbuffer(GL_RENDERBUFFER, *depth);
  // OpenGL ES 2.0 calls a framebuffer incomplete when its attachments differ in size, so the depth
  // buffer takes the texture's pixel size.
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, static_cast<GLsizei>(texture->getPixelsWide()),
                        static_cast<GLsizei>(texture->getPixelsHigh()));
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, *depth);
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, old);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    SGLog("%s: the framebuffer is incomplete (0x%x)", owner, status);
    return false;
  }
  return true;
}

SGRenderTexture* SGRenderTexture::create(int width, int height) {
  auto* texture = new SGRenderTexture;
  // Initialisation can stop halfway; the destructor copes because it tests each GL name and the
  // texture before freeing them.
  if (!texture->initWithWidthAndHeight(width, height)) {
    texture->release();
    return nullptr;
  }
  texture->autorelease();
  return texture;
}

bool SGRenderTexture::initWithWidthAndHeight(int width, int height) {
  if (!SGNode::init()) return false;
  if (width <= 0 || height <= 0) {
    SGLog("SGRenderTexture: a size of %d x %d is refused", width, height);
    return false;
  }
  m_texture = new SGTexture2D;
  if (!m_texture->initWithData(nullptr, kSGTexture2DPixelFormat_RGBA8888, width, height,
                               SGSize(static_cast<float>(width), static_cast<float>(height)))) {
    return false;
  }
  if (!sgMakeFramebuffer(m_texture, &m_fbo, &m_depth, "SGRenderTexture")) return false;
  m_sprite = SGSprite::createWithTexture(m_texture);
  if (!m_sprite) return false;
  m_sprite->setFlipY(true);
  m_sprite->setAnchorPoint(SGPointZero);
  addChild(m_sprite);
  setContentSize(m_texture->getContentSize());
  return true;
}

SGRenderTexture::~SGRenderTexture() {
  if (m_fbo) glDeleteFramebuffers(1, &m_fbo);
  if (m_depth) glDeleteRenderbuffers(1, &m_depth);
  SG_SAFE_RELEASE(m_texture);
}

void SGRenderTexture::begin() {
  // A repeated begin() would otherwise save this texture's own framebuffer as the one to return
  // to.
  if (m_active || !m_fbo) return;
  m_active = true;
  glGetIntegerv(GL_VIEWPORT, m_oldViewport);
  m_oldFBO = sgCurrentFramebuffer();
  glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
  const SGSize size = m_texture->getContentSize();
  // The viewport is in pixels, the projection in content units: with a content width of 100 on 200
  // pixels, x = 50 lands at pixel 100.
  glViewport(0, 0, static_cast<GLsizei>(m_texture->getPixelsWide()), static_cast<GLsizei>(m_texture->getPixelsHigh()));
  sgGLMatrixMode(SG_GL_PROJECTION);
  sgGLPushMatrix();
  sgGLLoadMatrix(sgMat4::orthographic(0, size.width, 0, size.height, -1024, 1024));
  sgGLMatrixMode(SG_GL_MODELVIEW);
  sgGLPushMatrix();
  sgGLLoadIdentity();
  sgSetProjectionMatrixDirty();
}

void SGRenderTexture::beginWithClear(float r, float g, float b, float a) {
  begin();
  // begin() does nothing without a framebuffer, and clearing then would wipe whatever is bound.
  if (!m_active) return;
  glClearColor(r, g, b, a);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void SGRenderTexture::end() {
  if (!m_active) return;
  m_active = false;
  sgGLMatrixMode(SG_GL_PROJECTION);
  sgGLPopMatrix();
  sgGLMatrixMode(SG_GL_MODELVIEW);
  sgGLPopMatrix();
  sgSetProjectionMatrixDirty();
  glBindFramebuffer(GL_FRAMEBUFFER, m_oldFBO);
  glViewport(m_oldViewport[0], m_oldViewport[1], m_oldViewport[2], m_oldViewport[3]);
}

// Call this outside a begin()/end() pair: inside one, begin() is ignored and end() closes the
// outer pair.
void SGRenderTexture::clear(float r, float g, float b, float a) {
  beginWithClear(r, g, b, a);
  end();
}

}  // namespace stage2d
