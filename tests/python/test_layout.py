"""Layout files for scripts: the JSON form and the binary form (as the converter
in scripts/ writes it) give equal trees; what a file cannot give is logged and
left out; what is not a layout gives None; the helper's searches with their
not-found errors; the UI layer; timelines that move a widget."""
import os
import tempfile
import unittest

import stage2d_test
from stage2d import SGPoint, SGSize
from stage2d.extension import (SGActionObject, UIButton, UIHelper, UILayer, UILayout, UIListView, UIPageView,
                               UIScrollView, UIWidget)

HERE = os.path.dirname(os.path.abspath(__file__))
FIXTURES = os.path.join(HERE, 'fixtures', 'layouts')
MENU_JSON = os.path.join(FIXTURES, 'menu.json')
MENU_BINARY = os.path.join(FIXTURES, 'menu.layout')
HEIGHT = 640
DOWN, UP = 0, 2


def step(n=1):
    stage2d_test.step(n)


def log():
    return [t for (_, t) in stage2d_test.log_lines()]


def converter():
    import imp
    return imp.load_source('layout_to_binary', os.path.join(HERE, '..', '..', 'scripts', 'layout_to_binary.py'))


def tree(widget):
    """(kind, name, tag, position, size, children) of a widget and everything below it."""
    p, s = widget.Position, widget.Size
    return (widget.description, widget.Name, widget.Tag, (round(p.x, 3), round(p.y, 3)),
            (round(s.width, 3), round(s.height, 3)), [tree(c) for c in widget.Children])


def names(t):
    return [t[1]] + [n for c in t[5] for n in names(c)]


def temp_file(data):
    fd, path = tempfile.mkstemp(suffix='.layout')
    os.write(fd, data)
    os.close(fd)
    return path


class FormsTest(unittest.TestCase):
    def test_both_forms_and_the_converters_output_give_the_same_tree(self):
        from_json = tree(UIHelper.createWidgetFromJsonFile(MENU_JSON))
        from_binary = tree(UIHelper.widgetFromBinaryFile(MENU_BINARY))
        self.assertEqual(from_json, from_binary)
        with open(MENU_JSON) as f:
            converted = converter().convert(f.read().decode('utf-8'))
        with open(MENU_BINARY, 'rb') as f:
            self.assertEqual(converted, f.read())   # the committed fixture is the converter's output
        path = temp_file(converted)
        try:
            self.assertEqual(tree(UIHelper.widgetFromBinaryFile(path)), from_json)
        finally:
            os.remove(path)
        self.assertEqual(from_json[:5], ('Layout', 'root', 1, (0, 0), (960, 640)))
        start = [c for c in from_json[5] if c[1] == 'start'][0]
        self.assertEqual(start[:5], ('Button', 'start', 7, (480, 500), (160, 48)))

    def test_widgets_come_back_as_their_kinds_types(self):
        for path, load in ((MENU_JSON, UIHelper.createWidgetFromJsonFile), (MENU_BINARY, UIHelper.widgetFromBinaryFile)):
            root = load(path)
            self.assertIs(type(root), UILayout)
            kinds = dict((n, type(UIHelper.seekWidgetByName(root, n)))
                         for n in ('start', 'scroll', 'list', 'pages', 'title'))
            self.assertEqual(kinds['start'], UIButton)
            self.assertEqual(kinds['scroll'], UIScrollView)
            self.assertEqual(kinds['list'], UIListView)
            self.assertEqual(kinds['pages'], UIPageView)
            scroll = UIHelper.seekWidgetByName(root, 'scroll')
            self.assertIs(scroll.InnerChip, True)
            self.assertIs(scroll.BounceEnabled, True)
            self.assertEqual(scroll.InnerContainerSize.height, 900)
            self.assertEqual(UIHelper.seekWidgetByName(root, 'deep').Parent.Size.height, 900)  # in the inner container
            self.assertEqual(len(UIHelper.seekWidgetByName(root, 'list').getItems()), 2)
            self.assertEqual(len(UIHelper.seekWidgetByName(root, 'pages').getPages()), 2)

    def test_an_unknown_kind_and_a_missing_image_are_logged_and_the_rest_loads(self):
        for path, load in ((MENU_JSON, UIHelper.createWidgetFromJsonFile), (MENU_BINARY, UIHelper.widgetFromBinaryFile)):
            stage2d_test.clear_log()
            loaded = names(tree(load(path)))
            self.assertNotIn('sparkle', loaded)
            self.assertNotIn('lost', loaded)
            self.assertIn('icon', loaded)        # loaded without its image
            self.assertIn('field', loaded)       # its sibling after the unknown one
            lines = log()
            self.assertIn('layout %s: unknown widget kind "Sparkle" (name "sparkle"); skipped with its children'
                          % path, lines)
            self.assertIn('layout %s: image "missing.png" (image of "icon") not found; left out' % path, lines)

    def test_what_is_not_a_layout_gives_none(self):
        with open(MENU_BINARY, 'rb') as f:
            binary = f.read()
        cut = temp_file(binary[:len(binary) // 2])
        wrong_version = temp_file(binary[:4] + '\x02' + binary[5:])
        no_root = temp_file('{"format": "stage2d-layout", "root": 5}')
        try:
            cases = [(UIHelper.createWidgetFromJsonFile, os.path.join(FIXTURES, 'not_a_layout.txt')),
                     (UIHelper.createWidgetFromJsonFile, MENU_BINARY),
                     (UIHelper.createWidgetFromJsonFile, no_root),
                     (UIHelper.createWidgetFromJsonFile, os.path.join(FIXTURES, 'nowhere.json')),
                     (UIHelper.widgetFromBinaryFile, MENU_JSON),
                     (UIHelper.widgetFromBinaryFile, cut),
                     (UIHelper.widgetFromBinaryFile, wrong_version)]
            for load, path in cases:
                self.assertIsNone(load(path), path)
        finally:
            for p in (cut, wrong_version, no_root):
                os.remove(p)
        self.assertRaises(TypeError, UIHelper.createWidgetFromJsonFile, 5)

    def test_a_binary_file_cut_anywhere_gives_none(self):
        with open(MENU_BINARY, 'rb') as f:
            binary = f.read()
        for length in list(range(0, len(binary), 23)) + [len(binary) - 1]:
            path = temp_file(binary[:length])
            try:
                self.assertIsNone(UIHelper.widgetFromBinaryFile(path), length)
            finally:
                os.remove(path)
        path = temp_file(binary + '\0')        # a byte after the end is corruption too
        try:
            self.assertIsNone(UIHelper.widgetFromBinaryFile(path))
        finally:
            os.remove(path)
        self.assertRaises(TypeError, UIHelper.widgetFromBinaryFile)


class SearchTest(unittest.TestCase):
    def setUp(self):
        self.root = UIHelper.createWidgetFromJsonFile(MENU_JSON)

    def error(self, call, *args):
        try:
            call(*args)
        except ValueError as e:
            return str(e)
        self.fail('no ValueError')

    def test_searches_find_by_tag_name_and_relative_name(self):
        self.assertEqual(UIHelper.seekWidgetByTag(self.root, 11).Name, 'deep')
        self.assertEqual(UIHelper.seekWidgetByName(self.root, 'row1').Tag, 22)
        self.assertEqual(UIHelper.seekWidgetByRelativeName(self.root, 'rel_panel').Name, 'panel')
        self.assertEqual(UIHelper.seekWidgetByName(self.root, 'root').Tag, 1)   # the root itself first

    def test_the_three_not_found_errors_and_their_length(self):
        self.assertEqual(self.error(UIHelper.seekWidgetByTag, self.root, 99), 'No widget of specified tag id 99 found')
        self.assertEqual(self.error(UIHelper.seekWidgetByName, self.root, 'missing'),
                         'No widget of specified name missing found')
        self.assertEqual(self.error(UIHelper.seekWidgetByRelativeName, self.root, 'x'),
                         'No widget of specified RelativeName x found')
        long_message = self.error(UIHelper.seekWidgetByName, self.root, 'n' * 300)
        self.assertEqual(len(long_message), 199)
        self.assertTrue(long_message.startswith('No widget of specified name nnn'))

    def test_a_root_that_is_not_a_widget_or_bad_arguments_give_none(self):
        self.assertIsNone(UIHelper.seekWidgetByName(5, 'x'))
        self.assertIsNone(UIHelper.seekWidgetByTag(self.root, 'x'))
        self.assertIsNone(UIHelper.seekWidgetByRelativeName(UIWidget(), 'x'))


class LayerTest(unittest.TestCase):
    def setUp(self):
        step()
        stage2d_test.clear_log()

    def test_adding_logs_before_and_after_and_a_non_widget_only_before(self):
        layer = UILayer()
        self.assertIsNone(layer.addWidget(5))
        self.assertEqual(log(), ['Adding to UILayer'])
        stage2d_test.clear_log()
        layer.addWidget(UIHelper.createWidgetFromJsonFile(MENU_JSON))
        self.assertEqual([l for l in log() if 'UILayer' in l], ['Adding to UILayer', 'Widget added to UILayer'])

    def test_layer_searches_give_plain_widgets_and_the_helpers_kind_types(self):
        layer = UILayer()
        root = UIHelper.createWidgetFromJsonFile(MENU_JSON)
        layer.addWidget(root)
        self.assertIs(type(layer.getWidgetByName('start')), UIWidget)
        self.assertEqual(layer.getWidgetByName('start').description, 'Button')
        self.assertIs(type(UIHelper.seekWidgetByName(root, 'start')), UIButton)
        self.assertEqual(layer.getWidgetByTag(22).Name, 'row1')
        self.assertIsNone(layer.getWidgetByTag(99))
        missing = layer.getWidgetByName('missing')
        self.assertIs(type(missing), UIWidget)
        self.assertIsNone(missing.Name)
        self.assertIs(type(layer.RootWidget), UIWidget)
        mine = UIButton()
        mine.Name = 'mine'
        layer.addWidget(mine)
        self.assertIs(layer.getWidgetByName('mine'), mine)   # a script's widget is its own object
        layer.removeWidget(mine)
        self.assertIsNone(mine.Parent)
        layer.clear()
        self.assertEqual(layer.RootWidget.Children, ())

    def test_touches_reach_the_widgets_and_a_script_answer_of_none_leaves_it_to_them(self):
        class Answering(UILayer):
            answer = None

            def sgTouchBegan(self, touch):
                return self.answer

        for answer, expected in ((None, 1), (False, 0), (True, 1)):
            layer = Answering()
            layer.answer = answer
            root = UIHelper.createWidgetFromJsonFile(MENU_JSON)
            layer.addWidget(root)
            released = []
            UIHelper.seekWidgetByName(root, 'start').addReleaseEvent(released.append)
            stage2d_test.stage().addChild(layer)
            step()
            stage2d_test.touch(DOWN, 1, 480, HEIGHT - 500)
            stage2d_test.touch(UP, 1, 480, HEIGHT - 500)
            layer.removeFromParent()
            step()
            self.assertEqual(len(released), expected, answer)


class TimelineTest(unittest.TestCase):
    def setUp(self):
        self.root = UIHelper.createWidgetFromJsonFile(MENU_JSON)
        self.panel = UIHelper.seekWidgetByName(self.root, 'panel')
        self.action = UIHelper.getActionByName(MENU_JSON, 'slide')
        stage2d_test.stage().addChild(self.root)
        step()

    def tearDown(self):
        self.action.stop()
        self.root.removeFromParent()
        step()

    def at(self):
        p = self.panel.Position
        return (round(p.x, 2), round(p.y, 2))

    def test_a_chosen_time_puts_the_widget_where_the_timeline_has_it(self):
        self.assertEqual(self.action.Name, 'slide')
        self.assertAlmostEqual(self.action.UnitTime, 0.1)
        for time, place, opacity in ((0.5, (90, 65), 155), (0, (40, 40), 255), (2.0, (140, 90), 55)):
            self.action.updateToFrameByTime(time)
            self.assertEqual(self.at(), place, time)
            self.assertEqual(UIWidget.__dict__['Opacity'].__get__(self.panel), opacity)  # write-only on UILayout

    def test_playing_moves_the_widget_frame_by_frame_and_stops_at_the_end(self):
        self.action.play()
        self.assertIs(self.action.isPlaying, True)
        step(30)                                  # half a second at 1/60 s
        x, y = self.at()
        self.assertAlmostEqual(x, 90, delta=0.01)
        self.assertAlmostEqual(y, 65, delta=0.01)
        self.action.pause()
        step(10)
        self.assertEqual(self.at(), (x, y))       # paused: stays
        self.action.play()
        step(40)
        self.assertEqual(self.at(), (140, 90))
        self.assertIs(self.action.isPlaying, False)

    def test_a_looping_timeline_starts_again(self):
        self.action.Loop = True
        self.action.play()
        step(72)                                  # 1.2 s: 0.2 s into the second round
        self.assertIs(self.action.isPlaying, True)
        self.assertAlmostEqual(self.at()[0], 60, delta=0.01)

    def test_a_new_action_object_is_empty(self):
        a = SGActionObject()
        self.assertIs(a.isPlaying, False)
        self.assertEqual(a.Name, '')
        self.assertIsNone(a.addActionNode(5))
        a.play()
        self.assertIs(a.isPlaying, False)          # nothing to play: over at once
        self.assertRaises(ValueError, setattr, a, 'Name', 5)
        a.Name = 'mine'
        a.CurrentTime = 0.25
        self.assertEqual((a.Name, a.CurrentTime), ('mine', 0.25))
        self.assertIsNone(UIHelper.getActionByName(MENU_JSON, 'missing'))


if __name__ == '__main__':
    unittest.main()
