"""The game's own actions from scripts (stage2d.extension): the shakes around the
node's start, within bounds that grow (SGShake) or shrink (SGFallOffShake) with
time, and back at the start when they end; the progress actions' constructors
the loading bar's whole percents, and their harmlessness on targets that show
no progress."""
import unittest

import stage2d
import stage2d_test
from stage2d import SGNode, SGPoint
from stage2d.extension import SGFallOffShake, SGProgressFromTo, SGProgressTo, SGShake, UILoadingBar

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
    def run_on_bar(self, action, percent, seconds):
        """The bar's percent at every frame of the run (the first is time 0)."""
        bar = UILoadingBar()
        bar.Percent = percent
        stage2d_test.stage().addChild(bar)
        bar.runAction(action)
        seen = []
        for _ in range(int(seconds * FPS) + 1):
            step()
            seen.append(bar.Percent)
        bar.removeFromParent()
        return seen

    def check_truncated(self, seen, start, end, seconds):
        for frame, got in enumerate(seen):
            value = start + (end - start) * min(1.0, frame / (seconds * FPS))
            if 0.2 < value % 1 < 0.8:  # away from whole numbers, where float steps could go either way
                self.assertEqual(got, int(value), 'frame %d: %r for %r' % (frame, got, value))

    def test_progress_to_on_a_loading_bar_sets_whole_percents(self):
        seen = self.run_on_bar(SGProgressTo(2.0, 50), 30, 2.0)
        self.assertEqual((seen[0], seen[60], seen[-1]), (30, 40, 50))
        self.check_truncated(seen, 30, 50, 2.0)
        full = self.run_on_bar(SGProgressTo(1.0, 60), 100, 1.0)  # a full bar starts from 0
        self.assertEqual((full[0], full[30], full[-1]), (0, 30, 60))

    def test_progress_from_to_counts_down_and_its_reverse_up(self):
        seen = self.run_on_bar(SGProgressFromTo(1.0, 80, 20), 5, 1.0)
        self.assertEqual((seen[0], seen[-1]), (80, 20))
        self.assertEqual(seen, sorted(seen, reverse=True))
        self.check_truncated(seen, 80, 20, 1.0)
        back = self.run_on_bar(SGProgressFromTo(1.0, 80, 20).reverse(), 5, 1.0)
        self.assertEqual((back[0], back[-1]), (20, 80))
        self.check_truncated(back, 20, 80, 1.0)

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
