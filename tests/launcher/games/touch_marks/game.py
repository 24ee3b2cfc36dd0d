"""Leaves a square wherever a touch goes down, moves and goes up, as large as the
frame it came on says (6 to 15 pixels); the back key turns the background olive.
A replay draws the same picture only when it delivers every event on its frame."""
import stage2d


def color4(rgb):
    return stage2d.sgColor4B(rgb[0], rgb[1], rgb[2], 255)


class Marks(stage2d.SGLayer):
    def setup(self, background):
        self.background = background
        self.TouchMode = stage2d.kSGTouchesOneByOne
        self.TouchEnabled = True
        self.KeypadEnabled = True
        self.frames = 0
        self.schedule('count', 0.0)

    def count(self, dt):
        self.frames += 1

    def mark(self, touch, rgb):
        where = touch.Location
        side = 6.0 + self.frames % 10
        square = stage2d.SGLayerColor(color4(rgb), side, side)
        square.Position = stage2d.SGPoint(where.x - side / 2, where.y - side / 2)
        self.addChild(square)

    def sgTouchBegan(self, touch):
        self.mark(touch, (230, 60, 60))
        return True

    def sgTouchMoved(self, touch):
        self.mark(touch, (60, 200, 90))

    def sgTouchEnded(self, touch):
        self.mark(touch, (60, 90, 230))

    def keyBackClicked(self):
        self.background.Color = stage2d.sgColor3B(120, 120, 30)


def __GameMain__():
    scene = stage2d.SGScene()
    background = stage2d.SGLayerColor(color4((20, 20, 40)))
    scene.addChild(background)
    marks = Marks()
    marks.setup(background)
    scene.addChild(marks, 1)
    stage2d.sharedDirector.replaceScene(scene)
    print 'touch_marks: ready'
