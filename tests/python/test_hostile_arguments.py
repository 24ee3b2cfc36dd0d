"""Every class, method and property of the script modules, called with hostile
arguments: missing, extra, of every wrong type, out of range, huge, negative, NaN,
and engine objects of other kinds. Each may raise or be ignored; none may crash the
process, corrupt memory (this file also runs under the sanitizers) or leave the
engine unable to draw. Nodes are put in the running scene and drawn after their
methods have been called, so that what a bad value left behind is drawn too."""
import types
import unittest

import halvor.sdk.QZMobileSDK
import stage2d
import stage2d.extension
import stage2d.halvor
import stage2d_test
import StageSound

MODULES = (stage2d, StageSound, stage2d.extension, stage2d.halvor, halvor.sdk.QZMobileSDK)

# The director's end() stops the run itself.
SKIP = {'end'}


def hostile_values():
    return [None, 0, -1, 1, 7, 2 ** 31, -2 ** 31 - 1, 2 ** 64, 1e308, -1e308, float('nan'), float('inf'),
            '', 'x', 'x' * 5000, '../../../../etc/passwd', '\x00a', u'\u00e9', [], [1, 2], {}, {'a': 1}, (),
            (1, 2), object(), lambda *a: None, stage2d.SGPoint(1, 2), stage2d.SGSize(-5, -5),
            stage2d.SGRect(0, 0, -1, -1), stage2d.sgColor3B(1, 2, 3), stage2d.SGNode(), stage2d.SGSprite()]


def argument_lists(values):
    few = [None, 0, -1, 'x', '', 1e308, stage2d.SGPoint(), stage2d.SGNode(), []]
    lists = [()] + [(v,) for v in values]
    lists += [(a, b) for a in few for b in few]
    lists += [(a,) * 3 for a in few] + [(a,) * 6 for a in few] + [tuple(range(9))]
    return lists


def call_quietly(function, *args):
    try:
        return function(*args)
    except Exception:  # raising is an allowed answer; crashing is not
        return None


def step(n=1):
    stage2d_test.step(n)


class HostileArguments(unittest.TestCase):
    def setUp(self):
        step()
        self.scene = stage2d.SGScene()
        stage2d.sharedDirector.replaceScene(self.scene)
        step(2)
        self.values = hostile_values()
        self.arguments = argument_lists(self.values)

    def sweep_object(self, target):
        for name in sorted(dir(target)):
            if name.startswith('__') or name in SKIP:
                continue
            try:
                value = getattr(target, name)
            except Exception:
                continue
            if callable(value):
                for args in self.arguments:
                    call_quietly(getattr(target, name), *args)
            elif not isinstance(target, type):
                for v in self.values:
                    call_quietly(setattr, target, name, v)
                call_quietly(getattr, target, name)

    def draw(self, obj):
        director = stage2d.sharedDirector
        if isinstance(obj, stage2d.SGScene):
            call_quietly(director.replaceScene, obj)
            step(2)
            director.replaceScene(self.scene)
            step(2)
        elif isinstance(obj, stage2d.SGNode):
            call_quietly(self.scene.addChild, obj)
            step()
            call_quietly(obj.removeFromParentAndCleanup, True)
        step()

    def test_module_functions(self):
        for module in MODULES:
            for name in sorted(dir(module)):
                function = getattr(module, name)
                if isinstance(function, types.BuiltinFunctionType) and name not in SKIP:
                    for args in self.arguments:
                        call_quietly(function, *args)
        step()

    def test_every_class_its_constructor_methods_and_properties(self):
        classes = []
        for module in MODULES:
            for name in sorted(dir(module)):
                cls = getattr(module, name)
                if isinstance(cls, type) and cls not in classes:
                    classes.append(cls)
        self.assertGreater(len(classes), 150)
        for cls in classes:
            made = [obj for obj in (call_quietly(cls, *args) for args in self.arguments) if obj is not None]
            # A few of the objects each class made, the class itself when it made none.
            for obj in made[:3] or [cls]:
                self.sweep_object(obj)
                self.draw(obj)
        # The engine still runs and draws, once the settings the calls changed are
        # set back: a full-screen colour layer shows.
        director, view = stage2d.sharedDirector, stage2d.sharedOpenGLView
        director.resume()
        view.setFrameSize(960, 640)
        view.setDesignResolutionSize(960, 640, stage2d.kResolutionExactFit)
        director.setProjection(stage2d.kSGDirectorProjection2D)
        director.setGLDefaultValues()
        director.setDepthTest(False)
        scene = stage2d.SGScene()
        scene.addChild(stage2d.SGLayerColor(stage2d.sgColor4B(200, 30, 40, 255)))
        director.replaceScene(scene)
        step(3)
        self.assertEqual(stage2d_test.pixel(480, 320)[:3], (200, 30, 40))


if __name__ == '__main__':
    unittest.main()
