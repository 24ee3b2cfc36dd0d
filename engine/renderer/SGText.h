// Text rasterising with FreeType: UTF-8 text, '\n' line breaks, word wrap inside
// a given width, horizontal and vertical alignment inside a given box.
// Safe to call from any thread (one lock around FreeType). The hinted glyphs of
// each font and size are kept once FreeType has made them, so setting out and
// drawing text in a font and size seen before asks FreeType for new characters only.
#pragma once

#include <cstdint>
#include <vector>

namespace stage2d {

enum SGTextAlignment : int { kSGTextAlignmentLeft = 0, kSGTextAlignmentCenter = 1, kSGTextAlignmentRight = 2 };
enum SGVerticalTextAlignment : int {
  kSGVerticalTextAlignmentTop = 0,
  kSGVerticalTextAlignmentCenter = 1,
  kSGVerticalTextAlignmentBottom = 2,
};

// One byte of coverage per pixel, rows top-down.
struct SGTextBitmap {
  int width = 0, height = 0;
  std::vector<uint8_t> alpha;
};

// Renders `text` with the font (see SGFont::pathForName) at `fontSize` pixels
// (zero or less: the default size). `boxWidth` > 0 wraps lines to that width and
// fixes the bitmap's width; `boxHeight` > 0 fixes its height (text that does not
// fit is clipped); 0 takes the text's own extent. False (logged) for an empty
// text, a font that cannot be loaded or a box larger than an image may be.
bool sgRenderText(const char* text, const char* fontName, float fontSize, int boxWidth, int boxHeight,
                  SGTextAlignment hAlign, SGVerticalTextAlignment vAlign, SGTextBitmap* out);

// The width and height of the bitmap sgRenderText would give for the same
// arguments, without drawing it; false (logged) where sgRenderText fails.
bool sgTextBitmapSize(const char* text, const char* fontName, float fontSize, int boxWidth, int boxHeight,
                      int* width, int* height);

// The width and height in pixels the text would take (no wrapping).
bool sgMeasureText(const char* text, const char* fontName, float fontSize, int* width, int* height);

}  // namespace stage2d
