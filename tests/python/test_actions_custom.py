"""The game's own actions from scripts (stage2d.extension): the shakes around the
node's start, within bounds that grow (SGShake) or shrink (SGFallOffShake) with
time, and back at the start when they end; the progress actions' constructors
and their harmlessness on targets that show no progress."""
import unittest

import stage2d
import stage2d_test
from stage2d import SGNode, SGPoint
from stage2d.extension import SGFallOffShake, SGProgressFromTo, SGProgressTo, SGShake

FPS = 60


def step(n=1):
    stage2d_test.step(n)


def setUpModule():
    step()


def shake_offsets(action, start=(40, 30), seconds=1.0):
    """Runs the action on a node at `start`; the offsets of each frame (the first
    one is time 0) and where the node is once the action has ended."""
    node = SGNode()
    node.Position = SGPoint(*start)
    stage2d_test.stage().addChild(node)
    node.runAction(action)
    offsets = []
    for _ in range(int(seconds * FPS) + 1):
        step()
        offsets.append((node.Position.x - start[0], node.Position.y - start[1]))
    step()
    end = (node.Position.x, node.Position.y)
    node.removeFromParent()
    return offsets, end


class ShakeTest(unittest.TestCase):
    def test_shake_grows_within_its_strength_and_ends_at_the_start(self):
        offsets, end = shake_offsets(SGShake(1.0, 10))
        self.assertEqual(offsets[0], (0, 0))  # t = 0: no amplitude yet
        for frame, (dx, dy) in enumerate(offsets):
            bound = 10 * min(1.0, frame / float(FPS)) + 1e-3
            self.assertLessEqual(abs(dx), bound, frame)
            self.assertLessEqual(abs(dy), bound, frame)
        late = offsets[FPS // 2:]
        self.assertGreater(max(abs(dx) for dx, _ in late), 2)  # it does shake, on both axes
        self.assertGreater(max(abs(dy) for _, dy in late), 2)
        self.assertGreater(len(set(late)), len(late) // 2)
        self.assertEqual(end, (40, 30))

    def test_fall_off_shake_shrinks_to_nothing(self):
        offsets, end = shake_offsets(SGFallOffShake(0.5, 12), seconds=0.5)
        for frame, (dx, dy) in enumerate(offsets):
            bound = 12 * max(0.0, 1 - frame / (0.5 * FPS)) + 1e-3
            self.assertLessEqual(abs(dx), bound, frame)
            self.assertLessEqual(abs(dy), bound, frame)
        early = max(max(abs(dx), abs(dy)) for dx, dy in offsets[:8])
        self.assertGreater(early, 4)
        self.assertEqual(offsets[-1], (0, 0))
        self.assertEqual(end, (40, 30))

    def test_types_and_constructors(self):
        for cls, args in ((SGShake, (1.0, 5)), (SGFallOffShake, (1.0, 5)), (SGProgressTo, (1.0, 50)),
                          (SGProgressFromTo, (1.0, 80, 20))):
            self.assertTrue(issubclass(cls, stage2d.SGActionInterval))
            self.assertEqual(cls.__doc__, 'Python %s Action-Object' % cls.__name__)
            action = cls(*args)
            self.assertEqual((action.Done, action.Duration), (False, 1.0), cls)
            self.assertIsNone(cls(*args[:-1]).Done, cls)  # every argument is required
            self.assertIsNone(cls(*(args[:-1] + ('x',))).Done, cls)
        self.assertTrue(SGShake(duration=2.0, strength=3).Done is False)
        self.assertTrue(SGProgressFromTo(duration=1.0, fromPer=1, toPer=2).Done is False)
        self.assertIsNone(SGShake(1.0, 5).reverse())
        self.assertIsNone(SGProgressTo(1.0, 5).reverse())
        back = SGProgressFromTo(1.0, 80, 20).reverse()
        self.assertIsInstance(back, stage2d.SGActionInterval)
        self.assertEqual(back.Duration, 1.0)


class ProgressTest(unittest.TestCase):
    def test_progress_on_a_node_without_progress_changes_nothing(self):
        node = SGNode()
        node.Position = SGPoint(3, 4)
        stage2d_test.stage().addChild(node)
        stage2d_test.clear_log()
        node.runAction(stage2d.SGSequence([SGProgressTo(0.2, 50), SGProgressFromTo(0.2, 80, 20)]))
        step(30)
        self.assertEqual((node.Position.x, node.Position.y, node.numberOfRunningActions), (3, 4, 0))
        self.assertEqual([t for (tag, t) in stage2d_test.log_lines() if 'error' in tag], [])
        node.removeFromParent()


if __name__ == '__main__':
    unittest.main()
