// Layers without GL: colour-layer geometry, gradient corner colours, the
// multiplexer's switching.
#include <type_traits>

#include "core_test_support.h"
#include "engine/input/SGTouchDispatcher.h"
#include "engine/scene/SGLayer.h"
#include "engine/scene/SGScene.h"

namespace stage2d {
namespace {

using testing_support::EngineTest;

// Checks layers through the vertex and colour arrays they would draw from, and through their
// parent links, so no GL context is needed. The colour and gradient tests fetch an array pointer
// once and read it again after each setter, which requires the layer to update its arrays in
// place. The cascade test follows a colour from a layer through a node to a colour layer's quad.
// The multiplexer tests treat a layer with a parent as the one shown, and the touch test needs a
// running scene.
class LayersTest : public EngineTest {};

// Vertex colours are bytes divided by 255, so exact comparison would be fragile. The tolerance of
// 0.001 is below one byte step, about 0.0039, so a colour that is off by one still fails.
bool near(const sgColor4F& a, const sgColor4F& b) {
  return std::fabs(a.r - b.r) < 1e-3f && std::fabs(a.g - b.g) < 1e-3f && std::fabs(a.b - b.b) < 1e-3f &&
         std::fabs(a.a - b.a) < 1e-3f;
}

TEST_F(LayersTest, ColourLayerQuadFollowsItsSizeAndColour) {
  SGLayerColor* layer = SGLayerColor::create(sgc4(10, 20, 30, 40), 100, 50);
  // The corners run bottom left, bottom right, top left, top right. So v[1].x carries the width,
  // v[2].y the height and v[3] both.
  const sgVertex2F* v = layer->getSquareVertices();
  EXPECT_EQ(v[3].x, 100);
  EXPECT_EQ(v[3].y, 50);
  layer->changeWidth(70);
  layer->changeHeight(20);
  EXPECT_EQ(v[1].x, 70);
  EXPECT_EQ(v[2].y, 20);
  EXPECT_EQ(layer->getContentSize(), SGSize(70, 20));
  EXPECT_EQ(layer->getColor(), sgc3(10, 20, 30));
  EXPECT_EQ(layer->getOpacity(), 40);
  layer->setOpacity(255);
  EXPECT_TRUE(near(layer->getSquareColors()[2], sgColor4F{10 / 255.f, 20 / 255.f, 30 / 255.f, 1}));

  SGLayerColor* fullScreen = SGLayerColor::create(sgc4(0, 0, 0, 255));
  EXPECT_EQ(fullScreen->getContentSize(), SGDirector::getInstance()->getWinSize());
}

TEST_F(LayersTest, GradientCornersFollowTheVector) {
  const sgColor4F red{1, 0, 0, 1}, blue{0, 0, 1, 1}, purple{0.5f, 0, 0.5f, 1};
  SGLayerGradient* g = SGLayerGradient::create(sgc4(255, 0, 0, 255), sgc4(0, 0, 255, 255));
  const sgColor4F* c = g->getSquareColors();  // bl, br, tl, tr
  EXPECT_TRUE(near(c[0], blue) && near(c[1], blue) && near(c[2], red) && near(c[3], red)) << "top to bottom";
  // The gradient now runs from corner to corner. The two remaining corners lie halfway along it
  // and get the even mix of red and blue.
  g->setVector(SGPoint(1, 1));  // start at the bottom left
  EXPECT_TRUE(near(c[0], red) && near(c[3], blue) && near(c[1], purple) && near(c[2], purple));
  g->setVector(SGPoint(0, -1));
  g->setCompressedInterpolation(false);
  EXPECT_FALSE(near(c[0], blue)) << "uncompressed: the edges stop short of the end colours";
  g->setCompressedInterpolation(true);
  EXPECT_TRUE(near(c[0], blue));
  g->setVector(SGPoint(1, 1));
  // With the vector at (1, 1), c[0] is the start corner and c[3] the end corner, so the start
  // opacity must reach the first and leave the second at 1.
  g->setStartOpacity(0);
  EXPECT_NEAR(c[0].a, 0, 1e-3);
  EXPECT_NEAR(c[3].a, 1, 1e-3);
  EXPECT_EQ(g->getStartOpacity(), 0);
  EXPECT_EQ(g->getEndColor(), sgc3(0, 0, 255));

  SGLayerGradient* plain = SGLayerGradient::create();
  EXPECT_EQ(plain->getStartColor(), sgc3(0, 0, 0));
  EXPECT_EQ(plain->getEndOpacity(), 255);
  EXPECT_EQ(plain->getVector(), SGPoint(0, -1));
}

// Layers and nodes share one colour protocol: each finds the other as an RGBA
// parent or child, and a colour layer's quad follows what it is shown with.
TEST_F(LayersTest, RGBALayersAndNodesCascadeIntoEachOther) {
  static_assert(std::is_base_of<SGLayer, SGLayerRGBA>::value && std::is_base_of<SGRGBAProtocol, SGLayerRGBA>::value,
                "an RGBA layer is a layer with the colour protocol");
  static_assert(std::is_base_of<SGNode, SGNodeRGBA>::value && std::is_base_of<SGRGBAProtocol, SGNodeRGBA>::value,
                "an RGBA node is a node with the colour protocol");
  SGLayerRGBA* layer = SGLayerRGBA::create();
  SGNodeRGBA* node = SGNodeRGBA::create();
  SGLayerColor* colour = SGLayerColor::create(sgc4(255, 255, 255, 255), 10, 10);
  SGNode* asNode = layer;
  // The cast goes sideways from SGNode to the protocol, two separate bases of the layer, and must
  // arrive at the same subobject as the direct conversion.
  EXPECT_EQ(dynamic_cast<SGRGBAProtocol*>(asNode), static_cast<SGRGBAProtocol*>(layer));
  layer->addChild(node);
  node->addChild(colour);
  layer->setCascadeColorEnabled(true);
  layer->setCascadeOpacityEnabled(true);
  node->setCascadeColorEnabled(true);
  node->setCascadeOpacityEnabled(true);

  layer->setColor(sgc3(128, 255, 0));
  layer->setOpacity(128);
  EXPECT_EQ(node->getDisplayedColor(), sgc3(128, 255, 0));
  EXPECT_EQ(colour->getDisplayedColor(), sgc3(128, 255, 0));
  EXPECT_EQ(colour->getDisplayedOpacity(), 128);
  EXPECT_EQ(colour->getColor(), sgc3(255, 255, 255)) << "its own colour stays";
  // White multiplied by the displayed (128, 255, 0) is that same colour, and the displayed opacity
  // becomes the alpha of the vertices.
  EXPECT_TRUE(near(colour->getSquareColors()[0], sgColor4F{128 / 255.f, 1, 0, 128 / 255.f}));

  node->setOpacity(128);   // combined with the layer's at once
  // Opacities multiply as fractions of 255: 128 * 128 / 255 is 64.25, cut to 64. The colour layer,
  // at 255 itself, shows the same 64.
  EXPECT_EQ(node->getDisplayedOpacity(), 64);
  EXPECT_EQ(colour->getDisplayedOpacity(), 64);
  EXPECT_EQ(layer->getDisplayedOpacity(), 128);
}

TEST_F(LayersTest, MultiplexShowsOneLayerAtATime) {
  SGLayer* a = SGLayer::create();
  SGLayer* b = SGLayer::create();
  SGLayer* c = SGLayer::create();
  // The plain node is dropped, so a, b and c end up at indexes 0, 1 and 2.
  SGArray* items = SGArray::createWithObjects(a, SGNode::create(), b, c, nullptr);
  SGLayerMultiplex* m = SGLayerMultiplex::createWithArray(items);
  EXPECT_TRUE(logged("not a layer was skipped"));
  ASSERT_EQ(m->getLayers()->count(), 3u);
  EXPECT_EQ(m->getChildrenCount(), 1u);
  EXPECT_EQ(a->getParent(), m);
  // Switching detaches the shown layer before or after attaching the new one, but a stays in the
  // list and can be shown again later.
  m->switchTo(2);
  EXPECT_EQ(a->getParent(), nullptr);
  EXPECT_EQ(c->getParent(), m);
  m->switchTo(9);
  EXPECT_EQ(c->getParent(), m) << "out of range: nothing changes";
  m->switchToAndReleaseMe(1);  // c leaves the list; b is shown
  EXPECT_EQ(b->getParent(), m);
  EXPECT_EQ(m->getChildrenCount(), 1u);
  EXPECT_FALSE(m->getLayers()->containsObject(c));
  EXPECT_EQ(m->getEnabledLayer(), 1u);
  // The list is now {a, b} with b shown. Removing b at index 1 does not shift index 0, so the
  // index asked for still means a.
  m->switchToAndReleaseMe(0);  // b leaves; a, still at index 0, is shown
  EXPECT_EQ(a->getParent(), m);
  EXPECT_EQ(m->getLayers()->count(), 1u);
}

TEST_F(LayersTest, EmptyMultiplexShowsTheFirstLayerAdded) {
  SGLayerMultiplex* m = SGLayerMultiplex::create();
  EXPECT_EQ(m->getChildrenCount(), 0u);
  // No index is valid in an empty list, so this must leave the multiplexer ready to show the first
  // layer it gets.
  m->switchTo(0);
  SGLayer* a = SGLayer::create();
  m->addLayer(a);
  m->addLayer(nullptr);
  EXPECT_EQ(a->getParent(), m);
  // A later layer just joins the list. The shown one stays the single child.
  m->addLayer(SGLayer::create());
  EXPECT_EQ(m->getChildrenCount(), 1u);
}

TEST_F(LayersTest, TouchSettingsReRegisterARunningLayer) {
  SGDirector* director = SGDirector::getInstance();
  SGScene* scene = SGScene::create();
  SGLayer* layer = SGLayer::create();
  scene->addChild(layer);
  director->runWithScene(scene);
  // The scene enters during this frame, which makes the layer a running one. The frame's end also
  // drains the pool, so the count of 2 below has no pool reference in it.
  frame();
  layer->setTouchEnabled(true);
  layer->setTouchMode(kSGTouchesOneByOne);
  layer->setTouchPriority(-7);
  // An unknown mode is refused and the earlier one stays. The setters above re-register the layer,
  // and a registration left over from one of them would raise the retain count to 3.
  layer->setTouchMode(42);
  EXPECT_EQ(layer->getTouchMode(), kSGTouchesOneByOne);
  EXPECT_TRUE(director->getTouchDispatcher()->hasDelegate(layer));
  EXPECT_EQ(layer->retainCount(), 2u) << "its parent and the dispatcher, once";
}

}  // namespace
}  // namespace stage2d
