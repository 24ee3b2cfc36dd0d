// Grids: what a node draws is captured into a texture of the window's size and
// drawn again as a mesh whose vertices grid actions move.
//
//   SGGrid3D       (x+1) x (y+1) shared vertices: the picture bends (page turn)
//   SGTiledGrid3D  x x y separate quads: the picture breaks into tiles
//
// A grid is attached to one node (attach()); the nodes that draw through grids
// (transition scenes) ask gridOf(node) and wrap their drawing in beforeDraw()
// and afterDraw(). Vertex positions are in window points, z towards the viewer.
#pragma once

#include <GLES2/gl2.h>

#include <vector>

#include "engine/base/SGObject.h"
#include "engine/base/SGTypes.h"

namespace stage2d {

class SGNode;
class SGTexture2D;

struct sgGridSize {
  int x = 0, y = 0;
  sgGridSize() = default;
  sgGridSize(int x_, int y_) : x(x_), y(y_) {}
  bool operator==(const sgGridSize& o) const { return x == o.x && y == o.y; }
};

class SGGridBase : public SGObject {
 public:
  static constexpr int kMaxCells = 1 << 14;      // larger grids are refused (16-bit vertex indices)

  ~SGGridBase() override;
  bool initWithSize(const sgGridSize& size);     // window-sized capture; false (logged) for a bad size

  void beforeDraw();                             // drawing goes into the capture from here on
  void afterDraw();                              // back to the screen, then the mesh is drawn
  virtual void blit() = 0;                       // draws the mesh with the captured picture
  virtual void reuse() = 0;                      // the current vertices become the originals

  const sgGridSize& getGridSize() const { return m_gridSize; }
  const SGPoint& getStep() const { return m_step; }   // the size of one cell in points
  bool isActive() const { return m_active; }
  void setActive(bool active) { m_active = active; }
  int getReuseGrid() const { return m_reuseGrid; }
  void setReuseGrid(int reuse) { m_reuseGrid = reuse; }
  SGTexture2D* getTexture() const { return m_texture; }

  // ---------------------------------------------------------------- the grid of a node
  static void attach(SGNode* node, SGGridBase* grid);   // retained; null detaches
  static SGGridBase* gridOf(const SGNode* node);        // the attached grid, or null
  static void detach(SGNode* node, SGGridBase* grid);   // only when `grid` is the one attached

 protected:
  SGGridBase() = default;
  virtual void calculateVertexPoints() = 0;
  void drawMesh(const GLfloat* vertices, const GLfloat* texCoords, const GLushort* indices, GLsizei count);

  sgGridSize m_gridSize;
  SGPoint m_step;
  SGSize m_pictureSize;                           // in points
  bool m_active = true;
  int m_reuseGrid = 0;
  SGTexture2D* m_texture = nullptr;               // retained
  GLuint m_fbo = 0, m_depth = 0;
  GLint m_oldFBO = 0;
  bool m_capturing = false;
};

class SGGrid3D : public SGGridBase {
 public:
  static SGGrid3D* create(const sgGridSize& size);
  sgVertex3F vertex(const sgGridSize& pos) const;          // a corner; (0,0) bottom left
  sgVertex3F originalVertex(const sgGridSize& pos) const;
  void setVertex(const sgGridSize& pos, const sgVertex3F& vertex);
  void blit() override;
  void reuse() override;

 protected:
  SGGrid3D() = default;
  void calculateVertexPoints() override;
  size_t indexOf(const sgGridSize& pos) const;   // a position outside the grid gives 0

  std::vector<GLfloat> m_vertices, m_originalVertices, m_texCoords;
  std::vector<GLushort> m_indices;
};

class SGTiledGrid3D : public SGGridBase {
 public:
  static SGTiledGrid3D* create(const sgGridSize& size);
  sgQuad3 tile(const sgGridSize& pos) const;               // a tile; (0,0) bottom left
  sgQuad3 originalTile(const sgGridSize& pos) const;
  void setTile(const sgGridSize& pos, const sgQuad3& quad);
  void blit() override;
  void reuse() override;

 protected:
  SGTiledGrid3D() = default;
  void calculateVertexPoints() override;
  size_t indexOf(const sgGridSize& pos) const;

  std::vector<sgQuad3> m_tiles, m_originalTiles;
  std::vector<GLfloat> m_texCoords;               // 4 corners a tile, in the order bl, br, tl, tr
  std::vector<GLushort> m_indices;
};

}  // namespace stage2d
