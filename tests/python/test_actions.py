"""Actions for scripts: every constructor with its formats, defaults and argument
rules, what the actions do to a node frame by frame (checked against values
computed here), the composites, the properties and methods that reach into the
engine action, and the objects that running actions keep alive."""
import gc
import math
import sys
import unittest
import weakref

import stage2d
import stage2d_test
import support_sprites as fx
from stage2d import (SGAnimation, SGCallFunc, SGLayerColor, SGNode, SGObject, SGPoint, SGRect, SGSprite, SGSpriteFrame,
                     sgColor4B, sharedTextureCache)

STRIP = fx.solid_png('actions/strip.png', 12, 4, (255, 255, 255, 255))  # three frames of 4 x 4 side by side

FPS = 60


def step(n=1):
    stage2d_test.step(n)


def setUpModule():
    step()  # the first frame puts the running scene on the stage


def frames(seconds):
    return int(round(seconds * FPS))


def on_stage(node=None, position=(0, 0)):
    node = node if node is not None else SGNode()
    node.Position = SGPoint(*position)
    stage2d_test.stage().addChild(node)
    return node


def run(node, action):
    """Runs the action and takes its first frame, which counts as time 0."""
    node.runAction(action)
    step()


def xy(node):
    return (node.Position.x, node.Position.y)


def rgb(node):
    c = node.Color
    return (c.r, c.g, c.b)


def box(colour=(100, 100, 100), opacity=255):
    return SGLayerColor(sgColor4B(colour[0], colour[1], colour[2], opacity), 10, 10)


def p(x, y):
    return SGPoint(x, y)


def move():
    return stage2d.SGMoveBy(1.0, p(1, 1))


# Every type that makes an engine action, with arguments in its format.
VALID = [
    ('SGAction', lambda: ()),
    ('SGActionInterval', lambda: (1.0,)),
    ('SGSpeed', lambda: (move(), 2.0)),
    ('SGFollow', lambda: (SGNode(), SGRect(0, 0, 100, 100))),
    ('SGSequence', lambda: ([move(), move()],)),
    ('SGSpawn', lambda: ([move(), move()],)),
    ('SGRepeat', lambda: (move(), 2)),
    ('SGRepeatForever', lambda: (move(),)),
    ('SGRotateTo', lambda: (1.0, 90)),
    ('SGRotateBy', lambda: (1.0, 90)),
    ('SGMoveBy', lambda: (1.0, p(1, 2))),
    ('SGMoveTo', lambda: (1.0, p(1, 2))),
    ('SGSkewTo', lambda: (1.0, 10, 20)),
    ('SGSkewBy', lambda: (1.0, 10, 20)),
    ('SGJumpBy', lambda: (1.0, p(10, 0), 5, 2)),
    ('SGJumpTo', lambda: (1.0, p(10, 0), 5, 2)),
    ('SGBezierBy', lambda: (1.0, [p(10, 0), p(0, 10), p(10, 10)])),
    ('SGBezierTo', lambda: (1.0, (p(10, 0), p(0, 10), p(10, 10)))),
    ('SGScaleTo', lambda: (1.0, 2)),
    ('SGScaleBy', lambda: (1.0, 2)),
    ('SGBlink', lambda: (1.0, 3)),
    ('SGFadeIn', lambda: (1.0,)),
    ('SGFadeOut', lambda: (1.0,)),
    ('SGFadeTo', lambda: (1.0, 128)),
    ('SGTintTo', lambda: (1.0, 1, 2, 3)),
    ('SGTintBy', lambda: (1.0, 1, 2, 3)),
    ('SGDelayTime', lambda: (1.0,)),
    ('SGReverseTime', lambda: (move(),)),
    ('SGTargetedAction', lambda: (SGNode(), move())),
    ('SGAnimate', lambda: (strip_animation(),)),
    ('SGShow', lambda: ()),
    ('SGHide', lambda: ()),
    ('SGToggleVisibility', lambda: ()),
    ('SGRemoveSelf', lambda: ()),
    ('SGFlipX', lambda: (True,)),
    ('SGFlipY', lambda: (False,)),
    ('SGPlace', lambda: (p(1, 2),)),
    ('SGActionEase', lambda: (move(),)),
    ('SGEaseRateAction', lambda: (move(), 2.0)),
    ('SGEaseIn', lambda: (move(), 2.0)),
    ('SGEaseOut', lambda: (move(), 2.0)),
    ('SGEaseInOut', lambda: (move(), 2.0)),
    ('SGEaseExponentialIn', lambda: (move(),)),
    ('SGEaseExponentialOut', lambda: (move(),)),
    ('SGEaseExponentialInOut', lambda: (move(),)),
    ('SGEaseSineIn', lambda: (move(),)),
    ('SGEaseSineOut', lambda: (move(),)),
    ('SGEaseSineInOut', lambda: (move(),)),
    ('SGEaseElastic', lambda: (move(),)),
    ('SGEaseElasticIn', lambda: (move(), 0.5)),
    ('SGEaseElasticOut', lambda: (move(),)),
    ('SGEaseElasticInOut', lambda: (move(),)),
    ('SGEaseBounce', lambda: (move(),)),
    ('SGEaseBounceIn', lambda: (move(),)),
    ('SGEaseBounceOut', lambda: (move(),)),
    ('SGEaseBounceInOut', lambda: (move(),)),
    ('SGEaseBackIn', lambda: (move(),)),
    ('SGEaseBackOut', lambda: (move(),)),
    ('SGEaseBackInOut', lambda: (move(),)),
]


def strip_animation(delay=0.1):
    texture = sharedTextureCache.addImage(STRIP)
    frames = [SGSpriteFrame(texture=texture, rect=SGRect(4 * i, 0, 4, 4)) for i in range(3)]
    animation = SGAnimation()
    animation.initWithSpriteFrames(frames, delay)
    return animation


def made(action):
    """True when the object holds an engine action (Done reads None otherwise)."""
    return action.Done is not None


class ConstructionTest(unittest.TestCase):
    def test_every_type_makes_its_engine_action(self):
        for name, args in VALID:
            action = getattr(stage2d, name)(*args())
            self.assertTrue(made(action), name)
            self.assertEqual(action.__doc__, 'Python %s Action-Object' % name)

    def test_keywords_name_the_arguments(self):
        for action in [stage2d.SGMoveTo(duration=1.0, deltaPosition=p(1, 2)),
                       stage2d.SGRotateBy(fDuration=1.0, fDeltaAngleX=10),
                       stage2d.SGJumpBy(duration=1, position=p(1, 1), height=2, jumps=3),
                       stage2d.SGTintTo(duration=1, r=1, g=2, b=3),
                       stage2d.SGEaseElastic(action=move(), period=0.5),
                       stage2d.SGSpeed(action=move(), speed=2),
                       stage2d.SGRemoveSelf(isNeedCleanUp=False),
                       stage2d.SGActionInterval(d=2.0)]:
            self.assertTrue(made(action), type(action).__name__)

    def test_arguments_that_do_not_fit_make_nothing_without_an_error(self):
        not_interval = stage2d.SGSpeed(move(), 1.0)  # an action, but not an interval action
        for name, args in [
                ('SGEaseIn', (move(),)),                   # the rate is required
                ('SGMoveTo', (1.0,)),
                ('SGMoveTo', (1.0, (1, 2))),               # not an SGPoint
                ('SGMoveTo', ('soon', p(1, 2))),
                ('SGBezierTo', (1.0, [p(1, 1), p(2, 2)])),  # two points
                ('SGBezierBy', (1.0, [p(1, 1), p(2, 2), 3])),
                ('SGBezierBy', (1.0, 5)),
                ('SGAnimate', (5,)),
                ('SGAnimate', (SGNode(),)),
                ('SGPlace', (5,)),
                ('SGSpeed', ()),                           # no inner action
                ('SGFollow', ()),
                ('SGSequence', ([],)),
                ('SGSequence', ([1, 'two'],)),             # no action among the items
                ('SGRepeat', (SGNode(), 2)),
                ('SGEaseSineIn', (not_interval,)),
                ('SGEaseBounceIn', (SGObject(),)),
                ('SGTargetedAction', (move(), move())),
                ('SGShake', (1.0,)),
                ('SGProgressFromTo', (1.0, 2.0))]:
            ctor = getattr(stage2d, name, None) or getattr(stage2d.extension, name)
            action = ctor(*args)
            self.assertFalse(made(action), (name, args))

    def test_a_list_holding_an_empty_object_raises_the_conversion_error(self):
        with self.assertRaises(ValueError) as raised:
            stage2d.SGSequence([move(), SGObject()])
        self.assertEqual(str(raised.exception), 'Value is NULL for type SGObject')

    def test_an_object_without_engine_action_is_inert(self):
        failed = stage2d.SGMoveTo(1.0)
        node = on_stage(position=(5, 5))
        run(node, failed)
        step(10)
        self.assertEqual(xy(node), (5, 5))
        for value in (failed.Done, failed.reverse(), failed.Duration, failed.Tag, failed.Target, failed.step(0.1),
                      failed.isDone(), failed.initWithDuration(1.0)):
            self.assertIsNone(value)
        failed.Tag = 4  # ignored
        self.assertIsNone(stage2d.SGActionInstant().Done)
        self.assertIsNone(stage2d.SGFiniteTimeAction().Done)
        node.removeFromParent()

    def test_driving_an_action_by_hand_without_a_target_is_harmless(self):
        for name, args in VALID:
            action = getattr(stage2d, name)(*args())
            action.step(0.1)
            action.update(0.5)
            action.step(0.1)
            action.stop()
            if hasattr(action, 'reverse'):
                action.reverse()


class TimelineTest(unittest.TestCase):
    """Positions, angles, scales, opacities and colours at chosen frames."""

    def test_move_to_is_half_way_at_half_time(self):
        node = on_stage(position=(10, 20))
        action = stage2d.SGMoveTo(1.0, p(110, 220))
        action.retain()  # read after the engine is done with it
        run(node, action)
        step(frames(0.5))
        x, y = xy(node)
        self.assertAlmostEqual(x, 60, places=2)
        self.assertAlmostEqual(y, 120, places=2)
        self.assertIs(action.Done, False)
        self.assertAlmostEqual(action.Elapsed, 0.5, places=4)
        step(frames(0.5))
        self.assertEqual(xy(node), (110, 220))
        self.assertIs(action.Done, True)
        action.release()
        self.assertIsNone(action.Done)  # the engine action is gone: the object holds nothing
        node.removeFromParent()

    def test_eases_put_the_node_where_their_curve_says(self):
        def bounce(t):
            for limit, shift, base in ((1 / 2.75, 0, 0), (2 / 2.75, 1.5 / 2.75, 0.75),
                                       (2.5 / 2.75, 2.25 / 2.75, 0.9375), (2, 2.625 / 2.75, 0.984375)):
                if t < limit:
                    return 7.5625 * (t - shift) ** 2 + base
        o = 1.70158
        cases = [
            ('SGEaseIn', (2.0,), lambda t: t ** 2),
            ('SGEaseOut', (3.0,), lambda t: t ** (1 / 3.0)),
            ('SGEaseInOut', (2.0,), lambda t: 0.5 * (2 * t) ** 2 if t < 0.5 else 1 - 0.5 * (2 - 2 * t) ** 2),
            ('SGEaseSineIn', (), lambda t: 1 - math.cos(t * math.pi / 2)),
            ('SGEaseSineOut', (), lambda t: math.sin(t * math.pi / 2)),
            ('SGEaseSineInOut', (), lambda t: -0.5 * (math.cos(math.pi * t) - 1)),
            ('SGEaseBackIn', (), lambda t: t * t * ((o + 1) * t - o)),
            ('SGEaseBackOut', (), lambda t: (t - 1) ** 2 * ((o + 1) * (t - 1) + o) + 1),
            ('SGEaseBounceOut', (), bounce),
            ('SGEaseBounceIn', (), lambda t: 1 - bounce(1 - t)),
            ('SGEaseElasticOut', (), lambda t: 2 ** (-10 * t) * math.sin((t - 0.075) * 2 * math.pi / 0.3) + 1),
            ('SGEaseElasticIn', (0.5,),
             lambda t: -2 ** (10 * (t - 1)) * math.sin((t - 1 - 0.125) * 2 * math.pi / 0.5)),
        ]
        for name, extra, curve in cases:
            node = on_stage()
            run(node, getattr(stage2d, name)(stage2d.SGMoveBy(1.0, p(200, 0)), *extra))
            for seconds in (0.25, 0.5, 0.75):
                step(frames(0.25))
                self.assertAlmostEqual(node.Position.x, 200 * curve(seconds), delta=0.05,
                                       msg='%s at %s' % (name, seconds))
            step(frames(0.25))
            self.assertAlmostEqual(node.Position.x, 200, places=3)
            node.removeFromParent()

    def test_rotation_and_scale_forms(self):
        for name, args, probe, middle, end in [
                ('SGRotateBy', (1.0, 90), ('RotationX', 'RotationY'), (45, 45), (90, 90)),
                ('SGRotateBy', (1.0, -90), ('RotationX', 'RotationY'), (0, 0), (0, 0)),  # the two-angle form
                ('SGRotateBy', (1.0,), ('RotationX', 'RotationY'), (0, 0), (0, 0)),
                ('SGRotateTo', (1.0, 90), ('RotationX', 'RotationY'), (45, 45), (90, 90)),
                ('SGScaleTo', (1.0, 3), ('ScaleX', 'ScaleY'), (2, 2), (3, 3)),
                ('SGScaleBy', (1.0, 3), ('ScaleX', 'ScaleY'), (2, 2), (3, 3))]:
            self.check_two(name, args, {}, probe, middle, end)
        self.check_two('SGRotateBy', (1.0,), {'fDeltaAngleX': -90, 'fDeltaAngleY': -60}, ('RotationX', 'RotationY'),
                       (-45, -30), (-90, -60))
        self.check_two('SGScaleTo', (1.0,), {'sx': 3, 'sy': 5}, ('ScaleX', 'ScaleY'), (2, 3), (3, 5))
        self.check_two('SGSkewBy', (1.0, 20, 40), {}, ('SkewX', 'SkewY'), (10, 20), (20, 40))

    def check_two(self, name, args, kwargs, probe, middle, end):
        node = on_stage()
        run(node, getattr(stage2d, name)(*args, **kwargs))
        for seconds, want in ((0.5, middle), (1.0, end)):
            step(frames(0.5))
            got = tuple(getattr(node, attr) for attr in probe)
            for g, w in zip(got, want):
                self.assertAlmostEqual(g, w, places=2, msg='%s%r at %s: %r' % (name, args, seconds, got))
        node.removeFromParent()

    def test_opacity_and_colour(self):
        layer = on_stage(box((100, 100, 100), 255))
        run(layer, stage2d.SGSpawn([stage2d.SGFadeTo(1.0, 300),  # low 8 bits: 44
                                    stage2d.SGTintBy(1.0, -20, 0, 300)]))
        step(frames(0.5))
        self.assertAlmostEqual(layer.Opacity, 255 + (44 - 255) * 0.5, delta=1)
        self.assertEqual(rgb(layer), (90, 100, 250))
        step(frames(0.5))
        self.assertEqual(layer.Opacity, 44)
        self.assertEqual(rgb(layer), (80, 100, 255))  # a channel stays within 0..255
        run(layer, stage2d.SGTintTo(0.5, 256 + 10, 20, 30))
        step(frames(0.5))
        self.assertEqual(rgb(layer), (10, 20, 30))
        layer.removeFromParent()

    def test_fade_in_and_out_and_blink(self):
        layer = on_stage(box())
        run(layer, stage2d.SGSequence([stage2d.SGFadeOut(0.5), stage2d.SGFadeIn(0.5)]))
        step(frames(0.25))
        self.assertAlmostEqual(layer.Opacity, 127.5, delta=1)
        step(frames(0.25))
        self.assertEqual(layer.Opacity, 0)
        step(frames(0.5))
        self.assertEqual(layer.Opacity, 255)
        seen = []
        run(layer, stage2d.SGBlink(1.0, 4))
        for _ in range(frames(1.0)):
            step()
            seen.append(layer.Visible)
        changes = sum(1 for a, b in zip(seen, seen[1:]) if a != b)
        self.assertEqual(changes, 2 * 4 - 1)  # four hides and shows; visible again at the end
        self.assertIs(layer.Visible, True)
        layer.removeFromParent()

    def test_jump_and_curve_end_where_they_say(self):
        node = on_stage(position=(10, 10))
        run(node, stage2d.SGJumpTo(1.0, p(110, 10), 50, 2))
        step(frames(0.25))  # the top of the first hop
        self.assertAlmostEqual(node.Position.y, 10 + 50, places=1)
        self.assertAlmostEqual(node.Position.x, 35, places=1)
        step(frames(0.75))
        self.assertEqual(xy(node), (110, 10))
        run(node, stage2d.SGBezierTo(1.0, [p(0, 0), p(0, 100), p(100, 100)]))
        step(frames(0.5))
        # B(1/2) of (110, 10), (0, 100), (100, 100), (0, 0)
        bx = 0.125 * 110 + 0.375 * 0 + 0.375 * 100 + 0.125 * 0
        by = 0.125 * 10 + 0.375 * 100 + 0.375 * 100 + 0.125 * 0
        self.assertAlmostEqual(node.Position.x, bx, places=1)
        self.assertAlmostEqual(node.Position.y, by, places=1)
        step(frames(0.5))
        self.assertEqual(xy(node), (0, 0))
        node.removeFromParent()

    def test_reverse_of_each_by_action_returns_to_the_start(self):
        # made one by one: an action not run in the frame that made it is gone by the next
        for name, args, kwargs in [('SGMoveBy', (0.5, p(30, -40)), {}), ('SGRotateBy', (0.5, 70), {}),
                                   ('SGScaleBy', (0.5, 4), {}), ('SGSkewBy', (0.5, 10, 20), {}),
                                   ('SGJumpBy', (0.5, p(30, 0), 20, 3), {}),
                                   ('SGBezierBy', (0.5, [p(50, 0), p(10, 40), p(40, 40)]), {}),
                                   ('SGTintBy', (0.5, -40, 30, 60), {}),
                                   ('SGRotateBy', (0.5,), {'fDeltaAngleX': -30})]:
            forward = getattr(stage2d, name)(*args, **kwargs)
            layer = on_stage(box((100, 100, 100)), position=(50, 60))
            start = (xy(layer), layer.Rotation, layer.Scale, layer.SkewX, layer.SkewY, rgb(layer))
            back = forward.reverse()
            self.assertIsInstance(back, stage2d.SGActionInterval, name)
            self.assertTrue(made(back), name)
            run(layer, stage2d.SGSequence([forward, back]))
            step(frames(0.5))
            self.assertNotEqual((xy(layer), layer.Rotation, layer.Scale, layer.SkewX, layer.SkewY, rgb(layer)),
                                start, name)
            step(frames(0.5))
            end = (xy(layer), layer.Rotation, layer.Scale, layer.SkewX, layer.SkewY, rgb(layer))
            self.assertEqual(end[5], start[5], name)
            for got, want in zip((end[0][0], end[0][1]) + end[1:5], (start[0][0], start[0][1]) + start[1:5]):
                self.assertAlmostEqual(got, want, places=3, msg=name)
            layer.removeFromParent()

    def test_to_actions_have_no_reverse(self):
        for action in (stage2d.SGMoveTo(1.0, p(1, 1)), stage2d.SGJumpTo(1.0, p(1, 1), 1, 1)):
            self.assertIsNone(action.reverse())


class CompositeTest(unittest.TestCase):
    def test_call_function_fires_on_the_frame_the_move_ends(self):
        node = on_stage()
        seen = []
        run(node, stage2d.SGSequence([stage2d.SGMoveTo(0.5, p(100, 0)),
                                      SGCallFunc(lambda: seen.append(xy(node)))]))
        for frame in range(1, frames(0.5) + 2):
            step()
            if node.Position.x < 100:
                self.assertEqual(seen, [], 'frame %d' % frame)
            else:
                self.assertEqual(seen, [(100, 0)], 'frame %d' % frame)
                break
        step(5)
        self.assertEqual(seen, [(100, 0)])
        node.removeFromParent()

    def test_repeat_runs_its_count_and_repeat_forever_keeps_going(self):
        node = on_stage()
        ticks = []
        once = stage2d.SGSequence([stage2d.SGMoveBy(0.25, p(10, 0)), SGCallFunc(lambda: ticks.append(1))])
        repeat = stage2d.SGRepeat(once, 3)
        self.assertAlmostEqual(repeat.Duration, 0.75)
        repeat.retain()
        run(node, repeat)
        step(frames(1.5))
        self.assertEqual((len(ticks), node.Position.x), (3, 30))
        self.assertIs(repeat.Done, True)
        repeat.release()
        forever = stage2d.SGRepeatForever(stage2d.SGSequence([stage2d.SGDelayTime(0.25),
                                                               SGCallFunc(lambda: ticks.append(2))]))
        run(node, forever)
        step(frames(2.0))
        self.assertEqual(ticks.count(2), 8)
        self.assertIs(forever.Done, False)
        node.stopAllActions()
        node.removeFromParent()

    def test_sequences_and_spawns_of_any_length(self):
        node = on_stage()
        order = []
        calls = [SGCallFunc(lambda i=i: order.append(i)) for i in range(5)]
        run(node, stage2d.SGSequence([calls[0], stage2d.SGMoveBy(0.1, p(1, 0)), calls[1], calls[2],
                                      stage2d.SGDelayTime(0.1), calls[3], stage2d.SGMoveBy(0.1, p(0, 1)),
                                      calls[4]]))
        step(frames(0.5))
        self.assertEqual((order, xy(node)), ([0, 1, 2, 3, 4], (1, 1)))
        single = stage2d.SGSequence([stage2d.SGMoveBy(0.2, p(5, 0))])
        self.assertAlmostEqual(single.Duration, 0.2)
        spawn = stage2d.SGSpawn([stage2d.SGMoveBy(0.5, p(10, 0)), stage2d.SGRotateBy(1.0, 90),
                                 stage2d.SGScaleTo(0.25, 2)])
        self.assertAlmostEqual(spawn.Duration, 1.0)
        run(node, stage2d.SGSequence([single, spawn]))
        step(frames(0.2) + frames(0.5))
        self.assertAlmostEqual(node.Position.x, 16, places=3)
        self.assertAlmostEqual(node.Rotation, 45, places=2)
        self.assertAlmostEqual(node.Scale, 2, places=4)
        node.removeFromParent()

    def test_speed_reverse_time_and_targeted_action(self):
        node = on_stage()
        other = on_stage(position=(0, 0))
        inner = stage2d.SGMoveTo(1.0, p(100, 0))
        fast = stage2d.SGSpeed(inner, 2.0)
        fast.retain()
        run(node, fast)
        step(frames(0.25))
        self.assertAlmostEqual(node.Position.x, 50, places=2)
        fast.Speed = 4.0
        self.assertEqual(fast.Speed, 4.0)
        self.assertTrue(fast.InnerAction.isEqual(inner))
        step(frames(0.125))
        self.assertAlmostEqual(node.Position.x, 100, places=2)
        self.assertIs(fast.Done, True)
        fast.release()
        run(node, stage2d.SGReverseTime(stage2d.SGMoveBy(1.0, p(-100, 0))))  # from the end back to the start
        self.assertAlmostEqual(node.Position.x, 0, places=2)
        step(frames(0.5))
        self.assertAlmostEqual(node.Position.x, 50, places=2)
        step(frames(0.5))
        self.assertAlmostEqual(node.Position.x, 100, places=2)
        targeted = stage2d.SGTargetedAction(other, stage2d.SGMoveBy(0.5, p(0, 40)))
        self.assertTrue(targeted.ForcedTarget.isEqual(other))
        run(node, targeted)
        step(frames(0.5))
        self.assertEqual((xy(other), node.Position.y), ((0, 40), 0))
        node.removeFromParent()
        other.removeFromParent()

    def test_follow_keeps_the_node_centred(self):
        size = stage2d.SGLayer().ContentSize
        world = on_stage(SGNode())
        hero = SGNode()
        hero.Position = p(300, 200)
        world.addChild(hero)
        follow = stage2d.SGFollow(hero)
        self.assertIs(follow.BoundarySet, False)
        run(world, follow)
        self.assertEqual(xy(world), (size.width / 2 - 300, size.height / 2 - 200))
        bounded = stage2d.SGFollow(hero, SGRect(0, 0, 2000, 2000))
        self.assertIs(bounded.BoundarySet, True)
        world.stopAllActions()
        world.removeFromParent()

    def test_instant_actions(self):
        parent = on_stage()
        child = box()
        child.retain()  # looked at after it has left the scene
        parent.addChild(child)
        run(child, stage2d.SGSequence([stage2d.SGHide(), stage2d.SGPlace(p(7, 8))]))
        self.assertEqual((child.Visible, xy(child)), (False, (7, 8)))
        run(child, stage2d.SGShow(1, 2, 3))  # extra arguments are ignored
        self.assertIs(child.Visible, True)
        run(child, stage2d.SGToggleVisibility())
        self.assertIs(child.Visible, False)
        run(child, stage2d.SGRemoveSelf())
        self.assertEqual(parent.ChildrenCount, 0)
        child.release()
        parent.removeFromParent()


class AnimateTest(unittest.TestCase):
    def shown(self, sprite):
        r = sprite.TextureRect
        return (r.origin.x, r.size.width)

    def play(self, action, sprite, checkpoints):
        """The frame the sprite shows at each checkpoint (seconds after the start)."""
        run(sprite, action)
        seen, at = [], 0
        for seconds in checkpoints:
            step(frames(seconds) - at)
            at = frames(seconds)
            seen.append(self.shown(sprite))
        return seen

    def test_frames_show_in_turn_and_the_original_comes_back(self):
        animation = strip_animation(0.1)
        animation.RestoreOriginalFrame = True
        sprite = on_stage(SGSprite(STRIP))  # the whole strip, 12 wide
        animate = stage2d.SGAnimate(animation)
        self.assertAlmostEqual(animate.Duration, 0.3)
        self.assertIs(type(animate.Animation), SGAnimation)
        self.assertTrue(animate.Animation.isEqual(animation))
        seen = self.play(animate, sprite, (0.05, 0.15, 0.25, 0.4))
        self.assertEqual(seen, [(0, 4), (4, 4), (8, 4), (0, 12)])
        kept = strip_animation(0.1)  # without restoring, the last frame stays
        back = stage2d.SGAnimate(kept).reverse()
        self.assertEqual(self.play(back, sprite, (0.05, 0.15, 0.25, 0.4)), [(8, 4), (4, 4), (0, 4), (0, 4)])
        sprite.removeFromParent()

    def test_the_animation_property_takes_only_animations(self):
        first, second = strip_animation(0.1), strip_animation(0.5)
        animate = stage2d.SGAnimate(first)
        animate.Animation = SGNode()  # ignored
        self.assertTrue(animate.Animation.isEqual(first))
        animate.Animation = second
        self.assertTrue(animate.Animation.isEqual(second))
        self.assertAlmostEqual(animate.Duration, 1.5)  # the timing follows the new animation

    def test_flips_switch_off_only_for_false(self):
        sprite = on_stage(SGSprite(STRIP))
        for kind, arg, want in (('SGFlipX', 1, (True, False)), ('SGFlipY', 'yes', (True, True)),
                                ('SGFlipX', 0, (True, True)), ('SGFlipX', False, (False, True)),
                                ('SGFlipY', None, (False, True)), ('SGFlipY', False, (False, False))):
            run(sprite, getattr(stage2d, kind)(arg))
            self.assertEqual((sprite.FlipX, sprite.FlipY), want)
        sprite.removeFromParent()


class PropertyTest(unittest.TestCase):
    def test_action_properties(self):
        action = stage2d.SGMoveBy(2.0, p(1, 1))
        self.assertEqual((action.Tag, action.Duration, action.AmplitudeRate), (-1, 2.0, 1.0))
        action.Tag = 12
        action.Duration = 3.0
        action.AmplitudeRate = 0.5
        action.Tag = 'twelve'  # not an integer: ignored
        self.assertEqual((action.Tag, action.Duration, action.AmplitudeRate), (12, 3.0, 0.5))
        self.assertIs(action.initWithDuration(4.0), True)
        self.assertEqual(action.Duration, 4.0)
        self.assertIsNone(action.Target)
        node = on_stage()
        run(node, action)
        self.assertTrue(node.getActionByTag(12).isEqual(action))
        for name in ('Target', 'OriginalTarget'):
            self.assertIs(getattr(action, name), node)  # a script-made node is its own object
        scene = stage2d_test.stage()  # made by the engine: each read is a new object holding it
        forced = stage2d.SGTargetedAction(scene, move())
        self.assertIsNot(forced.ForcedTarget, forced.ForcedTarget)
        self.assertIs(type(forced.ForcedTarget), SGNode)
        self.assertTrue(forced.ForcedTarget.isEqual(scene))
        other = SGNode()
        action.Target = 5  # ignored
        action.Target = other
        self.assertTrue(action.Target.isEqual(other))
        action.Target = node
        node.stopAllActions()
        node.removeFromParent()

    def test_start_step_and_stop_by_hand(self):
        node = SGNode()
        node.retain()
        action = stage2d.SGMoveBy(1.0, p(100, 0))
        action.retain()
        action.startWithTarget(node)
        action.step(0)
        action.step(0.25)
        self.assertAlmostEqual(node.Position.x, 25, places=3)
        action.update(0.5)
        self.assertAlmostEqual(node.Position.x, 50, places=3)
        self.assertIs(action.isDone(), False)
        action.step(1.0)
        self.assertIs(action.isDone(), True)
        action.stop()
        self.assertIsNone(action.Target)
        action.startWithTarget('node')  # not a node: nothing
        self.assertIsNone(action.Target)
        action.release()
        node.release()

    def test_inner_actions(self):
        a, b = stage2d.SGMoveBy(1.0, p(1, 0)), stage2d.SGRotateBy(1.0, 10)
        repeat = stage2d.SGRepeat(a, 2)
        inner = repeat.InnerAction
        self.assertIs(type(inner), stage2d.SGFiniteTimeAction)
        self.assertTrue(inner.isEqual(a))
        count = a.retainCount()
        repeat.InnerAction = a  # the same action changes nothing
        self.assertEqual(a.retainCount(), count)
        repeat.InnerAction = b
        self.assertTrue(repeat.InnerAction.isEqual(b))
        repeat.InnerAction = 'b'  # ignored
        self.assertTrue(repeat.InnerAction.isEqual(b))
        forever = stage2d.SGRepeatForever(a)
        self.assertIs(type(forever.InnerAction), stage2d.SGActionInterval)
        forever.InnerAction = b
        self.assertTrue(forever.InnerAction.isEqual(b))
        ease = stage2d.SGEaseIn(a, 2.5)
        self.assertIs(type(ease.InnerAction), stage2d.SGAction)
        self.assertTrue(ease.InnerAction.isEqual(a))
        self.assertEqual(ease.Rate, 2.5)
        ease.Rate = 3
        self.assertEqual(ease.Rate, 3.0)
        speed = stage2d.SGSpeed(a)
        self.assertEqual(speed.Speed, 0.0)  # the default rate
        self.assertIs(speed.initWithAction(b, 1.5), True)
        self.assertIs(speed.initWithAction(SGNode(), 1.5), False)
        self.assertEqual(speed.Speed, 1.5)
        speed.InnerAction = a
        self.assertTrue(speed.InnerAction.isEqual(a))
        self.assertIsInstance(speed.reverse(), stage2d.SGActionInterval)

    def test_ease_periods_and_bounce_curve(self):
        self.assertAlmostEqual(stage2d.SGEaseElastic(move()).Period, 0.3)
        self.assertAlmostEqual(stage2d.SGEaseElasticOut(move(), 0.45).Period, 0.45)
        elastic = stage2d.SGEaseElasticInOut(move())
        elastic.Period = 0.6
        self.assertAlmostEqual(elastic.Period, 0.6)
        bounce = stage2d.SGEaseBounce(move())
        for t in (0.0, 0.2, 0.5, 0.8, 1.0):
            want = {0.0: 0.0, 0.2: 7.5625 * 0.04, 0.5: 7.5625 * (0.5 - 1.5 / 2.75) ** 2 + 0.75,
                    0.8: 7.5625 * (0.8 - 2.25 / 2.75) ** 2 + 0.9375, 1.0: 1.0}[t]
            self.assertAlmostEqual(bounce.bounceTime(t), want, places=5)
        self.assertIsNone(bounce.bounceTime('x'))

    def test_follow_re_initialises(self):
        follow = stage2d.SGFollow(SGNode())
        self.assertIs(follow.initWithTarget(SGNode(), SGRect(0, 0, 10, 10)), True)
        self.assertIs(follow.BoundarySet, True)
        follow.BoundarySet = 1  # only True switches it on
        self.assertIs(follow.BoundarySet, False)
        self.assertIs(follow.initWithTarget(5, SGRect(0, 0, 10, 10)), False)


class LifetimeTest(unittest.TestCase):
    def test_a_thousand_actions_come_and_go(self):
        node = on_stage()
        SGCallFunc(lambda: None)  # the shared call-function delegate lives on
        step(2)
        gc.collect()
        engine_before = stage2d_test.engine_objects()
        python_before = len(gc.get_objects())
        param = object()
        param_refs = sys.getrefcount(param)
        watch = []
        hits = []
        for i in range(1000):
            def callback(value, i=i):
                hits.append(i)
            watch.append(weakref.ref(callback))
            node.runAction(stage2d.SGSequence([
                stage2d.SGEaseSineOut(stage2d.SGMoveBy(0.05, p(1, 0))),
                SGCallFunc(callback, param)]))
            del callback
        self.assertGreater(sys.getrefcount(param), param_refs)  # the running actions hold the callbacks
        self.assertTrue(all(w() is not None for w in watch))
        step(frames(0.2))
        self.assertEqual(sorted(hits), list(range(1000)))
        self.assertEqual(node.numberOfRunningActions, 0)
        step(2)  # the frame's pool is drained
        del hits[:]
        gc.collect()
        self.assertEqual(sys.getrefcount(param), param_refs)
        self.assertEqual([w for w in watch if w() is not None], [])
        self.assertEqual(stage2d_test.engine_objects(), engine_before)
        del watch
        gc.collect()
        self.assertLess(len(gc.get_objects()) - python_before, 20)
        node.removeFromParent()


if __name__ == '__main__':
    unittest.main()
