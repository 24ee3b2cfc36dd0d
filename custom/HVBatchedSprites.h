// The game's batched sprites: many sprites under one parent sprite, drawn with
// one batched draw call while each stays an ordinary scene-graph child.
//
//   HVSpriteBN     a batch whose bookkeeping is flat: it never looks at the
//                  children of the sprites it holds, may hold sprites that are
//                  not its scene-graph children, and sorting never moves quads
//                  (they stay in the order the sprites were added). Every quad
//                  is drawn with the batch's texture.
//   HVBNSpr        a sprite meant for such a batch: while batched it draws
//                  nothing itself, computes its quad relative to its own parent
//                  with its tag as the vertices' z, and may carry any children,
//                  which are drawn the ordinary way.
//   HVBNSprParent  a sprite that owns a private HVSpriteBN: every sprite child is
//                  also registered in that batch, and the parent draws the whole
//                  batch before its own quad.
#pragma once

#include "engine/scene/SGSprite.h"
#include "engine/scene/SGSpriteBatchNode.h"

namespace stage2d {

// The assertion log of the game's classes: the condition's text, the function,
// the header the class lives in and the line; execution goes on.
void hvAssertFailed(const char* message, const char* function, const char* file, int line);

class HVSpriteBN : public SGSpriteBatchNode {
 public:
  static HVSpriteBN* create();                            // empty texture, 29 quads; autoreleased
  ~HVSpriteBN() override;

  // Overridden: removal, sorting and drawing are flat.
  void removeChild(SGNode* child, bool cleanup = true) override;
  void sortAllChildren() override;                        // the child list only, never the quads
  void draw() override;

  // The flat operations, reached from HVBNSprParent.
  virtual void addChild(SGSprite* sprite);                // batched, not made a scene-graph child
  using SGSpriteBatchNode::addChild;
  void appendChild(SGSprite* sprite) override;            // its quad at the end; no recursion
  void insertChild(SGSprite* sprite, unsigned int index) override;
  virtual void updateAtlasIndex(SGSprite* sprite, unsigned int* runningIndex);
  virtual void swap(unsigned int oldIndex, unsigned int newIndex);
  void removeSpriteFromAtlas(SGSprite* sprite) override;

  bool holdsChild(SGNode* child) const { return m_children && m_children->containsObject(child); }

 protected:
  HVSpriteBN() = default;
};

class HVBNSpr : public SGSprite {
 public:
  static HVBNSpr* create();

  void addChild(SGNode* child) override { addChild(child, child ? child->getZOrder() : 0, child ? child->getTag() : -1); }
  void addChild(SGNode* child, int zOrder) override { addChild(child, zOrder, child ? child->getTag() : -1); }
  void addChild(SGNode* child, int zOrder, int tag) override;   // any node; never batched
  void removeChild(SGNode* child, bool cleanup = true) override;
  void removeAllChildrenWithCleanup(bool cleanup) override;
  void sortAllChildren() override;
  void draw() override;                                   // nothing while batched
  void updateTransform() override;                        // its own quad only, tag as z

 protected:
  HVBNSpr() = default;
};

class HVBNSprParent : public SGSprite {
 public:
  static HVBNSprParent* create();
  bool init() override;
  ~HVBNSprParent() override;

  HVSpriteBN* getBatch() const { return m_batch; }
  bool initBatchWithFile(const char* file, unsigned int capacity);   // a new texture for the batch

  void addChild(SGNode* child) override;
  void addChild(SGNode* child, int zOrder) override;
  void addChild(SGNode* child, int zOrder, int tag) override;
  void removeChild(SGNode* child, bool cleanup = true) override;
  void removeAllChildrenWithCleanup(bool cleanup) override;
  void draw() override;                                   // the batch, then its own quad

 protected:
  HVBNSprParent() = default;
  void batchSprite(SGNode* child);

  HVSpriteBN* m_batch = nullptr;                          // one reference
};

}  // namespace stage2d
