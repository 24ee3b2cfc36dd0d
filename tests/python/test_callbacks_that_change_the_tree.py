"""Script callbacks that change the engine under the call that is running them.

Every place the engine calls a script is tried: a call-function action in a
sequence, a spawn and a repeat; the timed update; a named schedule; the four
lifecycle callbacks through a transition; the touch callbacks of layers that take
touches one by one and all at once; the back key; an accelerometer reading; a
widget's touch listener. From each one, a callback does one thing that pulls the
ground away: it removes or cleans up its own node, clears its parent or its
children, replaces, pushes or pops the scene, stops its actions, unschedules,
moves itself to another parent, or raises. None of this may crash the process or
corrupt memory (this file also runs under the sanitizers). Every callback must
have been reached, and the engine must still draw at the end."""
import unittest

import stage2d
import stage2d.extension as ext
import stage2d_test
from stage2d import (SGCallFunc, SGDelayTime, SGLayer, SGMoveBy, SGNode, SGPoint, SGRepeat, SGScene, SGSequence,
                     SGSize, SGSpawn, SGSprite)

D = stage2d.sharedDirector
DOWN, MOVE, UP = 0, 1, 2
KEY_BACK = 4


def step(n=1):
    stage2d_test.step(n)


def raise_error(node):
    raise ValueError('from a callback')


def move_to_the_stage(node):
    node.retain()
    node.removeFromParentAndCleanup(False)
    stage2d_test.stage().addChild(node)
    node.release()


# What a callback does to the engine that called it.
GROUND_PULLERS = [
    ('remove with clean-up', lambda n: n.removeFromParentAndCleanup(True)),
    ('remove', lambda n: n.removeFromParentAndCleanup(False)),
    ('clean up', lambda n: n.cleanup()),
    ('stop actions', lambda n: n.stopAllActions()),
    ('unschedule update', lambda n: n.unscheduleUpdate()),
    ('unschedule all', lambda n: n.unscheduleAllSelectors()),
    ('clear the parent', lambda n: n.Parent and n.Parent.removeAllChildrenWithCleanup(True)),
    ('clear the children', lambda n: n.removeAllChildrenWithCleanup(True)),
    ('replace the scene', lambda n: D.replaceScene(SGScene())),
    ('push a scene', lambda n: D.pushScene(SGScene())),
    ('pop the scene', lambda n: D.popScene()),
    ('run an action', lambda n: n.runAction(SGMoveBy(0.05, SGPoint(1, 1)))),
    ('reorder', lambda n: n.Parent and n.Parent.reorderChild(n, 5)),
    ('move to the stage', move_to_the_stage),
    ('raise', raise_error),
]


class CallbacksThatChangeTheTree(unittest.TestCase):
    def setUp(self):
        step()
        self.stop_named = []  # named schedules outlive clean-up: they are stopped by hand

    def fresh_stage(self):
        for node in self.stop_named:
            node.unschedule('tick')
        del self.stop_named[:]
        D.popToRootScene()
        D.replaceScene(SGScene())
        step(3)
        return stage2d_test.stage()

    def run_site(self, site, build):
        """build(stage, callback) sets up the callers of callback(node) on a fresh stage."""
        for name, pull in GROUND_PULLERS:
            calls = [0]

            def callback(node, pull=pull, calls=calls):
                calls[0] += 1
                pull(node)
            build(self.fresh_stage(), callback)
            step(6)
            for kind in (DOWN, MOVE, UP):
                stage2d_test.touch(kind, 1, 480, 320)
                step()
            stage2d_test.key_down(KEY_BACK)
            stage2d_test.accelerometer(0.1, 0.2, 0.3, 1.0)
            step(4)
            self.assertGreater(calls[0], 0, (site, name))
        self.fresh_stage()

    def test_call_function_actions(self):
        def build(stage, callback):
            node = SGSprite()
            child = SGNode()
            stage.addChild(node)
            node.addChild(child)
            node.runAction(SGSequence([SGDelayTime(0.02), SGCallFunc(lambda: callback(node)),
                                       SGMoveBy(0.05, SGPoint(3, 3))]))
            child.runAction(SGSpawn([SGCallFunc(lambda: callback(child)), SGMoveBy(0.05, SGPoint(3, 3))]))
            node.runAction(SGRepeat(SGSequence([SGCallFunc(lambda: callback(node)), SGDelayTime(0.01)]), 3))
        self.run_site('call function', build)

    def test_timed_updates(self):
        def build(stage, callback):
            class Updated(SGNode):
                def update(self, dt):
                    callback(self)
            node, child = Updated(), Updated()
            stage.addChild(node)
            node.addChild(child)
            node.scheduleUpdate(0)
            child.scheduleUpdate(0)
        self.run_site('timed update', build)

    def test_named_schedules(self):
        def build(stage, callback):
            class Ticking(SGNode):
                def tick(self, dt):
                    callback(self)
            every, once = Ticking(), Ticking()
            stage.addChild(every)
            stage.addChild(once)
            every.schedule('tick', 0)
            once.scheduleOnce('tick', 0.01)
            self.stop_named.extend([every, once])
        self.run_site('named schedule', build)

    def test_lifecycle_callbacks_through_a_transition(self):
        for name in ('onEnter', 'onExit', 'onEnterTransitionDidFinish', 'onExitTransitionDidStart'):
            def build(stage, callback, name=name):
                Living = type('Living', (SGLayer,), {name: lambda self: callback(self)})
                layer = Living()
                stage.addChild(layer)
                layer.addChild(Living())
                step(2)
                D.replaceScene(stage2d.SGTransitionFade(0.05, SGScene()))
            self.run_site(name, build)

    def test_input_callbacks(self):
        names = ('sgTouchBegan', 'sgTouchMoved', 'sgTouchEnded', 'sgTouchesBegan', 'sgTouchesMoved', 'sgTouchesEnded',
                 'keyBackClicked', 'didAccelerate')
        for name in names:
            def build(stage, callback, name=name):
                def handler(self, *args):
                    callback(self)
                    return True
                Listening = type('Listening', (SGLayer,), {name: handler})
                mode = stage2d.kSGTouchesAllAtOnce if name.startswith('sgTouches') else stage2d.kSGTouchesOneByOne
                for _ in range(2):
                    layer = Listening()
                    stage.addChild(layer)
                    layer.TouchMode = mode
                    layer.TouchEnabled = True
                    layer.KeypadEnabled = True
                    layer.AccelerometerEnabled = True
            self.run_site(name, build)
        # The engine still draws: a full-screen colour layer shows.
        scene = SGScene()
        scene.addChild(stage2d.SGLayerColor(stage2d.sgColor4B(30, 200, 40, 255)))
        D.replaceScene(scene)
        step(3)
        self.assertEqual(stage2d_test.pixel(480, 320)[:3], (30, 200, 40))

    def test_widget_touch_listeners(self):
        def build(stage, callback):
            root = ext.UILayout()
            root.Size = SGSize(960, 640)
            stage.addChild(root)
            for kind in (ext.UIButton, ext.UISlider, ext.UIImageView, ext.UILayout, ext.UIButton):
                widget = kind()
                widget.TouchEnabled = True
                widget.Size = SGSize(960, 640)
                widget.Position = SGPoint(480, 320)
                root.addChild(widget)
                widget.addTouchEventListener(lambda event, widget=widget: callback(widget))
        self.run_site('widget listener', build)


if __name__ == '__main__':
    unittest.main()
