"""The engine-object bridge, script-made nodes, named schedules, call-function
actions and timers, driven frame by frame with a fixed step."""
import gc
import unittest

import stage2d
import stage2d_test


def step(n=1):
    stage2d_test.step(n)


def error_lines():
    return [t for (tag, t) in stage2d_test.log_lines() if tag == '[python-error]']


class BridgeTest(unittest.TestCase):
    def test_empty_objects_follow_the_no_engine_object_rule(self):
        self.assertIsNone(stage2d.SGObject().retainCount())
        self.assertIsNone(stage2d.SGObject().isEqual(stage2d.SGObject()))
        n = stage2d.SGNode()
        self.assertIs(n.isEqual(n), True)
        self.assertIsNone(n.isEqual(5))

    def test_retain_and_release_counts(self):
        n = stage2d.SGNode()
        before = n.retainCount()
        n.retain()
        self.assertEqual(n.retainCount(), before + 1)
        n.release()
        self.assertEqual(n.retainCount(), before)

    def test_typeto_views_the_same_engine_object(self):
        n = stage2d.SGNode()
        s = n.typeto(stage2d.SGSprite)
        self.assertIsInstance(s, stage2d.SGSprite)
        self.assertTrue(s.isEqual(n))
        self.assertIsNone(n.typeto(int))

    def test_script_made_child_keeps_its_identity_and_attributes(self):
        class Child(stage2d.SGNode):
            pass
        parent = stage2d.SGNode()
        parent.retain()
        child = Child()
        child.mark = 'mine'
        parent.addChild(child, -5, 7)
        del child
        step(2)  # the pool drains: the parent's reference keeps the child
        again = parent.getChildByTag(7)
        self.assertIsInstance(again, Child)
        self.assertEqual(again.mark, 'mine')
        self.assertIs(parent.Children[0], again)
        parent.release()

    def test_objects_of_a_destroyed_engine_object_hold_nothing(self):
        n = stage2d.SGNode()
        plain = n.typeto(stage2d.SGNode)   # a second, plain object on the same engine node
        step()                             # the engine node is released and destroyed
        self.assertIsNone(plain.retainCount())
        self.assertIsNone(plain.getChildByTag(1))
        self.assertIsNone(plain.Children)

    def test_unadded_script_node_is_inert_from_the_next_frame(self):
        n = stage2d.SGNode()
        self.assertIsNotNone(n.retainCount())
        step()
        self.assertIsNone(n.retainCount())
        self.assertIsNone(n.getChildByTag(1))

    def test_add_child_refuses_non_nodes(self):
        parent = stage2d.SGNode()
        self.assertIsNone(parent.addChild(None))
        self.assertIsNone(parent.addChild(3))
        self.assertEqual(parent.Children, ())

    def test_user_data_holds_any_object(self):
        n = stage2d.SGNode()
        self.assertIsNone(n.UserData)
        marker = object()
        n.UserData = marker
        n.UserData = marker
        self.assertIs(n.UserData, marker)


class ListConversionTest(unittest.TestCase):
    def test_array_to_list_gives_binding_type_objects(self):
        class Mine(stage2d.SGNode):
            pass
        parent = stage2d.SGNode()
        mine = Mine()
        parent.addChild(mine)
        items = stage2d_test.children_list(parent)
        self.assertEqual(len(items), 1)
        self.assertIs(type(items[0]), stage2d.SGNode)
        self.assertTrue(items[0].isEqual(mine))

    def test_array_from_list_skips_non_objects_and_refuses_empty_ones(self):
        a, b = stage2d.SGNode(), stage2d.SGNode()
        self.assertEqual(stage2d_test.array_from_list([a, 3, 'x', b]), 2)
        self.assertEqual(stage2d_test.array_from_list(7), 0)
        with self.assertRaises(ValueError) as caught:
            stage2d_test.array_from_list([a, stage2d.SGObject()])
        self.assertEqual(str(caught.exception), 'Value is NULL for type SGObject')


class LifecycleTest(unittest.TestCase):
    def test_overridden_callbacks_and_exit_clean_up(self):
        events = []

        class Life(stage2d.SGNode):
            def onEnter(self):
                events.append('enter')

            def onExit(self):
                events.append('exit')
                raise ValueError('exit broke')

            def update(self, dt):
                events.append('update')
        n = Life()
        n.retain()
        stage = stage2d_test.stage()
        stage.addChild(n)
        n.scheduleUpdate(0)
        step(2)
        self.assertEqual(events[0], 'enter')
        self.assertIn('update', events)
        stage2d_test.clear_log()
        stage.removeChild(n)
        self.assertEqual(events[-1], 'exit')
        self.assertTrue(any('exit broke' in l for l in error_lines()))
        del events[:]
        step(3)
        self.assertEqual(events, [])  # unscheduled by the exit, despite the exception
        n.release()


class TimedUpdateTest(unittest.TestCase):
    def test_half_second_interval_at_sixty_frames(self):
        calls = []

        class Ticker(stage2d.SGNode):
            def update(self, dt):
                calls.append(dt)
        holder = stage2d_test.stage()
        t = Ticker()
        holder.addChild(t)
        t.scheduleUpdate(0.5)
        step(120)  # two seconds
        self.assertIn(len(calls), (3, 4, 5))
        for dt in calls:
            self.assertAlmostEqual(dt, 1.0 / 60, places=4)
        t.unscheduleUpdate()

    def test_exception_in_update_is_printed_and_the_game_goes_on(self):
        class Broken(stage2d.SGNode):
            def update(self, dt):
                raise ValueError('update broke')
        b = Broken()
        stage2d_test.stage().addChild(b)
        b.scheduleUpdate(0)
        stage2d_test.clear_log()
        step(3)
        self.assertTrue(any('update broke' in l for l in error_lines()))
        b.unscheduleUpdate()


class SystemExitTest(unittest.TestCase):
    def test_system_exit_in_a_callback_does_not_end_the_game(self):
        class Quitter(stage2d.SGNode):
            def update(self, dt):
                raise SystemExit(3)
        q = Quitter()
        stage2d_test.stage().addChild(q)
        q.scheduleUpdate(0)
        step(2)
        q.unscheduleUpdate()
        q.removeFromParent()
        self.assertTrue(any('SystemExit' in l for l in error_lines()))


class NamedScheduleTest(unittest.TestCase):
    def test_schedule_replace_unschedule(self):
        ticks = []

        class Clock(stage2d.SGNode):
            def tick(self, dt):
                ticks.append(dt)
        c = Clock()
        stage2d_test.stage().addChild(c)
        c.schedule('tick', 0.1)
        c.schedule('tick', 0.5)   # replaces the first
        c.schedule('', 1.0)       # nothing
        c.unschedule('nothing')   # nothing
        step(60)
        self.assertIn(len(ticks), (1, 2))
        c.unscheduleAllSelectors()  # named schedules stay
        del ticks[:]
        step(60)
        self.assertIn(len(ticks), (1, 2, 3))
        c.unschedule('tick')
        del ticks[:]
        step(60)
        self.assertEqual(ticks, [])

    def test_exception_in_a_scheduled_method_does_not_stop_it(self):
        runs = []

        class Flaky(stage2d.SGNode):
            def tick(self, dt):
                runs.append(dt)
                raise KeyError('tick broke')
        f = Flaky()
        stage2d_test.stage().addChild(f)
        f.schedule('tick', 0)
        stage2d_test.clear_log()
        step(3)
        self.assertGreaterEqual(len(runs), 2)
        self.assertGreaterEqual(len([l for l in error_lines() if 'tick broke' in l]), 2)
        f.unschedule('tick')


class CallFuncTest(unittest.TestCase):
    def run_callfunc(self, *args, **kwargs):
        calls = []

        def f(*a):
            calls.append(a)
            return 'ignored'
        node = Marked()
        stage2d_test.stage().addChild(node)
        node.runAction(stage2d.SGCallFunc(f, *args, **kwargs))
        step(2)
        same = [a[0].isEqual(node) for a in calls if a and isinstance(a[0], stage2d.SGObject)]
        node.removeFromParent()  # the script-made node is destroyed: its object holds nothing now
        self.assertIsNone(node.retainCount())
        return same, calls

    def test_argument_combinations(self):
        node, calls = self.run_callfunc()
        self.assertEqual(calls, [()])
        same, calls = self.run_callfunc(has_self=True)
        self.assertEqual(len(calls), 1)
        self.assertIs(type(calls[0][0]), stage2d.SGNode)  # a new binding object, not the script's
        self.assertEqual(same, [True])
        self.assertEqual(self.run_callfunc(5)[1], [(5,)])
        self.assertEqual(self.run_callfunc(5, True)[1], [(5,)])
        self.assertEqual(self.run_callfunc(has_self=1)[1], [()])

    def test_a_copy_outlives_its_original(self):
        calls = []
        node = Marked()
        stage2d_test.stage().addChild(node)
        duplicate = stage2d.SGCallFunc(lambda value: calls.append(value), 'v').copy()
        step(2)  # the original's Python object is gone from the script; the copy keeps it
        gc.collect()
        node.runAction(duplicate)
        step(2)
        self.assertEqual(calls, ['v'])
        duplicate.release()
        node.removeFromParent()

    def test_not_callable_runs_nothing_and_exceptions_are_reported(self):
        node = Marked()
        stage2d_test.stage().addChild(node)
        node.runAction(stage2d.SGCallFunc(42))
        stage2d_test.clear_log()

        def broken():
            raise RuntimeError('callfunc broke')
        node.runAction(stage2d.SGCallFunc(broken))
        step(2)
        texts = [t for (tag, t) in stage2d_test.log_lines()]
        self.assertIn('***** callfunc broke\n', texts)
        node.removeFromParent()


class Marked(stage2d.SGNode):
    pass


class TimerTest(unittest.TestCase):
    def test_timer_fires_only_when_driven(self):
        fired = []
        t = stage2d.SGTimer(lambda elapsed: fired.append(elapsed), 0.5)
        step(60)
        self.assertEqual(fired, [])
        for _ in range(8):
            t.update(0.25)
        self.assertEqual(fired, [0.5])  # no repeats: it fires once
        again = []
        r = stage2d.SGTimer(selector=lambda elapsed: again.append(elapsed), fSeconds=0.5, nRepeat=2)
        for _ in range(20):
            r.update(0.25)
        self.assertEqual(len(again), 3)
        r.release()
        self.assertAlmostEqual(t.Interval, 0.5)
        t.Selector = 5  # ignored
        self.assertTrue(callable(t.Selector))
        t.release()

    def test_scheduler_time_scale_speeds_up_timed_updates(self):
        s = stage2d_test.scheduler()
        self.assertEqual(type(s).__name__, 'SGScheduler')
        self.assertEqual(s.TimeScale, 1.0)
        dts = []

        class Fast(stage2d.SGNode):
            def update(self, dt):
                dts.append(dt)
        f = Fast()
        stage2d_test.stage().addChild(f)
        f.scheduleUpdate(0)
        s.TimeScale = 2.0
        step(3)
        s.TimeScale = 1.0
        f.unscheduleUpdate()
        self.assertAlmostEqual(dts[-1], 2.0 / 60, places=4)
        s.TimeScale = 'fast'  # ignored
        self.assertEqual(s.TimeScale, 1.0)


class LeakTest(unittest.TestCase):
    def test_many_script_objects_come_and_go(self):
        class Temp(stage2d.SGNode):
            def tick(self, dt):
                pass
        stage2d.SGCallFunc(lambda: None)  # the shared call-function delegate lives on
        step(2)
        gc.collect()
        python_before = len(gc.get_objects())
        engine_before = stage2d_test.engine_objects()
        for round_ in range(20):
            for i in range(50):
                t = Temp()
                t.schedule('tick', 0)
                t.UserData = [i]
                stage2d.SGCallFunc(lambda: None, i)
                stage2d.SGTimer(lambda e: None, 0.1).release()
            del t
            step(2)
        gc.collect()
        self.assertLess(len(gc.get_objects()) - python_before, 50)
        self.assertEqual(stage2d_test.engine_objects(), engine_before)


if __name__ == '__main__':
    unittest.main()
