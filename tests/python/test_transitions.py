"""Transitions for scripts: every kind made with its constructor arguments and run
to its end through the director, the scene callbacks of both scenes in their
order, a zero duration, a transition pushed over a scene, the orientation and
colour arguments, arguments that leave a transition uninitialised, the guard,
and the methods."""
import unittest

import stage2d
import stage2d_test
from stage2d import (SGLayer, SGLayerColor, SGMoveBy, SGPoint, SGScene, SGSize, sgColor3B, sgColor4B,
                     sgColor4F)

D = stage2d.sharedDirector
FRAMES_PER_SECOND = 60


def step(n=1):
    stage2d_test.step(n)


def setUpModule():
    step()  # the first frame puts the running scene on the stage


class Recorder(SGScene):
    """A scene that writes its callbacks into a shared list as (name, callback)."""

    def __init__(self, name, calls, colour=None):
        SGScene.__init__(self)
        self.name, self.calls = name, calls
        if colour:
            self.addChild(SGLayerColor(sgColor4B(colour[0], colour[1], colour[2], 255)))

    def onEnter(self):
        self.calls.append((self.name, 'onEnter'))

    def onEnterTransitionDidFinish(self):
        self.calls.append((self.name, 'onEnterTransitionDidFinish'))

    def onExitTransitionDidStart(self):
        self.calls.append((self.name, 'onExitTransitionDidStart'))

    def onExit(self):
        self.calls.append((self.name, 'onExit'))


def show(scene):
    """Puts `scene` on the stage by itself and lets it settle."""
    D.replaceScene(scene)
    step(2)


# Every kind with the arguments after (t, scene); the base kinds have no
# animation of their own and end when the script calls finish().
KINDS = [
    ('SGTransitionScene', ()), ('SGTransitionSceneOriented', (1,)),
    ('SGTransitionRotoZoom', ()), ('SGTransitionJumpZoom', ()),
    ('SGTransitionMoveInL', ()), ('SGTransitionMoveInR', ()), ('SGTransitionMoveInT', ()),
    ('SGTransitionMoveInB', ()),
    ('SGTransitionSlideInL', ()), ('SGTransitionSlideInR', ()), ('SGTransitionSlideInT', ()),
    ('SGTransitionSlideInB', ()),
    ('SGTransitionShrinkGrow', ()),
    ('SGTransitionFlipX', ()), ('SGTransitionFlipY', (1,)), ('SGTransitionFlipAngular', (0,)),
    ('SGTransitionZoomFlipX', (0,)), ('SGTransitionZoomFlipY', ()), ('SGTransitionZoomFlipAngular', ()),
    ('SGTransitionFade', ()), ('SGTransitionFade', (sgColor3B(255, 255, 255),)),
    ('SGTransitionCrossFade', ()), ('SGTransitionTurnOffTiles', ()),
    ('SGTransitionSplitCols', ()), ('SGTransitionSplitRows', ()),
    ('SGTransitionFadeTR', ()), ('SGTransitionFadeBL', ()), ('SGTransitionFadeUp', ()),
    ('SGTransitionFadeDown', ()),
    ('SGTransitionPageTurn', (False,)), ('SGTransitionPageTurn', (True,)),
    ('SGTransitionProgress', ()), ('SGTransitionProgressRadialCCW', ()), ('SGTransitionProgressRadialCW', ()),
    ('SGTransitionProgressHorizontal', ()), ('SGTransitionProgressVertical', ()),
    ('SGTransitionProgressInOut', ()), ('SGTransitionProgressOutIn', ()),
]
BASE_KINDS = ('SGTransitionScene', 'SGTransitionSceneOriented')
ENDS = [('new', 'onEnterTransitionDidFinish')]


class EveryKindTest(unittest.TestCase):
    def run_transition(self, name, extra, duration=0.25):
        calls = []
        old = Recorder('old', calls, (255, 0, 0))
        show(old)
        new = Recorder('new', calls, (0, 0, 255))
        del calls[:]
        transition = getattr(stage2d, name)(duration, new, *extra)
        D.replaceScene(transition)
        step(int(duration * FRAMES_PER_SECOND) // 2)
        if name in BASE_KINDS:
            transition.finish()
        step(int(duration * FRAMES_PER_SECOND) + 6)
        return old, new, transition, calls

    def test_every_kind_runs_to_its_end_with_the_callbacks_in_order(self):
        self.assertEqual(len(set(n for n, _ in KINDS)), 36)
        for name, extra in KINDS:
            old, new, transition, calls = self.run_transition(name, extra)
            self.assertIs(D.getRunningScene(), new, name)
            self.assertEqual(calls, [('old', 'onExitTransitionDidStart'), ('new', 'onEnter'),
                                     ('old', 'onExit'), ('new', 'onEnterTransitionDidFinish')], name)
            self.assertIn(old.isRunning, (False, None), name)  # None: the engine let it go
            self.assertTrue(new.isRunning and new.Visible, name)

    def test_a_zero_duration_ends_within_a_few_frames(self):
        for name in ('SGTransitionFade', 'SGTransitionSplitCols', 'SGTransitionPageTurn'):
            extra = (False,) if name == 'SGTransitionPageTurn' else ()
            old, new, transition, calls = self.run_transition(name, extra, duration=0)
            self.assertIs(D.getRunningScene(), new, name)
            self.assertEqual(calls.count(('old', 'onExit')), 1, name)

    def test_a_pushed_transition_leaves_the_old_scene_on_the_stack(self):
        calls = []
        old = Recorder('old', calls)
        show(old)
        new = Recorder('new', calls)
        D.pushScene(stage2d.SGTransitionFade(0.1, new))
        step(12)
        self.assertIs(D.getRunningScene(), new)
        del calls[:]
        D.popScene()
        step(2)
        self.assertIs(D.getRunningScene(), old)
        self.assertIn(('old', 'onEnter'), calls)  # not cleaned up: it runs again


class CutShortTest(unittest.TestCase):
    """What a script does when a player taps twice: a new scene before the
    transition ends. Every scene still hears enter before exit, once each."""

    def start_fade(self, calls):
        show(Recorder('a', calls))
        del calls[:]
        D.replaceScene(stage2d.SGTransitionFade(1.0, Recorder('b', calls)))
        step(10)

    def test_a_transition_over_a_running_one_takes_over(self):
        calls = []
        self.start_fade(calls)
        c = Recorder('c', calls)
        D.replaceScene(stage2d.SGTransitionSplitCols(0.5, c))
        step(40)
        self.assertIs(D.getRunningScene(), c)
        self.assertEqual(calls, [('a', 'onExitTransitionDidStart'), ('b', 'onEnter'), ('a', 'onExit'),
                                 ('b', 'onEnterTransitionDidFinish'), ('b', 'onExitTransitionDidStart'),
                                 ('c', 'onEnter'), ('b', 'onExit'), ('c', 'onEnterTransitionDidFinish')])

    def test_a_plain_scene_over_a_running_transition_ends_both_of_its_scenes(self):
        calls = []
        self.start_fade(calls)
        c = Recorder('c', calls)
        D.replaceScene(c)
        step(80)
        self.assertIs(D.getRunningScene(), c)
        self.assertEqual(calls, [('a', 'onExitTransitionDidStart'), ('b', 'onEnter'), ('a', 'onExit'),
                                 ('b', 'onExit'), ('c', 'onEnter'), ('c', 'onEnterTransitionDidFinish')])


class TouchTest(unittest.TestCase):
    def test_touches_wait_for_the_end_of_a_transition(self):
        taps = []

        class Tapped(SGLayer):
            def sgTouchBegan(self, touch):
                taps.append(touch.ID)
                return True

        def tap(touch_id):
            stage2d_test.touch(0, touch_id, 100, 100)
            stage2d_test.touch(2, touch_id, 100, 100)

        show(Recorder('old', []))
        new = Recorder('new', [])
        layer = Tapped()
        layer.TouchEnabled = True
        layer.TouchMode = 1   # one touch at a time: sgTouchBegan
        new.addChild(layer)
        D.replaceScene(stage2d.SGTransitionFade(0.2, new))
        step(3)
        tap(1)
        step(20)
        tap(2)
        self.assertEqual(taps, [2])


def pixel_at_centre():
    return stage2d_test.pixel(480, 320)[:3]


class ArgumentTest(unittest.TestCase):
    def half_way_of_a_fade(self, *colour):
        show(Recorder('old', [], (255, 0, 0)))
        D.replaceScene(stage2d.SGTransitionFade(0.5, Recorder('new', [], (0, 0, 255)), *colour))
        step(16)  # the colour covers everything half way
        centre = pixel_at_centre()
        step(30)
        return centre

    def test_a_fade_goes_through_black_or_the_given_colour(self):
        near = lambda got, want: all(abs(g - w) <= 20 for g, w in zip(got, want))
        self.assertTrue(near(self.half_way_of_a_fade(), (0, 0, 0)))
        self.assertTrue(near(self.half_way_of_a_fade(sgColor3B(255, 255, 255)), (255, 255, 255)))

    def assert_uninitialised(self, make):
        calls = []
        show(Recorder('old', calls))
        new = Recorder('new', calls)
        transition = make(new)
        # An uninitialised transition shows nothing and never ends; it does not crash.
        D.replaceScene(transition)
        step(5)
        self.assertNotIn(('new', 'onEnter'), calls)
        show(Recorder('after', calls))

    def test_arguments_that_leave_the_transition_uninitialised(self):
        self.assert_uninitialised(lambda new: stage2d.SGTransitionFade(0.5, new, sgColor4B(255, 255, 255, 255)))
        self.assert_uninitialised(lambda new: stage2d.SGTransitionFade(0.5, SGLayer()))
        self.assert_uninitialised(lambda new: stage2d.SGTransitionCrossFade('soon', new))
        self.assert_uninitialised(lambda new: stage2d.SGTransitionSceneOriented(0.5, new))  # orientation required

    def skew_half_way(self, name, *orientation):
        old = Recorder('old', [])
        show(old)
        D.replaceScene(getattr(stage2d, name)(0.5, Recorder('new', []), *orientation))
        step(8)
        skew = (old.SkewX, old.SkewY)
        step(40)
        return skew

    def test_flip_orientations_and_their_defaults(self):
        # The outgoing scene leans towards the side the orientation names.
        self.assertLess(self.skew_half_way('SGTransitionFlipX')[1], 0)      # default 1: right over
        self.assertLess(self.skew_half_way('SGTransitionFlipX', 1)[1], 0)
        self.assertGreater(self.skew_half_way('SGTransitionFlipX', 0)[1], 0)
        self.assertGreater(self.skew_half_way('SGTransitionFlipY')[0], 0)   # default 0: up over
        self.assertLess(self.skew_half_way('SGTransitionFlipY', 1)[0], 0)

    def corners_a_third_of_the_way(self, backwards):
        show(Recorder('old', [], (255, 0, 0)))
        D.replaceScene(stage2d.SGTransitionPageTurn(1.0, Recorder('new', [], (0, 0, 255)), backwards))
        step(20)
        corners = (stage2d_test.pixel(950, 630)[:3], stage2d_test.pixel(10, 10)[:3])  # bottom right, top left
        step(70)
        return corners

    def test_only_true_turns_the_page_backwards(self):
        red, blue = (255, 0, 0), (0, 0, 255)
        # Forwards the old page curls away from the bottom right, showing the new one below.
        self.assertEqual(self.corners_a_third_of_the_way(1), (blue, red))
        self.assertEqual(self.corners_a_third_of_the_way(False), (blue, red))
        # Backwards the new page curls in over the old one, its top left first.
        self.assertEqual(self.corners_a_third_of_the_way(True), (red, blue))

    def test_a_script_subclass_receives_the_scene_callbacks(self):
        calls = []

        class MyFade(stage2d.SGTransitionFade):
            def onEnter(self):
                calls.append('enter')

            def onExit(self):
                calls.append('exit')

        show(Recorder('old', []))
        fade = MyFade(0.1, Recorder('new', []))
        D.replaceScene(fade)
        step(2)
        self.assertEqual(calls, ['enter'])
        step(12)
        self.assertEqual(calls, ['enter', 'exit'])

    def test_the_running_scene_as_incoming_scene_raises_the_guard(self):
        running = Recorder('old', [])
        show(running)
        with self.assertRaises(ValueError) as raised:
            stage2d.SGTransitionFade(0.5, running)
        self.assertEqual(str(raised.exception), 'Failed to cast internal object to type SGTransitionFade *')
        with self.assertRaises(ValueError) as raised:
            stage2d.SGTransitionSceneOriented(0.5, running, 0)
        self.assertEqual(str(raised.exception),
                         'Failed to cast internal object to type stage2d::SGTransitionSceneOriented *')


class MethodTest(unittest.TestCase):
    def test_docstrings_and_bases(self):
        self.assertEqual(stage2d.SGTransitionFade.__doc__, 'Python SGTransitionFade Object')
        self.assertEqual(stage2d.SGTransitionSlideInT.__bases__, (stage2d.SGTransitionMoveInL,))
        self.assertEqual(stage2d.SGTransitionMoveInL.__bases__,
                         (stage2d.SGTransitionScene, stage2d.SGTransitionEaseScene))

    def test_ease_action_only_from_easing_transitions(self):
        move = SGMoveBy(1.0, SGPoint(10, 0))
        eased = stage2d.SGTransitionMoveInL(0.5, SGScene()).easeActionWithAction(move)
        self.assertIsInstance(eased, stage2d.SGActionInterval)
        class EasedCrossFade(stage2d.SGTransitionCrossFade, stage2d.SGTransitionEaseScene):
            pass  # the mixin's method, but a cross-fade does not ease
        self.assertIsNone(EasedCrossFade(0.5, SGScene()).easeActionWithAction(move))
        self.assertIsNone(stage2d.SGTransitionMoveInL(0.5, SGScene()).easeActionWithAction('move'))
        self.assertIsNone(stage2d.SGTransitionEaseScene().easeActionWithAction(move))

    def test_actions_of_the_moving_and_tiled_kinds(self):
        for name in ('SGTransitionMoveInL', 'SGTransitionMoveInB', 'SGTransitionSlideInL', 'SGTransitionSlideInT'):
            transition = getattr(stage2d, name)(0.5, SGScene())
            self.assertIsInstance(transition.action(), stage2d.SGActionInterval, name)
            self.assertIsNone(transition.initScenes(), name)
        # Made without scenes: there is no incoming scene to place.
        for side in 'LRTB':
            for kind in ('SGTransitionMoveIn', 'SGTransitionSlideIn'):
                self.assertIsNone(getattr(stage2d, kind + side)().initScenes(), kind + side)
        for name in ('SGTransitionFadeTR', 'SGTransitionFadeDown'):
            transition = getattr(stage2d, name)(0.5, SGScene())
            self.assertIsInstance(transition.actionWithSize(SGSize(4, 3)), stage2d.SGActionInterval, name)
            self.assertIsNone(transition.actionWithSize((4, 3)), name)
            self.assertIsNone(transition.actionWithSize(SGSize(0, 3)), name)
        page = stage2d.SGTransitionPageTurn(0.5, SGScene(), False)
        self.assertIsInstance(page.actionWithSize(SGSize(8, 6)), stage2d.SGActionInterval)
        self.assertIsNone(page.actionWithSize(sgColor4F(1, 1, 1, 1)))

    def test_arguments_that_do_not_parse_give_none(self):
        self.assertIsNone(stage2d.SGTransitionFadeTR(0.5, SGScene()).actionWithSize())
        self.assertIsNone(stage2d.SGTransitionMoveInL(0.5, SGScene()).easeActionWithAction())


if __name__ == '__main__':
    unittest.main()
