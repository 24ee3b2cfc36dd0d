#include "engine/renderer/SGText.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "engine/platform/Log.h"
#include "engine/platform/SGUtf8.h"
#include "engine/renderer/SGFont.h"
#include "engine/renderer/SGImage.h"

namespace stage2d {

namespace {

// FreeType objects are not thread-safe: every use holds this lock.
std::mutex g_ftMutex;
FT_Library g_library = nullptr;
std::map<std::string, FT_Face> g_faces;
std::map<std::string, std::vector<uint8_t>> g_faceBytes;   // fonts read into memory live as long as their face

FT_Face faceFor(const char* fontName) {
  if (!g_library && FT_Init_FreeType(&g_library) != 0) {
    g_library = nullptr;
    SGLog("SGText: cannot start FreeType");
    return nullptr;
  }
  std::string path = SGFont::pathForName(fontName);
  auto it = g_faces.find(path);
  if (it != g_faces.end()) return it->second;
  FT_Face face = nullptr;
  FT_Error error = FT_New_Face(g_library, path.c_str(), 0, &face);
  if (error != 0) {   // not an ordinary file: a font inside the assets package
    std::vector<uint8_t>& bytes = g_faceBytes[path];
    if (sgReadWholeFile(path, &bytes, false))
      error = FT_New_Memory_Face(g_library, bytes.data(), static_cast<FT_Long>(bytes.size()), 0, &face);
    if (error != 0) g_faceBytes.erase(path);
  }
  if (error != 0) {
    SGLog("SGText: cannot load font %s", path.c_str());
    return nullptr;
  }
  g_faces[path] = face;
  return face;
}

// Any bytes render as something: what is not well-formed UTF-8 shows as U+FFFD.
std::u32string decodeUTF8(const char* s) { return sgUtf8ToCodePoints(s, std::strlen(s)); }

struct Layout {
  FT_Face face;
  std::vector<std::u32string> lines;
  std::vector<int> widths;
  int lineHeight = 0, ascender = 0;
};

// Width in whole pixels of a run of characters, kerning included.
int measure(FT_Face face, const std::u32string& s) {
  FT_Pos pen = 0;
  FT_UInt prev = 0;
  for (char32_t c : s) {
    FT_UInt glyph = FT_Get_Char_Index(face, c);
    if (prev && glyph && FT_HAS_KERNING(face)) {
      FT_Vector k;
      if (FT_Get_Kerning(face, prev, glyph, FT_KERNING_DEFAULT, &k) == 0) pen += k.x;
    }
    if (FT_Load_Glyph(face, glyph, FT_LOAD_DEFAULT) == 0) pen += face->glyph->advance.x;
    prev = glyph;
  }
  return static_cast<int>((pen + 63) >> 6);
}

// Greedy wrap at spaces; a word wider than the box is broken between characters.
void wrapParagraph(FT_Face face, const std::u32string& para, int maxWidth, std::vector<std::u32string>* lines) {
  if (maxWidth <= 0 || measure(face, para) <= maxWidth) {
    lines->push_back(para);
    return;
  }
  std::u32string line;
  size_t i = 0;
  while (i < para.size()) {
    size_t wordEnd = para.find(U' ', i);
    if (wordEnd == std::u32string::npos) wordEnd = para.size();
    std::u32string word = para.substr(i, wordEnd - i);
    std::u32string candidate = line.empty() ? word : line + U' ' + word;
    if (measure(face, candidate) <= maxWidth) {
      line = candidate;
    } else if (!line.empty()) {
      lines->push_back(line);
      line.clear();
      continue;  // the word starts the next line
    } else {
      size_t fit = 1;
      while (fit < word.size() && measure(face, word.substr(0, fit + 1)) <= maxWidth) ++fit;
      lines->push_back(word.substr(0, fit));
      i += fit;
      continue;
    }
    i = wordEnd + 1;
  }
  if (!line.empty()) lines->push_back(line);
}

bool layOut(const char* text, const char* fontName, float fontSize, int maxWidth, Layout* layout) {
  FT_Face face = faceFor(fontName);
  if (!face) return false;
  unsigned px = static_cast<unsigned>(fontSize > 0 ? fontSize : SGFont::kDefaultFontSize);
  if (FT_Set_Pixel_Sizes(face, 0, std::max(1u, std::min(px, 1024u))) != 0) return false;
  layout->face = face;
  layout->lineHeight = static_cast<int>((face->size->metrics.height + 63) >> 6);
  layout->ascender = static_cast<int>((face->size->metrics.ascender + 63) >> 6);
  std::u32string all = decodeUTF8(text);
  size_t start = 0;
  while (true) {
    size_t nl = all.find(U'\n', start);
    wrapParagraph(face, all.substr(start, nl == std::u32string::npos ? std::u32string::npos : nl - start),
                  maxWidth, &layout->lines);
    if (nl == std::u32string::npos) break;
    start = nl + 1;
  }
  for (auto& line : layout->lines) layout->widths.push_back(measure(face, line));
  return true;
}

void blitGlyph(const FT_Bitmap& bm, int left, int top, SGTextBitmap* out) {
  for (unsigned row = 0; row < bm.rows; ++row) {
    int y = top + static_cast<int>(row);
    if (y < 0 || y >= out->height) continue;
    const unsigned char* src = bm.buffer + static_cast<ptrdiff_t>(row) * bm.pitch;
    for (unsigned col = 0; col < bm.width; ++col) {
      int x = left + static_cast<int>(col);
      if (x < 0 || x >= out->width) continue;
      uint8_t& dst = out->alpha[static_cast<size_t>(y) * out->width + x];
      dst = std::max(dst, src[col]);
    }
  }
}

void drawLine(const Layout& layout, const std::u32string& line, int x, int baseline, SGTextBitmap* out) {
  FT_Face face = layout.face;
  FT_Pos pen = static_cast<FT_Pos>(x) << 6;
  FT_UInt prev = 0;
  for (char32_t c : line) {
    FT_UInt glyph = FT_Get_Char_Index(face, c);
    if (prev && glyph && FT_HAS_KERNING(face)) {
      FT_Vector k;
      if (FT_Get_Kerning(face, prev, glyph, FT_KERNING_DEFAULT, &k) == 0) pen += k.x;
    }
    if (FT_Load_Glyph(face, glyph, FT_LOAD_RENDER) == 0) {
      FT_GlyphSlot slot = face->glyph;
      if (slot->bitmap.pixel_mode == FT_PIXEL_MODE_GRAY)
        blitGlyph(slot->bitmap, static_cast<int>(pen >> 6) + slot->bitmap_left, baseline - slot->bitmap_top, out);
      pen += slot->advance.x;
    }
    prev = glyph;
  }
}

}  // namespace

bool sgRenderText(const char* text, const char* fontName, float fontSize, int boxWidth, int boxHeight,
                  SGTextAlignment hAlign, SGVerticalTextAlignment vAlign, SGTextBitmap* out) {
  *out = SGTextBitmap();
  if (!text || !*text) return false;
  if (boxWidth > SGImage::kMaxSide || boxHeight > SGImage::kMaxSide) {
    SGLog("SGText: a box of %d x %d pixels is too large", boxWidth, boxHeight);
    return false;
  }
  std::lock_guard<std::mutex> lock(g_ftMutex);
  Layout layout;
  if (!layOut(text, fontName, fontSize, boxWidth, &layout)) return false;
  int textHeight = layout.lineHeight * static_cast<int>(layout.lines.size());
  int widest = *std::max_element(layout.widths.begin(), layout.widths.end());
  out->width = std::min(boxWidth > 0 ? boxWidth : std::max(widest, 1), SGImage::kMaxSide);
  out->height = std::min(boxHeight > 0 ? boxHeight : std::max(textHeight, 1), SGImage::kMaxSide);
  if (static_cast<long long>(out->width) * out->height > SGImage::kMaxPixels) {
    SGLog("SGText: a text of %d x %d pixels is too large", out->width, out->height);
    *out = SGTextBitmap();
    return false;
  }
  out->alpha.assign(static_cast<size_t>(out->width) * out->height, 0);
  int top = vAlign == kSGVerticalTextAlignmentTop      ? 0
            : vAlign == kSGVerticalTextAlignmentBottom ? out->height - textHeight
                                                       : (out->height - textHeight) / 2;
  for (size_t i = 0; i < layout.lines.size(); ++i) {
    int free = out->width - layout.widths[i];
    int x = hAlign == kSGTextAlignmentLeft ? 0 : hAlign == kSGTextAlignmentRight ? free : free / 2;
    drawLine(layout, layout.lines[i], x, top + layout.ascender + static_cast<int>(i) * layout.lineHeight, out);
  }
  return true;
}

bool sgMeasureText(const char* text, const char* fontName, float fontSize, int* width, int* height) {
  *width = *height = 0;
  if (!text || !*text) return false;
  std::lock_guard<std::mutex> lock(g_ftMutex);
  Layout layout;
  if (!layOut(text, fontName, fontSize, 0, &layout)) return false;
  *width = *std::max_element(layout.widths.begin(), layout.widths.end());
  *height = layout.lineHeight * static_cast<int>(layout.lines.size());
  return true;
}

}  // namespace stage2d
