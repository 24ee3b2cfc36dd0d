/*
 * Redirects a node's drawing into a window-sized texture, then draws that texture as a mesh of
 * movable vertices. initWithSize() makes the texture and framebuffer and then has the subclass
 * fill its arrays. For each frame, beforeDraw() switches to the framebuffer, and afterDraw()
 * switches back and calls blit(), which hands the arrays to drawMesh(). Both meshes store their
 * cells column by column, and keep a second copy of the positions as originals from which a
 * deformation can be computed.
 */
#include "engine/renderer/SGGrid.h"

#include <algorithm>
#include <unordered_map>

#include "engine/platform/Log.h"
#include "engine/renderer/SGGLProgram.h"
#include "engine/renderer/SGGLStateCache.h"
#include "engine/renderer/SGRenderTexture.h"
#include "engine/renderer/SGShaderCache.h"
#include "engine/renderer/SGTexture2D.h"
#include "engine/scene/SGDirector.h"
#include "engine/scene/SGNode.h"

namespace stage2d {

// ---------------------------------------------------------------- the grid of a node

namespace {
// Holds one reference for each grid but none for the node, which is only a key. A node must
// therefore be detached before it is destroyed, or its entry stays behind.
std::unordered_map<const SGNode*, SGGridBase*>& attached() {
  static std::unordered_map<const SGNode*, SGGridBase*> grids;
  return grids;
}
}  // namespace

void SGGridBase::attach(SGNode* node, SGGridBase* grid) {
  if (!node) return;
  auto& grids = attached();
  // Retain comes before the release below: attaching the grid that is already attached could
  // otherwise destroy it when the map held its last reference.
  SG_SAFE_RETAIN(grid);
  auto it = grids.find(node);
  if (it != grids.end()) {
    it->second->release();
    grids.erase(it);
  }
  if (grid) grids[node] = grid;
}

SGGridBase* SGGridBase::gridOf(const SGNode* node) {
  auto& grids = attached();
  auto it = grids.find(node);
  return it == grids.end() ? nullptr : it->second;
}

// The comparison protects a newer grid: if another one has replaced this grid on the node, a late
// detach leaves it in place.
void SGGridBase::detach(SGNode* node, SGGridBase* grid) {
  if (grid && gridOf(node) == grid) attach(node, nullptr);
}

// ---------------------------------------------------------------- capture

SGGridBase::~SGGridBase() {
  if (m_fbo) glDeleteFramebuffers(1, &m_fbo);
  if (m_depth) glDeleteRenderbuffers(1, &m_depth);
  SG_SAFE_RELEASE(m_texture);
}

bool SGGridBase::initWithSize(const sgGridSize& size) {
  // The limit of 16384 cells comes from the tiled grid, which uses 4 vertices a cell: 16384 * 4 =
  // 65536, so the highest index is 65535, the largest a GLushort holds.
  if (size.x <= 0 || size.y <= 0 || static_cast<long>(size.x) * size.y > kMaxCells) {
    SGLog("SGGridBase: a grid of %d x %d cells is refused", size.x, size.y);
    return false;
  }
  m_gridSize = size;
  SGDirector* director = SGDirector::getInstance();
  m_pictureSize = director->getWinSize();
  const SGSize pixels = director->getWinSizeInPixels();
  const int w = static_cast<int>(pixels.width), h = static_cast<int>(pixels.height);
  if (w <= 0 || h <= 0) {
    SGLog("SGGridBase: no window to capture");
    return false;
  }
  // Steps are in points while the texture is sized in pixels. A window 480 points wide with 12
  // columns gives a step of 40.
  m_step = SGPoint(m_pictureSize.width / size.x, m_pictureSize.height / size.y);
  m_texture = new SGTexture2D;
  if (!m_texture->initWithData(nullptr, kSGTexture2DPixelFormat_RGBA8888, w, h, m_pictureSize)) return false;
  if (!sgMakeFramebuffer(m_texture, &m_fbo, &m_depth, "SGGridBase")) return false;
  // Must come last, since the subclasses read the step and the texture's maxS and maxT. A failure
  // before this point leaves what was made to the destructor.
  calculateVertexPoints();
  return true;
}

// The capture keeps the matrices and the viewport's size: it is the window's
// picture, only drawn into the texture.
void SGGridBase::beforeDraw() {
  // A second call during a capture is ignored. Otherwise m_oldFBO would be overwritten with the
  // grid's own framebuffer and afterDraw() could not return to the screen.
  if (m_capturing || !m_fbo) return;
  m_capturing = true;
  m_oldFBO = sgCurrentFramebuffer();
  glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void SGGridBase::afterDraw() {
  if (!m_capturing) return;
  m_capturing = false;
  // The old framebuffer must be back before blit(), because a texture may not be sampled while it
  // is the target being drawn to.
  glBindFramebuffer(GL_FRAMEBUFFER, m_oldFBO);
  blit();
}

void SGGridBase::drawMesh(const GLfloat* vertices, const GLfloat* texCoords, const GLushort* indices, GLsizei count) {
  SGGLProgram* program = SGShaderCache::getInstance()->programForKey(kSGShader_PositionTexture);
  if (!program || !m_texture) return;
  program->use();
  program->setUniformsForBuiltins();
  // These factors take the captured colours as already multiplied by their alpha.
  sgGLBlendFunc(1 /*GL_ONE*/, GL_ONE_MINUS_SRC_ALPHA);
  sgGLBindTexture2D(m_texture->getName());
  sgGLEnableVertexAttribs(kSGVertexAttribFlag_Position | kSGVertexAttribFlag_TexCoords);
  // The vertex, coordinate and index pointers lead to client memory. With a buffer bound, GL would
  // read them as offsets into that buffer.
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  glVertexAttribPointer(kSGVertexAttrib_Position, 3, GL_FLOAT, GL_FALSE, 0, vertices);
  glVertexAttribPointer(kSGVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, 0, texCoords);
  glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_SHORT, indices);
  sgIncrementGLDraws(1);
}

// ---------------------------------------------------------------- SGGrid3D

SGGrid3D* SGGrid3D::create(const sgGridSize& size) {
  auto* grid = new SGGrid3D;
  if (!grid->initWithSize(size)) {
    grid->release();
    return nullptr;
  }
  grid->autorelease();
  return grid;
}

void SGGrid3D::calculateVertexPoints() {
  const int nx = m_gridSize.x + 1, ny = m_gridSize.y + 1;
  m_vertices.assign(static_cast<size_t>(nx) * ny * 3, 0);
  m_texCoords.assign(static_cast<size_t>(nx) * ny * 2, 0);
  const float maxS = m_texture->getMaxS(), maxT = m_texture->getMaxT();
  for (int x = 0; x < nx; ++x) {
    for (int y = 0; y < ny; ++y) {
      // Corners run up one column, then on to the next. In a grid of 2 x 3 cells ny is 4, so
      // corner (1,2) is number 6, with its position at float 18 and its texture coordinates at
      // float 12.
      const size_t i = static_cast<size_t>(x) * ny + y;
      m_vertices[i * 3] = x * m_step.x;
      m_vertices[i * 3 + 1] = y * m_step.y;
      m_texCoords[i * 2] = maxS * x / m_gridSize.x;
      m_texCoords[i * 2 + 1] = maxT * y / m_gridSize.y;
    }
  }
  m_indices.clear();
  m_indices.reserve(static_cast<size_t>(m_gridSize.x) * m_gridSize.y * 6);
  for (int x = 0; x < m_gridSize.x; ++x) {
    for (int y = 0; y < m_gridSize.y; ++y) {
      // The corners are a bottom left, b bottom right, c top right and d top left. With ny = 4,
      // cell (0,0) has a=0, b=4, c=5, d=1 and gives the triangles 0,4,1 and 4,5,1, both
      // counter-clockwise.
      const GLushort a = static_cast<GLushort>(x * ny + y), b = static_cast<GLushort>((x + 1) * ny + y);
      const GLushort c = static_cast<GLushort>((x + 1) * ny + y + 1), d = static_cast<GLushort>(x * ny + y + 1);
      for (GLushort v : {a, b, d, b, c, d}) m_indices.push_back(v);
    }
  }
  m_originalVertices = m_vertices;
}

size_t SGGrid3D::indexOf(const sgGridSize& pos) const {
  // The upper bounds are inclusive because there is one more corner than cells in each direction.
  // Reading outside the grid thus yields the bottom left corner.
  if (pos.x < 0 || pos.y < 0 || pos.x > m_gridSize.x || pos.y > m_gridSize.y) return 0;
  return (static_cast<size_t>(pos.x) * (m_gridSize.y + 1) + pos.y) * 3;
}

sgVertex3F SGGrid3D::vertex(const sgGridSize& pos) const {
  const size_t i = indexOf(pos);
  return sgVertex3F{m_vertices[i], m_vertices[i + 1], m_vertices[i + 2]};
}

sgVertex3F SGGrid3D::originalVertex(const sgGridSize& pos) const {
  const size_t i = indexOf(pos);
  return sgVertex3F{m_originalVertices[i], m_originalVertices[i + 1], m_originalVertices[i + 2]};
}

void SGGrid3D::setVertex(const sgGridSize& pos, const sgVertex3F& v) {
  // Checked here as well, since the 0 from indexOf() would make a write outside the grid move the
  // bottom left corner.
  if (pos.x < 0 || pos.y < 0 || pos.x > m_gridSize.x || pos.y > m_gridSize.y) return;
  const size_t i = indexOf(pos);
  m_vertices[i] = v.x;
  m_vertices[i + 1] = v.y;
  m_vertices[i + 2] = v.z;
}

void SGGrid3D::blit() {
  drawMesh(m_vertices.data(), m_texCoords.data(), m_indices.data(), static_cast<GLsizei>(m_indices.size()));
}

void SGGrid3D::reuse() {
  // The count is the number of times the deformed shape may become the new starting shape. With 2,
  // the first two calls copy and a third does nothing.
  if (m_reuseGrid > 0) {
    m_originalVertices = m_vertices;
    --m_reuseGrid;
  }
}

// ---------------------------------------------------------------- SGTiledGrid3D

SGTiledGrid3D* SGTiledGrid3D::create(const sgGridSize& size) {
  auto* grid = new SGTiledGrid3D;
  if (!grid->initWithSize(size)) {
    grid->release();
    return nullptr;
  }
  grid->autorelease();
  return grid;
}

// Neighbouring tiles get their own copies of the corners they share, so one can move without
// pulling the other along. Tile i owns 4 vertices, 8 texture floats and 6 indices, so tile 1
// starts at vertex 4 and has the indices 4,5,6 and 5,7,6.
void SGTiledGrid3D::calculateVertexPoints() {
  const size_t n = static_cast<size_t>(m_gridSize.x) * m_gridSize.y;
  m_tiles.assign(n, sgQuad3{});
  m_texCoords.assign(n * 8, 0);
  m_indices.assign(n * 6, 0);
  const float maxS = m_texture->getMaxS(), maxT = m_texture->getMaxT();
  for (int x = 0; x < m_gridSize.x; ++x) {
    for (int y = 0; y < m_gridSize.y; ++y) {
      const size_t i = static_cast<size_t>(x) * m_gridSize.y + y;
      const float x1 = x * m_step.x, x2 = x1 + m_step.x, y1 = y * m_step.y, y2 = y1 + m_step.y;
      m_tiles[i].bl = sgVertex3F{x1, y1, 0};
      m_tiles[i].br = sgVertex3F{x2, y1, 0};
      m_tiles[i].tl = sgVertex3F{x1, y2, 0};
      m_tiles[i].tr = sgVertex3F{x2, y2, 0};
      const float s1 = maxS * x / m_gridSize.x, s2 = maxS * (x + 1) / m_gridSize.x;
      const float t1 = maxT * y / m_gridSize.y, t2 = maxT * (y + 1) / m_gridSize.y;
      const GLfloat coords[8] = {s1, t1, s2, t1, s1, t2, s2, t2};
      std::copy(coords, coords + 8, m_texCoords.begin() + i * 8);
      const GLushort base = static_cast<GLushort>(i * 4);
      const GLushort idx[6] = {base, static_cast<GLushort>(base + 1), static_cast<GLushort>(base + 2),
                               static_cast<GLushort>(base + 1), static_cast<GLushort>(base + 3),
                               static_cast<GLushort>(base + 2)};
      std::copy(idx, idx + 6, m_indices.begin() + i * 6);
    }
  }
  m_originalTiles = m_tiles;
}

size_t SGTiledGrid3D::indexOf(const sgGridSize& pos) const {
  // The upper bounds are exclusive here, unlike in SGGrid3D, because tiles are counted and not
  // corners. In a 4 x 3 grid tile (2,1) is number 2 * 3 + 1 = 7.
  if (pos.x < 0 || pos.y < 0 || pos.x >= m_gridSize.x || pos.y >= m_gridSize.y) return 0;
  return static_cast<size_t>(pos.x) * m_gridSize.y + pos.y;
}

sgQuad3 SGTiledGrid3D::tile(const sgGridSize& pos) const { return m_tiles[indexOf(pos)]; }
sgQuad3 SGTiledGrid3D::originalTile(const sgGridSize& pos) const { return m_originalTiles[indexOf(pos)]; }

void SGTiledGrid3D::setTile(const sgGridSize& pos, const sgQuad3& quad) {
  // A write outside the grid is dropped; through indexOf() alone it would replace tile 0.
  if (pos.x < 0 || pos.y < 0 || pos.x >= m_gridSize.x || pos.y >= m_gridSize.y) return;
  m_tiles[indexOf(pos)] = quad;
}

void SGTiledGrid3D::blit() {
  // sgQuad3 holds bl, br, tl, tr: the tiles are the vertex array as they stand.
  static_assert(sizeof(sgQuad3) == 12 * sizeof(GLfloat), "tile layout");
  drawMesh(reinterpret_cast<const GLfloat*>(m_tiles.data()), m_texCoords.data(), m_indices.data(),
           static_cast<GLsizei>(m_indices.size()));
}

void SGTiledGrid3D::reuse() {
  // Each copy uses up one of the allowed reuses; at zero the originals stay as they are.
  if (m_reuseGrid > 0) {
    m_originalTiles = m_tiles;
    --m_reuseGrid;
  }
}

}  // namespace stage2d
