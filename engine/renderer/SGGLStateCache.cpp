/*
 * Remembers the last program, blend factors, texture bindings and attribute arrays set through
 * these functions, and issues a GL call only when the request differs. This holds only while the
 * same state is not changed by direct GL calls; after such a change sgGLInvalidateStateCache()
 * must run, or needed calls are skipped. The draw counter is separate and survives invalidation.
 */
#include "engine/renderer/SGGLStateCache.h"

#include <atomic>

namespace stage2d {
namespace {

constexpr int kMaxTextureUnits = 16;

// The value -1 cast to unsigned means unknown. Zero would not do, because 0 is a valid argument
// for binding a texture or program.
struct GLState {
  GLuint program = static_cast<GLuint>(-1);
  GLenum blendSrc = static_cast<GLenum>(-1), blendDst = static_cast<GLenum>(-1);
  GLuint textures[kMaxTextureUnits];
  GLuint activeUnit = static_cast<GLuint>(-1);
  unsigned int attribFlags = 0;
  bool attribsKnown = false;
  unsigned int serverState = 0;
  GLState() { for (GLuint& t : textures) t = static_cast<GLuint>(-1); }
};

GLState& state() {
  static GLState s;
  return s;
}

std::atomic<unsigned int> g_draws{0};

void setBlending(GLenum src, GLenum dst) {
  if (src == GL_ONE && dst == GL_ZERO) {
    glDisable(GL_BLEND);
  } else {
    glEnable(GL_BLEND);
    glBlendFunc(src, dst);
  }
}

}  // namespace

void sgGLInvalidateStateCache() { state() = GLState(); }

void sgGLUseProgram(GLuint program) {
  if (program == state().program) return;
  state().program = program;
  glUseProgram(program);
}

void sgGLDeleteProgram(GLuint program) {
  if (program == state().program) state().program = static_cast<GLuint>(-1);
  glDeleteProgram(program);
}

void sgGLBlendFunc(GLenum sfactor, GLenum dfactor) {
  GLState& s = state();
  if (sfactor == s.blendSrc && dfactor == s.blendDst) return;
  s.blendSrc = sfactor;
  s.blendDst = dfactor;
  setBlending(sfactor, dfactor);
}

// The blend equation is not cached, so it is set at every call. The factors are re-issued only if
// some were set before.
void sgGLBlendResetToCache() {
  glBlendEquation(GL_FUNC_ADD);
  if (state().blendSrc != static_cast<GLenum>(-1)) setBlending(state().blendSrc, state().blendDst);
}

void sgGLBindTexture2D(GLuint texture) { sgGLBindTexture2DN(0, texture); }

void sgGLBindTexture2DN(GLuint unit, GLuint texture) {
  GLState& s = state();
  if (unit >= kMaxTextureUnits) return;
  // The active unit must match too: callers go on to change the texture through the active unit,
  // so a bound texture on another unit is not enough.
  if (s.textures[unit] == texture && s.activeUnit == unit) return;
  if (s.activeUnit != unit) {
    s.activeUnit = unit;
    glActiveTexture(GL_TEXTURE0 + unit);
  }
  s.textures[unit] = texture;
  glBindTexture(GL_TEXTURE_2D, texture);
}

void sgGLDeleteTexture(GLuint texture) { sgGLDeleteTextureN(0, texture); }

void sgGLDeleteTextureN(GLuint unit, GLuint texture) {
  // GL unbinds a deleted texture from every unit; the cache must forget it everywhere too.
  for (GLuint& t : state().textures) {
    if (t == texture) t = static_cast<GLuint>(-1);
  }
  (void)unit;
  glDeleteTextures(1, &texture);
}

void sgGLEnableVertexAttribs(unsigned int flags) {
  GLState& s = state();
  const int indexes[] = {kSGVertexAttrib_Position, kSGVertexAttrib_Color, kSGVertexAttrib_TexCoords};
  // Bit i stands for attribute index i. Going from flags 7 to 5 makes one call, which disables
  // index 1 (color). The first call after invalidation sets all three, as their real state is
  // unknown.
  for (int i = 0; i < 3; ++i) {
    const unsigned int bit = 1u << i;
    const bool want = (flags & bit) != 0;
    if (s.attribsKnown && want == ((s.attribFlags & bit) != 0)) continue;
    if (want) glEnableVertexAttribArray(indexes[i]);
    else glDisableVertexAttribArray(indexes[i]);
  }
  s.attribFlags = flags;
  s.attribsKnown = true;
}

void sgGLEnable(unsigned int serverStateFlags) {
  // Blending is driven by sgGLBlendFunc; the flag is recorded for nodes that ask for it.
  state().serverState = serverStateFlags;
}

void sgSetProjectionMatrixDirty() {
  // Programs compare the uniform value they last sent, so nothing is cached here.
}

void sgIncrementGLDraws(unsigned int n) { g_draws += n; }
unsigned int sgGetGLDraws() { return g_draws.load(); }
void sgResetGLDraws() { g_draws = 0; }

}  // namespace stage2d
