"""The statistics test's scene: a colour layer that spends 3 ms of every frame
in Python, a batch node with four sprites and one sprite of its own: eight
nodes with the scene, drawn in three draw calls."""
import time

import stage2d
from stage2d import SGPoint, SGRect, SGSprite, SGSpriteBatchNode, sgColor4B


class Busy(stage2d.SGLayerColor):
    def spin(self, dt):
        burn(0.003)  # a Python call inside the callback: its time is the callback's


def burn(seconds):
    end = time.time() + seconds
    while time.time() < end:
        pass


def __GameMain__():
    scene = stage2d.SGScene()
    layer = Busy(sgColor4B(20, 20, 60, 255), 960.0, 640.0)
    layer.schedule('spin', 0.0)
    scene.addChild(layer)
    batch = SGSpriteBatchNode(fileImage='images/gems.png', capacity=8)
    for i in range(4):
        sprite = SGSprite(texture=batch.Texture, rect=SGRect(56 * i, 0, 56, 56))
        sprite.Position = SGPoint(200 + 150 * i, 320)
        batch.addChild(sprite)
    scene.addChild(batch)
    alone = SGSprite('images/knob.png')
    alone.Position = SGPoint(480, 500)
    scene.addChild(alone)
    stage2d.sharedDirector.replaceScene(scene)
    print 'stats scene up'
