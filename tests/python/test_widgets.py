"""Widget base and layouts for scripts: the widget bridge-out, touch handlers
reached by real device touches through a widget tree on the stage, hit testing
that respects visibility, enabling and clipping, percent sizes and positions,
the four layout types, and the property conventions of UIWidget and UILayout."""
import unittest

import stage2d
import stage2d_test
from stage2d import SGPoint, SGSize, sgColor3B
from stage2d.extension import (UIButton, UIImageView, UILabel, UILabelAtlas, UILayout, UILoadingBar, UISlider,
                               UITextField, UIWidget)
import stage2d.extension as ext

HEIGHT = 640  # the test surface is 960 x 640; device touches count y from the top
DOWN, MOVE, UP, CANCEL = 0, 1, 2, 3


def step(n=1):
    stage2d_test.step(n)


def setUpModule():
    step()


def touch(kind, x, y, touch_id=1):
    """A device touch at (x, y) in GL points (origin bottom left)."""
    stage2d_test.touch(kind, touch_id, x, HEIGHT - y)


def tap(x, y):
    touch(DOWN, x, y)
    touch(UP, x, y)


def xy(p):
    return (round(p.x, 3), round(p.y, 3))


def wh(s):
    return (round(s.width, 3), round(s.height, 3))


def button(w, h, x, y):
    b = UIButton()
    b.Size = SGSize(w, h)
    b.Position = SGPoint(x, y)
    return b


class Stage(unittest.TestCase):
    """A root layout the size of the screen on the running scene, removed afterwards."""

    def setUp(self):
        self.root = UILayout()
        self.root.Size = SGSize(960, 640)
        stage2d_test.stage().addChild(self.root)
        step()

    def tearDown(self):
        self.root.removeFromParent()
        step()

    def listen(self, widget):
        events = []
        widget.addTouchEventListener(events.append)
        return events


class BridgeOutTest(unittest.TestCase):
    KINDS = [(UIButton, 'Button'), (UILabel, 'Label'), (UIImageView, 'ImageView'), (UITextField, 'TextField'),
             (UILabelAtlas, 'LabelAtlas'), (UISlider, 'Slider'), (UILoadingBar, 'LoadingBar'), (UILayout, 'Layout')]

    def test_engine_made_widgets_come_back_as_the_type_of_their_description(self):
        for kind, description in self.KINDS:
            copy = kind().clone()  # a toolkit widget that no script made
            self.assertIs(type(copy), kind, description)
            self.assertEqual(copy.description, description)

    def test_script_made_widgets_come_back_as_their_own_object_and_children_as_plain_widgets(self):
        layout = UILayout()
        mine = UIButton()
        mine.Tag = 7
        layout.addChild(mine)
        self.assertIs(layout.getChildByTag(7), mine)
        copy = layout.clone()
        child = copy.getChildByTag(7)
        self.assertIs(type(child), UIButton)
        self.assertIsNot(child, mine)
        self.assertEqual([type(c) for c in copy.Children], [UIWidget])
        self.assertEqual(copy.Children[0].description, 'Button')
        self.assertIs(type(child.Parent), UIWidget)
        self.assertIsNone(copy.getChildByTag(8))
        self.assertIsNone(copy.getChildByName('missing'))

    def test_a_widget_that_holds_nothing_does_nothing(self):
        w = UIWidget()
        for name in ('Position', 'Size', 'Visible', 'Name', 'description', 'Children', 'Parent', 'Color'):
            self.assertIsNone(getattr(w, name), name)
        w.Visible = True
        self.assertIsNone(w.addChild(UIButton()))
        self.assertIsNone(w.addTouchEventListener(lambda t: None))
        self.assertIsNone(w.clone())
        self.assertIsNone(w.clippingParentAreaContainPoint(SGPoint(0, 0)))


class PropertyTest(unittest.TestCase):
    def test_flags_take_only_true_and_opacity_keeps_eight_bits(self):
        b = UIButton()
        b.Visible = 1
        self.assertIs(b.Visible, False)
        b.Visible = True
        self.assertIs(b.Visible, True)
        b.Opacity = 300
        self.assertEqual(b.Opacity, 44)

    def test_name_takes_a_string_or_a_tuple_of_one(self):
        b = UIButton()
        b.Name = 'title'
        self.assertEqual(b.Name, 'title')
        b.Name = ('other',)
        self.assertEqual(b.Name, 'other')
        b.Name = 5
        self.assertEqual(b.Name, 'other')

    def test_layout_colour_is_write_only_and_widget_colour_readable(self):
        layout = UILayout()
        with self.assertRaises(AttributeError):
            layout.Color
        layout.Color = sgColor3B(1, 2, 3)
        label = UILabel()
        label.Color = sgColor3B(1, 2, 3)
        self.assertEqual((label.Color.r, label.Color.g, label.Color.b), (1, 2, 3))

    def test_values_of_the_wrong_kind_are_ignored(self):
        b = UIButton()
        b.Size = SGSize(10, 20)
        b.Size = (30, 40)
        b.Position = (1, 2)
        self.assertEqual(wh(b.Size), (10.0, 20.0))
        self.assertEqual(xy(b.Position), (0.0, 0.0))
        self.assertIsNone(b.clippingParentAreaContainPoint((1, 2)))

    def test_edges_in_parent_follow_size_and_anchor(self):
        b = button(40, 20, 100, 50)  # anchor at the centre
        self.assertEqual((b.LeftInParent, b.BottomInParent, b.RightInParent, b.TopInParent), (80, 40, 120, 60))
        self.assertEqual(b.WidgetType, ext.WidgetTypeWidget)
        self.assertEqual(UILayout().WidgetType, ext.WidgetTypeContainer)


class PercentTest(Stage):
    def test_percent_size_and_position_follow_the_parent_when_it_resizes(self):
        panel = UILayout()
        panel.Size = SGSize(200, 100)
        child = UIButton()
        child.SizeType = ext.SIZE_PERCENT
        child.PositionType = ext.POSITION_PERCENT
        panel.addChild(child)
        child.SizePercent = SGPoint(0.5, 0.25)
        child.PositionPercent = SGPoint(0.5, 0.5)
        self.assertEqual((wh(child.Size), xy(child.Position)), ((100, 25), (100, 50)))
        panel.Size = SGSize(400, 200)
        self.assertEqual((wh(child.Size), xy(child.Position)), ((200, 50), (200, 100)))
        absolute = button(30, 30, 40, 20)
        panel.addChild(absolute)
        self.assertEqual(xy(absolute.PositionPercent), (0.1, 0.1))
        panel.Size = SGSize(100, 100)
        self.assertEqual((wh(absolute.Size), xy(absolute.Position)), ((30, 30), (40, 20)))


class LayoutTypeTest(Stage):
    SIZES = [(50, 20), (60, 30), (70, 40)]

    def arranged(self, layout_type):
        panel = UILayout()
        panel.Size = SGSize(200, 300)
        panel.Position = SGPoint(100, 100)
        children = [button(w, h, 5, 5) for w, h in self.SIZES]
        for c in children:
            panel.addChild(c)
        panel.LayoutType = layout_type
        self.root.addChild(panel)
        step()
        return [xy(c.Position) for c in children]

    def test_each_layout_type_places_three_children(self):
        # Children are anchored at their centres; the panel is 200 x 300.
        vertical, top = [], 300
        for w, h in self.SIZES:
            vertical.append((w / 2.0, top - h / 2.0))
            top -= h
        horizontal, left = [], 0
        for w, h in self.SIZES:
            horizontal.append((left + w / 2.0, 300 - h / 2.0))
            left += w
        top_left = [(w / 2.0, 300 - h / 2.0) for w, h in self.SIZES]
        cases = [(ext.LAYOUT_ABSOLUTE, [(5, 5)] * 3), (ext.LAYOUT_LINEAR_VERTICAL, vertical),
                 (ext.LAYOUT_LINEAR_HORIZONTAL, horizontal), (ext.LAYOUT_RELATIVE, top_left)]
        for layout_type, expected in cases:
            self.assertEqual(self.arranged(layout_type), expected, layout_type)


class TouchTest(Stage):
    def test_a_tap_a_drag_and_a_release_outside(self):
        b = button(100, 50, 200, 200)
        self.root.addChild(b)
        events = self.listen(b)
        tap(200, 200)
        self.assertEqual(events, [0, 2])
        self.assertIs(type(events[0]), long)
        del events[:]
        touch(DOWN, 190, 200)
        touch(MOVE, 200, 205)
        touch(MOVE, 210, 210)
        touch(UP, 210, 210)
        self.assertEqual(events, [0, 1, 1, 2])
        del events[:]
        touch(DOWN, 200, 200)
        touch(MOVE, 400, 400)
        touch(UP, 400, 400)
        self.assertEqual(events, [0, 1, 3])
        self.assertEqual(xy(b.TouchStartPos), (200, 200))
        self.assertEqual(xy(b.TouchEndPos), (400, 400))
        del events[:]
        touch(DOWN, 200, 200)
        touch(CANCEL, 200, 200)
        self.assertEqual(events, [0, 3])

    def test_a_later_single_event_handler_replaces_the_earlier_one(self):
        b = button(100, 50, 200, 200)
        self.root.addChild(b)
        released, pushed = [], []
        b.addReleaseEvent(released.append)
        b.addPushDownEvent(pushed.append)
        tap(200, 200)
        self.assertEqual(released, [])
        self.assertEqual(len(pushed), 1)
        sender = pushed[0]
        self.assertIs(type(sender), UIButton)
        self.assertIsNot(sender, b)  # a new object holding the same widget
        sender.Tag = 42
        self.assertEqual(b.Tag, 42)

    def test_disabled_invisible_and_untouchable_widgets_receive_nothing(self):
        b = button(100, 50, 200, 200)
        behind = button(300, 300, 200, 200)
        self.root.addChild(behind)
        self.root.addChild(b)
        events, behind_events = self.listen(b), self.listen(behind)
        for flag, off in (('Enabled', False), ('Visible', False), ('TouchEnabled', False)):
            setattr(b, flag, off)
            tap(200, 200)
            setattr(b, flag, True)
            self.assertEqual(events, [], flag)
            self.assertEqual(behind_events, [0, 2], flag)  # the touch goes to the widget behind
            del behind_events[:]
        tap(200, 200)
        self.assertEqual((events, behind_events), ([0, 2], []))  # the front one takes it

    def test_a_child_clipped_by_its_layout_is_not_hit_outside_the_clip(self):
        panel = UILayout()
        panel.Size = SGSize(100, 100)
        panel.Position = SGPoint(100, 100)  # covers 100..200 on both axes
        panel.ClippingEnabled = True
        child = button(100, 40, 100, 50)    # half of it sticks out to the right: 150..250
        panel.addChild(child)
        self.root.addChild(panel)
        events = self.listen(child)
        tap(225, 150)
        self.assertEqual(events, [])  # hit without clipping (below)
        self.assertFalse(child.clippingParentAreaContainPoint(SGPoint(225, 150)))
        tap(175, 150)
        self.assertEqual(events, [0, 2])
        panel.ClippingEnabled = False
        del events[:]
        tap(225, 150)
        self.assertEqual(events, [0, 2])
        self.assertTrue(child.clippingParentAreaContainPoint(SGPoint(225, 150)))

    def test_a_widget_that_moved_or_grew_is_hit_at_its_new_place(self):
        panel = UILayout()
        panel.Size = SGSize(100, 100)
        inner = UILayout()
        inner.Size = SGSize(50, 50)
        b = button(20, 20, 10, 10)
        inner.addChild(b)
        panel.addChild(inner)
        self.root.addChild(panel)
        events = self.listen(b)
        tap(10, 10)
        self.assertEqual(events, [0, 2])
        b.Position = SGPoint(300, 300)  # two levels below the root, outside both panels
        tap(10, 10)
        tap(300, 300)
        self.assertEqual(events, [0, 2, 0, 2])
        b.Size = SGSize(200, 200)
        tap(390, 390)
        panel.Scale = 0.5
        tap(150, 150)
        self.assertEqual(events, [0, 2, 0, 2, 0, 2, 0, 2])

    def test_an_error_in_a_handler_is_reported_and_the_game_goes_on(self):
        b = button(100, 50, 200, 200)
        self.root.addChild(b)
        calls = []

        def failing(event):
            calls.append(event)
            raise RuntimeError('handler failed')
        b.addTouchEventListener(failing)
        stage2d_test.clear_log()
        tap(200, 200)
        self.assertEqual(calls, [0, 2])
        self.assertTrue(any('handler failed' in text for _, text in stage2d_test.log_lines()))


if __name__ == '__main__':
    unittest.main()
