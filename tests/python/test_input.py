"""Input for scripts: touches that scripts make, touches fed to a layer through
its delegate methods, delegates registered through the director and reached by
real device input, the back and menu keys, and acceleration readings that stay
live."""
import unittest

import stage2d
import stage2d_test
import support_layers
from stage2d import SGLayer, SGTouch
from support_layers import ids

D = stage2d.sharedDirector

TOUCH_DOWN, TOUCH_MOVE, TOUCH_UP = 0, 1, 2
KEY_BACK, KEY_MENU = 4, 82


def step(n=1):
    stage2d_test.step(n)


def setUpModule():
    step()  # the first frame puts the running scene on the stage


def surface_pending_error():
    next(iter(()), None)  # raises an error that a binding call left pending


def point(p):
    return (p.x, p.y)


def touch_at(touch_id, x, y):
    t = SGTouch()
    t.setTouchInfo(touch_id, x, y)
    return t


class _Device(object):
    """The device's input entry points, as the launcher calls them."""
    stage2d_touch = staticmethod(stage2d_test.touch)
    stage2d_key_down = staticmethod(stage2d_test.key_down)
    stage2d_accelerometer = staticmethod(stage2d_test.accelerometer)


DEVICE = _Device()


class Recorder(support_layers.TouchRecorder):
    """Records its callbacks; sgTouchBegan answers `self.answer`."""

    def __init__(self, answer=None):
        support_layers.TouchRecorder.__init__(self)
        self.touches = []
        self.answer = answer

    def sgTouchBegan(self, touch):
        self.calls.append(('began', touch.ID))
        self.touches.append(touch)
        return self.answer

    def sgTouchesMoved(self, touches):
        self.calls.append(('touches moved', ids(touches)))

    def sgTouchesEnded(self, touches):
        self.calls.append(('touches ended', ids(touches)))

    def sgTouchesCancelled(self, touches):
        self.calls.append(('touches cancelled', ids(touches)))


class TouchObjectTest(unittest.TestCase):
    def test_touch_info_moves_the_current_point_to_the_previous(self):
        t = touch_at(1, 10, 20)
        t.setTouchInfo(1, 15, 20)
        self.assertEqual(point(t.StartLocationInView), (10.0, 20.0))
        self.assertEqual(point(t.PreviousLocationInView), (10.0, 20.0))
        self.assertEqual(point(t.LocationInView), (15.0, 20.0))
        self.assertEqual(t.ID, 1)
        # GL coordinates: the origin is at the bottom of the 640-point window
        self.assertEqual(point(t.Location), (15.0, 620.0))
        self.assertEqual(point(t.StartLocation), (10.0, 620.0))
        self.assertEqual(point(t.Delta), (5.0, 0.0))
        t.setTouchInfo(2, 30, 40)
        self.assertEqual((t.ID, point(t.StartLocationInView), point(t.PreviousLocationInView)),
                         (2, (10.0, 20.0), (15.0, 20.0)))

    def test_new_touch_and_bad_arguments(self):
        t = SGTouch('ignored')
        self.assertEqual((t.ID, point(t.LocationInView)), (0, (0.0, 0.0)))
        self.assertIsNone(t.setTouchInfo('one', 1, 2))
        surface_pending_error()
        self.assertEqual(point(t.LocationInView), (0.0, 0.0))
        with self.assertRaises(AttributeError):
            t.ID = 3  # read-only

    def test_touch_objects_without_an_engine_touch_read_none(self):
        for empty in [stage2d.SGObject().typeto(SGTouch), stage2d.SGNode().typeto(SGTouch)]:
            self.assertIsNone(empty.ID)
            self.assertIsNone(empty.Location)
            self.assertIsNone(empty.setTouchInfo(1, 2, 3))

    def test_a_script_touch_lives_with_its_object_and_while_the_engine_holds_it(self):
        layer = Recorder()
        stage2d_test.stage().addChild(layer)
        step()  # what earlier tests left to the pool is gone
        before = stage2d_test.engine_objects()
        t = SGTouch()
        self.assertEqual(stage2d_test.engine_objects(), before + 1)
        del t
        self.assertEqual(stage2d_test.engine_objects(), before)
        layer._sgTouchesBegan([SGTouch()])  # the touch set outlives the Python touch
        step()
        self.assertEqual(layer.calls, [('touches began', [0])])
        self.assertEqual(stage2d_test.engine_objects(), before)
        layer.removeFromParent()


class InjectionTest(unittest.TestCase):
    def test_touch_began_hands_the_same_engine_touch_and_returns_the_answer(self):
        t = touch_at(3, 5, 6)
        for answer, claimed in [(None, True), (True, True), (False, False)]:
            layer = Recorder(answer)
            self.assertIs(layer._sgTouchBegan(t), claimed)
            self.assertEqual(layer.calls, [('began', 3)])
            handed = layer.touches[0]
            self.assertIs(type(handed), SGTouch)
            self.assertIsNot(handed, t)
            self.assertTrue(handed.isEqual(t))

    def test_one_touch_handlers_reach_the_script(self):
        layer, t = Recorder(), touch_at(4, 1, 1)
        for inject in [layer._sgTouchMoved, layer._sgTouchEnded, layer._sgTouchCancelled]:
            self.assertIsNone(inject(t))
        self.assertEqual(layer.calls, [('moved', 4), ('ended', 4), ('cancelled', 4)])

    def test_touch_sets_arrive_in_one_call_with_only_the_touches(self):
        layer = Recorder()
        t1, t2 = touch_at(1, 0, 0), touch_at(2, 0, 0)
        layer._sgTouchesBegan((t1, t2))
        layer._sgTouchesMoved([t2, stage2d.SGNode(), 5, stage2d.SGObject()])
        layer._sgTouchesEnded([])
        layer._sgTouchesCancelled(7)  # not a sequence: nothing
        self.assertEqual(layer.calls, [('touches began', [1, 2]), ('touches moved', [2]), ('touches ended', [])])

    def test_wrong_arguments_and_objects_without_a_delegate(self):
        layer, t = Recorder(), touch_at(1, 0, 0)
        self.assertIs(layer._sgTouchBegan(3), False)
        self.assertIs(layer._sgTouchBegan(stage2d.SGNode().typeto(SGTouch)), False)
        self.assertIs(layer._sgTouchBegan(), False)
        surface_pending_error()
        self.assertIsNone(layer._sgTouchMoved(None))
        self.assertIsNone(layer._sgTouchesBegan())
        surface_pending_error()
        self.assertEqual(layer.calls, [])
        for holds_no_delegate in [stage2d.SGTouchDelegate(), stage2d.SGNode().typeto(SGLayer)]:
            self.assertIs(holds_no_delegate._sgTouchBegan(t), False)
            self.assertIsNone(holds_no_delegate._sgTouchesBegan([t]))

    def test_default_callbacks_do_nothing_whatever_the_arguments(self):
        table = {
            stage2d.SGTouchDelegate: ['sgTouchBegan', 'sgTouchMoved', 'sgTouchEnded', 'sgTouchCancelled',
                                      'sgTouchesBegan', 'sgTouchesMoved', 'sgTouchesEnded', 'sgTouchesCancelled'],
            stage2d.SGKeypadDelegate: ['keyBackClicked', 'keyMenuClicked', 'keyPressed'],
            stage2d.SGAccelerometerDelegate: ['didAccelerate'],
        }
        for cls, names in table.items():
            for name in names:
                self.assertIsNone(getattr(cls(), name)(), name)
                self.assertIsNone(getattr(SGLayer(), name)(1, 'two', three=3), name)
        self.assertIs(SGLayer()._sgTouchBegan(touch_at(1, 0, 0)), True)  # the default claims


class DispatchTest(unittest.TestCase):
    def tap(self, touch_id, x, y):
        DEVICE.stage2d_touch(TOUCH_DOWN, touch_id, x, y)
        DEVICE.stage2d_touch(TOUCH_MOVE, touch_id, x + 1, y)
        DEVICE.stage2d_touch(TOUCH_UP, touch_id, x + 1, y)

    def test_targeted_delegate_through_the_director(self):
        layer = Recorder()
        D.addTargetedDelegate(layer, 0, True)
        D.addTargetedDelegate(3, 0, True)  # not a delegate: nothing
        self.tap(7, 100, 200)
        self.assertEqual(layer.calls, [('began', 7), ('moved', 7), ('ended', 7)])
        self.assertEqual(point(layer.touches[0].StartLocation), (100.0, 440.0))
        D.removeDelegate(layer)
        D.removeDelegate('not a delegate')
        self.tap(7, 100, 200)
        self.assertEqual(len(layer.calls), 3)

    def test_only_a_true_swallows_keeps_a_touch_from_lower_priorities(self):
        for swallows, lower_sees_it in [(True, False), (1, True), (False, True)]:
            upper, lower = Recorder(True), Recorder(True)
            D.addTargetedDelegate(upper, -1, swallows)
            D.addTargetedDelegate(lower, 0, True)
            self.tap(1, 10, 10)
            D.removeDelegate(upper)
            D.removeDelegate(lower)
            self.assertEqual(len(upper.calls), 3)
            self.assertEqual(bool(lower.calls), lower_sees_it, swallows)

    def test_standard_delegate_gets_touch_sets(self):
        layer = Recorder()
        D.addStandardDelegate(layer, 0)
        self.tap(2, 50, 50)
        D.removeDelegate(layer)
        self.assertEqual(layer.calls, [('touches began', [2]), ('touches moved', [2]), ('touches ended', [2])])

    def test_back_and_menu_keys_reach_a_keypad_layer(self):
        keys = []

        class Keys(SGLayer):
            def keyBackClicked(self):
                keys.append('back')

            def keyMenuClicked(self):
                keys.append('menu')
        layer = Keys()
        layer.KeypadEnabled = True
        stage2d_test.stage().addChild(layer)
        self.assertEqual(DEVICE.stage2d_key_down(KEY_BACK), 1)
        DEVICE.stage2d_key_down(KEY_MENU)
        layer.removeFromParent()
        DEVICE.stage2d_key_down(KEY_BACK)
        self.assertEqual(keys, ['back', 'menu'])


def staged_tilt_layer(readings):
    """A layer on the stage that keeps every acceleration reading it is given."""
    class Tilt(SGLayer):
        def didAccelerate(self, acceleration):
            readings.append(acceleration)
    layer = Tilt()
    layer.AccelerometerEnabled = True
    stage2d_test.stage().addChild(layer)
    return layer


class AccelerationTest(unittest.TestCase):
    def test_a_kept_reading_shows_the_newest_values_and_writes_through(self):
        readings = []
        layer = staged_tilt_layer(readings)
        DEVICE.stage2d_accelerometer(0.5, -0.25, 1.0, 10.0)
        kept = readings[0]
        self.assertEqual((kept.x, kept.y, kept.z, kept.timestamp), (0.5, -0.25, 1.0, 10.0))
        DEVICE.stage2d_accelerometer(0.125, 2.0, -1.0, 11.5)
        self.assertEqual((kept.x, kept.y, kept.z, kept.timestamp), (0.125, 2.0, -1.0, 11.5))
        kept.x = 3
        kept.y = 'not a number'  # ignored
        surface_pending_error()
        self.assertEqual((readings[1].x, readings[1].y), (3.0, 2.0))
        layer.removeFromParent()
        self.assertEqual(type(kept).__name__, 'SGAcceleration')
        self.assertFalse(hasattr(stage2d, 'SGAcceleration'))

    def test_a_reading_made_by_a_script_refers_to_nothing(self):
        readings = []
        layer = staged_tilt_layer(readings)
        DEVICE.stage2d_accelerometer(1, 1, 1, 1)
        layer.removeFromParent()
        empty = type(readings[0])()
        empty.x = 5
        self.assertEqual((empty.x, empty.y, empty.z, empty.timestamp), (None, None, None, None))


if __name__ == '__main__':
    unittest.main()
