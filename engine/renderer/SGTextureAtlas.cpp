/*
 * Keeps a growable array of textured quads in client memory and draws them as indexed triangles
 * with one texture. Edits to the quads work on m_quads and set m_dirty; drawNumberOfQuads then has
 * uploadQuads bring the GL buffers up to date before it draws. A new capacity or new indices set
 * m_indicesDirty, which leads to fresh buffer storage, while m_dirty alone rewrites the quads in
 * use. m_totalQuads counts the quads in use, m_capacity the room for them. An init must succeed
 * before quads are added, and after a lost context listenBackToForeground must run before the next
 * draw.
 */
#include "engine/renderer/SGTextureAtlas.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/renderer/SGGLProgram.h"
#include "engine/renderer/SGGLStateCache.h"
#include "engine/renderer/SGTexture2D.h"
#include "engine/renderer/SGTextureCache.h"

namespace stage2d {

SGTextureAtlas::SGTextureAtlas() = default;

// The arrays come from malloc or realloc, hence free. Deleting the buffers needs their GL context
// to be current.
SGTextureAtlas::~SGTextureAtlas() {
  free(m_quads);
  free(m_indices);
  releaseBuffers();
  SG_SAFE_RELEASE(m_texture);
}

SGTextureAtlas* SGTextureAtlas::create(const char* file, unsigned int capacity) {
  auto* atlas = new SGTextureAtlas();
  if (!atlas->initWithFile(file, capacity)) SG_SAFE_RELEASE_NULL(atlas);
  return autoreleased(atlas);
}

SGTextureAtlas* SGTextureAtlas::createWithTexture(SGTexture2D* texture, unsigned int capacity) {
  auto* atlas = new SGTextureAtlas();
  if (!atlas->initWithTexture(texture, capacity)) SG_SAFE_RELEASE_NULL(atlas);
  return autoreleased(atlas);
}

std::string SGTextureAtlas::description() const {
  char text[64];
  snprintf(text, sizeof text, "<SGTextureAtlas | %u of %u quads>", m_totalQuads, m_capacity);
  return text;
}

bool SGTextureAtlas::initWithFile(const char* file, unsigned int capacity) {
  // Looked up before anything is changed, so a file that does not load leaves the atlas as it was.
  // The atlas takes its own reference in setTexture.
  SGTexture2D* texture = SGTextureCache::getInstance()->addImage(file);
  if (!texture) {
    SGLog("SGTextureAtlas: cannot load %s", file ? file : "(null)");
    return false;
  }
  return initWithTexture(texture, capacity);
}

// A null texture is allowed (set one before drawing); capacity 0 is raised to 1
// and capacities over kMaxCapacity are refused.
bool SGTextureAtlas::initWithTexture(SGTexture2D* texture, unsigned int capacity) {
  // Tested first, so a refused call leaves the old texture and quads in place.
  if (capacity > kMaxCapacity) {
    SGLog("SGTextureAtlas: a capacity of %u quads is over the limit of %u", capacity, kMaxCapacity);
    return false;
  }
  setTexture(texture);
  m_totalQuads = 0;
  free(m_quads);
  free(m_indices);
  m_quads = nullptr;
  m_indices = nullptr;
  // With the capacity at 0, resizeCapacity cannot return early for an equal size, and its realloc
  // calls on null pointers act as malloc.
  m_capacity = 0;
  return resizeCapacity(capacity ? capacity : 1);
}

void SGTextureAtlas::setTexture(SGTexture2D* texture) {
  // Retained before the old one is released, so that setting the same texture again cannot destroy
  // it.
  SG_SAFE_RETAIN(texture);
  SG_SAFE_RELEASE(m_texture);
  m_texture = texture;
}

// The atlas takes ownership and later calls free or realloc on the array, so it must come from
// malloc and have room for m_capacity quads. The counts are not changed.
void SGTextureAtlas::setQuads(sgV3F_C4B_T2F_Quad* quads) {
  if (quads == m_quads) return;
  free(m_quads);
  m_quads = quads;
  m_dirty = true;
}

// Takes ownership like setQuads, of m_capacity * 6 indices. The next change of capacity overwrites
// them with the standard pattern.
void SGTextureAtlas::setIndices(GLushort* indices) {
  if (indices == m_indices) return;
  free(m_indices);
  m_indices = indices;
  m_indicesDirty = true;
}

// Two triangles per quad over its corners tl, bl, tr, br: (tl bl tr) (tr bl br).
// Indices count from the start of the quad's run of kQuadsPerDraw quads.
void SGTextureAtlas::setupIndices(unsigned int from) {
  for (unsigned int i = from; i < m_capacity; ++i) {
    // Quad 1 has base 4 and gets 4 5 6 6 5 7; quad kQuadsPerDraw starts again at 0. A run's
    // corners must number no more than 65536 for this cast to keep their values.
    GLushort base = static_cast<GLushort>((i % kQuadsPerDraw) * 4);
    GLushort* idx = m_indices + i * 6;
    idx[0] = base;
    idx[1] = base + 1;
    idx[2] = base + 2;
    idx[3] = base + 2;
    idx[4] = base + 1;
    idx[5] = base + 3;
  }
  m_indicesDirty = true;
}

bool SGTextureAtlas::resizeCapacity(unsigned int capacity) {
  if (capacity == m_capacity) return true;
  if (capacity == 0 || capacity > kMaxCapacity) {
    SGLog("SGTextureAtlas: cannot resize to %u quads", capacity);
    return false;
  }
  auto* quads = static_cast<sgV3F_C4B_T2F_Quad*>(realloc(m_quads, capacity * sizeof(sgV3F_C4B_T2F_Quad)));
  if (!quads) return false;
  // Stored at once, because a successful realloc has already given up the old block.
  m_quads = quads;
  auto* indices = static_cast<GLushort*>(realloc(m_indices, capacity * 6 * sizeof(GLushort)));
  if (!indices) return false;
  m_indices = indices;
  unsigned int old = m_capacity;
  m_capacity = capacity;
  // realloc leaves the added part uninitialised; emptied quads draw nothing if they come into use
  // before being set.
  if (capacity > old) std::fill(m_quads + old, m_quads + capacity, sgV3F_C4B_T2F_Quad{});
  // Shrinking drops the quads past the new end, which keeps m_totalQuads within m_capacity.
  if (m_totalQuads > capacity) m_totalQuads = capacity;
  // Also sets m_indicesDirty, which makes the next draw allocate GL buffers of the new size.
  setupIndices(0);
  m_dirty = true;
  return true;
}

// ------------------------------------------------------------------ quads

void SGTextureAtlas::updateQuad(const sgV3F_C4B_T2F_Quad* quad, unsigned int index) {
  if (!quad || index >= m_capacity) {
    SGLog("SGTextureAtlas: updateQuad: index %u out of range (capacity %u)", index, m_capacity);
    return;
  }
  // Writing past the quads in use extends them: with 2 in use, updating index 5 empties quads 2 to
  // 4 and raises the count to 6.
  if (index >= m_totalQuads) {           // quads skipped over draw as nothing
    std::fill(m_quads + m_totalQuads, m_quads + index, sgV3F_C4B_T2F_Quad{});
    m_totalQuads = index + 1;
  }
  m_quads[index] = *quad;
  m_dirty = true;
}

void SGTextureAtlas::insertQuad(const sgV3F_C4B_T2F_Quad* quad, unsigned int index) {
  insertQuads(quad, index, 1);
}

void SGTextureAtlas::insertQuads(const sgV3F_C4B_T2F_Quad* quads, unsigned int index, unsigned int amount) {
  if (!quads || amount == 0) return;
  // An index equal to m_totalQuads is allowed and appends.
  if (index > m_totalQuads || m_totalQuads + amount > kMaxCapacity) {
    SGLog("SGTextureAtlas: cannot insert %u quads at %u (%u quads)", amount, index, m_totalQuads);
    return;
  }
  if (m_totalQuads + amount > m_capacity) {
    // Doubles the capacity, or takes the exact need where that is more: from 4 full quads, adding
    // 1 gives 8 and adding 10 gives 14.
    unsigned int grown = m_capacity * 2 > m_totalQuads + amount ? m_capacity * 2 : m_totalQuads + amount;
    if (!resizeCapacity(grown < kMaxCapacity ? grown : kMaxCapacity)) return;
  }
  // Opens the gap with memmove, as the two ranges may overlap. `quads` must not point into this
  // atlas: the resize may have moved the array and this line shifts its contents.
  memmove(m_quads + index + amount, m_quads + index, (m_totalQuads - index) * sizeof(sgV3F_C4B_T2F_Quad));
  memcpy(m_quads + index, quads, amount * sizeof(sgV3F_C4B_T2F_Quad));
  m_totalQuads += amount;
  m_dirty = true;
}

void SGTextureAtlas::insertQuadFromIndex(unsigned int fromIndex, unsigned int newIndex) {
  if (fromIndex >= m_totalQuads || newIndex >= m_totalQuads) {
    SGLog("SGTextureAtlas: cannot move quad %u to %u (%u quads)", fromIndex, newIndex, m_totalQuads);
    return;
  }
  if (fromIndex == newIndex) return;
  // Kept aside because the shift below overwrites its slot. With A B C D, moving 0 to 2 gives B C
  // A D, and moving 3 to 1 gives A D B C.
  sgV3F_C4B_T2F_Quad moving = m_quads[fromIndex];
  if (fromIndex < newIndex)
    memmove(m_quads + fromIndex, m_quads + fromIndex + 1, (newIndex - fromIndex) * sizeof(moving));
  else
    memmove(m_quads + newIndex + 1, m_quads + newIndex, (fromIndex - newIndex) * sizeof(moving));
  m_quads[newIndex] = moving;
  m_dirty = true;
}

void SGTextureAtlas::removeQuadAtIndex(unsigned int index) { removeQuadsAtIndex(index, 1); }

void SGTextureAtlas::removeQuadsAtIndex(unsigned int index, unsigned int amount) {
  if (amount == 0) return;
  // Subtracting from the count, instead of adding index and amount, keeps a huge amount from
  // wrapping round and passing the test.
  if (index >= m_totalQuads || amount > m_totalQuads - index) {
    SGLog("SGTextureAtlas: cannot remove %u quads at %u (%u quads)", amount, index, m_totalQuads);
    return;
  }
  // Closes the gap and keeps the order: removing 2 of 5 quads at index 1 moves quads 3 and 4 down
  // to 1 and 2. The capacity stays.
  memmove(m_quads + index, m_quads + index + amount, (m_totalQuads - index - amount) * sizeof(sgV3F_C4B_T2F_Quad));
  m_totalQuads -= amount;
  m_dirty = true;
}

void SGTextureAtlas::increaseTotalQuadsWith(unsigned int amount) {
  // m_totalQuads does not exceed m_capacity, so the difference cannot go below zero.
  if (amount > m_capacity - m_totalQuads) {
    SGLog("SGTextureAtlas: %u more quads do not fit the capacity of %u", amount, m_capacity);
    return;
  }
  m_totalQuads += amount;
}

// Both ranges must lie within the quads in use.
void SGTextureAtlas::moveQuadsFromIndex(unsigned int oldIndex, unsigned int amount, unsigned int newIndex) {
  if (amount == 0 || oldIndex == newIndex) return;
  // The tests build on each other: once `amount` is known to fit after oldIndex, m_totalQuads -
  // amount cannot wrap.
  if (oldIndex >= m_totalQuads || amount > m_totalQuads - oldIndex || newIndex > m_totalQuads - amount) {
    SGLog("SGTextureAtlas: cannot move %u quads from %u to %u (%u quads)", amount, oldIndex, newIndex, m_totalQuads);
    return;
  }
  const size_t size = sizeof(sgV3F_C4B_T2F_Quad);
  // The block is set aside while the quads between the two places slide over it. If there is no
  // memory for that, the order stays as it was.
  sgV3F_C4B_T2F_Quad* moving = static_cast<sgV3F_C4B_T2F_Quad*>(malloc(amount * size));
  if (!moving) return;
  memcpy(moving, m_quads + oldIndex, amount * size);
  // With A B C D E, moving 2 quads from 3 to 0 shifts A B C up by two and gives D E A B C; moving
  // 2 from 0 to 3 shifts C D E down and gives C D E A B.
  if (newIndex < oldIndex)
    memmove(m_quads + newIndex + amount, m_quads + newIndex, (oldIndex - newIndex) * size);
  else
    memmove(m_quads + oldIndex, m_quads + oldIndex + amount, (newIndex - oldIndex) * size);
  memcpy(m_quads + newIndex, moving, amount * size);
  free(moving);
  m_dirty = true;
}

void SGTextureAtlas::moveQuadsFromIndex(unsigned int index, unsigned int newIndex) {
  if (index >= m_totalQuads) return;
  // Moves the whole tail, from `index` to the last quad in use. It is checked against the
  // capacity, not the count: with 5 in use, moving 3 to 6 needs room for 8. m_totalQuads is not
  // changed.
  unsigned int amount = m_totalQuads - index;
  if (newIndex + amount > m_capacity) {
    SGLog("SGTextureAtlas: cannot move quads from %u to %u", index, newIndex);
    return;
  }
  memmove(m_quads + newIndex, m_quads + index, amount * sizeof(sgV3F_C4B_T2F_Quad));
  m_dirty = true;
}

void SGTextureAtlas::fillWithEmptyQuadsFromIndex(unsigned int index, unsigned int amount) {
  if (index >= m_capacity) return;
  // Cut to the capacity, so quads beyond those in use can be emptied too. The count stays as it
  // is.
  if (amount > m_capacity - index) amount = m_capacity - index;
  std::fill(m_quads + index, m_quads + index + amount, sgV3F_C4B_T2F_Quad{});
  m_dirty = true;
}

// ------------------------------------------------------------------ drawing

namespace {

// 32-bit indices in GLES2 come with an extension; asked once, with a context current.
bool driverTakesWideIndices() {
  static const bool wide = [] {
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    // A null string counts as no support, and since the result is static that answer would hold
    // for the rest of the process.
    return extensions && strstr(extensions, "GL_OES_element_index_uint") != nullptr;
  }();
  return wide;
}

}  // namespace

// Above kQuadsPerDraw quads, a driver that takes 32-bit indices gets the same
// pattern counted from the first quad, so the whole atlas is still one call.
void SGTextureAtlas::setupBuffers() {
  if (!m_buffersVBO[0]) glGenBuffers(2, m_buffersVBO);
  glBindBuffer(GL_ARRAY_BUFFER, m_buffersVBO[0]);
  // Allocates room for the full capacity, not just the quads in use, so that uploadQuads can later
  // write any number up to it with glBufferSubData.
  glBufferData(GL_ARRAY_BUFFER, m_capacity * sizeof(sgV3F_C4B_T2F_Quad), m_quads, GL_DYNAMIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_buffersVBO[1]);
  m_wideIndices = m_capacity > kQuadsPerDraw && driverTakesWideIndices();
  if (m_wideIndices) {
    std::vector<GLuint> wide(static_cast<size_t>(m_capacity) * 6);
    // The first six entries of m_indices serve as the pattern for every quad: entry 8 is the third
    // index of quad 1, so 8 / 6 * 4 + m_indices[2] = 4 + 2 = 6.
    for (size_t i = 0; i < wide.size(); ++i) wide[i] = static_cast<GLuint>(i / 6 * 4 + m_indices[i % 6]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, wide.size() * sizeof(GLuint), wide.data(), GL_STATIC_DRAW);
  } else {
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, m_capacity * 6 * sizeof(GLushort), m_indices, GL_STATIC_DRAW);
  }
  m_indicesDirty = false;
  m_dirty = false;
}

void SGTextureAtlas::releaseBuffers() {
  if (m_buffersVBO[0]) glDeleteBuffers(2, m_buffersVBO);
  m_buffersVBO[0] = m_buffersVBO[1] = 0;
}

void SGTextureAtlas::listenBackToForeground(SGObject*) {
  // Zeroed without glDeleteBuffers, since in the new context the same numbers may belong to other
  // buffers.
  m_buffersVBO[0] = m_buffersVBO[1] = 0;   // they died with the old context
  m_indicesDirty = true;
  m_dirty = true;
}

namespace {

// Four corners of 0xff bytes each, for every quad.
bool allOpaqueWhite(const sgV3F_C4B_T2F_Quad* quads, unsigned int n) {
  // Walks the quads as one flat array of corners, which relies on tl being the first member and on
  // a quad being four corners without padding.
  const sgV3F_C4B_T2F* v = &quads[0].tl;
  for (size_t i = 0, corners = static_cast<size_t>(n) * 4; i < corners; ++i) {
    uint32_t rgba;
    // Copied because the colour bytes need not be aligned for a 32-bit read. Byte order does not
    // matter, as all four bytes must be 0xff.
    memcpy(&rgba, &v[i].colors, sizeof rgba);
    if (rgba != 0xffffffffu) return false;
  }
  return true;
}

}  // namespace

void SGTextureAtlas::uploadQuads() {
  // The buffers are missing or the indices or capacity have changed; setupBuffers then sends quads
  // and indices together and leaves both bound.
  if (m_indicesDirty || !m_buffersVBO[0]) {
    m_opaqueWhite = allOpaqueWhite(m_quads, m_totalQuads);
    setupBuffers();
    return;
  }
  glBindBuffer(GL_ARRAY_BUFFER, m_buffersVBO[0]);
  if (m_dirty) {
    m_opaqueWhite = allOpaqueWhite(m_quads, m_totalQuads);
    // Sends the quads in use; the storage already has room for m_capacity of them.
    glBufferSubData(GL_ARRAY_BUFFER, 0, m_totalQuads * sizeof(sgV3F_C4B_T2F_Quad), m_quads);
    m_dirty = false;
  }
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_buffersVBO[1]);
}

// The caller has set up the program and its matrices; the atlas binds its
// texture and buffers and draws `n` quads from `start`: one call for each run
// of kQuadsPerDraw quads they touch (one call up to that many quads). Without
// colours the colour attribute is left off, for a program that takes none.
void SGTextureAtlas::drawNumberOfQuads(unsigned int n, unsigned int start, bool colors) {
  if (start >= m_totalQuads || n == 0 || !m_quads) return;
  // Clipped to the quads in use; the test above guarantees that at least one is left.
  if (n > m_totalQuads - start) n = m_totalQuads - start;
  sgGLBindTexture2D(m_texture ? m_texture->getName() : 0);
  uploadQuads();
  sgGLEnableVertexAttribs(colors ? kSGVertexAttribFlag_PosColorTex
                                 : kSGVertexAttribFlag_Position | kSGVertexAttribFlag_TexCoords);
  const GLsizei stride = sizeof(sgV3F_C4B_T2F);
  unsigned int calls = 0;
  // Read after uploadQuads, because setupBuffers is what sets m_wideIndices. With wide indices a
  // run is the whole capacity, so the loop goes round once.
  const unsigned int perCall = m_wideIndices ? m_capacity : kQuadsPerDraw;
  const GLenum indexType = m_wideIndices ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT;
  const size_t indexSize = m_wideIndices ? sizeof(GLuint) : sizeof(GLushort);
  for (unsigned int at = start, end = start + n; at < end; ++calls) {
    // Runs start at fixed multiples of perCall, not at `start`. With K quads per run, drawing 3
    // quads from K - 1 takes two calls: quad K - 1 in run 0, then quads K and K + 1 in run 1.
    unsigned int run = at / perCall;
    unsigned int until = std::min(end, (run + 1) * perCall);
    // 16-bit indices restart at 0 in each run, so the vertex pointers are moved to the run's first
    // quad. It is an offset into the bound buffer, not an address.
    const char* base = reinterpret_cast<const char*>(static_cast<size_t>(run) * perCall * sizeof(sgV3F_C4B_T2F_Quad));
    glVertexAttribPointer(kSGVertexAttrib_Position, 3, GL_FLOAT, GL_FALSE, stride,
                          base + offsetof(sgV3F_C4B_T2F, vertices));
    if (colors)
      glVertexAttribPointer(kSGVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                            base + offsetof(sgV3F_C4B_T2F, colors));
    glVertexAttribPointer(kSGVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, stride,
                          base + offsetof(sgV3F_C4B_T2F, texCoords));
    // The index offset counts from the start of the index buffer, where each quad has its six
    // entries; `base` has already allowed for the restart of their values.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>((until - at) * 6), indexType,
                   reinterpret_cast<void*>(static_cast<size_t>(at) * 6 * indexSize));
    at = until;
  }
  // Unbound so that code passing client memory pointers to GL afterwards does not have them read
  // as buffer offsets.
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  sgIncrementGLDraws(calls);
}

}  // namespace stage2d
