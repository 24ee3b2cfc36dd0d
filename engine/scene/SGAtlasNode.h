// A node that draws a grid of tiles from one tile image: the image is cut into
// tiles of a fixed size (items per row and column follow from it), and the
// node's texture atlas holds one quad per item to render. What each quad shows
// is for a subclass to decide in updateAtlasValues(); the colour and opacity of
// the node tint every quad. All quads go out in one draw call.
#pragma once

#include "engine/scene/SGNode.h"

namespace stage2d {

class SGTexture2D;
class SGTextureAtlas;

class SGAtlasNode : public SGNodeRGBA, public SGTextureProtocol {
 public:
  static SGAtlasNode* create(const char* tile, unsigned int tileWidth, unsigned int tileHeight,
                             unsigned int itemsToRender);
  bool init() override;                                   // no texture, no tiles
  virtual bool initWithTileFile(const char* tile, unsigned int tileWidth, unsigned int tileHeight,
                                unsigned int itemsToRender);
  virtual bool initWithTexture(SGTexture2D* texture, unsigned int tileWidth, unsigned int tileHeight,
                               unsigned int itemsToRender);
  ~SGAtlasNode() override;

  // ---------------------------------------------------------------- tiles
  virtual void updateAtlasValues() {}                     // subclasses fill the quads
  void setTileQuad(unsigned int index, unsigned int tile, const SGPoint& position);  // tile number at a place
  unsigned int getItemsPerRow() const { return m_itemsPerRow; }
  unsigned int getItemsPerColumn() const { return m_itemsPerColumn; }
  unsigned int getItemWidth() const { return m_itemWidth; }
  unsigned int getItemHeight() const { return m_itemHeight; }
  unsigned int getQuadsToDraw() const { return m_quadsToDraw; }
  void setQuadsToDraw(unsigned int n) { m_quadsToDraw = n; }
  SGTextureAtlas* getTextureAtlas() const { return m_textureAtlas; }
  void setTextureAtlas(SGTextureAtlas* atlas);            // retained

  // ---------------------------------------------------------------- texture, blending, colour
  SGTexture2D* getTexture() const override;
  void setTexture(SGTexture2D* texture) override;
  void setBlendFunc(sgBlendFunc blendFunc) override { m_blendFunc = blendFunc; }
  sgBlendFunc getBlendFunc() const override { return m_blendFunc; }
  void setColor(const sgColor3B& color) override;
  void setOpacity(uint8_t opacity) override;
  void updateDisplayedColor(const sgColor3B& parentColor) override;
  void updateDisplayedOpacity(uint8_t parentOpacity) override;

  void draw() override;

 protected:
  SGAtlasNode();
  void calculateMaxItems();
  void tintQuads();                                       // the displayed colour into every quad

  SGTextureAtlas* m_textureAtlas = nullptr;
  sgBlendFunc m_blendFunc;
  unsigned int m_itemsPerRow = 0, m_itemsPerColumn = 0;
  unsigned int m_itemWidth = 0, m_itemHeight = 0;
  unsigned int m_quadsToDraw = 0;
  bool m_tintDirty = true;
};

}  // namespace stage2d
