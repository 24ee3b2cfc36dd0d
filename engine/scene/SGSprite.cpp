/*
 * Builds and maintains one textured quad: its corner positions, texture coordinates and colours.
 * The initialisers funnel into the three-argument initWithTexture, and changes of frame or flip go
 * through setTextureRect, which recomputes the quad's geometry from m_rect, m_rectRotated,
 * m_frameOffset and the flips. Unbatched, the corners stay in the sprite's own space and draw
 * sends them to OpenGL directly. Batched, draw does nothing: changes set dirty flags, and
 * updateTransform later writes the corners in batch space into the shared atlas, parents before
 * children. m_quad serves both modes, so switching modes means rebuilding its corners.
 */
#include "engine/scene/SGSprite.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <utility>

#include "engine/platform/Log.h"
#include "engine/renderer/SGGLProgram.h"
#include "engine/renderer/SGGLStateCache.h"
#include "engine/renderer/SGShaderCache.h"
#include "engine/renderer/SGTexture2D.h"
#include "engine/renderer/SGTextureAtlas.h"
#include "engine/renderer/SGTextureCache.h"
#include "engine/scene/SGAnimation.h"
#include "engine/scene/SGAnimationCache.h"
#include "engine/scene/SGSpriteBatchNode.h"
#include "engine/scene/SGSpriteFrame.h"
#include "engine/scene/SGSpriteFrameCache.h"

namespace stage2d {

// ------------------------------------------------------------------ creation

namespace {


// The untransformed quad: `size` at `offset`, in the sprite's own space.
void placeQuad(sgV3F_C4B_T2F_Quad* quad, const SGPoint& offset, const SGSize& size) {
  // Only the positions are written, with z at 0; texture coordinates and colours already in the
  // quad survive.
  float x1 = offset.x, y1 = offset.y;
  float x2 = x1 + size.width, y2 = y1 + size.height;
  quad->bl.vertices = {x1, y1, 0};
  quad->br.vertices = {x2, y1, 0};
  quad->tl.vertices = {x1, y2, 0};
  quad->tr.vertices = {x2, y2, 0};
}

}  // namespace

SGSprite::SGSprite() = default;

// The texture is the one reference held here; the batch node and the atlas are weak and must not
// be released.
SGSprite::~SGSprite() { SG_SAFE_RELEASE(m_texture); }

SGSprite* SGSprite::create() {
  return initialised(new SGSprite(), [](SGSprite* s) { return s->init(); });
}
SGSprite* SGSprite::create(const char* file) {
  return initialised(new SGSprite(), [&](SGSprite* s) { return s->initWithFile(file); });
}
SGSprite* SGSprite::create(const char* file, const SGRect& rect) {
  return initialised(new SGSprite(), [&](SGSprite* s) { return s->initWithFile(file, rect); });
}
SGSprite* SGSprite::createWithTexture(SGTexture2D* texture) {
  return initialised(new SGSprite(), [&](SGSprite* s) { return s->initWithTexture(texture); });
}
SGSprite* SGSprite::createWithTexture(SGTexture2D* texture, const SGRect& rect) {
  return initialised(new SGSprite(), [&](SGSprite* s) { return s->initWithTexture(texture, rect); });
}
SGSprite* SGSprite::createWithSpriteFrame(SGSpriteFrame* frame) {
  return initialised(new SGSprite(), [&](SGSprite* s) { return s->initWithSpriteFrame(frame); });
}
SGSprite* SGSprite::createWithSpriteFrameName(const char* name) {
  return initialised(new SGSprite(), [&](SGSprite* s) { return s->initWithSpriteFrameName(name); });
}

// A sprite without a texture reports texture name 0, and snprintf cuts the text to fit the buffer.
std::string SGSprite::description() const {
  char text[96];
  snprintf(text, sizeof text, "<SGSprite | tag %d | texture %u>", m_tag, m_texture ? m_texture->getName() : 0);
  return text;
}

// Uses the form that takes a rectangle, because the one with only a texture refuses null.
bool SGSprite::init() { return initWithTexture(nullptr, SGRectZero); }

// The rectangle covers the texture's content size, while setTextureCoords divides by its pixel
// size. Where the two differ, only the content part is shown.
bool SGSprite::initWithTexture(SGTexture2D* texture) {
  if (!texture) return false;
  SGSize size = texture->getContentSize();
  return initWithTexture(texture, SGRect(0, 0, size.width, size.height));
}

bool SGSprite::initWithTexture(SGTexture2D* texture, const SGRect& rect) {
  return initWithTexture(texture, rect, false);
}

// The one full initialiser: every other one ends here. A null texture makes
// an empty sprite that draws nothing until it gets a texture and a rectangle.
bool SGSprite::initWithTexture(SGTexture2D* texture, const SGRect& rect, bool rotated) {
  if (!SGNodeRGBA::init()) return false;
  // Batch state is cleared before the setters below run: with a batch node set, setTexture would
  // return without storing the texture and setTextureRect would leave the corners unplaced.
  m_batchNode = nullptr;
  m_watchesTransform = false;
  m_textureAtlas = nullptr;
  m_atlasIndex = kSGSpriteNoAtlasIndex;
  m_dirty = m_recursiveDirty = m_shouldBeHidden = false;
  m_opacityModifyRGB = true;
  m_blendFunc = sgBlendFuncPremultiplied();
  m_flipX = m_flipY = false;
  setAnchorPoint(SGPoint(0.5f, 0.5f));
  m_offsetPosition = m_frameOffset = SGPointZero;
  m_quad = sgV3F_C4B_T2F_Quad{};
  // Needed after the quad is zeroed. For a premultiplied texture setOpacityModifyRGB finds its
  // flag already true and returns early, so this call is the one that fills in the colours.
  updateColor();
  setShaderProgram(SGShaderCache::getInstance()->programForKey(kSGShader_PositionTextureColor));
  // The texture comes before the rectangle, because setTextureCoords divides by the texture's size
  // and leaves the coordinates alone when there is none.
  setTexture(texture);
  setTextureRect(rect, rotated, rect.size);
  return true;
}

// A null or empty path never reaches the texture cache; it is logged and fails like an image that
// cannot be loaded.
bool SGSprite::initWithFile(const char* file) {
  SGTexture2D* texture = file && *file ? SGTextureCache::getInstance()->addImage(file) : nullptr;
  if (!texture) {
    SGLog("SGSprite: cannot load %s", file ? file : "(null)");
    return false;
  }
  return initWithTexture(texture);
}

bool SGSprite::initWithFile(const char* file, const SGRect& rect) {
  SGTexture2D* texture = file && *file ? SGTextureCache::getInstance()->addImage(file) : nullptr;
  if (!texture) {
    SGLog("SGSprite: cannot load %s", file ? file : "(null)");
    return false;
  }
  return initWithTexture(texture, rect);
}

bool SGSprite::initWithSpriteFrame(SGSpriteFrame* frame) {
  if (!frame) return false;
  // Sets up a plain sprite first; setDisplayFrame then adds what this call does not pass on: the
  // trim offset, the rotation and the original size.
  if (!initWithTexture(frame->getTexture(), frame->getRect())) return false;
  setDisplayFrame(frame);
  return true;
}

bool SGSprite::initWithSpriteFrameName(const char* name) {
  SGSpriteFrame* frame = name ? SGSpriteFrameCache::getInstance()->spriteFrameByName(name) : nullptr;
  if (!frame) {
    SGLog("SGSprite: initWithSpriteFrameName: %s not found", name ? name : "(null)");
    return false;
  }
  return initWithSpriteFrame(frame);
}

// ------------------------------------------------------------------ texture rectangle

void SGSprite::setTextureRect(const SGRect& rect) { setTextureRect(rect, false, rect.size); }

// The untrimmed size becomes the content size; the trimmed rectangle sits in
// it at the frame's offset from the centre (mirrored by the flips).
void SGSprite::setTextureRect(const SGRect& rect, bool rotated, const SGSize& untrimmedSize) {
  // The order matters: setTextureCoords reads m_rectRotated, and the offset below reads
  // m_contentSize and m_rect, so all three must be current by then.
  m_rectRotated = rotated;
  setContentSize(untrimmedSize);
  setVertexRect(rect);
  setTextureCoords(rect);
  SGPoint relative = m_frameOffset;
  if (m_flipX) relative.x = -relative.x;
  if (m_flipY) relative.y = -relative.y;
  // The offset is measured between centres, so half the trimmed margin turns it into a bottom left
  // corner. A 60x40 rectangle from a 100x80 original with offset (5, -10) lands at (5 + 20, -10 +
  // 20) = (25, 10); with flipX it lands at x = -5 + 20 = 15.
  m_offsetPosition.x = relative.x + (m_contentSize.width - m_rect.size.width) / 2;
  m_offsetPosition.y = relative.y + (m_contentSize.height - m_rect.size.height) / 2;
  // A batched quad holds batch-space corners, so they are left for updateTransform, which also
  // uploads the new texture coordinates. Only this sprite is marked, not its children.
  if (m_batchNode) {
    setDirty(true);
    return;
  }
  placeQuad(&m_quad, m_offsetPosition, m_rect.size);
}

void SGSprite::setVertexRect(const SGRect& rect) { m_rect = rect; }

// The rectangle is in texture pixels from the top left. A rotated rectangle is
// stored turned a quarter clockwise: it spans height x width in the texture.
void SGSprite::setTextureCoords(const SGRect& rect) {
  // A batched sprite is drawn from the atlas's texture, so its coordinates must be relative to
  // that one. With no texture or a zero dimension the old coordinates stay, which also avoids
  // dividing by zero.
  SGTexture2D* texture = m_batchNode && m_textureAtlas ? m_textureAtlas->getTexture() : m_texture;
  if (!texture || texture->getPixelsWide() == 0 || texture->getPixelsHigh() == 0) return;
  float w = static_cast<float>(texture->getPixelsWide()), h = static_cast<float>(texture->getPixelsHigh());
  // The texture footprint; the picture's own x and y run along the texture's
  // u and v, or along v and u when it is stored turned.
  float footWidth = m_rectRotated ? rect.size.height : rect.size.width;
  // Take a 64x32 rectangle at (32, 16) in a 256x128 texture. Unrotated, u runs from 0.125 to 0.375
  // and v from 0.125 to 0.375. Rotated, the footprint is 32x64, so u runs from 0.125 to 0.25 and v
  // from 0.125 to 0.625, and the picture's bottom left corner samples (0.125, 0.125), the
  // footprint's top left.
  float footHeight = m_rectRotated ? rect.size.width : rect.size.height;
  float left = rect.origin.x / w, right = (rect.origin.x + footWidth) / w;
  float top = rect.origin.y / h, bottom = (rect.origin.y + footHeight) / h;
  // Texture coordinates at the picture's left and right, and at its bottom and top.
  float x0 = m_rectRotated ? top : left, x1 = m_rectRotated ? bottom : right;
  float y0 = m_rectRotated ? left : bottom, y1 = m_rectRotated ? right : top;
  // Flipping swaps the ends of the picture's own axes, before at() maps them to u and v, so flipX
  // stays horizontal on screen for rotated frames too.
  if (m_flipX) std::swap(x0, x1);
  if (m_flipY) std::swap(y0, y1);
  auto at = [this](float x, float y) { return m_rectRotated ? sgTex2F{y, x} : sgTex2F{x, y}; };
  m_quad.bl.texCoords = at(x0, y0);
  m_quad.br.texCoords = at(x1, y0);
  m_quad.tl.texCoords = at(x0, y1);
  m_quad.tr.texCoords = at(x1, y1);
}

// ------------------------------------------------------------------ frames

void SGSprite::setDisplayFrame(SGSpriteFrame* frame) {
  if (!frame) return;
  // Stored before setTextureRect, which reads it to place the trimmed rectangle. It is kept
  // unmirrored; the flips are applied there each time.
  m_frameOffset = frame->getOffset();
  SGTexture2D* texture = frame->getTexture();
  // Skipping an unchanged texture keeps a blend function set through setBlendFunc, since
  // setTexture derives the blend function again even for the same texture.
  if (texture != m_texture) setTexture(texture);
  m_rectRotated = frame->isRotated();
  setTextureRect(frame->getRect(), m_rectRotated, frame->getOriginalSize());
}

// The unmirrored m_frameOffset goes into the frame, so the flips are not part of it and giving it
// back to setDisplayFrame does not mirror the offset twice.
SGSpriteFrame* SGSprite::displayFrame() {
  return SGSpriteFrame::createWithTexture(m_texture, m_rect, m_rectRotated, m_frameOffset,
                                          m_contentSize);
}

// Rotation, original size and flips are not compared: frames that differ only in those count as
// displayed.
bool SGSprite::isFrameDisplayed(SGSpriteFrame* frame) const {
  if (!frame) return false;
  return frame->getRect() == m_rect && frame->getTexture() == m_texture &&
         frame->getOffset() == m_frameOffset;
}

void SGSprite::setDisplayFrameWithAnimationName(const char* animationName, int frameIndex) {
  SGAnimation* animation = animationName ? SGAnimationCache::getInstance()->animationByName(animationName) : nullptr;
  if (!animation) {
    SGLog("SGSprite: animation %s not found", animationName ? animationName : "(null)");
    return;
  }
  SGArray* frames = animation->getFrames();
  // Indexes count from 0, so an animation with 4 frames accepts 0 to 3. A failed lookup is logged
  // and leaves the current frame showing.
  if (frameIndex < 0 || !frames || static_cast<unsigned int>(frameIndex) >= frames->count()) {
    SGLog("SGSprite: animation %s has no frame %d", animationName, frameIndex);
    return;
  }
  auto* frame = static_cast<SGAnimationFrame*>(frames->objectAtIndex(frameIndex));
  setDisplayFrame(frame->getSpriteFrame());
}

// ------------------------------------------------------------------ flipping

void SGSprite::setFlipX(bool flip) {
  if (flip == m_flipX) return;
  m_flipX = flip;
  // The arguments are references to this sprite's own m_rect and m_contentSize, so setTextureRect
  // must not change either field before it has finished reading them. The content size stays the
  // same; only the offset and texture coordinates are mirrored.
  setTextureRect(m_rect, m_rectRotated, m_contentSize);
}

void SGSprite::setFlipY(bool flip) {
  if (flip == m_flipY) return;
  m_flipY = flip;
  setTextureRect(m_rect, m_rectRotated, m_contentSize);
}

// ------------------------------------------------------------------ texture and colour

void SGSprite::setTexture(SGTexture2D* texture) {
  // While batched nothing changes here, the blend function included; the message appears only if a
  // different texture was asked for.
  if (m_batchNode) {
    if (m_textureAtlas && texture != m_textureAtlas->getTexture())
      SGLog("SGSprite: a batched sprite keeps its batch's texture");
    return;
  }
  if (texture != m_texture) {
    // The new texture is retained before the old one is released, so that letting go of the old
    // one cannot take the new one with it.
    SG_SAFE_RETAIN(texture);
    SG_SAFE_RELEASE(m_texture);
    m_texture = texture;
  }
  updateBlendFunc();
}

// Premultiplied textures blend with ONE and fade by scaling the colour too;
// straight-alpha textures (and none) blend with SRC_ALPHA.
void SGSprite::updateBlendFunc() {
  if (!m_texture || !m_texture->hasPremultipliedAlpha()) {
    m_blendFunc = sgBlendFuncStraight();
    setOpacityModifyRGB(false);
  } else {
    m_blendFunc = sgBlendFuncPremultiplied();
    setOpacityModifyRGB(true);
  }
}

void SGSprite::updateColor() {
  sgColor4B c{m_displayedColor.r, m_displayedColor.g, m_displayedColor.b, m_displayedOpacity};
  if (m_opacityModifyRGB) {
    // The product is computed as int, so 255 * 255 = 65025 does not overflow, and the division
    // truncates: a component of 200 at opacity 128 becomes 25600 / 255 = 100.
    c.r = static_cast<uint8_t>(c.r * m_displayedOpacity / 255);
    c.g = static_cast<uint8_t>(c.g * m_displayedOpacity / 255);
    c.b = static_cast<uint8_t>(c.b * m_displayedOpacity / 255);
  }
  m_quad.bl.colors = m_quad.br.colors = m_quad.tl.colors = m_quad.tr.colors = c;
  if (m_batchNode) {
    // With an atlas slot the colour goes straight in, along with the corners from the last
    // updateTransform. Without one, the flags leave the upload to updateTransform.
    if (m_atlasIndex != kSGSpriteNoAtlasIndex && m_textureAtlas) m_textureAtlas->updateQuad(&m_quad, m_atlasIndex);
    else m_dirty = m_recursiveDirty = true;
  }
}

void SGSprite::setColor(const sgColor3B& color) {
  // The base class goes first, here and in the three overrides below: updateColor reads the
  // displayed colour and opacity, which this class does not set itself.
  SGNodeRGBA::setColor(color);
  updateColor();
}

void SGSprite::updateDisplayedColor(const sgColor3B& parentColor) {
  SGNodeRGBA::updateDisplayedColor(parentColor);
  updateColor();
}

void SGSprite::setOpacity(uint8_t opacity) {
  SGNodeRGBA::setOpacity(opacity);
  updateColor();
}

void SGSprite::updateDisplayedOpacity(uint8_t parentOpacity) {
  SGNodeRGBA::updateDisplayedOpacity(parentOpacity);
  updateColor();
}

void SGSprite::setOpacityModifyRGB(bool modify) {
  if (modify == m_opacityModifyRGB) return;
  m_opacityModifyRGB = modify;
  // The same colour gives different bytes in the two modes, so the quad has to be refilled when
  // the mode changes.
  updateColor();
}

// ------------------------------------------------------------------ batching

void SGSprite::setBatchNode(SGSpriteBatchNode* batchNode) {
  // Joining a batch does not supply the atlas or the index; those come through setTextureAtlas and
  // setAtlasIndex. Leaving clears both here.
  m_batchNode = batchNode;
  m_watchesTransform = batchNode != nullptr;  // a batched sprite's quad is made from its transform
  if (!batchNode) {
    m_atlasIndex = kSGSpriteNoAtlasIndex;
    m_textureAtlas = nullptr;
    m_dirty = m_recursiveDirty = false;
    // updateTransform left batch-space corners in the quad. They must go back to the sprite's own
    // space, or draw would apply the sprite's position a second time.
    placeQuad(&m_quad, m_offsetPosition, m_rect.size);
  } else {
    m_transformToBatch = SGAffineTransformIdentity;
    m_dirty = m_recursiveDirty = true;   // the first updateTransform writes the quad
  }
}

void SGSprite::setDirtyRecursively(bool dirty) {
  m_dirty = m_recursiveDirty = dirty;
  if (!m_children) return;
  // Child sprites build their batch transform on this one's, so they go stale with it. Children
  // that are not sprites are skipped, along with whatever is below them.
  for (SGObject* o : *m_children) {
    if (auto* child = dynamic_cast<SGSprite*>(o)) child->setDirtyRecursively(dirty);
  }
}

void SGSprite::setReorderChildDirtyRecursively() {
  if (m_reorderChildDirty) return;
  m_reorderChildDirty = true;
  // Flags the chain of ancestor sprites in the same batch, stopping at the first node that is not
  // a sprite or belongs elsewhere, such as the batch node itself.
  for (SGNode* node = m_parent; node; node = node->getParent()) {
    auto* sprite = dynamic_cast<SGSprite*>(node);
    if (!sprite || sprite->m_batchNode != m_batchNode) break;
    sprite->m_reorderChildDirty = true;
  }
}

void SGSprite::markDirtyWhenBatched() {
  // While m_recursiveDirty is set, further changes skip the walk over the subtree; updateTransform
  // clears it. setDirty sets only m_dirty, so a move after a frame change still reaches the
  // children.
  if (m_batchNode && !m_recursiveDirty) setDirtyRecursively(true);
}

// Batched: the quad in the batch node's space goes into the atlas. A sprite
// that is invisible, or whose sprite parent is hidden, writes an empty quad.
void SGSprite::updateTransform() {
  if (m_batchNode && m_dirty) {
    auto* parentSprite = dynamic_cast<SGSprite*>(m_parent);
    if (!m_visible || (parentSprite && parentSprite->m_shouldBeHidden)) {
      // Four equal corners give a quad with no area, so nothing shows while the sprite keeps its
      // atlas index. m_shouldBeHidden passes the state on to child sprites, even those that are
      // visible themselves.
      m_quad.bl.vertices = m_quad.br.vertices = m_quad.tl.vertices = m_quad.tr.vertices = sgVertex3F{};
      m_shouldBeHidden = true;
    } else {
      m_shouldBeHidden = false;
      // The sprite's own transform applies first, then the parent's. If they are plain moves by
      // (10, 5) and (100, 50), the point (0, 0) ends up at (110, 55). The parent's
      // m_transformToBatch must already be up to date.
      m_transformToBatch = parentSprite && parentSprite->m_batchNode == m_batchNode
                               ? SGAffineTransformConcat(nodeToParentTransform(), parentSprite->m_transformToBatch)
                               : nodeToParentTransform();
      float x1 = m_offsetPosition.x, y1 = m_offsetPosition.y;
      float x2 = x1 + m_rect.size.width, y2 = y1 + m_rect.size.height;
      auto corner = [&](float x, float y) {
        SGPoint p = SGPointApplyAffineTransform(SGPoint(x, y), m_transformToBatch);
        return sgVertex3F{p.x, p.y, m_vertexZ};
      };
      m_quad.bl.vertices = corner(x1, y1);
      m_quad.br.vertices = corner(x2, y1);
      m_quad.tl.vertices = corner(x1, y2);
      m_quad.tr.vertices = corner(x2, y2);
    }
    if (m_textureAtlas && m_atlasIndex != kSGSpriteNoAtlasIndex) m_textureAtlas->updateQuad(&m_quad, m_atlasIndex);
    m_dirty = m_recursiveDirty = false;
  }
  // Children come after their parent because they read its m_transformToBatch and
  // m_shouldBeHidden. They are visited even when this sprite was clean, since a child can be dirty
  // alone.
  if (m_children) {
    for (SGObject* o : *m_children) static_cast<SGNode*>(o)->updateTransform();
  }
}

// ------------------------------------------------------------------ drawing

void SGSprite::draw() {
  if (m_batchNode || !m_texture) return;
  SGGLProgram* program = m_shaderProgram;
  if (!program) return;
  program->use();
  program->setUniformsForBuiltins();
  sgGLBlendFunc(m_blendFunc.src, m_blendFunc.dst);
  sgGLBindTexture2D(m_texture->getName());
  sgGLEnableVertexAttribs(kSGVertexAttribFlag_PosColorTex);
  // With no buffer bound, OpenGL takes the pointers below as addresses in client memory; with one
  // bound it would read them as offsets into that buffer.
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  const GLsizei stride = sizeof(sgV3F_C4B_T2F);
  // The four corners are read as one array, one stride apart, so the quad struct must hold them
  // contiguously in strip order.
  const char* base = reinterpret_cast<const char*>(&m_quad);
  glVertexAttribPointer(kSGVertexAttrib_Position, 3, GL_FLOAT, GL_FALSE, stride, base + offsetof(sgV3F_C4B_T2F, vertices));
  glVertexAttribPointer(kSGVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, stride, base + offsetof(sgV3F_C4B_T2F, texCoords));
  // GL_TRUE normalises the colour bytes, so 255 reaches the shader as 1.0.
  glVertexAttribPointer(kSGVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, base + offsetof(sgV3F_C4B_T2F, colors));
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);   // corners in the order tl, bl, tr, br
  sgIncrementGLDraws(1);
}

// ------------------------------------------------------------------ node overrides

void SGSprite::addChild(SGNode* child, int zOrder, int tag) {
  if (!child) return;
  if (m_batchNode && !dynamic_cast<SGSprite*>(child)) {
    SGLog("SGSprite: a batched sprite takes only sprites as children");
    return;
  }
  SGNodeRGBA::addChild(child, zOrder, tag);
  // The parent check confirms that the base class really took the child before it joins the batch.
  // The static_cast relies on the type test at the top.
  if (m_batchNode && child->getParent() == this) {   // a batched sprite's children share its batch
    m_batchNode->appendChild(static_cast<SGSprite*>(child));
    setReorderChildDirtyRecursively();
  }
}

void SGSprite::removeChild(SGNode* child, bool cleanup) {
  // Only a real child gives up its atlas slot, and it does so before the base class lets go of it.
  if (m_batchNode && m_children && m_children->containsObject(child)) {
    if (auto* sprite = dynamic_cast<SGSprite*>(child)) m_batchNode->removeSpriteFromAtlas(sprite);
  }
  SGNodeRGBA::removeChild(child, cleanup);
}

void SGSprite::removeAllChildrenWithCleanup(bool cleanup) {
  // The slots are given up first, while m_children still lists the sprites that hold them.
  if (m_batchNode && m_children) {
    for (SGObject* o : *m_children) {
      if (auto* sprite = dynamic_cast<SGSprite*>(o)) m_batchNode->removeSpriteFromAtlas(sprite);
    }
  }
  SGNodeRGBA::removeAllChildrenWithCleanup(cleanup);
}

// No early return for an unchanged z-order: setZOrder stores the new value on
// the child before it asks its parent to re-sort.
void SGSprite::reorderChild(SGNode* child, int zOrder) {
  if (!child) return;
  if (m_batchNode) setReorderChildDirtyRecursively();
  SGNodeRGBA::reorderChild(child, zOrder);
}

void SGSprite::sortAllChildren() { SGNodeRGBA::sortAllChildren(); }

void SGSprite::setVertexZ(float z) {
  SGNodeRGBA::setVertexZ(z);
  // Batched corners carry m_vertexZ, so a new depth means writing the quad again.
  markDirtyWhenBatched();
}
void SGSprite::ignoreAnchorPointForPosition(bool ignore) {
  if (m_batchNode) {
    SGLog("SGSprite: ignoreAnchorPointForPosition is not possible for a batched sprite");
    return;
  }
  SGNodeRGBA::ignoreAnchorPointForPosition(ignore);
}
void SGSprite::setVisible(bool visible) {
  SGNodeRGBA::setVisible(visible);
  // The whole subtree is marked, because hiding or showing this sprite also changes what its child
  // sprites write.
  markDirtyWhenBatched();
}

}  // namespace stage2d
