// A cache of GL state, so the engine skips GL calls that would change nothing,
// and the frame's draw-call counter the renderer increments.
#pragma once

#include <GLES2/gl2.h>

namespace stage2d {

// Vertex attribute indexes every engine program binds its attributes to.
enum {
  kSGVertexAttrib_Position = 0,
  kSGVertexAttrib_Color = 1,
  kSGVertexAttrib_TexCoords = 2,
  kSGVertexAttrib_MAX
};

// Flags for sgGLEnableVertexAttribs.
enum {
  kSGVertexAttribFlag_None = 0,
  kSGVertexAttribFlag_Position = 1 << 0,
  kSGVertexAttribFlag_Color = 1 << 1,
  kSGVertexAttribFlag_TexCoords = 1 << 2,
  kSGVertexAttribFlag_PosColorTex = kSGVertexAttribFlag_Position | kSGVertexAttribFlag_Color | kSGVertexAttribFlag_TexCoords,
};

// GL server-state flags a node can ask for (SGNode::setGLServerState).
enum { SG_GL_BLEND = 1 << 3, SG_GL_ALL = SG_GL_BLEND };

void sgGLInvalidateStateCache();            // forget everything (new context, or GL used behind our back)
void sgGLUseProgram(GLuint program);
void sgGLDeleteProgram(GLuint program);
void sgGLBlendFunc(GLenum sfactor, GLenum dfactor);  // GL_ONE/GL_ZERO turns blending off
void sgGLBlendResetToCache();               // re-issues the cached blend state
void sgGLBindTexture2D(GLuint texture);     // on texture unit 0
void sgGLBindTexture2DN(GLuint unit, GLuint texture);
void sgGLDeleteTexture(GLuint texture);     // also forgets it in the cache
void sgGLDeleteTextureN(GLuint unit, GLuint texture);
void sgGLEnableVertexAttribs(unsigned int flags);  // enables exactly these attribute arrays
void sgGLEnable(unsigned int serverStateFlags);    // SG_GL_* flags
void sgSetProjectionMatrixDirty();          // programs re-read the projection at their next use

// Draw calls of the current frame; the director shows and resets it.
void sgIncrementGLDraws(unsigned int n);
unsigned int sgGetGLDraws();
void sgResetGLDraws();

}  // namespace stage2d
