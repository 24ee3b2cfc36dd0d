"""The game's own layers and sprite for scripts: the rolling strip (its pace,
recycling against the tail, queues, parameters and reset), the following
layer's clamped camera, the touch scene's forwarding and claim rule and its
dragged follow node, and the colliding sprite's hits."""
import unittest

import stage2d
import stage2d_test
import support_layers
import support_sprites as fx
from stage2d import (SGCollideSprite, SGFollowLayer, SGLayer, SGLayerColor, SGNode, SGPoint, SGRoll, SGSize,
                     SGSprite, SceneTouch, sgColor4B, sgroll_rd_down, sgroll_rd_left, sgroll_rd_right,
                     sgroll_rd_up)
from stage2d.halvor import HVBNSprParent

WIDTH, HEIGHT = 960, 640  # the test surface
DOT = fx.solid_png('custom/dot.png', 8, 8, (255, 255, 255, 255))
TALL = fx.solid_png('custom/tall.png', 4, HEIGHT, (0, 0, 255, 255))


def step(n=1):
    stage2d_test.step(n)


def setUpModule():
    step()


def xy(p):
    return (p.x, p.y)


class StageTest(unittest.TestCase):
    def setUp(self):
        self.shown = []
        stage2d_test.clear_log()

    def tearDown(self):
        for node in self.shown:
            node.removeFromParentAndCleanup(True)
        step()

    def show(self, node):
        stage2d_test.stage().addChild(node)
        self.shown.append(node)
        return node


def box(x, y, w, h, kind=SGNode):
    node = kind()
    node.AnchorPoint = SGPoint(0, 0)
    node.ContentSize = SGSize(w, h)
    node.Position = SGPoint(x, y)
    return node


class RollTest(StageTest):
    def roll(self, direction, step_, speed, tiles):
        roll = self.show(SGRoll())
        roll.setRollParam(direction, step_, speed)
        roll.RollQueue = tiles
        return roll

    def test_rolls_down_at_its_pace_and_puts_the_lower_tile_on_top(self):
        lower, upper = SGSprite(fileName=TALL), SGSprite(fileName=TALL)
        lower.Position, upper.Position = SGPoint(100, HEIGHT / 2), SGPoint(100, HEIGHT * 3 / 2)
        roll = self.roll(sgroll_rd_down, 4, 60, [lower, upper])
        self.assertEqual(list(roll.Children), [lower, upper])
        roll.start()
        step()     # the move starts with the next frame
        start = roll.Position.y
        step(8)    # 4 points every 1/15 s
        self.assertAlmostEqual(roll.Position.y - start, -8, places=3)
        roll.setRollParam(sgroll_rd_down, 40, 2400)   # 40 points every frame from here on
        roll.start()
        for frame in range(40):
            step()
            if lower.Position.y != HEIGHT / 2:
                break
        # Its top edge reached the bottom of the window: on top of the other, overlapping by 1.
        self.assertEqual(lower.Position.y, HEIGHT * 3 / 2 + HEIGHT - 1)
        self.assertLessEqual(roll.Position.y, -HEIGHT)
        self.assertEqual(upper.Position.y, HEIGHT * 3 / 2)

    def test_a_queue_of_three_recycles_each_in_turn(self):
        tiles = [box(100 * i, 0, 100, 50) for i in range(3)]
        for t in tiles:
            t.AnchorPoint = SGPoint(0.5, 0.5)
            t.Position = SGPoint(t.Position.x + 50, 25)
        roll = self.roll(sgroll_rd_left, 50, 3000, tiles)
        roll.start()
        moved = []
        for frame in range(12):
            before = [t.Position.x for t in tiles]
            step()
            moved += [(i, t.Position.x) for i, t in enumerate(tiles) if t.Position.x != before[i]]
        self.assertEqual(moved[:3], [(0, 349), (1, 448), (2, 547)])
        roll.removeAllChildren()   # the queue keeps its tiles: rolling on is safe
        step(12)
        self.assertEqual(roll.Children, ())

    def test_a_queue_needs_two_nodes(self):
        first = [box(0, 0, 10, 10), box(10, 0, 10, 10)]
        roll = self.roll(sgroll_rd_up, 1, 1, first)
        for queue in ([box(0, 0, 5, 5)], [], [5, 'x'], None, 7):
            roll.RollQueue = queue
            self.assertEqual(list(roll.Children), first, queue)
        roll.RollQueue = [first[0], 'not a node', box(0, 0, 5, 5)]   # the non-node is left out
        self.assertEqual(len(roll.Children), 2)

    def test_parameters_have_a_floor_of_one_and_reset_goes_back(self):
        roll = self.roll(sgroll_rd_left, 0.5, 0, [box(0, 0, 10, 10), box(10, 0, 10, 10)])
        roll.Position = SGPoint(30, 40)
        roll.start()
        step(61)   # 1 point a second, from the frame after the start
        self.assertAlmostEqual(roll.Position.x, 29, places=3)
        roll.reset()
        self.assertEqual(xy(roll.Position), (30, 40))
        step(30)
        self.assertEqual(xy(roll.Position), (30, 40))   # stopped

    def test_start_before_any_parameters_still_moves(self):
        roll = self.show(SGRoll())
        roll.RollQueue = [box(0, 0, 10, 10), box(10, 0, 10, 10)]
        roll.start()   # step and speed raised to 1: 1 point a second upwards
        step(61)
        self.assertAlmostEqual(roll.Position.y, 1, places=3)
        roll.stop()


class FollowLayerTest(StageTest):
    def test_a_window_sized_area_keeps_the_layer_at_its_origin_a_smaller_one_at_its_minimum(self):
        layer = self.show(SGFollowLayer())
        target = box(0, 0, 1, 1)
        layer.addChild(target)
        layer.setCenter(SGPoint(WIDTH / 2, HEIGHT / 2))
        layer.setSize(SGSize(WIDTH, HEIGHT))
        layer.setFollowTarget(target)
        for p in ((900, 600), (-500, 20), (480, 320)):
            target.Position = SGPoint(*p)
            step()
            self.assertEqual(xy(layer.Position), (0, 0), p)
        # An area smaller than the window: the bounds cross and the minimum wins.
        layer.setSize(SGSize(WIDTH / 2, HEIGHT / 2))
        layer.setFollowTarget(target)
        for p in ((900, 600), (-500, 20)):
            target.Position = SGPoint(*p)
            step()
            self.assertEqual(xy(layer.Position), (WIDTH / 4, HEIGHT / 4), p)

    def test_the_target_stays_at_the_centre_within_the_area(self):
        layer = self.show(SGFollowLayer())
        layer.Position = SGPoint(10, 20)
        target = box(0, 0, 1, 1)
        layer.addChild(target)
        layer.setCenter(SGPoint(480, 320))
        layer.setSize(SGSize(WIDTH * 2, HEIGHT * 2))   # room for half a window each way
        layer.setFollowTarget(target)
        for p, want in (((600, 400), (10 - 120, 20 - 80)), ((5000, -5000), (10 - 480, 20 + 320)),
                        ((-5000, 5000), (10 + 480, 20 - 320))):
            target.Position = SGPoint(*p)
            step()
            self.assertEqual(xy(layer.Position), want, p)
        for wrong in (SGSize(1, 1), None, 3):   # not a point, not a size, not a node: ignored
            layer.setCenter(wrong)
            layer.setFollowTarget(wrong)
        target.Position = SGPoint(600, 400)
        step()
        self.assertEqual(xy(layer.Position), (10 - 120, 20 - 80))


class Delegate(support_layers.TouchRecorder):
    def __init__(self, claims):
        support_layers.TouchRecorder.__init__(self)
        self.claims = claims

    def sgTouchBegan(self, touch):
        self.calls.append(('began', touch.ID))
        return self.claims


class SceneTouchTest(StageTest):
    def test_the_first_child_that_claims_gets_the_touch_and_a_cancel_ends_it(self):
        scene = self.show(SceneTouch())
        below = self.show(Delegate(True))   # a layer of lower priority never sees a touch
        below.TouchEnabled = True
        below.TouchMode = 1
        refuses, claims, later = Delegate(False), Delegate(True), Delegate(True)
        for child in (refuses, claims, later):
            scene.addChild(child)
        step()
        stage2d_test.touch(0, 1, 100, 100)
        stage2d_test.touch(1, 1, 110, 100)
        stage2d_test.touch(2, 1, 110, 100)
        stage2d_test.touch(0, 2, 100, 100)
        stage2d_test.touch(3, 2, 100, 100)
        step()
        self.assertEqual(refuses.calls, [('began', 1), ('began', 2)])
        self.assertEqual(claims.calls, [('began', 1), ('moved', 1), ('ended', 1), ('began', 2), ('ended', 2)])
        self.assertEqual(later.calls, [])
        self.assertEqual(below.calls, [])

    def test_the_follow_node_is_dragged_inside_the_visible_area(self):
        scene = self.show(SceneTouch())
        node = self.show(box(850, 300, 100, 100))
        node.AnchorPoint = SGPoint(0.5, 0.5)
        scene.FollowNode = node
        step()
        stage2d_test.touch(0, 1, 500, 300)
        stage2d_test.touch(1, 1, 530, 280)   # right 30, up 20
        self.assertEqual(xy(node.Position), (880, 320))
        stage2d_test.touch(1, 1, 900, 280)   # far to the right: stops half its width from the edge
        self.assertEqual(xy(node.Position), (910, 320))
        stage2d_test.touch(1, 1, 900, 900)   # far down
        self.assertEqual(node.Position.y, 50)
        stage2d_test.touch(2, 1, 900, 900)
        scene.FollowNode = 'not a node'      # clears it
        stage2d_test.touch(0, 1, 500, 300)
        stage2d_test.touch(1, 1, 100, 300)
        stage2d_test.touch(2, 1, 100, 300)
        self.assertEqual(xy(node.Position), (910, 50))


class Hits(SGCollideSprite):
    def onCollided(self, node):
        self.hits.append(node)


class CollideSpriteTest(StageTest):
    def sprite(self, x=100, y=100):
        sprite = self.show(Hits(fileName=DOT))   # 8 x 8 about its centre
        sprite.hits = []
        sprite.Position = SGPoint(x, y)
        return sprite

    def test_touching_and_overlapping_boxes_hit_separate_ones_do_not(self):
        # A script's node lives only in the scene graph: each box is made where it is added.
        for name, rect, hit in (('touching', (104, 90, 10, 6), True), ('overlapping', (98, 98, 4, 4), True),
                                ('separate', (104.5, 90, 10, 30), False)):
            container = self.show(SGNode())
            target = box(*rect)
            container.addChild(target)
            sprite = self.sprite()
            sprite.setContainer(container, False)
            step()
            self.assertEqual(sprite.hits, [target] if hit else [], name)

    def test_point_mode_tests_the_position_only(self):
        container = self.show(SGNode())
        wide = box(0, 0, 500, 500)   # its box covers the sprite, its position does not
        container.addChild(wide)
        sprite = self.sprite()
        sprite.setContainer(container, 0)   # anything but False is point mode
        step()
        self.assertEqual(sprite.hits, [])
        sprite.setContainer(container, False)
        step()
        self.assertEqual(sprite.hits, [wide])

    def test_the_first_hit_depth_first_once_a_frame_and_plain_engine_nodes_are_not_reported(self):
        container = self.show(SGNode())
        outer = box(0, 0, 1, 1)
        inner = box(99, 99, 1, 1)
        later = box(99, 99, 1, 1)
        outer.addChild(inner)
        container.addChild(outer)
        container.addChild(later)
        sprite = self.sprite()
        sprite.setContainer(container, True)
        step(2)
        self.assertEqual(sprite.hits, [inner, inner])
        parent = HVBNSprParent()
        plain = parent.getHVSpriteBN()   # made by the engine, not by a script
        plain.Position = SGPoint(100, 100)
        container.removeAllChildren()
        container.addChild(plain)
        sprite.hits = []
        step()
        self.assertEqual(sprite.hits, [])
        container.removeAllChildren()

    def test_an_error_in_the_callback_is_printed_and_the_check_goes_on(self):
        class Broken(SGCollideSprite):
            def onCollided(self, node):
                self.count = getattr(self, 'count', 0) + 1
                raise RuntimeError('collision broke')
        container = self.show(SGNode())
        container.addChild(box(98, 98, 4, 4))
        sprite = self.show(Broken(fileName=DOT))
        sprite.Position = SGPoint(100, 100)
        sprite.setContainer(container, False)
        step(2)
        self.assertEqual(sprite.count, 2)
        self.assertTrue(any('collision broke' in t for (_, t) in stage2d_test.log_lines()))
        self.assertIsNone(SGCollideSprite(fileName=DOT).onCollided(None))
        sprite.setContainer(5, True)   # not a node: nothing changes
        step()
        self.assertEqual(sprite.count, 3)


if __name__ == '__main__':
    unittest.main()
