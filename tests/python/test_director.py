"""The director and the view as scripts see them: static methods over the
engine's single director and view, scenes and their identity, timing flags,
coordinates, and the methods that are not for scripts."""
import unittest

import stage2d
import stage2d_test

D = stage2d.sharedDirector
V = stage2d.sharedOpenGLView

# Read before the first frame: the logo scene is pushed but runs from that frame on.
RUNNING_BEFORE_THE_FIRST_FRAME = D.getRunningScene()


def step(n=1):
    stage2d_test.step(n)


def size(s):
    return (s.width, s.height)


def point(p):
    return (p.x, p.y)


def surface_pending_error():
    # next() with a default asks the interpreter whether an error is pending:
    # one that a binding call left behind is raised here.
    next(iter(()), None)


class StaticAccessTest(unittest.TestCase):
    def test_type_and_instance_calls_reach_the_same_engine_objects(self):
        self.assertEqual(size(D.getWinSize()), size(D(1, key=2).getWinSize()))
        self.assertEqual(size(V.getFrameSize()), size(V().getFrameSize()))
        self.assertEqual(size(D.getWinSize()), (960.0, 640.0))

    def test_results_are_independent_copies(self):
        first = D.getWinSize()
        first.width = 1
        self.assertEqual(D.getWinSize().width, 960.0)
        self.assertIsNot(D.getWinSize(), D.getWinSize())

    def test_methods_not_for_scripts_return_none_for_any_arguments(self):
        for name in ['getOpenGLView', 'setOpenGLView', 'getDelegate', 'setDelegate', 'getContentScaleFactor',
                     'setContentScaleFactor', 'setScheduler', 'getActionManager', 'setActionManager',
                     'getTouchDispatcher', 'setTouchDispatcher', 'getKeypadDispatcher', 'setKeypadDispatcher',
                     'getAccelerometer', 'setAccelerometer']:
            self.assertIsNone(getattr(D, name)(), name)
            self.assertIsNone(getattr(D(), name)(1, 'x', key=None), name)

    def test_arguments_that_do_not_parse_give_none_and_leave_no_error(self):
        calls = [lambda: D.replaceScene(), lambda: D.setAnimationInterval('fast'), lambda: D.convertToGL(),
                 lambda: D.setProjection('2D'), lambda: D.addTargetedDelegate(None, 'p', True),
                 lambda: V.setFrameSize(1), lambda: V.setViewName(3), lambda: V.setDesignResolutionSize(1, 2, 'a')]
        for call in calls:
            self.assertIsNone(call())
            surface_pending_error()

    def test_scheduler_is_the_directors_own_each_time_a_new_object(self):
        scheduler = D.getScheduler()
        self.assertEqual(type(scheduler).__name__, 'SGScheduler')
        self.assertTrue(scheduler.isEqual(stage2d_test.scheduler()))
        self.assertIsNot(scheduler, D.getScheduler())
        self.assertEqual(scheduler.TimeScale, 1.0)


class SceneTest(unittest.TestCase):
    def test_no_running_scene_before_the_first_frame(self):
        self.assertIsNone(RUNNING_BEFORE_THE_FIRST_FRAME)

    def test_script_made_scene_comes_back_as_itself(self):
        class Mine(stage2d.SGScene):
            pass
        before = D.getRunningScene()
        self.assertIsInstance(before, stage2d.SGScene)  # the logo scene, not script-made
        scene = Mine()
        scene.mark = 'mine'
        D.replaceScene(scene)
        del scene
        step(2)  # the director holds the scene through the pool drain
        running = D.getRunningScene()
        self.assertIsInstance(running, Mine)
        self.assertEqual(running.mark, 'mine')
        self.assertIs(D.getRunningScene(), running)

    def test_anything_but_a_scene_is_ignored(self):
        step()
        running = D.getRunningScene()
        for not_a_scene in [stage2d.SGNode(), stage2d.SGLayer(), stage2d.SGObject(),
                            stage2d.SGNode().typeto(stage2d.SGScene), 3, None]:
            self.assertIsNone(D.replaceScene(not_a_scene))
            self.assertIsNone(D.pushScene(not_a_scene))
        step()
        self.assertTrue(D.getRunningScene().isEqual(running))
        self.assertIsNone(D.runWithScene(stage2d.SGScene()))  # refused by the engine while one runs
        step()
        self.assertTrue(D.getRunningScene().isEqual(running))

    def test_push_pop_and_pop_to_root(self):
        root = D.getRunningScene()
        first, second = stage2d.SGScene(), stage2d.SGScene()
        second.retain()  # unused until later: the frame's pool drain would take it
        D.pushScene(first)
        step()
        self.assertIs(D.getRunningScene(), first)
        D.pushScene(second)
        step()
        self.assertIs(D.getRunningScene(), second)
        self.assertFalse(D.isSendCleanupToScene())
        D.popScene()
        step()
        self.assertIs(D.getRunningScene(), first)
        D.pushScene(second)
        step()
        D.popToRootScene()
        step()
        self.assertTrue(D.getRunningScene().isEqual(root))
        second.release()

    def test_notification_node_is_kept_by_the_director(self):
        class Note(stage2d.SGNode):
            pass
        D.setNotificationNode(Note())
        step(2)
        note = D.getNotificationNode()
        self.assertIsInstance(note, Note)
        D.setNotificationNode(3)
        D.setNotificationNode(None)
        self.assertIs(D.getNotificationNode(), note)
        D.setNotificationNode(stage2d.SGNode())
        self.assertIs(type(D.getNotificationNode()), stage2d.SGNode)


class TimingTest(unittest.TestCase):
    def test_frames_and_delta_time_follow_the_fixed_step(self):
        frames = D.getTotalFrames()
        step(3)
        self.assertEqual(D.getTotalFrames(), frames + 3)
        self.assertAlmostEqual(D.getDeltaTime(), stage2d_test.fixed_dt(), places=5)
        self.assertIsInstance(D.getSecondsPerFrame(), float)

    def test_animation_interval(self):
        self.assertEqual(D.getAnimationInterval(), 1.0 / 60)
        D.setAnimationInterval(0.5)
        self.assertEqual(D.getAnimationInterval(), 0.5)
        D.setAnimationInterval(0)  # refused by the engine
        self.assertEqual(D.getAnimationInterval(), 0.5)
        D.setAnimationInterval(1.0 / 60)

    def test_flags_count_only_the_true_object(self):
        for setter, getter in [(D.setDisplayStats, D.isDisplayStats),
                               (D.setNextDeltaTimeZero, D.isNextDeltaTimeZero)]:
            setter(True)
            self.assertIs(getter(), True)
            step()  # a frame with the flag on (statistics drawn)
            for not_true in [1, 'yes', None]:
                setter(True)
                setter(not_true)
                self.assertIs(getter(), False)
        D.setNextDeltaTimeZero(True)
        step()
        self.assertEqual(D.getDeltaTime(), 0.0)

    def test_pause_stops_updates_until_resume(self):
        ticks = []

        class Ticker(stage2d.SGNode):
            def update(self, dt):
                ticks.append(dt)
        ticker = Ticker()
        stage2d_test.stage().addChild(ticker)
        ticker.scheduleUpdate(0)
        D.pause()
        self.assertIs(D.isPaused(), True)
        step(3)
        self.assertEqual(ticks, [])
        D.resume()
        self.assertIs(D.isPaused(), False)
        step(3)
        self.assertNotEqual(ticks, [])
        ticker.removeFromParent()

    def test_projection_and_gl_state(self):
        original = D.getProjection()
        self.assertEqual(original, stage2d.kSGDirectorProjectionDefault)
        D.setProjection(stage2d.kSGDirectorProjection2D)
        self.assertEqual(D.getProjection(), 0)
        D.setProjection(7)  # names no projection
        self.assertEqual(D.getProjection(), 0)
        D.setProjection(original)
        for call in [lambda: D.setAlphaBlending(True), lambda: D.setDepthTest(False), D.setGLDefaultValues,
                     D.setViewport, D.purgeCachedData]:
            self.assertIsNone(call())
        step()


class CoordinatesTest(unittest.TestCase):
    def test_conversions_flip_y_and_need_a_point(self):
        gl = D.convertToGL(stage2d.SGPoint(10, 20))
        self.assertEqual(point(gl), (10.0, 620.0))
        self.assertEqual(point(D.convertToUI(gl)), (10.0, 20.0))
        for not_a_point in [(10, 20), stage2d.SGSize(10, 20), None]:
            self.assertIsNone(D.convertToGL(not_a_point))
            self.assertIsNone(D.convertToUI(not_a_point))

    def test_director_sizes_come_from_the_view(self):
        self.assertEqual(size(D.getVisibleSize()), size(V.getVisibleSize()))
        self.assertEqual(point(D.getVisibleOrigin()), point(V.getVisibleOrigin()))
        self.assertEqual(size(D.getWinSizeInPixels()), size(D.getWinSize()))
        self.assertGreater(D.getZEye(), 0)


# Last in the file: these change the view for the tests that follow them.
class ViewTest(unittest.TestCase):
    def test_design_resolution_is_seen_by_the_director_at_once(self):
        V.setDesignResolutionSize(480, 320, stage2d.kResolutionShowAll)
        self.assertEqual(size(V.getDesignResolutionSize()), (480.0, 320.0))
        self.assertEqual(size(D.getWinSize()), (480.0, 320.0))
        V.setDesignResolutionSize(0, 320, stage2d.kResolutionShowAll)  # refused
        V.setDesignResolutionSize(100, 100, 99)                        # unknown policy: refused
        self.assertEqual(size(V.getDesignResolutionSize()), (480.0, 320.0))
        V.setFrameSize(480, 320)
        self.assertEqual(size(V.getFrameSize()), (480.0, 320.0))
        V.setFrameSize(960, 640)
        V.setDesignResolutionSize(960, 640, stage2d.kResolutionExactFit)
        self.assertEqual(size(D.getWinSize()), (960.0, 640.0))

    def test_scissor_viewport_and_name(self):
        self.assertIsNone(V.setViewPortInPoints(0, 0, 960, 640))
        V.setScissorInPoints(10, 20, 30, 40)
        self.assertIs(V.isScissorEnabled(), True)
        r = V.getScissorRect()
        self.assertEqual((r.origin.x, r.origin.y, r.size.width, r.size.height), (10.0, 20.0, 30.0, 40.0))
        self.assertIsNone(V.setViewName("x"))
        self.assertEqual(V.getViewName(), "x")


if __name__ == '__main__':
    unittest.main()
