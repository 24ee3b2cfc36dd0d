"""The interpreter's type attribute cache serves binding types and script classes
derived from them: a class attribute changed after its first lookups is seen at
once, through the instance, through a subclass, and by the engine's callbacks."""
import unittest

import stage2d
import stage2d_test
from stage2d import SGLayer, SGNode


def setUpModule():
    stage2d_test.step()


class ScriptLayer(SGLayer):
    speed = 1

    def label(self):
        return 'first'


class Deeper(ScriptLayer):
    pass


class TypeCacheTest(unittest.TestCase):
    def test_class_attributes_changed_after_use_are_seen(self):
        layer, deeper = ScriptLayer(), Deeper()
        for _ in range(100):  # warm the cache
            self.assertEqual((layer.speed, deeper.speed, layer.label()), (1, 1, 'first'))
        ScriptLayer.speed = 2
        ScriptLayer.label = lambda self: 'second'
        self.assertEqual((layer.speed, deeper.speed, deeper.label()), (2, 2, 'second'))
        Deeper.speed = 3
        self.assertEqual((layer.speed, deeper.speed), (2, 3))
        del Deeper.speed
        self.assertEqual(deeper.speed, 2)
        del ScriptLayer.speed
        self.assertRaises(AttributeError, getattr, deeper, 'speed')

    def test_engine_callbacks_find_a_method_added_after_use(self):
        calls = []

        class Entering(SGNode):
            pass

        first = Entering()
        stage2d_test.stage().addChild(first)
        stage2d_test.stage().removeChild(first, True)
        Entering.onEnter = lambda self: calls.append(self)
        second = Entering()
        stage2d_test.stage().addChild(second)
        self.assertEqual(calls, [second])
        stage2d_test.stage().removeChild(second, True)

    def test_binding_types_stay_closed_and_their_members_cached(self):
        node = SGNode()
        for _ in range(100):
            node.PositionX
        self.assertRaises(TypeError, setattr, SGNode, 'PositionX', 5)
        self.assertRaises(TypeError, setattr, SGLayer, 'speed', 5)
        node.PositionX = 7
        self.assertEqual(node.PositionX, 7)
        self.assertRaises(AttributeError, getattr, node, 'speed')
        self.assertTrue(SGNode.__flags__ & (1 << 18), 'the version-tag flag')


if __name__ == '__main__':
    unittest.main()
