// A node that draws all its sprites, which share one texture, with one draw call.
//
// Every sprite below the batch (its children, their sprite children, and so on)
// has a quad in the batch's texture atlas; the descendants list holds those
// sprites in atlas order, so that a sprite's atlas index is its position in that
// list. The tree order (children with a negative z-order, the sprite, the rest)
// is the drawing order: sorting the children re-orders the quads to match.
//
// A sprite child whose texture is not the batch's is refused (logged), and so
// is any child that is not a sprite. The batch's own operations call one
// another by their qualified names: a subclass that overrides one of them
// changes the calls from outside only.
#pragma once

#include "engine/base/SGArray.h"
#include "engine/scene/SGNode.h"

namespace stage2d {

class SGSprite;
class SGTexture2D;
class SGTextureAtlas;

class SGSpriteBatchNode : public SGNode, public SGTextureProtocol {
 public:
  static constexpr unsigned int kDefaultCapacity = 29;

  // ---------------------------------------------------------------- creation
  static SGSpriteBatchNode* create();                                     // empty texture, 29 quads
  static SGSpriteBatchNode* create(const char* file, unsigned int capacity = kDefaultCapacity);
  static SGSpriteBatchNode* createWithTexture(SGTexture2D* texture, unsigned int capacity = kDefaultCapacity);
  bool init() override;
  virtual bool initWithFile(const char* file, unsigned int capacity);
  virtual bool initWithTexture(SGTexture2D* texture, unsigned int capacity);
  ~SGSpriteBatchNode() override;
  std::string description() const override;   // "<SGSpriteBatchNode | 3 quads>"

  // ---------------------------------------------------------------- atlas and descendants
  SGTextureAtlas* getTextureAtlas() const { return m_textureAtlas; }
  void setTextureAtlas(SGTextureAtlas* atlas);           // retained; the same atlas again changes nothing
  SGArray* getDescendants() const { return m_descendants; }
  void increaseAtlasCapacity();                          // by about a third, at least one quad

  // ---------------------------------------------------------------- texture and blending
  SGTexture2D* getTexture() const override;
  void setTexture(SGTexture2D* texture) override;       // the atlas's texture
  void setBlendFunc(sgBlendFunc blendFunc) override { m_blendFunc = blendFunc; }
  sgBlendFunc getBlendFunc() const override { return m_blendFunc; }

  // ---------------------------------------------------------------- children
  void addChild(SGNode* child) override { SGNode::addChild(child); }
  void addChild(SGNode* child, int zOrder) override { SGNode::addChild(child, zOrder); }
  void addChild(SGNode* child, int zOrder, int tag) override;   // sprites of the batch's texture only
  void removeChild(SGNode* child, bool cleanup = true) override;
  void removeChildAtIndex(unsigned int index, bool cleanup);
  void removeAllChildrenWithCleanup(bool cleanup) override;
  void reorderChild(SGNode* child, int zOrder) override;
  void sortAllChildren() override;                      // children, then the quads, in tree order

  // ---------------------------------------------------------------- quad bookkeeping
  virtual void insertChild(SGSprite* sprite, unsigned int index);   // its quad at index, then its children's
  virtual void appendChild(SGSprite* sprite);                       // its quad at the end, then its children's
  virtual void removeSpriteFromAtlas(SGSprite* sprite);             // its quad and its children's
  unsigned int rebuildIndexInOrder(SGSprite* sprite, unsigned int index);  // tree order from index; the next index
  unsigned int highestAtlasIndexInChild(SGSprite* sprite);
  unsigned int lowestAtlasIndexInChild(SGSprite* sprite);
  unsigned int atlasIndexForChild(SGSprite* sprite, int z);          // where a child of sprite with z goes
  void reorderBatch(bool reorder) { m_reorderChildDirty = reorder; }

  // ---------------------------------------------------------------- drawing
  void visit() override;                                 // sorts, transforms, draws; children never visit
  void draw() override;                                  // updates dirty quads, then one draw call

 protected:
  SGSpriteBatchNode();
  void growAtlasFor(unsigned int index);                 // until index fits the capacity
  void takeSprite(SGSprite* sprite, unsigned int index); // batch node, atlas and atlas index
  bool placeSprite(SGSprite* sprite, unsigned int index);
  void drawAtlas();                                      // program set: children's quads, one draw call
  void shiftAtlasIndices(unsigned int from, int delta);  // descendants from `from` on
  void insertQuadFromSprite(SGSprite* sprite, unsigned int index);   // a quad without the descendants list
  void updateQuadFromSprite(SGSprite* sprite, unsigned int index);
  SGSpriteBatchNode* addSpriteWithoutQuad(SGSprite* sprite, int z, int tag);
  bool accepts(SGNode* child) const;                     // a sprite of the batch's texture

  SGTextureAtlas* m_textureAtlas = nullptr;              // retained
  sgBlendFunc m_blendFunc;
  SGArray* m_descendants = nullptr;                      // the sprites with a quad, in atlas order (retained)
};

}  // namespace stage2d
