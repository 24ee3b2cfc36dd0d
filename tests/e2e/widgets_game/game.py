"""The widget test's game: a button and a text field on a root layout. The
button prints each touch event it receives, and on its release the text the
field holds; a tap on the field gives it the keyboard for the typed text."""
import stage2d
from stage2d import SGPoint, SGSize
from stage2d.extension import UIButton, UILayout, UITextField

SCREEN = {}


def on_button(event):
    print 'e2e button %d' % event
    if event == 2:
        print 'e2e field "%s"' % SCREEN['field'].Text


def __GameMain__():
    scene = stage2d.SGScene()
    root = UILayout()
    root.Size = SGSize(960, 640)
    button = UIButton()
    button.Size = SGSize(120, 60)
    button.Position = SGPoint(200, 500)  # GL points: pixels 140..260 across, 110..170 down
    button.TitleText = 'OK'
    button.addTouchEventListener(on_button)
    field = UITextField()
    field.PlaceHolder = 'your name'
    field.Position = SGPoint(600, 500)
    root.addChild(button)
    root.addChild(field)
    scene.addChild(root)
    SCREEN['field'] = field
    stage2d.sharedDirector.replaceScene(scene)
