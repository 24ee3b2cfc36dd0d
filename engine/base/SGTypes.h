// The engine's small value structures. Their layouts are fixed: scripts read and
// write them in place (value views), and vertex data goes to GL as it stands.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace stage2d {

// ---------------------------------------------------------------- geometry
struct SGPoint {
  float x = 0, y = 0;
  SGPoint() = default;
  SGPoint(float x_, float y_) : x(x_), y(y_) {}
  SGPoint operator+(const SGPoint& o) const { return {x + o.x, y + o.y}; }
  SGPoint operator-(const SGPoint& o) const { return {x - o.x, y - o.y}; }
  SGPoint operator-() const { return {-x, -y}; }
  SGPoint operator*(float s) const { return {x * s, y * s}; }
  // Exact comparison; use fuzzyEquals for computed coordinates.
  bool operator==(const SGPoint& o) const { return x == o.x && y == o.y; }
  bool operator!=(const SGPoint& o) const { return !(*this == o); }
  // The distance from the origin: (3, 4) gives 5.
  float length() const { return std::sqrt(x * x + y * y); }
  float distance(const SGPoint& o) const { return (*this - o).length(); }
  float dot(const SGPoint& o) const { return x * o.x + y * o.y; }
  bool isZero() const { return x == 0.0f && y == 0.0f; }
  // The tolerance applies to each axis on its own, so the accepted area is a square, edges
  // included. With tolerance 1, (0, 0) matches (1, 1) although their distance is about 1.41. A
  // negative tolerance matches nothing.
  bool fuzzyEquals(const SGPoint& o, float tolerance) const {
    return o.x >= x - tolerance && o.x <= x + tolerance && o.y >= y - tolerance && o.y <= y + tolerance;
  }
};

struct SGSize {
  float width = 0, height = 0;
  SGSize() = default;
  SGSize(float w, float h) : width(w), height(h) {}
  bool operator==(const SGSize& o) const { return width == o.width && height == o.height; }
  bool operator!=(const SGSize& o) const { return !(*this == o); }
};

// The origin is the corner with the smallest x and y as long as the size is not negative. Nothing
// normalises a negative size: width -5 puts getMaxX() below getMinX(), and containsPoint() is then
// false for every point.
struct SGRect {
  SGPoint origin;
  SGSize size;
  SGRect() = default;
  SGRect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
  float getMinX() const { return origin.x; }
  // 0.5 is a double, so the sum is made in double and rounded to float once, at the cast.
  float getMidX() const { return static_cast<float>(origin.x + size.width * 0.5); }
  float getMaxX() const { return origin.x + size.width; }
  float getMinY() const { return origin.y; }
  float getMidY() const { return static_cast<float>(origin.y + size.height * 0.5); }
  float getMaxY() const { return origin.y + size.height; }
  bool containsPoint(const SGPoint& p) const {  // edges included
    return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
  }
  bool intersectsRect(const SGRect& r) const {  // rectangles that only touch intersect
    // Two rectangles are apart when one ends before the other begins on either axis. The
    // comparisons are strict: x ranges 0 to 10 and 10 to 15 meet, 0 to 10 and 11 to 15 do not.
    return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
             r.getMaxY() < getMinY());
  }
  bool operator==(const SGRect& o) const { return origin == o.origin && size == o.size; }
};

// Inline gives the whole program one object for each constant, although many sources include this
// header.
inline const SGPoint SGPointZero{0, 0};
inline const SGSize SGSizeZero{0, 0};
inline const SGRect SGRectZero{0, 0, 0, 0};

// ---------------------------------------------------------------- colours
struct sgColor3B { uint8_t r = 0, g = 0, b = 0; };
// A default colour has alpha 0, not 255.
struct sgColor4B { uint8_t r = 0, g = 0, b = 0, a = 0; };
struct sgColor4F { float r = 0, g = 0, b = 0, a = 0; };

inline bool operator==(const sgColor3B& a, const sgColor3B& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }
inline bool operator!=(const sgColor3B& a, const sgColor3B& b) { return !(a == b); }
inline bool operator==(const sgColor4B& a, const sgColor4B& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }
inline bool operator==(const sgColor4F& a, const sgColor4F& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

inline sgColor3B sgc3(uint8_t r, uint8_t g, uint8_t b) { return sgColor3B{r, g, b}; }
inline sgColor4B sgc4(uint8_t r, uint8_t g, uint8_t b, uint8_t a) { return sgColor4B{r, g, b, a}; }
inline sgColor4F sgc4f(float r, float g, float b, float a) { return sgColor4F{r, g, b, a}; }
// Maps bytes 0 to 255 onto 0 to 1: 51 becomes 0.2. The float divisor avoids integer division,
// which would give 0 for everything below 255.
inline sgColor4F sgc4FFromC4B(const sgColor4B& c) { return {c.r / 255.f, c.g / 255.f, c.b / 255.f, c.a / 255.f}; }
// There is no alpha to convert, so the result is opaque.
inline sgColor4F sgc4FFromC3B(const sgColor3B& c) { return {c.r / 255.f, c.g / 255.f, c.b / 255.f, 1.f}; }

inline const sgColor3B sgWHITE{255, 255, 255};
inline const sgColor3B sgBLACK{0, 0, 0};

// ---------------------------------------------------------------- vertices
struct sgVertex2F { float x = 0, y = 0; };
struct sgVertex3F { float x = 0, y = 0, z = 0; };
struct sgTex2F { float u = 0, v = 0; };

struct sgBlendFunc { uint32_t src = 0, dst = 0; };          // GL blend factors
struct sgTexParams { uint32_t minFilter = 0, magFilter = 0, wrapS = 0, wrapT = 0; };

struct sgPointSprite { sgVertex2F pos; sgColor4B color; float size = 0; };

// The corner order differs between the quad types: sgQuad2 begins at the top left, sgQuad3 at the
// bottom left. Fill them by member name, since a positional list for one puts corners in the wrong
// place in the other.
struct sgQuad2 { sgVertex2F tl, tr, bl, br; };
struct sgQuad3 { sgVertex3F bl, br, tl, tr; };

// Interleaved vertex: position at byte 0, colour at 8, texture coordinates at 12, 20 bytes in all.
// Float colours in the next type move the texture coordinates to 24.
struct sgV2F_C4B_T2F { sgVertex2F vertices; sgColor4B colors; sgTex2F texCoords; };
struct sgV2F_C4F_T2F { sgVertex2F vertices; sgColor4F colors; sgTex2F texCoords; };
struct sgV3F_C4B_T2F { sgVertex3F vertices; sgColor4B colors; sgTex2F texCoords; };

struct sgV2F_C4B_T2F_Quad { sgV2F_C4B_T2F bl, br, tl, tr; };
// This quad goes down the left side, then down the right, unlike its two neighbours, which go
// along the bottom and then the top. Index lists must match the order of the type they are used
// with.
struct sgV3F_C4B_T2F_Quad { sgV3F_C4B_T2F tl, bl, tr, br; };
struct sgV2F_C4F_T2F_Quad { sgV2F_C4F_T2F bl, br, tl, tr; };
struct sgT2F_Quad { sgTex2F bl, br, tl, tr; };

// The layouts are part of the scripting interface: check them at compile time.
static_assert(sizeof(SGPoint) == 8 && sizeof(SGSize) == 8 && sizeof(SGRect) == 16, "geometry layout");
static_assert(offsetof(SGRect, size) == 8, "SGRect: origin, then size");
// Three bytes with no padding: an array of sgColor3B advances by 3, not 4.
static_assert(sizeof(sgColor3B) == 3 && sizeof(sgColor4B) == 4 && sizeof(sgColor4F) == 16, "colour layout");
static_assert(sizeof(sgVertex2F) == 8 && sizeof(sgVertex3F) == 12 && sizeof(sgTex2F) == 8, "vertex layout");
static_assert(sizeof(sgBlendFunc) == 8 && sizeof(sgTexParams) == 16, "GL parameter layout");
// 8 bytes of position and 4 of colour put size at 12.
static_assert(sizeof(sgPointSprite) == 16 && offsetof(sgPointSprite, size) == 12, "point sprite layout");
static_assert(sizeof(sgQuad2) == 32 && sizeof(sgQuad3) == 48, "quad layout");
static_assert(sizeof(sgV2F_C4B_T2F) == 20 && offsetof(sgV2F_C4B_T2F, texCoords) == 12, "V2F_C4B_T2F layout");
static_assert(sizeof(sgV2F_C4F_T2F) == 32 && offsetof(sgV2F_C4F_T2F, texCoords) == 24, "V2F_C4F_T2F layout");
static_assert(sizeof(sgV3F_C4B_T2F) == 24 && offsetof(sgV3F_C4B_T2F, texCoords) == 16, "V3F_C4B_T2F layout");
// Four vertices without gaps: 4 * 20 = 80 and 4 * 24 = 96.
static_assert(sizeof(sgV2F_C4B_T2F_Quad) == 80 && sizeof(sgV3F_C4B_T2F_Quad) == 96, "vertex quad layout");
static_assert(sizeof(sgV2F_C4F_T2F_Quad) == 128 && sizeof(sgT2F_Quad) == 32, "vertex quad layout");
// Swapping corners would leave the total size unchanged, so the offsets are checked too: one
// 24-byte vertex before bl, two before tr.
static_assert(offsetof(sgV3F_C4B_T2F_Quad, bl) == 24 && offsetof(sgV3F_C4B_T2F_Quad, tr) == 48, "V3F quad corner order");

}  // namespace stage2d
