"""A picture through the real modules: a red sprite on the left and a blue
nine-slice sprite stretched to three times its size on the right, rendered
headless; the screenshot is read back from its PNG file. The nine-slice image
marks the outer 2 x 2 pixels of each corner in yellow: corners that kept their
size show 2 x 2 marks, stretched ones would show 6 x 6."""
import unittest

import stage2d_test
import support_sprites as fx
from stage2d import SGPoint, SGRect, SGScale9Sprite, SGSize, SGSprite, sharedTextureCache

SIDE, INSET, MARK = 12, 4, 2
RED, BLUE, YELLOW, BLACK = (255, 0, 0), (0, 0, 255), (255, 255, 0), (0, 0, 0)


def panel_pixel(x, y):
    near_x, near_y = x < MARK or x >= SIDE - MARK, y < MARK or y >= SIDE - MARK
    return (255, 255, 0, 255) if near_x and near_y else (0, 0, 255, 255)


RED_FILE = fx.solid_png('picture/red.png', 20, 20, (255, 0, 0, 255))
PANEL_FILE = fx.write('picture/panel.png', fx.png_bytes(SIDE, SIDE, panel_pixel))


def setUpModule():
    stage2d_test.step()  # the first frame puts the running scene on the stage


class PictureTest(unittest.TestCase):
    def test_red_sprite_and_stretched_nine_slice_sprite(self):
        stage = stage2d_test.stage()
        height = stage.ContentSize.height
        sharedTextureCache.addImage(PANEL_FILE).setAliasTexParameters()  # nearest sampling: exact edges
        red = SGSprite(RED_FILE)
        red.AnchorPoint = SGPoint(0, 0)
        red.Position = SGPoint(20, height - 40)  # top-left pixel (20, 20)
        panel = SGScale9Sprite(PANEL_FILE, rect=SGRect(0, 0, SIDE, SIDE), capInsets=SGRect(INSET, INSET, INSET, INSET))
        panel.PreferredSize = SGSize(3 * SIDE, 3 * SIDE)
        panel.AnchorPoint = SGPoint(0, 0)
        panel.Position = SGPoint(100, height - 20 - 3 * SIDE)  # top-left pixel (100, 20)
        stage.addChild(red)
        stage.addChild(panel)
        try:
            stage2d_test.step()
            shot = fx.path('picture/screenshot.png')
            self.assertIs(stage2d_test.screenshot(shot), True)
        finally:
            red.removeFromParent()
            panel.removeFromParent()
        rows = fx.read_png(shot, max_rows=70)

        def rgb(x, y):
            return rows[y][x][:3]

        self.assertEqual(rgb(30, 30), RED)
        self.assertEqual(rgb(10, 30), BLACK)
        self.assertEqual(rgb(60, 30), BLACK)
        left, top, size = 100, 20, 3 * SIDE
        self.assertEqual(rgb(left + size // 2, top + size // 2), BLUE)  # the stretched centre
        self.assertEqual(rgb(left + size // 2, top), BLUE)  # a stretched edge
        self.assertEqual(rgb(left - 1, top + 5), BLACK)
        self.assertEqual(rgb(left + size, top + 5), BLACK)
        for x, dx in ((left, 1), (left + size - 1, -1)):
            for y, dy in ((top, 1), (top + size - 1, -1)):
                corner = (x, y)
                self.assertEqual(rgb(x, y), YELLOW, corner)
                self.assertEqual(rgb(x + dx * (MARK - 1), y + dy * (MARK - 1)), YELLOW, corner)
                self.assertEqual(rgb(x + dx * MARK, y), BLUE, corner)
                self.assertEqual(rgb(x, y + dy * MARK), BLUE, corner)
                self.assertEqual(rgb(x + dx * (INSET - 1), y + dy * (INSET - 1)), BLUE, corner)


if __name__ == '__main__':
    unittest.main()
