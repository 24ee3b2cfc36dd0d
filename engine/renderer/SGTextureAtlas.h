// A texture with a growable array of quads and the index buffer that draws them
// as triangles: what batch nodes and batched sprites draw from. Quads live in
// client memory and are copied into a vertex buffer object when they changed.
//
// Indexes outside the quads in use are refused (logged), never written past.
// Quad indices are 16-bit: they reach kQuadsPerDraw quads. A larger atlas is
// drawn in one call from 32-bit indices where the driver takes them, else in
// runs of kQuadsPerDraw quads, one draw call each.
//
// Each upload also notes whether every quad in use has four opaque white
// corners: such quads may be drawn without the colour attribute (by a program
// that leaves the colour out), which gives the same picture for less driver
// work per triangle.
#pragma once

#include <GLES2/gl2.h>

#include <string>

#include "engine/base/SGObject.h"
#include "engine/base/SGTypes.h"

namespace stage2d {

class SGTexture2D;

class SGTextureAtlas : public SGObject {
 public:
  static constexpr unsigned int kQuadsPerDraw = 65536 / 4;
  static constexpr unsigned int kMaxCapacity = 1u << 18;

  static SGTextureAtlas* create(const char* file, unsigned int capacity);
  static SGTextureAtlas* createWithTexture(SGTexture2D* texture, unsigned int capacity);
  bool initWithFile(const char* file, unsigned int capacity);
  bool initWithTexture(SGTexture2D* texture, unsigned int capacity);
  ~SGTextureAtlas() override;
  std::string description() const;   // "<SGTextureAtlas | 3 of 29 quads>"

  // ---------------------------------------------------------------- quads
  void updateQuad(const sgV3F_C4B_T2F_Quad* quad, unsigned int index);        // any index below the capacity; raises the total
  void insertQuad(const sgV3F_C4B_T2F_Quad* quad, unsigned int index);        // grows the capacity when full
  void insertQuads(const sgV3F_C4B_T2F_Quad* quads, unsigned int index, unsigned int amount);
  void insertQuadFromIndex(unsigned int fromIndex, unsigned int newIndex);    // moves one quad
  void removeQuadAtIndex(unsigned int index);
  void removeQuadsAtIndex(unsigned int index, unsigned int amount);
  void removeAllQuads() { m_totalQuads = 0; }
  bool resizeCapacity(unsigned int capacity);         // quads beyond a smaller capacity are dropped
  void increaseTotalQuadsWith(unsigned int amount);   // within the capacity
  void moveQuadsFromIndex(unsigned int oldIndex, unsigned int amount, unsigned int newIndex);
  void moveQuadsFromIndex(unsigned int index, unsigned int newIndex);  // from index to the end
  void fillWithEmptyQuadsFromIndex(unsigned int index, unsigned int amount);

  // ---------------------------------------------------------------- drawing
  void drawQuads() { drawNumberOfQuads(m_totalQuads, 0); }
  void drawNumberOfQuads(unsigned int n) { drawNumberOfQuads(n, 0); }
  void drawNumberOfQuads(unsigned int n, unsigned int start) { drawNumberOfQuads(n, start, true); }
  void drawNumberOfQuads(unsigned int n, unsigned int start, bool colors);  // clipped to the quads in use; one draw call
  void uploadQuads();                                            // binds the buffers; copies the quads when they changed
  bool hasOnlyOpaqueWhiteQuads() const { return m_opaqueWhite; } // as of the last upload
  void listenBackToForeground(SGObject* unused);                 // the context came back: new buffers

  // ---------------------------------------------------------------- state
  unsigned int getTotalQuads() const { return m_totalQuads; }
  unsigned int getCapacity() const { return m_capacity; }
  SGTexture2D* getTexture() const { return m_texture; }
  void setTexture(SGTexture2D* texture);                         // retained
  sgV3F_C4B_T2F_Quad* getQuads() { return m_quads; }
  void setQuads(sgV3F_C4B_T2F_Quad* quads);                      // takes a malloc'd array of capacity quads
  GLushort* getIndices() { return m_indices; }
  void setIndices(GLushort* indices);                            // takes a malloc'd array of capacity * 6
  GLuint getBufferVBO(int i) const { return (i == 0 || i == 1) ? m_buffersVBO[i] : 0; }
  void setBufferVBO(int i, GLuint name) { if (i == 0 || i == 1) m_buffersVBO[i] = name; }
  bool isDirty() const { return m_dirty; }
  void setDirty(bool dirty) { m_dirty = dirty; }

  SGTextureAtlas();                   // public: the binding's wrapper derives from it

 protected:
  void setupIndices(unsigned int from);
  void setupBuffers();
  void releaseBuffers();

  GLushort* m_indices = nullptr;
  GLuint m_buffersVBO[2] = {0, 0};    // vertices, indices
  bool m_dirty = false;
  bool m_indicesDirty = true;
  bool m_wideIndices = false;         // the uploaded indices are 32-bit
  bool m_opaqueWhite = false;         // every uploaded quad in use is opaque white at its corners
  unsigned int m_totalQuads = 0, m_capacity = 0;
  SGTexture2D* m_texture = nullptr;
  sgV3F_C4B_T2F_Quad* m_quads = nullptr;
};

}  // namespace stage2d
