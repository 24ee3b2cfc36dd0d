// Pictures of batched drawing: a grid of sprites drawn by a sprite batch node
// and by the game's batched parent sprite must give the very screenshot the
// same sprites give drawn one by one, in one draw call whatever their number;
// quads follow the tree order in the engine batch and the order of addition in
// the game's batch; an atlas node shows the tiles it is given.
#include <cstring>
#include <string>
#include <vector>

#include "custom/HVBatchedSprites.h"
#include "engine/renderer/SGTexture2D.h"
#include "engine/renderer/SGTextureAtlas.h"
#include "engine/scene/SGAtlasNode.h"
#include "engine/scene/SGSprite.h"
#include "engine/scene/SGSpriteBatchNode.h"
#include "test_render_support.h"

namespace stage2d {
namespace {

using render_testing::kHeight;
using render_testing::kWidth;
using testing_support::Pixel;

const Pixel kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255};
const Pixel kBlack{0, 0, 0, 255};

class BatchPicturesTest : public render_testing::RenderTest {
 protected:
  // A 16 x 16 texture of four quadrants (red, green / blue, white).
  SGTexture2D* quadrants() {
    return SGTextureCache::getInstance()->addUIImage(makeImage(16, 16, [](int x, int y) { return quadrant(x, y, 16, 16); }),
                                                     "batch-quadrants");
  }
  // A texture of one solid colour, for the z-order pictures.
  SGTexture2D* solid(const char* key, Pixel colour) {
    return SGTextureCache::getInstance()->addUIImage(makeImage(8, 8, [=](int, int) { return colour; }), key);
  }

  // A 5 x 5 grid of sprites, each turned, scaled, tinted or faded its own way
  // (or only turned and scaled).
  std::vector<SGSprite*> grid(SGTexture2D* texture, SGSprite* (*make)(SGTexture2D*), bool tinted = true) {
    std::vector<SGSprite*> sprites;
    for (int i = 0; i < 25; ++i) {
      SGSprite* s = make(texture);
      s->setPosition(SGPoint(14 + (i % 5) * 25.0f, 14 + (i / 5) * 25.0f));
      s->setRotation(i * 15.0f);
      s->setScale(0.75f + (i % 3) * 0.25f);
      if (tinted) {
        s->setColor(sgc3(255, static_cast<uint8_t>(255 - i * 8), 255));
        s->setOpacity(static_cast<uint8_t>(255 - (i % 4) * 40));
      }
      sprites.push_back(s);
    }
    return sprites;
  }

  static SGSprite* plainSprite(SGTexture2D* t) { return SGSprite::createWithTexture(t); }
  static SGSprite* batchedSprite(SGTexture2D* t) {
    HVBNSpr* s = HVBNSpr::create();
    s->initWithTexture(t);
    return s;
  }

  unsigned int drawCalls() const { return SGDirector::getInstance()->getDrawCallsOfLastFrame(); }

  // The same grid drawn one by one: the reference picture.
  std::vector<uint8_t> referenceGrid(SGTexture2D* texture, const char* name) {
    for (SGSprite* s : grid(texture, plainSprite)) scene->addChild(s);
    render(name);
    EXPECT_EQ(drawCalls(), 25u);
    scene->removeAllChildren();
    return m_pixels;
  }

  // Pixels that differ by more than one step in a channel.
  int differingPixels(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) const {
    int differ = 0;
    for (size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4) {
      for (int c = 0; c < 3; ++c) {
        if (std::abs(a[i + c] - b[i + c]) > 1) {
          ++differ;
          break;
        }
      }
    }
    return differ;
  }
};

TEST_F(BatchPicturesTest, BatchNodeGridLooksLikeTheSpritesDrawnOneByOne) {
  SGTexture2D* texture = quadrants();
  std::vector<uint8_t> reference = referenceGrid(texture, "batch_grid_reference");

  SGSpriteBatchNode* batch = SGSpriteBatchNode::createWithTexture(texture, 4);  // grows on the way
  scene->addChild(batch);
  for (SGSprite* s : grid(texture, plainSprite)) batch->addChild(s);
  render("batch_grid_batch_node");
  EXPECT_EQ(drawCalls(), 1u);
  EXPECT_EQ(differingPixels(reference, m_pixels), 0);
  expectPixel(14 - 3, 14 + 3, kRed);   // the first sprite, unturned: red at its top left
}

// Each sprite of the grid changes one part of its transform after the first
// frame; a batched sprite's quad must follow every kind of change, as the
// sprite drawn on its own does.
TEST_F(BatchPicturesTest, TransformChangesAfterTheFirstFrameReachTheBatchedQuads) {
  using Change = void (*)(SGSprite*);
  static const Change changes[] = {
      [](SGSprite* s) { s->setPosition(s->getPosition() + SGPoint(3, -2)); },
      [](SGSprite* s) { s->setRotation(s->getRotationX() + 40); },
      [](SGSprite* s) { s->setRotationX(s->getRotationX() + 25); },
      [](SGSprite* s) { s->setRotationY(s->getRotationY() - 35); },
      [](SGSprite* s) { s->setScale(0.6f); },
      [](SGSprite* s) { s->setScaleX(1.4f); },
      [](SGSprite* s) { s->setScaleY(0.5f); },
      [](SGSprite* s) { s->setSkewX(20); },
      [](SGSprite* s) { s->setSkewY(-15); },
      [](SGSprite* s) { s->setAnchorPoint(SGPoint(0.1f, 0.8f)); },
      [](SGSprite* s) { s->setContentSize(SGSize(24, 6)); },
  };
  auto changeAll = [](const std::vector<SGSprite*>& sprites) {
    for (size_t i = 0; i < sprites.size(); ++i) changes[i % (sizeof changes / sizeof changes[0])](sprites[i]);
  };
  SGTexture2D* texture = quadrants();
  std::vector<SGSprite*> plain = grid(texture, plainSprite, false);
  for (SGSprite* s : plain) scene->addChild(s);
  render("batch_changed_reference_before");
  changeAll(plain);
  render("batch_changed_reference");
  const std::vector<uint8_t> reference = m_pixels;
  scene->removeAllChildren();

  SGSpriteBatchNode* batch = SGSpriteBatchNode::createWithTexture(texture, 25);
  scene->addChild(batch);
  std::vector<SGSprite*> batched = grid(texture, plainSprite, false);
  for (SGSprite* s : batched) batch->addChild(s);
  render("batch_changed_before");
  changeAll(batched);
  render("batch_changed");
  EXPECT_EQ(drawCalls(), 1u);
  EXPECT_EQ(differingPixels(reference, m_pixels), 0);
}

TEST_F(BatchPicturesTest, BatchedParentGridLooksLikeTheSpritesDrawnOneByOne) {
  SGTexture2D* texture = quadrants();
  std::vector<uint8_t> reference = referenceGrid(texture, "batch_grid_reference_hv");

  HVBNSprParent* parent = HVBNSprParent::create();    // no image of its own: only its batch draws
  parent->getBatch()->setTexture(texture);
  parent->setAnchorPoint(SGPointZero);
  scene->addChild(parent);
  for (SGSprite* s : grid(texture, batchedSprite)) parent->addChild(s);
  render("batch_grid_hv_parent");
  EXPECT_EQ(drawCalls(), 1u);
  EXPECT_EQ(differingPixels(reference, m_pixels), 0);
}

// Untinted, opaque sprites are drawn without the colour attribute; the picture
// must stay the very one the sprites give drawn one by one (every byte), and
// one tinted or faded sprite brings the colours back for the whole batch.
TEST_F(BatchPicturesTest, UntintedBatchLeavesColoursOutAndLooksTheSame) {
  SGTexture2D* texture = SGTextureCache::getInstance()->addUIImage(
      makeImage(16, 16, [](int x, int y) { return Pixel{uint8_t(x * 16), uint8_t(y * 16), uint8_t(255 - x * 8), 255}; }),
      "batch-gradient");
  struct Case {
    const char* name;
    void (*change)(SGSprite*);
    bool opaqueWhite;
  } cases[] = {
      {"untinted", [](SGSprite*) {}, true},
      {"last tinted", [](SGSprite* s) { s->setColor(sgc3(255, 200, 255)); }, false},
      {"last faded", [](SGSprite* s) { s->setOpacity(128); }, false},
  };
  for (const Case& c : cases) {
    for (bool gameBatch : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (gameBatch ? ", game batch" : ", engine batch"));
      scene->removeAllChildren();
      std::vector<SGSprite*> one = grid(texture, plainSprite, false);
      c.change(one.back());
      for (SGSprite* s : one) scene->addChild(s);
      render("batch_untinted_reference");
      std::vector<uint8_t> reference = m_pixels;
      scene->removeAllChildren();

      std::vector<SGSprite*> batched = grid(texture, gameBatch ? batchedSprite : plainSprite, false);
      SGTextureAtlas* atlas = nullptr;
      if (gameBatch) {
        HVBNSprParent* parent = HVBNSprParent::create();
        parent->getBatch()->setTexture(texture);
        parent->setAnchorPoint(SGPointZero);
        scene->addChild(parent);
        for (SGSprite* s : batched) parent->addChild(s);
        atlas = parent->getBatch()->getTextureAtlas();
      } else {
        SGSpriteBatchNode* batch = SGSpriteBatchNode::createWithTexture(texture, 29);
        scene->addChild(batch);
        for (SGSprite* s : batched) batch->addChild(s);
        atlas = batch->getTextureAtlas();
      }
      render("batch_untinted_white");      // every sprite untinted first
      EXPECT_TRUE(atlas->hasOnlyOpaqueWhiteQuads());
      c.change(batched.back());            // then the case's change, in place
      render("batch_untinted_batch");
      EXPECT_EQ(drawCalls(), 1u);
      EXPECT_EQ(atlas->hasOnlyOpaqueWhiteQuads(), c.opaqueWhite);
      EXPECT_EQ(differingPixels(reference, m_pixels), 0);
      EXPECT_TRUE(reference == m_pixels);  // not one byte apart
    }
  }
}

TEST_F(BatchPicturesTest, OneDrawCallWhateverTheNumberOfSprites) {
  SGTexture2D* texture = quadrants();
  SGSpriteBatchNode* batch = SGSpriteBatchNode::createWithTexture(texture, 29);
  HVBNSprParent* parent = HVBNSprParent::create();
  parent->getBatch()->setTexture(texture);
  batch->retain();   // they leave the scene between the rounds
  parent->retain();
  for (unsigned int n : {1u, 10u, 300u}) {
    SCOPED_TRACE(n);
    scene->removeAllChildren();
    batch->removeAllChildren();
    parent->removeAllChildren();
    for (unsigned int i = 0; i < n; ++i) {
      SGSprite* s = SGSprite::createWithTexture(texture);
      s->setPosition(SGPoint(static_cast<float>(i % kWidth), static_cast<float>(i % kHeight)));
      batch->addChild(s);
      parent->addChild(batchedSprite(texture));
    }
    scene->addChild(batch);
    render("batch_draw_calls");
    EXPECT_EQ(drawCalls(), 1u);
    EXPECT_EQ(batch->getTextureAtlas()->getTotalQuads(), n);
    scene->removeAllChildren();
    scene->addChild(parent);
    render("batch_draw_calls_hv");
    EXPECT_EQ(drawCalls(), 1u);
    EXPECT_EQ(parent->getBatch()->getTextureAtlas()->getTotalQuads(), n);
  }
  batch->release();
  parent->release();
}

TEST_F(BatchPicturesTest, MoreQuadsThanSixteenBitIndicesReachAreStillDrawn) {
  SGTexture2D* texture = solid("batch-white", kWhite);
  SGSpriteBatchNode* batch = SGSpriteBatchNode::createWithTexture(texture, 29);
  scene->addChild(batch);
  const unsigned int n = SGTextureAtlas::kQuadsPerDraw + 4000;
  for (unsigned int i = 0; i < n; ++i) {
    SGSprite* s = SGSprite::createWithTexture(texture);
    s->setPosition(SGPoint(20, 20));
    batch->addChild(s);
  }
  SGSprite* last = static_cast<SGSprite*>(batch->getChildren()->lastObject());
  last->setPosition(SGPoint(100, 100));
  last->setColor(sgc3(255, 0, 0));
  render("batch_beyond_16_bit_indices");
  EXPECT_EQ(batch->getTextureAtlas()->getTotalQuads(), n);
  expectPixel(100, 100, kRed);      // quad 20383 sits where its sprite is
  expectPixel(20, 20, kWhite);
  expectPixel(60, 60, kBlack);
  const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
  bool wide = extensions && strstr(extensions, "GL_OES_element_index_uint");
  EXPECT_EQ(drawCalls(), wide ? 1u : 2u);
}

// Three sprites on the same spot, added red, green, blue with z-orders 5, 1, 3.
template <class Add>
std::vector<SGSprite*> stacked(SGTexture2D* red, SGTexture2D* green, SGTexture2D* blue, Add add) {
  std::vector<SGSprite*> out;
  int z[] = {5, 1, 3};
  SGTexture2D* textures[] = {red, green, blue};
  for (int i = 0; i < 3; ++i) {
    SGSprite* s = SGSprite::createWithTexture(textures[i]);
    s->setPosition(SGPoint(64, 64));
    add(s, z[i]);
    out.push_back(s);
  }
  return out;
}

TEST_F(BatchPicturesTest, EngineBatchDrawsInZOrderAndReordersItsQuads) {
  // One texture (the batch refuses others): the three are told apart by colour.
  SGTexture2D* white = solid("batch-white", kWhite);
  SGSpriteBatchNode* batch = SGSpriteBatchNode::createWithTexture(white, 29);
  scene->addChild(batch);
  std::vector<SGSprite*> s = stacked(white, white, white, [&](SGSprite* sprite, int z) { batch->addChild(sprite, z); });
  s[0]->setColor(sgc3(255, 0, 0));
  s[1]->setColor(sgc3(0, 255, 0));
  s[2]->setColor(sgc3(0, 0, 255));
  render("batch_z_order");
  expectPixel(64, 64, kRed);  // z 5 on top
  auto atlasOrder = [&] {
    std::vector<SGSprite*> order;
    for (SGObject* o : *batch->getDescendants()) order.push_back(static_cast<SGSprite*>(o));
    for (size_t i = 0; i < order.size(); ++i) EXPECT_EQ(order[i]->getAtlasIndex(), i);
    return order;
  };
  EXPECT_EQ(atlasOrder(), (std::vector<SGSprite*>{s[1], s[2], s[0]}));

  s[1]->setZOrder(9);  // green to the front
  render("batch_z_order_changed");
  expectPixel(64, 64, kGreen);
  EXPECT_EQ(atlasOrder(), (std::vector<SGSprite*>{s[2], s[0], s[1]}));
  EXPECT_EQ(batch->getTextureAtlas()->getQuads()[2].tl.colors.g, 255);
}

TEST_F(BatchPicturesTest, GameBatchKeepsTheOrderOfAdditionWhateverTheZOrder) {
  SGTexture2D* white = solid("batch-white", kWhite);
  HVBNSprParent* parent = HVBNSprParent::create();
  parent->getBatch()->setTexture(white);
  parent->setAnchorPoint(SGPointZero);
  scene->addChild(parent);
  // The game's batch does not compare textures: each quad takes the batch's.
  std::vector<SGSprite*> s = stacked(solid("r", kRed), solid("g", kGreen), solid("b", kBlue),
                                     [&](SGSprite* sprite, int z) { parent->addChild(sprite, z); });
  s[0]->setColor(sgc3(255, 0, 0));
  s[1]->setColor(sgc3(0, 255, 0));
  s[2]->setColor(sgc3(0, 0, 255));
  render("hv_batch_order");
  expectPixel(64, 64, kBlue);  // the last added lies on top, whatever the z-orders
  // The child list is sorted, so updates run in z-order; the quads stay put.
  SGArray* children = parent->getBatch()->getChildren();
  EXPECT_EQ(children->objectAtIndex(0), s[1]);
  EXPECT_EQ(children->objectAtIndex(2), s[0]);
  s[2]->setZOrder(-4);
  s[0]->setZOrder(20);
  render("hv_batch_order_changed");
  expectPixel(64, 64, kBlue);
  SGArray* descendants = parent->getBatch()->getDescendants();
  for (unsigned int i = 0; i < 3; ++i) EXPECT_EQ(descendants->objectAtIndex(i), s[i]);
}

TEST_F(BatchPicturesTest, RemovingFromTheMiddleKeepsEveryOtherQuad) {
  SGTexture2D* texture = quadrants();
  SGSpriteBatchNode* batch = SGSpriteBatchNode::createWithTexture(texture, 29);
  HVBNSprParent* parent = HVBNSprParent::create();
  parent->getBatch()->setTexture(texture);
  std::vector<SGSprite*> engineSprites, gameSprites;
  for (int i = 0; i < 5; ++i) {
    SGSprite* s = SGSprite::createWithTexture(texture);
    s->setPosition(SGPoint(10.0f + i * 20, 20));
    batch->addChild(s);
    engineSprites.push_back(s);
    SGSprite* g = batchedSprite(texture);
    g->setPosition(SGPoint(10.0f + i * 20, 20));
    parent->addChild(g);
    gameSprites.push_back(g);
  }
  scene->addChild(batch);
  scene->addChild(parent);
  render("batch_before_removal");
  for (SGSpriteBatchNode* b : {batch, static_cast<SGSpriteBatchNode*>(parent->getBatch())}) {
    std::vector<SGSprite*>& sprites = b == batch ? engineSprites : gameSprites;
    SCOPED_TRACE(b == batch ? "engine batch" : "game batch");
    SGSprite* middle = sprites[2];
    middle->retain();
    if (b == batch) batch->removeChild(middle, true);
    else parent->removeChild(middle, true);
    sprites.erase(sprites.begin() + 2);
    EXPECT_EQ(middle->getBatchNode(), nullptr);
    EXPECT_EQ(middle->getParent(), nullptr);
    middle->release();
    ASSERT_EQ(b->getDescendants()->count(), 4u);
    ASSERT_EQ(b->getTextureAtlas()->getTotalQuads(), 4u);
    frame();  // the quads are rewritten where sprites are dirty: none moved
    const sgV3F_C4B_T2F_Quad* quads = b->getTextureAtlas()->getQuads();
    for (unsigned int i = 0; i < 4; ++i) {
      EXPECT_EQ(b->getDescendants()->objectAtIndex(i), sprites[i]);
      EXPECT_EQ(sprites[i]->getAtlasIndex(), i);
      EXPECT_FLOAT_EQ(quads[i].bl.vertices.x, sprites[i]->getPositionX() - 8);
    }
  }
  render("batch_after_removal");
  expectPixel(50 - 4, 20 + 4, kBlack);   // where the middle sprite was
  expectPixel(70 - 4, 20 + 4, kRed);
}

TEST_F(BatchPicturesTest, EngineBatchRefusesOtherTexturesAndNonSprites) {
  SGSpriteBatchNode* batch = SGSpriteBatchNode::createWithTexture(quadrants(), 29);
  SGSprite* other = SGSprite::createWithTexture(solid("batch-other", kGreen));
  batch->addChild(other);
  batch->addChild(SGNode::create());
  EXPECT_EQ(batch->getChildrenCount(), 0u);
  EXPECT_EQ(batch->getTextureAtlas()->getTotalQuads(), 0u);
  EXPECT_EQ(other->getParent(), nullptr);
  EXPECT_TRUE(logged("a sprite with another texture cannot join the batch"));
}

TEST_F(BatchPicturesTest, EngineBatchGivesChildrenOfSpritesTheirQuadsInTreeOrder) {
  SGTexture2D* texture = quadrants();
  SGSpriteBatchNode* batch = SGSpriteBatchNode::createWithTexture(texture, 29);
  scene->addChild(batch);
  SGSprite* a = SGSprite::createWithTexture(texture);
  SGSprite* b = SGSprite::createWithTexture(texture);
  batch->addChild(a);
  batch->addChild(b);
  SGSprite* behind = SGSprite::createWithTexture(texture);
  SGSprite* front = SGSprite::createWithTexture(texture);
  a->addChild(front, 1);
  a->addChild(behind, -1);
  a->setPosition(SGPoint(40, 40));
  front->setPosition(SGPoint(0, 0));  // its centre on a's bottom left corner
  render("batch_tree_order");
  SGArray* d = batch->getDescendants();
  ASSERT_EQ(d->count(), 4u);
  EXPECT_EQ(d->objectAtIndex(0), behind);
  EXPECT_EQ(d->objectAtIndex(1), a);
  EXPECT_EQ(d->objectAtIndex(2), front);
  EXPECT_EQ(d->objectAtIndex(3), b);
  EXPECT_EQ(batch->highestAtlasIndexInChild(a), 2u);
  EXPECT_EQ(batch->lowestAtlasIndexInChild(a), 0u);
  const sgV3F_C4B_T2F_Quad& q = batch->getTextureAtlas()->getQuads()[front->getAtlasIndex()];
  EXPECT_FLOAT_EQ(q.bl.vertices.x, 40 - 8 - 8);   // in the batch's space through its parent
  a->removeChild(front, true);
  EXPECT_EQ(batch->getTextureAtlas()->getTotalQuads(), 3u);
  EXPECT_EQ(b->getAtlasIndex(), 2u);
}

// An atlas node showing tiles by number: a 2 x 2 tile image, a 3 x 2 map.
class TileMap : public SGAtlasNode {
 public:
  static TileMap* create(SGTexture2D* tiles, std::vector<unsigned int> map) {
    auto* node = new TileMap();
    node->m_map = std::move(map);
    if (!node->initWithTexture(tiles, 8, 8, static_cast<unsigned int>(node->m_map.size()))) SG_SAFE_RELEASE_NULL(node);
    return autoreleased(node);
  }
  void updateAtlasValues() override {
    for (unsigned int i = 0; i < m_map.size(); ++i)
      setTileQuad(i, m_map[i], SGPoint(static_cast<float>((i % 3) * 8), static_cast<float>((i / 3) * 8)));
  }

 private:
  std::vector<unsigned int> m_map;
};

TEST_F(BatchPicturesTest, AtlasNodeShowsTheRightTiles) {
  SGTexture2D* tiles = quadrants();   // tile 0 red, 1 green, 2 blue, 3 white
  TileMap* map = TileMap::create(tiles, {3, 2, 1, 0, 0, 2});
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->getItemsPerRow(), 2u);
  EXPECT_EQ(map->getItemsPerColumn(), 2u);
  map->setPosition(SGPoint(10, 10));
  scene->addChild(map);
  render("atlas_node_tiles");
  EXPECT_EQ(drawCalls(), 1u);
  const Pixel want[] = {kWhite, kBlue, kGreen, kRed, kRed, kBlue};
  for (int i = 0; i < 6; ++i) expectPixel(10 + (i % 3) * 8 + 4, 10 + (i / 3) * 8 + 4, want[i]);
  expectPixel(10 + 3 * 8 + 4, 14, kBlack);
  map->setColor(sgc3(0, 0, 0));   // the node's colour tints every tile
  render("atlas_node_tinted");
  expectPixel(14, 14, kBlack);
  EXPECT_NE(TileMap::create(tiles, {}), nullptr);   // nothing to render is allowed
  EXPECT_EQ(SGAtlasNode::create("missing.png", 8, 8, 4), nullptr);
}

}  // namespace
}  // namespace stage2d
