// A texture that nodes are drawn into: a GL framebuffer object with one colour
// texture (RGBA8888) and a depth buffer, and a sprite that shows it.
//
// begin() redirects drawing into the texture (an orthographic projection of the
// texture's size, identity model-view) until end() restores the framebuffer,
// viewport and matrices that were current. The texture's first row in memory
// is the bottom of the picture, so the sprite is flipped vertically.
#pragma once

#include <GLES2/gl2.h>

#include "engine/scene/SGNode.h"

namespace stage2d {

class SGSprite;
class SGTexture2D;

class SGRenderTexture : public SGNode {
 public:
  static SGRenderTexture* create(int width, int height);   // null (logged) when the framebuffer fails
  bool initWithWidthAndHeight(int width, int height);
  ~SGRenderTexture() override;

  void begin();                                  // draw into the texture from here on
  void beginWithClear(float r, float g, float b, float a);
  void end();                                    // back to what was drawn into before
  void clear(float r, float g, float b, float a);  // begin, clear, end

  SGTexture2D* getTexture() const { return m_texture; }
  SGSprite* getSprite() const { return m_sprite; }   // a child: drawn with the node
  GLuint getFramebuffer() const { return m_fbo; }

 protected:
  SGRenderTexture() = default;

 private:
  GLuint m_fbo = 0, m_depth = 0;
  GLint m_oldFBO = 0;
  GLint m_oldViewport[4] = {0, 0, 0, 0};
  bool m_active = false;
  SGTexture2D* m_texture = nullptr;   // retained
  SGSprite* m_sprite = nullptr;       // a child
};

// The framebuffer bound now (0 for the window's).
GLint sgCurrentFramebuffer();
// A framebuffer drawing into `texture`, with a depth buffer of its size; false
// (logged under `owner`) when GL refuses it. The bound framebuffer is kept.
bool sgMakeFramebuffer(SGTexture2D* texture, GLuint* fbo, GLuint* depth, const char* owner);

}  // namespace stage2d
