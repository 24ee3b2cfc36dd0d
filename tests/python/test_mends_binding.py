"""Lifetimes the binding must get right when a script does the unusual: a
call-function action initialised twice, a release of a reference the script
never took, a timer initialised again, schedules of a dead node, and the
do-nothing node methods given keywords."""
import sys
import unittest

import stage2d
import stage2d.extension
import stage2d_test


def step(n=1):
    stage2d_test.step(n)


def refused_lines():
    return [t for (tag, t) in stage2d_test.log_lines() if 'refused' in t]


class Marked(stage2d.SGNode):
    pass


class CallFuncAgainTest(unittest.TestCase):
    def setUp(self):
        step()  # a scene runs from the first frame on
        self.node = Marked()
        stage2d_test.stage().addChild(self.node)
        self.calls = []

    def tearDown(self):
        self.node.removeFromParent()

    def record(self, *args):
        self.calls.append(('f',) + args)

    def other(self, *args):
        self.calls.append(('g',) + args)

    def test_second_init_replaces_the_callback_of_the_action(self):
        for again, expected in [((5,), []),
                                ((self.other,), [('g',)]),
                                ((self.other, 'q'), [('g', 'q')]),
                                ((), [])]:  # a failed parse leaves no callback
            del self.calls[:]
            cf = stage2d.SGCallFunc(self.record, 'p')
            cf.__init__(*again)
            self.node.runAction(cf)
            step(2)
            self.assertEqual(self.calls, expected, again)

    def test_copies_made_before_keep_the_first_callback(self):
        cf = stage2d.SGCallFunc(self.record, 'p')
        dup = cf.copy()
        cf.__init__(self.other)
        self.node.runAction(dup)
        self.node.runAction(cf)
        del cf
        step(2)
        self.assertEqual(sorted(self.calls), [('f', 'p'), ('g',)])
        dup.release()

    def test_callback_that_reinitialises_its_own_action(self):
        holder = []

        def first(value):
            holder[0].__init__(self.other)  # drops the record that is running
            self.calls.append(('first', value))
        holder.append(stage2d.SGCallFunc(first, 'v'))
        self.node.runAction(holder[0])
        step(2)
        self.assertEqual(self.calls, [('first', 'v')])


class ScriptReleaseTest(unittest.TestCase):
    def test_release_of_a_reference_the_script_never_took_is_refused(self):
        parent = stage2d.SGNode()
        parent.retain()
        child = stage2d.SGNode()
        parent.addChild(child)
        for name, obj in [('release', stage2d.SGNode()),
                          ('autorelease', stage2d.SGNode()),
                          ('release', child)]:
            stage2d_test.clear_log()
            count = obj.retainCount()
            getattr(obj, name)()
            self.assertEqual(obj.retainCount(), count, name)
            self.assertEqual(refused_lines(),
                             [name + '() refused: the script holds no reference of its own on this object'])
        step(2)  # the pool drains what it holds: nothing is freed twice
        self.assertEqual(parent.ChildrenCount, 1)
        self.assertEqual(child.retainCount(), 1)
        parent.release()

    def test_the_script_gives_up_exactly_what_it_took(self):
        n = stage2d.SGNode()
        n.retain()
        n.retain()
        n.release()
        n.autorelease()
        stage2d_test.clear_log()
        n.release()  # one too many
        self.assertEqual(len(refused_lines()), 1)
        step(2)
        self.assertIsNone(n.retainCount())  # both pool references drained: freed

    def test_a_copy_belongs_to_the_script(self):
        dup = stage2d.SGCallFunc(lambda: None).copy()
        self.assertEqual(dup.retainCount(), 1)
        stage2d_test.clear_log()
        dup.release()
        self.assertEqual(refused_lines(), [])
        self.assertIsNone(dup.retainCount())


class TimerAgainTest(unittest.TestCase):
    def test_second_init_takes_no_second_reference(self):
        fired = []
        t = stage2d.SGTimer(lambda e: fired.append(e), 0.5)
        step()
        self.assertEqual(t.retainCount(), 1)
        t.__init__(lambda e: fired.append(-e), 0.25)
        self.assertEqual(t.retainCount(), 1)
        t.update(0.25)
        self.assertEqual(fired, [-0.25])
        t.release()
        self.assertIsNone(t.retainCount())


class ScheduleUpdateTest(unittest.TestCase):
    def test_default_update_object_does_not_keep_the_script_object(self):
        net = stage2d.extension.SGNetwork()
        before = sys.getrefcount(net)
        for _ in range(5):
            net.scheduleUpdate()
        self.assertEqual(sys.getrefcount(net), before)
        net.unscheduleUpdate()


class NamedScheduleTest(unittest.TestCase):
    def test_unschedule_after_the_engine_node_died(self):
        ticks = []

        class Ticker(stage2d.SGNode):
            def tick(self, dt):
                ticks.append(dt)
        n = Ticker()
        n.schedule('tick', 0)
        step(2)
        self.assertIsNone(n.retainCount())  # the engine node is gone
        self.assertTrue(ticks)
        n.unschedule('tick')
        del ticks[:]
        step(3)
        self.assertEqual(ticks, [])


class DoNothingMethodsTest(unittest.TestCase):
    NAMES = ['onEnter', 'onEnterTransitionDidFinish', 'onExit', 'onExitTransitionDidStart', 'isScheduled',
             'nodeToParentTransform', 'parentToNodeTransform', 'nodeToWorldTransform', 'worldToNodeTransform',
             'setAdditionalTransform']

    def test_any_arguments_and_keywords_are_accepted(self):
        n = stage2d.SGNode()
        for name in self.NAMES:
            method = getattr(n, name)
            self.assertIsNone(method(), name)
            self.assertIsNone(method(1, 'x', key=2, other=None), name)


if __name__ == '__main__':
    unittest.main()
