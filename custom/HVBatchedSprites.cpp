/*
 * Draws many sprites through one texture atlas while another node stays their scene-graph parent.
 * HVBNSprParent registers a sprite in its private HVSpriteBN, then attaches it as its own child;
 * the batch assigns an atlas slot, HVBNSpr::updateTransform writes the sprite's quad there, and
 * the parent's draw visits the batch. The descendants list and the atlas quads run in parallel,
 * equal positions belonging to the same sprite, so an insertion, swap or removal must touch both
 * and then correct the stored atlas indices.
 */
#include "custom/HVBatchedSprites.h"

#include "engine/platform/Log.h"
#include "engine/renderer/SGGLProgram.h"
#include "engine/renderer/SGGLStateCache.h"
#include "engine/renderer/SGTextureAtlas.h"

namespace stage2d {

namespace {

// The headers the classes' Python types live in, as assertion reports name them.
constexpr const char* kBatchHeader = "jni/../../import/objects/sg/python_object_sg_hvspritebn";
constexpr const char* kSpriteHeader = "jni/../../import/objects/sg/python_object_sg_batchnodespr";

SGSprite* descendantAt(SGArray* descendants, unsigned int i) {
  return static_cast<SGSprite*>(descendants->objectAtIndex(i));
}

// Lower z comes first and arrival order settles ties: z 1 with arrival 9 precedes z 2 with arrival
// 3. Nodes equal in both compare false either way, as a strict ordering needs.
bool comesBefore(const SGObject* a, const SGObject* b) {
  auto* na = static_cast<const SGNode*>(a);
  auto* nb = static_cast<const SGNode*>(b);
  if (na->getZOrder() != nb->getZOrder()) return na->getZOrder() < nb->getZOrder();
  return na->getOrderOfArrival() < nb->getOrderOfArrival();
}

}  // namespace

void hvAssertFailed(const char* message, const char* function, const char* file, int line) {
  SGLog("Assert failed: %s, function %s, file %s, line %d", message, function, file, line);
}

// ================================================================== HVSpriteBN

HVSpriteBN* HVSpriteBN::create() {
  auto* batch = new HVSpriteBN();
  if (!batch->init()) SG_SAFE_RELEASE_NULL(batch);
  return autoreleased(batch);
}

// The child list holds sprites whose parent is another node: dying, the batch
// must not clear their parent pointers the way a node clears its children's.
HVSpriteBN::~HVSpriteBN() {
  if (m_children) {
    for (SGObject* o : *m_children) {
      auto* child = static_cast<SGNode*>(o);
      // Sprites added through HVBNSprParent name that node as parent and keep it; only those
      // naming this batch are detached.
      if (child->getParent() == this) child->setParent(nullptr);
    }
    // Releasing and clearing the list here leaves the base destructors, which run next, no list to
    // walk or release again.
    m_children->release();
    m_children = nullptr;
  }
}

// The sprite enters the child list and, through appendChild, the descendants. Its parent pointer
// is not set here, so the caller can still attach it to another node.
void HVSpriteBN::addChild(SGSprite* sprite) {
  if (!sprite) return;
  if (!m_children) childrenAlloc();
  m_children->addObject(sprite);
  appendChild(sprite);
}

void HVSpriteBN::appendChild(SGSprite* sprite) {
  if (!sprite || !m_textureAtlas) return;
  m_reorderChildDirty = true;
  // Read before addObject raises the count: with sprites in slots 0 to 2 the new slot is 3.
  unsigned int index = m_descendants->count();
  takeSprite(sprite, index);
  sprite->setDirty(true);
  if (m_textureAtlas->getTotalQuads() == m_textureAtlas->getCapacity()) increaseAtlasCapacity();
  m_descendants->addObject(sprite);
  m_textureAtlas->insertQuad(&sprite->getQuad(), index);
}

void HVSpriteBN::insertChild(SGSprite* sprite, unsigned int index) {
  if (!sprite || !m_textureAtlas || index > m_descendants->count()) return;
  takeSprite(sprite, index);
  sprite->setDirty(true);
  if (m_textureAtlas->getTotalQuads() == m_textureAtlas->getCapacity()) increaseAtlasCapacity();
  m_textureAtlas->insertQuad(&sprite->getQuad(), index);
  m_descendants->insertObject(sprite, index);
  // Inserting at 1 among 3 sprites moves those at 1 and 2 to 2 and 3, so the correction starts at
  // index + 1 and spares the new sprite.
  shiftAtlasIndices(index + 1, +1);
}

// Moves a sprite to the running slot and advances the counter. With the sprite in slot 4 and the
// counter at 2, entries 4 and 2 change places in atlas and list, the displaced sprite is numbered
// 4, and the counter becomes 3.
void HVSpriteBN::updateAtlasIndex(SGSprite* sprite, unsigned int* runningIndex) {
  if (!sprite || !runningIndex) return;
  unsigned int old = sprite->getAtlasIndex();
  sprite->setAtlasIndex(*runningIndex);
  sprite->setOrderOfArrival(0);
  if (old != *runningIndex) swap(old, *runningIndex);
  ++*runningIndex;
}

void HVSpriteBN::swap(unsigned int oldIndex, unsigned int newIndex) {
  unsigned int n = m_descendants->count();
  if (oldIndex >= n || newIndex >= n || oldIndex >= m_textureAtlas->getTotalQuads() ||
      newIndex >= m_textureAtlas->getTotalQuads())
    return;
  sgV3F_C4B_T2F_Quad* quads = m_textureAtlas->getQuads();
  std::swap(quads[oldIndex], quads[newIndex]);
  m_textureAtlas->setDirty(true);
  m_descendants->exchangeObjectAtIndex(oldIndex, newIndex);
  // Only the displaced sprite is renumbered here; updateAtlasIndex has already numbered the moved
  // one, and any other caller must do the same.
  descendantAt(m_descendants, oldIndex)->setAtlasIndex(oldIndex);
}

void HVSpriteBN::removeSpriteFromAtlas(SGSprite* sprite) {
  if (!sprite || !m_textureAtlas) return;
  unsigned int position = m_descendants->indexOfObject(sprite);
  if (position == SG_INVALID_INDEX) return;   // not batched here: no quad of its own to take
  m_textureAtlas->removeQuadAtIndex(sprite->getAtlasIndex());
  sprite->setBatchNode(nullptr);
  m_descendants->removeObjectAtIndex(position);
  // Removing position 2 of 5 moves the sprites at 3 and 4 to 2 and 3, so the correction starts at
  // the freed position.
  shiftAtlasIndices(position, -1);
}

void HVSpriteBN::removeChild(SGNode* child, bool cleanup) {
  if (!child) return;
  if (!holdsChild(child)) {
    hvAssertFailed("sprite batch node should contain the child", __func__, kBatchHeader, __LINE__);
    return;
  }
  if (auto* sprite = dynamic_cast<SGSprite*>(child)) removeSpriteFromAtlas(sprite);
  // Keeps the child alive through the callbacks and removeObject, which may drop the last other
  // reference.
  child->retain();
  if (m_running) {
    child->onExitTransitionDidStart();
    child->onExit();
  }
  if (cleanup) child->cleanup();
  child->setParent(nullptr);
  m_children->removeObject(child);
  child->release();
}

// The child list only: the quads keep the order in which the sprites came.
void HVSpriteBN::sortAllChildren() {
  if (!m_reorderChildDirty) return;
  if (m_children) {
    m_children->stableSort(comesBefore);
    for (SGObject* o : *m_children) static_cast<SGNode*>(o)->sortAllChildren();
  }
  m_reorderChildDirty = false;
}

void HVSpriteBN::draw() {
  if (!m_textureAtlas || m_textureAtlas->getTotalQuads() == 0) return;
  if (!m_shaderProgram) {
    hvAssertFailed("No shader program set for this node", __func__, kBatchHeader, __LINE__);
    return;
  }
  drawAtlas();
}

// ================================================================== HVBNSpr

HVBNSpr* HVBNSpr::create() {
  auto* sprite = new HVBNSpr();
  if (!sprite->init()) SG_SAFE_RELEASE_NULL(sprite);
  return autoreleased(sprite);
}

void HVBNSpr::addChild(SGNode* child, int zOrder, int tag) {
  if (!child) {
    hvAssertFailed("Argument must be non-NULL", __func__, kSpriteHeader, __LINE__);
    return;
  }
  // SGNode is named directly, so no SGSprite handling of batched children comes between.
  SGNode::addChild(child, zOrder, tag);
}

void HVBNSpr::removeChild(SGNode* child, bool cleanup) { SGNode::removeChild(child, cleanup); }

void HVBNSpr::removeAllChildrenWithCleanup(bool cleanup) { SGNode::removeAllChildrenWithCleanup(cleanup); }

void HVBNSpr::sortAllChildren() {
  if (!m_reorderChildDirty) return;
  if (m_children) {
    m_children->stableSort(comesBefore);
    if (m_batchNode) {
      for (SGObject* o : *m_children) static_cast<SGNode*>(o)->sortAllChildren();
    }
  }
  m_reorderChildDirty = false;
}

void HVBNSpr::draw() {
  // The batch already draws this quad from the atlas; drawing here too would show the sprite
  // twice.
  if (m_batchNode) return;
  SGSprite::draw();
}

// The quad in the parent's space (the batch draws there), the tag as every
// vertex's z; a hidden sprite keeps its slot with an empty quad.
void HVBNSpr::updateTransform() {
  if (!m_dirty) return;
  if (!m_visible) {
    // All four corners meet in one point, so the quad has no area, and the other sprites' atlas
    // indices need no change.
    m_quad.bl.vertices = m_quad.br.vertices = m_quad.tl.vertices = m_quad.tr.vertices = sgVertex3F{};
    m_shouldBeHidden = true;
  } else {
    m_shouldBeHidden = false;
    // Only the sprite's own transform counts, not its ancestors'. With offset (2, 3), a 10 by 20
    // rect, a pure translation of (100, 50) and tag 5, bl becomes (102, 53, 5) and tr (112, 73,
    // 5).
    m_transformToBatch = nodeToParentTransform();
    const SGAffineTransform& t = m_transformToBatch;
    float x1 = m_offsetPosition.x, y1 = m_offsetPosition.y;
    float x2 = x1 + m_rect.size.width, y2 = y1 + m_rect.size.height;
    float z = static_cast<float>(m_tag);
    auto map = [&](float x, float y) { return sgVertex3F{t.a * x + t.c * y + t.tx, t.b * x + t.d * y + t.ty, z}; };
    m_quad.bl.vertices = map(x1, y1);
    m_quad.br.vertices = map(x2, y1);
    m_quad.tl.vertices = map(x1, y2);
    m_quad.tr.vertices = map(x2, y2);
  }
  if (m_textureAtlas && m_atlasIndex != kSGSpriteNoAtlasIndex) m_textureAtlas->updateQuad(&m_quad, m_atlasIndex);
  m_recursiveDirty = m_dirty = false;
}

// ================================================================== HVBNSprParent

HVBNSprParent* HVBNSprParent::create() {
  auto* parent = new HVBNSprParent();
  if (!parent->init()) SG_SAFE_RELEASE_NULL(parent);
  return autoreleased(parent);
}

bool HVBNSprParent::init() {
  if (!SGSprite::init()) return false;
  // A repeated init keeps the existing batch. create() returns an autoreleased object, so the
  // retain below gives this sprite the reference its destructor releases.
  if (!m_batch) {
    m_batch = HVSpriteBN::create();
    SG_SAFE_RETAIN(m_batch);
  }
  return true;
}

HVBNSprParent::~HVBNSprParent() { SG_SAFE_RELEASE(m_batch); }

bool HVBNSprParent::initBatchWithFile(const char* file, unsigned int capacity) {
  return m_batch && m_batch->initWithFile(file, capacity);
}

void HVBNSprParent::batchSprite(SGNode* child) {
  if (!m_batch) return;
  // A child that is no sprite is passed over silently and stays an ordinary child only.
  if (auto* sprite = dynamic_cast<SGSprite*>(child)) m_batch->addChild(sprite);
}

void HVBNSprParent::addChild(SGNode* child) {
  if (child) addChild(child, child->getZOrder(), child->getTag());
}

void HVBNSprParent::addChild(SGNode* child, int zOrder) {
  if (child) addChild(child, zOrder, child->getTag());
}

// A child that already has a parent is refused before it is batched, so the
// batch never holds a sprite the parent does not.
void HVBNSprParent::addChild(SGNode* child, int zOrder, int tag) {
  if (!child || child->getParent() || child == this) {
    SGSprite::addChild(child, zOrder, tag);   // logs the refusal
    return;
  }
  // Registration leaves the sprite dirty, so an HVBNSpr recomputes its quad at its next
  // updateTransform, after the base call has attached it.
  batchSprite(child);
  SGSprite::addChild(child, zOrder, tag);
}

void HVBNSprParent::removeChild(SGNode* child, bool cleanup) {
  // The batch hears only of sprites in this node's own child list, so a stranger does not set off
  // its assertion log. It goes first, while that list still holds the child.
  if (m_batch && child && dynamic_cast<SGSprite*>(child) && m_children && m_children->containsObject(child))
    m_batch->removeChild(child, cleanup);
  SGSprite::removeChild(child, cleanup);
}

void HVBNSprParent::removeAllChildrenWithCleanup(bool cleanup) {
  if (m_batch && m_children) {
    // The batch edits its own child list, not the one walked here, so the loop stays valid; the
    // base call empties this one afterwards.
    for (SGObject* o : *m_children) {
      auto* child = static_cast<SGNode*>(o);
      if (dynamic_cast<SGSprite*>(child) && m_batch->holdsChild(child)) m_batch->removeChild(child, cleanup);
    }
  }
  SGSprite::removeAllChildrenWithCleanup(cleanup);
}

void HVBNSprParent::draw() {
  // This class never adds the batch as a child, so it has to visit it explicitly.
  if (m_batch) m_batch->visit();
  SGSprite::draw();
}

}  // namespace stage2d
