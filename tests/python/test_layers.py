"""Layers for scripts: input properties, the callbacks a script layer receives
(touches one by one and all at once, the claim rule), the exit clean-up, and
the colour, gradient and multiplexer layers."""
import unittest

import stage2d
import stage2d_test
import support_layers
from stage2d import (SGLayer, SGLayerColor, SGLayerGradient, SGLayerMultiplex, SGPoint, SGTouch,
                     sgColor3B, sgColor4B)


def step(n=1):
    stage2d_test.step(n)


def setUpModule():
    step()  # the first frame puts the running scene on the stage


def error_lines():
    return [t for (tag, t) in stage2d_test.log_lines() if tag == '[python-error]']


def touch_at(x, y, touch_id=1):
    t = SGTouch()
    t.setTouchInfo(touch_id, x, y)
    return t


def rgb(c):
    return (c.r, c.g, c.b)


def window_size():
    size = SGLayer().ContentSize  # a layer starts with the window's size
    return (size.width, size.height)


class Recorder(support_layers.TouchRecorder):
    """Records its callbacks; sgTouchBegan answers with `self.answer()`."""

    def __init__(self):
        support_layers.TouchRecorder.__init__(self)
        self.answer = lambda: None

    def sgTouchBegan(self, touch):
        self.calls.append(('began', touch.ID, touch.LocationInView.x))
        return self.answer()

    def sgTouchesEnded(self, touches):
        self.calls.append(('touches ended', [type(t).__name__ for t in touches]))


class LayerPropertyTest(unittest.TestCase):
    def test_input_flags_are_true_only_for_true(self):
        layer = SGLayer()
        for name in ('TouchEnabled', 'AccelerometerEnabled', 'KeypadEnabled'):
            self.assertIs(getattr(layer, name), False, name)
            setattr(layer, name, True)
            self.assertIs(getattr(layer, name), True, name)
            setattr(layer, name, 1)
            self.assertIs(getattr(layer, name), False, name)

    def test_touch_mode_priority_and_interval(self):
        layer = SGLayer()
        self.assertEqual((layer.TouchMode, layer.TouchPriority), (stage2d.kSGTouchesAllAtOnce, 0))
        layer.TouchMode = stage2d.kSGTouchesOneByOne
        layer.TouchMode = 7  # not a mode: the engine refuses it
        layer.TouchPriority = -3
        self.assertEqual((layer.TouchMode, layer.TouchPriority), (1, -3))
        layer.AccelerometerInterval = 0.5
        with self.assertRaises(AttributeError):
            layer.AccelerometerInterval  # write-only
        self.assertIsNone(layer.registerWithTouchDispatcher())


class TouchCallbackTest(unittest.TestCase):
    def test_claim_rule_of_touch_began(self):
        def raises():
            raise RuntimeError('touch broke')
        for answer, claimed in [(lambda: None, True), (lambda: True, True), (lambda: 1, False),
                                (lambda: False, False), (lambda: 'yes', False), (raises, False)]:
            layer = Recorder()
            layer.answer = answer
            self.assertIs(layer._sgTouchBegan(touch_at(15, 20)), claimed)
            self.assertEqual(layer.calls, [('began', 1, 15)])
        self.assertTrue(any('touch broke' in line for line in error_lines()))

    def test_default_callbacks_claim_and_do_nothing(self):
        layer = SGLayer()
        self.assertIs(layer._sgTouchBegan(touch_at(1, 1)), True)  # the default answer None claims
        self.assertIsNone(layer._sgTouchEnded(touch_at(1, 1)))

    def test_one_by_one_and_all_at_once_reach_the_script(self):
        layer = Recorder()
        t1, t2 = touch_at(1, 1, 1), touch_at(2, 2, 2)
        layer._sgTouchMoved(t1)
        layer._sgTouchEnded(t1)
        layer._sgTouchCancelled(t2)
        layer._sgTouchesBegan([t1, t2])
        layer._sgTouchesEnded((t2,))
        layer._sgTouchesMoved([t1])  # not overridden: the default takes it
        self.assertEqual(layer.calls, [('moved', 1), ('ended', 1), ('cancelled', 2),
                                       ('touches began', [1, 2]), ('touches ended', ['SGTouch'])])

    def test_the_touch_handed_over_sees_the_engine_touch(self):
        seen = []

        class Keeper(SGLayer):
            def sgTouchBegan(self, touch):
                seen.append(touch)
        t = touch_at(10, 20)
        Keeper()._sgTouchBegan(t)
        t.setTouchInfo(1, 30, 40)  # the same engine touch moves on
        self.assertIsNot(seen[0], t)
        self.assertEqual((seen[0].LocationInView.x, seen[0].PreviousLocationInView.x), (30, 10))


class ExitCleanUpTest(unittest.TestCase):
    def test_update_and_actions_stop_when_the_layer_leaves_the_stage(self):
        updates = []

        class Ticking(SGLayer):
            def update(self, dt):
                updates.append(dt)
        stage = stage2d_test.stage()
        layer = Ticking()
        layer.retain()
        stage.addChild(layer)
        layer.scheduleUpdate(0)
        step(3)
        self.assertEqual(len(updates), 3)
        layer.runAction(stage2d.SGCallFunc(lambda: None))
        layer.removeFromParentAndCleanup(False)  # no clean-up asked: the exit does it
        self.assertEqual(layer.numberOfRunningActions, 0)
        stage.addChild(layer)
        step(3)
        self.assertEqual(len(updates), 3)  # not until scheduleUpdate again
        layer.scheduleUpdate(0)
        step(2)
        self.assertEqual(len(updates), 5)
        layer.removeFromParent()
        layer.release()

    def test_enter_and_exit_reach_the_script(self):
        events = []

        class Life(SGLayer):
            def onEnter(self):
                events.append(('enter', self.isRunning))

            def onExit(self):
                events.append('exit')
        layer = Life()
        stage2d_test.stage().addChild(layer)
        layer.removeFromParent()
        self.assertEqual(events, [('enter', True), 'exit'])


class ColorLayerTest(unittest.TestCase):
    def test_constructor_forms(self):
        red = sgColor4B(255, 0, 0, 128)
        for args, kwargs, colour, opacity, size in [
                ((), {}, (0, 0, 0), 0, window_size()),
                ((red,), {}, (255, 0, 0), 128, window_size()),
                ((red, 100, 50), {}, (255, 0, 0), 128, (100, 50)),
                ((), {'color': red, 'width': 0, 'height': 0}, (255, 0, 0), 128, (0, 0)),
                ((red, 100), {}, (255, 0, 0), 128, window_size()),  # one size alone: the window's
                ((sgColor3B(1, 2, 3), 10, 10), {}, (0, 0, 0), 0, window_size()),  # not an sgColor4B
                ((1, 2, 3, 4), {}, (0, 0, 0), 0, window_size())]:  # argument failure: the default
            layer = SGLayerColor(*args, **kwargs)
            self.assertEqual(rgb(layer.Color), colour, (args, kwargs))
            self.assertEqual(layer.Opacity, opacity, (args, kwargs))
            self.assertEqual((layer.ContentSize.width, layer.ContentSize.height), size, (args, kwargs))

    def test_init_with_color_and_sizes(self):
        layer = SGLayerColor()
        self.assertIs(layer.initWithColor(sgColor4B(0, 255, 0, 255), 20, 30), True)
        self.assertIs(layer.initWithColor((0, 255, 0, 255)), False)
        self.assertIsNone(SGLayer().typeto(SGLayerColor).initWithColor(sgColor4B(0, 0, 0, 0)))
        layer.changeWidth(40)
        layer.changeHeight(50)
        self.assertEqual((layer.ContentSize.width, layer.ContentSize.height), (40, 50))
        layer.changeWidthAndHeight(60, 70)
        self.assertEqual((layer.ContentSize.width, layer.ContentSize.height), (60, 70))
        self.assertEqual(rgb(layer.Color), (0, 255, 0))

    def test_a_script_subclass_passes_its_colour_on(self):
        class Panel(SGLayerColor):
            def __init__(self, name):
                SGLayerColor.__init__(self, sgColor4B(9, 8, 7, 255), 5, 6)
                self.name = name
        p = Panel('left')
        self.assertEqual((rgb(p.Color), p.ContentSize.width, p.name), ((9, 8, 7), 5, 'left'))


class GradientLayerTest(unittest.TestCase):
    def test_constructor_forms(self):
        c1, c2 = sgColor4B(255, 0, 0, 200), sgColor4B(0, 0, 255, 100)
        g = SGLayerGradient(c1, c2)
        self.assertEqual((rgb(g.StartColor), rgb(g.EndColor)), ((255, 0, 0), (0, 0, 255)))
        self.assertEqual((g.StartOpacity, g.EndOpacity), (200, 100))
        self.assertEqual((g.Vector.x, g.Vector.y), (0, -1))
        along = SGLayerGradient(start=c1, end=c2, v=SGPoint(1, 0))
        self.assertEqual((along.Vector.x, along.Vector.y), (1, 0))
        for args in [(c1,), (c1, (0, 0, 255, 100)), ()]:  # the default gradient stays
            d = SGLayerGradient(*args)
            self.assertEqual((rgb(d.StartColor), rgb(d.EndColor), d.StartOpacity), ((0, 0, 0), (0, 0, 0), 255))

    def test_properties_and_init(self):
        g = SGLayerGradient()
        g.StartColor = sgColor3B(1, 2, 3)
        g.EndColor = sgColor3B(4, 5, 6)
        g.EndColor = 7  # ignored
        g.StartOpacity = 300
        g.Vector = SGPoint(1, 1)
        g.CompressedInterpolation = 1
        self.assertEqual((rgb(g.StartColor), rgb(g.EndColor), g.StartOpacity), ((1, 2, 3), (4, 5, 6), 44))
        self.assertEqual((g.Vector.x, g.Vector.y), (1, 1))
        self.assertIs(g.CompressedInterpolation, False)
        self.assertIs(g.initWithColor(sgColor4B(1, 1, 1, 1), sgColor4B(2, 2, 2, 2), SGPoint(0, 1)), True)
        self.assertEqual((g.Vector.x, g.Vector.y, g.EndOpacity), (0, 1, 2))
        self.assertIs(g.initWithColor(sgColor4B(1, 1, 1, 1)), False)
        g.changeWidthAndHeight(3, 4)
        self.assertEqual((g.ContentSize.width, g.ContentSize.height), (3, 4))
        self.assertIsNone(SGLayerColor().typeto(SGLayerGradient).initWithColor())


class MultiplexTest(unittest.TestCase):
    def test_shows_one_layer_at_a_time(self):
        a, b, c = SGLayer(), SGLayer(), SGLayer()
        m = SGLayerMultiplex(O=[a, b])
        self.assertEqual(m.Children, (a,))
        m.switchTo(1)
        self.assertEqual(m.Children, (b,))
        self.assertIsNone(a.Parent)
        m.switchTo(5)  # out of range: nothing changes
        self.assertEqual(m.Children, (b,))
        m.addLayer(c)
        m.addLayer(SGPoint(1, 1))  # not a layer: ignored
        m.switchToAndReleaseMe(2)  # b is dropped from the list: c is now 1
        self.assertEqual(m.Children, (c,))
        m.switchTo(0)
        m.switchTo(1)
        self.assertEqual(m.Children, (c,))

    def test_init_with_layers(self):
        a, b = SGLayer(), SGLayer()
        m = SGLayerMultiplex()
        self.assertEqual(m.Children, ())
        self.assertIs(m.initWithLayers(5), False)
        self.assertIs(m.initWithLayers([stage2d.SGNode(), 3, b, a]), True)  # non-layers left out
        self.assertEqual(m.Children, (b,))
        m.switchTo(1)
        self.assertEqual(m.Children, (a,))
        self.assertIs(m.initWithLayers([]), True)
        self.assertEqual(m.Children, ())
        self.assertEqual(SGLayerMultiplex(O=5).Children, ())
        self.assertIsNone(SGLayer().typeto(SGLayerMultiplex).initWithLayers([a]))


if __name__ == '__main__':
    unittest.main()
