"""The demo game: after the logo, a menu of three coloured buttons over a gradient.
Tapping a button lights it up; the back key is answered in the log."""
import stage2d

WHITE = stage2d.sgColor3B(255, 255, 255)
BUTTONS = [('play', (230, 120, 40)), ('options', (60, 170, 110)), ('quit', (70, 110, 210))]
BUTTON_SIZE = (260.0, 70.0)


def color4(rgb, a=255):
    return stage2d.sgColor4B(rgb[0], rgb[1], rgb[2], a)


class Menu(stage2d.SGLayer):
    """Takes the touches and keys of the menu scene."""

    def setup(self, buttons):
        self.buttons = buttons
        self.TouchMode = stage2d.kSGTouchesOneByOne
        self.TouchEnabled = True
        self.KeypadEnabled = True

    def hit(self, touch):
        where = touch.Location
        for name, layer, rgb in self.buttons:
            if layer.boundingBox.containsPoint(where):
                return name, layer, rgb
        return None

    def sgTouchBegan(self, touch):
        found = self.hit(touch)
        if not found:
            return False
        found[1].Color = WHITE
        self.pressed = found
        return True

    def sgTouchEnded(self, touch):
        name, layer, rgb = self.pressed
        layer.Color = stage2d.sgColor3B(*rgb)
        print 'demo: tapped %s' % name

    def keyBackClicked(self):
        print 'demo: back'


class Spinner(stage2d.SGLayerColor):
    """A small square that turns, driven by a named schedule."""

    def spin(self, dt):
        self.Rotation = (self.Rotation + 90.0 * dt) % 360.0


def menu_scene():
    size = stage2d.sharedDirector.getWinSize()
    scene = stage2d.SGScene()
    scene.addChild(stage2d.SGLayerGradient(color4((20, 30, 80)), color4((90, 30, 70)),
                                           stage2d.SGPoint(0.0, -1.0)))
    buttons = []
    for i, (name, rgb) in enumerate(BUTTONS):
        button = stage2d.SGLayerColor(color4(rgb), BUTTON_SIZE[0], BUTTON_SIZE[1])
        button.Position = stage2d.SGPoint((size.width - BUTTON_SIZE[0]) * 0.5,
                                          size.height * 0.62 - i * (BUTTON_SIZE[1] + 24.0))
        scene.addChild(button, 1)
        buttons.append((name, button, rgb))
    spinner = Spinner(color4((250, 220, 90)), 48.0, 48.0)
    spinner.ignoreAnchorPointForPosition = False
    spinner.AnchorPoint = stage2d.SGPoint(0.5, 0.5)
    spinner.Position = stage2d.SGPoint(size.width * 0.5, size.height * 0.85)
    spinner.schedule('spin', 0.0)
    scene.addChild(spinner, 2)
    menu = Menu()
    menu.setup(buttons)
    scene.addChild(menu, 3)
    return scene


def __GameMain__():
    print 'demo: started'
    stage2d.sharedDirector.replaceScene(menu_scene())
