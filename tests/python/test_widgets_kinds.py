"""The seven widget kinds for scripts: their conventions (read-only, write-only
and string members, truncated numbers), images made by the test as PNG files,
the slider's percent from a device touch and its listener, the loading bar's
drawn width read back from the frame, the text field's length limit and
password text, and the atlas label's set-property call."""
import os
import tempfile
import unittest
import zlib
from _struct import pack

import stage2d
import stage2d_test
from stage2d import SGPoint, SGRect, SGSize, sgColor3B
from stage2d.extension import (UIButton, UIImageView, UILabel, UILabelAtlas, UILayout, UILoadingBar, UISlider,
                               UITextField)
import stage2d.extension as ext

HEIGHT = 640
FOLDER = tempfile.mkdtemp(prefix='widgets-')


def step(n=1):
    stage2d_test.step(n)


def setUpModule():
    step()


def tearDownModule():
    for name in os.listdir(FOLDER):
        os.remove(os.path.join(FOLDER, name))
    os.rmdir(FOLDER)


def png(name, width, height, rgba):
    """A solid RGBA PNG file in the test's folder; its path."""
    def chunk(kind, body):
        return pack('>I', len(body)) + kind + body + pack('>I', zlib.crc32(kind + body) & 0xffffffff)
    row = '\0' + pack('BBBB', *rgba) * width
    data = ('\x89PNG\r\n\x1a\n' + chunk('IHDR', pack('>IIBBBBB', width, height, 8, 6, 0, 0, 0)) +
            chunk('IDAT', zlib.compress(row * height)) + chunk('IEND', ''))
    path = os.path.join(FOLDER, name)
    with open(path, 'wb') as f:
        f.write(data)
    return path


RED = png('red.png', 100, 10, (255, 0, 0, 255))
BAR = png('bar.png', 200, 10, (0, 0, 255, 255))
BALL = png('ball.png', 8, 8, (0, 255, 0, 255))
DIGITS = png('digits.png', 40, 16, (255, 255, 255, 255))  # four 10 x 16 cells


def wh(s):
    return (round(s.width, 3), round(s.height, 3))


def is_red(pixel):
    return pixel[0] > 200 and pixel[1] < 60 and pixel[2] < 60


def on_stage(widget, x, y):
    widget.Position = SGPoint(x, y)
    stage2d_test.stage().addChild(widget)
    step()
    return widget


def off_stage(widget):
    widget.removeFromParent()
    step()


class ConventionTest(unittest.TestCase):
    def test_descriptions_and_constructors_that_ignore_arguments(self):
        for kind, description in [(UIButton, 'Button'), (UILabel, 'Label'), (UIImageView, 'ImageView'),
                                  (UITextField, 'TextField'), (UILabelAtlas, 'LabelAtlas'), (UISlider, 'Slider'),
                                  (UILoadingBar, 'LoadingBar')]:
            self.assertEqual(kind(1, 2).description, description)

    def test_read_only_and_write_only_members(self):
        b = UIButton()
        with self.assertRaises(AttributeError):
            b.ContentSize = SGSize(5, 5)
        b.Size = SGSize(30, 20)
        self.assertEqual(wh(b.ContentSize), (30, 20))
        for obj, name in ((b, 'AnchorPoint'), (b, 'Color'), (UILabel(), 'FontSize'), (UITextField(), 'PlaceHolder')):
            with self.assertRaises(AttributeError):
                getattr(obj, name)

    def test_string_members_refuse_other_values(self):
        b = UIButton()
        b.TitleText = 'Go'
        b.TitleFontName = 'DejaVuSans'
        for name in ('TitleText', 'TitleFontName'):
            with self.assertRaises(ValueError) as caught:
                setattr(b, name, 5)
            self.assertEqual(str(caught.exception), 'Failed to cast internal object to type stage2d::extension::UIButton*')
        self.assertEqual((b.TitleText, b.TitleFontName), ('Go', 'DejaVuSans'))
        b.TitleColor = sgColor3B(1, 2, 3)
        c = b.TitleColor
        self.assertEqual((c.r, c.g, c.b), (1, 2, 3))

    def test_numbers_are_truncated_toward_zero(self):
        sizes = {}
        for size in (17, 17.9, 18):
            label = UILabel()
            label.Text = 'Hg'
            label.FontSize = size
            sizes[size] = wh(label.ContentSize)
        self.assertEqual(sizes[17.9], sizes[17])
        self.assertNotEqual(sizes[18], sizes[17])
        slider = UISlider()
        slider.Percent = 49.99
        self.assertEqual(slider.Percent, 49)
        slider.Percent = 150
        self.assertEqual(slider.Percent, 100)

    def test_loading_without_a_name_loads_nothing(self):
        b = UIButton()
        self.assertIsNone(b.loadTextures(selected=RED))
        self.assertEqual(wh(b.ContentSize), (0, 0))
        b.loadTextures(RED)
        self.assertEqual(wh(b.ContentSize), (100, 10))  # a button never sized takes its image's size
        image = UIImageView()
        image.loadTexture(fileName=BALL)
        self.assertEqual(wh(image.ContentSize), (8, 8))
        self.assertIsInstance(image.VirtualRenderer, stage2d.SGNode)


class LabelAtlasTest(unittest.TestCase):
    def test_set_property_lays_out_one_cell_a_character(self):
        atlas = UILabelAtlas()
        atlas.setProperty('0123', DIGITS, 10, 16, '0')
        self.assertEqual((atlas.StringValue, wh(atlas.ContentSize)), ('0123', (40, 16)))
        atlas.StringValue = '12'
        self.assertEqual(wh(atlas.ContentSize), (20, 16))

    def test_set_property_errors(self):
        atlas = UILabelAtlas()
        with self.assertRaises(ValueError) as caught:
            atlas.setProperty('12', DIGITS, 10, 16)
        self.assertEqual(str(caught.exception),
                         'Failed to cast internal object to type stage2d::extension::UILabelAtlas*')
        with self.assertRaises(ValueError) as caught:
            atlas.setProperty(5)
        self.assertEqual(str(caught.exception), 'Invalid parameters provided')
        self.assertEqual(atlas.StringValue, '')


class TextFieldTest(unittest.TestCase):
    def test_max_length_cuts_the_text(self):
        field = UITextField()
        field.MaxLengthEnabled = True
        field.MaxLength = 3
        field.Text = 'abcdef'
        self.assertEqual(field.Text, 'abc')
        self.assertIs(field.MaxLengthEnabled, True)
        self.assertEqual(field.MaxLength, 3)

    def test_password_mode_draws_one_style_character_a_character(self):
        def shown(text, password=False, style=None):
            field = UITextField()
            field.PasswordEnabled = password
            if style:
                field.PasswordStyleText = style
            field.Text = text
            return wh(field.ContentSize)
        self.assertEqual(shown('abc', True), shown('***'))
        self.assertEqual(shown('abc', True, '#'), shown('###'))
        self.assertNotEqual(shown('abc', True), shown('abc'))

    def test_placeholder_takes_a_string_or_a_tuple_of_one(self):
        def placeholder_size(value):
            field = UITextField()
            field.PlaceHolder = 'name'
            field.PlaceHolder = value
            return wh(field.ContentSize)
        self.assertEqual(placeholder_size(('wide placeholder',)), placeholder_size('wide placeholder'))
        self.assertEqual(placeholder_size(5), placeholder_size('name'))
        self.assertNotEqual(placeholder_size('name'), (0, 0))

    def test_touch_size_takes_only_a_size(self):
        field = on_stage(UITextField(), 480, 320)
        field.Text = 'some text'
        events = []
        field.addTouchEventListener(events.append)
        field.TouchSize = (4, 4)  # not an SGSize: nothing changes
        stage2d_test.touch(0, 1, 480 + 20, HEIGHT - 320)
        stage2d_test.touch(2, 1, 480 + 20, HEIGHT - 320)
        field.TouchSize = SGSize(4, 4)
        stage2d_test.touch(0, 1, 480 + 20, HEIGHT - 320)
        stage2d_test.touch(2, 1, 480 + 20, HEIGHT - 320)
        off_stage(field)
        self.assertEqual(events, [0, 2])


class SliderTest(unittest.TestCase):
    def test_percent_from_a_touch_and_only_the_last_listener_called(self):
        slider = UISlider()
        slider.Size = SGSize(200, 20)
        on_stage(slider, 480, 300)  # the bar runs from x 380 to 580
        first, last = [], []
        slider.addEventListener(lambda *a: first.append(a))
        slider.addEventListener(lambda *a: last.append(a))
        slider.addEventListener(5)  # not callable: nothing changes
        stage2d_test.touch(0, 1, 430, HEIGHT - 300)
        self.assertEqual(slider.Percent, 25)
        stage2d_test.touch(1, 1, 530, HEIGHT - 300)
        stage2d_test.touch(2, 1, 530, HEIGHT - 300)
        self.assertEqual(slider.Percent, 75)
        self.assertEqual(first, [])
        self.assertEqual([event for _, event in last], [ext.SLIDER_PERCENTCHANGED] * 2)
        sender = last[0][0]
        self.assertIs(type(sender), UISlider)
        self.assertEqual(sender.Percent, 75)
        off_stage(slider)


class LoadingBarTest(unittest.TestCase):
    def red_run(self, y):
        """How many pixels of the frame's row at GL height y are red."""
        return sum(1 for x in range(400, 560) if is_red(stage2d_test.pixel(x, HEIGHT - 1 - y)))

    def test_drawn_width_follows_the_percent_from_either_edge(self):
        bar = UILoadingBar()
        bar.loadTexture(RED)
        self.assertEqual(wh(bar.ContentSize), (100, 10))
        on_stage(bar, 480, 320)  # covers x 430 to 530
        widths = []
        for percent in (0, 37, 100):
            bar.Percent = percent
            step()
            widths.append(self.red_run(320))
        bar.Direction = ext.LoadingBarTypeRight
        bar.Percent = 37
        step()
        right_edge = is_red(stage2d_test.pixel(529, HEIGHT - 1 - 320))
        left_edge = is_red(stage2d_test.pixel(431, HEIGHT - 1 - 320))
        self.assertEqual((bar.Direction, bar.Percent), (1, 37))
        off_stage(bar)
        self.assertEqual(widths, [0, 37, 100])
        self.assertEqual((left_edge, right_edge), (False, True))


class ButtonStateTest(unittest.TestCase):
    def test_pressed_image_shows_while_the_touch_is_on_the_button(self):
        panel = UILayout()
        panel.Size = SGSize(960, 640)
        b = UIButton()
        b.loadTextures(RED, BAR)
        b.Size = SGSize(100, 40)
        b.Position = SGPoint(480, 320)
        panel.addChild(b)
        stage2d_test.stage().addChild(panel)
        step()
        stage2d_test.touch(0, 1, 480, HEIGHT - 320)
        step()
        pressed = stage2d_test.pixel(480, HEIGHT - 320)
        stage2d_test.touch(2, 1, 480, HEIGHT - 320)
        step()
        normal = stage2d_test.pixel(480, HEIGHT - 320)
        b.Bright = False  # the disabled look: no disabled image, so the normal one
        step()
        disabled = stage2d_test.pixel(480, HEIGHT - 320)
        off_stage(panel)
        self.assertEqual((pressed[:3], normal[:3], disabled[:3]), ((0, 0, 255), (255, 0, 0), (255, 0, 0)))


if __name__ == '__main__':
    unittest.main()
