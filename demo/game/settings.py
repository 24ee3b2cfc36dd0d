"""The settings panel: a volume slider and a music toggle, kept in the
database; the back key returns to the menu."""
import stage2d
from stage2d import SGPoint, SGSize
from stage2d.extension import UIImageView, UISlider
from StageSound import sharedSimpleAudioEngine as audio

import common

BAR_WIDTH = 400.0
BAR_Y = 380.0


class Panel(object):
    def __init__(self, root):
        common.label(root, 'Settings', 52, 480, 545)
        self.volume = common.label(root, '', 30, 480, 440)
        bar = UIImageView()
        bar.loadTexture('images/bar.png')
        bar.Position = SGPoint(480, BAR_Y)
        root.addChild(bar)
        self.knob = UIImageView()
        self.knob.loadTexture('images/knob.png')
        root.addChild(self.knob)
        self.slider = UISlider()
        self.slider.Size = SGSize(BAR_WIDTH, 32)
        self.slider.Position = SGPoint(480, BAR_Y)
        self.slider.Percent = common.STATE['volume']
        self.slider.addEventListener(self.on_slider)
        root.addChild(self.slider)
        self.toggle = common.button(root, '', 480, 260, self.on_toggle)
        common.label(root, 'Back key: menu', 24, 480, 120)
        self.show()

    def show(self):
        percent = common.STATE['volume']
        self.volume.Text = 'Volume %d%%' % percent
        self.knob.Position = SGPoint(480 - BAR_WIDTH * 0.5 + BAR_WIDTH * percent / 100.0, BAR_Y)
        self.toggle.TitleText = 'Music: %s' % ('on' if common.STATE['music'] else 'off')

    def on_slider(self, sender, event):
        common.STATE['volume'] = sender.Percent
        common.apply_volume()
        self.show()

    def on_toggle(self):
        common.STATE['music'] = not common.STATE['music']
        if common.STATE['music']:
            common.start_music()
        else:
            audio.stopBackgroundMusic()
        common.say('music %s' % ('on' if common.STATE['music'] else 'off'))
        self.show()

    def leave(self):
        common.save_setting('volume', common.STATE['volume'])
        common.save_setting('music', 1 if common.STATE['music'] else 0)
        common.say('settings saved: volume %d, music %s' % (common.STATE['volume'],
                                                           'on' if common.STATE['music'] else 'off'))
        import menu
        common.go_to(menu.scene())


def scene():
    s = stage2d.SGScene()
    root = common.root_layout()
    common.background(root)
    panel = Panel(root)
    s.addChild(root)
    s.addChild(common.Keys().setup(panel.leave))
    common.say('settings')
    return s
