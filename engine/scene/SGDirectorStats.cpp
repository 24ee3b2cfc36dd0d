/*
 * Turns three numbers into white blocks with no font or texture behind them. Each number is
 * printed to text, each character picks a bitmap, and the lit cells of all three lines gather in
 * one vertex list that is submitted at the end. The matrices in use are pushed before drawing and
 * popped afterwards, and modelview is left as the current mode.
 */
#include "engine/scene/SGDirectorStats.h"

#include <cstdio>
#include <vector>

#include "engine/renderer/SGDrawPrimitives.h"
#include "engine/renderer/SGMatrixStack.h"

namespace stage2d {
namespace {

// Digits as 3x5 cell bitmaps, top row first; bit 2 is the left column.
const unsigned char kGlyphs[12][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1}, {7, 4, 7, 1, 7},
    {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7}, {0, 0, 0, 0, 2} /* . */, {0, 0, 0, 0, 0}};

// Any character other than a digit or a dot maps to the blank bitmap, so a minus sign or "inf"
// leaves gaps instead of indexing past the table.
int glyphIndex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  return c == '.' ? 10 : 11;
}

// Appends two triangles per lit cell, so the whole overlay is one draw call.
void addText(std::vector<sgVertex2F>* out, const char* text, float x, float y, float cell) {
  for (const char* p = text; *p; ++p, x += cell * 4) {
    const unsigned char* glyph = kGlyphs[glyphIndex(*p)];
    for (int row = 0; row < 5; ++row) {
      for (int col = 0; col < 3; ++col) {
        // The mask runs 4, 2, 1 from left to right, so a row value of 6 lights the left and middle
        // columns.
        if (!(glyph[row] & (4 >> col))) continue;
        const float cx = x + col * cell, cy = y + (4 - row) * cell;
        const sgVertex2F bl{cx, cy}, br{cx + cell, cy}, tl{cx, cy + cell}, tr{cx + cell, cy + cell};
        out->insert(out->end(), {bl, br, tl, br, tr, tl});
      }
    }
  }
}

}  // namespace

void sgDrawStats(float winWidth, float winHeight, float framesPerSecond, float secondsPerFrame,
                 unsigned int drawCalls) {
  // Its own flat projection, whatever the scene uses.
  sgGLMatrixMode(SG_GL_PROJECTION);
  sgGLPushMatrix();
  sgGLLoadMatrix(sgMat4::orthographic(0, winWidth, 0, winHeight, -1, 1));
  sgGLMatrixMode(SG_GL_MODELVIEW);
  sgGLPushMatrix();
  sgGLLoadIdentity();

  const float cell = winHeight >= 640 ? 3.0f : 2.0f;
  // Five cells of glyph plus two of gap: with 3-unit cells the lines start at y 3, 24 and 45.
  const float line = cell * 7;
  char text[32];
  std::vector<sgVertex2F> vertices;
  std::snprintf(text, sizeof(text), "%u", drawCalls);
  addText(&vertices, text, cell, cell, cell);
  std::snprintf(text, sizeof(text), "%.3f", secondsPerFrame);
  addText(&vertices, text, cell, cell + line, cell);
  std::snprintf(text, sizeof(text), "%.1f", framesPerSecond);
  addText(&vertices, text, cell, cell + 2 * line, cell);
  sgDrawTriangles(vertices.data(), static_cast<unsigned int>(vertices.size()), sgColor4F{1, 1, 1, 1});

  sgGLPopMatrix();
  sgGLMatrixMode(SG_GL_PROJECTION);
  sgGLPopMatrix();
  sgGLMatrixMode(SG_GL_MODELVIEW);
}

}  // namespace stage2d
