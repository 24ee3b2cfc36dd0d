// Sprite sheets and animation lists stored as binary property lists load the
// same frames and animations as their XML form; sprites drawn from a binary
// sheet show the right part of the texture.
#include <gtest/gtest.h>
#include <plist/plist.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/scene/SGAnimation.h"
#include "engine/scene/SGAnimationCache.h"
#include "engine/scene/SGSprite.h"
#include "engine/scene/SGSpriteFrame.h"
#include "engine/scene/SGSpriteFrameCache.h"
#include "test_render_support.h"

namespace stage2d {
namespace render_testing {
namespace {

// Loads one sprite sheet and one animation list from disk in two storage forms, XML and binary
// property list, and expects the same results from both. Two functions build the XML text, a
// writer converts it when asked, and one parameterised test runs the same checks for each form.
// Data passes from the files into the shared frame cache, then the animation cache, then two
// sprites whose pixels are read back. The sheet has to be loaded before its frames can be looked
// up by name.
const Pixel kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255};

// Writes `xml` as it is, or converted to a binary property list by libplist.
std::string writePlist(const std::string& name, const std::string& xml, bool binary) {
  std::string path = renderTempDir() + name;
  std::string bytes = xml;
  if (binary) {
    plist_t root = nullptr;
    plist_from_xml(xml.data(), static_cast<uint32_t>(xml.size()), &root);
    EXPECT_NE(root, nullptr);
    char* out = nullptr;
    uint32_t length = 0;
    plist_to_bin(root, &out, &length);
    // The length is passed because binary data may contain zero bytes, where a plain C string copy
    // would stop.
    bytes.assign(out, length);
    // Checking the signature proves the conversion took place, so the binary run cannot quietly
    // test XML again.
    EXPECT_EQ(bytes.compare(0, 6, "bplist"), 0);
    // Both the buffer and the tree from libplist are the caller's to free; bytes has its own copy
    // by now.
    free(out);
    plist_free(root);
  }
  FILE* f = fopen(path.c_str(), "wb");
  EXPECT_NE(f, nullptr);
  fwrite(bytes.data(), 1, bytes.size(), f);
  fclose(f);
  return path;
}

std::string sheetXML(const std::string& texture) {
  return "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>frames</key><dict>"
         "<key>left.png</key><dict><key>frame</key><string>{{0,0},{16,16}}</string>"
         "<key>aliases</key><array><string>first</string></array></dict>"
         "<key>right.png</key><dict><key>frame</key><string>{{16,0},{16,16}}</string>"
         "<key>offset</key><string>{1,-1}</string><key>sourceSize</key><string>{18,18}</string></dict>"
         "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
         "<key>textureFileName</key><string>" + texture + "</string></dict></dict></plist>";
}

// The first entry names its frame by alias and lasts 2 units; the second gives no delayUnits,
// which the test expects to count as 1.
std::string animationsXML(const std::string& sheet) {
  return "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>animations</key><dict>"
         "<key>swing</key><dict><key>delayPerUnit</key><real>0.25</real><key>loops</key><integer>3</integer>"
         "<key>frames</key><array>"
         "<dict><key>spriteframe</key><string>first</string><key>delayUnits</key><integer>2</integer></dict>"
         "<dict><key>spriteframe</key><string>right.png</string></dict></array></dict></dict>"
         "<key>properties</key><dict><key>spritesheets</key><array><string>" + sheet +
         "</string></array></dict></dict></plist>";
}

class SpriteSheetFormsTest : public RenderTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SpriteSheetFormsTest, SheetAndAnimationListLoadInEitherForm) {
  const bool binary = GetParam();
  const std::string tag = binary ? "bin" : "xml";
  // writeImage puts render_ before the name, which is why the sheet text refers to a render_sheet_
  // file.
  writeImage("sheet_" + tag + ".png", 32, 16, [](int x, int) { return x < 16 ? kRed : kBlue; });
  std::string sheet = writePlist("sheet_" + tag + ".plist", sheetXML("render_sheet_" + tag + ".png"), binary);
  SGSpriteFrameCache* frames = SGSpriteFrameCache::getInstance();
  ASSERT_TRUE(frames->addSpriteFramesWithFile(sheet.c_str()));
  // An alias adds no frame of its own: left.png, also called first, and right.png make 2.
  EXPECT_EQ(frames->getSpriteFrameCount(), 2u);
  SGSpriteFrame* right = frames->spriteFrameByName("right.png");
  ASSERT_NE(right, nullptr);
  EXPECT_EQ(right->getRect().origin.x, 16);
  EXPECT_EQ(right->getOffset().y, -1);
  EXPECT_EQ(right->getOriginalSize().width, 18);
  EXPECT_EQ(frames->spriteFrameByName("first"), frames->spriteFrameByName("left.png"));

  std::string list = writePlist("anims_" + tag + ".plist", animationsXML("sheet_" + tag + ".plist"), binary);
  SGAnimationCache* animations = SGAnimationCache::getInstance();
  ASSERT_TRUE(animations->addAnimationsWithFile(list.c_str()));
  SGAnimation* swing = animations->animationByName("swing");
  ASSERT_NE(swing, nullptr);
  EXPECT_EQ(swing->getFrames()->count(), 2u);
  EXPECT_FLOAT_EQ(swing->getTotalDelayUnits(), 3);
  // 2 + 1 units at 0.25 s each give 0.75 s for one pass; the 3 loops are not multiplied in.
  EXPECT_FLOAT_EQ(swing->getDuration(), 0.75f);
  EXPECT_EQ(swing->getLoops(), 3u);

  SGSprite* left = SGSprite::createWithSpriteFrameName("left.png");
  SGSprite* shown = SGSprite::createWithSpriteFrameName("right.png");
  ASSERT_TRUE(left && shown);
  left->setPosition(SGPoint(20, 20));
  shown->setPosition(SGPoint(60, 20));
  scene->addChild(left);
  scene->addChild(shown);
  render(binary ? "sheet_binary" : "sheet_xml");
  expectPixel(20, 20, kRed);
  // Blue here proves the frame's x origin of 16 was used; a sprite drawn from the texture's left
  // half would be red.
  expectPixel(60, 20, kBlue);
}

INSTANTIATE_TEST_SUITE_P(Forms, SpriteSheetFormsTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Binary" : "XML"; });

}  // namespace
}  // namespace render_testing
}  // namespace stage2d
