"""A picture of actions: a sprite moves, fades and tints for 60 frames headless;
the last frame shows it where, and in the colour, the actions put it. The frame
is also written as a PNG beside the test's other output for a person to look at."""
import os
import unittest

import stage2d
import stage2d_test
import support_sprites as fx
from stage2d import SGLayerColor, SGPoint, SGSprite, sgColor4B

SIDE = 40
START = (100, 100)
END = (600, 300)            # bottom left of the sprite, points from the bottom left
WHITE = fx.solid_png('actions/white.png', SIDE, SIDE, (255, 255, 255, 255))
BACKGROUND = (0, 0, 0)     # an opaque black layer under the sprite


def surface_height():
    return int(stage2d.SGLayer().ContentSize.height)


def pixel(x, y):
    """(r, g, b) at a point given from the bottom left, as nodes place things."""
    return stage2d_test.pixel(x, surface_height() - 1 - y)[:3]


def centre(corner):
    return (corner[0] + SIDE // 2, corner[1] + SIDE // 2)


class ActionPictureTest(unittest.TestCase):
    def assertColour(self, got, want, tolerance=3):
        self.assertTrue(all(abs(g - w) <= tolerance for g, w in zip(got, want)), '%r is not %r' % (got, want))

    def test_a_sprite_moves_fades_and_tints(self):
        stage2d_test.step()
        backdrop = SGLayerColor(sgColor4B(0, 0, 0, 255))  # the window's size, over whatever the game shows
        stage2d_test.stage().addChild(backdrop)
        sprite = SGSprite(WHITE)
        sprite.AnchorPoint = SGPoint(0, 0)  # placed by its bottom left corner
        sprite.Position = SGPoint(*START)
        stage2d_test.stage().addChild(sprite)
        sprite.runAction(stage2d.SGSpawn([
            stage2d.SGMoveTo(1.0, SGPoint(*END)),
            stage2d.SGFadeTo(1.0, 128),
            stage2d.SGTintTo(1.0, 255, 64, 0)]))
        stage2d_test.step()  # time 0: the sprite is white and whole where it starts
        self.assertColour(pixel(*centre(START)), (255, 255, 255))
        stage2d_test.step(30)
        half = (START[0] + (END[0] - START[0]) // 2, START[1] + (END[1] - START[1]) // 2)
        self.assertColour(pixel(*centre(half)), (255 * 191 // 255, 160 * 191 // 255, 128 * 191 // 255), 4)
        stage2d_test.step(30)
        folder = os.path.join(os.getcwd(), 'actions-picture')
        if not os.path.isdir(folder):
            os.makedirs(folder)
        self.assertTrue(stage2d_test.screenshot(os.path.join(folder, 'last.png')))
        # Opacity 128 over black: each channel at 128/255 of its colour.
        self.assertColour(pixel(*centre(END)), (128, 32, 0))
        self.assertColour(pixel(END[0] + 1, END[1] + 1), (128, 32, 0))
        self.assertColour(pixel(END[0] + SIDE - 2, END[1] + SIDE - 2), (128, 32, 0))
        for outside in ((END[0] - 2, END[1] + 5), (END[0] + SIDE + 1, END[1] + 5), (END[0] + 5, END[1] - 2),
                        centre(START), centre(half)):
            self.assertColour(pixel(*outside), BACKGROUND)
        sprite.removeFromParent()
        backdrop.removeFromParent()


if __name__ == '__main__':
    unittest.main()
