/*
 * Draws tiles of one texture through a texture atlas that the node owns. Initialization loads the
 * texture, makes the atlas, picks blending to suit the texture's alpha, works out the grid, and
 * then lets updateAtlasValues fill the quads, which setTileQuad does one at a time. Colour and
 * opacity changes only raise m_tintDirty; the next draw writes the tint into the quads once,
 * however many changes came before it.
 */
#include "engine/scene/SGAtlasNode.h"

#include "engine/platform/Log.h"
#include "engine/renderer/SGGLProgram.h"
#include "engine/renderer/SGGLStateCache.h"
#include "engine/renderer/SGShaderCache.h"
#include "engine/renderer/SGTexture2D.h"
#include "engine/renderer/SGTextureAtlas.h"
#include "engine/renderer/SGTextureCache.h"

namespace stage2d {

SGAtlasNode::SGAtlasNode() = default;

SGAtlasNode::~SGAtlasNode() { SG_SAFE_RELEASE(m_textureAtlas); }

SGAtlasNode* SGAtlasNode::create(const char* tile, unsigned int tileWidth, unsigned int tileHeight,
                                 unsigned int itemsToRender) {
  auto* node = new SGAtlasNode();
  // A node that fails to initialize is released here, and the caller gets null instead of a
  // half-built node.
  if (!node->initWithTileFile(tile, tileWidth, tileHeight, itemsToRender)) SG_SAFE_RELEASE_NULL(node);
  return autoreleased(node);
}

bool SGAtlasNode::init() {
  if (!SGNodeRGBA::init()) return false;
  // These defaults suit premultiplied textures; initWithTexture replaces both settings together
  // when the texture has straight alpha.
  m_blendFunc = sgBlendFuncPremultiplied();
  m_opacityModifyRGB = true;
  setShaderProgram(SGShaderCache::getInstance()->programForKey(kSGShader_PositionTextureColor));
  return true;
}

bool SGAtlasNode::initWithTileFile(const char* tile, unsigned int tileWidth, unsigned int tileHeight,
                                   unsigned int itemsToRender) {
  SGTexture2D* texture = tile && *tile ? SGTextureCache::getInstance()->addImage(tile) : nullptr;
  if (!texture) {
    SGLog("SGAtlasNode: cannot load %s", tile ? tile : "(null)");
    return false;
  }
  return initWithTexture(texture, tileWidth, tileHeight, itemsToRender);
}

bool SGAtlasNode::initWithTexture(SGTexture2D* texture, unsigned int tileWidth, unsigned int tileHeight,
                                  unsigned int itemsToRender) {
  if (!texture || tileWidth == 0 || tileHeight == 0) {
    SGLog("SGAtlasNode: a texture and a tile size above zero are needed");
    return false;
  }
  // Must run before the blend settings below, because init would reset them to the premultiplied
  // defaults.
  if (!init()) return false;
  auto* atlas = new SGTextureAtlas();
  if (!atlas->initWithTexture(texture, itemsToRender)) {
    atlas->release();
    return false;
  }
  // Releases the atlas of an earlier initialization; it is kept until the new one has succeeded.
  SG_SAFE_RELEASE(m_textureAtlas);
  m_textureAtlas = atlas;
  m_itemWidth = tileWidth;
  m_itemHeight = tileHeight;
  m_quadsToDraw = itemsToRender;
  if (!texture->hasPremultipliedAlpha()) {
    m_blendFunc = sgBlendFuncStraight();
    m_opacityModifyRGB = false;
  }
  // The grid has to be known before updateAtlasValues runs, since setTileQuad ignores calls while
  // m_itemsPerRow is 0.
  calculateMaxItems();
  m_tintDirty = true;
  updateAtlasValues();
  return true;
}

// Counts whole tiles only: an image 100 wide with tiles of 32 has 3 per row, and the last 4
// columns are unused. Without a texture or a tile size the counts are 0.
void SGAtlasNode::calculateMaxItems() {
  SGTexture2D* texture = getTexture();
  SGSize size = texture ? texture->getContentSize() : SGSize();
  m_itemsPerColumn = m_itemHeight ? static_cast<unsigned int>(size.height / m_itemHeight) : 0;
  m_itemsPerRow = m_itemWidth ? static_cast<unsigned int>(size.width / m_itemWidth) : 0;
}

// Tile numbers run along the rows of the image from its top left.
void SGAtlasNode::setTileQuad(unsigned int index, unsigned int tile, const SGPoint& position) {
  SGTexture2D* texture = getTexture();
  // Besides missing objects and an index beyond the atlas, this stops a row count of 0 from
  // reaching the division and remainder below.
  if (!m_textureAtlas || !texture || m_itemsPerRow == 0 || index >= m_textureAtlas->getCapacity()) return;
  float w = static_cast<float>(texture->getPixelsWide()), h = static_cast<float>(texture->getPixelsHigh());
  // In a 128 by 128 texture with tiles of 32 and 4 per row, tile 5 is in column 1 of row 1, so
  // left and top are 0.25 and right and bottom 0.5.
  float left = (tile % m_itemsPerRow) * m_itemWidth / w, right = left + m_itemWidth / w;
  float top = (tile / m_itemsPerRow) * m_itemHeight / h, bottom = top + m_itemHeight / h;
  float x1 = position.x, y1 = position.y, x2 = x1 + m_itemWidth, y2 = y1 + m_itemHeight;
  sgColor4B c{m_displayedColor.r, m_displayedColor.g, m_displayedColor.b, m_displayedOpacity};
  sgV3F_C4B_T2F_Quad quad;
  // Positions grow upwards while texture rows run downwards, so the lower corners at y1 take the
  // bottom texture coordinate.
  quad.bl = {{x1, y1, 0}, c, {left, bottom}};
  quad.br = {{x2, y1, 0}, c, {right, bottom}};
  quad.tl = {{x1, y2, 0}, c, {left, top}};
  quad.tr = {{x2, y2, 0}, c, {right, top}};
  m_textureAtlas->updateQuad(&quad, index);
  // The colour written above is not yet scaled by opacity; tintQuads sets the final one before the
  // quad is drawn.
  m_tintDirty = true;
}

void SGAtlasNode::setTextureAtlas(SGTextureAtlas* atlas) {
  if (atlas == m_textureAtlas) return;
  SG_SAFE_RETAIN(atlas);
  SG_SAFE_RELEASE(m_textureAtlas);
  m_textureAtlas = atlas;
  calculateMaxItems();
}

SGTexture2D* SGAtlasNode::getTexture() const { return m_textureAtlas ? m_textureAtlas->getTexture() : nullptr; }

void SGAtlasNode::setTexture(SGTexture2D* texture) {
  // The texture lives in the atlas, so without one there is nowhere to put it and the call does
  // nothing.
  if (!m_textureAtlas) return;
  m_textureAtlas->setTexture(texture);
  calculateMaxItems();
}

void SGAtlasNode::setColor(const sgColor3B& color) {
  SGNodeRGBA::setColor(color);
  m_tintDirty = true;
}
void SGAtlasNode::setOpacity(uint8_t opacity) {
  SGNodeRGBA::setOpacity(opacity);
  m_tintDirty = true;
}
// Displayed values can change through the parent as well, so these two overrides also mark the
// tint as stale.
void SGAtlasNode::updateDisplayedColor(const sgColor3B& parentColor) {
  SGNodeRGBA::updateDisplayedColor(parentColor);
  m_tintDirty = true;
}
void SGAtlasNode::updateDisplayedOpacity(uint8_t parentOpacity) {
  SGNodeRGBA::updateDisplayedOpacity(parentOpacity);
  m_tintDirty = true;
}

// Premultiplied textures fade by scaling the colour too.
void SGAtlasNode::tintQuads() {
  sgColor4B c{m_displayedColor.r, m_displayedColor.g, m_displayedColor.b, m_displayedOpacity};
  if (m_opacityModifyRGB) {
    // Colour 200 at opacity 128 becomes 200 * 128 / 255 = 100. The product is computed as int, so
    // it does not overflow the 8-bit channel.
    c.r = static_cast<uint8_t>(c.r * m_displayedOpacity / 255);
    c.g = static_cast<uint8_t>(c.g * m_displayedOpacity / 255);
    c.b = static_cast<uint8_t>(c.b * m_displayedOpacity / 255);
  }
  sgV3F_C4B_T2F_Quad* quads = m_textureAtlas->getQuads();
  for (unsigned int i = 0; i < m_textureAtlas->getTotalQuads(); ++i)
    quads[i].bl.colors = quads[i].br.colors = quads[i].tl.colors = quads[i].tr.colors = c;
  // The vertices were written directly through getQuads, so the atlas has to be told that they
  // changed.
  m_textureAtlas->setDirty(true);
  m_tintDirty = false;
}

void SGAtlasNode::draw() {
  if (!m_textureAtlas || m_textureAtlas->getTotalQuads() == 0 || !m_shaderProgram) return;
  if (m_tintDirty) tintQuads();
  m_shaderProgram->use();
  m_shaderProgram->setUniformsForBuiltins();
  sgGLBlendFunc(m_blendFunc.src, m_blendFunc.dst);
  // Draws m_quadsToDraw quads from the first one on, a count kept apart from the number of quads
  // in the atlas.
  m_textureAtlas->drawNumberOfQuads(m_quadsToDraw, 0);
}

}  // namespace stage2d
