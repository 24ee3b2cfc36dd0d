/*
 * Keeps three things in step for sprites that share a texture: the node tree, the descendants list
 * and the atlas quads. Adding a sprite appends its quad and those of its sprite children, then
 * marks the order dirty; the next visit sorts the tree, moves the quads into tree order and
 * renumbers the sprites. Removing one takes its quad out and lowers the later indices. Drawing
 * lets the children rewrite their quads, uploads the atlas and draws it. Sprites store plain
 * indices, so each change in the middle of the list needs the matching shift.
 */
#include "engine/scene/SGSpriteBatchNode.h"

#include <cstdio>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/renderer/SGGLProgram.h"
#include "engine/renderer/SGGLStateCache.h"
#include "engine/renderer/SGMatrixStack.h"
#include "engine/renderer/SGShaderCache.h"
#include "engine/renderer/SGTexture2D.h"
#include "engine/renderer/SGTextureAtlas.h"
#include "engine/renderer/SGTextureCache.h"
#include "engine/scene/SGSprite.h"

namespace stage2d {

namespace {

SGSprite* spriteAt(SGArray* array, unsigned int i) { return static_cast<SGSprite*>(array->objectAtIndex(i)); }

// The sprite children of `node`, in child-list order.
template <class F>
void forEachSpriteChild(SGNode* node, F f) {
  // A null list counts as no children. The loop walks the live list, so f must not add or remove
  // children of the node.
  SGArray* children = node->getChildren();
  if (!children) return;
  for (SGObject* o : *children) {
    if (auto* sprite = dynamic_cast<SGSprite*>(o)) f(sprite);
  }
}

// Tree order below a sprite: its children with a negative z-order, the sprite
// itself, then the rest (children are sorted by then).
void collectInTreeOrder(SGSprite* sprite, std::vector<SGSprite*>* out) {
  // Both loops share i: the first stops at the first sprite child with z-order 0 or more, and the
  // second goes on from there. Children at z -2, -1, 0 and 3 give the order -2, -1, the sprite, 0,
  // 3.
  SGArray* children = sprite->getChildren();
  unsigned int i = 0, n = children ? children->count() : 0;
  for (; i < n; ++i) {
    auto* child = dynamic_cast<SGSprite*>(children->objectAtIndex(i));
    if (!child) continue;
    if (child->getZOrder() >= 0) break;
    collectInTreeOrder(child, out);
  }
  out->push_back(sprite);
  for (; i < n; ++i) {
    if (auto* child = dynamic_cast<SGSprite*>(children->objectAtIndex(i))) collectInTreeOrder(child, out);
  }
}

// Sorts every level below the node, because collectInTreeOrder ends its first pass at a
// non-negative z-order and would misplace a negative one standing later in the list.
void sortRecursively(SGNode* node) {
  node->sortAllChildren();
  if (SGArray* children = node->getChildren()) {
    for (SGObject* o : *children) sortRecursively(static_cast<SGNode*>(o));
  }
}

}  // namespace

// ------------------------------------------------------------------ creation

SGSpriteBatchNode::SGSpriteBatchNode() = default;

SGSpriteBatchNode::~SGSpriteBatchNode() {
  // Sprites outliving the batch must not point at it any more.
  if (m_descendants) {
    for (SGObject* o : *m_descendants) static_cast<SGSprite*>(o)->setBatchNode(nullptr);
  }
  SG_SAFE_RELEASE(m_descendants);
  SG_SAFE_RELEASE(m_textureAtlas);
}

SGSpriteBatchNode* SGSpriteBatchNode::create() {
  auto* batch = new SGSpriteBatchNode();
  if (!batch->init()) SG_SAFE_RELEASE_NULL(batch);
  return autoreleased(batch);
}

SGSpriteBatchNode* SGSpriteBatchNode::create(const char* file, unsigned int capacity) {
  auto* batch = new SGSpriteBatchNode();
  if (!batch->initWithFile(file, capacity)) SG_SAFE_RELEASE_NULL(batch);
  return autoreleased(batch);
}

SGSpriteBatchNode* SGSpriteBatchNode::createWithTexture(SGTexture2D* texture, unsigned int capacity) {
  auto* batch = new SGSpriteBatchNode();
  if (!batch->initWithTexture(texture, capacity)) SG_SAFE_RELEASE_NULL(batch);
  return autoreleased(batch);
}

std::string SGSpriteBatchNode::description() const {
  char text[64];
  snprintf(text, sizeof text, "<SGSpriteBatchNode | %u quads>", m_textureAtlas ? m_textureAtlas->getTotalQuads() : 0);
  return text;
}

// The empty batch: no texture yet, room for the default number of quads.
bool SGSpriteBatchNode::init() { return initWithTexture(nullptr, kDefaultCapacity); }

bool SGSpriteBatchNode::initWithFile(const char* file, unsigned int capacity) {
  SGTexture2D* texture = file && *file ? SGTextureCache::getInstance()->addImage(file) : nullptr;
  if (!texture) {
    SGLog("SGSpriteBatchNode: cannot load %s", file ? file : "(null)");
    return false;
  }
  return initWithTexture(texture, capacity);
}

// Re-initialising a batch that holds sprites lets them go first.
bool SGSpriteBatchNode::initWithTexture(SGTexture2D* texture, unsigned int capacity) {
  // The new atlas is built before the old state is touched, so a failure here leaves a batch in
  // use as it was. A capacity of 0 asks for the default.
  SGTextureAtlas* atlas = new SGTextureAtlas();
  if (!atlas->initWithTexture(texture, capacity ? capacity : kDefaultCapacity)) {
    atlas->release();
    return false;
  }
  // Runs while the old atlas is still held, so the sprites are detached from the batch before
  // their atlas is released.
  if (m_children && m_children->count() > 0) removeAllChildrenWithCleanup(true);
  SG_SAFE_RELEASE(m_textureAtlas);
  m_textureAtlas = atlas;
  if (!m_descendants) m_descendants = new SGArray();
  m_descendants->removeAllObjects();
  m_blendFunc = texture && !texture->hasPremultipliedAlpha() ? sgBlendFuncStraight() : sgBlendFuncPremultiplied();
  setShaderProgram(SGShaderCache::getInstance()->programForKey(kSGShader_PositionTextureColor));
  return true;
}

// ------------------------------------------------------------------ atlas

void SGSpriteBatchNode::setTextureAtlas(SGTextureAtlas* atlas) {
  if (atlas == m_textureAtlas) return;
  SG_SAFE_RETAIN(atlas);
  SG_SAFE_RELEASE(m_textureAtlas);
  m_textureAtlas = atlas;
}

SGTexture2D* SGSpriteBatchNode::getTexture() const { return m_textureAtlas ? m_textureAtlas->getTexture() : nullptr; }

void SGSpriteBatchNode::setTexture(SGTexture2D* texture) {
  if (m_textureAtlas) m_textureAtlas->setTexture(texture);
  // Chosen anew with each texture, so a function set earlier through setBlendFunc is overwritten
  // and has to be set again after this call.
  m_blendFunc = texture && !texture->hasPremultipliedAlpha() ? sgBlendFuncStraight() : sgBlendFuncPremultiplied();
}

// A third more (at least one quad): growth stays geometric, so appending N
// sprites costs O(N) copies in all.
void SGSpriteBatchNode::increaseAtlasCapacity() {
  if (!m_textureAtlas) return;
  unsigned int capacity = m_textureAtlas->getCapacity();
  // In whole numbers, 29 quads become 30 * 4 / 3 = 40, and 0 become 1.
  unsigned int grown = (capacity + 1) * 4 / 3;
  // Once capacity + 1 reaches 2^30, the product wraps in 32 bits and can come out below the
  // capacity; one more quad is then asked for.
  if (grown <= capacity) grown = capacity + 1;
  if (!m_textureAtlas->resizeCapacity(grown)) SGLog("SGSpriteBatchNode: cannot grow the atlas to %u quads", grown);
}

// One step may not reach the index, so growth repeats: for index 100, a capacity of 29 goes
// through 40, 54, 73 and 98 to 132. An unchanged capacity means the resize failed, and the return
// keeps the loop from running for ever.
void SGSpriteBatchNode::growAtlasFor(unsigned int index) {
  while (m_textureAtlas && index >= m_textureAtlas->getCapacity()) {
    unsigned int before = m_textureAtlas->getCapacity();
    increaseAtlasCapacity();
    if (m_textureAtlas->getCapacity() == before) return;   // at the limit: logged
  }
}

// ------------------------------------------------------------------ children

bool SGSpriteBatchNode::accepts(SGNode* child) const {
  auto* sprite = dynamic_cast<SGSprite*>(child);
  if (!sprite) {
    SGLog("SGSpriteBatchNode: only sprites can be children of a batch node; refused");
    return false;
  }
  // Textures are compared by pointer, so the same image held in two texture objects counts as two
  // textures.
  if (sprite->getTexture() != getTexture()) {
    SGLog("SGSpriteBatchNode: a sprite with another texture cannot join the batch; refused");
    return false;
  }
  return true;
}

void SGSpriteBatchNode::addChild(SGNode* child, int zOrder, int tag) {
  if (!child || child->getParent() || !accepts(child)) {
    if (child && child->getParent()) SGLog("SGSpriteBatchNode: the child already has a parent; refused");
    return;
  }
  SGNode::addChild(child, zOrder, tag);
  SGSpriteBatchNode::appendChild(static_cast<SGSprite*>(child));
}

void SGSpriteBatchNode::removeChild(SGNode* child, bool cleanup) {
  if (!child || !m_children || !m_children->containsObject(child)) {
    if (child) SGLog("SGSpriteBatchNode: the batch does not hold that child");
    return;
  }
  // The quads go first, while the sprite is still in the child list; SGNode::removeChild then
  // takes it out of the tree.
  if (auto* sprite = dynamic_cast<SGSprite*>(child)) SGSpriteBatchNode::removeSpriteFromAtlas(sprite);
  SGNode::removeChild(child, cleanup);
}

void SGSpriteBatchNode::removeChildAtIndex(unsigned int index, bool cleanup) {
  if (!m_children || index >= m_children->count()) return;
  // Calls the virtual removeChild, so a subclass's override sees removals by index too.
  removeChild(static_cast<SGNode*>(m_children->objectAtIndex(index)), cleanup);
}

// Detaches the descendants in one pass, nested ones included. Calling removeSpriteFromAtlas for
// each would shift the remaining indices once per sprite.
void SGSpriteBatchNode::removeAllChildrenWithCleanup(bool cleanup) {
  if (m_descendants) {
    for (SGObject* o : *m_descendants) static_cast<SGSprite*>(o)->setBatchNode(nullptr);
    m_descendants->removeAllObjects();
  }
  if (m_textureAtlas) m_textureAtlas->removeAllQuads();
  SGNode::removeAllChildrenWithCleanup(cleanup);
}

void SGSpriteBatchNode::reorderChild(SGNode* child, int zOrder) {
  if (!child || !m_children || !m_children->containsObject(child)) return;
  SGNode::reorderChild(child, zOrder);
}

// Sorting the children re-orders the quads: each sprite's atlas index becomes
// its place in tree order, and the quads move with their sprites.
void SGSpriteBatchNode::sortAllChildren() {
  bool dirty = m_reorderChildDirty;
  if (m_children) {
    for (SGObject* o : *m_children) dirty = dirty || static_cast<SGNode*>(o)->isReorderChildDirty();
  }
  if (!dirty || !m_children || !m_textureAtlas) {
    m_reorderChildDirty = false;
    return;
  }
  SGNode::sortAllChildren();
  for (SGObject* o : *m_children) sortRecursively(static_cast<SGNode*>(o));
  std::vector<SGSprite*> order;
  order.reserve(m_descendants->count());
  forEachSpriteChild(this, [&](SGSprite* sprite) { collectInTreeOrder(sprite, &order); });
  // The move below needs one quad for each sprite in the tree. A sprite for which the atlas could
  // not grow has none, and its index could not be relied on, so the old order stays.
  if (order.size() != m_descendants->count() || order.size() > m_textureAtlas->getTotalQuads()) {
    SGLog("SGSpriteBatchNode: %u sprites in the tree but %u with a quad; order kept",
          static_cast<unsigned int>(order.size()), m_descendants->count());
    return;
  }
  sgV3F_C4B_T2F_Quad* quads = m_textureAtlas->getQuads();
  std::vector<sgV3F_C4B_T2F_Quad> moved(order.size());
  // The quads are copied out first because writing in place would overwrite some before they are
  // read. If B at index 1 must now precede A at 0, moved takes quads 1 and 0, which are written
  // back as 0 and 1.
  for (size_t i = 0; i < order.size(); ++i) moved[i] = quads[order[i]->getAtlasIndex()];
  SGArray* descendants = new SGArray();
  for (size_t i = 0; i < order.size(); ++i) {
    quads[i] = moved[i];
    order[i]->setAtlasIndex(static_cast<unsigned int>(i));
    descendants->addObject(order[i]);
  }
  // From here on, list position i, atlas index i and quad i belong to the same sprite again.
  m_descendants->release();
  m_descendants = descendants;
  m_textureAtlas->setDirty(true);
}

// ------------------------------------------------------------------ quad bookkeeping

void SGSpriteBatchNode::shiftAtlasIndices(unsigned int from, int delta) {
  // The list position chooses who is shifted, not the stored index, so callers first insert or
  // remove the entry and then pass the first position after the change. The signed cast lets a
  // delta of -1 lower an unsigned index.
  for (unsigned int i = from; i < m_descendants->count(); ++i) {
    SGSprite* s = spriteAt(m_descendants, i);
    s->setAtlasIndex(static_cast<unsigned int>(static_cast<int>(s->getAtlasIndex()) + delta));
  }
}

void SGSpriteBatchNode::appendChild(SGSprite* sprite) {
  if (!sprite || !m_textureAtlas) return;
  // Appending ignores the z-order: a child that belongs behind its parent still lands after it
  // until the next sort.
  m_reorderChildDirty = true;
  unsigned int index = m_descendants->count();
  // A sprite without room gets no entry in the list, and its children are not tried either.
  if (!placeSprite(sprite, index)) return;
  m_descendants->addObject(sprite);
  m_textureAtlas->insertQuad(&sprite->getQuad(), index);
  forEachSpriteChild(sprite, [this](SGSprite* child) { SGSpriteBatchNode::appendChild(child); });
}

void SGSpriteBatchNode::insertChild(SGSprite* sprite, unsigned int index) {
  if (!sprite || !m_textureAtlas) return;
  if (index > m_descendants->count()) {
    SGLog("SGSpriteBatchNode: cannot insert a quad at %u (%u quads)", index, m_descendants->count());
    return;
  }
  takeSprite(sprite, index);
  sprite->setDirty(true);
  if (m_textureAtlas->getTotalQuads() == m_textureAtlas->getCapacity()) increaseAtlasCapacity();
  m_textureAtlas->insertQuad(&sprite->getQuad(), index);
  m_descendants->insertObject(sprite, index);
  shiftAtlasIndices(index + 1, +1);
  forEachSpriteChild(sprite, [this](SGSprite* child) {
    // Each child is placed by the current indices of its parent and previous sibling, so earlier
    // insertions must have finished their shifts. With the parent at 3 and children at z -1 and 2,
    // the first goes to 3 and pushes the parent to 4, and the second goes to 5.
    SGSpriteBatchNode::insertChild(child, atlasIndexForChild(child, child->getZOrder()));
  });
}

void SGSpriteBatchNode::removeSpriteFromAtlas(SGSprite* sprite) {
  if (!sprite || !m_textureAtlas) return;
  unsigned int position = m_descendants->indexOfObject(sprite);
  if (position != SG_INVALID_INDEX) {
    m_textureAtlas->removeQuadAtIndex(sprite->getAtlasIndex());
    sprite->setBatchNode(nullptr);
    m_descendants->removeObjectAtIndex(position);
    // Children later in the list are lowered with the rest before their own turn: with the sprite
    // at 2 and its child at 3, the child moves to 2 and is removed from there.
    shiftAtlasIndices(position, -1);
  }
  forEachSpriteChild(sprite, [this](SGSprite* child) { SGSpriteBatchNode::removeSpriteFromAtlas(child); });
}

// Numbers the subtree without moving any quad. From index 5, a sprite with children at z -1 and 2
// gives 5 to the first, 6 to itself and 7 to the second, and returns 8. A child that is not a
// sprite uses up no number.
unsigned int SGSpriteBatchNode::rebuildIndexInOrder(SGSprite* sprite, unsigned int index) {
  if (!sprite) return index;
  SGArray* children = sprite->getChildren();
  unsigned int i = 0, n = children ? children->count() : 0;
  for (; i < n && static_cast<SGNode*>(children->objectAtIndex(i))->getZOrder() < 0; ++i)
    index = rebuildIndexInOrder(dynamic_cast<SGSprite*>(children->objectAtIndex(i)), index);
  sprite->setAtlasIndex(index++);
  for (; i < n; ++i) index = rebuildIndexInOrder(dynamic_cast<SGSprite*>(children->objectAtIndex(i)), index);
  return index;
}

// The last quad of a sprite's subtree: its last child's, unless every child lies behind it.
unsigned int SGSpriteBatchNode::highestAtlasIndexInChild(SGSprite* sprite) {
  if (!sprite) return 0;
  SGArray* children = sprite->getChildren();
  auto* last = children && children->count() ? dynamic_cast<SGSprite*>(children->lastObject()) : nullptr;
  if (!last || last->getZOrder() < 0) return sprite->getAtlasIndex();
  return highestAtlasIndexInChild(last);
}

// Follows first children for as long as they lie behind their parent; otherwise the sprite's own
// quad comes first. This relies on sorted child lists.
unsigned int SGSpriteBatchNode::lowestAtlasIndexInChild(SGSprite* sprite) {
  if (!sprite) return 0;
  SGArray* children = sprite->getChildren();
  auto* first = children && children->count() ? dynamic_cast<SGSprite*>(children->objectAtIndex(0)) : nullptr;
  if (!first || first->getZOrder() >= 0) return sprite->getAtlasIndex();
  return lowestAtlasIndexInChild(first);
}

// `sprite` already sits in its parent's child list; the index is where its
// quad belongs in tree order given its z-order and its previous sibling.
unsigned int SGSpriteBatchNode::atlasIndexForChild(SGSprite* sprite, int z) {
  if (!sprite || !sprite->getParent()) return 0;
  SGNode* parent = sprite->getParent();
  auto* parentSprite = parent == this ? nullptr : dynamic_cast<SGSprite*>(parent);
  SGArray* siblings = parent->getChildren();
  unsigned int at = siblings ? siblings->indexOfObject(sprite) : SG_INVALID_INDEX;
  SGSprite* previous = at != SG_INVALID_INDEX && at > 0 ? dynamic_cast<SGSprite*>(siblings->objectAtIndex(at - 1)) : nullptr;
  if (!previous) {
    if (!parentSprite) return 0;
    // Going behind the parent means taking its place, which pushes it back by one; going in front
    // means the slot right after it.
    return z < 0 ? parentSprite->getAtlasIndex() : parentSprite->getAtlasIndex() + 1;
  }
  // Siblings on the same side of the parent follow one another, subtree after subtree: if the
  // previous one's last quad is 7, this one goes to 8. Directly under the batch no parent quad
  // lies between them, so the sign does not matter.
  if ((previous->getZOrder() < 0) == (z < 0) || !parentSprite) return highestAtlasIndexInChild(previous) + 1;
  return parentSprite->getAtlasIndex() + 1;   // the first child in front of its parent
}

void SGSpriteBatchNode::takeSprite(SGSprite* sprite, unsigned int index) {
  sprite->setBatchNode(this);
  sprite->setTextureAtlas(m_textureAtlas);
  sprite->setAtlasIndex(index);
}

// The atlas grows until the index fits; false when it cannot (logged).
bool SGSpriteBatchNode::placeSprite(SGSprite* sprite, unsigned int index) {
  if (!sprite || !m_textureAtlas) return false;
  growAtlasFor(index);
  // growAtlasFor returns no result, so the capacity is checked again; the sprite is untouched if
  // the index still does not fit.
  if (index >= m_textureAtlas->getCapacity()) return false;
  takeSprite(sprite, index);
  return true;
}

void SGSpriteBatchNode::insertQuadFromSprite(SGSprite* sprite, unsigned int index) {
  if (!placeSprite(sprite, index)) return;
  m_textureAtlas->insertQuad(&sprite->getQuad(), index);
  sprite->setDirty(true);
  sprite->updateTransform();
}

void SGSpriteBatchNode::updateQuadFromSprite(SGSprite* sprite, unsigned int index) {
  if (!placeSprite(sprite, index)) return;
  sprite->setDirty(true);
  sprite->updateTransform();
}

// A child whose quad the caller manages: its atlas index is z, it joins the
// descendants at its place by that index, and nothing is re-sorted.
SGSpriteBatchNode* SGSpriteBatchNode::addSpriteWithoutQuad(SGSprite* sprite, int z, int tag) {
  if (!sprite) return this;
  // Set first, because the search below compares by it. With indices 0, 2 and 5 in the list, z = 3
  // goes in at position 2.
  sprite->setAtlasIndex(static_cast<unsigned int>(z));
  unsigned int i = 0;
  while (i < m_descendants->count() && spriteAt(m_descendants, i)->getAtlasIndex() < sprite->getAtlasIndex()) ++i;
  m_descendants->insertObject(sprite, i);
  // The base class is named because this class's addChild would append a quad.
  SGNode::addChild(sprite, z, tag);
  // Clears the batch's sort mark, which could otherwise make the next visit replace the index the
  // caller chose.
  reorderBatch(false);
  return this;
}

// ------------------------------------------------------------------ drawing

void SGSpriteBatchNode::visit() {
  if (!m_visible) return;
  sgGLPushMatrix();
  // Sorting moves the quads and sets the indices, so it has to come before drawing. An invisible
  // batch has returned by now, and a pending sort waits until it is shown.
  sortAllChildren();
  transform();
  draw();
  sgGLPopMatrix();
}

void SGSpriteBatchNode::draw() {
  if (!m_textureAtlas || m_textureAtlas->getTotalQuads() == 0) return;
  if (!m_shaderProgram) {
    SGLog("SGSpriteBatchNode: no shader program set for this node");
    return;
  }
  drawAtlas();
}

// Every dirty quad is rewritten in place, then the whole atlas goes out at
// once. While every quad is opaque white and the batch draws with the default
// program, the colour-free variant of it draws them: the colour would multiply
// each texel by one, and leaving it out spares the driver an attribute and an
// interpolated input on every triangle.
void SGSpriteBatchNode::drawAtlas() {
  if (m_children) {
    // Has to come before the upload, or the changes made since the last frame would miss this one.
    for (SGObject* o : *m_children) static_cast<SGNode*>(o)->updateTransform();
  }
  SGGLProgram* program = m_shaderProgram;
  bool colors = true;
  m_textureAtlas->uploadQuads();
  if (m_textureAtlas->hasOnlyOpaqueWhiteQuads()) {
    SGShaderCache* cache = SGShaderCache::getInstance();
    // Another program may use the colours in its own way, so it is kept. If the colour-free
    // program is unavailable, the default one draws with colours.
    if (program == cache->programForKey(kSGShader_PositionTextureColor)) {
      if (SGGLProgram* plain = cache->programForKey(kSGShader_PositionTexture)) {
        program = plain;
        colors = false;
      }
    }
  }
  program->use();
  // OpenGL sets uniforms on the program in use, so use() has to come first.
  program->setUniformsForBuiltins();
  sgGLBlendFunc(m_blendFunc.src, m_blendFunc.dst);
  m_textureAtlas->drawNumberOfQuads(m_textureAtlas->getTotalQuads(), 0, colors);
}

}  // namespace stage2d
