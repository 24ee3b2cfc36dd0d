// Sprites, sprite frames and their cache, animations, the progress timer and
// the texture atlas, drawn headless and checked at known pixels.
#include <gtest/gtest.h>

#include <cstdio>

#include "engine/base/SGString.h"
#include "engine/renderer/SGGLProgram.h"
#include "engine/renderer/SGTexture2D.h"
#include "engine/renderer/SGTextureAtlas.h"
#include "engine/scene/SGAnimation.h"
#include "engine/scene/SGProgressTimer.h"
#include "engine/scene/SGSprite.h"
#include "engine/scene/SGSpriteFrame.h"
#include "test_render_support.h"

namespace stage2d {
namespace render_testing {
namespace {

// Pixel fields are red, green, blue, alpha. These values are compared with what was drawn, so they
// are opaque. kBlack is also what the tests expect wherever nothing was drawn.
const Pixel kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255};
const Pixel kBlack{0, 0, 0, 255};

// Returns void because the fatal gtest assertions need it. A failed open ends just this helper,
// and the calling test carries on without the file. An existing file is overwritten.
void writeText(const std::string& path, const std::string& text) {
  FILE* f = fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  fputs(text.c_str(), f);
  fclose(f);
}

// The tests share one pattern: put nodes under the base fixture's scene, call render with a label,
// then probe pixels of that frame. Probes are meaningful only after a render that follows the last
// change. The helpers keep the geometry fixed, so the coordinates in the tests can be worked out
// by hand.
class RenderSpriteTest : public RenderTest {
 protected:
  // 32 x 32 quadrants, as a cached file texture (premultiplied).
  SGTexture2D* quadrantTexture() {
    // Image y counts down from the top row, while the pixel probes count up from the bottom. The
    // picture is red top left, green top right, blue bottom left and white bottom right.
    std::string path = writeImage("sprite_quadrants.png", 32, 32, [](int x, int y) { return quadrant(x, y, 32, 32); });
    return SGTextureCache::getInstance()->addImage(path.c_str());
  }
  // Returns its argument so that it can wrap a create call. The sprite hangs by its centre, so a
  // 32 x 32 one covers 48 to 80 on both axes.
  SGSprite* centred(SGSprite* sprite) {
    sprite->setPosition(SGPoint(64, 64));
    scene->addChild(sprite);
    return sprite;
  }
  // The four quadrants of a 32 x 32 sprite centred at (64, 64).
  void expectQuadrants(Pixel topLeft, Pixel topRight, Pixel bottomLeft, Pixel bottomRight) {
    // Each probe lies 8 pixels from the centre on both axes, in the middle of a 16 x 16 quadrant,
    // so filtering at the quadrant borders can't disturb it. The larger y is the upper half.
    expectPixel(56, 72, topLeft);
    expectPixel(72, 72, topRight);
    expectPixel(56, 56, bottomLeft);
    expectPixel(72, 56, bottomRight);
  }

  // A 64 x 64 sheet: a rotated frame (red over green) at the top left, a
  // trimmed blue frame beside it, the rest transparent.
  std::string writeSheet(const char* name, const std::string& framesXML) {
    // Returns the path of the plist, not of the image. The plist refers to the picture as
    // "render_" plus the name, so writeImage has to store it under that prefix in the same
    // directory. Give each test its own name, or one test's sheet replaces another's.
    std::string dir = renderTempDir();
    writeImage(std::string(name) + ".png", 64, 64, [](int x, int y) {
      // The order of the tests matters: the green check relies on the red square having been taken
      // out already, and the blue one on the whole left column down to y 32 being handled.
      if (x < 16 && y < 16) return kRed;
      if (x < 16 && y < 32) return kGreen;
      if (x < 32 && y < 16) return kBlue;
      return Pixel{0, 0, 0, 0};
    });
    std::string plist = dir + "render_" + name + ".plist";
    writeText(plist,
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<plist version=\"1.0\"><dict>\n<key>frames</key><dict>\n" + framesXML +
                  "</dict>\n<key>metadata</key><dict><key>format</key><integer>2</integer>"
                  "<key>textureFileName</key><string>render_" + name + ".png</string></dict>\n"
                  "</dict></plist>\n");
    return plist;
  }
  // Four entries of which two are usable. rotated.png states its upright size, 32 x 16, though it
  // takes up 16 x 32 in the sheet. trim.png is a 16 x 16 cut from a 32 x 32 original and also
  // answers to an alias. bad.png lacks a closing brace in its rectangle, and nodict.png is a
  // string where a dictionary belongs.
  static std::string standardFrames() {
    return "<key>rotated.png</key><dict><key>frame</key><string>{{0,0},{32,16}}</string>"
           "<key>offset</key><string>{0,0}</string><key>rotated</key><true/>"
           "<key>sourceSize</key><string>{32,16}</string></dict>\n"
           "<key>trim.png</key><dict><key>frame</key><string>{{16,0},{16,16}}</string>"
           "<key>offset</key><string>{8,8}</string><key>rotated</key><false/>"
           "<key>sourceSize</key><string>{32,32}</string>"
           "<key>aliases</key><array><string>trim_alias</string></array></dict>\n"
           "<key>bad.png</key><dict><key>frame</key><string>{{1,2}</string></dict>\n"
           "<key>nodict.png</key><string>just text</string>\n";
  }
};

// ------------------------------------------------------------------ drawing

TEST_F(RenderSpriteTest, ShowsItsTextureFlippedAsAsked) {
  SGSprite* sprite = centred(SGSprite::createWithTexture(quadrantTexture()));
  ASSERT_NE(sprite, nullptr);
  // No size was given, so the sprite takes it from the texture.
  EXPECT_EQ(sprite->getContentSize(), SGSize(32, 32));
  struct Case { bool flipX, flipY; Pixel tl, tr, bl, br; };
  // Expected colours in the order top left, top right, bottom left, bottom right. Flipping in x
  // swaps the columns and flipping in y swaps the rows, so both together turn the picture by half
  // a turn.
  const Case cases[] = {
      {false, false, kRed, kGreen, kBlue, kWhite},
      {true, false, kGreen, kRed, kWhite, kBlue},
      {false, true, kBlue, kWhite, kRed, kGreen},
      {true, true, kWhite, kBlue, kGreen, kRed},
  };
  for (const Case& c : cases) {
    // Numbers the case from 0 to 3 in a failure message: flipping in x alone gives 2, in y alone
    // gives 1.
    SCOPED_TRACE(c.flipX * 2 + c.flipY);
    sprite->setFlipX(c.flipX);
    sprite->setFlipY(c.flipY);
    render("sprite_flip");
    expectQuadrants(c.tl, c.tr, c.bl, c.br);
    // 40 and 88 lie 8 pixels outside the span of 48 to 80, so a flip that moved the sprite instead
    // of mirroring it in place would show here.
    expectPixel(40, 64, kBlack);
    expectPixel(88, 64, kBlack);
  }
  EXPECT_EQ(SGDirector::getInstance()->getDrawCallsOfLastFrame(), 1u);
}

TEST_F(RenderSpriteTest, TextureRectShowsOnlyThatPart) {
  // The rectangle is in texture pixels measured from the top left, so this picks the red quadrant.
  // The sprite shrinks to 16 x 16 and covers 56 to 72, which puts the probe at x 74 just outside.
  SGSprite* sprite = centred(SGSprite::createWithTexture(quadrantTexture(), SGRect(0, 0, 16, 16)));
  EXPECT_EQ(sprite->getContentSize(), SGSize(16, 16));
  render("sprite_rect_red");
  expectPixel(64, 64, kRed);
  expectPixel(58, 70, kRed);
  expectPixel(74, 64, kBlack);
  // Changes the part shown on a live sprite. The quad must be rebuilt with it: 16 / 32 gives 0.5
  // for the top left corner and 32 / 32 gives 1 for the right edge.
  sprite->setTextureRect(SGRect(16, 16, 16, 16));
  render("sprite_rect_white");
  expectPixel(64, 64, kWhite);
  EXPECT_EQ(sprite->getTextureRect(), SGRect(16, 16, 16, 16));
  const sgV3F_C4B_T2F_Quad& q = sprite->getQuad();
  EXPECT_FLOAT_EQ(q.tl.texCoords.u, 0.5f);
  EXPECT_FLOAT_EQ(q.tl.texCoords.v, 0.5f);
  EXPECT_FLOAT_EQ(q.br.texCoords.u, 1.0f);
  // The quad of an unbatched sprite is in the sprite's own space, so its right edge is the width,
  // 16, whatever the position.
  EXPECT_FLOAT_EQ(q.br.vertices.x, 16.0f);
}

TEST_F(RenderSpriteTest, OpacityAndColourTintWithEitherAlphaKind) {
  SGTexture2D* premultiplied = quadrantTexture();
  // Built from an image in memory rather than through the texture cache, which leaves its colours
  // unmultiplied. The same picture thus exists with both kinds of alpha.
  SGTexture2D* straight = SGTexture2D::create();
  ASSERT_TRUE(straight->initWithImage(makeImage(32, 32, [](int x, int y) { return quadrant(x, y, 32, 32); })));
  straight->retain();   // past the frames that drain the pool
  ASSERT_TRUE(premultiplied->hasPremultipliedAlpha());
  ASSERT_FALSE(straight->hasPremultipliedAlpha());
  for (SGTexture2D* texture : {premultiplied, straight}) {
    SCOPED_TRACE(texture->hasPremultipliedAlpha());
    // Takes away the sprite of the previous round, which would otherwise still be drawn at the
    // same place and blend with the new one.
    scene->removeAllChildren();
    SGSprite* sprite = centred(SGSprite::createWithTexture(texture));
    // With premultiplied alpha the sprite has to scale its vertex colours by the opacity itself,
    // because GL_ONE does not. With straight alpha GL_SRC_ALPHA does that during blending, and
    // scaling in both places would darken twice.
    EXPECT_EQ(sprite->isOpacityModifyRGB(), texture->hasPremultipliedAlpha());
    EXPECT_EQ(sprite->getBlendFunc().src, texture->hasPremultipliedAlpha() ? GLenum(GL_ONE) : GLenum(GL_SRC_ALPHA));
    sprite->setOpacity(128);
    render("sprite_opacity");
    // The blend applies to the surface's alpha too: (1, 1 - a) keeps it opaque, while
    // (a, 1 - a) leaves a * a + (1 - a) = 191 of it.
    const int a = texture->hasPremultipliedAlpha() ? 255 : 191;
    // Both ways give the same colours over black: 255 scaled by 128 / 255 is 128. Only the alpha
    // differs, where the straight case adds about 64 from the source to 127 from the surface,
    // making 191.
    expectQuadrants({128, 0, 0, a}, {0, 128, 0, a}, {0, 0, 128, a}, {128, 128, 128, a});
    sprite->setOpacity(255);
    // A tint multiplies channel by channel. Magenta has no green, so green turns black, red and
    // blue stay as they are, and white becomes magenta.
    sprite->setColor(sgc3(255, 0, 255));
    render("sprite_tint");
    expectQuadrants(kRed, kBlack, kBlue, {255, 0, 255, 255});
  }
  // Balances the retain above, once no later round needs the texture.
  straight->release();
}

TEST_F(RenderSpriteTest, ZOrderDecidesWhichSpriteIsOnTop) {
  SGTexture2D* texture = quadrantTexture();
  texture->setAliasTexParameters();   // scaled up without bleeding in the neighbouring quadrants
  SGSprite* red = SGSprite::createWithTexture(texture, SGRect(0, 0, 16, 16));
  SGSprite* white = SGSprite::createWithTexture(texture, SGRect(16, 16, 16, 16));
  // Scaling by 2 makes each 16 x 16 part 32 wide. Red then covers 44 to 76 and white 54 to 86, so
  // (65, 65) lies in both, (45, 45) in red alone and (85, 85) in white alone.
  red->setScale(2);
  white->setScale(2);
  red->setPosition(SGPoint(60, 60));
  white->setPosition(SGPoint(70, 70));
  // The higher z draws later and ends on top. Red is added first, so insertion order alone would
  // put white on top and fail the first check.
  scene->addChild(red, 2);
  scene->addChild(white, 1);
  render("sprite_z_red_on_top");
  expectPixel(65, 65, kRed);
  expectPixel(85, 85, kWhite);
  expectPixel(45, 45, kRed);
  // Changes the order of a child already in the scene, so the next frame has to sort the children
  // again.
  white->setZOrder(3);
  render("sprite_z_white_on_top");
  expectPixel(65, 65, kWhite);
  expectPixel(45, 45, kRed);
  // The sprites share a texture but not a batch node, so each costs a draw call of its own.
  EXPECT_EQ(SGDirector::getInstance()->getDrawCallsOfLastFrame(), 2u);
}

TEST_F(RenderSpriteTest, EmptyAndFailedSpritesDrawNothing) {
  // A sprite without a texture is valid and may sit in the scene. This differs from the calls
  // below, where a texture, frame or file was asked for but could not be had, and the factory
  // returns null.
  SGSprite* empty = centred(SGSprite::create());
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->getTexture(), nullptr);
  EXPECT_EQ(SGSprite::create((renderTempDir() + "missing.png").c_str()), nullptr);
  EXPECT_EQ(SGSprite::createWithSpriteFrameName("not-there.png"), nullptr);
  EXPECT_TRUE(logged("initWithSpriteFrameName: not-there.png not found"));
  EXPECT_EQ(SGSprite::createWithTexture(nullptr), nullptr);
  EXPECT_EQ(SGSprite::createWithSpriteFrame(nullptr), nullptr);
  render("sprite_empty");
  expectPixel(64, 64, kBlack);
  EXPECT_EQ(SGDirector::getInstance()->getDrawCallsOfLastFrame(), 0u);
}

TEST_F(RenderSpriteTest, BatchedSpritesWriteTheirQuadsIntoTheAtlas) {
  SGTexture2D* texture = quadrantTexture();
  // Room for 4 quads while 2 are used, so the array need not grow and the pointer taken from
  // getQuads stays good for the rest of the test.
  SGTextureAtlas* atlas = SGTextureAtlas::createWithTexture(texture, 4);
  SGNode* batch = SGNode::create();
  // The sprite only keeps the batch node's address; a plain node stands in for it.
  auto* batchNode = reinterpret_cast<SGSpriteBatchNode*>(batch);
  SGSprite* sprite = SGSprite::createWithTexture(texture);
  SGSprite* child = SGSprite::createWithTexture(texture, SGRect(0, 0, 16, 16));
  batch->addChild(sprite);
  sprite->addChild(child);
  for (SGSprite* s : {sprite, child}) {
    s->setBatchNode(batchNode);
    s->setTextureAtlas(atlas);
  }
  // The index is the slot in the atlas that the sprite writes its quad to. Two sprites with the
  // same index would overwrite each other.
  sprite->setAtlasIndex(0);
  child->setAtlasIndex(1);
  sprite->setPosition(SGPoint(100, 50));
  EXPECT_TRUE(sprite->isDirty());
  // One call on the parent also writes the child's quad, which is why the atlas holds two quads
  // afterwards.
  sprite->updateTransform();
  EXPECT_FALSE(sprite->isDirty());
  ASSERT_EQ(atlas->getTotalQuads(), 2u);
  const sgV3F_C4B_T2F_Quad* quads = atlas->getQuads();
  // In a batch the quad holds positions in the batch node's space: the 32 x 32 sprite centred at
  // (100, 50) runs from 100 - 16 = 84 to 116 in x and from 34 in y.
  EXPECT_FLOAT_EQ(quads[0].bl.vertices.x, 84);
  EXPECT_FLOAT_EQ(quads[0].bl.vertices.y, 34);
  EXPECT_FLOAT_EQ(quads[0].tr.vertices.x, 116);
  // The child is 16 x 16 around (84, 34), so its left edge is 84 - 8 = 76 and its top edge 34 + 8
  // = 42.
  EXPECT_FLOAT_EQ(quads[1].bl.vertices.x, 76);   // the child's centre sits on the parent's bottom left
  EXPECT_FLOAT_EQ(quads[1].tr.vertices.y, 42);

  sprite->setOpacity(0);                         // colours go straight into the atlas
  EXPECT_EQ(quads[0].tl.colors.a, 0);
  sprite->setVisible(false);                     // hidden: empty quads, the child's too
  sprite->updateTransform();
  EXPECT_FLOAT_EQ(quads[0].tr.vertices.x, 0);
  EXPECT_FLOAT_EQ(quads[1].tr.vertices.x, 0);

  // Made visible again so that the count of zero below proves the batched sprites skip their own
  // drawing, and is not just the result of being hidden.
  sprite->setVisible(true);
  scene->addChild(batch);
  render("sprite_batched_draws_nothing_itself");   // the batch node draws batched sprites
  EXPECT_EQ(SGDirector::getInstance()->getDrawCallsOfLastFrame(), 0u);
  // Leaving the batch gives up the atlas slot and turns the quad back from batch space to 0 to 32
  // in the sprite's own space.
  sprite->setBatchNode(nullptr);
  EXPECT_EQ(sprite->getAtlasIndex(), kSGSpriteNoAtlasIndex);
  EXPECT_FLOAT_EQ(sprite->getQuad().tr.vertices.x, 32);   // its own space again
}

// ------------------------------------------------------------------ frames

TEST_F(RenderSpriteTest, SheetFramesRotatedAndTrimmed) {
  std::string plist = writeSheet("sheet", standardFrames());
  SGSpriteFrameCache* frames = SGSpriteFrameCache::getInstance();
  ASSERT_TRUE(frames->addSpriteFramesWithFile(plist.c_str()));
  // The two malformed entries are skipped with a log line and don't spoil the rest of the sheet.
  // The alias adds no frame to the count.
  EXPECT_EQ(frames->getSpriteFrameCount(), 2u);
  EXPECT_TRUE(logged("skipping the malformed frame bad.png"));
  EXPECT_TRUE(logged("skipping the malformed frame nodict.png"));
  SGSpriteFrame* trim = frames->spriteFrameByName("trim.png");
  ASSERT_NE(trim, nullptr);
  EXPECT_EQ(frames->spriteFrameByName("trim_alias"), trim);
  EXPECT_EQ(trim->getOffset(), SGPoint(8, 8));
  EXPECT_EQ(trim->getOriginalSize(), SGSize(32, 32));
  EXPECT_TRUE(frames->spriteFrameByName("rotated.png")->isRotated());

  // The rotated frame is 32 x 16: red on the left, green on the right.
  SGSprite* rotated = centred(SGSprite::createWithSpriteFrameName("rotated.png"));
  ASSERT_NE(rotated, nullptr);
  // The content size is that of the upright frame. The sprite covers 48 to 80 by 56 to 72, so the
  // probe at y 76 lies above it.
  EXPECT_EQ(rotated->getContentSize(), SGSize(32, 16));
  EXPECT_TRUE(rotated->isTextureRectRotated());
  render("frame_rotated");
  expectPixel(56, 64, kRed);
  expectPixel(72, 64, kGreen);
  expectPixel(64, 76, kBlack);

  // The trimmed 16 x 16 frame sits in the top-right quarter of its 32 x 32 original.
  rotated->removeFromParent();
  // The content size stays that of the untrimmed original, so trimming does not change layout. The
  // offset counts from centre to centre, so the cut's bottom left corner is 8 + (32 - 16) / 2 = 16
  // on both axes, which on screen covers 64 to 80.
  SGSprite* trimmed = centred(SGSprite::createWithSpriteFrame(trim));
  EXPECT_EQ(trimmed->getContentSize(), SGSize(32, 32));
  EXPECT_EQ(trimmed->getOffsetPosition(), SGPoint(16, 16));
  render("frame_trimmed");
  expectPixel(72, 72, kBlue);
  expectPixel(56, 56, kBlack);
  // Mirroring negates the x offset: -8 + 8 = 0, while y keeps 16. The blue square moves to 48 to
  // 64 on screen, so the two upper probes swap.
  trimmed->setFlipX(true);   // the offset mirrors with the flip
  EXPECT_EQ(trimmed->getOffsetPosition(), SGPoint(0, 16));
  render("frame_trimmed_flipped");
  expectPixel(56, 72, kBlue);
  expectPixel(72, 72, kBlack);
}

// The rotated frame lies 16 x 32 in the left column of the 64 x 64 sheet:
// u 0..0.25, v 0..0.5. Flipping in x runs along v, flipping in y along u.
TEST_F(RenderSpriteTest, RotatedFramesFlipAlongTheirOwnAxes) {
  ASSERT_TRUE(SGSpriteFrameCache::getInstance()->addSpriteFramesWithFile(writeSheet("flips", standardFrames()).c_str()));
  struct UV { float u, v; };
  struct Case { bool flipX, flipY; UV bl, br, tl, tr; };
  // Unflipped, the sprite's left edge takes v 0, the red end of the strip, and its right edge v
  // 0.5, the green end. Its bottom edge takes u 0 and its top edge u 0.25. A flip in x swaps left
  // with right and a flip in y swaps bottom with top.
  const Case cases[] = {
      {false, false, {0, 0}, {0, 0.5f}, {0.25f, 0}, {0.25f, 0.5f}},
      {true, false, {0, 0.5f}, {0, 0}, {0.25f, 0.5f}, {0.25f, 0}},
      {false, true, {0.25f, 0}, {0.25f, 0.5f}, {0, 0}, {0, 0.5f}},
      {true, true, {0.25f, 0.5f}, {0.25f, 0}, {0, 0.5f}, {0, 0}},
  };
  SGSprite* sprite = centred(SGSprite::createWithSpriteFrameName("rotated.png"));
  ASSERT_NE(sprite, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.flipX) + std::to_string(c.flipY));
    sprite->setFlipX(c.flipX);
    sprite->setFlipY(c.flipY);
    const sgV3F_C4B_T2F_Quad& q = sprite->getQuad();
    // Pairs each corner of the quad with its expected coordinates. The pointers lead into the
    // sprite's own quad, so they must be read before the next flip rewrites it.
    const std::pair<const sgTex2F*, UV> corners[] = {
        {&q.bl.texCoords, c.bl}, {&q.br.texCoords, c.br}, {&q.tl.texCoords, c.tl}, {&q.tr.texCoords, c.tr}};
    for (const auto& corner : corners) {
      EXPECT_FLOAT_EQ(corner.first->u, corner.second.u);
      EXPECT_FLOAT_EQ(corner.first->v, corner.second.v);
    }
    render(c.flipX ? "frame_rotated_flipped" : "frame_rotated_unflipped");
    // The colours depend on the flip in x alone, because each half of the frame is one plain
    // colour from bottom to top. The flip in y is therefore covered by the coordinate checks only.
    expectPixel(56, 64, c.flipX ? kGreen : kRed);
    expectPixel(72, 64, c.flipX ? kRed : kGreen);
  }
}

TEST_F(RenderSpriteTest, DisplayFramesRoundTrip) {
  std::string plist = writeSheet("display", standardFrames());
  SGSpriteFrameCache* frames = SGSpriteFrameCache::getInstance();
  ASSERT_TRUE(frames->addSpriteFramesWithFile(plist.c_str()));
  SGSprite* sprite = SGSprite::createWithSpriteFrameName("rotated.png");
  SGSpriteFrame* trim = frames->spriteFrameByName("trim.png");
  EXPECT_FALSE(sprite->isFrameDisplayed(trim));
  sprite->setDisplayFrame(trim);
  EXPECT_TRUE(sprite->isFrameDisplayed(trim));
  // The sprite describes what it shows as a frame again. Rectangle, offset, original size and
  // texture are compared by value, and that description must itself count as the frame being
  // displayed.
  SGSpriteFrame* shown = sprite->displayFrame();
  EXPECT_EQ(shown->getRect(), trim->getRect());
  EXPECT_EQ(shown->getOffset(), trim->getOffset());
  EXPECT_EQ(shown->getOriginalSize(), trim->getOriginalSize());
  EXPECT_EQ(shown->getTexture(), trim->getTexture());
  EXPECT_TRUE(sprite->isFrameDisplayed(shown));

  // copy hands the caller a reference, hence the release below.
  auto* copy = static_cast<SGSpriteFrame*>(trim->copy());
  EXPECT_EQ(copy->getRect(), trim->getRect());
  EXPECT_EQ(copy->getTexture(), trim->getTexture());
  copy->release();
  // A frame that names a file loads it on first use.
  SGSpriteFrame* lazy = SGSpriteFrame::create((renderTempDir() + "render_display.png").c_str(), SGRect(0, 0, 8, 8));
  // The same texture object comes back because the sheet's picture is already in the texture cache
  // under this path.
  EXPECT_EQ(lazy->getTexture(), trim->getTexture());
}

TEST_F(RenderSpriteTest, FrameCacheRemovals) {
  std::string plist = writeSheet("removals", standardFrames());
  SGSpriteFrameCache* frames = SGSpriteFrameCache::getInstance();
  ASSERT_TRUE(frames->addSpriteFramesWithFile(plist.c_str()));
  // Loading a sheet again succeeds but changes nothing, so callers may ask for it repeatedly.
  ASSERT_TRUE(frames->addSpriteFramesWithFile(plist.c_str()));   // once only
  EXPECT_EQ(frames->getSpriteFrameCount(), 2u);

  // Removing by an alias removes the frame it stands for, under its real name too.
  frames->removeSpriteFrameByName("trim_alias");
  EXPECT_EQ(frames->spriteFrameByName("trim.png"), nullptr);
  EXPECT_EQ(frames->spriteFrameByName("trim_alias"), nullptr);
  ASSERT_TRUE(frames->addSpriteFramesWithFile(plist.c_str()));   // back after a removal
  EXPECT_EQ(frames->getSpriteFrameCount(), 2u);

  // Retained so that one frame has an owner besides the cache. After the drain trim.png is held by
  // the cache alone and is dropped, while rotated.png survives, which leaves one frame.
  SGSpriteFrame* kept = frames->spriteFrameByName("rotated.png");
  kept->retain();
  m_pool->drain();   // new frames are autoreleased: only the cache may hold them now
  frames->removeUnusedSpriteFrames();
  EXPECT_EQ(frames->getSpriteFrameCount(), 1u);
  EXPECT_EQ(frames->spriteFrameByName("rotated.png"), kept);
  kept->release();

  frames->removeSpriteFramesFromFile(plist.c_str());
  EXPECT_EQ(frames->getSpriteFrameCount(), 0u);
  ASSERT_TRUE(frames->addSpriteFramesWithFile(plist.c_str()));
  // The texture is looked up before the removal starts, while trim.png is still cached. Both
  // frames of the sheet share it, so both go.
  frames->removeSpriteFramesFromTexture(frames->spriteFrameByName("trim.png")->getTexture());
  EXPECT_EQ(frames->getSpriteFrameCount(), 0u);

  SGSpriteFrame* own = SGSpriteFrame::createWithTexture(quadrantTexture(), SGRect(0, 0, 4, 4));
  // The cache also takes frames made by hand, and removeSpriteFrames clears those along with the
  // frames from sheets.
  frames->addSpriteFrame(own, "own");
  EXPECT_EQ(frames->spriteFrameByName("own"), own);
  frames->removeSpriteFrames();
  EXPECT_EQ(frames->getSpriteFrameCount(), 0u);
}

TEST_F(RenderSpriteTest, SheetsThatCannotBeUsedAreRefused) {
  SGSpriteFrameCache* frames = SGSpriteFrameCache::getInstance();
  std::string dir = renderTempDir();
  writeText(dir + "render_garbage.plist", "this is not a property list");
  writeText(dir + "render_noframes.plist",
            "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>x</key><integer>1</integer></dict></plist>");
  std::string notexture = writeSheet("notexture", standardFrames());
  // Leaves a well-formed plist whose picture is gone. The loop thus covers four failures:
  // unreadable content, no frames dictionary, no image and no plist.
  std::remove((dir + "render_notexture.png").c_str());
  for (std::string p : {dir + "render_garbage.plist", dir + "render_noframes.plist", notexture, dir + "missing.plist"})
    EXPECT_FALSE(frames->addSpriteFramesWithFile(p.c_str())) << p;
  // A refused sheet leaves no frames behind, not even when its frame list was fine and just the
  // image was missing.
  EXPECT_EQ(frames->getSpriteFrameCount(), 0u);
  // With a texture given, the sheet's own image is not needed.
  EXPECT_TRUE(frames->addSpriteFramesWithFile(notexture.c_str(), quadrantTexture()));
  EXPECT_EQ(frames->getSpriteFrameCount(), 2u);
}

// ------------------------------------------------------------------ animations

TEST_F(RenderSpriteTest, AnimationsFromFramesAndFromFile) {
  std::string plist = writeSheet("anim", standardFrames());
  std::string animations = renderTempDir() + "render_anim_animations.plist";
  // The first frame lasts 2 units and the second, which gives none, counts as 1. The total of 3
  // units at 0.25 seconds makes 0.75. The sheet is listed by bare file name under properties, so
  // it has to lie beside this plist.
  writeText(animations,
            "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
            "<key>animations</key><dict>"
            "<key>walk</key><dict><key>delayPerUnit</key><real>0.25</real><key>loops</key><integer>3</integer>"
            "<key>restoreOriginalFrame</key><true/><key>frames</key><array>"
            "<dict><key>spriteframe</key><string>rotated.png</string><key>delayUnits</key><integer>2</integer></dict>"
            "<dict><key>spriteframe</key><string>trim.png</string></dict>"
            "<dict><key>spriteframe</key><string>gone.png</string></dict>"
            "</array></dict>"
            "<key>empty</key><dict><key>frames</key><array/></dict>"
            "</dict>"
            "<key>properties</key><dict><key>spritesheets</key><array><string>render_anim.plist</string></array></dict>"
            "</dict></plist>");
  SGAnimationCache* cache = SGAnimationCache::getInstance();
  ASSERT_TRUE(cache->addAnimationsWithFile(animations.c_str()));
  // The animation without frames is not stored, so the count is 1. A missing frame is merely left
  // out of walk, which keeps its other two.
  EXPECT_EQ(cache->getAnimationCount(), 1u);
  SGAnimation* walk = cache->animationByName("walk");
  ASSERT_NE(walk, nullptr);
  EXPECT_EQ(walk->getFrames()->count(), 2u);
  EXPECT_FLOAT_EQ(walk->getTotalDelayUnits(), 3.0f);
  EXPECT_FLOAT_EQ(walk->getDuration(), 0.75f);
  EXPECT_EQ(walk->getLoops(), 3u);
  EXPECT_TRUE(walk->getRestoreOriginalFrame());
  EXPECT_TRUE(logged("missing frame gone.png"));
  EXPECT_EQ(cache->animationByName("empty"), nullptr);

  SGSprite* sprite = SGSprite::createWithSpriteFrameName("rotated.png");
  // Frame indices start at 0, so 1 shows trim.png. An index past the end or an unknown animation
  // name is logged.
  sprite->setDisplayFrameWithAnimationName("walk", 1);
  EXPECT_TRUE(sprite->isFrameDisplayed(SGSpriteFrameCache::getInstance()->spriteFrameByName("trim.png")));
  sprite->setDisplayFrameWithAnimationName("walk", 7);
  EXPECT_TRUE(logged("animation walk has no frame 7"));
  sprite->setDisplayFrameWithAnimationName("nope", 0);
  EXPECT_TRUE(logged("animation nope not found"));

  SGArray* list = SGArray::create();
  list->addObject(SGSpriteFrameCache::getInstance()->spriteFrameByName("trim.png"));
  // An object that is not a frame is passed over, so the array yields two frames, and the duration
  // is 2 x 0.1 = 0.2 seconds.
  list->addObject(SGString::create("not a frame"));
  list->addObject(SGSpriteFrameCache::getInstance()->spriteFrameByName("rotated.png"));
  SGAnimation* built = SGAnimation::createWithSpriteFrames(list, 0.1f);
  EXPECT_EQ(built->getFrames()->count(), 2u);
  EXPECT_FLOAT_EQ(built->getDuration(), 0.2f);
  auto* copy = static_cast<SGAnimation*>(built->copy());
  EXPECT_FLOAT_EQ(copy->getDuration(), 0.2f);
  copy->release();
  cache->addAnimation(built, "built");
  cache->removeAnimationByName("walk");
  EXPECT_EQ(cache->animationByName("walk"), nullptr);
  EXPECT_EQ(cache->animationByName("built"), built);
  EXPECT_FALSE(cache->addAnimationsWithFile((renderTempDir() + "none.plist").c_str()));
}

// ------------------------------------------------------------------ progress timer

TEST_F(RenderSpriteTest, ProgressTimerShowsBarsAndSlices) {
  SGTexture2D* texture = SGTexture2D::create();
  // Plain white over the black background makes any probe either clearly lit or clearly dark.
  ASSERT_TRUE(texture->initWithImage(makeImage(32, 32, [](int, int) { return kWhite; })));
  SGProgressTimer* timer = SGProgressTimer::create(SGSprite::createWithTexture(texture));
  timer->setPosition(SGPoint(64, 64));
  scene->addChild(timer);
  EXPECT_EQ(timer->getContentSize(), SGSize(32, 32));

  // Points probed: left, right, top and bottom middles and the four quarter centres.
  struct Probe { int x, y; };
  // The timer covers 48 to 80 on both axes. left and right sit 4 pixels inside the side edges, and
  // the other four in the middle of each quarter, away from the edges of a slice.
  const Probe left{52, 64}, right{76, 64}, topRight{72, 72}, topLeft{56, 72}, bottomRight{72, 56},
      bottomLeft{56, 56};
  auto lit = [&](Probe p) { return at(p.x, p.y).r > 128; };

  timer->setType(kSGProgressTimerTypeBar);
  // The bar grows from the midpoint, here the left edge, and the change rate lets just the width
  // vary. At 50 percent it covers x 48 to 64 at full height.
  timer->setMidpoint(SGPoint(0, 0.5f));
  timer->setBarChangeRate(SGPoint(1, 0));
  timer->setPercentage(50);
  render("progress_bar_half");
  EXPECT_TRUE(lit(left));
  EXPECT_FALSE(lit(right));
  // The same half now fills from the right edge.
  timer->setReverseDirection(true);
  render("progress_bar_reverse");
  EXPECT_FALSE(lit(left));
  EXPECT_TRUE(lit(right));

  // The direction carries over when the type changes, so it has to be reset before the radial
  // checks.
  timer->setReverseDirection(false);
  timer->setType(kSGProgressTimerTypeRadial);
  timer->setMidpoint(SGPoint(0.5f, 0.5f));
  // The slice starts at the top and runs clockwise, so 25 percent fills the top right quarter and
  // 75 percent leaves out just the top left. Reversed, 25 percent fills the top left.
  timer->setPercentage(25);
  render("progress_radial_quarter");
  EXPECT_TRUE(lit(topRight));
  EXPECT_FALSE(lit(topLeft));
  EXPECT_FALSE(lit(bottomRight));
  timer->setPercentage(75);
  render("progress_radial_three_quarters");
  EXPECT_TRUE(lit(topRight));
  EXPECT_TRUE(lit(bottomRight));
  EXPECT_TRUE(lit(bottomLeft));
  EXPECT_FALSE(lit(topLeft));
  timer->setReverseDirection(true);
  timer->setPercentage(25);
  render("progress_radial_reverse");
  EXPECT_TRUE(lit(topLeft));
  EXPECT_FALSE(lit(topRight));

  // Percentages are clamped to 0 to 100. At 0 there are no vertices left, so nothing is drawn.
  timer->setPercentage(250);
  EXPECT_FLOAT_EQ(timer->getPercentage(), 100);
  render("progress_radial_full");
  EXPECT_TRUE(lit(topLeft) && lit(topRight) && lit(bottomLeft) && lit(bottomRight));
  timer->setPercentage(-3);
  EXPECT_TRUE(timer->getVertexData().empty());
  render("progress_radial_none");
  EXPECT_FALSE(lit(topRight));
}

// ------------------------------------------------------------------ texture atlas

namespace {

// A quad recognisable by the x of its bottom-left corner.
sgV3F_C4B_T2F_Quad tagged(float x) {
  sgV3F_C4B_T2F_Quad q;
  q.bl.vertices.x = x;
  return q;
}

// Reads the marks back in drawing order, up to the number of quads in use rather than the
// capacity.
std::vector<float> tags(SGTextureAtlas* atlas) {
  std::vector<float> out;
  for (unsigned i = 0; i < atlas->getTotalQuads(); ++i) out.push_back(atlas->getQuads()[i].bl.vertices.x);
  return out;
}

}  // namespace

TEST_F(RenderSpriteTest, AtlasKeepsQuadsInOrderThroughEveryChange) {
  SGTextureAtlas* atlas = SGTextureAtlas::createWithTexture(quadrantTexture(), 2);
  ASSERT_NE(atlas, nullptr);
  for (float x : {1.f, 2.f, 3.f, 4.f}) {
    sgV3F_C4B_T2F_Quad q = tagged(x);
    // Inserting at the current total appends. The atlas starts with room for 2, so the third quad
    // forces it to grow while keeping the first two.
    atlas->insertQuad(&q, atlas->getTotalQuads());
  }
  EXPECT_EQ(tags(atlas), (std::vector<float>{1, 2, 3, 4}));
  EXPECT_GE(atlas->getCapacity(), 4u);

  sgV3F_C4B_T2F_Quad q = tagged(9);
  atlas->insertQuad(&q, 1);
  EXPECT_EQ(tags(atlas), (std::vector<float>{1, 9, 2, 3, 4}));
  // Takes the quad at 1 out and puts it back at 4. The quads between move down by one, and nothing
  // is overwritten.
  atlas->insertQuadFromIndex(1, 4);
  EXPECT_EQ(tags(atlas), (std::vector<float>{1, 2, 3, 4, 9}));
  // Moves 2 quads starting at 3, the marks 4 and 9, to the front. The other three keep their order
  // behind them.
  atlas->moveQuadsFromIndex(3, 2, 0);
  EXPECT_EQ(tags(atlas), (std::vector<float>{4, 9, 1, 2, 3}));
  atlas->removeQuadsAtIndex(1, 2);
  EXPECT_EQ(tags(atlas), (std::vector<float>{4, 2, 3}));
  q = tagged(7);
  atlas->updateQuad(&q, 0);
  // Three quads are in use, so slots 3 and 4 are filled with zeros and the total becomes 6.
  atlas->updateQuad(&q, 5);   // past the end: the gap fills with empty quads
  EXPECT_EQ(tags(atlas), (std::vector<float>{7, 2, 3, 0, 0, 7}));

  // Out-of-range requests change nothing.
  atlas->removeQuadAtIndex(6);
  // The start is valid but the range is not: 4 + 5 = 9 passes the total of 6. The whole request is
  // dropped instead of being cut to fit. The same holds for moving 3 quads from 5.
  atlas->removeQuadsAtIndex(4, 5);
  atlas->insertQuad(&q, 99);
  atlas->insertQuadFromIndex(0, 40);
  atlas->moveQuadsFromIndex(5, 3, 4);
  atlas->updateQuad(&q, atlas->getCapacity());
  atlas->increaseTotalQuadsWith(1000);
  EXPECT_EQ(tags(atlas), (std::vector<float>{7, 2, 3, 0, 0, 7}));

  // Shrinking below the number in use drops quads from the end. The two refused sizes that follow
  // mark the valid range, 1 to kMaxCapacity.
  ASSERT_TRUE(atlas->resizeCapacity(2));
  EXPECT_EQ(tags(atlas), (std::vector<float>{7, 2}));
  EXPECT_FALSE(atlas->resizeCapacity(0));
  EXPECT_FALSE(atlas->resizeCapacity(SGTextureAtlas::kMaxCapacity + 1));
  atlas->removeAllQuads();
  EXPECT_EQ(atlas->getTotalQuads(), 0u);
  EXPECT_EQ(SGTextureAtlas::createWithTexture(nullptr, SGTextureAtlas::kMaxCapacity + 1), nullptr);

  // An atlas never initialised has no arrays at all: every call copes.
  SGTextureAtlas* bare = new SGTextureAtlas();
  bare->updateQuad(&q, 0);
  bare->removeQuadAtIndex(0);
  bare->moveQuadsFromIndex(0, 3);
  bare->fillWithEmptyQuadsFromIndex(0, 4);
  bare->increaseTotalQuadsWith(2);
  bare->drawQuads();
  EXPECT_EQ(bare->getTotalQuads(), 0u);
  // Insertion still works from a capacity of zero, because it makes room first.
  bare->insertQuad(&q, 0);
  EXPECT_EQ(tags(bare), (std::vector<float>{7}));
  bare->release();
}

// Draws an atlas's quads as part of the scene.
class AtlasNode : public SGNode {
 public:
  // Retains the atlas for the node's lifetime, matched by the release in the destructor. The
  // destructor and draw use m_atlas unchecked, so nodes must be made here and the atlas must not
  // be null.
  static AtlasNode* create(SGTextureAtlas* atlas, unsigned int n, unsigned int start) {
    auto* node = new AtlasNode();
    node->init();
    node->m_atlas = atlas;
    node->m_n = n;
    node->m_start = start;
    atlas->retain();
    return autoreleased(node);
  }
  ~AtlasNode() override { m_atlas->release(); }
  // The program must be current before its uniforms are set, since GL writes uniforms to the
  // program in use. The blend factors suit premultiplied colours, which is what the cached
  // quadrant texture holds.
  void draw() override {
    SGGLProgram* program = SGShaderCache::getInstance()->programForKey(kSGShader_PositionTextureColor);
    program->use();
    program->setUniformsForBuiltins();
    sgGLBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    m_atlas->drawNumberOfQuads(m_n, m_start);
  }

 private:
  SGTextureAtlas* m_atlas = nullptr;
  unsigned int m_n = 0, m_start = 0;
};

TEST_F(RenderSpriteTest, AtlasDrawsItsQuadsInOneCall) {
  SGTexture2D* texture = quadrantTexture();
  SGTextureAtlas* atlas = SGTextureAtlas::createWithTexture(texture, 4);
  atlas->retain();   // outlives the nodes that draw it
  // Three sprites' quads side by side: red, green and white parts of the texture.
  const SGRect parts[] = {SGRect(0, 0, 16, 16), SGRect(16, 0, 16, 16), SGRect(16, 16, 16, 16)};
  for (int i = 0; i < 3; ++i) {
    SGSprite* sprite = SGSprite::createWithTexture(texture, parts[i]);
    sgV3F_C4B_T2F_Quad q = sprite->getQuad();
    // Sprite quads start at 0 and are 16 wide, so shifts of 20 place them at 0 to 16, 20 to 36 and
    // 40 to 56. The probes at 8, 28 and 48 hit their middles.
    for (sgV3F_C4B_T2F* v : {&q.tl, &q.bl, &q.tr, &q.br}) v->vertices.x += 20.0f * i;
    atlas->insertQuad(&q, atlas->getTotalQuads());
  }
  // Asks for 10 quads although the atlas holds 3, so the number is cut to what is there. The node
  // stays at the origin, which makes quad coordinates equal to pixels.
  scene->addChild(AtlasNode::create(atlas, 10, 0));
  render("atlas_all");
  expectPixel(8, 8, kRed);
  expectPixel(28, 8, kGreen);
  expectPixel(48, 8, kWhite);
  EXPECT_EQ(SGDirector::getInstance()->getDrawCallsOfLastFrame(), 1u);

  scene->removeAllChildren();
  // One quad from index 1 draws the green part alone.
  scene->addChild(AtlasNode::create(atlas, 1, 1));
  render("atlas_one");
  expectPixel(8, 8, kBlack);
  expectPixel(28, 8, kGreen);
  expectPixel(48, 8, kBlack);

  // After the context came back the atlas makes new buffers and still draws.
  atlas->listenBackToForeground(nullptr);
  // The node from the previous step is still in the scene, so the quads survived on the atlas's
  // side and merely the GL buffers were replaced.
  render("atlas_after_foreground");
  expectPixel(28, 8, kGreen);
  atlas->release();
}

}  // namespace
}  // namespace render_testing
}  // namespace stage2d
