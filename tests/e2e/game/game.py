"""The input test's game: a scene with two touch layers, one above the other.

The front layer refuses every touch, so the dispatcher offers it to the back
layer, which claims it (its sgTouchBegan returns None) and so also gets its end.
The back layer also takes the keys and the accelerometer. Every callback prints
one line, which the host logs."""
import stage2d


class InputLayer(stage2d.SGLayer):
    def __init__(self, name, answer, priority):
        self.name = name
        self.answer = answer
        self.TouchMode = stage2d.kSGTouchesOneByOne
        self.TouchPriority = priority
        self.TouchEnabled = True

    def onEnter(self):
        print 'e2e %s entered' % self.name

    def sgTouchBegan(self, touch):
        at, view = touch.Location, touch.LocationInView
        print 'e2e %s sgTouchBegan %d gl %d,%d view %d,%d' % (self.name, touch.ID, at.x, at.y, view.x, view.y)
        return self.answer

    def sgTouchMoved(self, touch):
        print 'e2e %s sgTouchMoved %d' % (self.name, touch.ID)

    def sgTouchEnded(self, touch):
        at = touch.Location
        print 'e2e %s sgTouchEnded %d gl %d,%d' % (self.name, touch.ID, at.x, at.y)

    def keyBackClicked(self):
        print 'e2e %s keyBackClicked' % self.name

    def keyMenuClicked(self):
        print 'e2e %s keyMenuClicked' % self.name

    def didAccelerate(self, acceleration):
        a = acceleration
        print 'e2e %s didAccelerate %.2f %.2f %.2f' % (self.name, a.x, a.y, a.z)


def __GameMain__():
    scene = stage2d.SGScene()
    back = InputLayer('back', None, 0)
    back.KeypadEnabled = True
    back.AccelerometerEnabled = True
    scene.addChild(back)
    scene.addChild(InputLayer('front', False, -1), 1)
    stage2d.sharedDirector.replaceScene(scene)
