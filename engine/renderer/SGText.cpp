#include "engine/renderer/SGText.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>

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

FT_Face faceForPath(const std::string& path) {
  if (!g_library && FT_Init_FreeType(&g_library) != 0) {
    g_library = nullptr;
    SGLog("SGText: cannot start FreeType");
    return nullptr;
  }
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

// The default font's face (what a text without a font name is set in), kept
// while the default font path is the one it was found for.
FT_Face g_defaultFace = nullptr;
unsigned g_defaultFaceGeneration = 0;

FT_Face faceFor(const char* fontName) {
  if (fontName && *fontName) return faceForPath(SGFont::pathForName(fontName));
  const unsigned generation = SGFont::defaultFontGeneration();
  if (g_defaultFace && g_defaultFaceGeneration == generation) return g_defaultFace;
  FT_Face face = faceForPath(SGFont::defaultFontPath());
  if (face) {
    g_defaultFace = face;
    g_defaultFaceGeneration = generation;
  }
  return face;
}

// Any bytes render as something: what is not well-formed UTF-8 shows as U+FFFD.
std::u32string decodeUTF8(const char* s) { return sgUtf8ToCodePoints(s, std::strlen(s)); }

// ---------------------------------------------------------------- the glyph cache
// What FreeType makes of a character in one face at one pixel size, kept so that
// text in a font and size seen before is set out and drawn without hinting any
// of its characters again. The hinted advance and the rendered coverage are the
// ones FreeType gives, so cached text draws exactly as freshly rendered text.
struct Glyph {
  FT_UInt index = 0;
  bool loaded = false;              // the outline loaded: its advance counts
  FT_Pos advance = 0;               // 26.6
  bool rendered = false;            // the bitmap below was asked for
  bool drawn = false;               // ... and FreeType rendered it
  bool gray = false;                // 8-bit coverage (other bitmaps are not drawn)
  FT_Pos drawnAdvance = 0;
  int left = 0, top = 0;
  unsigned width = 0, rows = 0;
  std::vector<uint8_t> coverage;    // rows top-down, `width` bytes each
};

// One face at one pixel size: its line metrics, glyphs and kerning pairs.
struct SizedFace {
  FT_Face face = nullptr;
  unsigned px = 0;
  int lineHeight = 0, ascender = 0;
  bool kerning = false;
  std::unordered_map<char32_t, Glyph> glyphs;
  Glyph* ascii[128] = {};                       // the glyphs of the map for U+0000..U+007F, once looked up
  std::unordered_map<uint64_t, FT_Pos> kerns;   // (left glyph << 32 | right glyph) -> 26.6
};

// Every size of every face asked for; all of it is dropped when it holds more
// than this many glyphs (a game uses a few fonts in a few sizes).
constexpr size_t kMaxCachedGlyphs = 16384;
std::map<std::pair<FT_Face, unsigned>, SizedFace> g_sizes;
size_t g_cachedGlyphs = 0;
std::map<FT_Face, unsigned> g_faceSize;          // the pixel size each face is set to now

bool selectSize(FT_Face face, unsigned px) {
  auto it = g_faceSize.find(face);
  if (it != g_faceSize.end() && it->second == px) return true;
  if (FT_Set_Pixel_Sizes(face, 0, px) != 0) {
    g_faceSize.erase(face);
    return false;
  }
  g_faceSize[face] = px;
  return true;
}

SizedFace* sizedFace(FT_Face face, unsigned px) {
  if (g_cachedGlyphs > kMaxCachedGlyphs) {
    g_sizes.clear();
    g_cachedGlyphs = 0;
  }
  auto it = g_sizes.find({face, px});
  if (it != g_sizes.end()) return &it->second;
  if (!selectSize(face, px)) return nullptr;
  SizedFace& sized = g_sizes[{face, px}];
  sized.face = face;
  sized.px = px;
  sized.lineHeight = static_cast<int>((face->size->metrics.height + 63) >> 6);
  sized.ascender = static_cast<int>((face->size->metrics.ascender + 63) >> 6);
  sized.kerning = FT_HAS_KERNING(face);
  return &sized;
}

Glyph& glyphOf(SizedFace& sized, char32_t c) {
  if (c < 128 && sized.ascii[c]) return *sized.ascii[c];
  auto it = sized.glyphs.find(c);
  if (it != sized.glyphs.end()) return it->second;
  Glyph& g = sized.glyphs[c];
  if (c < 128) sized.ascii[c] = &g;   // the map's elements stay where they are
  ++g_cachedGlyphs;
  g.index = FT_Get_Char_Index(sized.face, c);
  if (selectSize(sized.face, sized.px) && FT_Load_Glyph(sized.face, g.index, FT_LOAD_DEFAULT) == 0) {
    g.loaded = true;
    g.advance = sized.face->glyph->advance.x;
  }
  return g;
}

const Glyph& renderedGlyphOf(SizedFace& sized, char32_t c) {
  Glyph& g = glyphOf(sized, c);
  if (g.rendered) return g;
  g.rendered = true;
  if (!selectSize(sized.face, sized.px) || FT_Load_Glyph(sized.face, g.index, FT_LOAD_RENDER) != 0) return g;
  const FT_GlyphSlot slot = sized.face->glyph;
  g.drawn = true;
  g.drawnAdvance = slot->advance.x;
  g.gray = slot->bitmap.pixel_mode == FT_PIXEL_MODE_GRAY;
  if (!g.gray) return g;
  const FT_Bitmap& bm = slot->bitmap;
  g.left = slot->bitmap_left;
  g.top = slot->bitmap_top;
  g.width = bm.width;
  g.rows = bm.rows;
  g.coverage.resize(static_cast<size_t>(bm.width) * bm.rows);
  for (unsigned row = 0; row < bm.rows; ++row)
    std::memcpy(g.coverage.data() + static_cast<size_t>(row) * bm.width,
                bm.buffer + static_cast<ptrdiff_t>(row) * bm.pitch, bm.width);
  return g;
}

// Kerning between two glyphs (26.6), as FreeType scales and rounds it for the size.
FT_Pos kerningOf(SizedFace& sized, FT_UInt left, FT_UInt right) {
  const uint64_t key = static_cast<uint64_t>(left) << 32 | right;
  auto it = sized.kerns.find(key);
  if (it != sized.kerns.end()) return it->second;
  FT_Vector k;
  FT_Pos x = 0;
  if (selectSize(sized.face, sized.px) && FT_Get_Kerning(sized.face, left, right, FT_KERNING_DEFAULT, &k) == 0) x = k.x;
  sized.kerns.emplace(key, x);
  return x;
}

// ---------------------------------------------------------------- setting text out

struct Layout {
  SizedFace* sized;
  std::vector<std::u32string> lines;
  std::vector<int> widths;
  int lineHeight = 0, ascender = 0;
};

// Width in whole pixels of a run of characters, kerning included.
int measure(SizedFace& sized, const std::u32string& s) {
  FT_Pos pen = 0;
  FT_UInt prev = 0;
  for (char32_t c : s) {
    const Glyph& g = glyphOf(sized, c);
    if (prev && g.index && sized.kerning) pen += kerningOf(sized, prev, g.index);
    if (g.loaded) pen += g.advance;
    prev = g.index;
  }
  return static_cast<int>((pen + 63) >> 6);
}

// Greedy wrap at spaces; a word wider than the box is broken between characters.
void wrapParagraph(SizedFace& sized, const std::u32string& para, int maxWidth, std::vector<std::u32string>* lines) {
  if (maxWidth <= 0 || measure(sized, para) <= maxWidth) {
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
    if (measure(sized, candidate) <= maxWidth) {
      line = candidate;
    } else if (!line.empty()) {
      lines->push_back(line);
      line.clear();
      continue;  // the word starts the next line
    } else {
      size_t fit = 1;
      while (fit < word.size() && measure(sized, word.substr(0, fit + 1)) <= maxWidth) ++fit;
      lines->push_back(word.substr(0, fit));
      i += fit;
      continue;
    }
    i = wordEnd + 1;
  }
  if (!line.empty()) lines->push_back(line);
}

// The face at the size a text is set in.
SizedFace* sizedFaceFor(const char* fontName, float fontSize) {
  FT_Face face = faceFor(fontName);
  if (!face) return nullptr;
  unsigned px = static_cast<unsigned>(fontSize > 0 ? fontSize : SGFont::kDefaultFontSize);
  return sizedFace(face, std::max(1u, std::min(px, 1024u)));
}

bool layOut(const char* text, const char* fontName, float fontSize, int maxWidth, Layout* layout) {
  SizedFace* sized = sizedFaceFor(fontName, fontSize);
  if (!sized) return false;
  layout->sized = sized;
  layout->lineHeight = sized->lineHeight;
  layout->ascender = sized->ascender;
  std::u32string all = decodeUTF8(text);
  size_t start = 0;
  while (true) {
    size_t nl = all.find(U'\n', start);
    wrapParagraph(*sized, all.substr(start, nl == std::u32string::npos ? std::u32string::npos : nl - start),
                  maxWidth, &layout->lines);
    if (nl == std::u32string::npos) break;
    start = nl + 1;
  }
  for (auto& line : layout->lines) layout->widths.push_back(measure(*sized, line));
  return true;
}

// What layOut gives for a text that is not wrapped, without making its lines:
// the widest line's width and the number of lines. Decoding as decodeUTF8 does.
void unwrappedExtent(SizedFace& sized, const char* text, int* widest, int* lines) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  const size_t length = std::strlen(text);
  FT_Pos pen = 0;
  FT_UInt prev = 0;
  *widest = 0;
  *lines = 1;
  auto endLine = [&] {
    *widest = std::max(*widest, static_cast<int>((pen + 63) >> 6));
    pen = 0;
    prev = 0;
  };
  for (size_t i = 0; i < length;) {
    char32_t c;
    uint32_t cp = 0;
    if (bytes[i] < 0x80) {
      c = bytes[i++];
    } else if (sgDecodeUtf8(bytes, length, i, cp)) {
      c = static_cast<char32_t>(cp);
    } else {
      c = kReplacementCharacter;
      ++i;
    }
    if (c == U'\n') {
      endLine();
      ++*lines;
      continue;
    }
    const Glyph& g = glyphOf(sized, c);
    if (prev && g.index && sized.kerning) pen += kerningOf(sized, prev, g.index);
    if (g.loaded) pen += g.advance;
    prev = g.index;
  }
  endLine();
}

// The bitmap's size for a text of `lines` lines, the widest `widest` pixels, in a
// box (0: the text's own extent); false (logged) when it is larger than an image may be.
bool bitmapSize(int widest, int lines, int lineHeight, int boxWidth, int boxHeight, int* width, int* height) {
  const int textHeight = lineHeight * lines;
  *width = std::min(boxWidth > 0 ? boxWidth : std::max(widest, 1), SGImage::kMaxSide);
  *height = std::min(boxHeight > 0 ? boxHeight : std::max(textHeight, 1), SGImage::kMaxSide);
  if (static_cast<long long>(*width) * *height > SGImage::kMaxPixels) {
    SGLog("SGText: a text of %d x %d pixels is too large", *width, *height);
    return false;
  }
  return true;
}

bool boxFits(int boxWidth, int boxHeight) {
  if (boxWidth <= SGImage::kMaxSide && boxHeight <= SGImage::kMaxSide) return true;
  SGLog("SGText: a box of %d x %d pixels is too large", boxWidth, boxHeight);
  return false;
}

void blitGlyph(const Glyph& g, int left, int top, SGTextBitmap* out) {
  for (unsigned row = 0; row < g.rows; ++row) {
    int y = top + static_cast<int>(row);
    if (y < 0 || y >= out->height) continue;
    const uint8_t* src = g.coverage.data() + static_cast<size_t>(row) * g.width;
    for (unsigned col = 0; col < g.width; ++col) {
      int x = left + static_cast<int>(col);
      if (x < 0 || x >= out->width) continue;
      uint8_t& dst = out->alpha[static_cast<size_t>(y) * out->width + x];
      dst = std::max(dst, src[col]);
    }
  }
}

void drawLine(const Layout& layout, const std::u32string& line, int x, int baseline, SGTextBitmap* out) {
  SizedFace& sized = *layout.sized;
  FT_Pos pen = static_cast<FT_Pos>(x) * 64;  // 26.6 fixed point; x is negative for a line wider than its box
  FT_UInt prev = 0;
  for (char32_t c : line) {
    const Glyph& g = renderedGlyphOf(sized, c);
    if (prev && g.index && sized.kerning) pen += kerningOf(sized, prev, g.index);
    if (g.drawn) {
      if (g.gray) blitGlyph(g, static_cast<int>(pen >> 6) + g.left, baseline - g.top, out);
      pen += g.drawnAdvance;
    }
    prev = g.index;
  }
}

}  // namespace

bool sgRenderText(const char* text, const char* fontName, float fontSize, int boxWidth, int boxHeight,
                  SGTextAlignment hAlign, SGVerticalTextAlignment vAlign, SGTextBitmap* out) {
  *out = SGTextBitmap();
  if (!text || !*text || !boxFits(boxWidth, boxHeight)) return false;
  std::lock_guard<std::mutex> lock(g_ftMutex);
  Layout layout;
  if (!layOut(text, fontName, fontSize, boxWidth, &layout) ||
      !bitmapSize(*std::max_element(layout.widths.begin(), layout.widths.end()), static_cast<int>(layout.lines.size()),
                  layout.lineHeight, boxWidth, boxHeight, &out->width, &out->height)) {
    *out = SGTextBitmap();
    return false;
  }
  out->alpha.assign(static_cast<size_t>(out->width) * out->height, 0);
  const int textHeight = layout.lineHeight * static_cast<int>(layout.lines.size());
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

bool sgTextBitmapSize(const char* text, const char* fontName, float fontSize, int boxWidth, int boxHeight,
                      int* width, int* height) {
  *width = *height = 0;
  if (!text || !*text || !boxFits(boxWidth, boxHeight)) return false;
  std::lock_guard<std::mutex> lock(g_ftMutex);
  int widest = 0, lines = 0, lineHeight = 0;
  if (boxWidth > 0) {  // wrapped: the lines as drawing makes them
    Layout layout;
    if (!layOut(text, fontName, fontSize, boxWidth, &layout)) return false;
    widest = *std::max_element(layout.widths.begin(), layout.widths.end());
    lines = static_cast<int>(layout.lines.size());
    lineHeight = layout.lineHeight;
  } else {
    SizedFace* sized = sizedFaceFor(fontName, fontSize);
    if (!sized) return false;
    unwrappedExtent(*sized, text, &widest, &lines);
    lineHeight = sized->lineHeight;
  }
  if (!bitmapSize(widest, lines, lineHeight, boxWidth, boxHeight, width, height)) {
    *width = *height = 0;
    return false;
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
