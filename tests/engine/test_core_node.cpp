// Nodes: child order, the stage callbacks, clean-up, transforms and spaces,
// colour cascading.
#include "core_test_support.h"
#include "engine/scene/SGNode.h"
#include "engine/scene/SGScene.h"
#include "engine/scene/SGScheduler.h"
#include "engine/renderer/SGMatrixStack.h"

namespace stage2d {
namespace {

using testing_support::EngineTest;

// A node that writes its stage callbacks and ticks into a trace.
class TraceNode : public SGNode {
 public:
  // The node keeps just a pointer to the trace, so the vector has to outlive the node. The first
  // reference goes to the autorelease pool: a caller who needs the node after the next frame must
  // retain it or add it to a parent.
  static TraceNode* create(std::vector<std::string>* trace, const std::string& name) {
    auto* n = new TraceNode();
    n->m_trace = trace;
    n->m_name = name;
    n->init();
    return autoreleased(n);
  }
  // The base call comes first and enters the children, so a child's line is written before its
  // parent's. Recording before the base call would turn the order round.
  void onEnter() override { SGNode::onEnter(); m_trace->push_back(m_name + ".enter"); }
  void onExit() override { SGNode::onExit(); m_trace->push_back(m_name + ".exit"); }
  void cleanup() override { SGNode::cleanup(); m_trace->push_back(m_name + ".cleanup"); }
  // Takes a float because that is the shape a scheduled selector has. The elapsed time is ignored;
  // the tests count calls.
  void tick(float) { ++ticks; }
  int ticks = 0;

 private:
  std::vector<std::string>* m_trace = nullptr;
  std::string m_name;
};

class NodeTest : public EngineTest {
 protected:
  // Sorts first, so that the tags come back in drawing order even if adding or reordering left the
  // sorting for later. The parent must have had a child: getChildren() is null on a node that
  // never got one, and the loop dereferences it.
  std::vector<int> childTags(SGNode* parent) {
    parent->sortAllChildren();
    std::vector<int> tags;
    for (SGObject* o : *parent->getChildren()) tags.push_back(static_cast<SGNode*>(o)->getTag());
    return tags;
  }
  std::vector<std::string> trace;
};

TEST_F(NodeTest, ChildrenAreOrderedByZThenArrival) {
  SGNode* parent = SGNode::create();
  EXPECT_EQ(parent->getChildren(), nullptr);
  const int zs[] = {2, -1, 0, 2, -1, 0};
  // The loop index becomes the tag. Z-order -1 holds tags 1 and 4, 0 holds 2 and 5, and 2 holds 0
  // and 3, each pair in order of arrival, which gives {1, 4, 2, 5, 0, 3}.
  for (int i = 0; i < 6; ++i) parent->addChild(SGNode::create(), zs[i], i);
  EXPECT_EQ(childTags(parent), (std::vector<int>{1, 4, 2, 5, 0, 3}));
  // Reordering counts as a new arrival among equal z-orders.
  parent->reorderChild(parent->getChildByTag(1), -1);
  // Tag 0 moves to the front at -5. Tag 1 was put back at its own z-order and now stands behind
  // tag 4, so the order becomes {0, 4, 1, 2, 5, 3}.
  parent->getChildByTag(0)->setZOrder(-5);
  EXPECT_EQ(childTags(parent), (std::vector<int>{0, 4, 1, 2, 5, 3}));
  EXPECT_EQ(parent->getChildByTag(99), nullptr);
}

TEST_F(NodeTest, AddChildRefusesWhatWouldBreakTheTree) {
  SGNode* a = SGNode::create();
  SGNode* b = SGNode::create();
  SGNode* child = SGNode::create();
  a->addChild(child);
  // The child already belongs to a, so b refuses it and stays empty. To move a node, it has to be
  // removed from its parent first.
  b->addChild(child);
  // A node that was its own child would make the tree a cycle, and a walk down it would not end.
  a->addChild(a);
  a->addChild(nullptr);
  EXPECT_EQ(child->getParent(), a);
  EXPECT_EQ(a->getChildrenCount(), 1u);
  EXPECT_EQ(b->getChildrenCount(), 0u);
  EXPECT_TRUE(logged("already has a parent"));
}

TEST_F(NodeTest, StageCallbacksReachTheWholeSubtree) {
  SGScene* scene = SGScene::create();
  TraceNode* a = TraceNode::create(&trace, "a");
  TraceNode* b = TraceNode::create(&trace, "b");
  a->addChild(b);
  scene->addChild(a);
  EXPECT_TRUE(trace.empty()) << "nothing runs before the scene does";
  SGDirector::getInstance()->runWithScene(scene);
  frame();
  // The scene enters on the first frame. The child b reports before its parent a, because a
  // records its line after the base class has entered the children.
  EXPECT_EQ(trace, (std::vector<std::string>{"b.enter", "a.enter"}));
  EXPECT_TRUE(a->isRunning() && b->isRunning());

  TraceNode* late = TraceNode::create(&trace, "late");
  trace.clear();
  a->addChild(late);  // joining a running tree enters at once
  EXPECT_EQ(trace, std::vector<std::string>{"late.enter"});
}

TEST_F(NodeTest, RemovalCleansUpOnlyWhenAsked) {
  SGScene* scene = SGScene::create();
  SGDirector::getInstance()->runWithScene(scene);
  frame();
  TraceNode* kept = TraceNode::create(&trace, "kept");
  TraceNode* cleaned = TraceNode::create(&trace, "cleaned");
  // Both nodes are inspected after their parent has dropped them and a frame has drained the pool,
  // so the test needs its own references.
  kept->retain();
  cleaned->retain();
  scene->addChild(kept);
  scene->addChild(cleaned);
  kept->schedule(schedule_selector(TraceNode::tick));
  cleaned->schedule(schedule_selector(TraceNode::tick));
  frame();
  trace.clear();
  scene->removeChild(kept, false);
  scene->removeChild(cleaned, true);
  // Leaving the stage comes before clean-up. With false as the second argument the node exits but
  // keeps its timers, as the next two checks show.
  EXPECT_EQ(trace, (std::vector<std::string>{"kept.exit", "cleaned.exit", "cleaned.cleanup"}));
  EXPECT_TRUE(kept->isScheduled(schedule_selector(TraceNode::tick)));
  EXPECT_FALSE(cleaned->isScheduled(schedule_selector(TraceNode::tick)));
  // Off the stage the kept node's timer stands paused until it enters again.
  const int ticks = kept->ticks;
  frames(3);
  EXPECT_EQ(kept->ticks, ticks);
  // Joining the running scene again resumes the timer without a new schedule() call, so two frames
  // add exactly two ticks.
  scene->addChild(kept);
  frames(2);
  EXPECT_EQ(kept->ticks, ticks + 2);
  kept->release();
  cleaned->release();
}

TEST_F(NodeTest, RemoveAllChildrenLeavesNoDanglingParents) {
  SGNode* parent = SGNode::create();
  SGNode* c1 = SGNode::create();
  SGNode* c2 = SGNode::create();
  // Only c1 is retained, because it is looked at after the removal. Its parent pointer must be
  // null by then, since a child can live longer than its parent.
  c1->retain();
  parent->addChild(c1, 0, 1);
  parent->addChild(c2, 0, 2);
  parent->removeChildByTag(2);
  parent->removeAllChildren();
  EXPECT_EQ(parent->getChildrenCount(), 0u);
  EXPECT_EQ(c1->getParent(), nullptr);
  EXPECT_EQ(c1->retainCount(), 2u) << "ours and the pool's";
  c1->release();
}

TEST_F(NodeTest, UserObjectIsHeldAndReplacedSafely) {
  SGNode* node = SGNode::create();
  SGNode* user = SGNode::create();
  const unsigned base = user->retainCount();
  node->setUserObject(user);
  // Setting the same object again must neither add a second reference nor drop the one held, so
  // the count stays at base + 1.
  node->setUserObject(user);
  EXPECT_EQ(user->retainCount(), base + 1);
  node->setUserObject(nullptr);
  EXPECT_EQ(user->retainCount(), base);
}

TEST_F(NodeTest, NodeToParentTransformPlacesTheAnchorAtThePosition) {
  // Maps the point local through the node's transform and expects it at expected in the parent's
  // space. The nodes are 40 by 20, so the anchor (0.5, 0.5) is the local point (20, 10) and (1, 1)
  // is (40, 20). In the last case scaling by 2 works around the anchor, so (40, 20) still lands on
  // the position (10, 10).
  struct Case { SGPoint pos; SGPoint anchor; float rotation, scaleX, scaleY; bool ignoreAnchor; SGPoint local, expected; };
  const Case cases[] = {
      {{100, 50}, {0, 0}, 0, 1, 1, false, {0, 0}, {100, 50}},
      {{100, 50}, {0.5f, 0.5f}, 0, 1, 1, false, {20, 10}, {100, 50}},    // the anchor lands on the position
      {{100, 50}, {0.5f, 0.5f}, 0, 1, 1, true, {0, 0}, {100, 50}},       // ignored: the corner does
      {{0, 0}, {0, 0}, 90, 1, 1, false, {10, 0}, {0, -10}},              // clockwise
      {{0, 0}, {0, 0}, 0, 2, 3, false, {1, 1}, {2, 3}},
      {{10, 10}, {1, 1}, 0, 2, 2, false, {40, 20}, {10, 10}},
  };
  for (const Case& c : cases) {
    SGNode* n = SGNode::create();
    n->setContentSize(SGSize(40, 20));
    n->setPosition(c.pos);
    n->setAnchorPoint(c.anchor);
    n->setRotation(c.rotation);
    n->setScaleX(c.scaleX);
    n->setScaleY(c.scaleY);
    n->ignoreAnchorPointForPosition(c.ignoreAnchor);
    const SGPoint p = SGPointApplyAffineTransform(c.local, n->nodeToParentTransform());
    EXPECT_TRUE(p.fuzzyEquals(c.expected, 1e-3f)) << "got (" << p.x << ", " << p.y << ") rotation " << c.rotation;
  }
}

TEST_F(NodeTest, SpacesConvertBothWaysThroughTheTree) {
  SGNode* root = SGNode::create();
  SGNode* mid = SGNode::create();
  SGNode* leaf = SGNode::create();
  root->addChild(mid);
  mid->addChild(leaf);
  // Position, rotation, scale, skew and anchor are spread over three levels, so matrices
  // multiplied in the wrong order would not pass the round trip.
  root->setPosition(SGPoint(100, 100));
  mid->setRotation(30);
  mid->setScale(2);
  leaf->setPosition(SGPoint(5, 7));
  leaf->setSkewX(10);
  leaf->setContentSize(SGSize(10, 10));
  leaf->setAnchorPoint(SGPoint(0.5f, 0.5f));
  const SGPoint local(3, 4);
  const SGPoint world = leaf->convertToWorldSpace(local);
  EXPECT_TRUE(leaf->convertToNodeSpace(world).fuzzyEquals(local, 1e-3f));
  // The AR variants measure from the anchor point, here (5, 5) in a 10 by 10 node. The local point
  // (3, 4) therefore becomes (-2, -1), the value the next check feeds back in.
  EXPECT_TRUE(leaf->convertToNodeSpaceAR(world).fuzzyEquals(local - SGPoint(5, 5), 1e-3f));
  EXPECT_TRUE(leaf->convertToWorldSpaceAR(SGPoint(-2, -1)).fuzzyEquals(world, 1e-3f));
  // The anchor point of the leaf sits at its position in mid's space.
  const SGPoint anchorWorld = leaf->convertToWorldSpaceAR(SGPointZero);
  EXPECT_TRUE(anchorWorld.fuzzyEquals(mid->convertToWorldSpace(SGPoint(5, 7)), 1e-3f));
}

TEST_F(NodeTest, BoundingBoxIsInTheParentsSpace) {
  SGNode* n = SGNode::create();
  n->setContentSize(SGSize(40, 20));
  n->setAnchorPoint(SGPoint(0.5f, 0.5f));
  n->setPosition(SGPoint(100, 100));
  n->setScale(0.5f);
  const SGRect box = n->boundingBox();
  // At half scale the node covers 20 by 10. Centred on (100, 100), its lower left corner is at
  // (90, 95).
  EXPECT_TRUE(box.origin.fuzzyEquals(SGPoint(90, 95), 1e-4f));
  EXPECT_FLOAT_EQ(box.size.width, 20);
  EXPECT_FLOAT_EQ(box.size.height, 10);
  n->setRotation(90);
  const SGRect turned = n->boundingBox();
  // The box stays parallel to the parent's axes, so a quarter turn swaps its width and height.
  EXPECT_NEAR(turned.size.width, 10, 1e-4);
  EXPECT_NEAR(turned.size.height, 20, 1e-4);
}

TEST_F(NodeTest, ColourAndOpacityCascadeWhenEnabled) {
  SGNodeRGBA* parent = SGNodeRGBA::create();
  SGNodeRGBA* child = SGNodeRGBA::create();
  SGNodeRGBA* grandchild = SGNodeRGBA::create();
  parent->addChild(child);
  child->addChild(grandchild);
  child->setColor(sgc3(255, 128, 0));
  parent->setCascadeOpacityEnabled(true);
  parent->setCascadeColorEnabled(true);
  parent->setColor(sgc3(128, 255, 255));
  parent->setOpacity(128);
  EXPECT_EQ(child->getColor(), sgc3(255, 128, 0)) << "its own colour stays";
  // Channels multiply as fractions of 255: 255 * 128 / 255 is 128, 128 * 255 / 255 is 128, and 0
  // stays 0.
  EXPECT_EQ(child->getDisplayedColor(), sgc3(128, 128, 0));
  EXPECT_EQ(child->getDisplayedOpacity(), 128);
  EXPECT_EQ(grandchild->getDisplayedOpacity(), 255) << "the child does not cascade on";
  child->setCascadeOpacityEnabled(true);
  child->setOpacity(128);
  EXPECT_EQ(child->getDisplayedOpacity(), 64);
  // The child shows 128 * 128 / 255, cut to 64. Now that it cascades, the grandchild at full
  // opacity shows the same 64.
  EXPECT_EQ(grandchild->getDisplayedOpacity(), 64);
}

// Draws nothing; records the order in which nodes are drawn.
class DrawOrderNode : public SGNode {
 public:
  // Nodes of one test share the vector through this pointer, so their ids interleave in the order
  // drawn. The vector must outlive them.
  static DrawOrderNode* create(std::vector<int>* order, int id) {
    auto* n = new DrawOrderNode();
    n->m_order = order;
    n->m_id = id;
    n->init();
    return autoreleased(n);
  }
  void draw() override { m_order->push_back(m_id); }

 private:
  std::vector<int>* m_order = nullptr;
  int m_id = 0;
};

TEST_F(NodeTest, VisitDrawsBackToFrontAndSkipsHiddenSubtrees) {
  std::vector<int> order;
  DrawOrderNode* root = DrawOrderNode::create(&order, 0);
  root->addChild(DrawOrderNode::create(&order, 1), 1);
  root->addChild(DrawOrderNode::create(&order, 2), -1);
  DrawOrderNode* hidden = DrawOrderNode::create(&order, 3);
  hidden->addChild(DrawOrderNode::create(&order, 4));
  hidden->setVisible(false);
  root->addChild(hidden, 0);
  root->addChild(DrawOrderNode::create(&order, 5), 0);
  // Visiting may push matrices but has to pop as many. A difference here would mean that a node,
  // perhaps the hidden one, left the stack unbalanced.
  const int depth = sgGLStackDepth(SG_GL_MODELVIEW);
  root->visit();
  // Children below zero come before the node itself and the others after it: 2, then the root 0,
  // then 5 and 1. Hiding node 3 also keeps its child 4 from being drawn.
  EXPECT_EQ(order, (std::vector<int>{2, 0, 5, 1}));
  EXPECT_EQ(sgGLStackDepth(SG_GL_MODELVIEW), depth);
}

TEST_F(NodeTest, DrawingMayEmptyTheTreeItIsDrawnFrom) {
  // Empties the parent from inside a draw, while the parent is still walking its children.
  struct Clearer : SGNode {
    void draw() override { getParent()->removeAllChildren(); }
  };
  std::vector<int> order;
  SGNode* root = SGNode::create();
  // Made with new and released by hand, so the pool holds nothing. Removal inside draw() gives up
  // the root's reference while the node is still drawing, and the visit has to survive that.
  Clearer* clearer = new Clearer();
  root->addChild(clearer, -1);
  clearer->release();  // the root holds the only reference
  root->addChild(DrawOrderNode::create(&order, 1), 1);
  root->visit();
  EXPECT_EQ(root->getChildrenCount(), 0u);
  // The clearer draws first because of its z-order of -1. The node behind it is gone before its
  // turn and must not be drawn from a stale list.
  EXPECT_TRUE(order.empty());
}

}  // namespace
}  // namespace stage2d
