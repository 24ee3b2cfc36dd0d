// A sprite: a textured quad. It shows a rectangle of its texture (possibly
// stored rotated in the texture, possibly trimmed from a larger original image),
// flipped if asked, tinted by its colour and opacity, and drawn with the
// position+texture+colour program in one draw call.
//
// A sprite is either drawn by itself, or batched: then it writes its quad into
// its batch node's texture atlas at its atlas index (updateTransform) and the
// batch node draws every quad at once.
#pragma once

#include "engine/base/SGTypes.h"
#include "engine/scene/SGNode.h"

namespace stage2d {

class SGSpriteBatchNode;
class SGSpriteFrame;
class SGTexture2D;
class SGTextureAtlas;

constexpr unsigned int kSGSpriteNoAtlasIndex = 0xffffffffu;

class SGSprite : public SGNodeRGBA, public SGTextureProtocol {
 public:
  // ---------------------------------------------------------------- creation
  static SGSprite* create();                                   // empty: no texture, zero rectangle
  static SGSprite* create(const char* file);
  static SGSprite* create(const char* file, const SGRect& rect);
  static SGSprite* createWithTexture(SGTexture2D* texture);
  static SGSprite* createWithTexture(SGTexture2D* texture, const SGRect& rect);
  static SGSprite* createWithSpriteFrame(SGSpriteFrame* frame);
  static SGSprite* createWithSpriteFrameName(const char* name);  // null (logged) when the cache lacks it
  bool init() override;
  virtual bool initWithTexture(SGTexture2D* texture);
  virtual bool initWithTexture(SGTexture2D* texture, const SGRect& rect);
  virtual bool initWithTexture(SGTexture2D* texture, const SGRect& rect, bool rotated);
  virtual bool initWithSpriteFrame(SGSpriteFrame* frame);
  virtual bool initWithSpriteFrameName(const char* name);
  virtual bool initWithFile(const char* file);
  virtual bool initWithFile(const char* file, const SGRect& rect);
  ~SGSprite() override;
  std::string description() const override;

  // ---------------------------------------------------------------- texture rectangle
  virtual void setTextureRect(const SGRect& rect);            // not rotated, untrimmed size = rect size
  virtual void setTextureRect(const SGRect& rect, bool rotated, const SGSize& untrimmedSize);
  virtual void setVertexRect(const SGRect& rect);
  const SGRect& getTextureRect() const { return m_rect; }
  bool isTextureRectRotated() const { return m_rectRotated; }
  const SGPoint& getOffsetPosition() const { return m_offsetPosition; }
  const sgV3F_C4B_T2F_Quad& getQuad() const { return m_quad; }

  // ---------------------------------------------------------------- frames
  virtual void setDisplayFrame(SGSpriteFrame* frame);
  virtual SGSpriteFrame* displayFrame();                      // a new autoreleased frame for what is shown
  virtual bool isFrameDisplayed(SGSpriteFrame* frame) const;
  virtual void setDisplayFrameWithAnimationName(const char* animationName, int frameIndex);

  // ---------------------------------------------------------------- flipping
  void setFlipX(bool flip);
  bool isFlipX() const { return m_flipX; }
  void setFlipY(bool flip);
  bool isFlipY() const { return m_flipY; }

  // ---------------------------------------------------------------- texture and blending
  SGTexture2D* getTexture() const override { return m_texture; }
  void setTexture(SGTexture2D* texture) override;             // batched sprites keep the batch's texture
  void setBlendFunc(sgBlendFunc blendFunc) override { m_blendFunc = blendFunc; }
  sgBlendFunc getBlendFunc() const override { return m_blendFunc; }

  // ---------------------------------------------------------------- colour
  void setColor(const sgColor3B& color) override;
  void updateDisplayedColor(const sgColor3B& parentColor) override;
  void setOpacity(uint8_t opacity) override;
  void updateDisplayedOpacity(uint8_t parentOpacity) override;
  void setOpacityModifyRGB(bool modify) override;

  // ---------------------------------------------------------------- batching
  virtual void setBatchNode(SGSpriteBatchNode* batchNode);    // null: drawn by itself again
  SGSpriteBatchNode* getBatchNode() const { return m_batchNode; }
  SGTextureAtlas* getTextureAtlas() const { return m_textureAtlas; }
  void setTextureAtlas(SGTextureAtlas* atlas) { m_textureAtlas = atlas; }   // weak
  unsigned int getAtlasIndex() const { return m_atlasIndex; }
  void setAtlasIndex(unsigned int index) { m_atlasIndex = index; }
  bool isDirty() const { return m_dirty; }
  virtual void setDirty(bool dirty) { m_dirty = dirty; }
  virtual void setDirtyRecursively(bool dirty);
  virtual void setReorderChildDirtyRecursively();
  void updateTransform() override;                            // batched: the quad into the atlas
  const SGAffineTransform& getTransformToBatch() const { return m_transformToBatch; }

  // ---------------------------------------------------------------- node
  void draw() override;
  void addChild(SGNode* child) override { SGNode::addChild(child); }
  void addChild(SGNode* child, int zOrder) override { SGNode::addChild(child, zOrder); }
  void addChild(SGNode* child, int zOrder, int tag) override;
  void removeChild(SGNode* child, bool cleanup = true) override;
  void removeAllChildrenWithCleanup(bool cleanup) override;
  void reorderChild(SGNode* child, int zOrder) override;
  void sortAllChildren() override;
  void setVertexZ(float z) override;
  void ignoreAnchorPointForPosition(bool ignore) override;    // refused for batched sprites
  void setVisible(bool visible) override;

 protected:
  SGSprite();
  void updateColor();                                         // colour and opacity into the quad
  void transformChanged() override { markDirtyWhenBatched(); }  // watched while batched
  virtual void setTextureCoords(const SGRect& rect);          // the quad's texture coordinates
  virtual void updateBlendFunc();                             // from the texture's alpha
  void markDirtyWhenBatched();
  bool hasChildren() const { return getChildrenCount() > 0; }

  SGTextureAtlas* m_textureAtlas = nullptr;                   // weak: the batch node's
  unsigned int m_atlasIndex = kSGSpriteNoAtlasIndex;
  SGSpriteBatchNode* m_batchNode = nullptr;                   // weak
  bool m_dirty = false, m_recursiveDirty = false, m_shouldBeHidden = false;
  SGAffineTransform m_transformToBatch;

  sgBlendFunc m_blendFunc;
  SGTexture2D* m_texture = nullptr;                           // retained
  SGRect m_rect;                                              // in the texture, pixels from the top left
  bool m_rectRotated = false;
  SGPoint m_offsetPosition;                                   // of the quad's bottom left in the node
  SGPoint m_frameOffset;
  sgV3F_C4B_T2F_Quad m_quad;
  bool m_flipX = false, m_flipY = false;
};

}  // namespace stage2d
