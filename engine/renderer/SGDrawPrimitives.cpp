/*
 * Draws flat-coloured rectangles, polygons, triangles and lines from vertex arrays in client
 * memory. Each public function calls prepare() to set up the program, colour, vertex attribute and
 * blending, and issues its one draw call only if that succeeded. A GL context must be current.
 */
#include "engine/renderer/SGDrawPrimitives.h"

#include <GLES2/gl2.h>

#include <vector>

#include "engine/renderer/SGGLStateCache.h"
#include "engine/renderer/SGShaderCache.h"

namespace stage2d {
namespace {

bool prepare(const sgColor4F& color) {
  SGGLProgram* program = SGShaderCache::getInstance()->programForKey(kSGShader_Position_uColor);
  if (!program) return false;
  program->use();
  if (!program->isReady()) return false;
  program->setUniformsForBuiltins();
  program->setUniformColor(color.r, color.g, color.b, color.a);
  sgGLEnableVertexAttribs(kSGVertexAttribFlag_Position);
  sgGLBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // With a buffer bound, the pointer given to glVertexAttribPointer() would be taken as an offset
  // into it.
  glBindBuffer(GL_ARRAY_BUFFER, 0);  // client-side vertices
  return true;
}

void drawArrays(GLenum mode, const sgVertex2F* vertices, unsigned int count) {
  glVertexAttribPointer(kSGVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, 0, vertices);
  glDrawArrays(mode, 0, static_cast<GLsizei>(count));
  sgIncrementGLDraws(1);
}

}  // namespace

void sgDrawSolidRect(const SGPoint& origin, const SGPoint& destination, const sgColor4F& color) {
  // A strip takes the corners in zigzag order, so its two triangles share a diagonal.
  const sgVertex2F v[4] = {{origin.x, origin.y}, {destination.x, origin.y}, {origin.x, destination.y},
                           {destination.x, destination.y}};
  if (prepare(color)) drawArrays(GL_TRIANGLE_STRIP, v, 4);
}

void sgDrawSolidPoly(const SGPoint* vertices, unsigned int count, const sgColor4F& color) {
  if (!vertices || count < 3) return;
  std::vector<sgVertex2F> v(count);
  for (unsigned int i = 0; i < count; ++i) v[i] = sgVertex2F{vertices[i].x, vertices[i].y};
  // The fan joins each triangle to the first vertex, count - 2 of them in all, which suits convex
  // outlines.
  if (prepare(color)) drawArrays(GL_TRIANGLE_FAN, v.data(), count);
}

void sgDrawTriangles(const sgVertex2F* vertices, unsigned int count, const sgColor4F& color) {
  if (!vertices || count < 3) return;
  // Leftover vertices are dropped: 8 are drawn as 6, two triangles.
  if (prepare(color)) drawArrays(GL_TRIANGLES, vertices, count - count % 3);
}

void sgDrawLine(const SGPoint& from, const SGPoint& to, const sgColor4F& color) {
  const sgVertex2F v[2] = {{from.x, from.y}, {to.x, to.y}};
  if (prepare(color)) drawArrays(GL_LINES, v, 2);
}

}  // namespace stage2d
