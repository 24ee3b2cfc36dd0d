"""Nodes for scripts: the property kinds, the scene graph, coordinates, named
schedules and the protocol properties, on real engine nodes."""
import unittest

import stage2d
import stage2d_test
from stage2d import SGNode, SGNodeRGBA, SGPoint, SGSize, sgColor3B


def step(n=1):
    stage2d_test.step(n)


def setUpModule():
    step()  # the first frame puts the running scene on the stage


def kept(node):
    """A node that outlives the frame (the pool drains every step)."""
    node.retain()
    return node


class PropertyKindTest(unittest.TestCase):
    def test_numbers_round_trip_with_their_kinds(self):
        n = SGNode()
        for name, value in [('ZOrder', 3), ('Tag', 7), ('OrderOfArrival', 5), ('GLServerState', 2),
                            ('VertexZ', 1.5), ('ScaleX', 2.0), ('ScaleY', 3.0), ('PositionX', 4.0),
                            ('PositionY', -4.0), ('SkewX', 10.0), ('SkewY', 20.0), ('Rotation', 30.0),
                            ('RotationX', 40.0), ('RotationY', 50.0)]:
            setattr(n, name, value)
            self.assertEqual(getattr(n, name), value, name)
            self.assertIs(type(getattr(n, name)), type(value), name)
        n.Scale = 0.5
        self.assertEqual((n.Scale, n.ScaleX, n.ScaleY), (0.5, 0.5, 0.5))

    def test_floats_are_single_precision_and_bad_numbers_are_ignored(self):
        n = SGNode()
        n.VertexZ = 0.1
        self.assertNotEqual(n.VertexZ, 0.1)
        self.assertAlmostEqual(n.VertexZ, 0.1, places=6)
        n.Tag = 4
        n.Tag = 'four'
        n.VertexZ = None
        self.assertEqual((n.Tag, n.VertexZ), (4, n.VertexZ))
        del n.Tag  # deleting does nothing
        self.assertEqual(n.Tag, 4)

    def test_is_true_flags_take_only_the_true_object(self):
        n = SGNode()
        for written, read in [(1, False), (True, True), ('yes', False), (True, True), (0, False)]:
            n.Visible = written
            self.assertIs(n.Visible, read, repr(written))
        n.ignoreAnchorPointForPosition = True
        self.assertIs(n.ignoreAnchorPointForPosition, True)
        n.ignoreAnchorPointForPosition = 1
        self.assertIs(n.ignoreAnchorPointForPosition, False)

    def test_values_go_in_only_as_their_type_and_come_out_as_copies(self):
        n = SGNode()
        n.Position = SGPoint(1, 2)
        n.Position = (5, 6)  # not an SGPoint: ignored, no error
        self.assertEqual((n.Position.x, n.Position.y), (1, 2))
        n.Position.x = 9  # a copy: the node keeps its position
        self.assertEqual(n.Position.x, 1)
        n.ContentSize = SGSize(30, 40)
        n.ContentSize = SGPoint(1, 1)
        n.AnchorPoint = SGPoint(0.5, 0.5)
        self.assertEqual((n.ContentSize.width, n.ContentSize.height), (30, 40))
        self.assertEqual((n.AnchorPointInPoints.x, n.AnchorPointInPoints.y), (15, 20))
        box = n.boundingBox
        self.assertEqual((box.origin.x, box.origin.y, box.size.width, box.size.height), (-14, -18, 30, 40))

    def test_read_only_and_empty_properties(self):
        n = SGNode()
        n.Tag = 3
        self.assertEqual(n.description, '<SGNode | Tag = 3>')
        self.assertEqual((n.ChildrenCount, n.numberOfRunningActions), (0, 0))
        self.assertIs(n.isRunning, False)
        for name in ('Grid', 'Camera', 'ShaderProgram', 'ActionManager'):
            self.assertIsNone(getattr(n, name), name)
        n.Grid = 5
        n.ShaderProgram = n
        n.ActionManager = n  # not an action manager: ignored
        with self.assertRaises(AttributeError):
            n.description = 'x'

    def test_user_object_is_never_none(self):
        n = SGNode()
        self.assertIsNone(n.UserData)
        empty = n.UserObject
        self.assertIs(type(empty), stage2d.SGObject)
        self.assertIsNone(empty.retainCount())  # holds nothing
        other = SGNode()
        n.UserObject = other
        n.UserObject = 5  # holds no engine object: ignored
        self.assertTrue(n.UserObject.isEqual(other))
        self.assertIsNot(n.UserObject, n.UserObject)  # a new object every time

    def test_scheduler_and_parent(self):
        n = SGNode()
        self.assertTrue(n.Scheduler.isEqual(stage2d_test.scheduler()))
        parent, child, stranger = SGNode(), SGNode(), SGNode()
        self.assertIsNone(child.Parent)
        # The pointer alone would dangle once the stranger is gone: only the
        # node's own container is accepted.
        child.Parent = stranger
        self.assertIsNone(child.Parent)
        parent.addChild(child)
        self.assertIs(child.Parent, parent)
        child.Parent = stranger
        child.Parent = None
        child.Parent = parent
        self.assertIs(child.Parent, parent)
        self.assertEqual(stranger.Children, ())

    def test_no_engine_object_reads_none_and_ignores_writes(self):
        n = SGNode()
        step()  # never added: its engine object is gone
        for name in ('ZOrder', 'Position', 'Visible', 'Children', 'UserObject', 'description', 'Parent'):
            self.assertIsNone(getattr(n, name), name)
        n.Visible = True
        n.Position = SGPoint(1, 1)
        self.assertIsNone(n.addChild(SGNode()))
        self.assertIsNone(n.getActionByTag(1))
        # a node's property on an object that holds another kind of engine object
        as_layer = SGNode().typeto(stage2d.SGLayerColor)
        self.assertIsNone(as_layer.TouchEnabled)
        self.assertIsNone(as_layer.Opacity)
        self.assertIsNone(as_layer.BlendFunc)
        as_layer.TouchEnabled = True


class ProtocolTest(unittest.TestCase):
    def test_opacity_keeps_the_low_eight_bits(self):
        n = SGNodeRGBA()
        n.Opacity = 300
        self.assertEqual(n.Opacity, 44)
        n.Opacity = -1
        self.assertEqual(n.Opacity, 255)
        n.DisplayedOpacity = 128  # as if the parent's opacity were 128
        self.assertEqual((n.Opacity, n.DisplayedOpacity), (255, 128))

    def test_truth_of_int_flags(self):
        n = SGNodeRGBA()
        for name in ('OpacityModifyRGB', 'CascadeOpacityEnabled', 'CascadeColorEnabled'):
            for written, read in [(1, True), (0, False), (True, True), (2, True), (False, False)]:
                setattr(n, name, written)
                self.assertIs(getattr(n, name), read, (name, written))
            setattr(n, name, 1)
            setattr(n, name, 'x')  # not an integer: ignored
            self.assertIs(getattr(n, name), True, name)

    def test_colours(self):
        n = SGNodeRGBA()
        n.Color = sgColor3B(10, 20, 30)
        n.Color = (1, 2, 3)  # ignored
        self.assertEqual((n.Color.r, n.Color.g, n.Color.b), (10, 20, 30))
        n.DisplayedColor = sgColor3B(255, 0, 255)  # as if the parent's colour were that
        self.assertEqual((n.DisplayedColor.r, n.DisplayedColor.g, n.DisplayedColor.b), (10, 0, 30))

    def test_blend_function(self):
        layer = stage2d.SGLayerColor()
        self.assertEqual((layer.BlendFunc.src, layer.BlendFunc.dst), (0x302, 0x303))
        layer.BlendFunc = stage2d.sgBlendFunc(1, 0)
        layer.BlendFunc = 5  # ignored
        self.assertEqual((layer.BlendFunc.src, layer.BlendFunc.dst), (1, 0))


class SceneGraphTest(unittest.TestCase):
    def test_add_child_takes_the_childs_own_order_and_tag_for_negatives(self):
        parent = SGNode()
        a, b = SGNode(), SGNode()
        a.ZOrder = 2
        b.Tag = 9
        parent.addChild(a, -5, 7)
        parent.addChild(b, zOrder=-3)
        self.assertEqual((a.ZOrder, a.Tag), (2, 7))
        self.assertEqual((b.ZOrder, b.Tag), (0, 9))
        self.assertIs(parent.getChildByTag(7), a)
        self.assertIsNone(parent.getChildByTag(8))
        self.assertEqual(parent.Children, (a, b))  # order of arrival until sorted
        self.assertIsNone(parent.addChild('x'))
        self.assertIsNone(parent.addChild())  # argument failure: None, nothing pending
        self.assertEqual(parent.ChildrenCount, 2)

    def test_a_node_cannot_be_added_below_itself(self):
        root, middle, leaf = SGNode(), SGNode(), SGNode()
        root.addChild(middle)
        middle.addChild(leaf)
        leaf.addChild(root)  # a loop: refused
        leaf.addChild(leaf)
        self.assertEqual((leaf.Children, root.Parent), ((), None))
        stage2d_test.stage().addChild(root)
        step()  # the tree still draws
        root.removeFromParent()

    def test_children_is_a_snapshot(self):
        parent = SGNode()
        before = parent.Children
        self.assertEqual(before, ())
        child = SGNode()
        parent.addChild(child)
        self.assertEqual(before, ())
        snapshot = parent.Children
        parent.removeChild(child)
        self.assertEqual(snapshot, (child,))
        self.assertEqual(parent.Children, ())

    def test_script_made_nodes_come_back_as_themselves_at_any_depth(self):
        parent = SGNode()
        parent.addChild(SGNode())  # no name kept: the wrapper keeps the Python object
        inner = parent.Children[0]
        grandchild = SGNode()
        inner.addChild(grandchild)
        self.assertIs(parent.Children[0].Children[0], grandchild)
        self.assertIs(grandchild.Parent, inner)

    def test_clean_up_happens_only_when_asked(self):
        parent = kept(SGNode())
        calls = []
        for removal, stopped in [(lambda c: parent.removeChild(c), False),
                                 (lambda c: parent.removeChild(c, True), True),
                                 (lambda c: parent.removeChildByTag(4), False),
                                 (lambda c: parent.removeChildByTag(4, cleanup=True), True),
                                 (lambda c: c.removeFromParentAndCleanup(1), False),
                                 (lambda c: c.removeFromParentAndCleanup(True), True),
                                 (lambda c: parent.removeAllChildrenWithCleanup(1), False),
                                 (lambda c: parent.removeAllChildrenWithCleanup(True), True),
                                 (lambda c: c.removeFromParent(), True),
                                 (lambda c: parent.removeAllChildren(), True)]:
            child = kept(SGNode())
            parent.addChild(child, 0, 4)
            child.runAction(stage2d.SGCallFunc(lambda: calls.append(1)))
            self.assertEqual(child.numberOfRunningActions, 1)
            removal(child)
            self.assertEqual(parent.ChildrenCount, 0)
            self.assertEqual(child.numberOfRunningActions, 0 if stopped else 1)
            child.release()
        parent.release()

    def test_clean_up_of_a_node_that_only_its_schedule_and_actions_hold(self):
        # The scheduler and the action manager hold the last references: the
        # node and its child go once the clean-up is over, not half way through it.
        stage2d_test.step(2)
        before = stage2d_test.engine_objects()
        node, child = SGNode(), SGNode()
        node.addChild(child)
        child.scheduleUpdate()
        node.scheduleUpdate()
        node.runAction(stage2d.SGDelayTime(10))
        stage2d_test.step(2)
        node.cleanup()
        self.assertIsNone(child.numberOfRunningActions)  # gone with its parent
        stage2d_test.step(2)
        self.assertEqual(stage2d_test.engine_objects(), before)

    def test_reorder_and_sort(self):
        parent = SGNode()
        a, b = SGNode(), SGNode()
        parent.addChild(a, 1)
        parent.addChild(b, 2)
        parent.reorderChild(a, 3)
        parent.reorderChild(5, 0)  # not a node: nothing
        parent.sortAllChildren()
        self.assertEqual(parent.Children, (b, a))
        self.assertEqual(a.ZOrder, 3)

    def test_actions_by_tag(self):
        n = SGNode()
        action = stage2d.SGCallFunc(lambda: None)
        self.assertIsNone(n.runAction(action))
        self.assertIsNone(n.runAction('not an action'))
        self.assertIsNone(n.getActionByTag(1))
        n.stopAction(action)
        self.assertEqual(n.numberOfRunningActions, 0)

    def test_stage_life(self):
        n = SGNode()
        stage2d_test.stage().addChild(n)
        self.assertIs(n.isRunning, True)
        n.removeFromParent()
        self.assertIs(n.isRunning, False)


class CoordinateTest(unittest.TestCase):
    def test_conversions(self):
        parent = SGNode()
        stage2d_test.stage().addChild(parent)
        parent.Position = SGPoint(10, 20)
        parent.ContentSize = SGSize(100, 50)
        parent.AnchorPoint = SGPoint(0.5, 0.5)
        p = parent.convertToNodeSpace(SGPoint(60, 45))
        self.assertEqual((p.x, p.y), (100, 50))
        w = parent.convertToWorldSpace(SGPoint(0, 0))
        self.assertEqual((w.x, w.y), (-40, -5))
        ar = parent.convertToNodeSpaceAR(SGPoint(10, 20))
        self.assertEqual((ar.x, ar.y), (0, 0))
        back = parent.convertToWorldSpaceAR(SGPoint(0, 0))
        self.assertEqual((back.x, back.y), (10, 20))
        height = stage2d.SGLayer().ContentSize.height  # the window's
        touch = stage2d.SGTouch()
        touch.setTouchInfo(1, 60, height - 45)  # view coordinates: the origin is top left
        t = parent.convertTouchToNodeSpace(touch)
        self.assertEqual((t.x, t.y), (100, 50))
        t = parent.convertTouchToNodeSpaceAR(touch)
        self.assertEqual((t.x, t.y), (50, 25))
        self.assertIsNone(parent.convertToNodeSpace((1, 2)))
        self.assertIsNone(parent.convertTouchToNodeSpace(SGPoint(1, 2)))
        parent.removeFromParent()


class NamedScheduleTest(unittest.TestCase):
    def test_one_schedule_per_name_and_all_selectors_leave_it(self):
        ticks = []

        class Ticker(SGNode):
            def tick(self, dt):
                ticks.append(dt)
        t = Ticker()
        stage2d_test.stage().addChild(t)
        t.schedule('tick', 1.0)
        t.schedule('tick', 1.0)   # replaces: one schedule, not two
        t.scheduleOnce('', 1.0)   # nothing
        t.unschedule('nothing')   # nothing
        step(125)
        self.assertEqual(len(ticks), 2)
        self.assertAlmostEqual(ticks[0], 1.0, places=2)
        t.unscheduleAllSelectors()
        step(60)
        self.assertEqual(len(ticks), 3)
        t.unschedule('tick')
        step(60)
        self.assertEqual(len(ticks), 3)
        t.scheduleOnce('tick', 0.5)
        t.scheduleOnce('tick', 0.25)  # replaces the first
        step(60)
        self.assertEqual(len(ticks), 4)
        t.removeFromParent()


if __name__ == '__main__':
    unittest.main()
